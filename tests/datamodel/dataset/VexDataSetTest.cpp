#include "DataSetTestSupport.h"

#include "variables/VexDate.h"
#include "variables/VexGroup.h"

#include "base/VexExceptions.h"
#include "reporting/ErrorQueue.h"

#include "TempFolder.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

TEST_F(DataSetTest, GetVariableOutsideTheListIsNil)
{
    AddLinear("A", {1});
    AddLinear("B", {2});
    EXPECT_EQ(ds.GetVariable(0), nullptr);
    EXPECT_EQ(ds.GetVariable(3), nullptr);
    EXPECT_EQ(ds.GetVariable(-1), nullptr);
    EXPECT_EQ(ds.GetVarName(3), QString());
    EXPECT_EQ(ds.GetVariable(2)->GetOwner(), &ds);
}

TEST_F(DataSetTest, AddVariablePlacesAndSizesTheNewVariable)
{
    AddLinear("A", {1, 2, 3, 4, 5});
    AddLinear("B", {1, 2, 3, 4, 5});

    TVexVariable *angles = ds.AddVariable(vtAngles, QString(), -1, -1);
    ASSERT_NE(angles, nullptr);
    EXPECT_EQ(angles->GetName(), "Angles");
    EXPECT_EQ(angles->GetCapacity(), 20);
    EXPECT_EQ(angles->GetCount(), 0);
    EXPECT_EQ(ds.GetVariable(3), angles);

    TVexVariable *x = ds.AddVariable(vtLinear, "X", 2, 5);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(Names(), QStringList({"A", "X", "B", "Angles"}));
    EXPECT_EQ(x->GetCount(), 5);
    for (std::int32_t i = 1; i <= 5; ++i)
        EXPECT_TRUE(x->IsMissing(i)) << i;

    EXPECT_EQ(ds.AddVariable(0, "None", -1, -1), nullptr);
    EXPECT_EQ(ds.AddVariable(16, "None", -1, -1), nullptr);
    EXPECT_EQ(ds.GetVariableCount(), 4);
}

TEST_F(DataSetTest, ConstructorWithVariableNamesItAfterItsType)
{
    struct Row
    {
        int type;
        const char *name;
    };
    const Row rows[] = {{1, "Angles"}, {5, "Time"},     {6, "Day of week"}, {10, "Compass Direction"},
                        {11, "Date"},  {12, "Linear"},  {13, "Label"},      {14, "Subgroup"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        TVex2Dat made(row.type, 7, "T");
        ASSERT_EQ(made.GetVariableCount(), 1);
        EXPECT_EQ(made.GetVarName(1), row.name);
        EXPECT_EQ(made.GetVariable(1)->GetCapacity(), 7);
        EXPECT_EQ(made.GetTitle(), "T");
    }
    EXPECT_EQ(TVex2Dat(0, 7, "T").GetVariableCount(), 0);
    EXPECT_EQ(TVex2Dat(16, 7, "T").GetVariableCount(), 0);
}

TEST_F(DataSetTest, CaseCountOfUnequalVariablesRaisesNotSynced)
{
    EXPECT_EQ(ds.GetCaseCount(), 0);
    AddLinear("A", {1, 2, 3});
    AddLinear("B", {1, 2});
    try {
        ds.GetCaseCount();
        FAIL() << "no exception";
    } catch (const EVexDataNotSynced &e) {
        EXPECT_EQ(e.message(), "Variables do not all have the same number of observations");
    }
}

// Positions held by the data set: the subgrouping's source, a vector pair, the filter variable.
struct ShiftCase
{
    const char *name;
    // +N inserts a variable at N; -N deletes variable N.
    int change;
    int source;
    int pair;
    int filter;
};

class PositionShiftTest : public DataSetTest, public ::testing::WithParamInterface<ShiftCase>
{
};

TEST_P(PositionShiftTest, StoredPositionsFollowTheirVariables)
{
    // Five variables; the subgrouping is built from 3, variable 1 (a direction)
    // is paired with 3 as its length, and 3 carries the filter.
    for (const char *name : {"V1", "V2", "V3", "V4", "V5"})
        AddLinear(name, {1, 2, 1});
    auto *direction = dynamic_cast<TVexFloat *>(ds.GetVariable(1));
    direction->SetPairIndex(3);
    ds.SetSubgroupVariable(ds.GetVariable(3), dsNone);
    ds.SetFilterVarIndex(3);
    const ShiftCase &c = GetParam();

    if (c.change > 0)
        ds.AddVariable(vtLinear, "New", c.change, 3);
    else if (c.change < 0)
        ds.DeleteVariables(-c.change, 1);
    else
        ds.AddVariable(vtLinear, "New", -1, 3);

    EXPECT_EQ(ds.GetSubgrouping() ? ds.GetSubgrouping()->GetSourceIndex() : 0, c.source);
    if (c.change != -1) {
        EXPECT_EQ(dynamic_cast<TVexFloat *>(ds.GetVariable(1))->GetPairIndex(), c.pair);
    }
    EXPECT_EQ(ds.GetFilterVarIndex(), c.filter);
    if (c.filter > 0) {
        EXPECT_EQ(ds.GetVarName(c.filter), "V3");
    }
    if (c.pair > 0 && c.change != -1) {
        EXPECT_EQ(dynamic_cast<TVexFloat *>(ds.GetVariable(1))->GetPairedVariable()->GetName(), "V3");
    }
}

INSTANTIATE_TEST_SUITE_P(, PositionShiftTest,
                         ::testing::Values(ShiftCase{"InsertBefore", 2, 4, 4, 4},
                                           ShiftCase{"InsertAtSource", 3, 4, 4, 4},
                                           ShiftCase{"InsertAfter", 4, 3, 3, 3},
                                           ShiftCase{"Append", 0, 3, 3, 3},
                                           ShiftCase{"DeleteFirst", -1, 2, 0, 2},
                                           ShiftCase{"DeleteBefore", -2, 2, 2, 2},
                                           ShiftCase{"DeleteSourceClearsAll", -3, 0, 0, 0},
                                           ShiftCase{"DeleteAfter", -4, 3, 3, 3}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(DataSetTest, DeletingAVariableDropsTheReferencesToIt)
{
    AddLinear("A", {1});
    AddLinear("B", {2});
    ds.SetSelectedVariable(ds.GetVariable(2));
    ds.SetSecondVariable(ds.GetVariable(2));
    ds.SetWeightVariable(ds.GetVariable(1));
    ds.DeleteVariables(2, 1);
    EXPECT_EQ(ds.GetSelectedVariable(), nullptr);
    EXPECT_EQ(ds.GetSecondVariable(), nullptr);
    EXPECT_EQ(ds.GetWeightVariable(), ds.GetVariable(1));
}

TEST_F(DataSetTest, InsertAndDeleteRowsChangeEveryVariable)
{
    AddLinear("A", {1, 2, 3});
    AddAngles("B", {10, 20, 30});

    ds.InsertRows(4, 2);
    EXPECT_EQ(Column(1), QStringList({"1", "2", "3", ".", "."}));
    EXPECT_EQ(Column(2), QStringList({"10", "20", "30", ".", "."}));

    ds.InsertRows(1, 1);
    EXPECT_EQ(Column(1), QStringList({".", "1", "2", "3", ".", "."}));

    ds.DeleteRows(2, 2);
    EXPECT_EQ(Column(1), QStringList({".", "3", ".", "."}));
    EXPECT_EQ(Column(2), QStringList({".", "30", ".", "."}));
    EXPECT_EQ(ds.GetModifiedCount(), 0);
}

TEST_F(DataSetTest, RowPositionOutOfRangeRaisesAndChangesNothing)
{
    AddLinear("A", {1, 2, 3});
    for (std::int32_t at : {-1, 5}) {
        SCOPED_TRACE(at);
        try {
            ds.InsertRows(at, 1);
            FAIL() << "no exception";
        } catch (const ERangeError &e) {
            EXPECT_EQ(e.message(), QString("Matrix row index out of range (index is %1, max is 3)").arg(at));
        }
        EXPECT_THROW(ds.DeleteRows(at, 1), ERangeError);
        EXPECT_THROW(ds.RemoveRows(at, 1), ERangeError);
        EXPECT_EQ(Column(1), QStringList({"1", "2", "3"}));
    }
}

// A numeric kind the factory does not know, so that copying it fails.
class TUnregisteredKind final : public TVexFloat
{
public:
    using TVexFloat::TVexFloat;
    const char *ClassName() const override { return "TUnregisteredKind"; }
};

TEST_F(DataSetTest, RowChangeThatFailsWhileCopyingLeavesTheDataSetAsItWas)
{
    TVexFloat *a = AddLinear("A", {1, 2, 3});
    auto odd = std::make_unique<TUnregisteredKind>(&ds, "Odd", 3, &services);
    for (std::int32_t i = 1; i <= 3; ++i)
        odd->SetAsFloat(i, 10 * i);
    ds.InsertVariable(std::move(odd), -1);
    AddLinear("C", {7, 8, 9});
    ds.SetSelectedVariable(a);

    EXPECT_THROW(ds.InsertRows(2, 1), EVexUnknownVariableType);
    EXPECT_THROW(ds.DeleteRows(1, 1), EVexUnknownVariableType);

    EXPECT_EQ(ds.GetVariable(1), a);
    EXPECT_EQ(ds.GetSelectedVariable(), a);
    EXPECT_EQ(Names(), QStringList({"A", "Odd", "C"}));
    EXPECT_EQ(Column(1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Column(2), QStringList({"10", "20", "30"}));
    EXPECT_EQ(Column(3), QStringList({"7", "8", "9"}));
}

TEST_F(DataSetTest, RowChangeKeepsNamesFilterPairsAndSubgrouping)
{
    TVexFloat *a = AddLinear("A", {1, 2, 1});
    AddLinear("B", {5, 6, 7});
    a->SetPairIndex(2);
    a->SetFilterOp(foGreater);
    a->SetFilterValue(TVexVariant(1.5));
    ds.SetSubgroupVariable(a, dsNone);
    ds.SetSelectedVariable(a);

    ds.InsertRows(2, 1);

    auto *copy = dynamic_cast<TVexFloat *>(ds.GetVariable(1));
    EXPECT_EQ(copy->GetName(), "A");
    EXPECT_EQ(copy->GetPairIndex(), 2);
    EXPECT_EQ(copy->GetFilterOp(), foGreater);
    EXPECT_EQ(ds.GetSelectedVariable(), copy);
    ASSERT_NE(ds.GetSubgrouping(), nullptr);
    EXPECT_EQ(ds.GetSubgrouping()->GetSourceIndex(), 1);
    EXPECT_EQ(ds.GetSubgrouping()->GetCount(), 4);
    EXPECT_TRUE(ds.GetSubgrouping()->IsMissing(2));
    EXPECT_EQ(ds.GetSubgrouping()->GetAsString(4), ds.GetSubgrouping()->GetAsString(1));
    EXPECT_NE(ds.GetSubgrouping()->GetAsString(3), ds.GetSubgrouping()->GetAsString(1));
}

TEST_F(DataSetTest, CopyBlockLeavesOutCasesBeyondTheCaseCount)
{
    AddLinear("A", {1, 2, 3, 4, 5});
    AddLinear("B", {11, 12, 13, 14, 15});
    AddAngles("C", {21, 22, 23, 24, 25});
    TVex2Dat dest;
    dest.SetVariableServices(&services);
    dest.AddVariable(vtLinear, "Old", -1, 3);

    ds.CopyBlockTo(dest, 2, 3, 3, 10);

    ASSERT_EQ(dest.GetVariableCount(), 2);
    EXPECT_EQ(dest.GetVarName(1), "B");
    EXPECT_EQ(dest.GetVariable(2)->GetVarType(), vtAngles);
    ASSERT_EQ(dest.GetCaseCount(), 3);
    EXPECT_EQ(dest.GetVariable(1)->GetAsFloat(1), 13);
    EXPECT_EQ(dest.GetVariable(2)->GetAsFloat(3), 25);

    ds.CopyBlockTo(dest, 1, 0, 1, 0);
    ASSERT_EQ(dest.GetVariableCount(), 1);
    EXPECT_EQ(dest.GetCaseCount(), 5);
}

TEST_F(DataSetTest, InsertFromPutsDeletedRowsAndColumnsBack)
{
    AddLinear("A", {1, 2, 3, 4});
    AddLinear("B", {5, 6, 7, 8});
    TVex2Dat saved;
    saved.SetVariableServices(&services);
    ds.CopyBlockTo(saved, 1, 2, 2, 3);
    ds.DeleteRows(2, 2);
    ds.InsertFrom(saved, -1, 2);
    EXPECT_EQ(Column(1), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Column(2), QStringList({"5", "6", "7", "8"}));

    ds.CopyBlockTo(saved, 2, 0, 2, 0);
    ds.DeleteVariables(2, 1);
    ds.InsertFrom(saved, 2, 0);
    EXPECT_EQ(Names(), QStringList({"A", "B"}));
    EXPECT_EQ(Column(2), QStringList({"5", "6", "7", "8"}));
}

TEST_F(DataSetTest, AssignCopiesVariablesAndStateButNeverTheLock)
{
    TTempFolder folder;
    AddLinear("A", {1, 2});
    ds.SetFileName(folder.writeFile("a.vex", "*VEX2\n"));
    ds.SetTitle("Title");
    ds.StepModified(true);
    ds.SetFilterVarIndex(1);
    ASSERT_TRUE(ds.LockFile());

    TVex2Dat copy;
    copy.Assign(ds);
    EXPECT_EQ(copy.GetFileName(), ds.GetFileName());
    EXPECT_EQ(copy.GetTitle(), "Title");
    EXPECT_EQ(copy.GetModifiedCount(), 1);
    EXPECT_EQ(copy.GetFilterVarIndex(), 1);
    EXPECT_FALSE(copy.HasLock());
    EXPECT_EQ(copy.GetVarName(1), "A");
    EXPECT_EQ(copy.GetVariable(1)->GetAsFloat(2), 2);
    EXPECT_EQ(copy.GetVariable(1)->GetOwner(), &copy);
}

TEST_F(DataSetTest, ModifiedCounterRisesFallsAndClears)
{
    ds.SetGroupingChecked(true);
    ds.SetFilterCopyDirty(false);
    ds.StepModified(true);
    EXPECT_FALSE(ds.GetGroupingChecked());
    EXPECT_TRUE(ds.GetFilterCopyDirty());
    ds.StepModified(true);
    ds.StepModified(false);
    EXPECT_EQ(ds.GetModifiedCount(), 1);
    EXPECT_TRUE(ds.IsModified());
    ds.ClearModified();
    EXPECT_FALSE(ds.IsModified());
}

TEST_F(DataSetTest, SetSizeAddsAnglesAndResizesCases)
{
    AddLinear("A", {1, 2});
    ds.SetSize(4, 3);
    EXPECT_EQ(Names(), QStringList({"A", "Angles", "Angles"}));
    EXPECT_EQ(ds.GetCaseCount(), 4);
    EXPECT_EQ(Column(1), QStringList({"1", "2", ".", "."}));
    ds.SetSize(1, 1);
    EXPECT_EQ(Column(1), QStringList({"1"}));
    EXPECT_EQ(ds.GetFirstCircularType(), 0);
}

class SubgroupingTest : public DataSetTest
{
protected:
    // Dates Wednesday 12 March 2025 to Tuesday 18 March 2025, and one missing.
    TVexVariable *AddWeekOfDates()
    {
        auto *dates = dynamic_cast<TVexFloat *>(ds.AddVariable(vtDate, "When", -1, -1));
        for (std::int32_t i = 1; i <= 7; ++i)
            dates->SetRawValue(i, 45728 + i - 1);
        dates->SetMissing(8);
        return dates;
    }
};

TEST_F(SubgroupingTest, DateByWeekdayHasTheSevenDayNamesFromMonday)
{
    TVexVariable *dates = AddWeekOfDates();
    ds.SetSubgroupVariable(dates, dsDayOfWeek);
    const TVexTempGroup *group = ds.GetSubgrouping();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Labels(),
              QStringList({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
    EXPECT_EQ(group->GetAsString(1), "Wednesday");
    EXPECT_EQ(group->GetAsString(7), "Tuesday");
    EXPECT_TRUE(group->IsMissing(8));
    EXPECT_TRUE(host.ui().messages().isEmpty());
    EXPECT_EQ(notes.Entries, QStringList({"DATACHANGED(0)"}));

    // The same source and summary again changes nothing; another summary rebuilds.
    ds.SetSubgroupVariable(dates, dsDayOfWeek);
    EXPECT_EQ(ds.GetSubgrouping(), group);
    host.ui().queueAnswer(mrYes);
    ds.SetSubgroupVariable(dates, dsMonthOfYear);
    EXPECT_EQ(ds.GetSubgrouping()->GetLabelCount(), 12);
}

TEST_F(SubgroupingTest, ManySubgroupsAskAndNoClearsTheSubgrouping)
{
    TVexVariable *dates = AddWeekOfDates();
    host.ui().queueAnswer(mrNo);
    ds.SetSubgroupVariable(dates, dsWeekOfYear);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              "Large number of subgroups\r\n\r\nUsing variable When as a subgrouping variable will result in 52 "
              "subgroups. Do you wish to continue?");
    EXPECT_EQ(ds.GetSubgrouping(), nullptr);

    host.ui().queueAnswer(mrYes);
    ds.SetSubgroupVariable(dates, dsWeekOfYear);
    ASSERT_NE(ds.GetSubgrouping(), nullptr);
    // ISO week 11 of 2025 holds 12 March.
    EXPECT_EQ(ds.GetSubgrouping()->GetAsString(1), "11");
}

TEST_F(SubgroupingTest, ClearSubgroupNotifiesOnlyForTheCurrentDataSet)
{
    AddLinear("A", {1, 2, 1});
    ds.SetSubgrouping(std::make_unique<TVexTempGroup>(&ds, "A", 0, &services));
    ds.ClearSubgroup();
    EXPECT_TRUE(notes.Entries.isEmpty());

    CurrentDataSet = &ds;
    ds.SetSubgrouping(std::make_unique<TVexTempGroup>(&ds, "A", 0, &services));
    ds.ClearSubgroup();
    CurrentDataSet = nullptr;
    EXPECT_EQ(notes.Entries, QStringList({"DATACHANGED(0)"}));
}

TEST_F(DataSetTest, VectorPairsAreFoundAndCleared)
{
    TVexFloat *direction = AddAngles("D", {10, 20});
    AddLinear("L", {1, 2});
    EXPECT_FALSE(ds.HasVectorPairs());
    direction->SetPairedVariable(ds.GetVariable(2));
    EXPECT_TRUE(ds.HasVectorPairs());
    ds.ClearVectorPairs();
    EXPECT_FALSE(ds.HasVectorPairs());
}

TEST_F(DataSetTest, LockedFileIsSeenInUseByAnotherProcess)
{
    if (QStandardPaths::findExecutable("flock").isEmpty())
        GTEST_SKIP() << "the flock command is not installed";
    TTempFolder folder;
    ds.SetFileName(folder.writeFile("locked.vex", "*VEX2\n"));
    auto tryExclusive = [&] {
        return QProcess::execute("flock", {"--nonblock", "--exclusive", ds.GetFileName(), "true"});
    };
    ASSERT_TRUE(ds.LockFile());
    EXPECT_EQ(tryExclusive(), 1);
    ds.UnlockFile();
    EXPECT_FALSE(ds.HasLock());
    EXPECT_EQ(tryExclusive(), 0);

    ds.SetFileName(folder.filePath("missing.vex"));
    EXPECT_FALSE(ds.LockFile());
}

} // namespace
