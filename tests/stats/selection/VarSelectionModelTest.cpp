/*
 * Drives the models behind the variable selection dialogs and checks what they list, check, grey
 * and write back. Show fills the lists from the variables' types, data and selected flags; the
 * tests then edit by list position, counted from 0, while Selection() reports variables by their
 * data set number, counted from 1. CloseQuery(true) writes the variable checks to the selected
 * flags and returns an error text, empty when the choice is accepted. Close(true) then stores the
 * radio choices, such as the weight variable. The second-statistics model differs in using check
 * boxes for the frequency list as well.
 */
#include "selection/SecondStatsSelection.h"
#include "selection/VarSelectionModel.h"

#include "SelectionTestData.h"

#include <QStringList>

namespace {

QStringList Texts(const TCheckList &list)
{
    QStringList texts;
    for (const TSelItem &item : list.Items())
        texts << item.Text;
    return texts;
}

QList<bool> Checks(const TCheckList &list)
{
    QList<bool> checks;
    for (const TSelItem &item : list.Items())
        checks << item.Checked;
    return checks;
}

class VarSelectionModelTest : public SelectionDataTest
{
protected:
    // Shows the model on ds, as the dialog does when it opens.
    void Show(int selType = TVarSelectionModel::RawIndex)
    {
        model.SetDataSet(&ds);
        // The mode is requested before Show, yet it is no more than a request: without a linear
        // variable the model ends in raw mode whatever was asked for.
        model.SetSelType(selType);
        model.Show();
    }

    TVarSelectionModel model;
};

TEST_F(VarSelectionModelTest, OnlyCircularVariablesFixTheRawMode)
{
    Add(vtAngles, "Wind");
    Add(vtTime, "Arrival");
    Show(TVarSelectionModel::FrequencyIndex);
    EXPECT_EQ(model.SelType(), TVarSelectionModel::RawIndex);
    EXPECT_FALSE(model.SelTypeEnabled());
    EXPECT_FALSE(model.FreqListShown());
    EXPECT_EQ(model.FreqSelect().Count(), 0);
    EXPECT_EQ(model.VarSelect().Kind(), TCheckKind::CheckBoxes);
}

TEST_F(VarSelectionModelTest, TheOnlyLinearVariableIsTheCheckedFrequencyItem)
{
    Add(vtAngles, "Wind");
    Add(vtLinear, "Count");
    Show();
    EXPECT_TRUE(model.SelTypeEnabled());
    ASSERT_EQ(Texts(model.FreqSelect()), QStringList{"Count"});
    // No weight variable is set here. The single candidate is checked without one, so
    // GetFreqVariable has an answer at once.
    EXPECT_TRUE(model.FreqSelect().Item(0).Checked);
    EXPECT_EQ(model.GetFreqVariable(), ds.GetVariable(2));
}

TEST_F(VarSelectionModelTest, FrequencyListOffersLinearVariablesWithDataAndChecksTheWeight)
{
    Add(vtAngles, "Wind");
    Add(vtLinear, "Empty", false, true);
    Add(vtLinear, "Count");
    Add(vtLinear, "Weight");
    ds.SetWeightVariable(ds.GetVariable(4));
    Show(TVarSelectionModel::FrequencyIndex);
    EXPECT_EQ(Texts(model.FreqSelect()), QStringList({"Count", "Weight"}));
    // Empty has no data and is left out, so the weight, variable 4 of the data set, sits at list
    // position 1 and carries the check.
    EXPECT_EQ(Checks(model.FreqSelect()), QList<bool>({false, true}));
    EXPECT_TRUE(model.FreqListShown());
    EXPECT_EQ(model.VarSelect().Kind(), TCheckKind::RadioButtons);
}

TEST_F(VarSelectionModelTest, ListsCircularVariablesNamedOrByTypeAndIndex)
{
    Add(vtAngles, "Wind", true);
    Add(vtLinear, "Speed", true);
    Add(vtAngles, QString());
    Add(vtDate, "Day");
    Add(vtLunar, "Moon", true);
    Add(vtLabel, "Site");
    Add(vtCompass, "Heading");
    Show();
    // The unnamed variable is called by its type and its number in the data set, 3, not by its
    // place in this list, which is 1. Date, label and linear variables are left out.
    EXPECT_EQ(Texts(model.VarSelect()), QStringList({"Wind", "Angles3", "Moon", "Heading"}));
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({true, false, true, false}));

    model.SetIncludeLinear(true);
    model.FillVarList();
    EXPECT_EQ(Texts(model.VarSelect()), QStringList({"Wind", "Speed", "Angles3", "Moon", "Heading"}));
    EXPECT_EQ(model.GetVariable(1), ds.GetVariable(2));
    // Five items occupy positions 0 to 4, so position 5 is just past the end and gives null
    // instead of a variable.
    EXPECT_EQ(model.GetVariable(5), nullptr);
}

TEST_F(VarSelectionModelTest, SubgroupingSourceStartsUncheckedGreyedAndChosen)
{
    Add(vtAngles, "Wind", true);
    Add(vtAngles, "Current", true);
    Add(vtLabel, "Site");
    SubgroupBy(2);
    Show();
    EXPECT_TRUE(model.Grouping());
    // The group index counts from 0, so variable 2 of the data set has index 1.
    EXPECT_EQ(model.GroupVarIndex(), 1);
    EXPECT_EQ(model.GetGroupVariable(), ds.GetVariable(2));
    // Current is flagged as selected in the data set, but a variable cannot be analysed and split
    // the data at once, so its check is withheld.
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({true, false}));
    EXPECT_FALSE(model.VarSelect().Item(1).Enabled);
    EXPECT_TRUE(model.GroupVarEnabled());
}

TEST_F(VarSelectionModelTest, WithoutSubgroupingTheFirstVariableThatIsNotCircularIsOffered)
{
    Add(vtAngles, "Wind");
    Add(vtDate, "Day");
    Add(vtLabel, "Site");
    Show();
    EXPECT_FALSE(model.Grouping());
    // Wind at index 0 is circular and is skipped; Day at index 1 is the first that is not. It is
    // only proposed, since grouping itself stays off.
    EXPECT_EQ(model.GroupVarIndex(), 1);
    EXPECT_FALSE(model.GroupVarEnabled());
    EXPECT_FALSE(model.SummTypeEnabled());
    EXPECT_TRUE(model.GroupingEnabled());

    // A date variable offers its summaries.
    model.SetGrouping(true);
    EXPECT_TRUE(model.GroupVarEnabled());
    EXPECT_TRUE(model.SummTypeEnabled());
    model.SetGroupVarIndex(2);
    // Index 2 is the label Site. Summaries belong to dates, so the choice is greyed although
    // grouping is still on.
    EXPECT_FALSE(model.SummTypeEnabled());
}

TEST_F(VarSelectionModelTest, AllCircularKeepsTheFirstGroupItem)
{
    Add(vtAngles, "Wind");
    Add(vtAngles, "Current");
    Show();
    // No variable qualifies, and the index falls back to 0 rather than to -1.
    EXPECT_EQ(model.GroupVarIndex(), 0);
}

TEST_F(VarSelectionModelTest, DateSubgroupingShowsItsSummary)
{
    Add(vtAngles, "Wind");
    Add(vtDate, "Day");
    SubgroupBy(2, dsMonthOfYear);
    Show();
    EXPECT_EQ(model.SummType(), int(dsMonthOfYear));
    EXPECT_TRUE(model.SummTypeEnabled());
    const TVarSelection s = model.Selection();
    // The group index 1 comes out as variable number 2, because the selection counts from 1.
    EXPECT_EQ(s.GroupVariable, 2);
    EXPECT_EQ(s.DateSummary, dsMonthOfYear);
}

TEST_F(VarSelectionModelTest, ChoosingAListedSubgroupingVariableGreysItAndAnotherGivesItsCheckBack)
{
    Add(vtAngles, "Wind", true);
    Add(vtAngles, "Current", true);
    Add(vtAngles, "Swell", false);
    Add(vtLabel, "Site");
    Show();
    // This check exists in the model alone, as Swell is not flagged in the data set. It must
    // survive the changes of grouping below.
    model.SetVarChecked(2, true);
    model.SetGrouping(true);
    model.SetGroupVarIndex(1);
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({true, false, true}));
    EXPECT_FALSE(model.VarSelect().Item(1).Enabled);
    // A greyed item cannot be checked.
    model.SetVarChecked(1, true);
    EXPECT_FALSE(model.VarSelect().Item(1).Checked);

    model.SetGroupVarIndex(3);
    // Current gets back the check it had before it was greyed. The attempt to check it while
    // greyed plays no part, since it was refused.
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({true, true, true}));
    EXPECT_TRUE(model.VarSelect().Item(1).Enabled);

    model.SetGroupVarIndex(0);
    model.SetGrouping(false);
    // Turning grouping off has to release the greyed variable just as choosing another one does,
    // so Wind at index 0 regains its check.
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({true, true, true}));
}

TEST_F(VarSelectionModelTest, RadioCheckMovesToTheNextItemWhenItsVariableBecomesTheSubgrouping)
{
    Add(vtAngles, "A");
    Add(vtAngles, "B");
    Add(vtAngles, "C");
    Add(vtLinear, "N");
    Show(TVarSelectionModel::FrequencyIndex);
    struct Case
    {
        int checked;
        int group;
        int expected;
    };
    // From the middle to the next, from the last round to the first.
    for (const Case c : {Case{1, 1, 2}, Case{2, 2, 0}, Case{0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "checked " << c.checked << ", group " << c.group);
        // Grouping goes off first so that no item is greyed when the starting check is set; a
        // greyed item would refuse it.
        model.SetGrouping(false);
        model.SetVarChecked(c.checked, true);
        model.SetGrouping(true);
        model.SetGroupVarIndex(c.group);
        EXPECT_EQ(model.VarSelect().CheckedIndex(), c.expected);
        EXPECT_EQ(model.VarSelect().CheckedCount(), 1);
    }
}

TEST_F(VarSelectionModelTest, CheckBoxStatesSurviveAVisitToFrequencyMode)
{
    Add(vtAngles, "A", true);
    Add(vtAngles, "B", false);
    Add(vtAngles, "C", true);
    Add(vtLinear, "N");
    Show();
    model.SetSelType(TVarSelectionModel::FrequencyIndex);
    // One radio check: the first checked item.
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({true, false, false}));
    model.SetVarChecked(1, true);
    EXPECT_EQ(model.VarSelect().CheckedIndex(), 1);
    // A radio button is not unchecked by clicking it.
    model.SetVarChecked(1, false);
    EXPECT_EQ(model.VarSelect().CheckedIndex(), 1);

    model.SetSelType(TVarSelectionModel::RawIndex);
    // The radio choice was moved to B in between, but the boxes return as A and C. The two modes
    // keep their checks separately.
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({true, false, true}));
    // Two boxes are checked, yet the index is -1: a single checked index has meaning for radio
    // buttons, not for check boxes.
    EXPECT_EQ(model.VarSelect().CheckedIndex(), -1);
}

TEST_F(VarSelectionModelTest, SelectAllLeavesTheGreyedSubgroupingVariableUnchecked)
{
    Add(vtAngles, "A");
    Add(vtAngles, "B");
    Add(vtAngles, "C");
    SubgroupBy(2);
    Show();
    model.SelectAll();
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({true, false, true}));
    ASSERT_TRUE(model.CloseQuery(true).isEmpty());
    // Three items are listed and the greyed one does not count, which leaves 2.
    EXPECT_EQ(model.SelectedCount(), 2);
    EXPECT_FALSE(ds.GetVariable(2)->GetSelected());

    model.DeselectAll();
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({false, false, false}));
    model.SetGrouping(false);
    // DeselectAll must leave no remembered check behind, or B would come back checked once
    // grouping is turned off.
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({false, false, false}));
}

TEST_F(VarSelectionModelTest, RefillKeepsTheChecksOfVariablesListedBefore)
{
    Add(vtAngles, "A", false);
    Add(vtLinear, "X", true);
    Add(vtAngles, "B", true);
    Show();
    model.SetVarChecked(0, true);
    // Position 1 is B at this point. After the refill X takes that position, so the checks have to
    // be carried over by variable and not by position.
    model.SetVarChecked(1, false);
    model.SetIncludeLinear(true);
    model.FillVarList();
    EXPECT_EQ(Texts(model.VarSelect()), QStringList({"A", "X", "B"}));
    // A and B keep the edited checks, the opposite of their flags in the data set. X was not
    // listed before and takes its own flag, true.
    EXPECT_EQ(Checks(model.VarSelect()), QList<bool>({true, true, false}));
}

TEST(VarSelectionMessageTest, TooFewMessageNamesTheMinimumInWords)
{
    // One needs the singular noun, and 21 covers a number word made of two parts with a hyphen.
    const struct
    {
        int min;
        const char *text;
    } cases[] = {
        {1, "At least one variable must be selected."},
        {2, "At least two variables must be selected."},
        {3, "At least three variables must be selected."},
        {18, "At least eighteen variables must be selected."},
        {21, "At least twenty-one variables must be selected."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.min);
        EXPECT_EQ(TVarSelectionModel::TooFewMessage(c.min), QString::fromLatin1(c.text));
    }
}

TEST_F(VarSelectionModelTest, CloseQueryRefusesTooFewAndWritesTheChecksOnOkOnly)
{
    Add(vtAngles, "A", true);
    Add(vtAngles, "B", false);
    Show();
    model.SetMinSelected(2);
    model.SetVarChecked(0, false);
    model.SetVarChecked(1, true);

    // One check is below the minimum of two, but cancelling is not held to the minimum and writes
    // nothing, so the flags keep their first values.
    EXPECT_TRUE(model.CloseQuery(false).isEmpty());
    EXPECT_TRUE(ds.GetVariable(1)->GetSelected());
    EXPECT_FALSE(ds.GetVariable(2)->GetSelected());

    EXPECT_EQ(model.CloseQuery(true), "At least two variables must be selected.");
    EXPECT_EQ(model.SelectedCount(), 1);
    // The checks are written even though the dialog stays open.
    EXPECT_FALSE(ds.GetVariable(1)->GetSelected());
    EXPECT_TRUE(ds.GetVariable(2)->GetSelected());

    model.SetVarChecked(0, true);
    EXPECT_TRUE(model.CloseQuery(true).isEmpty());
    EXPECT_EQ(model.Selection().Variables, std::vector<int>({1, 2}));
}

TEST_F(VarSelectionModelTest, WithoutDataSetNothingIsListedOrWritten)
{
    // Null is set explicitly; a model that was never given a data set would follow the current one
    // instead.
    model.SetDataSet(nullptr);
    model.Show();
    EXPECT_EQ(model.VarSelect().Count(), 0);
    EXPECT_FALSE(model.SelTypeEnabled());
    EXPECT_FALSE(model.GroupingEnabled());
    EXPECT_EQ(model.FilterCaption(), "Filtering");
    EXPECT_EQ(model.CloseQuery(true), "At least one variable must be selected.");
    // Closing with OK must cope with a null data set, as there is nowhere to store the choices.
    model.Close(true);
}

TEST_F(VarSelectionModelTest, CloseWritesOnlyTheRadioChecksToTheDataSet)
{
    Add(vtAngles, "A", true);
    Add(vtAngles, "B", true);
    Add(vtLinear, "N1");
    Add(vtLinear, "N2");
    Show();
    // Position 1 of the frequency list is N2, which is variable 4 in the data set.
    model.SetFreqChecked(1, true);
    // Raw mode: the check-box list names no selected variable.
    model.Close(true);
    EXPECT_EQ(ds.GetWeightVariable(), ds.GetVariable(4));
    EXPECT_EQ(ds.GetSelectedVariable(), nullptr);

    model.SetSelType(TVarSelectionModel::FrequencyIndex);
    model.SetVarChecked(1, true);
    model.SetFreqChecked(0, true);
    // Cancelling after both radio checks have moved must leave the weight at variable 4 and the
    // selected variable unset.
    model.Close(false);
    EXPECT_EQ(ds.GetWeightVariable(), ds.GetVariable(4));
    EXPECT_EQ(ds.GetSelectedVariable(), nullptr);
    model.Close(true);
    EXPECT_EQ(ds.GetWeightVariable(), ds.GetVariable(3));
    EXPECT_EQ(ds.GetSelectedVariable(), ds.GetVariable(2));
    const TVarSelection s = model.Selection();
    EXPECT_TRUE(s.FrequencyMode);
    EXPECT_EQ(s.Variables, std::vector<int>{2});
    EXPECT_EQ(s.FreqVariable, 3);
    // Grouping is off, and 0 stands for no variable because real numbers start at 1.
    EXPECT_EQ(s.GroupVariable, 0);
}

TEST_F(VarSelectionModelTest, FilterCaptionFollowsTheFilter)
{
    Add(vtAngles, "A");
    Show();
    EXPECT_EQ(model.FilterCaption(), "Filtering");
    ds.SetFilterActive(true);
    // The caption changes without another Show, so it has to be worked out from the data set when
    // asked for.
    EXPECT_EQ(model.FilterCaption(), "Filtering - Active");
}

TEST_F(VarSelectionModelTest, FollowsTheCurrentDataSetUnlessOneIsSet)
{
    Add(vtAngles, "A");
    TVarSelectionModel current;
    EXPECT_EQ(current.DataSet(), CurrentDataSet);
    MakeCurrent();
    // The same model now answers with the new set, so it must look up CurrentDataSet on each call
    // and not keep the pointer from construction.
    EXPECT_EQ(current.DataSet(), &ds);
    current.SetDataSet(nullptr);
    // An explicit null is a setting of its own and does not mean following. FollowCurrentDataSet
    // is what ends it.
    EXPECT_EQ(current.DataSet(), nullptr);
    current.FollowCurrentDataSet();
    EXPECT_EQ(current.DataSet(), &ds);
}

class SecondStatsSelectionTest : public SelectionDataTest
{
protected:
    void Show()
    {
        model.SetDataSet(&ds);
        model.Show();
        // Fixing raw mode comes after Show, once the lists are filled. The frequency list is still
        // expected to be shown afterwards, unlike in the plain model's raw mode.
        model.FixRawMode();
    }
    TSecondStatsSelectionModel model;
};

TEST_F(SecondStatsSelectionTest, FirstShowChecksAsManyLengthsAsThereAreMeans)
{
    // The flag is a global that Show clears, so each test sets it for itself and does not depend
    // on which test ran earlier.
    SecondStatsFirstShow = true;
    Add(vtAngles, "Mean1", true);
    Add(vtAngles, "Mean2", true);
    Add(vtLinear, "R1", false);
    Add(vtLinear, "R2", false);
    Add(vtLinear, "R3", true);
    Show();
    EXPECT_EQ(model.FreqSelect().Kind(), TCheckKind::CheckBoxes);
    EXPECT_EQ(Texts(model.FreqSelect()), QStringList({"R1", "R2", "R3"}));
    // Two means are selected, so the first two lengths are checked. The flags of the lengths are
    // ignored this once: R3 is flagged but ends unchecked.
    EXPECT_EQ(Checks(model.FreqSelect()), QList<bool>({true, true, false}));
    EXPECT_TRUE(model.FreqListShown());
    EXPECT_FALSE(SecondStatsFirstShow);

    // OK writes the r checks to the variables; the next dialog follows them.
    model.SetFreqChecked(2, true);
    model.SetFreqChecked(0, false);
    EXPECT_TRUE(model.CloseQuery(true).isEmpty());
    model.Close(true);
    // Several lengths can be checked at once, so they go to the selected flags and no weight
    // variable is set.
    EXPECT_EQ(ds.GetWeightVariable(), nullptr);
    TSecondStatsSelectionModel next;
    next.SetDataSet(&ds);
    next.Show();
    // The first-show flag is now false, so the checks come from the stored flags: R1 off, R2 and
    // R3 on.
    EXPECT_EQ(Checks(next.FreqSelect()), QList<bool>({false, true, true}));
}

TEST_F(SecondStatsSelectionTest, CancelLeavesTheLengthFlags)
{
    // With the flag off, the check of R1 comes from its own selected flag and not from the number
    // of means.
    SecondStatsFirstShow = false;
    Add(vtAngles, "Mean1", true);
    Add(vtLinear, "R1", true);
    Show();
    EXPECT_EQ(Checks(model.FreqSelect()), QList<bool>({true}));
    model.SetFreqChecked(0, false);
    EXPECT_TRUE(model.CloseQuery(false).isEmpty());
    EXPECT_TRUE(ds.GetVariable(2)->GetSelected());
}

} // namespace
