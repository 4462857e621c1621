#include "editcommands/FindReplace.h"

#include "dataset/VexDataSet.h"
#include "variables/VariableServices.h"

#include "PinnedFormats.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A data set with pinned English formats, whole-number display texts and a
// scripted user interface.
class FindReplaceTest : public ::testing::Test
{
protected:
    FindReplaceTest()
    {
        services.Formats = &formats;
        services.Editor = &editor;
        data.SetVariableServices(&services);
    }

    // A variable of Type holding Texts ("_" blank, "." missing).
    TVexVariable *Add(TVexVarType Type, std::initializer_list<const char *> Texts)
    {
        TVexVariable *v = data.AddVariable(Type, QString(), -1, std::int32_t(Texts.size()));
        std::int32_t i = 0;
        for (const char *t : Texts) {
            ++i;
            const QString text = QString::fromUtf8(t);
            if (text == QLatin1String("_"))
                v->SetBlank(i);
            else if (text == QLatin1String("."))
                v->SetMissing(i);
            else
                v->SetAsString(i, text);
        }
        return v;
    }

    QStringList Texts(int Index) const
    {
        QStringList list;
        const TVexVariable *v = data.GetVariable(Index);
        for (std::int32_t i = 1; i <= v->GetCount(); ++i)
            list << (v->IsMissing(i) ? QStringLiteral(".") : v->GetDisplayText(i));
        return list;
    }

    // Replace All as the editor runs it: an invisible first step from the
    // active cell, the search start made the found cell, then the loop.
    int ReplaceAll(const QString &Find, const QString &Replace, TSearchOptions Options = {})
    {
        const TSheetBlock area = SearchAreaOf(std::nullopt, data.GetVariableCount(), 22);
        const TFindQuery query{area, Find, Replace, Options};
        TFindState state;
        state.Begin(1, 3);
        FindStep(TDataSetCells(data), state, query, 1, 3);
        if (!state.HasFoundCell())
            return -1;
        state.SearchStart = state.Found;
        return ReplaceAllCells(data, state, query);
    }

    TScriptedHost host;
    TScopedAppSettings settings;
    FormatSettings formats = PinnedFormats::English();
    TFixedEditorDisplaySettings editor{0, false};
    TVariableServices services;
    TVex2Dat data;
};

TEST_F(FindReplaceTest, ReplaceAllCountsOnlyValidReplacements)
{
    Add(vtAngles, {"10", "100", "210", "300"});
    // "1" -> "4": 40 and 400 (invalid), 240; 300 holds no "1".
    EXPECT_EQ(ReplaceAll(QStringLiteral("1"), QStringLiteral("4")), 2);
    EXPECT_EQ(Texts(1), (QStringList{"40", "100", "240", "300"}));
}

TEST_F(FindReplaceTest, ReplaceAllReachesCellsBelowBlankCells)
{
    Add(vtLabel, {"a", "_", "b", "_", "a", "a"});
    Add(vtLabel, {"_", "a", "_", "_", "_", "a"});
    EXPECT_EQ(ReplaceAll(QStringLiteral("a"), QStringLiteral("z")), 5);
    EXPECT_EQ(Texts(1), (QStringList{"z", "", "b", "", "z", "z"}));
    EXPECT_EQ(Texts(2), (QStringList{"", "z", "", "", "", "z"}));
}

TEST_F(FindReplaceTest, ReplaceAllEndsWhenTheReplacementStillMatches)
{
    Add(vtLabel, {"a", "b", "a"});
    EXPECT_EQ(ReplaceAll(QStringLiteral("a"), QStringLiteral("aa")), 2);
    EXPECT_EQ(Texts(1), (QStringList{"aa", "b", "aa"}));
}

TEST_F(FindReplaceTest, ReplaceAllWithAnEmptyResultMakesTheCaseMissing)
{
    Add(vtLinear, {"5", "15", "5"});
    EXPECT_EQ(ReplaceAll(QStringLiteral("5"), QString(), {false, true, true}), 2);
    EXPECT_EQ(Texts(1), (QStringList{".", "15", "."}));
}

TEST_F(FindReplaceTest, ReplaceAllKeepsTheMatchCaseOption)
{
    Add(vtLabel, {"Abc abc", "ABC"});
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QStringLiteral("x"), {true, false, true}), 1);
    EXPECT_EQ(Texts(1), (QStringList{"Abc x", "ABC"}));
}

TEST_F(FindReplaceTest, ReplaceAllWithWholeWordLeavesPartsAlone)
{
    Add(vtLabel, {"north", "northeast", "North"});
    EXPECT_EQ(ReplaceAll(QStringLiteral("north"), QStringLiteral("N"), {false, true, true}), 2);
    EXPECT_EQ(Texts(1), (QStringList{"N", "northeast", "N"}));
}

TEST_F(FindReplaceTest, ReplaceAllOfAbsentTextFindsNothing)
{
    Add(vtLabel, {"a", "_", "b"});
    EXPECT_EQ(ReplaceAll(QStringLiteral("q"), QStringLiteral("z")), -1);
}

TEST_F(FindReplaceTest, ReplacementsAreCheckedAgainstTheVariableType)
{
    struct Case
    {
        const char *name;
        TVexVarType type;
        const char *text;
        std::optional<QString> expected;
    } cases[] = {
        {"angle in range", vtAngles, "360", QStringLiteral("360")},
        {"angle out of range", vtAxial, "361", std::nullopt},
        {"proportion", vtCircProport, "0.5", QStringLiteral("0.5")},
        {"proportion above one", vtCircProport, "1.5", std::nullopt},
        {"percentage", vtCircPercent, "100", QStringLiteral("100")},
        {"time", vtTime, "13:30", QStringLiteral("13:30")},
        {"not a time", vtTime, "noon", std::nullopt},
        {"day name in any case becomes the name", vtDayOfWeek, "tUESDAY", QStringLiteral("Tuesday")},
        {"part of a day name", vtDayOfWeek, "Tue", std::nullopt},
        {"month name", vtMonthOfYear, "march", QStringLiteral("March")},
        {"week", vtWeekOfYear, "53", QStringLiteral("53")},
        {"week 54", vtWeekOfYear, "54", std::nullopt},
        {"day of year", vtDayOfYear, "366", QStringLiteral("366")},
        {"compass abbreviation", vtCompass, "nne", QStringLiteral("NNE")},
        {"compass name", vtCompass, "North", std::nullopt},
        {"date", vtDate, "3/14/2024", QStringLiteral("3/14/2024")},
        {"lunar date", vtLunar, "31/14/2024", std::nullopt},
        {"linear number", vtLinear, "-2.5", QStringLiteral("-2.5")},
        {"linear text", vtLinear, "abc", std::nullopt},
        {"label", vtLabel, "anything", QStringLiteral("anything")},
        {"subgroup", vtSubgroup, "Group 1", QStringLiteral("Group 1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TVexVariable *v = data.AddVariable(c.type, QString(), -1, 1);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(ValidReplacementText(*v, QString::fromUtf8(c.text)), c.expected);
    }
}

// The editor's usual display: three decimals, times without seconds, and
// dates with two-digit years (as Qt's en_US short format has them).
class HiddenTextReplaceTest : public ::testing::Test
{
protected:
    HiddenTextReplaceTest()
    {
        formats.ShortDateFormat = QStringLiteral("M/d/yy");
        services.Formats = &formats;
        services.Editor = &editor;
        services.Clock = &clock;
    }

    TScriptedHost host;
    TScopedAppSettings settings;
    FormatSettings formats = PinnedFormats::English();
    TFixedEditorDisplaySettings editor{3, false};
    // 2025-03-12: two-digit years are placed around 2025.
    TFixedClock clock{45728.5};
    TVariableServices services;
};

// Replace and Replace All match the shown text but apply the replacement to
// the full text, so that the hidden digits, seconds and centuries stay; where
// the full text cannot show what the replacement of the shown text shows, the
// replacement of the shown text is stored. The expected values are the
// replacement made by hand on the full text (or on the shown text).
TEST_F(HiddenTextReplaceTest, ReplacementKeepsWhatTheDisplayHides)
{
    const struct
    {
        const char *name;
        TVexVarType type;
        const char *stored;
        const char *find;
        const char *replace;
        bool wholeWord;
        const char *expected; // read as the variable reads it
        const char *shown;    // afterwards
    } cases[] = {
        {"hidden digits", vtLinear, "1.23456", "1", "2", false, "2.23456", "2.235"},
        {"every occurrence in the full text", vtLinear, "1.11111", "1", "2", false, "2.22222", "2.222"},
        {"a digit that only the rounding shows", vtLinear, "1.23456", "5", "7", false, "1.237", "1.237"},
        {"a find text across the rounding", vtLinear, "1.23456", "235", "111", false, "1.111", "1.111"},
        {"more digits typed than shown", vtLinear, "1.23456", "1.235", "1.2351", false, "1.2351", "1.235"},
        {"a value shown as zero", vtLinear, "0.0000001", "0", "5", false, "5.555", "5.555"},
        {"the whole cell", vtLinear, "1.23456", "1.235", "2", true, "2", "2.000"},
        {"angle", vtAngles, "123.4567", "12", "21", false, "213.4567", "213.457"},
        {"proportion", vtCircProport, "0.123456", "0.1", "0.2", false, "0.223456", "0.223"},
        {"time with hidden seconds", vtTime, "12:30:45 PM", "12", "11", false, "11:30:45 PM", "11:30 PM"},
        {"date with a two-digit year", vtDate, "3/12/1924", "3", "4", false, "4/12/1924", "4/12/24"},
        {"label", vtLabel, "abc", "b", "x", false, "axc", "axc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TVex2Dat data;
        data.SetVariableServices(&services);
        TVexVariable *v = data.AddVariable(c.type, QString(), -1, 1);
        v->SetAsString(1, QString::fromLatin1(c.stored));
        TVexVariable *expected = data.AddVariable(c.type, QString(), -1, 1);
        expected->SetAsString(1, QString::fromLatin1(c.expected));
        ASSERT_FALSE(expected->IsMissing(1));

        const TFindQuery query{SearchAreaOf(std::nullopt, 1, 3), QString::fromLatin1(c.find),
                               QString::fromLatin1(c.replace), {false, c.wholeWord, true}};
        // Replace: the text the found cell takes.
        const TCellReplacement one = ReplacementFor(*v, 1, query);
        ASSERT_TRUE(one.Valid);
        // Replace All: stored in the variable.
        TFindState state;
        state.Begin(1, 3);
        FindStep(TDataSetCells(data), state, query, 1, 3);
        ASSERT_TRUE(state.HasFoundCell());
        state.SearchStart = state.Found;
        EXPECT_EQ(ReplaceAllCells(data, state, query), 1);

        EXPECT_EQ(v->GetDisplayText(1), QString::fromLatin1(c.shown));
        if (c.type == vtLabel) {
            EXPECT_EQ(v->GetAsString(1), expected->GetAsString(1));
        } else {
            // The same double as the expected text gives: exact by design.
            EXPECT_EQ(v->GetAsFloat(1), expected->GetAsFloat(1));
            TVexVariable *typed = data.AddVariable(c.type, QString(), -1, 1);
            typed->SetAsString(1, one.Text);
            EXPECT_EQ(typed->GetAsFloat(1), expected->GetAsFloat(1));
        }
    }
}

} // namespace
