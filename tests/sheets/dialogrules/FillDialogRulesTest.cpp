/*
 * Checks how the fill dialog's entries become a fill request. CheckFillEntries completes empty
 * boxes with defaults, rewrites or refuses what was typed and names the box to focus; a table of
 * cases drives one parameterised test of it. The other tests cover which fill types a variable
 * type allows and what replaces one that is not allowed, the labels and presets of the boxes, the
 * request made by MakeFillParams and the choice of rows. Clock and formats are passed in, so the
 * defaults for today and now do not depend on the machine.
 */
#include "dialogrules/FillDialogRules.h"

#include "prefs/EntryChecks.h"
#include "variables/VarTypes.h"

#include "PinnedFormats.h"
#include "ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace {

// One run of the check: the entries as typed, then the texts, focus and message expected
// afterwards. A refused entry keeps its text, while an accepted one may come back completed or
// rewritten.
struct FillCase
{
    // Also becomes part of the GoogleTest name, so it has to be unique in the table and made of
    // letters, digits and underscores only.
    const char *name;
    int type;
    TFillChoice choice;
    QString start;
    QString increment;
    // What the check gives.
    bool passed;
    QString startAfter;
    QString incrementAfter;
    // Names the refused box, or the box that was empty and got a default, even if the check
    // passed. If both boxes got defaults it is the increment box. It is None if nothing had to be
    // filled in, also when a typed "7" was merely rewritten as "07:00".
    TFillField focus;
    // The one message shown, empty for none.
    QString message;
};

// Spells out the expected wording in full, so a changed message in the check makes the rows that
// use it fail.
QString MustEnter(const char *what, const char *box)
{
    return QStringLiteral("You must enter a %1 value in the '%2' box").arg(QLatin1String(what), QLatin1String(box));
}

// Takes the wording from InvalidEntryMessage itself, so these rows test which box, text and kind
// of value are reported, not the sentence around them. The "V" has to match the variable name set
// in the test body.
QString Invalid(const char *box, const char *text, const char *kind)
{
    return InvalidEntryMessage(QLatin1String(box), QLatin1String(text), QLatin1String(kind), QStringLiteral("V"));
}

// 2025-03-12 14:05:09 in the pinned English formats.
const TFillClock Clock{QDate(2025, 3, 12), QTime(14, 5, 9)};
// Today and Now are the texts of Clock in the English formats. They are written out by hand, so
// they have to change together with Clock.
const QString Today = QStringLiteral("3/12/2025");
const QString Now = QStringLiteral("2:05:09 PM");

// Defaults depend on both the type and the fill. An empty start for angles becomes 1 in a random
// fill but 0 as a von Mises mean. Random maxima can be tighter than the limits for typed values:
// weeks default to 52 though 53 is accepted, and days of the year to 365 though only 367 is
// refused. A linear or date variable has no natural maximum, so an empty one is an error. The box
// named in a message changes with the fill, as in "Value", "Start Value" and "Min. Value".
const FillCase FillCases[] = {
    // Defaults of empty boxes.
    {"AnglesIncrementingEmptyStartIsOne", vtAngles, TFillChoice::Incrementing, "", "1", true, "1", "1",
     TFillField::Start, ""},
    {"LabelIdenticalEmptyStartMustBeEntered", vtLabel, TFillChoice::Identical, "", "", false, "", "",
     TFillField::Start, MustEnter("starting", "Value")},
    {"LabelIncrementingNamesTheStartLabel", vtLabel, TFillChoice::Incrementing, "", "1", false, "", "1",
     TFillField::Start, MustEnter("starting", "Start Value")},
    {"LinearRandomWithoutMaximumRefused", vtLinear, TFillChoice::Random, "0", "", false, "0", "",
     TFillField::Increment, MustEnter("maximum", "Max. Value")},
    {"LinearRandomWithoutMinimumRefused", vtLinear, TFillChoice::Random, "", "5", true, "1", "5", TFillField::Start,
     ""},
    {"DateRandomWithoutMaximumRefused", vtDate, TFillChoice::Random, "1/1/2025", "", false, "1/1/2025", "",
     TFillField::Increment, MustEnter("maximum", "Max. Value")},
    {"WeekRandomMaximumIs52", vtWeekOfYear, TFillChoice::Random, "1", "", true, "1", "52", TFillField::Increment,
     ""},
    {"DayOfYearRandomDefaults", vtDayOfYear, TFillChoice::Random, "", "", true, "1", "365", TFillField::Increment,
     ""},
    {"AnglesRandomDefaults", vtAngles, TFillChoice::Random, "", "", true, "1", "360", TFillField::Increment, ""},
    {"ProportionRandomDefaults", vtCircProport, TFillChoice::Random, "", "", true, "0", "1", TFillField::Increment,
     ""},
    {"PercentRandomMaximum", vtCircPercent, TFillChoice::Random, "5", "", true, "5", "100", TFillField::Increment,
     ""},
    {"TimeRandomDefaults", vtTime, TFillChoice::Random, "", "", true, "00:00", "23:59", TFillField::Increment, ""},
    {"WeekdayRandomDefaults", vtDayOfWeek, TFillChoice::Random, "", "", true, "Monday", "Sunday",
     TFillField::Increment, ""},
    {"MonthRandomDefaults", vtMonthOfYear, TFillChoice::Random, "", "", true, "Jan", "Dec", TFillField::Increment,
     ""},
    {"CompassRandomDefaults", vtCompass, TFillChoice::Random, "", "", true, "N", "NNW", TFillField::Increment, ""},
    {"LunarRandomDefaultStartIsToday", vtLunar, TFillChoice::Random, "", "4/1/2025", true, Today, "4/1/2025",
     TFillField::Start, ""},
    {"VonMisesDefaults", vtAngles, TFillChoice::VonMises, "", "", true, "0", "2", TFillField::Increment, ""},
    {"LunarVonMisesMeanIsToday", vtLunar, TFillChoice::VonMises, "", "5", true, Today, "5", TFillField::Start, ""},
    {"TimeIdenticalStartIsNow", vtTime, TFillChoice::Identical, "", "", true, Now, "", TFillField::Start, ""},
    {"DateIncrementingStartIsToday", vtDate, TFillChoice::Date, "", "1", true, Today, "1", TFillField::Start, ""},
    {"ProportionIdenticalStartIsZero", vtCircProport, TFillChoice::Identical, "", "", true, "0", "",
     TFillField::Start, ""},
    // Checks of the start box by type.
    {"AngleAbove360Refused", vtAngles, TFillChoice::Identical, "361", "", false, "361", "", TFillField::Start,
     Invalid("Value", "361", "number between 0 and 360")},
    {"ProportionAboveOneRefused", vtCircProport, TFillChoice::Incrementing, "1.5", "0.1", false, "1.5", "0.1",
     TFillField::Start, Invalid("Start Value", "1.5", "number between 0 and 1")},
    {"PercentAbove100Refused", vtCircPercent, TFillChoice::Random, "101", "100", false, "101", "100",
     TFillField::Start, Invalid("Min. Value", "101", "number between 0 and 100")},
    {"LinearStartMustBeANumber", vtLinear, TFillChoice::Identical, "abc", "", false, "abc", "", TFillField::Start,
     Invalid("Value", "abc", "number")},
    {"Week54Refused", vtWeekOfYear, TFillChoice::Identical, "54", "", false, "54", "", TFillField::Start,
     Invalid("Value", "54", "number between 1 and 53")},
    {"Week53Accepted", vtWeekOfYear, TFillChoice::Incrementing, "53", "1", true, "53", "1", TFillField::None, ""},
    {"DayOfYear367Refused", vtDayOfYear, TFillChoice::Identical, "367", "", false, "367", "", TFillField::Start,
     Invalid("Value", "367", "number between 1 and 366")},
    {"HourNumberBecomesATime", vtTime, TFillChoice::Identical, "7", "", true, "07:00", "", TFillField::None, ""},
    {"DayNumberBecomesItsName", vtDayOfWeek, TFillChoice::Incrementing, "3", "1", true, "Wednesday", "1",
     TFillField::None, ""},
    {"MonthNumberBecomesItsName", vtMonthOfYear, TFillChoice::Identical, "12", "", true, "December", "",
     TFillField::None, ""},
    {"UnknownCompassPointRefused", vtCompass, TFillChoice::Identical, "XYZ", "", false, "XYZ", "",
     TFillField::Start, Invalid("Value", "XYZ", "compass direction (e.g. 'NE')")},
    {"LabelStartIsNotChecked", vtLabel, TFillChoice::Identical, "any text", "", true, "any text", "",
     TFillField::None, ""},
    // Checks of the increment box.
    {"Concentration20000Refused", vtAngles, TFillChoice::VonMises, "90", "20000", false, "90", "20000",
     TFillField::Increment, Invalid("Concentration", "20000", "number between 0 and 11000")},
    {"Concentration11000Accepted", vtAngles, TFillChoice::VonMises, "90", "11000", true, "90", "11000",
     TFillField::None, ""},
    {"NegativeConcentrationRefused", vtAngles, TFillChoice::VonMises, "90", "-1", false, "90", "-1",
     TFillField::Increment, Invalid("Concentration", "-1", "number between 0 and 11000")},
    {"DateStepMustBeWhole", vtDate, TFillChoice::Date, "1/1/2025", "1.5", false, "1/1/2025", "1.5",
     TFillField::Increment, Invalid("Increment", "1.5", "integer")},
    {"DateRandomMaximumIsADate", vtDate, TFillChoice::Random, "1/1/2025", "2/30/2025", false, "1/1/2025",
     "2/30/2025", TFillField::Increment, Invalid("Max. Value", "2/30/2025", "date of the format 'M/d/yyyy'")},
    {"WeekdayStepIsAnInteger", vtDayOfWeek, TFillChoice::Incrementing, "Mon", "Tue", false, "Mon", "Tue",
     TFillField::Increment, Invalid("Increment", "Tue", "integer")},
    {"WeekdayRandomMaximumIsADay", vtDayOfWeek, TFillChoice::Random, "1", "7", true, "Monday", "Sunday",
     TFillField::None, ""},
    {"LinearIncrementMustBeANumber", vtLinear, TFillChoice::Incrementing, "1", "x", false, "1", "x",
     TFillField::Increment, Invalid("Increment", "x", "number")},
};

class FillChecks : public ::testing::TestWithParam<FillCase>
{
protected:
    // Collects the messages the check shows. GoogleTest builds a new fixture, and so a new host,
    // for each row.
    TScriptedHost host;
};

TEST_P(FillChecks, GiveTextMessageAndFocus)
{
    const FillCase &c = GetParam();
    TFillEntries e;
    e.VarType = c.type;
    e.VarName = QStringLiteral("V");
    e.Choice = c.choice;
    e.Start = c.start;
    e.Increment = c.increment;
    // Derived from the choice as a dialog would do it. An identical fill disables the box, which
    // is why its rows pass with an empty increment.
    e.IncrementEnabled = FillIncrementEnabled(c.choice);
    // The labels go in as the dialog shows them, such as "Start Val&ue:", while the messages are
    // expected to say 'Start Value', without the ampersand and the colon.
    e.StartLabel = FillLabels(c.choice).Start;
    e.IncrementLabel = FillLabels(c.choice).Increment;
    const TFillCheckResult r = CheckFillEntries(e, Clock, PinnedFormats::English());
    EXPECT_EQ(r.Passed, c.passed);
    EXPECT_EQ(r.Start, c.startAfter);
    EXPECT_EQ(r.Increment, c.incrementAfter);
    EXPECT_EQ(r.Focus, c.focus);
    // A row without a message demands silence, so a passing check that still shows something fails
    // here and prints the text.
    if (c.message.isEmpty()) {
        EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join("|").toStdString();
    } else {
        // Exactly one message is allowed, so a bad start must not be followed by a second
        // complaint about the increment. The assertion also protects the index below.
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text, c.message);
    }
}

// Names each test after its row, so a failure reads as the case name instead of a number.
INSTANTIATE_TEST_SUITE_P(FillDialog, FillChecks, ::testing::ValuesIn(FillCases),
                         [](const ::testing::TestParamInfo<FillCase> &row) { return std::string(row.param.name); });

TEST(FillEnablingTest, VariableTypeDecidesTheFillTypes)
{
    struct Row
    {
        int type;
        bool random, vonMises, date;
    };
    // Random is open to both circular and linear kinds, von Mises only to circular ones and date
    // fills only to kinds that hold dates. Lunar is circular and a date, so it allows the three of
    // them.
    const Row rows[] = {
        {vtAngles, true, true, false},  {vtCompass, true, true, false}, {vtLunar, true, true, true},
        {vtDate, true, false, true},    {vtLinear, true, false, false}, {vtLabel, false, false, false},
        {vtSubgroup, false, false, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(VarTypeName(r.type).toStdString());
        const TFillEnabling e = FillEnabling(r.type);
        EXPECT_EQ(e.Random, r.random);
        EXPECT_EQ(e.VonMises, r.vonMises);
        EXPECT_EQ(e.Date, r.date);
    }
}

TEST(FillEnablingTest, LabelVariableFallsBackToIdentical)
{
    const TFillEnabling label = FillEnabling(vtLabel);
    for (TFillChoice c : {TFillChoice::Random, TFillChoice::VonMises, TFillChoice::Date})
        EXPECT_EQ(FillFallBack(c, label), TFillChoice::Identical);
    // Incrementing is kept even for labels; a choice falls back only when the variable type rules
    // it out.
    EXPECT_EQ(FillFallBack(TFillChoice::Incrementing, label), TFillChoice::Incrementing);
    EXPECT_EQ(FillFallBack(TFillChoice::Date, FillEnabling(vtDate)), TFillChoice::Date);
}

TEST(FillEnablingTest, LabelsAndIncrementPresetFollowTheFillType)
{
    struct Row
    {
        TFillChoice choice;
        int type;
        const char *start, *increment, *preset;
        bool incrementEnabled, dateGroup;
    };
    // The ampersands mark the keyboard shortcuts and are part of the label. The increment preset
    // is 1, but 0.1 for proportions, whose whole range is 0 to 1. Random and von Mises fills
    // enable the box without a preset, because there it holds a maximum or a concentration rather
    // than a step.
    const Row rows[] = {
        {TFillChoice::Identical, vtAngles, "Val&ue:", "&Increment:", "", false, false},
        {TFillChoice::Incrementing, vtAngles, "Start Val&ue:", "&Increment:", "1", true, false},
        {TFillChoice::Incrementing, vtCircProport, "Start Val&ue:", "&Increment:", "0.1", true, false},
        {TFillChoice::Random, vtAngles, "M&in. Value:", "Ma&x. Value:", "", true, false},
        {TFillChoice::VonMises, vtAngles, "Mean:", "Concentration:", "", true, false},
        {TFillChoice::Date, vtDate, "Start Val&ue:", "&Increment:", "1", true, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.start);
        EXPECT_EQ(FillLabels(r.choice).Start, r.start);
        EXPECT_EQ(FillLabels(r.choice).Increment, r.increment);
        EXPECT_EQ(FillIncrementPreset(r.choice, r.type), r.preset);
        EXPECT_EQ(FillIncrementEnabled(r.choice), r.incrementEnabled);
        EXPECT_EQ(FillDateGroupEnabled(r.choice), r.dateGroup);
    }
}

TEST(FillParamsTest, RequestOfTheDialog)
{
    const TFillDataParams date = MakeFillParams(TFillChoice::Date, 3, 1, 5, 10, "1/1/2025", "2");
    EXPECT_EQ(date.FillMode, fmMonth);
    EXPECT_EQ(date.VarIndex, 2);
    EXPECT_EQ(date.StartRow, 5);
    EXPECT_EQ(date.NumRows, 10);
    // The end row is included in the fill: 5 + 10 - 1 = 14.
    EXPECT_EQ(date.EndRow, 14);
    EXPECT_EQ(date.StartValue, "1/1/2025");
    EXPECT_EQ(date.Increment, "2");
    // Identical fills and empty increments carry "0".
    EXPECT_EQ(MakeFillParams(TFillChoice::Identical, 0, 0, 1, 1, "5", "3").Increment, "0");
    EXPECT_EQ(MakeFillParams(TFillChoice::Incrementing, 0, 0, 1, 1, "5", "").Increment, "0");
    EXPECT_EQ(MakeFillParams(TFillChoice::VonMises, 0, 0, 1, 1, "5", "3").FillMode, fmVonMisesRandom);
    EXPECT_EQ(MakeFillParams(TFillChoice::Random, 0, 0, 1, 1, "5", "3").FillMode, fmRandom);
}

TEST(FillRowsTest, PresetRowsAreKeptWhateverTheirValue)
{
    // Case 32767 once doubled as the "not preset" mark.
    const TFillRows preset = ResolveFillRows({32767, 32767}, 40);
    EXPECT_EQ(preset.StartRow, 32767);
    EXPECT_EQ(preset.NumRows, 32767);
    // Without preset rows the stored count of 40 is used, starting at case 1. In the call above
    // the preset pair won over the same 40.
    const TFillRows stored = ResolveFillRows({}, 40);
    EXPECT_EQ(stored.StartRow, 1);
    EXPECT_EQ(stored.NumRows, 40);
    // With neither preset rows nor a stored count, the fill covers 100 rows from case 1.
    const TFillRows fresh = ResolveFillRows({}, std::nullopt);
    EXPECT_EQ(fresh.StartRow, 1);
    EXPECT_EQ(fresh.NumRows, 100);
}

} // namespace
