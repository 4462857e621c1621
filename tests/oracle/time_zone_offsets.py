#!/usr/bin/env python3
"""Standard-time UTC offsets, in minutes east of UTC, of zones whose offsets
are not whole hours or lie west of UTC, from Python's zoneinfo (the system's
tzdata). The standard offset is utcoffset() - dst() in mid-January and
mid-July, which agree for every zone listed."""
from datetime import datetime
from zoneinfo import ZoneInfo

ZONES = ["Asia/Kolkata", "America/New_York", "Pacific/Chatham"]

for name in ZONES:
    zone = ZoneInfo(name)
    offsets = set()
    for month in (1, 7):
        moment = datetime(2024, month, 15, 12, tzinfo=zone)
        offsets.add(int((moment.utcoffset() - moment.dst()).total_seconds() // 60))
    assert len(offsets) == 1, name
    print(f"{name} {offsets.pop()}")
