/*
 * Checks the decisions behind the data dialogs without opening one: time zone entries, grouping,
 * layout conversion, the X/Y boxes, vector pairs and transformations. Many of the tests run a
 * table of variable types or choices and compare the enabled, checked and preselected states that
 * come back. Tests derived from DialogDataTest add variables to the fixture's data set, while the
 * others pass plain values or use a data set of their own. The vector pair list keeps state
 * between calls, so the steps of its test build on each other.
 */
#include "dialogrules/ConvertXYRules.h"
#include "dialogrules/LayoutDialogRules.h"
#include "dialogrules/TransformDialogRules.h"
#include "dialogrules/VarTypeDialogRules.h"
#include "dialogrules/VectorPairList.h"

#include "cycles/TimeZoneList.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"

#include "DialogTestData.h"

#include <QFile>
#include <QTextStream>

namespace {

TEST(ZoneHoursTest, OffsetsShowAsSignedHours)
{
    const FormatSettings fs = PinnedFormats::English();
    const struct
    {
        int minutes;
        // Hours are minutes divided by 60: 330 gives 5.5 and 765 gives 12.75. Positive offsets
        // carry a plus sign and zero carries none. Each row is also converted back, so text and
        // minutes must agree in both directions.
        const char *text;
    } rows[] = {{-300, "-5"}, {330, "+5.5"}, {0, "0"}, {765, "+12.75"}, {-570, "-9.5"}, {60, "+1"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.minutes);
        EXPECT_EQ(ZoneHoursText(r.minutes, fs), r.text);
        EXPECT_EQ(ZoneHoursToMinutes(r.text, fs), r.minutes);
    }
}

TEST(ZoneHoursTest, EntriesOutsideMinus12To13AreRefused)
{
    const FormatSettings fs = PinnedFormats::English();
    for (const char *valid : {"", "13", "-12", "+5.5", "0", "12.75"})
        EXPECT_TRUE(IsValidZoneHoursText(valid, fs)) << valid;
    // Values just past either limit are refused, and so is a sign without digits. The empty text
    // above is valid.
    for (const char *invalid : {"14", "-12.5", "13.01", "abc", "+"})
        EXPECT_FALSE(IsValidZoneHoursText(invalid, fs)) << invalid;
    // An entry outside the range converts to 0, not to 14 * 60 = 840 minutes.
    EXPECT_EQ(ZoneHoursToMinutes("14", fs), 0);
}

TEST(ZoneHoursTest, StandardOffsetsAgreeWithPythonZoneinfo)
{
    // tests/oracle/time_zone_offsets.txt: Python 3 zoneinfo, utcoffset() - dst().
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/time_zone_offsets.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    const std::unique_ptr<TDRVTimeZoneList> zones = TDRVTimeZoneList::FromSystem();
    int checked = 0;
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Only lines of exactly two fields, a zone and its offset in minutes, are compared.
        if (fields.size() != 2)
            continue;
        SCOPED_TRACE(fields[0].toStdString());
        // Stays -1 if the system's list lacks the zone. The assertion below then ends the test
        // before the index is used, and the trace names the zone.
        int index = -1;
        for (int i = 0; i < zones->Count(); ++i)
            if (zones->Item(i).ZoneId == fields[0].toLatin1())
                index = i;
        ASSERT_GE(index, 0);
        EXPECT_EQ(zones->GetUTCOffset(index), fields[1].toInt());
        ++checked;
    }
    // Without this count an empty file, or one whose lines were all skipped, would pass with
    // nothing compared.
    EXPECT_EQ(checked, 3);
}

class GroupingRulesTest : public DialogDataTest
{
};

TEST_F(GroupingRulesTest, GroupedBoxFollowsTheVariable)
{
    auto *grouped = dynamic_cast<TVexCircular *>(Add(vtAngles, "Grouped"));
    grouped->SetGroupWidth(30);
    TVexVariable *plain = Add(vtAxial, "Plain");
    TVexVariable *compass = Add(vtCompass, "Compass");
    // Lunar variables hold date serials, so the default values 10, 20 and 30 are replaced by three
    // days in March 2023.
    TVexVariable *lunar = Add(vtLunar, "Moon", {45000, 45001, 45002});
    TVexVariable *linear = Add(vtLinear, "Length");
    const struct
    {
        TVexVariable *v;
        // Checked and enabled are independent: compass shows a tick that cannot be changed, while
        // the linear variable has neither a tick nor a choice.
        bool checked, enabled;
    } rows[] = {// Compass points are grouped by nature (22.5 degrees).
                {grouped, true, true}, {plain, false, true}, {compass, true, false},
                {lunar, false, true},  {linear, false, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.v->GetName().toStdString());
        const TDataGroupedState s = DataGroupedFor(*r.v);
        EXPECT_EQ(s.Checked, r.checked);
        EXPECT_EQ(s.Enabled, r.enabled);
    }
}

TEST_F(GroupingRulesTest, GroupWidthBoxFollowsTheGroupedBox)
{
    auto *grouped = dynamic_cast<TVexCircular *>(Add(vtAngles, "Grouped"));
    grouped->SetGroupWidth(30);
    TVexVariable *plain = Add(vtAngles, "Plain");
    TVexVariable *linear = Add(vtLinear, "Length");
    // The width box is enabled only if the variable is circular and its Grouped box is both
    // checked and enabled; only then is the minimum 10. An ungrouped variable is offered 20. A box
    // that is checked but disabled still shows the variable's own 30, while an unchecked one shows
    // 0.
    const struct
    {
        const char *name;
        TVexVariable *v;
        bool checked, enabled;
        TGroupWidthState expected;
    } rows[] = {
        {"own width", grouped, true, true, {true, 10, 30}},
        {"default width", plain, true, true, {true, 10, 20}},
        {"unchecked", grouped, false, true, {false, 0, 0}},
        {"checked but disabled", grouped, true, false, {false, 0, 30}},
        {"not circular", linear, true, true, {false, 0, 0}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const TGroupWidthState s = GroupWidthFor(*r.v, r.checked, r.enabled);
        EXPECT_EQ(s.Enabled, r.expected.Enabled);
        EXPECT_EQ(s.Minimum, r.expected.Minimum);
        EXPECT_EQ(s.Value, r.expected.Value);
    }
    // Grouping and time zones follow different rules: lunar variables allow both, and dates take
    // no time zone although they are calendar values.
    EXPECT_TRUE(TypeAllowsGrouping(vtTime));
    EXPECT_TRUE(TypeAllowsGrouping(vtLunar));
    EXPECT_FALSE(TypeAllowsGrouping(vtDayOfWeek));
    EXPECT_TRUE(TypeUsesTimeZone(vtLunar));
    EXPECT_FALSE(TypeUsesTimeZone(vtDate));
}

class LayoutRulesTest : public DialogDataTest
{
};

TEST_F(LayoutRulesTest, PreselectionIsTheLastChoiceTheDataAllow)
{
    const struct
    {
        const char *name;
        std::vector<int> types;
        // The table fixes which choice wins. Subgroups lead to Separate, several variables of one
        // type to Consolidate, and an angle with a linear variable to FrequencyToRaw. A single
        // variable has none of those three enabled and falls to RawToFrequency. The note and the
        // warning are recognised by a phrase in the description.
        TLayoutChoice chosen;
        bool consolidate, separate, frequencyToRaw;
        bool note, warning;
    } rows[] = {
        {"subgroup and two angles", {vtSubgroup, vtAngles, vtAngles}, TLayoutChoice::Separate, false, true, false,
         false, false},
        {"three angles", {vtAngles, vtAngles, vtAngles}, TLayoutChoice::Consolidate, true, false, false, false,
         false},
        {"value and frequency", {vtAngles, vtLinear}, TLayoutChoice::FrequencyToRaw, false, false, true, true, false},
        {"one variable", {vtAngles}, TLayoutChoice::RawToFrequency, false, false, false, false, false},
        {"subgroup and mixed types", {vtSubgroup, vtAngles, vtTime}, TLayoutChoice::Separate, false, true, false,
         false, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share the fixture's data set, so variables of the row before would otherwise
        // change the choice.
        ds.Clear();
        for (int type : r.types)
            Add(type, QString());
        const TLayoutChoices c = LayoutChoicesFor(ds);
        EXPECT_EQ(c.Chosen, r.chosen);
        EXPECT_EQ(c.ConsolidateEnabled, r.consolidate);
        EXPECT_EQ(c.SeparateEnabled, r.separate);
        EXPECT_EQ(c.FrequencyToRawEnabled, r.frequencyToRaw);
        EXPECT_TRUE(c.Description.startsWith("This converts data between different layouts: <BR>"));
        EXPECT_EQ(c.Description.contains("cannot be consolidated"), r.note);
        EXPECT_EQ(c.Description.contains("will not be able to consolidate them again"), r.warning);
    }
}

TEST_F(LayoutRulesTest, FrequencyTablesMadeByTheDataSetPreselectFrequencyToRaw)
{
    // Six values with three distinct ones: 10 twice, 20 once and 30 three times. The conversion
    // turns this one variable into two, the values and their frequencies.
    Add(vtAngles, "Wind", {10, 10, 20, 30, 30, 30});
    ds.ConvertToFrequencyTables();
    ASSERT_EQ(ds.GetVariableCount(), 2);
    EXPECT_EQ(LayoutChoicesFor(ds).Chosen, TLayoutChoice::FrequencyToRaw);
}

TEST(ConvertXYRulesTest, FirstDuplicateNamesBothBoxes)
{
    TVex2Dat ds;
    const TVexVariable *a = ds.AddVariable(vtLinear, "A", -1, 1);
    const TVexVariable *b = ds.AddVariable(vtLinear, "B", -1, 1);
    const TVexVariable *c = ds.AddVariable(vtLinear, "C", -1, 1);
    const TVexVariable *d = ds.AddVariable(vtLinear, "D", -1, 1);
    const struct
    {
        const char *name;
        // The boxes come in the order start X, start Y, end X, end Y. If one variable fills all
        // four, the pair reported is start X and end X, so that pair ranks before the others.
        // Empty boxes are equal pointers too but do not count as duplicates.
        std::array<const TVexVariable *, 4> chosen;
        std::optional<std::pair<TXYBox, TXYBox>> expected;
    } rows[] = {
        {"all differ", {a, b, c, d}, std::nullopt},
        {"start Y and end Y", {a, b, c, b}, std::pair{xyStartY, xyEndY}},
        {"all the same", {a, a, a, a}, std::pair{xyStartX, xyEndX}},
        {"start X and start Y", {a, a, c, d}, std::pair{xyStartX, xyStartY}},
        {"end X and end Y", {a, b, c, c}, std::pair{xyEndX, xyEndY}},
        {"start X and end Y", {a, b, c, a}, std::pair{xyStartX, xyEndY}},
        {"end X and start Y", {a, b, b, d}, std::pair{xyEndX, xyStartY}},
        {"empty boxes", {nullptr, nullptr, nullptr, nullptr}, std::nullopt},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<TXYDuplicate> found = FirstXYDuplicate(r.chosen);
        // Stops on a mismatch, so that an expected pair is sure to exist when the block below
        // reads it.
        ASSERT_EQ(found.has_value(), r.expected.has_value());
        if (found) {
            EXPECT_EQ(found->First, r.expected->first);
            EXPECT_EQ(found->Second, r.expected->second);
        }
    }
    EXPECT_EQ(XYDuplicateQuestion("B", {xyStartY, xyEndY}),
              "The variable B has been selected for both Start Y and End Y. Is this OK?");
    for (int type : {vtAngles, vtAxial, vtCircProport, vtCircPercent, vtLinear})
        EXPECT_TRUE(IsCoordinateType(type));
    for (int type : {vtTime, vtCompass, vtDate, vtLabel, vtSubgroup, vtLunar})
        EXPECT_FALSE(IsCoordinateType(type));
}

class VectorPairListTest : public DialogDataTest
{
};

TEST_F(VectorPairListTest, AddingTakesTheCircularVariableOutAndRemovingPutsItBack)
{
    TVexVariable *wind = Add(vtAngles, "Wind");
    Add(vtAxial, "Axis");
    Add(vtLinear, "Speed");
    Add(vtLinear, "Gust");
    Add(vtLabel, "Site");
    TVectorPairList list;
    list.Fill(ds);
    // The two circular variables and the two linear ones land in separate lists; the label appears
    // in neither.
    ASSERT_EQ(list.Angles().size(), 2u);
    ASSERT_EQ(list.Lengths().size(), 2u);
    EXPECT_TRUE(list.CanAdd());
    EXPECT_FALSE(TVectorPairList::CanRemove(-1));

    // The arguments are positions in Angles() and Lengths(), not in the data set, so this pairs
    // Wind with Speed.
    ASSERT_TRUE(list.Add(0, 0));
    ASSERT_EQ(list.Pairs().size(), 1u);
    EXPECT_EQ(TVectorPairList::PairText(list.Pairs()[0]), "Wind & Speed");
    ASSERT_EQ(list.Angles().size(), 1u);
    EXPECT_EQ(list.Angles()[0]->GetName(), "Axis");
    // A linear variable may be the length of several pairs.
    EXPECT_EQ(list.Lengths().size(), 2u);
    // The same positions now mean Axis and Speed, because Wind has left the list. This uses up the
    // last circular variable, so nothing more can be added although both lengths are still there.
    ASSERT_TRUE(list.Add(0, 0));
    EXPECT_FALSE(list.CanAdd());
    EXPECT_FALSE(list.Add(0, 0));

    // Removes the Wind pair, which moves the Axis pair up to position 0. Wind returns to the list
    // as the same object.
    ASSERT_TRUE(list.Remove(0));
    ASSERT_EQ(list.Angles().size(), 1u);
    EXPECT_EQ(list.Angles()[0], wind);
    EXPECT_EQ(TVectorPairList::PairText(list.Pairs()[0]), "Axis & Speed");
    EXPECT_FALSE(list.Remove(5));
}

TEST_F(VectorPairListTest, PairsOfTheDataSetAreListed)
{
    auto *wind = dynamic_cast<TVexFloat *>(Add(vtAngles, "Wind"));
    Add(vtLinear, "Speed");
    Add(vtCompass, "Heading");
    // Variables are numbered from 1, so 2 is Speed. The pairing has to be set before Fill, which
    // takes existing pairs from the data set and leaves their circular variable out of Angles().
    wind->SetPairedVariable(ds.GetVariable(2));
    TVectorPairList list;
    list.Fill(ds);
    ASSERT_EQ(list.Pairs().size(), 1u);
    EXPECT_EQ(TVectorPairList::PairText(list.Pairs()[0]), "Wind & Speed");
    ASSERT_EQ(list.Angles().size(), 1u);
    EXPECT_EQ(list.Angles()[0]->GetName(), "Heading");
}

TEST(TransformRulesTest, AnglesTakeOnlyRadiansToDegrees)
{
    for (int type : {vtAngles, vtAxial}) {
        const TTransformEnabling e = TransformEnablingFor(type);
        EXPECT_TRUE(e.Radians);
        EXPECT_FALSE(e.Log10 || e.Loge || e.Standard || e.Sqrt || e.Log1);
        EXPECT_EQ(e.Checked, tkRadians);
    }
    const TTransformEnabling linear = TransformEnablingFor(vtLinear);
    EXPECT_TRUE(linear.Radians && linear.Log10 && linear.Loge && linear.Standard && linear.Sqrt && linear.Log1);
    EXPECT_EQ(linear.Checked, tkLog10);
    // Type 0 lies below the first type code, 1. It enables the whole set of transformations but
    // preselects none.
    const TTransformEnabling all = TransformEnablingFor(0);
    EXPECT_TRUE(all.Radians && all.Log10 && all.Loge && all.Standard && all.Sqrt && all.Log1);
    EXPECT_EQ(all.Checked, tkNone);
    // Two flags set at once still give a single kind, and no flag gives tkNone.
    EXPECT_EQ(TransformKindOf(false, false, true, true, false), tkLoge);
    EXPECT_EQ(TransformKindOf(false, false, false, false, false), tkNone);
    EXPECT_TRUE(IsTransformableType(vtLinear));
    EXPECT_FALSE(IsTransformableType(vtCircProport));
}

} // namespace
