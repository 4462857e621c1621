#include "DataSetTestSupport.h"

#include "dataset/DataSetSummary.h"
#include "variables/VexFloat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The answers of the command tests for one data set.
struct CommandTests
{
    bool Dates = false;
    bool Lunar = false;
    bool ManyNumeric = false;
    bool CircularAndLinearTypes = false;
    bool CircularAndOtherNumericData = false;
    bool SeveralVariables = false;
    bool SeveralSamples = false;
    bool CircularAndLinearData = false;
    bool CircularData = false;

    bool operator==(const CommandTests &) const = default;
};

std::ostream &operator<<(std::ostream &Out, const CommandTests &T)
{
    return Out << "dates " << T.Dates << ", lunar " << T.Lunar << ", many numeric " << T.ManyNumeric
               << ", circular and linear types " << T.CircularAndLinearTypes << ", circular and other numeric data "
               << T.CircularAndOtherNumericData << ", several variables " << T.SeveralVariables
               << ", several samples " << T.SeveralSamples << ", circular and linear data " << T.CircularAndLinearData
               << ", circular data " << T.CircularData;
}

struct VariableSpec
{
    TVexVarType Type;
    bool WithData;
};

struct CommandCase
{
    const char *name;
    std::vector<VariableSpec> variables;
    // Subgroup by the variable at this position (0: none).
    int subgroupBy;
    CommandTests expected;
};

class CommandTestTest : public DataSetTest, public ::testing::WithParamInterface<CommandCase>
{
};

// A value each kind takes (pinned English formats).
QString SampleText(TVexVarType Type)
{
    switch (Type) {
    case vtDate:
    case vtLunar:
        return QStringLiteral("3/14/2024");
    case vtTime:
        return QStringLiteral("06:30:00");
    case vtCompass:
        return QStringLiteral("NE");
    case vtLabel:
    case vtSubgroup:
        return QStringLiteral("a");
    default:
        return QStringLiteral("0.25");
    }
}

TEST_P(CommandTestTest, AnswersFollowTheKindsAndTheData)
{
    const CommandCase &c = GetParam();
    for (const VariableSpec &entry : c.variables) {
        TVexVariable *v = ds.AddVariable(entry.Type, {}, -1, -1);
        if (entry.WithData)
            v->SetAsString(1, SampleText(entry.Type));
        else
            v->SetMissing(1);
        v->SetMissing(2);
    }
    if (c.subgroupBy > 0)
        ds.SetSubgroupVariable(ds.GetVariable(c.subgroupBy), dsNone);

    const CommandTests actual{ds.HasDateVariables(),
                              ds.HasLunarVariables(),
                              ds.HasManyNumericVariables(),
                              ds.HasCircularAndLinearTypes(),
                              ds.HasCircularAndOtherNumericData(),
                              ds.HasSeveralVariables(),
                              ds.HasSeveralSamples(),
                              ds.HasCircularAndLinearData(),
                              ds.HasCircularData()};
    EXPECT_EQ(actual, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    , CommandTestTest,
    ::testing::Values(
        CommandCase{"Empty", {}, 0, {}},
        CommandCase{"OneCircularAlone", {{vtAngles, true}}, 0, {.CircularData = true}},
        // One circular variable with data and a subgrouping counts as several samples.
        CommandCase{"OneCircularAndASubgrouping",
                    {{vtAngles, true}, {vtLabel, true}},
                    2,
                    {.SeveralVariables = true, .SeveralSamples = true, .CircularData = true}},
        CommandCase{"TwoCircularWithData",
                    {{vtAngles, true}, {vtCompass, true}},
                    0,
                    {.CircularAndOtherNumericData = true,
                     .SeveralVariables = true,
                     .SeveralSamples = true,
                     .CircularData = true}},
        CommandCase{"TwoCircularOneEmpty",
                    {{vtAngles, true}, {vtAxial, false}},
                    0,
                    {.SeveralVariables = true, .CircularData = true}},
        // Types count without data; data need data.
        CommandCase{"AngleAndEmptyLinear",
                    {{vtAngles, true}, {vtLinear, false}},
                    0,
                    {.CircularAndLinearTypes = true, .SeveralVariables = true, .CircularData = true}},
        CommandCase{"AngleAndLinear",
                    {{vtAngles, true}, {vtLinear, true}},
                    0,
                    {.CircularAndLinearTypes = true,
                     .CircularAndOtherNumericData = true,
                     .SeveralVariables = true,
                     .CircularAndLinearData = true,
                     .CircularData = true}},
        // A date is numeric and counts as the second numeric variable.
        CommandCase{"TimeAndDate",
                    {{vtTime, true}, {vtDate, true}},
                    0,
                    {.Dates = true, .CircularAndOtherNumericData = true, .SeveralVariables = true, .SeveralSamples = false,
                     .CircularData = true}},
        CommandCase{"LunarIsADateAndCircular",
                    {{vtLunar, true}},
                    0,
                    {.Dates = true, .Lunar = true, .CircularData = true}},
        CommandCase{"FourNumericWithoutData",
                    {{vtAngles, false}, {vtAxial, false}, {vtCircProport, false}, {vtLinear, false}},
                    0,
                    {.ManyNumeric = true, .CircularAndLinearTypes = true, .SeveralVariables = true}},
        // Percentages count; compass directions do not.
        CommandCase{"ThreeNumericAndACompass",
                    {{vtCircPercent, false}, {vtAxial, false}, {vtLinear, false}, {vtCompass, false}},
                    0,
                    {.CircularAndLinearTypes = true, .SeveralVariables = true}},
        CommandCase{"LinearAndLabelOnly",
                    {{vtLinear, true}, {vtLabel, true}},
                    0,
                    {.SeveralVariables = true}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(DataSetTest, MaxNameLengthIsTheLongestName)
{
    EXPECT_EQ(ds.GetMaxNameLength(), 0);
    AddLinear("a", {1});
    AddLinear("Longest", {1});
    AddLinear("ab", {1});
    EXPECT_EQ(ds.GetMaxNameLength(), 7);
    for (int i = 1; i <= 3; ++i)
        ds.GetVariable(i)->SetName({});
    EXPECT_EQ(ds.GetMaxNameLength(), 0);
}

TEST_F(DataSetTest, SummaryListsFileTitleCountsSubgroupingPairsFilterAndVariables)
{
    ds.SetFileName("/data/birds.vex");
    ds.SetTitle("Birds");
    auto *dir = AddAngles("Dir", {10, 20});
    auto *len = AddLinear("Len", {1, 2});
    auto *wind = ds.AddVariable(vtCompass, "Wind", -1, 2);
    auto *len2 = AddLinear("Len2", {3, 4});
    auto *note = ds.AddVariable(vtLabel, "Note", -1, -1);
    note->SetAsString(1, "x");
    note->SetAsString(2, "y");
    dir->SetPairedVariable(len);
    dynamic_cast<TVexFloat *>(wind)->SetPairedVariable(len2);
    ds.SetSubgroupVariable(note, dsNone);
    note->SetFilterOp(foContains);
    note->SetFilterValue(QStringLiteral("ab"));
    ds.SetFilterVarIndex(5);
    ds.SetFilterActive(true);

    const QStringList expected = {
        "File: /data/birds.vex",
        "Title: Birds",
        // Every pair ends with a comma and a blank, the last one too.
        "5 variables and 2 cases, subgrouped by variable \"Note\"\r\n"
        "Vector pairs: Dir & Len, Wind & Len2, \r\n"
        "Filtering: Note contains 'ab'",
        "Variables:",
        "  Dir - type Angles",
        "  Len - type Linear",
        "  Wind - type Compass Direction",
        "  Len2 - type Linear",
        "  Note - type Label",
    };
    EXPECT_EQ(ds.GetSummary(), expected);
    // Refilled, not appended to, on every call.
    EXPECT_EQ(ds.GetSummary(), expected);
    EXPECT_EQ(&ds.GetSummary(), &ds.SummaryLines());
}

TEST_F(DataSetTest, SummaryOfAPlainDataSetHasOnlyTheCounts)
{
    AddAngles("A", {1, 2, 3});
    EXPECT_EQ(ds.GetSummary(),
              QStringList({"File: ", "Title: ", "1 variable and 3 cases", "Variables:", "  A - type Angles"}));
}

TEST(VarTypeMenuNamesTest, EachNameIsTheTypeNameWithOneAccelerator)
{
    for (int code = 0; code < VarTypeCount; ++code) {
        SCOPED_TRACE(code);
        const QString menu = VarTypeMenuNames[size_t(code)];
        EXPECT_EQ(menu.count(QLatin1Char('&')), 1);
        EXPECT_EQ(QString(menu).remove(QLatin1Char('&')).toLower(), VarTypeNames[size_t(code)].toLower());
    }
}

} // namespace
