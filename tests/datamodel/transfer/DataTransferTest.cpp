#include "transfer/DataExport.h"
#include "transfer/LibraryImport.h"

#include "DataSetTestSupport.h"
#include "ExternalTool.h"
#include "FileModes.h"
#include "NameSwapper.h"
#include "QStringPrinter.h"
#include "TempFolder.h"

#include "base/VexExceptions.h"
#include "storage/FileStream.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

QString Fixture(const char *Name)
{
    return QStringLiteral(VEX_TEST_DATA_DIR "/datalib/") + QLatin1String(Name);
}

bool HasTool(const char *Name)
{
    return !QStandardPaths::findExecutable(QLatin1String(Name)).isEmpty();
}

QStringList Lines(const QByteArray &Out)
{
    QStringList lines = QString::fromUtf8(Out).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// sheet 0 as CSV by Gnumeric's own reader of the file's format. Whether
// Gnumeric's Paradox reader (pxlib through libgsf) reads a table's header
// depends on where the process's memory lies, not on the table: about half
// its runs fail on any table ("Unable to get header"), every run when address
// randomization is off. It is asked again then, up to 64 times (with
// randomization on, 64 failures in a row are as likely as 2^-64).
QStringList Ssconvert(const QString &File)
{
    TToolResult r;
    for (int attempt = 0; attempt < 64; ++attempt) {
        r = RunExternalTool(QStringLiteral("ssconvert"), {File, QStringLiteral("fd://1"), QStringLiteral("-T"),
                                                          QStringLiteral("Gnumeric_stf:stf_csv")});
        if (r.ExitCode == 0 || !r.Err.contains("Unable to get header"))
            break;
    }
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    return Lines(r.Out);
}

// libwps's reading, dates as ISO dates.
QStringList Wks2csv(const QString &File)
{
    const TToolResult r =
        RunExternalTool(QStringLiteral("wks2csv"), {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d"), File});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    return Lines(r.Out);
}

class DataTransferTest : public DataSetTest
{
protected:
    // The fixed data set: angles with 360 and a missing one, a linear value
    // with decimals, a time 06:30, the dates 2024-01-31 and 2024-12-31, a
    // label with a non-ASCII letter, a proportion 0.25.
    void FillFixedDataSet()
    {
        AddAngles(QStringLiteral("Dir"), {45, 360, std::nullopt});
        AddLinear(QStringLiteral("Depth"), {12.5, -3.25, 7});
        TVexVariable *times = ds.AddVariable(vtTime, QStringLiteral("Clock"), -1, 3);
        times->SetAsString(1, QStringLiteral("06:30"));
        times->SetAsString(3, QStringLiteral("18:00"));
        TVexVariable *day = ds.AddVariable(vtDate, QStringLiteral("Day"), -1, 3);
        // Date serials (days since 1899-12-30) of 2024-01-31 and 2024-12-31 (Python's datetime).
        day->SetAsDateTime(1, 45322);
        day->SetAsDateTime(2, 45657);
        TVexVariable *site = ds.AddVariable(vtLabel, QStringLiteral("Site"), -1, 3);
        site->SetAsString(1, QStringLiteral("Süd"));
        site->SetAsString(2, QStringLiteral("Nord"));
        TVexVariable *prop = ds.AddVariable(vtCircProport, QStringLiteral("Prop"), -1, 3);
        prop->SetAsString(1, QStringLiteral("0.25"));
        prop->SetAsString(2, QStringLiteral("0.5"));
    }
    QStringList FilesInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    TTempFolder folder;
};

} // namespace

TEST_F(DataTransferTest, FieldWidthsAndDecimalsFollowTheVariables)
{
    AddLinear(QStringLiteral("Depth"), {1});
    AddAngles(QStringLiteral("Wind direction at dawn"), {1});
    TVexVariable *longText = ds.AddVariable(vtLabel, QStringLiteral("Note"), -1, 1);
    longText->SetAsString(1, QString(300, QLatin1Char('x')));
    ds.AddVariable(vtLabel, QStringLiteral("Empty"), -1, 1);

    // Decimals 20 are cut to 14: width 10 + 14 + 1.
    std::vector<TLibField> f = ExportFieldsFor(ds, dftDBase34, 20);
    EXPECT_EQ(f[0].Width, 25);
    EXPECT_EQ(f[0].Decimals, 14);

    f = ExportFieldsFor(ds, dftDBase34, 3);
    EXPECT_EQ(f[1].Width, 7); // 3 + 3 + 1
    EXPECT_EQ(f[1].Name, QStringLiteral("Wind direc"));
    EXPECT_EQ(f[2].Width, 250); // 300 characters, at most 250
    EXPECT_EQ(f[3].Width, 1);   // an empty text still needs a valid field
    f = ExportFieldsFor(ds, dftParadox, 3);
    EXPECT_EQ(f[1].Name, QStringLiteral("Wind direction at dawn"));
    EXPECT_EQ(f[1].Width, 7);

    f = ExportFieldsFor(ds, dftLotus12, 3);
    EXPECT_EQ(f[1].Width, 22); // raised to the longest name
    EXPECT_EQ(f[0].Width, 22);
    EXPECT_EQ(f[1].Name, QStringLiteral("Wind direction at dawn"));
}

// The fixed data set in each format, read back by outside programs.
TEST_F(DataTransferTest, OutsideReadersAgreeWithEveryExport)
{
    FillFixedDataSet();
    // Gnumeric's dBase reader converts every numeric field with strtod, so an
    // empty one shows as 0, and an empty date as nothing; python3-dbfread
    // gives None for both (checked below).
    const QStringList ssconvertDbf = {
        "Dir,Depth,Clock,Day,Site,Prop",
        QStringLiteral("45,12.5,06:30:00,2024/01/31,Süd,0.25"),
        "360,-3.25,,2024/12/31,Nord,0.5",
        "0,7,18:00:00,,,0",
    };
    const QStringList lotus = {
        "Col1,Col2,Col3,Col4,Col5,Col6",
        "\"Dir\",\"Depth\",\"Clock\",\"Day\",\"Site\",\"Prop\"",
        QStringLiteral("\"45\",\"12.5\",\"06:30:00\",\"2024-01-31\",\"Süd\",\"0.25\""),
        "\"360\",\"-3.25\",\"\",\"2024-12-31\",\"Nord\",\"0.5\"",
        "\"\",\"7\",\"18:00:00\",\"\",\"\",\"\"",
    };
    const QStringList ssconvertLotus = {
        "Dir,Depth,Clock,Day,Site,Prop",
        QStringLiteral("45,12.5,06:30:00,2024/01/31,Süd,0.25"),
        "360,-3.25,,2024/12/31,Nord,0.5",
        ",7,18:00:00,,,",
    };
    const struct
    {
        const char *File;
        TDataFileType Type;
        const char *Tool;
        std::function<QStringList(const QString &)> Read;
        QStringList Expected;
    } cases[] = {
        {"out.dbf", dftDBase34, "ssconvert", Ssconvert, ssconvertDbf},
        {"out.wks", dftLotus12, "wks2csv", Wks2csv, lotus},
        {"out.wks", dftLotus12, "ssconvert", Ssconvert, ssconvertLotus},
        {"sym.wks", dftSymphony, "wks2csv", Wks2csv, lotus},
        {"sym.wks", dftSymphony, "ssconvert", Ssconvert, ssconvertLotus},
        {"out.wq1", dftQuattro, "wks2csv", Wks2csv, lotus},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(std::string(test.File) + " by " + test.Tool);
        if (!HasTool(test.Tool)) {
            GTEST_SKIP() << test.Tool << " is not installed (packages gnumeric, libwps-tools)";
        }
        const QString file = folder.filePath(QLatin1String(test.File));
        ExportDataFile(ds, file, test.Type);
        EXPECT_EQ(test.Read(file), test.Expected);
    }
}

// python3-dbfread: names, types, widths, decimals and values.
TEST_F(DataTransferTest, DbfreadReadsTheDBaseExport)
{
    FillFixedDataSet();
    const QString file = folder.filePath(QStringLiteral("out.dbf"));
    ExportDataFile(ds, file, dftDBase34);
    const TToolResult r = RunPython(QStringLiteral(R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1])
print([(f.name, f.type, f.length, f.decimal_count) for f in t.fields])
for r in t: print(list(r.values()))
print(t.encoding)
)"),
                                    {file});
    if (r.ExitCode != 0 && r.Err.contains("No module named"))
        GTEST_SKIP() << "python3-dbfread is not installed";
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(Lines(r.Out), (QStringList{
                                "[('Dir', 'N', 7, 3), ('Depth', 'N', 14, 3), ('Clock', 'C', 8, 0), ('Day', 'D', 8, 0), "
                                "('Site', 'C', 4, 0), ('Prop', 'N', 7, 3)]",
                                QStringLiteral("[45.0, 12.5, '06:30:00', datetime.date(2024, 1, 31), 'Süd', 0.25]"),
                                "[360.0, -3.25, '', datetime.date(2024, 12, 31), 'Nord', 0.5]",
                                "[None, 7.0, '18:00:00', None, '', None]",
                                "cp1252",
                            }));
}

// Gnumeric reads Paradox through pxlib too; the header layout it checks is
// the published one, and the fixture people.db came from Gnumeric's writer.
TEST_F(DataTransferTest, GnumericReadsTheParadoxExport)
{
    if (!HasTool("ssconvert"))
        GTEST_SKIP() << "ssconvert is not installed (package gnumeric)";
    FillFixedDataSet();
    const QString file = folder.filePath(QStringLiteral("out.db"));
    ExportDataFile(ds, file, dftParadox);
    const QStringList rows = Ssconvert(file);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], QStringLiteral("\"Dir,N,8\",\"Depth,N,8\",\"Clock,T,4\",\"Day,D,4\",\"Site,A,4\",\"Prop,N,8\""));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("45,12.5,06:30:00,2024/01/31,Süd,0.25"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("360,-3.25,"))) << rows[2].toStdString();
}

// Texts outside Windows-1252 and numbers with many decimals, exported to
// dBase and Paradox and read by Gnumeric (its own dBase reader, pxlib for
// Paradox) and python3-dbfread: the texts in the code page the header names,
// "?" for a character it lacks, and the numbers with their decimals, with one
// warning per variable for what could not be kept.
TEST_F(DataTransferTest, OutsideReadersGetTheCodePageAndTheDecimals)
{
    AddLinear(QStringLiteral("Depth"), {3.14159, 1e-7, 123456.789, std::nullopt});
    AddAngles(QStringLiteral("Dir"), {359.12345, 1, 2, 3});
    TVexVariable *site = ds.AddVariable(vtLabel, QStringLiteral("Site"), -1, 4);
    site->SetAsString(1, QStringLiteral("Süd Ω"));
    site->SetAsString(2, QStringLiteral("Nord"));
    site->SetAsString(3, QStringLiteral("東京"));
    const QString siteWarning = QStringLiteral("Variable \"Site\" holds characters that a %1 in code page "
                                               "Windows-1252 cannot hold; they were written as \"?\".");
    const struct
    {
        const char *File;
        TDataFileType Type;
        QStringList Warnings;
        QStringList Ssconvert;
    } cases[] = {
        {"out.dbf",
         dftDBase34,
         {QStringLiteral("Some values of variable \"Dir\" have more decimals than its dBase field of 7 characters "
                         "can hold; they were rounded to 3 decimals."),
          siteWarning.arg(QLatin1String("dBase file"))},
         // ssconvert 1.12.55 of the file written (an empty number shows as 0):
         {"Depth,Dir,Site", QStringLiteral("3.14159,359.123,\"Süd ?\""), "1E-07,1,Nord", "123456.789,2,?\?", "0,3,"}},
        {"out.db",
         dftParadox,
         {siteWarning.arg(QLatin1String("Paradox table"))},
         // ssconvert 1.12.55 of the file written (the doubles to 20 digits):
         {"\"Depth,N,8\",\"Dir,N,8\",\"Site,A,5\"",
          QStringLiteral("3.1415899999999998826,359.12344999999999118,\"Süd ?\""),
          "9.9999999999999995475E-08,1,Nord", "123456.78900000000431,2,?\?", ",3,"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.File);
        host.ui().clearMessages();
        const QString file = folder.filePath(QLatin1String(test.File));
        ExportDataFile(ds, file, test.Type);
        EXPECT_EQ(host.ui().messageTexts(), test.Warnings);

        TVex2Dat back;
        back.SetVariableServices(&services);
        TLibraryImportOptions options;
        options.FileType = test.Type;
        ReadWithDataLibraryInto(file, options, &back);
        ASSERT_EQ(back.GetVariableCount(), 3);
        // The values exported, every digit kept.
        EXPECT_EQ(back.GetVariable(1)->GetAsFloat(1), 3.14159);
        EXPECT_EQ(back.GetVariable(1)->GetAsFloat(2), 1e-7);
        EXPECT_EQ(back.GetVariable(1)->GetAsFloat(3), 123456.789);
        EXPECT_EQ(back.GetVariable(3)->GetAsString(1), QStringLiteral("Süd ?"));

        if (HasTool("ssconvert")) {
            EXPECT_EQ(Ssconvert(file), test.Ssconvert);
        }
    }
    const TToolResult r = RunPython(QStringLiteral(R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1])
print([(f.name, f.type, f.length, f.decimal_count) for f in t.fields])
for r in t: print(list(r.values()))
)"),
                                    {folder.filePath(QStringLiteral("out.dbf"))});
    if (r.ExitCode != 0 && r.Err.contains("No module named"))
        GTEST_SKIP() << "python3-dbfread is not installed";
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // python3-dbfread 2.0.7 of the file written:
    EXPECT_EQ(Lines(r.Out), (QStringList{
                                "[('Depth', 'N', 14, 7), ('Dir', 'N', 7, 3), ('Site', 'C', 5, 0)]",
                                QStringLiteral("[3.14159, 359.123, 'Süd ?']"),
                                "[1e-07, 1.0, 'Nord']",
                                "[123456.789, 2.0, '?\?']",
                                "[None, 3.0, '']",
                            }));
}

// Every export read back by our own readers gives the data set's values.
TEST_F(DataTransferTest, ExportsImportBackIntoADataSet)
{
    FillFixedDataSet();
    const struct
    {
        const char *File;
        TDataFileType Type;
    } cases[] = {{"a.dbf", dftDBase34}, {"a.db", dftParadox}, {"a.wks", dftLotus12},
                 {"s.wks", dftSymphony}, {"a.wq1", dftQuattro}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.File);
        const QString file = folder.filePath(QLatin1String(test.File));
        ExportDataFile(ds, file, test.Type);
        TVex2Dat back;
        back.SetVariableServices(&services);
        TLibraryImportOptions options;
        options.FileType = test.Type;
        const TLibraryImportResult r = ReadWithDataLibraryInto(file, options, &back);
        EXPECT_EQ(r.RowCount, 3);
        ASSERT_EQ(back.GetVariableCount(), 6);
        EXPECT_EQ(back.GetVariable(1)->GetVarType(), vtLinear);
        EXPECT_EQ(back.GetVariable(4)->GetVarType(), vtDate);
        EXPECT_EQ(back.GetVariable(5)->GetVarType(), vtLabel);
        TVex2Dat &d = back;
        EXPECT_EQ(d.GetVariable(1)->GetAsString(2), QStringLiteral("360.000"));
        EXPECT_TRUE(d.GetVariable(1)->IsMissingOrBlank(3));
        EXPECT_EQ(d.GetVariable(2)->GetAsFloat(2), -3.25);
        EXPECT_EQ(d.GetVariable(4)->GetAsDateTime(1), 45322.0);
        EXPECT_EQ(d.GetVariable(4)->GetAsDateTime(2), 45657.0);
        EXPECT_EQ(d.GetVariable(5)->GetAsString(1), QStringLiteral("Süd"));
        EXPECT_EQ(d.GetVariable(6)->GetAsFloat(1), 0.25);
        // dBase keeps times as text; the others as times of day.
        if (test.Type == dftDBase34)
            EXPECT_EQ(d.GetVariable(3)->GetAsString(1), QStringLiteral("06:30:00"));
        else
            EXPECT_NEAR(d.GetVariable(3)->GetAsDateTime(1), 6.5 / 24, 1e-9);
    }
}

// Dates before 1900-03-01 keep the worksheets' numbering (serial 1 is
// 1900-01-01, 60 the fictitious 1900-02-29), and texts are written in the
// characters every reader of the format reads alike; any other is written as
// "?", with one warning naming the variable.
TEST_F(DataTransferTest, WorksheetsKeepEarlyDatesAndTheirReadersCharacters)
{
    TVexVariable *day = ds.AddVariable(vtDate, QStringLiteral("Day"), -1, 5);
    TVexVariable *site = ds.AddVariable(vtLabel, QStringLiteral("Site"), -1, 5);
    // Days since 1899-12-30 (Python: (date(y, m, d) - date(1899, 12, 30)).days)
    // of 1850-07-04, 1899-12-31, 1900-01-15, 1900-02-28, 1900-03-01.
    const double days[] = {-18076, 1, 16, 60, 61};
    const QString texts[] = {QStringLiteral("Ærø"), QStringLiteral("Ω"), QStringLiteral("façade"),
                             QStringLiteral("plain"), QStringLiteral("Øst")};
    for (int k = 1; k <= 5; ++k) {
        day->SetAsDateTime(k, days[k - 1]);
        site->SetAsString(k, texts[k - 1]);
    }
    // What each format's readers all read back (tests/oracle/lotus_fixtures.py):
    // Lotus code page 850, Quattro 437 (libwps), Symphony what 437 and 850
    // hold at the same byte (libwps reads 437, Gnumeric 850).
    const struct
    {
        const char *File;
        TDataFileType Type;
        QStringList Texts;
    } cases[] = {
        {"a.wks", dftLotus12,
         {QStringLiteral("Ærø"), "?", QStringLiteral("façade"), "plain", QStringLiteral("Øst")}},
        {"a.wq1", dftQuattro,
         {QStringLiteral("Ær?"), QStringLiteral("Ω"), QStringLiteral("façade"), "plain", "?st"}},
        {"s.wks", dftSymphony, {QStringLiteral("Ær?"), "?", QStringLiteral("façade"), "plain", "?st"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.File);
        host.ui().clearMessages();
        const QString file = folder.filePath(QLatin1String(test.File));
        ExportDataFile(ds, file, test.Type);
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_TRUE(host.ui().messages()[0].text.contains(QLatin1String("variable \"Site\"")))
            << host.ui().messages()[0].text.toStdString();
        TVex2Dat back;
        back.SetVariableServices(&services);
        TLibraryImportOptions options;
        options.FileType = test.Type;
        ReadWithDataLibraryInto(file, options, &back);
        ASSERT_EQ(back.GetVariableCount(), 2);
        for (int k = 1; k <= 5; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(back.GetVariable(1)->GetAsDateTime(k), days[k - 1]);
            EXPECT_EQ(back.GetVariable(2)->GetAsString(k), test.Texts[k - 1]);
        }
        // libwps reads the texts alike; its dates 1900-01-15 and 1900-02-28
        // come a day early whoever writes them, so only the others are compared.
        if (HasTool("wks2csv")) {
            const QStringList rows = Wks2csv(file);
            ASSERT_EQ(rows.size(), 7);
            EXPECT_EQ(rows[2], QStringLiteral("\"1850-07-04\",\"%1\"").arg(test.Texts[0]));
            EXPECT_EQ(rows[3], QStringLiteral("\"1899-12-31\",\"%1\"").arg(test.Texts[1]));
            EXPECT_EQ(rows[6], QStringLiteral("\"1900-03-01\",\"%1\"").arg(test.Texts[4]));
        }
        // Gnumeric reads the worksheets' numbering whole (and no Quattro .wq1).
        if (test.Type != dftQuattro && HasTool("ssconvert")) {
            const QStringList rows = Ssconvert(file);
            ASSERT_EQ(rows.size(), 6);
            const char *dates[] = {"1850/07/04", "1899/12/31", "1900/01/15", "1900/02/28", "1900/03/01"};
            for (int k = 1; k <= 5; ++k)
                EXPECT_EQ(rows[k], QStringLiteral("%1,%2").arg(QLatin1String(dates[k - 1]), test.Texts[k - 1]));
        }
    }
}

TEST_F(DataTransferTest, Version1ExportReadsBack)
{
    AddAngles(QStringLiteral("Dir"), {45, 360, 90.5});
    const QString file = folder.filePath(QStringLiteral("v1.dat"));
    ExportDataFile(ds, file, dftVersion1);
    TVex2Dat back;
    back.SetVariableServices(&services);
    back.LoadFromFile(file);
    ASSERT_EQ(back.GetVariableCount(), 1);
    EXPECT_EQ(back.GetVariable(1)->GetAsFloat(1), 45.0);
    EXPECT_EQ(back.GetVariable(1)->GetAsFloat(2), 360.0);
    EXPECT_EQ(back.GetVariable(1)->GetAsFloat(3), 90.5);
}

// The export makes no schema file and deletes none: a file of the user's
// named like one stays.
TEST_F(DataTransferTest, ExportDeletesNoSchemaFile)
{
    AddAngles(QStringLiteral("Dir"), {45});
    folder.writeFile(QStringLiteral("out.SCH"), "the user's own");
    ExportDataFile(ds, folder.filePath(QStringLiteral("out.dbf")), dftDBase34);
    EXPECT_EQ(TTempFolder::readFile(folder.filePath(QStringLiteral("out.SCH"))), QByteArray("the user's own"));
    EXPECT_EQ(FilesInFolder(), (QStringList{"out.dbf", "out.SCH"}));
}

TEST_F(DataTransferTest, TooManyCasesForAWorksheetLeaveNoFile)
{
    TVexVariable *v = ds.AddVariable(vtAngles, QStringLiteral("Dir"), -1, 2049);
    for (std::int32_t i = 1; i <= 2049; ++i)
        v->SetAsFloat(i, 1);
    int updates = 0;
    EXPECT_THROW(ExportDataFile(ds, folder.filePath(QStringLiteral("big.wks")), dftLotus12, [&] { ++updates; }),
                 EDataLibError);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_F(DataTransferTest, DBase2FileIsRefusedBeforeItIsOpened)
{
    QByteArray bytes = TTempFolder::readFile(Fixture("people.dbf"));
    bytes[0] = 2;
    const QString file = folder.writeFile(QStringLiteral("old.dbf"), bytes);
    TLibraryImportOptions options;
    EXPECT_THROW(ReadWithDataLibraryInto(file, options, &ds), SilentAbort);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, LibraryImportText::DBase2.arg(file));
}

TEST_F(DataTransferTest, UnreadableFilesShowTheCannotOpenMessage)
{
    const QString file = folder.writeFile(QStringLiteral("x.wq1"), "not a worksheet at all");
    TLibraryImportOptions options;
    options.FileType = dftQuattro;
    EXPECT_THROW(ReadWithDataLibraryInto(file, options, nullptr), SilentAbort);
    ASSERT_EQ(host.ui().messages().size(), 2);
    EXPECT_EQ(host.ui().messages()[1].text, LibraryImportText::CannotOpen.arg(file));
}

TEST_F(DataTransferTest, DBaseFixtureImportsWithoutTheDeletedRecord)
{
    TLibraryImportOptions options;
    const TLibraryImportResult r = ReadWithDataLibraryInto(Fixture("people.dbf"), options, &ds);
    EXPECT_EQ(r.RowCount, 4);
    EXPECT_EQ(Names(), (QStringList{"NAME", "DIR", "WHEN", "OK"}));
    EXPECT_EQ(ds.GetVariable(1)->GetVarType(), vtLabel);
    EXPECT_EQ(ds.GetVariable(2)->GetVarType(), vtLinear);
    EXPECT_EQ(ds.GetVariable(3)->GetVarType(), vtDate);
    EXPECT_EQ(ds.GetVariable(4)->GetVarType(), vtLabel);
    EXPECT_EQ(ds.GetVariable(1)->GetAsString(4), QStringLiteral("West"));
    EXPECT_EQ(ds.GetVariable(2)->GetAsFloat(2), 180.5);
    EXPECT_TRUE(ds.GetVariable(3)->IsMissingOrBlank(3));
}

// The import shows the reader's warning once, after the data are in; the
// preview only hands it on. codepages/cp1251.dbf and .db
// (tests/oracle/codepage_fixtures.py) with their first letters set to 0x98,
// the byte code page 1251 leaves undefined.
TEST_F(DataTransferTest, ImportWarnsOnceOfBytesTheCodePageLeavesUndefined)
{
    const struct
    {
        const char *Name;
        TDataFileType Type;
        int First, RecordSize; // the first record's text and the records' size
    } cases[] = {{"cp1251.dbf", dftDBase34, 66, 31}, {"cp1251.db", dftParadox, 0x806, 30}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Name);
        QByteArray bytes = TTempFolder::readFile(Fixture((std::string("codepages/") + test.Name).c_str()));
        bytes[test.First] = char(0x98);
        bytes[test.First + test.RecordSize] = char(0x98);
        const QString file = folder.writeFile(QLatin1String(test.Name), bytes);
        const QString warning = QStringLiteral("Some texts of the file \"%1\" hold bytes that code page 1251 does "
                                               "not define; they were read as \"\uFFFD\".")
                                    .arg(file);
        TLibraryImportOptions options;
        options.FileType = test.Type;
        host.ui().clearMessages();
        const TLibraryImportResult preview = ReadWithDataLibraryInto(file, options, nullptr);
        EXPECT_EQ(preview.Warnings, QStringList{warning});
        EXPECT_TRUE(host.ui().messages().isEmpty());
        ds.Clear();
        ReadWithDataLibraryInto(file, options, &ds);
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text, warning);
        EXPECT_EQ(host.ui().messages()[0].type, TMsgDlgType::mtWarning);
        EXPECT_EQ(ds.GetVariable(1)->GetAsString(1), QStringLiteral("\uFFFDривет мир"));
    }
}

// Names from the first row, from a chosen row, or made up; the preview
// shows every row that will be imported, at most the preview maximum.
TEST_F(DataTransferTest, WorksheetNamesRowChoices)
{
    const struct
    {
        const char *Name;
        TNamesChoice Names;
        int NamesRow;
        int MaxPreview;
        QStringList Columns;
        int Rows;
        QStringList FirstRow;
        bool Cut;
    } cases[] = {
        {"guess", TNamesChoice::Guess, 1, 500, {"Name", "Direction", "When"}, 4, {"Nord", "0", "01/31/2024"}, false},
        {"row 2", TNamesChoice::AtRow, 2, 500, {"Nord", "0", "01/31/2024"}, 3,
         {QStringLiteral("Süd"), "180.5", "12/31/2024"}, false},
        {"made up", TNamesChoice::MakeUp, 1, 2, {"C1", "C2", "C3"}, 5, {"Name", "Direction", "When"}, true},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.Name);
        TLibraryImportOptions options;
        options.FileType = dftLotus12;
        options.Names = test.Names;
        options.NamesRow = test.NamesRow;
        options.MaxPreview = test.MaxPreview;
        const TLibraryImportResult r = ReadWithDataLibraryInto(Fixture("sheet.wk1"), options, nullptr);
        EXPECT_EQ(r.ColumnNames, test.Columns);
        EXPECT_EQ(r.RowCount, test.Rows);
        ASSERT_FALSE(r.PreviewRows.empty());
        EXPECT_EQ(r.PreviewRows[0], test.FirstRow);
        EXPECT_EQ(r.PreviewCut, test.Cut);
        EXPECT_EQ(int(r.PreviewRows.size()), std::min(test.Rows, test.MaxPreview));
    }
}

namespace {

struct TExportTarget
{
    const char *File;
    TDataFileType Type;
};

// Every format the export writes, through the writer each one uses.
const TExportTarget kEveryExport[] = {
    {"a.xls", dftExcel97}, {"a.xlsx", dftExcel2007}, {"a.csv", dftCommaText}, {"a.txt", dftTabText},
    {"a.dbf", dftDBase34}, {"a.db", dftParadox},     {"a.wks", dftLotus12},   {"s.wrk", dftSymphony},
    {"a.wq1", dftQuattro}, {"v1.dat", dftVersion1},
};

} // namespace

// A link at the chosen name is replaced by the exported file: neither the
// file it names nor the place a dangling one names is written.
TEST_F(DataTransferTest, EveryExportReplacesALinkAtItsTarget)
{
    // Angles alone: the version-1 writer asks nothing about them.
    AddAngles(QStringLiteral("Dir"), {45, 360, 90.5});
    QDir(folder.path()).mkdir(QStringLiteral("elsewhere"));
    const QString victim = folder.writeFile(QStringLiteral("elsewhere/victim.txt"), "precious");
    const QString nowhere = folder.filePath(QStringLiteral("elsewhere/planted"));
    for (const TExportTarget &test : kEveryExport) {
        for (const QString &linkTo : {victim, nowhere}) {
            SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(QLatin1String(test.File), linkTo).toStdString());
            const QString file = folder.filePath(QLatin1String(test.File));
            QFile::remove(file);
            ASSERT_TRUE(QFile::link(linkTo, file));
            ExportDataFile(ds, file, test.Type);
            EXPECT_FALSE(QFileInfo(file).isSymLink());
            EXPECT_GT(QFileInfo(file).size(), 0);
            EXPECT_EQ(TTempFolder::readFile(victim), QByteArray("precious"));
            EXPECT_FALSE(QFileInfo::exists(nowhere));
        }
    }
}

// The data set's own file is held while it is open: every export to it is
// refused the same way, and the file stays as it was.
TEST_F(DataTransferTest, EveryExportRefusesTheOpenDataFile)
{
    FillFixedDataSet();
    for (const TExportTarget &test : kEveryExport) {
        SCOPED_TRACE(test.File);
        const QString file = folder.filePath(QLatin1String(test.File));
        ASSERT_TRUE(ds.WriteFile(file, 2));
        const QByteArray saved = TTempFolder::readFile(file);
        try {
            ExportDataFile(ds, file, test.Type);
            ADD_FAILURE() << "the open data file was replaced";
        } catch (const EFCreateError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Cannot create file \"%1\". The file is in use by another process.").arg(file));
        }
        EXPECT_EQ(TTempFolder::readFile(file), saved);
        EXPECT_EQ(ds.GetFileName(), file);
    }
}

// Another user of a group-shared folder (writable by all, no sticky bit)
// replaces every new "~DRV" name there by a link to a private file of ours
// while each format exports into it: no writer opens, changes or renames
// such a name, so the private file stays as it was, and an export either
// lands as a regular file or fails with a message.
TEST_F(DataTransferTest, EveryExportInASharedFolderWritesOnlyItsOwnFile)
{
    // Angles alone: the version-1 writer asks nothing about them.
    AddAngles(QStringLiteral("Dir"), {45, 360, 90.5});
    const QString shared = folder.filePath(QStringLiteral("shared"));
    const QString own = folder.filePath(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
    const QByteArray precious("private content");
    const QString victim = folder.writeFile(QStringLiteral("own/victim.txt"), precious);
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
    const TNameSwapper other(shared, QStringLiteral("~DRV"), victim);
    ASSERT_TRUE(other.Running());
    // The swaps race the writers: each format is tried several times.
    for (int round = 0; round < 5; ++round) {
        for (const TExportTarget &test : kEveryExport) {
            SCOPED_TRACE(QStringLiteral("%1, round %2").arg(QLatin1String(test.File)).arg(round).toStdString());
            const QString file = shared + QLatin1Char('/') + QLatin1String(test.File);
            QFile::remove(file);
            try {
                ExportDataFile(ds, file, test.Type);
                EXPECT_TRUE(S_ISREG(ModeOf(file))) << "the export is no regular file";
                EXPECT_GT(QFileInfo(file).size(), 0);
            } catch (const EVexError &e) {
                EXPECT_FALSE(e.message().isEmpty());
            }
            EXPECT_EQ(TTempFolder::readFile(victim), precious);
            EXPECT_EQ(ModeOf(victim) & 07777, 0600u);
        }
    }
}

// An export keeps the mode bits of the file it replaces (a private file
// stays private); a new file gets 0666 less the user's umask.
TEST_F(DataTransferTest, EveryExportKeepsTheModeOfTheFileItReplaces)
{
    // Angles alone: the version-1 writer asks nothing about them.
    AddAngles(QStringLiteral("Dir"), {45, 360, 90.5});
    const TScopedUmask umask(027);
    for (const TExportTarget &test : kEveryExport) {
        SCOPED_TRACE(test.File);
        const QString file = folder.filePath(QLatin1String(test.File));
        QFile::remove(file);
        ExportDataFile(ds, file, test.Type);
        EXPECT_EQ(ModeOf(file) & 07777, 0640u) << "a new file";
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
        ExportDataFile(ds, file, test.Type);
        EXPECT_EQ(ModeOf(file) & 07777, 0600u) << "a replaced private file";
    }
}

// A read-only file (no owner write bit, the mark even the superuser's save
// honours) is refused by every export with the read-only message, and stays
// as it was. The version-1 export is the data file's save, which asks for
// another name instead (declined here).
TEST_F(DataTransferTest, EveryExportRefusesAReadOnlyFile)
{
    // Angles alone: the version-1 writer asks nothing about them.
    AddAngles(QStringLiteral("Dir"), {45, 360, 90.5});
    for (const TExportTarget &test : kEveryExport) {
        SCOPED_TRACE(test.File);
        const QString file = folder.writeFile(QLatin1String(test.File), "old content");
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        host.ui().clearMessages();
        try {
            ExportDataFile(ds, file, test.Type);
            ASSERT_EQ(test.Type, dftVersion1) << "the export went on without a word";
            ASSERT_EQ(host.ui().messages().size(), 1);
            EXPECT_EQ(host.ui().messages()[0].text,
                      QStringLiteral("The file %1 is read-only. Save to another filename?").arg(file));
        } catch (const EVexError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Cannot create file \"%1\". The file is read-only.").arg(file));
        }
        EXPECT_EQ(TTempFolder::readFile(file), QByteArray("old content"));
        EXPECT_EQ(ModeOf(file) & 07777, 0444u);
        QFile::remove(file);
    }
}
