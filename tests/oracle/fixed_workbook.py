"""Workbook helpers of the fixture writers of this folder: an openpyxl
workbook saved with the same bytes from run to run, and the cells openpyxl
reads in one, as the writers list them."""

import datetime
import os
import zipfile

import openpyxl

# The time every saved workbook carries.
WHEN = datetime.datetime(2026, 5, 1, 12, 0, 0)


def save_fixed(book, path):
    book.properties.created = WHEN
    book.properties.modified = WHEN
    book.save(path)
    # The zip's entries carry the time of writing too.
    with zipfile.ZipFile(path) as z:
        parts = [(info.filename, z.read(info)) for info in z.infolist()]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for part, data in parts:
            z.writestr(zipfile.ZipInfo(part, date_time=WHEN.timetuple()[:6]), data, zipfile.ZIP_DEFLATED)


def show_book(folder, name):
    print('%s cells (openpyxl):' % name)
    sheet = openpyxl.load_workbook(os.path.join(folder, name)).active
    for row in sheet.iter_rows():
        print('  ' + ' | '.join('%s=%r' % (c.coordinate, c.value) for c in row if c.value is not None))
