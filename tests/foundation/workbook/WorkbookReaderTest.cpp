#include "workbook/BiffReader.h"
#include "workbook/CompoundFile.h"
#include "workbook/NumberFormatCodes.h"
#include "workbook/WorkbookReader.h"
#include "workbook/XlsxReader.h"
#include "workbook/XlsxWorkbook.h"

#include "UnwrittenPipe.h"
#include "WorkbookReaders.h"
#include "XlsxParts.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <tuple>
#include <vector>


namespace {

QString Fixture(const QString &Name)
{
    return QStringLiteral(VEX_TEST_DATA_DIR "/workbooks/") + Name;
}

QByteArray Bytes(const QString &Name)
{
    QFile f(Fixture(Name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
    return f.readAll();
}

QString Category(TCellValueKind Kind)
{
    switch (Kind) {
    case TCellValueKind::Number:
    case TCellValueKind::FormulaNumber:
    case TCellValueKind::ArrayFormulaNumber: return QStringLiteral("number");
    case TCellValueKind::DateTime:
    case TCellValueKind::FormulaDateTime: return QStringLiteral("date");
    case TCellValueKind::String:
    case TCellValueKind::FormulaString:
    case TCellValueKind::ArrayFormulaString: return QStringLiteral("text");
    case TCellValueKind::Boolean:
    case TCellValueKind::FormulaBoolean: return QStringLiteral("bool");
    case TCellValueKind::Error:
    case TCellValueKind::FormulaError: return QStringLiteral("error");
    case TCellValueKind::Blank: break;
    }
    return QStringLiteral("blank");
}

bool IsFormula(TCellValueKind Kind)
{
    return Kind >= TCellValueKind::FormulaNumber;
}

QString Unescape(const QString &Text)
{
    QString out;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] != u'\\' || i + 1 == Text.size()) {
            out += Text[i];
            continue;
        }
        const QChar c = Text[++i];
        out += c == u't' ? QChar(u'\t') : c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c;
    }
    return out;
}

struct TExpectedCell
{
    QString Kind; // "number", "fdate", ...
    QString Value;
};

struct TExpectedBook
{
    QStringList Sheets;
    QMap<std::tuple<int, std::uint32_t, std::uint32_t>, TExpectedCell> Cells;
};

TExpectedBook LoadExpected(const QString &Name)
{
    TExpectedBook book;
    QFile f(Fixture(Name + QStringLiteral(".expected.txt")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QStringList p = QString::fromUtf8(raw).split(u'\t');
        if (p[0] == u"S" && p.size() == 3)
            book.Sheets.append(Unescape(p[2]));
        else if (p[0] == u"C" && p.size() == 6)
            book.Cells.insert({p[1].toInt(), p[2].toUInt(), p[3].toUInt()}, {p[4], Unescape(p[5])});
    }
    return book;
}

struct TFixture
{
    const char *File;
    const char *Expected;
    // Outside readers that say which cells hold formulas (openpyxl) mark them
    // with "f"; xlrd does not tell.
    bool FormulaFlags;
    // openpyxl turns date serials into datetime objects and back
    // (openpyxl.utils.datetime.to_excel), which is exact to about 1e-11 days;
    // xlrd hands over the stored double.
    double DateTolerance;
};

// Source of every expected table: tests/oracle/workbook_fixtures.py (python3-xlrd 1.2.0 for
// Excel 97, python3-openpyxl 3.0.9 for Excel 2007, on files made by python3-xlwt 1.3.0,
// LibreOffice 7.4.7, Gnumeric 1.12.55, openpyxl and by hand).
const TFixture Fixtures[] = {
    {"xlwt_values.xls", "xlwt_values", false, 0},
    {"xlwt_strings.xls", "xlwt_strings", false, 0},
    {"xlwt_long_text.xls", "xlwt_long_text", false, 0},
    {"lo_saved.xls", "lo_saved_xls", false, 0},
    {"gnumeric_saved.xls", "gnumeric_saved", false, 0},
    {"crafted_records.xls", "crafted_records", false, 0},
    {"crafted_1904.xls", "crafted_1904", false, 0},
    {"lo_saved.xlsx", "lo_saved_xlsx", true, 1e-9},
    {"openpyxl_cells.xlsx", "openpyxl_cells", true, 1e-9},
};

void PrintTo(const TFixture &Fx, std::ostream *Os)
{
    *Os << Fx.File;
}

class WorkbookFixture : public ::testing::TestWithParam<TFixture>
{
};

TEST_P(WorkbookFixture, EveryCellAgreesWithOutsideReader)
{
    const TFixture &fx = GetParam();
    const TCellBook book = ReadWorkbookFile(Fixture(QLatin1String(fx.File)));
    const TExpectedBook expected = LoadExpected(QLatin1String(fx.Expected));
    ASSERT_EQ(book.size(), size_t(expected.Sheets.size()));
    int matched = 0;
    for (size_t s = 0; s < book.size(); ++s) {
        EXPECT_EQ(book[s].Name(), expected.Sheets[int(s)]);
        book[s].ForEachCell([&](const TCellSheet::TCellRef &c) {
            const auto key = std::make_tuple(int(s), c.Row, c.Col);
            const QString where = QStringLiteral("sheet %1 row %2 col %3").arg(s).arg(c.Row).arg(c.Col);
            SCOPED_TRACE(where.toStdString());
            if (!expected.Cells.contains(key)) {
                // openpyxl leaves out a formula whose cached result is the
                // empty text; xlrd keeps it as a text cell, and so do we.
                EXPECT_TRUE(fx.FormulaFlags && c.Kind == TCellValueKind::FormulaString && c.Text.isEmpty())
                    << "cell not seen by the outside reader";
                return;
            }
            ++matched;
            const TExpectedCell &e = expected.Cells[key];
            QString kind = e.Kind;
            if (fx.FormulaFlags) {
                EXPECT_EQ(IsFormula(c.Kind), kind.startsWith(u'f') && kind != u"false");
                if (kind.startsWith(u'f'))
                    kind = kind.mid(1);
            }
            ASSERT_EQ(Category(c.Kind), kind);
            if (kind == u"number") {
                EXPECT_EQ(c.Number, e.Value.toDouble()); // the same stored double or decimal text
            } else if (kind == u"date") {
                EXPECT_NEAR(c.Number, e.Value.toDouble(), fx.DateTolerance);
            } else if (kind == u"bool") {
                EXPECT_EQ(c.Number, e.Value.toDouble());
            } else {
                EXPECT_EQ(c.Text, e.Value);
            }
        });
    }
    EXPECT_EQ(matched, expected.Cells.size()) << "cells the outside reader saw and we did not";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WorkbookFixture, ::testing::ValuesIn(Fixtures),
                         [](const ::testing::TestParamInfo<TFixture> &p) {
                             QString name = QLatin1String(p.param.File);
                             name.replace(u'.', u'_');
                             return name.toStdString();
                         });

// FreeXL 1.0.6 opens this file "OK" with 0 sheets (one of its texts has 20,000 characters).
TEST(WorkbookReader, LongTextKeepsEverySheetAndRow)
{
    const TCellBook book = ReadWorkbookFile(Fixture(QStringLiteral("xlwt_long_text.xls")));
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].LastRow(), 11u);
    EXPECT_EQ(book[0].Text(5, 1).size(), 20000);
}

// FreeXL 1.0.6 gives no value for FORMULA cells, nothing for RSTRING and the
// integer 1 for TRUE; the kinds tell formulas, booleans and arrays apart.
TEST(WorkbookReader, FormulaResultsAndBooleansKeepTheirKinds)
{
    const TCellBook book = ReadWorkbookFile(Fixture(QStringLiteral("crafted_records.xls")));
    ASSERT_EQ(book.size(), 2u);
    const TCellSheet &s = book[0];
    struct
    {
        std::uint32_t Row, Col;
        TCellValueKind Kind;
    } const cases[] = {
        {1, 1, TCellValueKind::String},            // RSTRING
        {4, 0, TCellValueKind::Boolean},           // BOOLERR true
        {4, 2, TCellValueKind::Error},             // BOOLERR #DIV/0!
        {5, 0, TCellValueKind::FormulaNumber},     // FORMULA, number result
        {5, 1, TCellValueKind::FormulaDateTime},   // FORMULA with a date format
        {5, 2, TCellValueKind::FormulaBoolean},    // FORMULA, boolean result
        {5, 3, TCellValueKind::FormulaError},      // FORMULA, #REF!
        {5, 4, TCellValueKind::FormulaString},     // FORMULA, empty text
        {6, 0, TCellValueKind::FormulaString},     // FORMULA, STRING over CONTINUE
        {6, 1, TCellValueKind::ArrayFormulaNumber}, // FORMULA followed by ARRAY
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.Row << " col " << c.Col);
        EXPECT_EQ(s.Kind(c.Row, c.Col), c.Kind);
    }
    EXPECT_EQ(s.Text(6, 0).size(), 9100);
    // The chart inside the sheet brings a cell of its own that is not the sheet's.
    EXPECT_EQ(s.Kind(0, 0), TCellValueKind::String);
}

TEST(WorkbookReader, XlsxFormulaKinds)
{
    const TCellBook book = ReadWorkbookFile(Fixture(QStringLiteral("openpyxl_cells.xlsx")));
    const TCellSheet &s = book.at(0);
    EXPECT_EQ(s.Kind(7, 2), TCellValueKind::FormulaNumber);
    EXPECT_EQ(s.Kind(7, 3), TCellValueKind::FormulaString);
    EXPECT_EQ(s.Kind(7, 4), TCellValueKind::FormulaBoolean);
    EXPECT_EQ(s.Kind(7, 5), TCellValueKind::FormulaError);
    EXPECT_EQ(s.Kind(7, 6), TCellValueKind::Blank); // a formula without a cached result
    EXPECT_EQ(s.Kind(10, 1), TCellValueKind::ArrayFormulaNumber);
    EXPECT_EQ(s.Kind(2, 1), TCellValueKind::Boolean);
}

// FreeXL 1.0.6 as a second reader of the Excel 97 fixtures: every value it
// gives agrees with ours (its TRUE is the number 1, our boolean's number); the
// cells it leaves empty are its known gaps: the 23 formula cells of the
// LibreOffice and Gnumeric files, and Gnumeric's rich text, which it writes as
// an RSTRING record; for the long text and the hand-written records it finds
// no sheet at all.
TEST(WorkbookReader, FreeXLAgreesWhereItReads)
{
    struct
    {
        const char *File;
        int Sheets;   // FreeXL's
        int Gaps;     // cells FreeXL leaves empty that hold a value
    } const cases[] = {
        {"xlwt_values.xls", 2, 0},
        {"lo_saved.xls", 2, 23},
        {"gnumeric_saved.xls", 2, 24},
        {"crafted_records.xls", 0, 0},
        {"xlwt_long_text.xls", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        const TCellBook ours = ReadWorkbookFile(Fixture(QLatin1String(c.File)));
        const TReadBook theirs = ReadWithFreeXL(Fixture(QLatin1String(c.File)));
        EXPECT_EQ(int(theirs.size()), c.Sheets);
        int gaps = 0;
        for (size_t s = 0; s < theirs.size() && s < ours.size(); ++s) {
            ours[s].ForEachCell([&](const TCellSheet::TCellRef &cell) {
                const TTable &rows = theirs[s].Rows;
                const QString v = cell.Row < rows.size() && int(cell.Col) < rows[cell.Row].size()
                                      ? rows[cell.Row][int(cell.Col)]
                                      : QString();
                SCOPED_TRACE(QStringLiteral("row %1 col %2: %3").arg(cell.Row).arg(cell.Col).arg(v).toStdString());
                if (v.isEmpty()) {
                    ++gaps;
                } else if (v.startsWith(QLatin1String("N:"))) {
                    EXPECT_EQ(cell.Number, CellNumber(v));
                } else if (v.startsWith(QLatin1String("T:"))) {
                    EXPECT_EQ(cell.Text, v.mid(2));
                }
            });
        }
        EXPECT_EQ(gaps, c.Gaps);
    }
}

// The writer stores characters XML cannot carry as "_xHHHH_"; they read back as themselves.
TEST(WorkbookReader, EscapedCharactersReadBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("escaped.xlsx"));
    TXlsxWorkbook book;
    const int sheet = book.AddSheet(QStringLiteral("S"));
    book.SetText(sheet, 0, 0, QStringLiteral("bell\u0007 and unit\u001F"));
    book.SaveToFile(file);
    EXPECT_EQ(ReadWorkbookFile(file).at(0).Text(0, 0), QStringLiteral("bell\u0007 and unit\u001F"));
}

TEST(WorkbookReader, ContentDecidesNotExtension)
{
    QTemporaryDir dir;
    const QString asXls = dir.filePath(QStringLiteral("really_xlsx.xls"));
    const QString asXlsx = dir.filePath(QStringLiteral("really_xls.xlsx"));
    ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("openpyxl_cells.xlsx")), asXls));
    ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("xlwt_values.xls")), asXlsx));
    EXPECT_EQ(ReadWorkbookFile(asXls).at(0).Name(), QStringLiteral("Cells"));
    EXPECT_EQ(ReadWorkbookFile(asXlsx).at(0).Name(), QStringLiteral("Values"));
}

struct TRefused
{
    const char *File;
    const char *MessagePart;
};

TEST(WorkbookReader, RefusesWithAMessage)
{
    const TRefused cases[] = {
        {"encrypted_ooxml.xlsx", "password-protected"},
        {"filepass.xls", "password-protected"},
        {"cell_beyond_rows.xlsx", "XFD1048577 lies outside the sheet"},
        {"cell_beyond_cols.xlsx", "XFE1 lies outside the sheet"},
        {"sheet_twice.xls", "two sheets share their cells"},
        {"sheet_twice.xlsx", "two sheets share their cells"},
        {"xlwt_values.expected.txt", "not an Excel 97 or Excel 2007 workbook"},
    };
    for (const TRefused &c : cases) {
        SCOPED_TRACE(c.File);
        try {
            ReadWorkbookFile(Fixture(QLatin1String(c.File)));
            ADD_FAILURE() << "read";
        } catch (const EWorkbookReadError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.MessagePart))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.File))) << e.message().toStdString();
        }
    }
}

// Excel 5.0 and 95 keep their BIFF5 records in a "Book" stream, or (as some
// writers do) a BIFF5 start record in a "Workbook" stream; other compound
// files are no workbooks.
TEST(WorkbookReader, OlderExcelVersionsAreRefused)
{
    // BOF of BIFF5 workbook globals: version 0x0500, type 0x0005.
    const QByteArray biff5Bof = QByteArray::fromHex("0908080000050500bb0dcc07");
    struct
    {
        const char *Stream;
        QByteArray Data;
        const char *MessagePart;
    } const cases[] = {
        {"Book", biff5Bof, "before Excel 97"},
        {"Workbook", biff5Bof, "before Excel 97"},
        {"WordDocument", QByteArray(100, 'x'), "not an Excel workbook"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Stream);
        TCompoundFileWriter file;
        file.AddStream(QLatin1String(c.Stream), c.Data);
        const QByteArray bytes = file.ToBytes();
        try {
            ReadWorkbookBytes(bytes.constData(), bytes.size());
            ADD_FAILURE() << "read";
        } catch (const EWorkbookReadError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.MessagePart))) << e.message().toStdString();
        }
    }
}

// zip_bomb.xlsx: a sheet part of 64 kB inflating to 64 MiB, a thousandfold.
TEST(WorkbookReader, ZipBombStopsAtTheCap)
{
    const QByteArray bomb = Bytes(QStringLiteral("zip_bomb.xlsx"));
    struct
    {
        const char *Name;
        TXlsxLimits Limits;
        const char *MessagePart;
    } const cases[] = {
        {"a part to 100 times its packed size", {}, "inflates to more than 100 times its packed size"},
        {"the whole book", {100000, 16 << 20}, "inflate to more than 16 MB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ReadXlsxWorkbook(bomb.constData(), bomb.size(), c.Limits);
            ADD_FAILURE() << "read";
        } catch (const EWorkbookReadError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.MessagePart))) << e.message().toStdString();
        }
    }
    // Allowed a higher ratio, the part is read, and holds no cells.
    const TCellBook book = ReadXlsxWorkbook(bomb.constData(), bomb.size(), {2000, TXlsxLimits().TotalBytes});
    ASSERT_EQ(book.size(), 1u);
    EXPECT_TRUE(book[0].IsEmpty());
    // The same part whose zip headers claim 1,000 bytes: inflating stops there
    // and the checksum fails.
    const QByteArray lying = Bytes(QStringLiteral("zip_bomb_lying.xlsx"));
    try {
        ReadXlsxWorkbook(lying.constData(), lying.size());
        ADD_FAILURE() << "read";
    } catch (const EWorkbookReadError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("cannot be inflated"))) << e.message().toStdString();
    }
}

// The import shows the read's progress and lets the user cancel it: the
// percentages only rise and end at 100, and a SilentAbort raised by the
// progress leaves the reader as it came.
TEST(WorkbookReader, ProgressRisesToTheEndAndMayCancel)
{
    for (const char *name : {"xlwt_values.xls", "xlwt_strings.xls", "lo_saved.xlsx", "openpyxl_cells.xlsx"}) {
        SCOPED_TRACE(name);
        std::vector<int> seen;
        ReadWorkbookFile(Fixture(QLatin1String(name)), [&](int Percent) { seen.push_back(Percent); });
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_GE(seen.front(), 0);
        EXPECT_EQ(seen.back(), 100);
        EXPECT_THROW(ReadWorkbookFile(Fixture(QLatin1String(name)), [](int) { throw SilentAbort(); }), SilentAbort);
    }
}

// A named pipe would block the read until someone writes to it, and a device
// would feed it without end: only regular files are read, and neither is
// taken for a file another program holds (which the import reads from a copy).
TEST(WorkbookReader, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    TUnwrittenPipe pipe(dir.filePath(QStringLiteral("pipe.xlsx")));
    ASSERT_TRUE(pipe.Made());
    struct
    {
        const char *Name;
        QString Path;
        const char *MessagePart;
    } const cases[] = {
        {"named pipe", pipe.Path(), "It is not a regular file."},
        {"device", QStringLiteral("/dev/null"), "It is not a regular file."},
        {"folder", dir.path(), "Cannot open file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ReadWorkbookFile(c.Path);
            ADD_FAILURE() << "read";
        } catch (const EWorkbookReadError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.MessagePart))) << e.message().toStdString();
        } catch (const EVexError &e) {
            ADD_FAILURE() << e.className() << ": " << e.message().toStdString();
        }
    }
    EXPECT_FALSE(pipe.ReaderWasReleased());
}

// Serial 60 is the workbooks' fictitious 1900-02-29, so serials 1 to 59 lie a
// day after a plain count from 1899-12-30. early_dates.xlsx (openpyxl) and
// early_dates.xls (ssconvert from it): tests/oracle/early_dates_fixtures.py.
TEST(WorkbookReader, SerialsBeforeMarch1900CountTheFictitiousLeapDay)
{
    // 1900-01-01, 1900-01-15, 1900-02-28, 1900-03-01, 2024-01-31 as openpyxl
    // and ssconvert read them, in days since 1899-12-30 (early_dates.txt).
    const double days[] = {2, 16, 60, 61, 45322};
    for (const char *name : {"early_dates.xlsx", "early_dates.xls"}) {
        SCOPED_TRACE(name);
        const TCellBook book = ReadWorkbookFile(Fixture(QLatin1String(name)));
        const TCellSheet &s = book.at(0);
        for (std::uint32_t r = 0; r < 5; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(s.Kind(r, 0), TCellValueKind::DateTime);
            EXPECT_DOUBLE_EQ(s.Number(r, 0), days[r]);
        }
        // A time of day alone stays as it is: 12:00 is 0.5 (xlrd: B1 0.5).
        EXPECT_EQ(s.Kind(0, 1), TCellValueKind::DateTime);
        EXPECT_DOUBLE_EQ(s.Number(0, 1), 0.5);
    }
}

// Cut and altered copies of the fixtures: each is read or refused with
// EWorkbookReadError, never anything else (the fuzz harnesses go further).
TEST(WorkbookReader, DamagedFilesAreRefusedNotCrashed)
{
    for (const char *name : {"crafted_records.xls", "lo_saved.xls", "gnumeric_saved.xls", "xlwt_values.xls",
                             "openpyxl_cells.xlsx", "lo_saved.xlsx"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = Bytes(QLatin1String(name));
        std::uint32_t seed = 20261217;
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes = whole;
            seed = seed * 1664525u + 1013904223u;
            if (round % 3 == 0) {
                bytes.truncate(qsizetype(seed % std::uint32_t(whole.size())));
            } else {
                for (int k = 0; k < 1 + round % 7; ++k) {
                    seed = seed * 1664525u + 1013904223u;
                    bytes[qsizetype(seed % std::uint32_t(bytes.size()))] = char(seed >> 24);
                }
            }
            try {
                (void)ReadWorkbookBytes(bytes.constData(), bytes.size());
            } catch (const EWorkbookReadError &) {
            }
        }
    }
}

QByteArray Repeated(const QByteArray &Piece, qsizetype Times)
{
    return Piece.repeated(Times);
}

// A cell holds at most 32,767 characters in both workbook formats (Excel's
// own cell limit); a longer text is cut to that, every way it can
// be written in a sheet: a shared string, an inline string, a formula's
// result, with escapes, entity and character references, CDATA and
// multi-byte characters, and texts of megabytes whose ends never reach the
// XML reader. Each sheet ends in a cell after the long one, read as written.
TEST(WorkbookReader, TextsLongerThanACellHoldsAreCutToItAndCounted)
{
    constexpr int Limit = 32767;
    const QByteArray tail = "<c r=\"B1\" t=\"inlineStr\"><is><t>tail &amp; end</t></is></c>";
    const auto inlineCell = [&](const QByteArray &Text) {
        return "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + Text + "</t></is></c>" + tail + "</row>";
    };
    const QString emoji = QStringLiteral("\U0001F600");
    const struct
    {
        const char *Name;
        QByteArray SheetData;
        QByteArray SharedStrings;
        QString Expected; // A1's text
        int Cut;          // cells counted as cut
    } cases[] = {
        {"a text of the limit is whole", inlineCell(Repeated("a", Limit)), {}, QString(Limit, u'a'), 0},
        {"an inline string one beyond", inlineCell(Repeated("a", Limit + 1)), {}, QString(Limit, u'a'), 1},
        {"a shared string in two cells",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>" + tail + "</row><row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>",
         "<si><t>" + Repeated("b", 40000) + "</t></si>", QString(Limit, u'b'), 2},
        {"a shared string in rich runs", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>" + tail + "</row>",
         "<si><r><t>" + Repeated("c", 20000) + "</t></r><r><t>" + Repeated("d", 20000) + "</t></r></si>",
         QString(20000, u'c') + QString(Limit - 20000, u'd'), 1},
        {"a formula's result",
         "<row r=\"1\"><c r=\"A1\" t=\"str\"><f>REPT(\"e\",40000)</f><v>" + Repeated("e", 40000) + "</v></c>" + tail +
             "</row>",
         {}, QString(Limit, u'e'), 1},
        {"a surrogate pair across the limit stays whole or goes",
         inlineCell(Repeated("f", Limit - 1) + emoji.toUtf8() + "g"), {}, QString(Limit - 1, u'f'), 1},
        {"escapes count as the characters they stand for", inlineCell(Repeated("_x0041_", 40000)), {},
         QString(Limit, u'A'), 1},
        {"megabytes of entity references", inlineCell(Repeated("&amp;", 1 << 20)), {}, QString(Limit, u'&'), 1},
        {"megabytes of character references", inlineCell(Repeated("&#x3A9;", 1 << 20)), {},
         QString(Limit, QChar(0x3A9)), 1},
        {"megabytes of two-byte characters", inlineCell(Repeated("\xC3\xA9", 3 << 20)), {}, QString(Limit, QChar(0xE9)), 1},
        {"megabytes in a CDATA section", inlineCell("<![CDATA[" + Repeated("<h]", 1 << 20) + "]]]>"), {},
         Repeated("<h]", Limit / 3 + 1).left(Limit), 1},
        {"a megabyte shared string",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>",
         "<si><t>" + Repeated("i", 6 << 20) + "</t></si><si><t>tail &amp; end</t></si>", QString(Limit, u'i'), 1},
        {"megabytes of comment and attribute before the cell",
         "<!--" + Repeated("-x", 2 << 20) + "--><row r=\"1\" spans=\"" + Repeated("1", 3 << 20) + "\">"
             "<c r=\"A1\" t=\"inlineStr\"><is><t>j</t></is></c>" + tail + "</row>",
         {}, QStringLiteral("j"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray bytes = MakeXlsx(c.SheetData, c.SharedStrings);
        ASSERT_FALSE(bytes.isEmpty());
        TCellBook book;
        try {
            // Repeated characters pack far tighter than the inflation cap allows.
            book = ReadXlsxWorkbook(bytes.constData(), bytes.size(), {100000, TXlsxLimits().TotalBytes});
        } catch (const EVexError &e) {
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        ASSERT_EQ(book.size(), 1u);
        const QString text = book[0].Text(0, 0);
        EXPECT_EQ(text.size(), c.Expected.size());
        EXPECT_TRUE(text == c.Expected) << text.left(20).toStdString() << "...";
        EXPECT_EQ(book[0].Text(0, 1), QStringLiteral("tail & end"));
        EXPECT_EQ(book[0].TextsCut(), c.Cut);
    }
}

TEST(WorkbookReader, OpenFailuresAreTheirOwnError)
{
    EXPECT_THROW(ReadWorkbookFile(Fixture(QStringLiteral("no_such_file.xlsx"))), EWorkbookOpenError);
    QStringList opened;
    WorkbookReaderTest::SetOpenHook([&](const QString &name) {
        opened.append(name);
        throw EWorkbookOpenError(QStringLiteral("held by another program"), 0);
    });
    EXPECT_THROW(ReadWorkbookFile(Fixture(QStringLiteral("xlwt_values.xls"))), EWorkbookOpenError);
    WorkbookReaderTest::SetOpenHook({});
    EXPECT_EQ(opened.size(), 1);
    EXPECT_NO_THROW(ReadWorkbookFile(Fixture(QStringLiteral("xlwt_values.xls"))));
}

TEST(NumberFormatCodes, DateAndTimeCodes)
{
    struct
    {
        const char16_t *Code;
        bool DateTime;
    } const cases[] = {
        {u"yyyy-mm-dd", true},
        {u"dd/mm/yyyy hh:mm", true},
        {u"[$-409]d\\ mmm\\ yyyy h:mm AM/PM", true},
        {u"[h]:mm:ss", true},
        {u"[mm]", true},
        {u"yyyy\"y\"", true},
        {u"General", false},
        {u"0.00", false},
        {u"\"days\" 0", false},
        {u"\"Temp (m/s)\" 0.0", false},
        {u"[Red]0.0", false},
        {u"0.0\\h", false},
        {u"_(* #,##0_)", false},
        {u"*d0", false},
        {u"0.00E+00", false},
        {u"\"unclosed d", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Code).toStdString());
        EXPECT_EQ(NumberFormatCodes::IsDateTimeCode(QStringView(c.Code)), c.DateTime);
    }
    for (int id : {14, 17, 22, 45, 47})
        EXPECT_TRUE(NumberFormatCodes::IsBuiltInDateTime(id)) << id;
    for (int id : {0, 1, 9, 13, 23, 44, 48, 49})
        EXPECT_FALSE(NumberFormatCodes::IsBuiltInDateTime(id)) << id;
}

} // namespace

// The text reader hands the store texts that borrow the characters of the
// line being read; the store must copy them, also as its very first text.
TEST(CellSheetStore, TextsThatBorrowTheirCharactersAreCopied)
{
    TCellSheet sheet;
    QString line(5, QLatin1Char('a'));
    sheet.SetText(0, 0, QString::fromRawData(line.constData(), line.size()));
    line.fill(QLatin1Char('x')); // the next line read into the same buffer
    EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("aaaaa"));
    sheet.SetText(0, 1, QString::fromRawData(line.constData() + 1, 2));
    line.fill(QLatin1Char('y'));
    EXPECT_EQ(sheet.Text(0, 0), QStringLiteral("aaaaa"));
    EXPECT_EQ(sheet.Text(0, 1), QStringLiteral("xx"));
}
