#include "tablewriters/FrequencyTableWriter.h"

#include <gtest/gtest.h>

#include "WriterFixture.h"

#include "basic/FrequencyTable.h"
#include "interaction/StatusCtrls.h"

#include <vector>

namespace {

// tests/oracle/table_pages_reference.txt: Zar 2010, Example 26.5, and a second sample.
const std::vector<double> Zar = {45, 55, 81, 96, 110, 117, 132, 154};
const std::vector<double> Second = {120, 135, 148, 162, 170, 182, 195, 210};

const QString FullTable = QStringLiteral("Full frequency table");

class FrequencyTableWriterTest : public WriterTest
{
protected:
    void Write(const TFreqTable &Freqs, const QStringList &Names, TVexVarType VarType,
               bool WithHeader = true, bool Centred = false, bool Square = false)
    {
        WriteFrequencyTable(out, Freqs, Names, VarType, QStringLiteral("Rose of both"), WithHeader,
                            Centred, Square, nullptr);
    }

    // The rows of the table whose heading row is Heading: class label, count
    // and percentage texts, up to the row "Total".
    struct TRow
    {
        QString Label, Count, Percent;
    };
    std::vector<TRow> TableRows(int Heading)
    {
        std::vector<TRow> rows;
        for (int r = Heading + 1; Text(1, r) != QStringLiteral("Total") && r < Heading + 400; ++r)
            rows.push_back({Text(1, r), Text(2, r), Text(3, r)});
        return rows;
    }

    int Heading(int From = 1) { return FindLabel(QStringLiteral("Frequency bin"), From); }
};

std::vector<double> Pooled()
{
    std::vector<double> both = Zar;
    both.insert(both.end(), Second.begin(), Second.end());
    return both;
}

} // namespace

// Both samples pooled in 12 classes centred on 0, 30, ...: the counts are
// those of R's table(cut()) and the first class reads 345 - <15.
TEST_F(FrequencyTableWriterTest, CentredTableMatchesRCountsAndLabelsFirstClass345To15)
{
    TFreqTable table;
    BuildFrequencyTable(1, false, false, 30, table, nullptr, Pooled(), {}, -1, 15, false);
    Write(table, {QStringLiteral("All")}, vtAngles, true, true);

    EXPECT_EQ(Text(1, 1), QStringLiteral("FREQUENCY TABLE"));
    EXPECT_GT(FindLabel(QStringLiteral("Graph title: Rose of both")), 1);
    EXPECT_GT(FindLabel(QStringLiteral("Variable type: Angles")), 1);
    // One group: neither the full table nor a group line.
    EXPECT_EQ(FindLabel(FullTable), 0);
    for (const auto &[row, text] : Labels())
        EXPECT_FALSE(text.startsWith(QStringLiteral("Group/Segment: "))) << row;

    // Rscript table_pages_reference.R: centred12 counts
    const int expected[12] = {0, 0, 2, 2, 4, 4, 2, 2, 0, 0, 0, 0};
    const int heading = Heading();
    ASSERT_GT(heading, 0);
    EXPECT_TRUE(Bold(1, heading));
    EXPECT_EQ(Text(2, heading), QStringLiteral("Frequency"));
    EXPECT_EQ(Text(3, heading), QStringLiteral("Percentage"));
    const auto rows = TableRows(heading);
    ASSERT_EQ(rows.size(), 12U);
    EXPECT_EQ(rows[0].Label, QStringLiteral("345.00 - <15.00"));
    EXPECT_EQ(rows[4].Label, QStringLiteral("105.00 - <135.00"));
    for (int c = 0; c < 12; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(rows[c].Count, QString::number(expected[c]));
        EXPECT_EQ(rows[c].Percent, QString::number(expected[c] * 100.0 / 16));
    }
    const int total = heading + 13;
    EXPECT_EQ(Text(1, total), QStringLiteral("Total"));
    EXPECT_EQ(Text(2, total), QStringLiteral("16"));
    EXPECT_TRUE(Bold(2, total));
    EXPECT_EQ(page.PageSheet().UpdateLockCount(), 0);
    EXPECT_TRUE(StatusCtrls->MessageStack().isEmpty());
}

// Axes in 36 classes of 10 degrees list the first half circle only,
// classes 0 to 17.
TEST_F(FrequencyTableWriterTest, AxialTableListsClassesZeroToSeventeen)
{
    TFreqTable table;
    BuildFrequencyTable(1, false, true, 10, table, nullptr, Pooled(), {}, -1, 0, false);
    ASSERT_EQ(table.front().size(), 36U);
    Write(table, {QStringLiteral("All")}, vtAxial);

    // Rscript table_pages_reference.R: axial36 counts, classes 0 to 17
    const int expected[18] = {1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 2, 1, 2, 1, 1, 1, 1};
    const auto rows = TableRows(Heading());
    ASSERT_EQ(rows.size(), 18U);
    EXPECT_EQ(rows[0].Label, QStringLiteral("0.00 - <10.00"));
    EXPECT_EQ(rows[17].Label, QStringLiteral("170.00 - <180.00"));
    for (int c = 0; c < 18; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(rows[c].Count, QString::number(expected[c]));
    }
    EXPECT_EQ(Text(2, Heading() + 19), QStringLiteral("16"));
}

// Two groups: the full table over both comes first, then one table per group
// under its name; the sums equal the pooled counts.
TEST_F(FrequencyTableWriterTest, GroupsGetFullTableThenOneTableEach)
{
    TFreqTable table;
    std::vector<std::int32_t> groups(16, 0);
    for (int i = 8; i < 16; ++i)
        groups[static_cast<std::size_t>(i)] = 1;
    BuildFrequencyTable(2, false, false, 30, table, nullptr, Pooled(), groups, 0, 15, false);
    Write(table, {QStringLiteral("Zar"), QStringLiteral("Second")}, vtAngles, false, true);

    // Without the header: an empty row, the variable and its type.
    EXPECT_TRUE(Text(1, 1).isEmpty());
    EXPECT_EQ(Text(1, 2), QStringLiteral("Variable: Rose of both"));
    EXPECT_EQ(Text(1, 3), QStringLiteral("Variable type: Angles"));

    const int full = FindLabel(FullTable);
    ASSERT_GT(full, 0);
    EXPECT_TRUE(Bold(1, full));
    const auto all = TableRows(Heading(full));
    // Rscript table_pages_reference.R: centred12 counts
    const int expected[12] = {0, 0, 2, 2, 4, 4, 2, 2, 0, 0, 0, 0};
    ASSERT_EQ(all.size(), 12U);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(all[c].Count, QString::number(expected[c])) << c;

    const int zar = FindLabel(QStringLiteral("Group/Segment: Zar"));
    const int second = FindLabel(QStringLiteral("Group/Segment: Second"));
    ASSERT_GT(zar, full);
    ASSERT_GT(second, zar);
    EXPECT_TRUE(Bold(1, second));
    EXPECT_EQ(Heading(zar), zar + 1);
    const auto zarRows = TableRows(zar + 1);
    const auto secondRows = TableRows(second + 1);
    // Zar's angles fall 2, 2, 3 and 1 into the classes centred on 60, 90, 120 and 150.
    EXPECT_EQ(zarRows[4].Count, QStringLiteral("3"));
    EXPECT_EQ(zarRows[4].Percent, QStringLiteral("37.5"));
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(zarRows[c].Count.toInt() + secondRows[c].Count.toInt(), expected[c]) << c;
}

// A table whose counts are all zero divides by no total: the percentages of
// the full table and of the group tables read "*****".
TEST_F(FrequencyTableWriterTest, ZeroTotalWritesNotComputedPercentages)
{
    const TFreqTable table = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    Write(table, {QStringLiteral("G1"), QStringLiteral("G2")}, vtAngles, false);

    const int full = FindLabel(FullTable);
    ASSERT_GT(full, 0);
    for (const int heading :
         {Heading(full), Heading(FindLabel(QStringLiteral("Group/Segment: G2")))}) {
        SCOPED_TRACE(heading);
        const auto rows = TableRows(heading);
        ASSERT_EQ(rows.size(), 4U);
        for (const auto &r : rows) {
            EXPECT_EQ(r.Count, QStringLiteral("0"));
            EXPECT_EQ(r.Percent, QStringLiteral("*****"));
        }
    }
}

TEST_F(FrequencyTableWriterTest, SquareValuesSquaresTheCounts)
{
    const TFreqTable table = {{1, 2, 3, 4}};
    Write(table, {}, vtAngles, false, false, true);
    const auto rows = TableRows(Heading());
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[3].Count, QStringLiteral("16"));
    EXPECT_EQ(rows[3].Percent, QStringLiteral("53.333"));
    EXPECT_EQ(Text(2, Heading() + 5), QStringLiteral("30"));
}

// Centred proportion classes wrap round 1, not 360.
TEST_F(FrequencyTableWriterTest, CentredProportionClassesWrapModuloOne)
{
    const TFreqTable table = {std::vector<double>(10, 1.0)};
    Write(table, {}, vtCircProport, false, true);
    const auto rows = TableRows(Heading());
    ASSERT_EQ(rows.size(), 10U);
    EXPECT_EQ(rows[0].Label, QStringLiteral("0.95 - <0.05"));
    EXPECT_EQ(rows[9].Label, QStringLiteral("0.85 - <0.95"));
    EXPECT_GE(page.PageSheet().ColWidth(1) + 1e-9, out.WidestLabel());
}

// Without groups or classes the page holds its header lines only.
TEST_F(FrequencyTableWriterTest, NoGroupsOrClassesWritesHeaderLinesOnly)
{
    const struct
    {
        const char *name;
        TFreqTable table;
    } cases[] = {{"no groups", {}}, {"no classes", {{}, {}}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TStandaloneResultsPage casePage(3, false);
        TResultsOutput caseOut(casePage, PinnedFormats::English(), PinnedClock);
        WriteFrequencyTable(caseOut, c.table, {}, vtAngles, QStringLiteral("X"), false, false,
                            false, nullptr);
        TSheetModel &sheet = casePage.PageSheet();
        EXPECT_EQ(sheet.GetData(1, 2), QStringLiteral("Variable: X"));
        EXPECT_EQ(sheet.GetData(1, 3), QStringLiteral("Variable type: Angles"));
        EXPECT_EQ(sheet.UsedRange(), (TCellRange{1, 2, 1, 3}));
        EXPECT_EQ(sheet.UpdateLockCount(), 0);
    }
}
