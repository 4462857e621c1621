// Tab-separated text pasted from spreadsheets: records and fields with quoted
// cells, against Python's csv module, and the paste that uses them.
#include "DataSetTestSupport.h"

#include "exchange/DataSetClipboard.h"
#include "exchange/PastedText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

using TRows = std::vector<QStringList>;

// Every record split into its fields; an empty record (an empty line) has
// none, as the csv reader gives it.
TRows ReadRows(const QString &Text)
{
    TRows rows;
    for (const QString &record : SplitPastedRecords(Text))
        rows.push_back(record.isEmpty() ? QStringList() : SplitPastedFields(record));
    return rows;
}

struct TOracleCase
{
    QString Name;
    QString Text;
    TRows Rows;
};

// tests/oracle/pasted_text.txt: one JSON object per line (name, text, rows).
std::vector<TOracleCase> ReadOracle()
{
    std::vector<TOracleCase> cases;
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/pasted_text.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return cases;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        TOracleCase c{object.value(QStringLiteral("name")).toString(),
                      object.value(QStringLiteral("text")).toString(),
                      {}};
        for (const QJsonValue &row : object.value(QStringLiteral("rows")).toArray()) {
            QStringList fields;
            for (const QJsonValue &field : row.toArray())
                fields << field.toString();
            c.Rows.push_back(fields);
        }
        cases.push_back(c);
    }
    return cases;
}

TEST(PastedTextTest, RecordsAndFieldsAreThoseOfPythonsCsvReader)
{
    const std::vector<TOracleCase> cases = ReadOracle();
    ASSERT_EQ(cases.size(), 14u) << "tests/oracle/pasted_text.txt";
    for (const TOracleCase &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        // tests/oracle/pasted_text.py: Python 3.11 csv.reader(delimiter='\t').
        EXPECT_EQ(ReadRows(c.Text), c.Rows);
    }
}

// Python's reader takes everything after an opening quote that never closes
// into one field; a paste keeps the quote as a character instead, so that one
// stray quote does not merge every later line into one cell.
TEST(PastedTextTest, AnOpeningQuoteThatNeverClosesStaysACharacter)
{
    const struct
    {
        const char *Name;
        const char *Text;
        TRows Rows;
    } cases[] = {
        {"first cell", "\"abc\td\r\ne\r\n", {{"\"abc", "d"}, {"e"}}},
        {"last cell", "x\t\"open\r\ny\tz\r\n", {{"x", "\"open"}, {"y", "z"}}},
        {"an empty quoted cell after it", "\"a\t\"\"\r\nb\r\n", {{"\"a", ""}, {"b"}}},
        {"a lone quote", "\"", {{"\""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadRows(QString::fromLatin1(c.Text)), c.Rows);
    }
}

TEST(PastedTextTest, ShapeOfAPasteCountsRecordsAndTheFieldsOfTheFirst)
{
    const struct
    {
        const char *Name;
        const char *Text;
        int Rows;
        int Cols;
    } cases[] = {
        {"line break in a quoted cell", "1\t\"a\nb\"\r\n2\tc\r\n", 2, 2},
        {"tab in a quoted cell", "\"a\tb\"\tc\r\n", 1, 2},
        {"plain", "a\tb\tc\r\nd\r\n", 2, 3},
        {"empty", "", 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        int rows = -1;
        int cols = -1;
        QStringList records;
        SplitPastedRowsCols(QString::fromLatin1(c.Text), rows, cols, records);
        EXPECT_EQ(rows, c.Rows);
        EXPECT_EQ(cols, c.Cols);
        EXPECT_EQ(records.size(), c.Rows);
    }
}

class PasteQuotedTextTest : public DataSetTest
{
};

// A cell with a line break, as LibreOffice Calc puts it on the clipboard,
// fills one case: the rows after it keep their cases and their columns.
TEST_F(PasteQuotedTextTest, QuotedCellWithALineBreakStaysOneCase)
{
    ds.AddVariable(vtLabel, QStringLiteral("Note"), -1, -1);
    ds.AddVariable(vtLinear, QStringLiteral("Count"), -1, -1);
    const QString text = QStringLiteral("\"first line\nsecond line\"\t5\n\"say \"\"hi\"\"\"\t6\n");

    PasteDataLines(ds, SplitPastedRecords(text), nullptr, 1, 2, 1);

    EXPECT_EQ(ds.GetCaseCount(), 2);
    // A label keeps no line break (it stands on one line of the data file)
    // and no double quote.
    EXPECT_EQ(ds.GetVariable(1)->GetAsString(1), QStringLiteral("first line second line"));
    EXPECT_EQ(ds.GetVariable(1)->GetAsString(2), QStringLiteral("say 'hi'"));
    EXPECT_EQ(Column(2), QStringList({"5", "6"}));
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

} // namespace
