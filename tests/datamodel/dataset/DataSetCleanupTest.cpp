#include "DataSetTestSupport.h"

#include "variables/VexCircular.h"
#include "variables/VexGroup.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"

namespace {

struct BlankRowCase
{
    const char *name;
    int cases;
    std::vector<int> blank;
    QStringList left;
};

class BlankRowTest : public DataSetTest, public ::testing::WithParamInterface<BlankRowCase>
{
};

TEST_P(BlankRowTest, BlankCasesAreDeletedAndWindowsRefreshed)
{
    const BlankRowCase &c = GetParam();
    TVexFloat *a = AddLinear("A", {});
    TVexFloat *b = AddLinear("B", {});
    for (int i = 1; i <= c.cases; ++i) {
        const bool blank = std::find(c.blank.begin(), c.blank.end(), i) != c.blank.end();
        a->SetAsFloat(i, i);
        b->SetAsFloat(i, 100 + i);
        if (blank) {
            a->SetMissing(i);
            b->SetBlank(i);
        }
    }
    // A case missing in one variable only is no blank case.
    b->SetMissing(c.cases);

    ds.RemoveBlankRows();

    EXPECT_EQ(Column(1), c.left);
    EXPECT_EQ(ds.GetCaseCount(), c.left.size());
    EXPECT_EQ(notes.Entries, c.blank.empty() ? QStringList() : QStringList({"REFRESHDATA"}));
    EXPECT_TRUE(ds.GetGroupingChecked());
    EXPECT_EQ(host.status().MessageStack(), QStringList());
    EXPECT_FALSE(host.status().Busy());
    EXPECT_TRUE(host.ui().statusHistory().contains("Removing blank rows..."));
}

INSTANTIATE_TEST_SUITE_P(, BlankRowTest,
                         ::testing::Values(BlankRowCase{"Inner", 8, {3, 4, 7}, {"1", "2", "5", "6", "8"}},
                                           BlankRowCase{"Leading", 5, {1, 2}, {"3", "4", "5"}},
                                           BlankRowCase{"Trailing", 4, {3}, {"1", "2", "4"}},
                                           BlankRowCase{"None", 3, {}, {"1", "2", "3"}}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(DataSetTest, DataSetOfBlankCasesEndsEmpty)
{
    AddLinear("A", {std::nullopt, std::nullopt, std::nullopt});
    ds.RemoveBlankRows();
    EXPECT_EQ(ds.GetCaseCount(), 0);
}

TEST_F(DataSetTest, BlankRowRemovalRunsOncePerModification)
{
    TVexFloat *a = AddLinear("A", {1, std::nullopt, 3});
    ds.RemoveBlankRows();
    ASSERT_EQ(ds.GetCaseCount(), 2);
    a = dynamic_cast<TVexFloat *>(ds.GetVariable(1));
    a->SetMissing(1);
    ds.RemoveBlankRows();
    EXPECT_EQ(ds.GetCaseCount(), 2);
    ds.StepModified(true);
    ds.RemoveBlankRows();
    EXPECT_EQ(ds.GetCaseCount(), 1);
}

TEST_F(DataSetTest, BlankRowRemovalKeepsSubgroupingInStepAndPacksLabels)
{
    AddLinear("A", {1, std::nullopt, 3, std::nullopt});
    auto *group = dynamic_cast<TVexGroup *>(ds.AddVariable(vtSubgroup, "G", -1, -1));
    group->SetAsString(1, "x");
    group->SetAsString(2, "unused");
    group->SetMissing(2);
    group->SetAsString(3, "y");
    group->SetMissing(4);
    ds.SetSubgroupVariable(ds.GetVariable(2), dsNone);

    ds.RemoveBlankRows();

    const auto *packed = dynamic_cast<TVexGroup *>(ds.GetVariable(2));
    EXPECT_EQ(packed->Labels(), QStringList({"x", "y"}));
    ASSERT_NE(ds.GetSubgrouping(), nullptr);
    EXPECT_EQ(ds.GetSubgrouping()->GetCount(), 2);
    EXPECT_EQ(ds.GetSubgrouping()->GetAsString(2), "y");
}

TEST_F(DataSetTest, GroupedAnglesAreConfirmedOnceWithTheWidthSnappedToTheCircle)
{
    TVexCircular *angles = dynamic_cast<TVexCircular *>(AddAngles("Dir", {0, 45, 90, 135}));
    prompts.GroupingReplies.push_back({true, true, 50});
    host.ui().queueAnswer(mrYes);

    ds.RemoveBlankRows();

    ASSERT_EQ(prompts.GroupingRequests.size(), 1u);
    EXPECT_EQ(prompts.GroupingRequests[0].VariableName, "Dir");
    EXPECT_EQ(prompts.GroupingRequests[0].GroupWidth, 45);
    // 50 does not divide the circle: 360 / Round(360 / 50) = 360 / 7.
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              "Confirm data grouping\r\n\r\nThe data in variable \"Dir\" do not appear to fit the requested group "
              "width of 51.4286. A value of 45 seems to be a better fit. \r\n\r\nChange the group width to 45?");
    angles = dynamic_cast<TVexCircular *>(ds.GetVariable(1));
    EXPECT_EQ(angles->GetGroupWidth(), 45);
    EXPECT_TRUE(angles->GetGroupingConfirmed());
    EXPECT_TRUE(ds.IsModified());

    ds.StepModified(true);
    ds.RemoveBlankRows();
    EXPECT_EQ(prompts.GroupingRequests.size(), 1u);
}

TEST_F(DataSetTest, GroupingAnswersSetTheWidth)
{
    struct Row
    {
        const char *name;
        TGroupedDataReply reply;
        int misfitAnswer;
        double width;
        bool confirmed;
    };
    const Row rows[] = {
        {"NoAsksAgain", {true, true, 50}, mrNo, 360.0 / 7, true},
        {"FittingWidth", {true, true, 90}, mrYes, 90, true},
        {"NotGrouped", {true, false, 45}, mrYes, 0, true},
        {"Cancel", {false, true, 45}, mrYes, 0, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ds.Clear();
        AddAngles("Dir", {0, 90, 180, 270});
        prompts.GroupingReplies = {row.reply};
        host.ui().setDefaultAnswer(row.misfitAnswer);
        ds.StepModified(true);
        ds.RemoveBlankRows();
        auto *angles = dynamic_cast<TVexCircular *>(ds.GetVariable(1));
        EXPECT_NEAR(angles->GetGroupWidth(), row.width, 1e-12);
        EXPECT_EQ(angles->GetGroupingConfirmed(), row.confirmed);
    }
}

TEST_F(DataSetTest, FilterDeletesRejectedCasesFromEveryVariable)
{
    TVexFloat *a = AddLinear("A", {1, 5, 2, 7, std::nullopt});
    AddLinear("B", {10, 50, 20, 70, 90});
    a->SetFilterOp(foGreater);
    a->SetFilterValue(TVexVariant(1.5));
    ds.SetFilterVarIndex(1);
    ds.SetSubgroupVariable(ds.GetVariable(2), dsNone);

    ds.ApplyFilter();

    EXPECT_EQ(Column(1), QStringList({"5", "2", "7"}));
    EXPECT_EQ(Column(2), QStringList({"50", "20", "70"}));
    EXPECT_EQ(ds.GetSubgrouping()->GetCount(), 3);
    EXPECT_TRUE(host.ui().statusHistory().contains("Filtering data..."));
    EXPECT_FALSE(host.status().Busy());
}

TEST_F(DataSetTest, FilterThatLeavesNoCaseShowsTheMessageAndAborts)
{
    TVexFloat *a = AddLinear("A", {1, 2});
    a->SetFilterOp(foGreater);
    a->SetFilterValue(TVexVariant(5.0));
    ds.SetFilterVarIndex(1);
    EXPECT_THROW(ds.ApplyFilter(), SilentAbort);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              "No data left after filtering\r\n\r\nPlease change filtering criterion and try again");
    EXPECT_FALSE(host.status().Busy());
}

TEST_F(DataSetTest, FilterIndexNamingNoVariableRunsUnfiltered)
{
    AddLinear("A", {1, 2});
    for (int index : {0, 2, -3}) {
        SCOPED_TRACE(index);
        ds.SetFilterVarIndex(index);
        ds.ApplyFilter();
        EXPECT_EQ(ds.GetCaseCount(), 2);
    }
}

TEST_F(DataSetTest, EqualizeAndTrimResizeEveryVariable)
{
    AddLinear("A", {1, std::nullopt, 3});
    AddLinear("B", {4});
    ds.EqualizeVariableLengths(false);
    EXPECT_EQ(Column(1), QStringList({"1", "3"}));
    EXPECT_EQ(Column(2), QStringList({"4", "."}));
    ds.TrimCapacity();
    EXPECT_EQ(ds.GetVariable(1)->GetCapacity(), 2);

    ds.Clear();
    AddLinear("A", {1, std::nullopt, 3});
    AddLinear("B", {4});
    ds.EqualizeVariableLengths(true);
    EXPECT_EQ(Column(1), QStringList({"1", ".", "3"}));
    EXPECT_EQ(Column(2), QStringList({"4", ".", "."}));
}

} // namespace
