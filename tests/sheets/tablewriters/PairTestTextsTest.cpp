/*
 * Checks the fixed texts that go with each type of pair test, namely title, column headings and
 * matrix caption, and the rule that decides when an estimated mean is struck out. Both tests call
 * plain functions with a type code or a probability, so no test has to be run on samples.
 */
#include "tablewriters/PairTestTexts.h"

#include "base/MissingMarkers.h"
#include "lists/PairTestList.h"

#include <gtest/gtest.h>

TEST(PairTestTextsTest, EachTestTypeHasItsTitleHeadingsAndCaption)
{
    const struct
    {
        int type;
        const char *title;
        // Holds only the columns that differ between tests; the check below puts the shared first
        // column in front.
        QStringList headings;
        const char *caption;
    } cases[] = {
        {PairTestFTest,
         "Watson-Williams F-Tests",
         {"F", "p", "df", "df2", "Est. Mean"},
         "F scores"},
        {PairTestChiSquare,
         "Chi-squared Tests",
         {"Chi-Squared", "p", "df", "Class width"},
         "Chi-Squared scores"},
        {PairTestMWW, "Mardia-Watson-Wheeler Tests", {"W", "p"}, "W scores"},
        {PairTestWatsonU2,
         "Watson's U\u00B2 Tests",
         {"U\u00B2", "p", "df", "df2"},
         "U\u00B2 scores"},
        {PairTestCircCircCorr,
         "Circular-Circular Correlation",
         {"r", "p"},
         "Circular-Circular correlation"},
        {PairTestCircLinCorr,
         "Circular-Linear Correlation",
         {"r", "p"},
         "Circular-Linear correlation"},
        {PairTestHotellingPaired, "Hotelling's Paired Test", {"F", "p"}, "F scores"},
        {PairTestMoorePaired, "Moore's Paired Test", {"R'", "p"}, "R' scores"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(PairTestTitle(c.type), QString::fromUtf8(c.title));
        EXPECT_EQ(PairTestHeadings(c.type), QStringList{"Variables (& observations)"} + c.headings);
        EXPECT_EQ(PairTestMatrixCaption(c.type, false), QString::fromUtf8(c.caption));
        // The flag adds the explanation of the two halves, whatever the test type.
        EXPECT_EQ(PairTestMatrixCaption(c.type, true),
                  QString::fromUtf8(c.caption) + " (lower half) and probabilities (upper half)");
    }
    // A code that belongs to no test gives an empty title.
    EXPECT_TRUE(PairTestTitle(0).isEmpty());
    EXPECT_TRUE(PairTestTitle(8).isEmpty());
}

// Only a computed probability below 0.05 strikes the estimated mean through;
// the markers of a test that was not computed strike nothing.
TEST(PairTestTextsTest, EstimatedMeanStruckOutOnlyForSignificantProbability)
{
    const struct
    {
        const char *name;
        // The limit is strict, so 0.05 itself strikes nothing, while 0.0 counts as a computed
        // probability. Comparing with 0.05 alone would not do: negative values such as -1 lie
        // below it too and must leave the mean unstruck.
        double p;
        bool struck;
    } cases[] = {
        {"zero", 0.0, true},
        {"significant", 0.0499, true},
        {"boundary", 0.05, false},
        {"not significant", 0.5, false},
        {"not computed", NotComputedValue, false},
        {"grouped", GroupedInvalidValue, false},
        {"p text only", -1.0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EstimatedMeanStruckOut(c.p), c.struck);
    }
}
