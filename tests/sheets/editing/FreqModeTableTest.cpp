/*
 * Checks the way from a variable to its frequency table and back: BuildRuns condenses the cases to
 * sorted distinct values with counts, and StoreData writes each record's text as often as its
 * count says. The first tests take both steps through StoreRuns and compare the column before and
 * after. The later ones fill Records by hand to pin the group width derived from the steps, the
 * treatment of zero counts and the refusal of too large a total.
 */
#include "editing/FreqModeTable.h"

#include "DataSetTestSupport.h"

#include "base/VexExceptions.h"
#include "variables/VexCircular.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FreqModeTableTest : public DataSetTest
{
protected:
    // The table as the dialog hands it back: every run's text and count.
    static std::vector<TFreqRec> RecordsOf(const std::vector<TFreqRun> &Runs)
    {
        // The order of the runs is kept, since StoreData writes the records in sequence.
        // AsShownText is not passed on; the table gets the variable's type separately.
        std::vector<TFreqRec> records;
        for (const TFreqRun &run : Runs)
            records.push_back({run.CellText, run.Count});
        return records;
    }

    static QStringList RunTexts(const std::vector<TFreqRun> &Runs)
    {
        QStringList texts;
        for (const TFreqRun &run : Runs)
            texts << QStringLiteral("%1/%2").arg(run.CellText).arg(run.Count);
        return texts;
    }

    // Index is the variable's number counted from 1. The table takes its type from that same
    // variable, so the texts are read back as the kind they were built from.
    void StoreRuns(const std::vector<TFreqRun> &Runs, int Index)
    {
        TFreqModeTable table;
        table.SetVarType(ds.GetVariable(Index)->GetVarType());
        table.Records = RecordsOf(Runs);
        table.StoreData(ds, Index);
    }
};

// The missing fifth case forms no run, so the counts add up to 4. Writing back fills cases 1 to 4
// in sorted order and leaves case 5 missing, shown as a dot.
TEST_F(FreqModeTableTest, RunsAreTheSortedDistinctValuesAndWriteBackRepeatsThem)
{
    AddAngles(QStringLiteral("Dir"), {30, 10, 30, 20, std::nullopt});
    const auto runs = TFreqModeTable::BuildRuns(*ds.GetVariable(1));
    EXPECT_EQ(RunTexts(runs), (QStringList{"10/1", "20/1", "30/2"}));
    EXPECT_TRUE(runs[0].AsShownText);
    StoreRuns(runs, 1);
    EXPECT_EQ(Column(1), (QStringList{"10", "20", "30", "30", "."}));
}

// The value is kept but not its place: 2.5 starts in case 2 between two missing cases and is
// written back to case 1.
TEST_F(FreqModeTableTest, SingleCaseIsOneRowAndStaysAsItWas)
{
    AddLinear(QStringLiteral("Len"), {std::nullopt, 2.5, std::nullopt});
    const auto runs = TFreqModeTable::BuildRuns(*ds.GetVariable(1));
    EXPECT_EQ(RunTexts(runs), QStringList{"2.5/1"});
    StoreRuns(runs, 1);
    EXPECT_EQ(Column(1), (QStringList{"2.5", ".", "."}));
}

// Labels are sorted as text, so the cases b, a, a come back as a, a, b.
TEST_F(FreqModeTableTest, LabelsRunAsTexts)
{
    TVexVariable *v = ds.AddVariable(vtLabel, QStringLiteral("Note"), -1, -1);
    v->SetAsString(1, QStringLiteral("b"));
    v->SetAsString(2, QStringLiteral("a"));
    v->SetAsString(3, QStringLiteral("a"));
    const auto runs = TFreqModeTable::BuildRuns(*v);
    EXPECT_EQ(RunTexts(runs), (QStringList{"a/2", "b/1"}));
    EXPECT_FALSE(runs[0].AsShownText);
    StoreRuns(runs, 1);
    EXPECT_EQ(Texts(1), (QStringList{"a", "a", "b"}));
}

TEST_F(FreqModeTableTest, ValueCellsOfOtherKindsTakeTheirValueTexts)
{
    TVexVariable *days = ds.AddVariable(vtDayOfWeek, QStringLiteral("Day"), -1, -1);
    days->SetAsString(1, QStringLiteral("Friday"));
    days->SetAsString(2, QStringLiteral("Monday"));
    days->SetAsString(3, QStringLiteral("Friday"));
    // The order follows the index, not the name: Monday (1) comes before Friday (5), although
    // Friday is first in the alphabet.
    const auto runs = TFreqModeTable::BuildRuns(*days);
    // Drop-down indices, the empty entry being 0.
    EXPECT_EQ(RunTexts(runs), (QStringList{"1/1", "5/2"}));
    EXPECT_FALSE(runs[0].AsShownText);
}

// tests/oracle/freq_table_counter.py: collections.Counter over a random
// fixture of 240 cases on a 7.5-degree grid with missing cases.
TEST_F(FreqModeTableTest, TableOfARandomFixtureMatchesCounter)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/freq_table_counter.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    // The first line holds the cases, parted by spaces, with a dot for a missing one. Each later
    // line is a value and its count, or the word total and the number of cases that are not
    // missing. The value lines must already be in run order, because the lists are compared entry
    // by entry.
    const QStringList cases = in.readLine().split(QLatin1Char(' '));
    QStringList expected;
    std::int32_t total = 0;
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char(' '));
        if (fields[0] == QLatin1String("total"))
            total = fields[1].toInt();
        else
            expected << fields[0] + QLatin1Char('/') + fields[1];
    }
    TVexVariable *v = ds.AddVariable(vtAngles, QStringLiteral("Dir"), -1, -1);
    std::vector<double> values;
    for (int i = 0; i < cases.size(); ++i) {
        if (cases[i] == QLatin1String(".")) {
            v->SetMissing(i + 1);
        } else {
            v->SetAsString(i + 1, cases[i]);
            values.push_back(cases[i].toDouble());
        }
    }
    // Checked before the runs, so that a misread fixture stops the test here and is not taken for
    // a wrong table.
    ASSERT_EQ(std::int32_t(values.size()), total);
    const auto runs = TFreqModeTable::BuildRuns(*v);
    EXPECT_EQ(RunTexts(runs), expected);

    StoreRuns(runs, 1);
    // The expected column is built without the table: the sorted values first, then dots up to the
    // old number of cases. QString::number writes six significant digits by default, enough for
    // multiples of 7.5 such as 352.5.
    std::sort(values.begin(), values.end());
    QStringList written;
    for (double x : values)
        written << QString::number(x);
    while (written.size() < cases.size())
        written << QStringLiteral(".");
    EXPECT_EQ(Column(1), written);
}

// A width is set when the smallest step is above 10 and the other steps are multiples of it. 0,
// 45, 90, 180 has steps 45, 45 and 90, which gives 45; ending in 100 makes the smallest step 10,
// and ending in 97 makes it 7, so both give 0. Two hours are 2 / 24 * 360 = 30 degrees.
TEST_F(FreqModeTableTest, ClassWidthOfRegularStepsAboveTen)
{
    struct Row
    {
        const char *Name;
        TVexVarType Type;
        std::vector<const char *> Values;
        double Width;
    };
    const Row rows[] = {
        {"Steps45And90Give45", vtAngles, {"0", "45", "90", "180"}, 45},
        {"SmallestStepTenIsNotAboveTen", vtAngles, {"0", "45", "90", "100"}, 0},
        {"IrregularStep7", vtAngles, {"0", "45", "90", "97"}, 0},
        {"TwoValues", vtAxial, {"30", "60"}, 30},
        {"OneValue", vtAngles, {"30"}, 0},
        {"TimesInHours", vtTime, {"00:00:00", "02:00:00", "04:00:00"}, 30},
        {"LunarDatesAreNoNumbers", vtLunar, {"1/1/2000", "1/16/2000", "2/1/2000"}, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.Name);
        // Emptying the data set makes the row's new variable number 1 again, the index StoreData
        // is given below.
        ds.Clear();
        auto *v = dynamic_cast<TVexCircular *>(ds.AddVariable(r.Type, QStringLiteral("V"), -1, -1));
        ASSERT_NE(v, nullptr);
        // Starting from 0 means that a width found afterwards was set by StoreData.
        v->SetGroupWidth(0);
        TFreqModeTable table;
        table.SetVarType(r.Type);
        for (const char *text : r.Values)
            table.Records.push_back({QString::fromLatin1(text), 1});
        ASSERT_NO_THROW(table.StoreData(ds, 1));
        EXPECT_EQ(ds.GetCaseCount(), std::int32_t(r.Values.size()));
        // Growing the data set makes its variables anew.
        v = dynamic_cast<TVexCircular *>(ds.GetVariable(1));
        EXPECT_DOUBLE_EQ(v->GetGroupWidth(), r.Width);
        // The derived width is only a proposal: storing it does not mark the grouping as
        // confirmed.
        EXPECT_FALSE(v->GetGroupingConfirmed());
    }
}

// Steps of 45 would give a width of 45 by the rule tested above, but the confirmed width of 5 must
// survive the store.
TEST_F(FreqModeTableTest, ConfirmedGroupingIsKept)
{
    auto *v = dynamic_cast<TVexCircular *>(ds.AddVariable(vtAngles, QStringLiteral("V"), -1, -1));
    v->SetGroupWidth(5);
    v->SetGroupingConfirmed(true);
    TFreqModeTable table;
    table.Records = {{QStringLiteral("0"), 1}, {QStringLiteral("45"), 2}, {QStringLiteral("90"), 1}};
    table.StoreData(ds, 1);
    v = dynamic_cast<TVexCircular *>(ds.GetVariable(1));
    EXPECT_DOUBLE_EQ(v->GetGroupWidth(), 5);
}

// The record for 7 adds nothing to the total, 0 + 2 = 2, so 8 fills cases 1 and 2 and cases 3 to 5
// become missing. The data set keeps its five cases, because the other variable still has values
// there.
TEST_F(FreqModeTableTest, ZeroCountsWriteNothingAndLaterCasesBecomeMissing)
{
    AddLinear(QStringLiteral("Len"), {1, 2, 3, 4, 5});
    AddLinear(QStringLiteral("Other"), {6, 7, 8, 9, 10});
    TFreqModeTable table;
    table.SetVarType(vtLinear);
    table.Records = {{QStringLiteral("7"), 0}, {QStringLiteral("8"), 2}};
    EXPECT_EQ(table.TotalCount(), 2);
    table.StoreData(ds, 1);
    EXPECT_EQ(Column(1), (QStringList{"8", "8", ".", ".", "."}));
    EXPECT_EQ(Column(2), (QStringList{"6", "7", "8", "9", "10"}));
}

TEST_F(FreqModeTableTest, StoreRefusesATotalBeyondTheLimitBeforeAnyChange)
{
    AddLinear(QStringLiteral("Len"), {1, 2});
    TFreqModeTable table;
    // The limit is widened to 64 bits before 1 is added, so the sum cannot overflow a 32-bit
    // integer.
    table.Records = {{QStringLiteral("7"), std::int64_t(TVex2Dat::MaxCaseCount) + 1}};
    EXPECT_THROW(table.StoreData(ds, 1), EVexError);
    // The old values must still be there, so the total has to be checked before the first case is
    // written.
    EXPECT_EQ(Column(1), (QStringList{"1", "2"}));
}

} // namespace
