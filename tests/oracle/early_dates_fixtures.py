#!/usr/bin/python3
"""Workbooks holding dates before 1900-03-01, where the workbooks' serials
count the fictitious 1900-02-29 (serial 60), so serials 1 to 59 lie one day
later than a plain count of days from 1899-12-30.

Writes tests/data/workbooks/:
  early_dates.xlsx  python3-openpyxl 3.0.9: column A the dates below (number
                    format yyyy-mm-dd), column B 0.5 as a time of day (hh:mm)
  early_dates.xls   Gnumeric 1.12.55's ssconvert from early_dates.xlsx
                    (Gnumeric_Excel:excel_biff8)

and early_dates.txt: the serials the .xlsx holds and python3-xlrd 1.2.0 reads
raw from the .xls, the dates openpyxl and
ssconvert read back, and each date's days since 1899-12-30 (Python's date
arithmetic), which the program's reader must give.
Run from this folder: /usr/bin/python3 early_dates_fixtures.py
"""
import datetime
import os
import re
import subprocess
import zipfile

import openpyxl
import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'workbooks')

DATES = [datetime.date(1900, 1, 1), datetime.date(1900, 1, 15), datetime.date(1900, 2, 28),
         datetime.date(1900, 3, 1), datetime.date(2024, 1, 31)]


def main():
    xlsx = os.path.join(OUT, 'early_dates.xlsx')
    xls = os.path.join(OUT, 'early_dates.xls')
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = 'Dates'
    for row, day in enumerate(DATES, start=1):
        cell = sheet.cell(row=row, column=1, value=day)
        cell.number_format = 'yyyy-mm-dd'
    time = sheet.cell(row=1, column=2, value=datetime.time(12, 0))
    time.number_format = 'hh:mm'
    book.save(xlsx)
    subprocess.run(['ssconvert', '-T', 'Gnumeric_Excel:excel_biff8', xlsx, xls], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lines = []
    with zipfile.ZipFile(xlsx) as z:
        xml = z.read('xl/worksheets/sheet1.xml').decode('utf-8')
    lines.append('early_dates.xlsx serials of column A: %s' %
                 re.findall(r'<c r="A\d+"[^>]*><v>([^<]*)</v>', xml))
    back = openpyxl.load_workbook(xlsx)['Dates']
    lines.append('early_dates.xlsx by openpyxl: %s' %
                 [str(back.cell(row=r, column=1).value.date()) for r in range(1, len(DATES) + 1)])
    raw = xlrd.open_workbook(xls).sheet_by_index(0)
    lines.append('early_dates.xls serials of column A by xlrd: %s, B1: %r' %
                 ([raw.cell(r, 0).value for r in range(len(DATES))], raw.cell(0, 1).value))
    out = subprocess.run(['ssconvert', xls, 'fd://1', '-T', 'Gnumeric_stf:stf_csv'], capture_output=True, text=True)
    lines.append('early_dates.xls by ssconvert:\n%s' % out.stdout.strip())
    lines.append('days since 1899-12-30: %s' % [(d - datetime.date(1899, 12, 30)).days for d in DATES])
    with open(os.path.join(HERE, 'early_dates.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
