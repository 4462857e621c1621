#!/usr/bin/python3
"""A workbook whose second sheet holds one long note and nothing else.

Writes tests/data/workbooks/notes_sheet.xlsx with python3-openpyxl 3.0.9:
sheet "Data" with the names Angle and Site and two cases, sheet "Notes"
with one text of 600 characters in A1. What openpyxl reads back from it goes
to notes_sheet.txt.
Run from this folder: /usr/bin/python3 notes_sheet_fixture.py
"""
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'workbooks')

NOTE = ('Collected at the north site in spring; angles in degrees from north, clockwise. ' * 8)[:600]


def main():
    path = os.path.join(OUT, 'notes_sheet.xlsx')
    book = openpyxl.Workbook()
    data = book.active
    data.title = 'Data'
    for row in [('Angle', 'Site'), (10, 'north'), (200, 'south')]:
        data.append(row)
    book.create_sheet('Notes')['A1'] = NOTE
    book.save(path)
    back = openpyxl.load_workbook(path)
    lines = []
    for sheet in back.worksheets:
        lines.append('%s: %d rows, %d columns, A1 of %d characters' %
                     (sheet.title, sheet.max_row, sheet.max_column, len(str(sheet['A1'].value))))
    with open(os.path.join(HERE, 'notes_sheet.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
