"""Saves an openpyxl workbook whose bytes are the same from run to run, for the
fixture writers of this folder."""

import datetime
import zipfile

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
