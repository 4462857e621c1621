/*
 * Exercises the models that turn stored analysis options into what a dialog may offer and which
 * values are in effect. The statistics and pair-test models are opened with stored options and a
 * data set, which may be null, while the correlation model is set directly. Edits follow through
 * Set, ChooseTest or SetTestType, and Options() then gives the values after the rules have been
 * applied. A choice that a rule overrides is kept apart from Options(), so the order of calls
 * decides which value comes back later.
 */
#include "selection/AnalysisChoices.h"

#include "SelectionTestData.h"

namespace {

using PairTest = TPairTestOptions::Test;

class AnalysisChoicesTest : public SelectionDataTest
{
};

TEST_F(AnalysisChoicesTest, ChiSquaredIsOffForUngroupedDataAndTheUsersChoiceIsKept)
{
    Add(vtAngles, "Wind");
    TStatOptions stored;
    stored.ChiSq = true;
    TStatChoices choices;
    choices.Open(stored, &ds);
    EXPECT_FALSE(choices.HasGroupedData());
    EXPECT_FALSE(choices.ChiSqEnabled());
    // Two answers must agree here: the box is greyed and the effective option is cleared, although
    // the stored options asked for the test.
    EXPECT_FALSE(choices.Options().ChiSq);
    // A later change of another box does not bring it back.
    stored.StdErr = true;
    choices.Set(stored);
    EXPECT_FALSE(choices.Options().ChiSq);
    EXPECT_TRUE(choices.Options().StdErr);
    // The overridden choice is still true here. Storing Options().ChiSq instead would turn the
    // user's choice off just because this data set is ungrouped.
    EXPECT_EQ(choices.ChiSqToStore(), std::optional<bool>(true));

    stored.ChiSq = false;
    choices.Open(stored, &ds);
    // Opening again replaces the remembered choice, so a stored false comes back as false and the
    // earlier true does not linger.
    EXPECT_EQ(choices.ChiSqToStore(), std::optional<bool>(false));
}

TEST_F(AnalysisChoicesTest, GroupedDataOffersChiSquared)
{
    Add(vtLinear, "N");
    // The grouped variable comes second, after a linear one, so looking at the first variable
    // alone would miss it.
    AddGrouped(vtAngles, "Wind", 30);
    TStatOptions stored;
    stored.ChiSq = true;
    TStatChoices choices;
    choices.Open(stored, &ds);
    EXPECT_TRUE(choices.HasGroupedData());
    EXPECT_TRUE(choices.ChiSqEnabled());
    EXPECT_TRUE(choices.Options().ChiSq);
    // With the box enabled nothing is overridden, so there is no separate value to keep and the
    // result is empty.
    EXPECT_EQ(choices.ChiSqToStore(), std::nullopt);
    EXPECT_FALSE(TStatChoices::DataSetHasGroupedData(nullptr));
}

TEST(StatChoicesTest, TestOptionsAreGreyedWithoutTheirTests)
{
    const struct
    {
        // The first three columns are inputs, the last two the expected states. The distribution
        // choice needs either of two tests: watson or kuiper alone gives dist true, while vTest
        // alone gives just expMean.
        bool vTest, watson, kuiper, expMean, dist;
    } cases[] = {
        {false, false, false, false, false},
        {true, false, false, true, false},
        {false, true, false, false, true},
        {false, false, true, false, true},
        {true, true, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.vTest << c.watson << c.kuiper);
        TStatOptions o;
        o.VTest = c.vTest;
        o.WatsonsU2 = c.watson;
        o.Kuipers = c.kuiper;
        TStatChoices choices;
        choices.Open(o, nullptr);
        EXPECT_EQ(choices.ExpMeanEnabled(), c.expMean);
        EXPECT_EQ(choices.WatsonDistEnabled(), c.dist);
    }
}

TEST(PairTestChoicesTest, WatsonU2IsPairwiseOnlyAndTheFormerTypeReturns)
{
    TPairTestOptions o;
    o.TestType = TPairTestChoices::MultisampleIndex;
    TPairTestChoices choices;
    choices.Open(o, nullptr);
    EXPECT_TRUE(choices.TestTypeEnabled());
    EXPECT_FALSE(choices.ChiOptionsEnabled());

    choices.ChooseTest(PairTest::WatsonU2);
    // Multisample was opened, but this test forces pairwise and greys the type. The opened type
    // has to be remembered for the next switch.
    EXPECT_EQ(choices.Options().TestType, TPairTestChoices::PairwiseIndex);
    EXPECT_FALSE(choices.TestTypeEnabled());

    // The paired tests keep the given-back type while it is greyed.
    choices.ChooseTest(PairTest::Hotellings);
    EXPECT_EQ(choices.Options().TestType, TPairTestChoices::MultisampleIndex);
    EXPECT_FALSE(choices.TestTypeEnabled());

    choices.ChooseTest(PairTest::WatsonU2);
    choices.ChooseTest(PairTest::FTest);
    EXPECT_EQ(choices.Options().TestType, TPairTestChoices::MultisampleIndex);
    EXPECT_TRUE(choices.TestTypeEnabled());

    choices.ChooseTest(PairTest::ChiSq);
    EXPECT_TRUE(choices.ChiOptionsEnabled());
    EXPECT_TRUE(choices.TestTypeEnabled());
}

TEST(PairTestChoicesTest, TheUsersOwnTestTypeIsTheOneGivenBack)
{
    TPairTestChoices choices;
    choices.Open(TPairTestOptions{}, nullptr);
    // The type is changed after Open, so the value given back further down must be this one and
    // not the type that was opened.
    choices.SetTestType(TPairTestChoices::MultisampleIndex);
    choices.ChooseTest(PairTest::MWWTest);
    EXPECT_EQ(choices.Options().TestType, TPairTestChoices::MultisampleIndex);
    choices.ChooseTest(PairTest::WatsonU2);
    choices.ChooseTest(PairTest::ChiSq);
    EXPECT_EQ(choices.Options().TestType, TPairTestChoices::MultisampleIndex);
}

TEST(PairTestChoicesTest, StoredWatsonU2OpensPairwise)
{
    TPairTestOptions o;
    o.Chosen = PairTest::WatsonU2;
    o.TestType = TPairTestChoices::MultisampleIndex;
    TPairTestChoices choices;
    choices.Open(o, nullptr);
    EXPECT_EQ(choices.Options().TestType, TPairTestChoices::PairwiseIndex);
    // The override happens on opening too. Options() says pairwise while the saved type stays
    // multisample, so both values have to be read to see the whole state.
    EXPECT_EQ(choices.SavedTestType(), TPairTestChoices::MultisampleIndex);
    EXPECT_FALSE(choices.TestTypeEnabled());
}

TEST_F(AnalysisChoicesTest, ClassWidthStartsAtTheFirstGroupedDegreeVariable)
{
    AddGrouped(vtDayOfWeek, "Weekday", 360.0 / 7);
    Add(vtAngles, "Wind");
    AddGrouped(vtAngles, "Swell", 30);
    AddGrouped(vtTime, "Arrival", 15);
    TPairTestOptions o;
    o.CWidth = 12.5;
    TPairTestChoices choices;
    choices.Open(o, &ds);
    // Weekday is grouped at about 51.43 degrees but is passed over, Wind has no groups, and Swell
    // gives 30. Arrival's 15 comes too late, and the stored 12.5 is replaced.
    EXPECT_EQ(choices.Options().CWidth, 30.0);
    EXPECT_EQ(TPairTestChoices::FirstGroupWidth(&ds), std::optional<double>(30.0));
}

TEST_F(AnalysisChoicesTest, ClassWidthStaysWithoutGroupedData)
{
    Add(vtAngles, "Wind");
    // A month variable is grouped but does not supply a class width, so the stored 12.5 survives
    // even though its own width is 30.
    AddGrouped(vtMonthOfYear, "Month", 30);
    TPairTestOptions o;
    o.CWidth = 12.5;
    TPairTestChoices choices;
    choices.Open(o, &ds);
    EXPECT_EQ(choices.Options().CWidth, 12.5);
    EXPECT_EQ(TPairTestChoices::FirstGroupWidth(nullptr), std::nullopt);
}

TEST(CorrChoicesTest, CircularLinearListsLinearVariablesAndHasNoJackknife)
{
    TCorrChoices choices;
    EXPECT_FALSE(choices.IncludeLinear());
    EXPECT_TRUE(choices.CalcProbEnabled());
    // Both answers flip from their state after construction: linear variables become listed and
    // the probability choice is greyed.
    choices.Set(TCorrOptions{false, true});
    EXPECT_TRUE(choices.IncludeLinear());
    EXPECT_FALSE(choices.CalcProbEnabled());
}

} // namespace
