/*
 * Checks how variables are retyped from the values they hold. Fill builds a data set of one
 * variable, and two table-driven suites run GuessVariableTypes on it, one starting from linear
 * variables and one from labels, with a callback standing in for the user's reply. The later tests
 * take a text file through sheet, range and import target to the guessed types, and try
 * AskSuggestVarType itself against scripted answers. Formats are pinned to fixed settings, since
 * day names and number notation depend on them.
 */
#include "import/VarTypeGuess.h"

#include "import/ImportReading.h"
#include "import/TextImport.h"

#include "PinnedFormats.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "dataset/VexDataSet.h"
#include "variables/VarTypes.h"
#include "variables/VexVariable.h"

#include <gtest/gtest.h>

namespace {

// A data set of one variable of Type holding Texts (empty: missing).
void Fill(TVex2Dat &Data, int Type, const QStringList &Texts)
{
    TVexVariable *v = Data.AddVariable(Type, QStringLiteral("v"), -1, std::int32_t(Texts.size()));
    // Cases are numbered from 1 while the list counts from 0, hence i + 1. An empty text is
    // skipped, not written, so its case keeps the missing value it was created with.
    for (int i = 0; i < Texts.size(); ++i)
        if (!Texts[i].isEmpty())
            v->SetAsString(i + 1, Texts[i]);
}

struct LinearCase
{
    const char *name;
    QStringList values;
    // The reply given to any question. Rows that expect no question hold true here, and the test
    // then checks that nothing was asked.
    bool answer;
    const char *question; // the range the question names; empty for none
    int type;
};

// The rows sit on the edges of the ranges: 1 and 53 still ask about weeks, while 1 and 54 become
// angles unasked. The question names the range of the suggested type, not that of the data, so 2
// and 40 give "1-53". A no has no single outcome: fractions up to 1 stay linear, but percentages
// become angles.
const LinearCase LinearCases[] = {
    {"WeekdaysAskedNoLeavesAngles", {"1", "3", "7"}, false, "1-7", vtAngles},
    {"WeekdaysAskedYes", {"1", "3", "7"}, true, "1-7", vtDayOfWeek},
    {"MonthsAskedYes", {"1", "12"}, true, "1-12", vtMonthOfYear},
    {"WeeksAskedNoLeavesAngles", {"1", "53"}, false, "1-53", vtAngles},
    {"WeeksAskedYes", {"2", "40"}, true, "1-53", vtWeekOfYear},
    {"WholeNumbersFromZeroAreAngles", {"0", "90", "270"}, true, "", vtAngles},
    {"WholeNumbersAbove53AreAngles", {"1", "54"}, true, "", vtAngles},
    {"FractionsAskedNoStayLinear", {"0.1", "0.5", "0.9"}, false, "0-1", vtLinear},
    {"FractionsAskedYesAreProportional", {"0.1", "0.9"}, true, "0-1", vtCircProport},
    {"PercentAskedNoBecomeAngles", {"0.5", "99.5"}, false, "0-100", vtAngles},
    {"PercentAskedYes", {"0.5", "99.5"}, true, "0-100", vtCircPercent},
    {"FractionsAbove100AreAngles", {"0.5", "300.5"}, true, "", vtAngles},
    {"ValueBeyond360StaysLinear", {"10", "361"}, true, "", vtLinear},
    {"NegativeValueStaysLinear", {"-1", "10"}, true, "", vtLinear},
    {"NoValuesStayLinear", {"", ""}, true, "", vtLinear},
};

class LinearGuessTest : public ::testing::TestWithParam<LinearCase>
{
};

TEST_P(LinearGuessTest, TypeAndQuestionAsTheCaseSays)
{
    const LinearCase &c = GetParam();
    TVex2Dat data;
    Fill(data, vtLinear, c.values);
    QStringList asked;
    GuessVariableTypes(data, PinnedFormats::English(), [&](const QString &Message) {
        asked.append(Message);
        return c.answer;
    });
    EXPECT_EQ(data.GetVariable(1)->GetVarType(), c.type);
    // An empty question string means that none may be asked. Otherwise exactly one is required,
    // and the ASSERT stops the test before asked[0] could be read from an empty list.
    if (*c.question) {
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Confirm variable type\r\n\r\nThe data in variable 1 (v) are in "
                                                       "the range of %1;")
                                            .arg(QLatin1String(c.question))))
            << asked[0].toStdString();
    } else {
        EXPECT_TRUE(asked.isEmpty());
    }
}

// GoogleTest builds each test's name from the case name, so names must be unique within the table
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, LinearGuessTest, ::testing::ValuesIn(LinearCases),
                         [](const auto &row) { return std::string(row.param.name); });

struct LabelCase
{
    const char *name;
    QStringList texts;
    int type;
};

// The closing x fits no type, so these rows show that a type can win without every value matching:
// five of six for day names, four of five for angles. The number row holds -3 and 1e3, outside 0
// to 360, and so ends linear, not as angles.
const LabelCase LabelCases[] = {
    {"OneLetterSexCodesStayLabels", {"M", "F", "M", "F", "F", "x"}, vtLabel},
    {"OneLetterTruthCodesStayLabels", {"T", "F", "T", "F", "T", "x"}, vtLabel},
    {"TwoLetterBeginningsStayLabels", {"Mo", "Tu", "We", "Th", "Fr", "x"}, vtLabel},
    {"ThreeLetterDayNames", {"Mon", "tue", "Wed", "Thu", "Fri", "x"}, vtDayOfWeek},
    {"FullMonthNames", {"January", "march", "May", "June", "x"}, vtMonthOfYear},
    {"CompassKeepsOneLetterPoints", {"N", "E", "S", "W", "NE", "x"}, vtCompass},
    {"NumbersInTheLocalNotation", {"1.5", "2", "-3", "1e3", "x"}, vtLinear},
    {"Angles", {"10", "20", "360", "0", "x"}, vtAngles},
    {"FirstEightMonthsDecideTen",
     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "nine", "ten"},
     vtMonthOfYear},
    {"OneCaseIsNotTested", {"Mon"}, vtLabel},
};

class LabelGuessTest : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(LabelGuessTest, TypeAsTheCaseSays)
{
    const LabelCase &c = GetParam();
    TVex2Dat data;
    Fill(data, vtLabel, c.texts);
    // The reply is no throughout, so a row that leaves vtLabel does so without anyone having
    // agreed to it.
    GuessVariableTypes(data, PinnedFormats::English(), [](const QString &) { return false; });
    EXPECT_EQ(data.GetVariable(1)->GetVarType(), c.type);
}

INSTANTIATE_TEST_SUITE_P(, LabelGuessTest, ::testing::ValuesIn(LabelCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(GuessNamesTest, CommaLocaleShortNamesCountWhole)
{
    // German short day names have two letters ("Mo"): whole names count.
    const FormatSettings de = PinnedFormats::CommaDecimal();
    // Two letters are enough here because they are the whole short name; under the English
    // settings above, "Mo" and its like stay labels. Cutting the name to one letter must fail.
    EXPECT_TRUE(IsGuessedDayName(de.ShortDayNames[1], de));
    EXPECT_FALSE(IsGuessedDayName(de.ShortDayNames[1].left(1), de));
}

// The file written by tests/oracle/text_import_corpus.py with Python's csv
// module: one-letter codes, names, compass points and a number column in
// which a text follows four numbers.
TEST(GuessFileTest, OutsideMadeFileGetsTheSoundTypes)
{
    TScopedAppSettings settings;
    TScriptedHost host;
    TCellSheet sheet;
    ASSERT_TRUE(ImportTextFile(sheet, 0, false, QLatin1Char(','),
                               QStringLiteral(VEX_TEST_ORACLE_DIR "/text_import/guess_types.csv"), 0,
                               PinnedFormats::English()));
    const TImportOptions options;
    // The same range and options go through every step, and the target is prepared from them
    // before any row is copied into it.
    TImportRange range = FindDataRange(sheet, options);
    TVex2Dat data;
    TImportTarget target(&data, nullptr, PinnedFormats::English());
    target.Prepare(range, options);
    ImportSheetRows(sheet, range, options, target);
    GuessVariableTypes(data, PinnedFormats::English(), AskSuggestVarType);
    // The scripted host would have recorded a question, so each column must get its type without
    // one.
    EXPECT_TRUE(host.ui().messages().isEmpty());
    const std::pair<const char *, int> want[] = {{"sex", vtLabel},        {"ok", vtLabel},   {"day", vtDayOfWeek},
                                                 {"month", vtMonthOfYear}, {"wind", vtCompass}, {"count", vtLabel},
                                                 {"dayname", vtDayOfWeek}};
    // The loop below reads variables 1 to 7 by position, so a different count has to stop the test
    // here.
    ASSERT_EQ(data.GetVariableCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(data.GetVarName(i + 1), want[i].first);
        EXPECT_EQ(data.GetVariable(i + 1)->GetVarType(), want[i].second) << want[i].first;
    }
    // The texts must survive the guess as well. The count column stays a label, so its fifth case
    // can still read "x5" beside the numbers.
    EXPECT_EQ(data.GetVariable(1)->GetAsString(2), "F");
    EXPECT_EQ(data.GetVariable(6)->GetAsString(1), "1");
    EXPECT_EQ(data.GetVariable(6)->GetAsString(5), "x5");
}

TEST(GuessQuestionTest, SilencedQuestionCountsAsNo)
{
    TScopedAppSettings settings;
    TScriptedHost host;
    host.ui().queueAnswer(mrYes, true); // answered Yes with the show-again box ticked
    EXPECT_TRUE(AskSuggestVarType(VarTypeGuessTexts::DaysOfWeek.arg(1).arg(QStringLiteral("v"))));
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].iniKey, VarTypeGuessTexts::SuggestVarTypeKey);
    // A second Yes is queued so that the False below can't come from the scripted answer: the
    // silenced question must return it by itself, and the message count stays at 1.
    host.ui().queueAnswer(mrYes);
    EXPECT_FALSE(AskSuggestVarType(VarTypeGuessTexts::DaysOfWeek.arg(1).arg(QStringLiteral("v"))));
    EXPECT_EQ(host.ui().messages().size(), 1);
}

} // namespace
