/*
 * Checks the text helpers on small tables of inputs and expected results: splitting, blanks and
 * digits, stepping a number or a letter label, and index checks. SplitAtChar and IncrementLabel
 * change the string they are given, so the tests pass a named QString and look at it after the
 * call. IncrementNumberInText hands back its result instead. Steps that have no valid result must
 * throw, EConvertError for numbers and ERangeError for labels.
 */
#include "text/TextRoutines.h"
#include "base/VexExceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SplitAtChar, HeadReturnedRestLeft)
{
    QString text = QStringLiteral("a,b,c");
    EXPECT_EQ(SplitAtChar(text, QLatin1Char(',')), QStringLiteral("a"));
    EXPECT_EQ(text, QStringLiteral("b,c"));
    // With no delimiter the whole text is the head and the rest becomes empty, so a caller that
    // splits until nothing is left comes to an end.
    text = QStringLiteral("abc");
    EXPECT_EQ(SplitAtChar(text, QLatin1Char(',')), QStringLiteral("abc"));
    EXPECT_TRUE(text.isEmpty());
    text = QStringLiteral(",x");
    EXPECT_EQ(SplitAtChar(text, QLatin1Char(',')), QString());
    EXPECT_EQ(text, QStringLiteral("x"));
}

TEST(SpacesAndDigits, BlanksOnly)
{
    // Only the space character counts as a blank here: the tab survives both inside the text and
    // at its end.
    EXPECT_EQ(RemoveSpaces(QStringLiteral(" a b\tc ")), QStringLiteral("ab\tc"));
    EXPECT_EQ(TrimSpaces(QStringLiteral("  a b\t ")), QStringLiteral("a b\t"));
    EXPECT_EQ(TrimSpaces(QStringLiteral("   ")), QString());
    EXPECT_TRUE(HasDigit(QStringLiteral("Var9")));
    EXPECT_FALSE(HasDigit(QStringLiteral("Var")));
    EXPECT_FALSE(HasDigit(QString::fromUtf8("\u0663"))); // an Arabic-Indic three is not 0-9
}

TEST(IncrementNumberInText, FirstRunKeepsItsWidth)
{
    struct Case { const char *text; int delta; const char *expected; };
    // The width is a minimum: "S001" + 999 grows to four digits. Below zero the sign is added
    // before the padded digits, so "x00" - 1 gives "x-01".
    const Case cases[] = {
        {"Var09", 1, "Var10"}, {"A9B", 1, "A10B"}, {"x099y", -1, "x098y"}, {"7", 5, "12"},
        {"a1b2", 1, "a2b2"}, {"S001", 998, "S999"}, {"S001", 999, "S1000"}, {"x00", -1, "x-01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IncrementNumberInText(QLatin1String(c.text), c.delta), QLatin1String(c.expected));
    }
    EXPECT_THROW(IncrementNumberInText(QStringLiteral("abc"), 1), EConvertError);
    // The run is all digits, but its value does not fit a 32-bit int.
    EXPECT_THROW(IncrementNumberInText(QStringLiteral("n99999999999"), 1), EConvertError);
}

TEST(IncrementLabel, StepOfOneCarriesLikeTheOldLabels)
{
    struct Case { const char *text; const char *expected; };
    // A carry stays within letters of one case. In the mixed "Bz" nothing is carried: the text is
    // kept and an "A" appended.
    const Case cases[] = {{"A", "B"}, {"Z", "AA"}, {"AZ", "BA"}, {"az", "ba"}, {"ZZ", "AAA"},
                          {"y", "z"}, {"Group A", "Group B"}, {"Bz", "Bz" "A"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QString text = QLatin1String(c.text);
        IncrementLabel(text, 1);
        EXPECT_EQ(text, QLatin1String(c.expected));
    }
}

TEST(IncrementLabel, LargerStepsUseBijectiveBaseTwentySix)
{
    struct Case { const char *text; int delta; const char *expected; };
    // Letters count as digits 1 to 26 with no zero. "Y" is 25, and 25 + 3 = 28 = 1 * 26 + 2, which
    // is "AB".
    const Case cases[] = {
        {"Y", 3, "AB"}, {"A", 26, "AA"}, {"A", 25, "Z"}, {"AA", -1, "Z"}, {"B", -1, "A"}, {"ba", -1, "az"},
        {"A", 702, "AAA"}, {"AAA", -702, "A"}, {"Z", 0, "Z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " + " << c.delta);
        QString text = QLatin1String(c.text);
        IncrementLabel(text, c.delta);
        EXPECT_EQ(text, QLatin1String(c.expected));
    }
}

TEST(IncrementLabel, LongLetterRunsStepLikeShortOnes)
{
    // A label of many letters is as valid as a short one; its value far exceeds
    // 64 bits, so the step must not go through an integer of the whole run.
    struct Case { const char *text; int delta; const char *expected; };
    // A step of -26 leaves the last letter alone and lowers the one before it, so "RY" ends as
    // "QY".
    const Case cases[] = {
        {"treatmentcontrol", 1, "treatmentcontrom"},
        {"abcdefghijklmnopqrstuvwxyz", 1, "abcdefghijklmnopqrstuvwxza"},
        {"zzzzzzzzzzzzzzzzzzzz", 1, "aaaaaaaaaaaaaaaaaaaaa"},
        {"aaaaaaaaaaaaaaaaaaaaa", -1, "zzzzzzzzzzzzzzzzzzzz"},
        {"QUARTERLYREPORTSUMMARY", -26, "QUARTERLYREPORTSUMMAQY"},
        // Python, with the run as a bijective base-26 integer (A = 1):
        // to_letters(2147483647) == "FXSHRXW";
        // to_letters(value("AAAAAAAAAAAAAAAAAAAA") - 2147483647) == "ZZZZZZZZZZZZTBGRHBD".
        {"A", 2147483646, "FXSHRXW"},
        {"FXSHRXW", -2147483646, "A"},
        {"AAAAAAAAAAAAAAAAAAAA", -2147483647, "ZZZZZZZZZZZZTBGRHBD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " + " << c.delta);
        QString text = QLatin1String(c.text);
        IncrementLabel(text, c.delta);
        EXPECT_EQ(text, QLatin1String(c.expected));
    }
}

TEST(IncrementLabel, StepBelowAOrEmptyTextIsRefused)
{
    // The lowest label is "A" with value 1. "ZZ" is 26 * 26 + 26 = 702, so a step of -702 reaches
    // 0, which no letters can express. Empty text has no letter to step, even upwards.
    for (const auto &[text, delta] : std::vector<std::pair<const char *, int>>{{"A", -1}, {"C", -3}, {"", 1}, {"ZZ", -702}, {"AZ", -52}}) {
        SCOPED_TRACE(text);
        QString s = QLatin1String(text);
        EXPECT_THROW(IncrementLabel(s, delta), ERangeError);
    }
}

TEST(InvalidListIndex, NullAndOutOfRange)
{
    const QStringList list{QStringLiteral("a"), QStringLiteral("b")};
    // A null list makes every index invalid, so callers need no null check of their own first.
    EXPECT_TRUE(InvalidStringsIndex(nullptr, 0));
    EXPECT_TRUE(InvalidStringsIndex(&list, -1));
    EXPECT_TRUE(InvalidStringsIndex(&list, 2));
    EXPECT_FALSE(InvalidStringsIndex(&list, 1));
    const QList<int> ints{1};
    EXPECT_FALSE(InvalidListIndex(&ints, 0));
    EXPECT_TRUE(InvalidListIndex(&ints, 1));
}

} // namespace
