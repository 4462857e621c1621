#include "VariableTestSupport.h"

#include "variables/LabelTexts.h"
#include "variables/VexCalendarKinds.h"
#include "variables/VexGroup.h"
#include "variables/VexLabel.h"
#include "variables/VexYearNumbers.h"

#include "base/MissingMarkers.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

class VexGroupTest : public VariableTest
{
protected:
    // Labels, and cases holding Indices.
    static void Fill(TVexGroup &Group, const QStringList &Labels, std::initializer_list<std::int32_t> Indices)
    {
        Group.Labels() = Labels;
        std::int32_t i = 0;
        for (const std::int32_t index : Indices)
            Group.SetLabelIndex(++i, index);
    }
    // The label texts of the cases; "." for missing, "_" for blank.
    static QStringList CaseTexts(const TVexGroup &g)
    {
        QStringList out;
        for (std::int32_t i = 1; i <= g.GetCount(); ++i)
            out << (g.IsMissing(i) ? QStringLiteral(".") : g.IsBlank(i) ? QStringLiteral("_") : g.GetAsString(i));
        return out;
    }
};

TEST_F(VexGroupTest, NewSubgroupVariable)
{
    TVexGroup g(nullptr, QString(), 3, services());
    EXPECT_EQ(g.GetName(), QStringLiteral("Subgroup"));
    EXPECT_EQ(g.GetVarType(), vtSubgroup);
    EXPECT_EQ(g.GetCapacity(), 3);
    EXPECT_EQ(g.GetCount(), 0);
    for (std::int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(g.GetLabelIndex(i), BlankInt);
    EXPECT_EQ(g.GetFilterText(), QStringLiteral("0"));
    EXPECT_EQ(g.GetLabelCount(), 0);
}

TEST_F(VexGroupTest, TextsFindTheirLabelIgnoringCaseOrAddOne)
{
    TVexGroup g(nullptr, QString(), 0, services());
    for (const char *text : {"a", "B", "A", "b"})
        g.AppendString(QString::fromLatin1(text));
    EXPECT_EQ(g.Labels(), QStringList({"a", "B"}));
    const std::int32_t indices[] = {0, 1, 0, 1};
    for (std::int32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(g.GetLabelIndex(i), indices[i - 1]) << i;
    EXPECT_EQ(g.AppendString(QString()), 5);
    EXPECT_TRUE(g.IsMissing(5));
    EXPECT_EQ(g.GetLabelCount(), 2);
    // The exact lookup takes the last equal label.
    g.Labels() << QStringLiteral("a");
    EXPECT_EQ(g.IndexOfLabel(QStringLiteral("a")), 2);
    EXPECT_EQ(g.IndexOfLabel(QStringLiteral("A")), -1);
    EXPECT_EQ(g.FindLabel(QStringLiteral("A")), 0);
}

// A label is written between double quotes on one line of the data file:
// quotes inside it become single quotes, and line ends and tabs blanks.
TEST_F(VexGroupTest, LabelsStayOnOneLineOfTheDataFile)
{
    const struct
    {
        const char *typed;
        const char *label;
    } cases[] = {
        {"He said \"hi\"", "He said 'hi'"},
        {"two\r\nlines", "two  lines"},
        {"a\rb\nc", "a b c"},
        {"tab\there", "tab here"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TVexGroup g(nullptr, QString(), 0, services());
        g.SetAsString(1, QString::fromLatin1(c.typed));
        EXPECT_EQ(g.Labels(), QStringList({QString::fromLatin1(c.label)}));
        TVexLabel l(nullptr, QString(), 0, services());
        l.SetAsString(1, QString::fromLatin1(c.typed));
        EXPECT_EQ(l.GetFileText(1), QLatin1Char('"') + QString::fromLatin1(c.label) + QLatin1Char('"'));
    }
}

TEST_F(VexGroupTest, FileTokensArePositionsOfLabels)
{
    const struct
    {
        const char *token;
        std::optional<std::int32_t> index; // nullopt: missing
    } cases[] = {
        {"1", 1}, {"0", 0}, {"2", std::nullopt}, {"-1", std::nullopt}, {".", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        TVexGroup g(nullptr, QString(), 0, services());
        Fill(g, {"x", "y"}, {});
        g.SetFileText(1, QString::fromLatin1(c.token));
        ASSERT_EQ(g.GetCount(), 1);
        if (c.index)
            EXPECT_EQ(g.GetLabelIndex(1), *c.index);
        else
            EXPECT_TRUE(g.IsMissing(1));
    }
    TVexGroup g(nullptr, QString(), 0, services());
    Fill(g, {"x", "y"}, {});
    try {
        g.SetFileText(1, QStringLiteral("y"));
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'y' is not a valid integer value"));
    }
    EXPECT_THROW(g.SetFileText(1, QString()), EErrorReadingVexFile);
}

TEST_F(VexGroupTest, TextsOfACase)
{
    TVexGroup g(nullptr, QString(), 0, services());
    Fill(g, {"1,5", "abc"}, {0, 1, MissingInt, BlankInt});
    EXPECT_EQ(g.GetCellText(1), QStringLiteral("1"));
    EXPECT_EQ(g.GetFileText(1), QStringLiteral("0"));
    EXPECT_EQ(g.GetFileText(2), QStringLiteral("1"));
    EXPECT_EQ(g.GetAsString(2), QStringLiteral("abc"));
    EXPECT_EQ(g.GetDisplayText(2), QStringLiteral("abc"));
    for (std::int32_t i = 3; i <= 4; ++i) {
        EXPECT_EQ(g.GetFileText(i), QStringLiteral("."));
        EXPECT_EQ(g.GetCellText(i), QString());
        EXPECT_EQ(g.GetAsString(i), QString());
    }
    EXPECT_EQ(g.GetAsInteger(3), MissingInt);
    EXPECT_EQ(g.GetAsInteger(4), BlankInt);
    EXPECT_EQ(g.GetAsFloat(3), MissingValue);
    EXPECT_EQ(g.GetAsFloat(4), BlankValue);
    EXPECT_EQ(g.GetAsFloat(2), NonNumericValue);
    EXPECT_EQ(std::get<QString>(g.GetAsVariant(2)), QStringLiteral("abc"));
    // The label's number in the variable's notation.
    EXPECT_EQ(g.GetAsFloat(1), NonNumericValue);
    TPinnedServices comma(PinnedFormats::CommaDecimal());
    g.SetServices(comma.get());
    EXPECT_EQ(g.GetAsFloat(1), 1.5);
}

// A marker stands for a missing or blank case, never for a label; a position
// that names no label (or a number beyond the integers) makes the case missing.
TEST_F(VexGroupTest, MarkersAndPositionsOutsideTheLabelsNeverNameALabel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char *name;
        double value;
        std::int32_t stored;
    } floats[] = {
        {"MissingValue", MissingValue, MissingInt},
        {"BlankValue", BlankValue, BlankInt},
        {"MissingInt", double(MissingInt), MissingInt},
        {"BlankInt", double(BlankInt), BlankInt},
        {"a position", 2, 2},
        {"half, to even", 1.5, 2},
        {"half, to even below", 0.5, 0},
        {"past the labels", 3, MissingInt},
        {"negative", -1, MissingInt},
        {"beyond the integers", 1e300, MissingInt},
        {"not a number", nan, MissingInt},
    };
    for (const auto &c : floats) {
        SCOPED_TRACE(c.name);
        TVexGroup g(nullptr, QString(), 0, services());
        Fill(g, {"x", "y", "z"}, {0});
        EXPECT_NO_THROW(g.SetAsFloat(3, c.value));
        EXPECT_EQ(g.GetCount(), 3);
        EXPECT_EQ(g.GetLabelIndex(3), c.stored);
        EXPECT_TRUE(g.IsMissing(2));
    }
    const struct
    {
        std::int32_t value;
        std::int32_t stored;
    } integers[] = {
        {MissingInt, MissingInt}, {BlankInt, BlankInt}, {0, 0}, {2, 2}, {3, MissingInt}, {-5, MissingInt},
    };
    for (const auto &c : integers) {
        SCOPED_TRACE(c.value);
        TVexGroup g(nullptr, QString(), 0, services());
        Fill(g, {"x", "y", "z"}, {});
        g.SetAsInteger(1, c.value);
        EXPECT_EQ(g.GetLabelIndex(1), c.stored);
        EXPECT_EQ(g.AppendInteger(c.value), 2);
        EXPECT_EQ(g.GetLabelIndex(2), c.stored);
    }
}

TEST_F(VexGroupTest, SortingOrdersLabelsByNumberOrText)
{
    const struct
    {
        const char *name;
        QStringList labels;
        QStringList sorted;
        QStringList cases; // after the sort
    } cases[] = {
        {"numbers", {"10", "9", "100"}, {"9", "10", "100"}, {"9", "10", "10", "100", "."}},
        {"texts, case ignored", {"b", "A", "c"}, {"A", "b", "c"}, {"A", "b", "b", "c", "."}},
        {"some texts: all as texts", {"10", "9", "x"}, {"10", "9", "x"}, {"10", "10", "9", "x", "."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TVexGroup g(nullptr, QString(), 0, services());
        Fill(g, c.labels, {0, 1, 2, MissingInt, 0});
        g.SortWithIndex(nullptr, 1, g.GetCount(), true);
        EXPECT_EQ(g.Labels(), c.sorted);
        EXPECT_EQ(CaseTexts(g), c.cases);
    }
}

// Labels that differ only by case are two subgroups; sorting must map each
// label to itself, not to the first label equal to it but for case.
TEST_F(VexGroupTest, SortingKeepsLabelsThatDifferOnlyByCaseApart)
{
    TVexGroup g(nullptr, QString(), 0, services());
    Fill(g, {"b", "a", "A", "B"}, {0, 1, 2, 3, 2, 1});
    THugeLongIntArray perm(g.GetCount());
    g.SortWithIndex(&perm, 1, g.GetCount(), true);
    ASSERT_EQ(g.GetLabelCount(), 4);
    EXPECT_TRUE(LabelText::SameIgnoringCase(g.GetLabel(0), QStringLiteral("a")));
    EXPECT_TRUE(LabelText::SameIgnoringCase(g.GetLabel(2), QStringLiteral("b")));
    // Every case keeps its own label text.
    const QStringList before = {"b", "a", "A", "B", "A", "a"};
    for (std::int32_t i = 1; i <= g.GetCount(); ++i)
        EXPECT_EQ(g.GetAsString(i), before[perm.GetItem(i)]) << i;
    QStringList labels = g.Labels();
    labels.removeDuplicates();
    EXPECT_EQ(labels.size(), 4);
}

// The lookup of a text among the labels is kept between calls; whatever
// changes the labels must be seen by the next lookup, which still finds the
// first label equal to the text but for case.
TEST_F(VexGroupTest, TextLookupFollowsEveryChangeOfTheLabels)
{
    const TVariableServices *pinnedServices = services();
    const struct
    {
        const char *name;
        std::function<void(TVexGroup &)> change;
        const char *text;
        int index;  // of the label case 4 takes
        int labels; // afterwards
    } cases[] = {
        {"nothing changed", [](TVexGroup &) {}, "GAMMA", 1, 3},
        {"a new text", [](TVexGroup &) {}, "delta", 3, 4},
        {"labels set whole", [](TVexGroup &g) { g.Labels() = QStringList({"gamma", "alpha"}); }, "ALPHA", 1, 2},
        {"labels equal but for case: the first", [](TVexGroup &g) { g.Labels() = QStringList({"a", "b", "A"}); },
         "A", 0, 3},
        {"a label appended through the list", [](TVexGroup &g) { g.Labels() << QStringLiteral("delta"); }, "Delta",
         3, 4},
        {"labels sorted", [](TVexGroup &g) { g.SortWithIndex(nullptr, 1, g.GetCount(), true); }, "gamma", 2, 3},
        {"unused labels removed",
         [](TVexGroup &g) {
             g.SetMissing(2);
             g.RemoveUnusedLabels();
         },
         "alpha", 1, 2},
        {"another subgroup variable assigned",
         [pinnedServices](TVexGroup &g) {
             TVexGroup other(nullptr, QString(), 0, pinnedServices);
             other.SetAsString(1, QStringLiteral("gamma"));
             g.Assign(other);
         },
         "Gamma", 0, 1},
        {"loaded from a stream",
         [pinnedServices](TVexGroup &g) {
             TVexGroup other(nullptr, QString(), 0, pinnedServices);
             other.SetAsString(1, QStringLiteral("gamma"));
             other.SetAsString(2, QStringLiteral("zeta"));
             QBuffer buffer;
             buffer.open(QIODevice::ReadWrite);
             other.SaveToStream(buffer);
             buffer.seek(0);
             g.LoadFromStream(buffer);
         },
         "gamma", 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TVexGroup g(nullptr, QString(), 0, services());
        for (const char *text : {"beta", "gamma", "alpha"})
            g.AppendString(QString::fromLatin1(text));
        c.change(g);
        g.SetAsString(4, QString::fromLatin1(c.text));
        const TVexGroup &read = g;
        EXPECT_EQ(read.GetLabelIndex(4), c.index);
        EXPECT_EQ(read.GetLabelCount(), c.labels);
        EXPECT_EQ(read.FindLabel(QString::fromLatin1(c.text)), c.index);
    }
}

TEST_F(VexGroupTest, UnusedLabelsAreRemovedAndTheCasesRenumbered)
{
    TVexGroup g(nullptr, QString(), 0, services());
    Fill(g, {"x", "y", "z"}, {0, 2, MissingInt, 2, BlankInt});
    g.RemoveUnusedLabels();
    EXPECT_EQ(g.Labels(), QStringList({"x", "z"}));
    EXPECT_EQ(CaseTexts(g), QStringList({"x", "z", ".", "z", "_"}));
    EXPECT_EQ(g.GetLabelIndex(2), 1);
    g.SetMissing(1);
    g.PackLabels();
    EXPECT_EQ(g.Labels(), QStringList({"z"}));
    EXPECT_EQ(g.GetLabelIndex(4), 0);
}

TEST_F(VexGroupTest, CalendarKindsGiveTheirLabelsInCalendarOrder)
{
    TVexWOY weeks(nullptr, QString(), 0, services());
    FillValues(weeks, {3, 53, std::nullopt});
    TVexGroup fromWeeks(nullptr, QString(), 0, services());
    fromWeeks.Assign(weeks);
    ASSERT_EQ(fromWeeks.GetLabelCount(), 53);
    EXPECT_EQ(fromWeeks.GetLabel(0), QStringLiteral("1"));
    EXPECT_EQ(fromWeeks.GetLabel(51), QStringLiteral("52"));
    EXPECT_EQ(fromWeeks.GetLabel(52), QStringLiteral("53"));
    EXPECT_EQ(fromWeeks.GetLabelIndex(1), 2);
    EXPECT_EQ(fromWeeks.GetLabelIndex(2), 52);
    EXPECT_TRUE(fromWeeks.IsMissing(3));

    TVexDOY days(nullptr, QString(), 0, services());
    FillValues(days, {366});
    TVexGroup fromDays(nullptr, QString(), 0, services());
    fromDays.Assign(days);
    EXPECT_EQ(fromDays.GetLabelCount(), 366);
    EXPECT_EQ(fromDays.GetLabelIndex(1), 365);

    for (const auto &fixture : PinnedFormats::All()) {
        SCOPED_TRACE(fixture.name);
        TPinnedServices pinnedHere(fixture.settings);
        TVexDOW weekdays(nullptr, QString(), 6, pinnedHere.get());
        weekdays.SetAsInteger(1, 7);
        weekdays.SetBlank(2);
        weekdays.SetAsInteger(3, 1);
        weekdays.SetBlank(2);
        TVexGroup fromWeekdays(nullptr, QString(), 0, pinnedHere.get());
        fromWeekdays.Assign(weekdays);
        ASSERT_EQ(fromWeekdays.GetLabelCount(), 7);
        EXPECT_EQ(fromWeekdays.GetLabel(0), fixture.settings.LongDayName(2)); // Monday
        EXPECT_EQ(fromWeekdays.GetLabel(6), fixture.settings.LongDayName(1)); // Sunday
        EXPECT_EQ(fromWeekdays.GetLabelIndex(1), 6);
        EXPECT_TRUE(fromWeekdays.IsMissing(2));
        EXPECT_EQ(fromWeekdays.GetLabelIndex(3), 0);
        EXPECT_EQ(fromWeekdays.GetCapacity(), 6);

        TVexMOY months(nullptr, QString(), 0, pinnedHere.get());
        months.SetAsInteger(1, 12);
        TVexGroup fromMonths(nullptr, QString(), 0, pinnedHere.get());
        fromMonths.Assign(months);
        ASSERT_EQ(fromMonths.GetLabelCount(), 12);
        EXPECT_EQ(fromMonths.GetLabel(11), fixture.settings.LongMonthName(12));
        EXPECT_EQ(fromMonths.GetLabelIndex(1), 11);
    }
}

TEST_F(VexGroupTest, OtherVariablesAddTheirTextsToTheLabels)
{
    TVexLabel names(nullptr, QStringLiteral("Site"), 0, services());
    names.SetAsString(1, QStringLiteral("north"));
    names.SetAsString(2, QStringLiteral("South"));
    names.SetBlank(3);
    names.SetAsString(4, QStringLiteral("NORTH"));
    TVexGroup g(nullptr, QString(), 0, services());
    Fill(g, {"South"}, {});
    g.SetFilterOp(foEqual);
    g.Assign(names);
    EXPECT_EQ(g.Labels(), QStringList({"South", "north"}));
    EXPECT_EQ(CaseTexts(g), QStringList({"north", "South", ".", "north"}));
    EXPECT_EQ(g.GetName(), QStringLiteral("Site"));
    EXPECT_EQ(g.GetFilterOp(), foNone);

    TVexGroup copy(nullptr, QString(), 0, services());
    copy.Assign(g);
    EXPECT_EQ(copy.Labels(), g.Labels());
    EXPECT_EQ(CaseTexts(copy), CaseTexts(g));
}

TEST_F(VexGroupTest, FilterComparesTextsIgnoringCase)
{
    const struct
    {
        TFilterOp op;
        const char *filter;
        const char *text;
        bool removed;
    } cases[] = {
        {foEqual, "APPLE", "apple", false},   {foEqual, "apple", "pear", true},
        {foNotEqual, "Apple", "apple", true}, {foGreater, "b", "C", false},
        {foLess, "b", "C", true},             {foGreaterEqual, "b", "B", false},
        {foLessEqual, "b", "a", false},       {foContains, "cat", "Concatenate", false},
        {foContains, "cat", "CAT", false},    {foContains, "cat", "dog", true},
        {foNotContains, "cat", "dog", false}, {foNotContains, "cat", "concat", true},
        {foNone, "x", "y", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(FilterOpNames[c.op].toStdString()) + " " + c.filter + " " + c.text);
        TVexGroup g(nullptr, QString(), 0, services());
        g.SetAsString(1, QString::fromLatin1(c.text));
        g.SetFilterOp(c.op);
        g.SetFilterValue(QString::fromLatin1(c.filter));
        EXPECT_EQ(g.IsFilteredOut(1), c.removed);
        EXPECT_EQ(g.GetFilterValueText(), QString::fromLatin1(c.filter));
        TVexLabel l(nullptr, QString(), 0, services());
        l.SetAsString(1, QString::fromLatin1(c.text));
        l.SetFilterOp(c.op);
        l.SetFilterValue(QString::fromLatin1(c.filter));
        EXPECT_EQ(l.IsFilteredOut(1), c.removed);
    }
}

TEST_F(VexGroupTest, StreamCarriesTheLabels)
{
    TVexGroup g(nullptr, QString(), 0, services());
    Fill(g, {"x", "y"}, {1, MissingInt, 0});
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        g.SaveToStream(buffer);
    }
    TVexGroup w(nullptr, QString(), 0, services());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    w.LoadFromStream(buffer);
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_EQ(w.Labels(), g.Labels());
    EXPECT_EQ(CaseTexts(w), QStringList({"y", ".", "x"}));

    // A case naming a label the stream does not hold: refused, nothing changed.
    TVexGroup bad(nullptr, QString(), 0, services());
    Fill(bad, {"x", "y"}, {1});
    bad.Labels() = QStringList({"only"});
    QByteArray badBytes;
    {
        QBuffer out(&badBytes);
        out.open(QIODevice::WriteOnly);
        bad.SaveToStream(out);
    }
    TVexGroup kept(nullptr, QString(), 0, services());
    Fill(kept, {"k"}, {0});
    QBuffer in(&badBytes);
    in.open(QIODevice::ReadOnly);
    EXPECT_THROW(kept.LoadFromStream(in), EVexDataCorrupt);
    EXPECT_EQ(kept.Labels(), QStringList({"k"}));
    EXPECT_EQ(CaseTexts(kept), QStringList({"k"}));
}

TEST_F(VexGroupTest, SubgroupingRemembersItsSource)
{
    TListOwner owner;
    TVexLabel first(&owner, QString(), 0, services());
    TVexLabel second(&owner, QString(), 0, services());
    second.SetAsString(1, QStringLiteral("p"));
    owner.Variables = {&first, &second};
    TVexTempGroup temp(&owner, QString(), 0, services());
    temp.Assign(second);
    EXPECT_EQ(temp.GetSourceIndex(), 2);
    EXPECT_EQ(temp.GetSourceVariable(), &second);
    EXPECT_EQ(temp.Labels(), QStringList({"p"}));
    EXPECT_STREQ(temp.ClassName(), "TVexTempGroup");

    TVexTempGroup again(&owner, QString(), 0, services());
    again.Assign(temp);
    EXPECT_EQ(again.GetSourceIndex(), 2);

    TVexLabel stranger(nullptr, QString(), 0, services());
    again.SetSourceVariable(&stranger);
    EXPECT_EQ(again.GetSourceIndex(), 2);
    again.SetSourceVariable(&first);
    EXPECT_EQ(again.GetSourceIndex(), 1);
    again.SetSourceIndex(3);
    EXPECT_EQ(again.GetSourceVariable(), nullptr);
    again.Assign(stranger);
    EXPECT_EQ(again.GetSourceIndex(), 0);

    again.SetDateSummary(dsWeekOfYear);
    EXPECT_EQ(DateSummaryNames[again.GetDateSummary()], QStringLiteral("WOY"));
    EXPECT_EQ(DateSummaryNames[dsNone], QString());
}

TEST_F(VexGroupTest, LabelComparisons)
{
    const QStringList labels = {"10", "9.5", "b", "B"};
    EXPECT_GT(CompareLabelsNumeric(labels, 0, 1, PinnedFormats::English()), 0);
    EXPECT_LT(CompareLabelsText(labels, 0, 1), 0);
    EXPECT_EQ(CompareLabelsText(labels, 2, 3), 0);
    EXPECT_TRUE(LabelText::SameIgnoringCase(labels[2], labels[3]));
    EXPECT_TRUE(AllLabelsNumeric(labels.mid(0, 2), PinnedFormats::English()));
    EXPECT_FALSE(AllLabelsNumeric(labels.mid(0, 2), PinnedFormats::CommaDecimal()));
    EXPECT_FALSE(AllLabelsNumeric(labels, PinnedFormats::English()));
    EXPECT_FALSE(AllLabelsNumeric({}, PinnedFormats::English()));
}

} // namespace
