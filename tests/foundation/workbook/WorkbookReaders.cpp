#include "WorkbookReaders.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

const char *const kXlrd = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheets = []
for sh in book.sheets():
    rows = []
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            t = cell.ctype
            if t in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK): row.append('')
            elif t == xlrd.XL_CELL_TEXT: row.append('T:' + cell.value)
            elif t == xlrd.XL_CELL_NUMBER: row.append('N:' + repr(cell.value))
            elif t == xlrd.XL_CELL_DATE: row.append('D:' + repr(cell.value))
            else: row.append('?:' + repr(cell.value))
        rows.append(row)
    sheets.append({'name': sh.name, 'rows': rows})
print(json.dumps({'sheets': sheets}))
)";

const char *const kOpenpyxl = R"(
import datetime, json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
sheets = []
for ws in book.worksheets:
    rows = []
    for values in ws.iter_rows(values_only=True):
        row = []
        for v in values:
            if v is None: row.append('')
            elif isinstance(v, str): row.append('T:' + v)
            elif isinstance(v, (datetime.datetime, datetime.date, datetime.time)): row.append('D:' + v.isoformat())
            else: row.append('N:' + repr(float(v)))
        rows.append(row)
    sheets.append({'name': ws.title, 'rows': rows})
print(json.dumps({'sheets': sheets}))
)";

const char *const kDelimited = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:
    dialect = 'excel' if sys.argv[3] == 'csv' else 'excel-tab'
    print(json.dumps(list(csv.reader(f, dialect=dialect, strict=True))))
)";

TReadBook ParseBook(const TToolResult &r, const char *reader)
{
    EXPECT_TRUE(r.Started) << reader << " is needed for this test (scripts/setup installs it)";
    EXPECT_EQ(r.ExitCode, 0) << reader << ": " << r.Err.constData();
    TReadBook book;
    if (r.ExitCode != 0)
        return book;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.Out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << reader << ": " << error.errorString().toStdString();
    for (const QJsonValue &sheet : doc.object().value(QStringLiteral("sheets")).toArray()) {
        TReadSheet s;
        s.Name = sheet.toObject().value(QStringLiteral("name")).toString();
        for (const QJsonValue &row : sheet.toObject().value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray())
                cells << cell.toString();
            s.Rows.push_back(cells);
        }
        book.push_back(s);
    }
    return book;
}

} // namespace

TReadBook ReadWithXlrd(const QString &file)
{
    return ParseBook(RunPython(QString::fromLatin1(kXlrd), {file}), "python3-xlrd");
}

TReadBook ReadWithFreeXL(const QString &file)
{
    return ParseBook(RunExternalTool(QStringLiteral(VEX_FREEXL_DUMP), {file}), "freexl_dump (libfreexl)");
}

TReadBook ReadWithOpenpyxl(const QString &file)
{
    return ParseBook(RunPython(QString::fromLatin1(kOpenpyxl), {file}), "python3-openpyxl");
}

TTable ReadDelimitedWithPython(const QString &file, const QString &encoding, const QString &dialect)
{
    return RunPythonTable(QString::fromLatin1(kDelimited), {file, encoding, dialect});
}

double CellNumber(const QString &cell)
{
    bool ok = false;
    double v = std::numeric_limits<double>::quiet_NaN();
    if (cell.startsWith(QLatin1String("N:")) || cell.startsWith(QLatin1String("D:")))
        v = cell.mid(2).toDouble(&ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}
