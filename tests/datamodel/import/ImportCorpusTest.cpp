#include "import/ImportPreviewDialog.h"

#include "CircularAssert.h"
#include "DelimiterName.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "import/ImportFileKind.h"
#include "variables/VarTypes.h"
#include "variables/VexVariable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The import corpus: small tables as R, pandas, Python's csv module and
// openpyxl write them, each folder's files beside its manifest.json, which
// states the table each file holds. The first pool, tests/data/import_corpus/,
// was written by tests/oracle/import_corpus.py and import_corpus.R (R 4.2.2,
// set.seed(20261218); its files and makers listed in
// tests/oracle/import_corpus.txt); the second, tests/data/import_corpus/pool2/,
// by tests/oracle/import_corpus_pool2.py and import_corpus_pool2.R (R 4.2.2,
// pandas 1.5.3, set.seed(20261219) and random.Random(20261219); listed in
// tests/oracle/import_corpus_pool2.txt), whose manifest gives the table as the
// import reads it where the import changes what the writer wrote by design,
// naming the rules (tests/data/import_corpus/README.md).

namespace {

const QString CorpusDir = QStringLiteral(VEX_TEST_DATA_DIR "/import_corpus/");
const QString SecondPoolDir = CorpusDir + QStringLiteral("pool2/");

struct TCorpusColumn
{
    QString Name;
    // The maker held numbers (else texts).
    bool Number = false;
    QStringList Values;
};

struct TCorpusFile
{
    QString File;
    QString MadeBy;
    // R's row names, where the writer wrote them.
    QStringList RowNames;
    QList<TCorpusColumn> Columns;
    // The rules by which the import changes what the writer wrote (the
    // manifest's values are the changed ones).
    QStringList ByDesign;
};

QStringList Texts(const QJsonValue &Value)
{
    QStringList out;
    for (const QJsonValue &v : Value.toArray())
        out << v.toString();
    return out;
}

std::vector<TCorpusFile> ReadManifest(const QString &Dir)
{
    QFile file(Dir + QStringLiteral("manifest.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<TCorpusFile> files;
    for (const QJsonValue &entry : QJsonDocument::fromJson(file.readAll())
                                       .object()
                                       .value(QStringLiteral("files"))
                                       .toArray()) {
        const QJsonObject o = entry.toObject();
        TCorpusFile f;
        f.File = o.value(QStringLiteral("file")).toString();
        f.MadeBy = o.value(QStringLiteral("made_by")).toString();
        f.RowNames = Texts(o.value(QStringLiteral("row_names")));
        f.ByDesign = Texts(o.value(QStringLiteral("by_design")));
        for (const QJsonValue &c : o.value(QStringLiteral("columns")).toArray()) {
            const QJsonObject col = c.toObject();
            f.Columns.append(
                {col.value(QStringLiteral("name")).toString(),
                 col.value(QStringLiteral("kind")).toString() == QStringLiteral("number"),
                 Texts(col.value(QStringLiteral("values")))});
        }
        files.push_back(f);
    }
    return files;
}

QString Quoted(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

// The import names a column whose names cell is empty with a blank name.
bool SameName(const QString &Read, const QString &Made)
{
    return Made.isEmpty() ? Read.trimmed().isEmpty() : Read == Made;
}

// How a read value compares with the maker's: a missing or blank case is the
// empty text (R's empty text, an empty cell); a text exactly; a number as a
// number of a Linear or Angles variable (the type guess makes numbers one or
// the other, with the default answers), within 1e-9 of it: the files hold 15
// significant digits, which the reader parses to the nearest double, and an
// angle may pass through radians. Angles compare on the circle. Empty when
// they agree, else what was read.
QString ValueDiffers(const TVexVariable &Variable, std::int32_t Case, const QString &Made,
                     bool Number)
{
    if (Variable.IsMissingOrBlank(Case))
        return Made.isEmpty() ? QString() : QStringLiteral("blank");
    if (Made.isEmpty())
        return Quoted(Variable.GetAsString(Case));
    const int type = Variable.GetVarType();
    if (!Number) {
        const QString read = Variable.GetAsString(Case);
        return read == Made ? QString() : Quoted(read);
    }
    if (type != vtLinear && type != vtAngles)
        return Quoted(Variable.GetAsString(Case)) + QStringLiteral(" (") + Variable.GetTypeName() +
               QLatin1Char(')');
    const double read = Variable.GetAsFloat(Case);
    const double made = Made.toDouble();
    const double gap =
        type == vtAngles ? CircularDistanceDegrees(read, made) : std::abs(read - made);
    return gap <= 1e-9 * std::max(1.0, std::abs(made)) ? QString() : QString::number(read, 'g', 17);
}

// At most this many differing cases are named for one variable.
constexpr int NamedCases = 3;

// What differs between the data set read and the table the file holds; R's
// row names may come in as one more variable before the others, unnamed and
// holding the row names.
QStringList Differences(const TVex2Dat &Data, const TCorpusFile &Made)
{
    QList<TCorpusColumn> made = Made.Columns;
    const bool rowNamesRead =
        !Made.RowNames.isEmpty() && Data.GetVariableCount() == made.size() + 1;
    if (rowNamesRead) {
        // R's row names 1, 2, ... come in as numbers or as their texts.
        const bool numbers =
            Data.GetVariable(1)->GetVarType() != vtLabel &&
            std::all_of(Made.RowNames.begin(), Made.RowNames.end(), [](const QString &Name) {
                bool ok = false;
                Name.toDouble(&ok);
                return ok;
            });
        made.prepend({QString(), numbers, Made.RowNames});
    }
    QStringList readNames, madeNames;
    for (int i = 1; i <= Data.GetVariableCount(); ++i)
        readNames << Data.GetVarName(i);
    for (const TCorpusColumn &c : made)
        madeNames << c.Name;
    QStringList out;
    bool namesAgree = readNames.size() == madeNames.size();
    for (int i = 0; namesAgree && i < readNames.size(); ++i)
        namesAgree = SameName(readNames[i], madeNames[i]);
    if (!namesAgree)
        out << QStringLiteral("names: read %1, made %2%3")
                   .arg(readNames.join(QLatin1Char('|')), madeNames.join(QLatin1Char('|')),
                        Made.RowNames.isEmpty() || rowNamesRead
                            ? QString()
                            : QStringLiteral(" (or the row names first)"));
    const std::int32_t cases = made.isEmpty() ? 0 : std::int32_t(made.front().Values.size());
    if (Data.GetCaseCount() != cases)
        out << QStringLiteral("cases: read %1, made %2").arg(Data.GetCaseCount()).arg(cases);
    if (readNames.size() != madeNames.size())
        return out;
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        const TCorpusColumn &c = made[i - 1];
        const TVexVariable &v = *Data.GetVariable(i);
        QStringList cells;
        int differing = 0;
        for (std::int32_t j = 1; j <= std::min(Data.GetCaseCount(), cases); ++j) {
            const QString read = ValueDiffers(v, j, c.Values[j - 1], c.Number);
            if (read.isNull())
                continue;
            if (++differing <= NamedCases)
                cells << QStringLiteral("case %1 read %2, made %3")
                             .arg(j)
                             .arg(read, Quoted(c.Values[j - 1]));
        }
        if (differing > NamedCases)
            cells << QStringLiteral("%1 more").arg(differing - NamedCases);
        if (!cells.isEmpty())
            out << QStringLiteral("variable %1 (%2): %3")
                       .arg(i)
                       .arg(c.Name, cells.join(QStringLiteral("; ")));
    }
    return out;
}

// How an import went: the delimiter the preview offered for a text file, and
// the messages of an import that stopped.
struct TImportRun
{
    QString Delimiter;
    QString Aborted;
};

// Imports Path as a user does with the default choices: chosen under the
// import dialog's default filter (Excel; a text file is read as text), the
// preview's guesses of delimiter and names taken with OK, every question
// answered with its default, blank rows removed as the frame removes them.
TImportRun ImportAsAUserDoes(const QString &Path, TVex2Dat &Data)
{
    TScopedAppSettings settings;
    TScriptedHost host;
    TImportRun run;
    try {
        TImportPreview dialog(nullptr, Path, ImportTypeOfContent(Path, dftExcel97));
        dialog.show();
        if (dialog.IsTextType())
            run.Delimiter = DelimiterName(dialog.GetDelimiterChar());
        dialog.accept();
        dialog.ReadData(&Data, -1);
        Data.RemoveBlankRows();
    } catch (const SilentAbort &) {
        run.Aborted = QStringLiteral("the import stopped: ") +
                      host.ui().messageTexts().join(QStringLiteral(" / "));
    } catch (const EVexError &e) {
        run.Aborted = QStringLiteral("the import failed: ") + e.message();
    }
    run.Aborted.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return run;
}

// Imports every file of the manifest in Dir and compares it with the table
// the manifest states; each file that differs is reported with what differs.
void ExpectEveryFileReadsAsItsMakerHoldsIt(const QString &Dir, size_t AtLeast)
{
    const std::vector<TCorpusFile> corpus = ReadManifest(Dir);
    ASSERT_GE(corpus.size(), AtLeast) << "manifest.json of " << Dir.toStdString() << " not read";
    QStringList differing;
    for (const TCorpusFile &f : corpus) {
        SCOPED_TRACE((f.File + QStringLiteral(" (") + f.MadeBy + QLatin1Char(')')).toStdString());
        TVex2Dat data;
        const TImportRun run = ImportAsAUserDoes(Dir + f.File, data);
        const QStringList diff =
            run.Aborted.isEmpty() ? Differences(data, f) : QStringList{run.Aborted};
        if (diff.isEmpty())
            continue;
        differing << f.File;
        ADD_FAILURE() << f.File.toStdString() << " reads otherwise than its maker wrote it"
                      << (run.Delimiter.isEmpty()
                              ? std::string()
                              : " (delimiter " + run.Delimiter.toStdString() + ")")
                      << (f.ByDesign.isEmpty()
                              ? std::string()
                              : "; by design: " + f.ByDesign.join(QStringLiteral(", ")).toStdString())
                      << ":\n  " << diff.join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_TRUE(differing.isEmpty())
        << differing.size() << " of " << corpus.size() << " files differ:\n  "
        << differing.join(QStringLiteral("\n  ")).toStdString();
}

// Every file of the corpus comes in as the table its maker wrote: every name,
// the number of cases and every value (where the shape leaves doubt, the
// reading that keeps every cell). The first pool: random tables of R's
// writers, R's tables of the import's known faults, Python's titles, remarks
// and tables placed away from A1.
TEST(ImportCorpusTest, EveryFileReadsAsItsMakerHoldsIt)
{
    // tests/oracle/import_corpus.txt: 108 random R tables, 8 of the known faults, 21 of Python.
    ExpectEveryFileReadsAsItsMakerHoldsIt(CorpusDir, 137);
}

// The second pool: texts with doubled quotes and R's backslash escapes, blanks
// at their ends, numerals, NA, tabs and line breaks; names with blanks and
// repeated names; CR LF and lone-CR line ends; Latin-1 and UTF-16; one-column
// tables of every writer; pandas with and without its index and with decimal
// commas; Python's csv with every quoting; openpyxl workbooks. Each file comes
// in as the table the manifest states: what the writer wrote, changed only by
// the rules the manifest names for it.
TEST(ImportCorpusTest, EveryFileOfTheSecondPoolReadsAsItsMakerHoldsIt)
{
    // tests/oracle/import_corpus_pool2.txt: 107 R files, 51 of pandas, 63 of Python's csv, 15 workbooks.
    ExpectEveryFileReadsAsItsMakerHoldsIt(SecondPoolDir, 236);
}

// Tables whose every row ends in the delimiter once or twice, a blank after
// it or not, under ";", "," and the tab, the names row ending so or not, with
// quoted texts holding the delimiter and decimal commas: each comes in as the
// table written, the empty fields after the last value adding no variable.
TEST(ImportCorpusTest, TablesWhoseRowsEndInTheDelimiterReadAsWritten)
{
    // tests/oracle/trailing_delimiter_fixtures.txt: 60 files of R's write.table(eol), 24 of pandas'
    // to_csv(lineterminator), 72 of Python's csv.
    ExpectEveryFileReadsAsItsMakerHoldsIt(QStringLiteral(VEX_TEST_DATA_DIR "/delimiter/trailing/"), 156);
}

// A pool written by hand into a scratch folder with another seed
// (import_corpus.py or import_corpus_pool2.py with --seed and --out), named by
// the environment variable VEX_IMPORT_CORPUS_DIR; skipped without it.
TEST(ImportCorpusTest, EveryFileOfAScratchPoolReadsAsItsMakerHoldsIt)
{
    const QString dir = qEnvironmentVariable("VEX_IMPORT_CORPUS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VEX_IMPORT_CORPUS_DIR names no folder";
    ExpectEveryFileReadsAsItsMakerHoldsIt(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'), 1);
}

} // namespace
