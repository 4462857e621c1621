#include "transfer/DataExport.h"
#include "transfer/LibraryImport.h"

#include "DataSetTestSupport.h"
#include "ExternalTool.h"
#include "QStringPrinter.h"
#include "TempFolder.h"
#include "WorkbookReaders.h"

#include "files/Vex1DataFile.h"
#include "import/ImportReading.h"
#include "import/TextImport.h"
#include "variables/VexCircular.h"
#include "workbook/WorkbookReader.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <functional>

// One data set of every variable kind with its edge values, exported to
// every format and read back by the program's own import: what comes back is
// what the format can hold, and nothing else differs. The table of formats
// below is the README's list of what each export format cannot hold.

namespace {

QString Shortest(double x)
{
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

// A cell as both sides are compared: "" blank, "." missing, "N:<number>",
// "D:<days since 1899-12-30>" for dates and times, "T:<text>".
QString CellOf(const TVexVariable &v, std::int32_t k)
{
    if (k > v.GetCount() || v.IsBlank(k))
        return {};
    if (v.IsMissing(k))
        return QStringLiteral(".");
    switch (v.GetVarType()) {
    case vtLinear:
    case vtAngles:
    case vtAxial:
    case vtCircProport:
    case vtCircPercent:
    case vtWeekOfYear:
    case vtDayOfYear:
        return QStringLiteral("N:") + Shortest(v.GetAsFloat(k));
    case vtDate:
    case vtTime:
    case vtLunar:
        return QStringLiteral("D:") + Shortest(v.GetAsDateTime(k));
    default:
        return QStringLiteral("T:") + v.GetAsString(k);
    }
}

using TTableOfCells = std::vector<QStringList>; // [variable][case - 1]

TTableOfCells CellsOf(const TVex2Dat &data)
{
    TTableOfCells out;
    for (int j = 1; j <= data.GetVariableCount(); ++j) {
        QStringList column{data.GetVarName(j)};
        for (std::int32_t k = 1; k <= data.GetCaseCount(); ++k)
            column << CellOf(*data.GetVariable(j), k);
        out.push_back(column);
    }
    return out;
}

QString Dump(const TTableOfCells &t)
{
    QString s;
    for (const QStringList &c : t)
        s += c.join(QLatin1String(" | ")) + QLatin1Char('\n');
    return s;
}

// The version-1 export's kind question, answered with one kind.
class TKindAnswer final : public TVer1KindPrompt
{
public:
    explicit TKindAnswer(TVer1Kind Kind)
        : m_kind(Kind)
        , m_previous(InstallVer1KindPrompt(this))
    {}
    ~TKindAnswer() override { InstallVer1KindPrompt(m_previous); }
    std::optional<TVer1Kind> ChooseKind(const TVer1KindRequest &) override { return m_kind; }

private:
    TVer1Kind m_kind;
    TVer1KindPrompt *m_previous;
};

class ExportRoundTripTest : public DataSetTest
{
protected:
    // Every variable kind, three cases: an ordinary value, an edge value,
    // and a missing or blank case.
    void FillEveryKind()
    {
        const auto add = [this](TVexVarType type, const char *name, const QStringList &texts) {
            TVexVariable *v = ds.AddVariable(type, QLatin1String(name), -1, 3);
            for (int k = 0; k < texts.size(); ++k)
                if (!texts[k].isEmpty())
                    v->SetAsString(k + 1, texts[k]);
            return v;
        };
        add(vtAngles, "Dir", {"45", "359.123456789"})->SetMissing(3);
        add(vtAxial, "Axis", {"10", "179.5"})->SetBlank(3);
        add(vtCircProport, "Prop", {"0.25", "0.123456789"})->SetMissing(3);
        add(vtCircPercent, "Pct", {"12.5", "99.99"})->SetMissing(3);
        add(vtTime, "Clock", {"06:30", "23:59:59"})->SetMissing(3);
        add(vtDayOfWeek, "Weekday", {"Monday", "Sunday"})->SetMissing(3);
        add(vtMonthOfYear, "Month", {"January", "December"})->SetMissing(3);
        add(vtWeekOfYear, "Week", {"1", "53"})->SetMissing(3);
        add(vtDayOfYear, "Yday", {"1", "366"})->SetMissing(3);
        add(vtCompass, "Compass", {"N", "NNE"})->SetMissing(3);
        // Days since 1899-12-30 (Python: (date(y, m, d) - date(1899, 12, 30)).days)
        // of 2024-01-31 and 1900-03-01; of 1850-07-04 and 1899-12-31.
        TVexVariable *day = ds.AddVariable(vtDate, QStringLiteral("Day"), -1, 3);
        day->SetAsDateTime(1, 45322);
        day->SetAsDateTime(2, 61);
        day->SetBlank(3);
        TVexVariable *early = ds.AddVariable(vtDate, QStringLiteral("Early"), -1, 3);
        early->SetAsDateTime(1, -18076);
        early->SetAsDateTime(2, 1);
        early->SetMissing(3);
        AddLinear(QStringLiteral("Depth"), {3.14159265358979, 1e-7, -123456.789});
        add(vtLabel, "Site", {QStringLiteral("Süd Ω"), QStringLiteral("東京 Ærø"), ""})
            ->SetBlank(3);
        add(vtLabel, "Note", {"=1+2", "007", "TRUE"});
        add(vtSubgroup, "Group", {"A", "B"})->SetMissing(3);
        TVexVariable *lunar = ds.AddVariable(vtLunar, QStringLiteral("Moon"), -1, 3);
        lunar->SetAsDateTime(1, 45322.5);
        lunar->SetMissing(3);
    }

    TTempFolder folder;
};

// The program's own import of File, written as Type, into a new data set.
TTableOfCells ImportBack(const QString &File, TDataFileType Type, TVariableServices &Services,
                         const FormatSettings &Formats)
{
    TVex2Dat back;
    back.SetVariableServices(&Services);
    if (Type == dftVersion1) {
        back.LoadFromFile(File);
        return CellsOf(back);
    }
    if (Type != dftExcel97 && Type != dftExcel2007 && Type != dftCommaText && Type != dftTabText) {
        TLibraryImportOptions options;
        options.FileType = Type;
        ReadWithDataLibraryInto(File, options, &back);
        return CellsOf(back);
    }
    TCellSheet sheet;
    if (Type == dftCommaText || Type == dftTabText) {
        const QChar separator = Type == dftCommaText ? QLatin1Char(',') : QLatin1Char('\t');
        EXPECT_TRUE(ImportTextFile(sheet, 0, false, separator, File, 0, Formats));
    } else {
        sheet = ReadWorkbookFile(File).at(0);
    }
    const TImportOptions options;
    TImportRange range = FindDataRange(sheet, options);
    TImportTarget target(&back, nullptr, Formats);
    target.Prepare(range, options);
    ImportSheetRows(sheet, range, options, target);
    return CellsOf(back);
}

QString ISOToSerial(const QString &Iso)
{
    // openpyxl gives dates as yyyy-mm-ddThh:mm:ss, times of day as hh:mm:ss.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    if (Iso.size() == 8)
        return QStringLiteral("D:") +
               Shortest(QTime::fromString(Iso, Qt::ISODate).msecsSinceStartOfDay() / 86400000.0);
    const QDateTime at = QDateTime::fromString(Iso, Qt::ISODate);
    return QStringLiteral("D:") + Shortest(epoch.msecsTo(at) / 86400000.0);
}

// A workbook reader's rows turned into columns of cells as compared here.
TTableOfCells ColumnsOf(const TTable &Rows)
{
    TTableOfCells out;
    if (Rows.empty())
        return out;
    for (qsizetype j = 0; j < Rows[0].size(); ++j) {
        QStringList column{Rows[0][j].mid(2)};
        for (size_t r = 1; r < Rows.size(); ++r) {
            const QString cell = Rows[r].value(j);
            if (cell.isEmpty())
                column << QStringLiteral(".");
            else if (cell.startsWith(QLatin1String("N:")))
                column << QStringLiteral("N:") + Shortest(cell.mid(2).toDouble());
            else if (cell.startsWith(QLatin1String("D:")) && cell.indexOf(QLatin1Char(':'), 2) > 0)
                column << ISOToSerial(cell.mid(2));
            else if (cell.startsWith(QLatin1String("D:")))
                column << QStringLiteral("D:") + Shortest(cell.mid(2).toDouble());
            else
                column << cell;
        }
        out.push_back(column);
    }
    return out;
}

bool HasPythonModule(const char *Module)
{
    return RunPython(QStringLiteral("import %1").arg(QLatin1String(Module))).ExitCode == 0;
}

// python3-dbfread's reading, in the same cells.
TTableOfCells ReadWithDbfread(const QString &File)
{
    const TTable rows = RunPythonTable(QStringLiteral(R"(
import datetime, json, sys, dbfread
t = dbfread.DBF(sys.argv[1])
rows = [['T:' + f.name for f in t.fields]]
for r in t:
    row = []
    for v in r.values():
        if v is None or v == '': row.append('')
        elif isinstance(v, str): row.append('T:' + v)
        elif isinstance(v, datetime.date): row.append('D:' + repr(float((v - datetime.date(1899, 12, 30)).days)))
        else: row.append('N:' + repr(float(v)))
    rows.append(row)
print(json.dumps(rows))
)"),
                                       {File});
    return ColumnsOf(rows);
}

// libwps's wks2csv reading of a worksheet, each cell its text.
TTableOfCells ReadWithWks2csv(const QString &File)
{
    const TToolResult r = RunExternalTool(QStringLiteral("wks2csv"),
                                          {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d"), File});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    QStringList lines = QString::fromUtf8(r.Out).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    TTableOfCells out;
    // The first line names the columns Col1, Col2, ...; the fixture's texts
    // hold no commas or quotes.
    for (qsizetype row = 1; row < lines.size(); ++row) {
        const QStringList cells =
            lines[row].mid(1, lines[row].size() - 2).split(QStringLiteral("\",\""));
        out.resize(std::max(out.size(), size_t(cells.size())));
        for (qsizetype j = 0; j < cells.size(); ++j)
            out[size_t(j)] << cells[j];
    }
    return out;
}

// A cell as wks2csv (libwps-tools 0.4.13) shows it: numbers to 6 significant
// digits, dates as yyyy-mm-dd, times of day as hh:mm:ss, nothing for a
// missing case.
QString AsWks2csvShows(const QString &cell)
{
    if (cell.size() < 2)
        return {};
    const double x = cell.mid(2).toDouble();
    if (cell.startsWith(QLatin1String("N:")))
        return QString::number(x, 'g', 6);
    if (!cell.startsWith(QLatin1String("D:")))
        return cell.mid(2);
    if (x > 0 && x < 1)
        return QTime::fromMSecsSinceStartOfDay(int(std::lround(x * 86400.0)) * 1000)
            .toString(QStringLiteral("hh:mm:ss"));
    return QDate(1899, 12, 30).addDays(qint64(x)).toString(Qt::ISODate);
}

// Gnumeric's reading of sheet 0 as CSV, each cell its text.
TTableOfCells ReadWithSsconvert(const QString &File)
{
    const TToolResult r = RunExternalTool(QStringLiteral("ssconvert"),
                                          {File, QStringLiteral("fd://1"), QStringLiteral("-T"),
                                           QStringLiteral("Gnumeric_stf:stf_csv")});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    TTableOfCells out;
    // The fixture's texts hold no commas or quotes; Gnumeric quotes those
    // with blanks.
    for (const QString &line :
         QString::fromUtf8(r.Out).split(QStringLiteral("\n"), Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(QLatin1Char(','));
        out.resize(std::max(out.size(), size_t(cells.size())));
        for (qsizetype j = 0; j < cells.size(); ++j) {
            QString cell = cells[j].startsWith(QLatin1Char('"'))
                               ? cells[j].mid(1, cells[j].size() - 2)
                               : cells[j];
            // Its fractions have 20 digits or more: compared at 17, which
            // tell every double apart.
            bool number = false;
            const double x = cell.toDouble(&number);
            if (number && (cell.contains(QLatin1Char('.')) || cell.contains(QLatin1Char('E'))))
                cell = QString::number(x, 'g', 17);
            out[size_t(j)] << cell;
        }
    }
    return out;
}

// A cell as ssconvert (Gnumeric 1.12.55) writes it to CSV (fractions as
// ReadWithSsconvert compares them), dates as yyyy/mm/dd, times of day as
// hh:mm:ss.
QString AsSsconvertShows(const QString &cell)
{
    if (cell.size() < 2)
        return {};
    const double x = cell.mid(2).toDouble();
    if (cell.startsWith(QLatin1String("N:")))
        // A whole number has no fraction to compare at 17 digits (exact test).
        return QString::number(x, 'g', x == std::trunc(x) ? 20 : 17);
    if (!cell.startsWith(QLatin1String("D:")))
        return cell.mid(2);
    if (x > 0 && x < 1)
        return QTime::fromMSecsSinceStartOfDay(int(std::lround(x * 86400.0)) * 1000)
            .toString(QStringLiteral("hh:mm:ss"));
    return QDate(1899, 12, 30).addDays(qint64(x)).toString(QStringLiteral("yyyy/MM/dd"));
}

QString Rounded(double x, int decimals)
{
    return QStringLiteral("N:") + Shortest(QString::number(x, 'f', decimals).toDouble());
}

bool IsDate(const TVexVariable &v)
{
    return v.GetVarType() == vtDate;
}

// What a format gives back for one case of a variable, given the cell as the
// data set holds it; decimals: the decimals a warning of the export says the
// variable's values were rounded to (-1: none).
using TCanHold = std::function<QString(const TVexVariable &v, std::int32_t k, const QString &cell,
                                       int decimals)>;

// What every export shares: a blank case comes back missing.
QString Missing(const QString &cell)
{
    return cell.isEmpty() ? QStringLiteral(".") : cell;
}

// Workbooks: proportions and percentages are their texts at the editor's
// decimals; dates before 1900-03-01 their date texts.
QString WorkbookHolds(const TVexVariable &v, std::int32_t k, const QString &cell, int)
{
    if (cell.size() < 2)
        return Missing(cell);
    if (v.GetVarType() == vtCircProport || v.GetVarType() == vtCircPercent)
        return QStringLiteral("T:") + v.GetAsString(k);
    if (IsDate(v) && v.GetAsDateTime(k) < 61)
        return QStringLiteral("T:") + v.GetAsString(k);
    return cell;
}

// Delimited text: proportions and percentages at the editor's decimals;
// lunar dates without their time of day.
QString TextHolds(const TVexVariable &v, std::int32_t k, const QString &cell, int)
{
    if (cell.size() < 2)
        return Missing(cell);
    if (v.GetVarType() == vtCircProport || v.GetVarType() == vtCircPercent)
        return QStringLiteral("N:") + Shortest(v.GetAsString(k).toDouble());
    if (v.GetVarType() == vtLunar)
        return QStringLiteral("D:") + Shortest(std::floor(v.GetAsDateTime(k)));
    return cell;
}

// The data-transfer writers: weeks and days of the year are texts, lunar
// dates lose their time of day, and a character of a text that the file's
// code page lacks (Lacks: those of the fixture's texts) comes back as "?".
QString TransferHolds(const TVexVariable &v, std::int32_t k, const QString &cell,
                      const QString &lacks)
{
    if (cell.size() < 2)
        return Missing(cell);
    switch (v.GetVarType()) {
    case vtWeekOfYear:
    case vtDayOfYear:
        return QStringLiteral("T:") + v.GetAsString(k);
    case vtLunar:
        return QStringLiteral("D:") + Shortest(std::floor(v.GetAsDateTime(k)));
    case vtLabel: {
        QString text = v.GetAsString(k);
        for (const QChar c : lacks)
            text.replace(c, QLatin1Char('?'));
        return QStringLiteral("T:") + text;
    }
    default:
        return cell;
    }
}

// Of the fixture's characters, Windows-1252 lacks these.
const QString kNotIn1252 = QStringLiteral("Ω東京");

// dBase adds: numbers rounded to the decimals of their field (with the
// warning that says so), times as "hh:mm:ss" texts.
QString DBaseHolds(const TVexVariable &v, std::int32_t k, const QString &cell, int decimals)
{
    if (cell.startsWith(QLatin1String("N:")) && decimals >= 0)
        return Rounded(v.GetAsFloat(k), decimals);
    if (v.GetVarType() == vtTime && cell.size() > 1)
        return QStringLiteral("T:") +
               QTime::fromMSecsSinceStartOfDay(int(std::lround(v.GetAsDateTime(k) * 86400000.0)))
                   .toString(QStringLiteral("hh:mm:ss"));
    return TransferHolds(v, k, cell, kNotIn1252);
}

// The version-1 file holds one kind of circular data, chosen by the user:
// only the variables of that kind, as angles to 4 decimals (times as times),
// and no missing or blank cases.
TTableOfCells Version1Holds(const TVex2Dat &data, TVer1Kind kind)
{
    TTableOfCells out;
    for (int j = 1; j <= data.GetVariableCount(); ++j) {
        const TVexVariable &v = *data.GetVariable(j);
        if (!IsVer1ExportVariable(v, kind))
            continue;
        QStringList column{data.GetVarName(j)};
        for (std::int32_t k = 1; k <= v.GetCount(); ++k) {
            if (v.IsMissingOrBlank(k))
                continue;
            column << (kind == TVer1Kind::Time
                           ? CellOf(v, k)
                           : Rounded(static_cast<const TVexCircular &>(v).GetAngle(k), 4));
        }
        out.push_back(column);
    }
    // The reader pads the shorter samples with blank cases.
    qsizetype longest = 0;
    for (const QStringList &column : out)
        longest = std::max(longest, column.size());
    for (QStringList &column : out)
        while (column.size() < longest)
            column << QString();
    return out;
}

} // namespace

TEST_F(ExportRoundTripTest, EveryFormatGivesBackWhatItCanHold)
{
    FillEveryKind();
    // The characters of "Süd Ω" and "東京 Ærø" that a code page lacks:
    // Windows-1252 for dBase and Paradox, code page 850 for Lotus, 437 for
    // Quattro, and for Symphony those both hold at the same byte
    // (tests/oracle/lotus_fixtures.py).
    const auto transfer = [](const QString &lacks) {
        return TCanHold([lacks](const TVexVariable &v, std::int32_t k, const QString &cell, int) {
            return TransferHolds(v, k, cell, lacks);
        });
    };
    // The outside readers installed, each with how it shows a cell (nothing:
    // as it is compared here).
    struct TOutside
    {
        const char *Name;
        std::function<TTableOfCells(const QString &)> Read;
        std::function<QString(const QString &)> Shows;
    };
    std::vector<TOutside> xlrd, openpyxl, dbfread, worksheets;
    if (HasPythonModule("xlrd"))
        xlrd.push_back(
            {"xlrd", [](const QString &f) { return ColumnsOf(ReadWithXlrd(f).at(0).Rows); }, {}});
    if (HasPythonModule("openpyxl"))
        openpyxl.push_back(
            {"openpyxl",
             [](const QString &f) { return ColumnsOf(ReadWithOpenpyxl(f).at(0).Rows); },
             {}});
    if (HasPythonModule("dbfread"))
        dbfread.push_back({"dbfread", ReadWithDbfread, {}});
    if (!QStandardPaths::findExecutable(QStringLiteral("wks2csv")).isEmpty())
        worksheets.push_back({"wks2csv", ReadWithWks2csv, AsWks2csvShows});
    std::vector<TOutside> lotus = worksheets;
    if (!QStandardPaths::findExecutable(QStringLiteral("ssconvert")).isEmpty())
        lotus.push_back({"ssconvert", ReadWithSsconvert, AsSsconvertShows});
    const struct
    {
        const char *File;
        TDataFileType Type;
        TCanHold Holds;
        std::vector<TOutside> Outside;
    } targets[] = {
        {"a.xls", dftExcel97, WorkbookHolds, xlrd},
        {"a.xlsx", dftExcel2007, WorkbookHolds, openpyxl},
        {"a.csv", dftCommaText, TextHolds, {}},
        {"a.txt", dftTabText, TextHolds, {}},
        {"a.dbf", dftDBase34, DBaseHolds, dbfread},
        {"a.db", dftParadox, transfer(kNotIn1252), {}},
        {"a.wks", dftLotus12, transfer(QStringLiteral("Ω東京")), lotus},
        {"s.wrk", dftSymphony, transfer(QStringLiteral("Ωø東京")), lotus},
        // Gnumeric reads no Quattro .wq1.
        {"a.wq1", dftQuattro, transfer(QStringLiteral("ø東京")), worksheets},
    };
    const QRegularExpression rounded(
        QStringLiteral("variable \"(\\w+)\" .* rounded to (\\d+) decimals"));
    for (const auto &format : targets) {
        SCOPED_TRACE(format.File);
        host.ui().clearMessages();
        const QString file = folder.filePath(QLatin1String(format.File));
        ExportDataFile(ds, file, format.Type);
        QMap<QString, int> decimals;
        for (const QString &m : host.ui().messageTexts()) {
            const QRegularExpressionMatch match = rounded.match(m);
            if (match.hasMatch())
                decimals[match.captured(1)] = match.captured(2).toInt();
        }
        TTableOfCells expected;
        for (int j = 1; j <= ds.GetVariableCount(); ++j) {
            const TVexVariable &v = *ds.GetVariable(j);
            QStringList column{ds.GetVarName(j)};
            for (std::int32_t k = 1; k <= ds.GetCaseCount(); ++k)
                column << format.Holds(v, k, CellOf(v, k), decimals.value(ds.GetVarName(j), -1));
            expected.push_back(column);
        }
        EXPECT_EQ(Dump(ImportBack(file, format.Type, services, formats)), Dump(expected));
        for (const TOutside &outside : format.Outside) {
            SCOPED_TRACE(outside.Name);
            TTableOfCells shown = expected;
            if (outside.Shows)
                for (QStringList &column : shown)
                    for (qsizetype k = 1; k < column.size(); ++k)
                        column[k] = outside.Shows(column[k]);
            EXPECT_EQ(Dump(outside.Read(file)), Dump(shown));
        }
    }
    for (const TVer1Kind kind : {TVer1Kind::Time, TVer1Kind::Axial, TVer1Kind::Vector}) {
        SCOPED_TRACE(Ver1DataFile::KindWord(kind));
        TKindAnswer answer(kind);
        const QString file = folder.filePath(QStringLiteral("v1.dat"));
        ExportDataFile(ds, file, dftVersion1);
        EXPECT_EQ(Dump(ImportBack(file, dftVersion1, services, formats)),
                  Dump(Version1Holds(ds, kind)));
    }
}
