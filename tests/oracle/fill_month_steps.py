#!/usr/bin/env python3
"""Month and year steps of the date fill: start + relativedelta(months=n * step).

relativedelta clips a day beyond the month's end to the month's last day and
always counts from the start date, so 31 January + 1 month is 28/29 February
and + 2 months is 31 March.  Output: one line per case, the start date, the
step in months, then the dates of the first cases, ISO form.
"""
from datetime import date

import dateutil
from dateutil.relativedelta import relativedelta

CASES = [
    (date(2025, 1, 31), 1, 6),
    (date(2024, 1, 31), 1, 6),
    (date(2024, 12, 31), 2, 6),
    (date(2025, 5, 31), -1, 6),
    (date(2025, 3, 30), -1, 4),
    (date(2024, 8, 31), -3, 6),
    (date(2024, 2, 29), 12, 5),
    (date(2025, 1, 15), 5, 4),
]

print(f"# python-dateutil {dateutil.__version__}")
for start, step, n in CASES:
    dates = [start + relativedelta(months=k * step) for k in range(n)]
    print(start.isoformat(), step, " ".join(d.isoformat() for d in dates))
