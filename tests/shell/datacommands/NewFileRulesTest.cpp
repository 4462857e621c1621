/*
 * Checks the rules that turn a user's answers in the new-file wizard into a list of variables and
 * a route of pages. One table of answers drives three functions at once, so the variable list, the
 * separately computed total and the page order must agree for the same input. The Back button is
 * checked apart from those rules, on a history filled by hand. The remaining tests cover splitting
 * memo text into names and totals too large for 32 bits.
 */
#include "newfile/NewFileRules.h"

#include "interaction/WizardHistory.h"
#include "variables/VarTypes.h"

#include "ScriptedUserInterface.h"
#include "dataset/VexDataSet.h"

#include <gtest/gtest.h>

namespace {

using Vars = std::vector<TNewVariable>;

// One row of the table. The order of the variables counts, because the test compares the vectors
// element by element, and the route includes both StartPage and the finish page.
struct WizardCase
{
    const char *name;
    TNewFileAnswers answers;
    Vars variables;
    QList<int> route; // the pages Next visits from StartPage to a finish page
};

// Starts from default answers, so a case sets just what matters to it and the defaults take part
// in the expected result. The second vector case, for example, sets no PrimaryDataType and expects
// vtAngles.
TNewFileAnswers Answers(std::function<void(TNewFileAnswers &)> Set)
{
    TNewFileAnswers a;
    Set(a);
    return a;
}

// The edge cases of the new-file wizard as the program's description of it
// gives them, and the other routes through it.
const std::vector<WizardCase> &WizardCases()
{
    static const std::vector<WizardCase> cases = {
        {"full dates with lunar phases are Lunar",
         Answers([](TNewFileAnswers &a) {
             a.PrimaryDataType = pdDates;
             a.DateType = deFullDates;
             a.LunarVar = true;
             a.NumCols = 1;
             a.ColLabels = {"Sightings"};
         }),
         {{vtLunar, "Sightings"}},
         {StartPage, DatePage, SubgroupsPage, CircVectPage, NameCircPage, FinishPage}},
        {"frequency pairs North and South with grouping",
         Answers([](TNewFileAnswers &a) {
             // Two pairs of angle, frequency and group make 2 x 3 = 6 variables, ordered pair by
             // pair and not by kind. The route goes through FreqPage instead of the circular data
             // pages.
             a.Grouping = ngFreq;
             a.NumFreqPairs = 2;
             a.FreqColLabels = {"North", "South"};
             a.InclFreqGroup = true;
         }),
         {{vtAngles, "North"},
          {vtLinear, "Freq. - North"},
          {vtSubgroup, "Groups - North"},
          {vtAngles, "South"},
          {vtLinear, "Freq. - South"},
          {vtSubgroup, "Groups - South"}},
         {StartPage, SubgroupsPage, FreqPage, FinishPage}},
        {"vector data, 3 data columns and 1 linear variable",
         Answers([](TNewFileAnswers &a) {
             a.PrimaryDataType = pdCompass;
             a.DataOrg = doVector;
             // The linear variable follows the first data column, not the last, which gives A,
             // Length, B, C.
             a.NumDataColsLin = 3;
             a.DataColLabelsLin = {"A", "B", "C"};
             a.NumLinVar = 1;
             a.LinLabels = {"Length"};
         }),
         {{vtCompass, "A"}, {vtLinear, "Length"}, {vtCompass, "B"}, {vtCompass, "C"}},
         {StartPage, SubgroupsPage, CircVectPage, NameCircVectPage, FinishPage}},
        {"vector data with more linear variables",
         Answers([](TNewFileAnswers &a) {
             a.DataOrg = doVector;
             // No label is set for the data column, so its name is empty. All three linear
             // variables come right after it: 1 + 3 = 4.
             a.NumDataColsLin = 1;
             a.NumLinVar = 3;
             a.LinLabels = {"L1", "L2", "L3"};
         }),
         {{vtAngles, ""}, {vtLinear, "L1"}, {vtLinear, "L2"}, {vtLinear, "L3"}},
         {StartPage, SubgroupsPage, CircVectPage, NameCircVectPage, FinishPage}},
        {"grouped circular data; a memo with fewer lines gives empty names",
         Answers([](TNewFileAnswers &a) {
             a.PrimaryDataType = pdTime;
             a.Grouping = ngSubgrouped;
             // Group variables come after the data columns. Two are asked for but one label is
             // given, so the second gets an empty name instead of being dropped.
             a.NumGroupVar = 2;
             a.GroupLabels = {"Site"};
             a.NumCols = 2;
             a.ColLabels = {"Arrival", "Departure"};
         }),
         {{vtTime, "Arrival"}, {vtTime, "Departure"}, {vtSubgroup, "Site"}, {vtSubgroup, ""}},
         {StartPage, SubgroupsPage, NameGroupsPage, CircVectPage, NameCircPage, FinishPage}},
        {"more complex structure: unnamed variables",
         Answers([](TNewFileAnswers &a) {
             a.PrimaryDataType = pdPercentage;
             // This route ends on FinishComplexPage, so IsNewFileFinishPage has to accept more
             // than one page.
             a.DataOrg = doComplex;
             a.NumVars = 3;
         }),
         {{vtCircPercent, ""}, {vtCircPercent, ""}, {vtCircPercent, ""}},
         {StartPage, SubgroupsPage, CircVectPage, FinishComplexPage}},
        {"day of the year",
         Answers([](TNewFileAnswers &a) {
             a.PrimaryDataType = pdDates;
             a.DateType = deDayOfYear;
         }),
         {{vtDayOfYear, ""}},
         {StartPage, DatePage, SubgroupsPage, CircVectPage, NameCircPage, FinishPage}},
    };
    return cases;
}

TEST(NewFileRules, WizardVariablesAndRoutes)
{
    for (const WizardCase &c : WizardCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NewFileVariables(c.answers), c.variables);
        // The total is computed without the list, so this ties the two together. The cast gives
        // both sides the same signed 64-bit type.
        EXPECT_EQ(NewFileVariableTotal(c.answers), std::int64_t(c.variables.size()));
        QList<int> route{StartPage};
        // The size limit ends the walk if the rules ever run in a circle. The route then differs
        // from the expected one and the test fails instead of hanging.
        while (!IsNewFileFinishPage(route.last()) && route.size() < NewFileWizPageCount)
            route << NewFileWizNextPage(route.last(), c.answers);
        EXPECT_EQ(route, c.route);
    }
}

struct BackCase
{
    const char *name;
    QList<int> forward; // pages after StartPage
    // May be smaller than the number of forward pages: three steps in the first case stop at
    // SubgroupsPage, while four in the second get back to StartPage.
    int backs;
    QList<int> shownWhileGoingBack;
};

// Back shows the page before the last of the path actually taken.
const BackCase BackCases[] = {
    {"finish after Start, Subgroups, Circular data only",
     {SubgroupsPage, CircVectPage, NameCircPage, FinishPage},
     3,
     {NameCircPage, CircVectPage, SubgroupsPage}},
    {"the date page is on the path only when taken",
     {DatePage, SubgroupsPage, FreqPage, FinishPage},
     4,
     {FreqPage, SubgroupsPage, DatePage, StartPage}},
};

TEST(NewFileRules, BackFromTheFinishPageRetracesThePath)
{
    for (const BackCase &c : BackCases) {
        SCOPED_TRACE(c.name);
        TWizardHistory history;
        // Start puts the first page into the history, which is why the forward lists leave it out.
        // In the second case the first Back drops FinishPage and returns FreqPage.
        history.Start(StartPage);
        for (int page : c.forward)
            history.Push(page);
        QList<int> shown;
        for (int i = 0; i < c.backs; ++i)
            shown << history.Back();
        EXPECT_EQ(shown, c.shownWhileGoingBack);
    }
}

TEST(NewFileRules, MemoLinesCountFromOne)
{
    // Both kinds of line end split the text, and the one after South adds no empty third line.
    const QStringList lines = MemoLines(QStringLiteral("North\r\nSouth\n"));
    EXPECT_EQ(lines, (QStringList{"North", "South"}));
    EXPECT_EQ(MemoLine(lines, 1), "North");
    // A number outside 1 to 2, above or below, gives an empty name and no failure.
    EXPECT_EQ(MemoLine(lines, 3), QString());
    EXPECT_EQ(MemoLine(lines, 0), QString());
    EXPECT_TRUE(MemoLines(QString()).isEmpty());
}

// Every count runs to two billion: the total is added in 64 bits and a data
// set refuses it with "Too many variables" before anything is made.
TEST(NewFileRules, HugeTotalsDoNotWrapAndAreRefused)
{
    TScriptedHost host;
    const TNewFileAnswers freq = Answers([](TNewFileAnswers &a) {
        a.Grouping = ngFreq;
        a.NumFreqPairs = 2000000000;
        a.InclFreqGroup = true;
    });
    // Three variables for each of 2,000,000,000 pairs make 6,000,000,000, well above the 32-bit
    // limit of 2,147,483,647.
    EXPECT_EQ(NewFileVariableTotal(freq), 6000000000LL);
    const TNewFileAnswers vector = Answers([](TNewFileAnswers &a) {
        a.Grouping = ngSubgrouped;
        a.NumGroupVar = 2000000000;
        a.DataOrg = doVector;
        a.NumDataColsLin = 2000000000;
        a.NumLinVar = 2000000000;
    });
    // Here the sum is what would overflow: group variables, data columns and linear variables add
    // 2,000,000,000 each.
    EXPECT_EQ(NewFileVariableTotal(vector), 6000000000LL);
    EXPECT_FALSE(TVex2Dat().CanHoldSize(0, NewFileVariableTotal(freq)));
    // ASSERT ends the test here if no message came, because the next line reads the first one.
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.ui().messages()[0].text.startsWith("Too many variables"));
}

} // namespace
