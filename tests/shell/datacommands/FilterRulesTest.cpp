/*
 * Checks the rules behind the filter and subgroup dialogs without opening a dialog. A typed value
 * goes through CheckFilterValue, which may rewrite the text or report a message, then through
 * StoreFilterChoice into the data set, and comes back through CurrentFilterChoice as the dialog
 * would show it. The order matters, since the text to store is the one the check has left behind.
 * The remaining tests cover which comparisons a variable type allows and what the subgroup dialog
 * selects at first.
 */
#include "datacommands/FilterRules.h"
#include "datacommands/SubgroupRules.h"

#include "DataSetTestSupport.h"
#include "cycles/CompassPoints.h"
#include "values/CircularUnits.h"
#include "values/TypedTimeDate.h"
#include "variables/VexGroup.h"
#include "variables/VexVariable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The label as the dialog spells it. The messages drop the "&" and the colon but keep the blank,
// which is why they speak of the 'Value ' box.
const QString ValueLabel = QStringLiteral("Val&ue: ");

// One typed value and its expected fate. An empty message means that the value is accepted; the
// stored and readBack checks then apply.
struct FilterCase
{
    const char *name;
    TVexVarType type;
    QString typed;
    QString message;  // empty: accepted
    QString written;  // the text the box holds after the check
    double stored;    // numeric value stored (NaN: a text or nothing)
    // Left empty where the text is not compared, as for weeks, weekdays and times; it does not
    // mean that an empty text is expected.
    QString readBack; // GetFilterValueText after storing
};

// NaN is unequal even to itself, so rows marked with it are recognised by std::isnan() and not by
// comparison.
const double Text = std::nan("");

class FilterRulesTest : public DataSetTest
{
protected:
    // The compass object is global. It is created only when there is none, and m_compass remembers
    // whether this fixture has to free it.
    FilterRulesTest()
    {
        if (!CompassObj())
            m_compass = CreateCompassObj();
    }
    ~FilterRulesTest() override
    {
        if (m_compass)
            FreeCompassObj();
    }
    TVexCompassObj *m_compass = nullptr;
};

TEST_F(FilterRulesTest, ValuesAreCheckedAndStoredByType)
{
    // %1 takes the typed text and %2 the limits. Both are filled in one arg() call, so a typed
    // text is not itself searched for markers.
    const QString range = QStringLiteral(
        "Invalid data\r\n\r\nThe value in the 'Value ' box (currently '%1') must be a valid number between %2 (variable "
        "'V').");
    // The expected angles follow the program's circular units: a percentage
    // times 3.6, Monday-first weekdays in seven sectors, months in 30-degree
    // sectors, a time of day as its fraction of 360 degrees, compass points
    // 22.5 degrees apart.
    const FilterCase cases[] = {
        {"percentage beyond 100", vtCircPercent, "150", range.arg("150", "0 and 100"), "150", Text, ""},
        {"percentage 50 is 180 degrees", vtCircPercent, "50", "", "50", 180, "50"},
        {"proportion beyond 1", vtCircProport, "1.5", range.arg("1.5", "0 and 1"), "1.5", Text, ""},
        {"proportion 0.25 is 90 degrees", vtCircProport, "0.25", "", "0.25", 90, "0.25"},
        {"angle beyond 360", vtAngles, "361", range.arg("361", "0 and 360"), "361", Text, ""},
        {"axial 359.5", vtAxial, "359.5", "", "359.5", 359.5, "359.5"},
        {"linear takes any number", vtLinear, "-12345.5", "", "-12345.5", -12345.5, "-12345.5"},
        {"linear refuses text", vtLinear, "abc",
         "Invalid data\r\n\r\nThe value in the 'Value ' box (currently 'abc') must be a valid number (variable 'V').",
         "abc", Text, ""},
        {"week 54 refused", vtWeekOfYear, "54", range.arg("54", "1 and 53"), "54", Text, ""},
        {"week 53", vtWeekOfYear, "53", "", "53", 53, ""},
        {"day 367 refused", vtDayOfYear, "367", range.arg("367", "1 and 366"), "367", Text, ""},
        {"day 366", vtDayOfYear, "366", "", "366", 366, ""},
        {"Sun is day 7", vtDayOfWeek, "Sun", "", "Sun", DayOfWeekToAngle(7), ""},
        {"day number 1 written as Monday", vtDayOfWeek, "1", "", "Monday", DayOfWeekToAngle(1), ""},
        {"month number 3 written as March", vtMonthOfYear, "3", "", "March", MonthToAngle(3), ""},
        {"dec matches December", vtMonthOfYear, "dec", "", "dec", MonthToAngle(12), ""},
        {"hour 7 written as 07:00", vtTime, "7", "", "07:00", 105, ""},
        {"compass NE", vtCompass, "NE", "", "NE", 45, ""},
        {"label needs text", vtLabel, "", "Please enter some text in the 'Value ' box", "", Text, ""},
        {"label text", vtLabel, "wet", "", "wet", Text, "wet"},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The scripted host lasts for the whole loop, so messages of the previous row must go
        // before this row's are counted.
        host.ui().clearMessages();
        // A fresh set for each row keeps the filter stored by one row from satisfying the checks
        // of the next.
        TVex2Dat data;
        data.SetVariableServices(&services);
        TVexVariable *v = data.AddVariable(c.type, QStringLiteral("V"), -1, -1);
        ASSERT_NE(v, nullptr);
        // A copy, because CheckFilterValue() changes the text in place: "1" for a weekday comes
        // back as "Monday", "7" for a time as "07:00".
        QString text = c.typed;
        const bool valid = CheckFilterValue(*v, text, ValueLabel, formats);
        EXPECT_EQ(text.toStdString(), c.written.toStdString());
        EXPECT_EQ(valid, c.message.isEmpty());
        if (!valid) {
            ASSERT_EQ(host.ui().messages().size(), 1) << "one message per attempt";
            EXPECT_EQ(host.ui().messages()[0].text.toStdString(), c.message.toStdString());
            // A refused value is not stored, so the rest of the loop does not apply.
            continue;
        }
        EXPECT_TRUE(host.ui().messages().isEmpty());
        // The choice is active, variable 0 in the dialog's list, comparison 2 and the checked
        // text. The data set counts variables from 1, so it reports index 1, and comparison 2
        // becomes foGreater.
        StoreFilterChoice(data, {true, 0, 2, text}, formats);
        EXPECT_TRUE(data.GetFilterActive());
        EXPECT_EQ(data.GetFilterVarIndex(), 1);
        EXPECT_EQ(v->GetFilterOp(), foGreater);
        if (!std::isnan(c.stored)) {
            // Worked values: 7 o'clock is 7/24 x 360 = 105 degrees, and NE is two compass points
            // from north, 2 x 22.5 = 45. The tolerance allows for rounding in such conversions.
            EXPECT_NEAR(VariantToDouble(v->GetFilterValue(), formats), c.stored, 1e-9);
        }
        if (!c.readBack.isEmpty()) {
            EXPECT_EQ(v->GetFilterValueText().toStdString(), c.readBack.toStdString());
        }
        // Reading the choice back must give what was stored, so that a reopened dialog shows the
        // same filter.
        const TFilterChoice shown = CurrentFilterChoice(data);
        EXPECT_TRUE(shown.Active);
        EXPECT_EQ(shown.CompType, 2);
        EXPECT_EQ(shown.Value, v->GetFilterValueText());
    }
}

TEST_F(FilterRulesTest, DateValuesAreStoredAsDates)
{
    TVexVariable *v = ds.AddVariable(vtDate, QStringLiteral("When"), -1, -1);
    QString text = QStringLiteral("1/15/2024");
    ASSERT_TRUE(CheckFilterValue(*v, text, ValueLabel, formats));
    // Comparison 0 is "equal". The text is turned into a day number here: 15 January is 14 days
    // after 1 January, 45292 + 14 = 45306.
    StoreFilterChoice(ds, {true, 0, 0, text}, formats);
    // 15 January 2024 is day 45306 after 30 December 1899 (tests/oracle/date_serial_months.txt: 45292 for 1 January 2024).
    EXPECT_DOUBLE_EQ(VariantToDouble(v->GetFilterValue(), formats), 45306);
}

TEST_F(FilterRulesTest, ContainsOnlyForLabelAndSubgroup)
{
    // Walks the type numbers from vtAngles to vtLunar, so a type added between them is tested too
    // and counts as not text unless it is named below.
    for (int type = vtAngles; type <= vtLunar; ++type) {
        SCOPED_TRACE(type);
        const bool text = type == vtLabel || type == vtSubgroup;
        EXPECT_EQ(FilterCompTypeEnabled(type, ContainsItem), text);
        EXPECT_EQ(FilterCompTypeEnabled(type, NotContainsItem), text);
        EXPECT_TRUE(FilterCompTypeEnabled(type, 5));
        // A comparison that the type does not allow falls back to 0, "equal", while one that it
        // allows, such as 3, is kept.
        EXPECT_EQ(FilterCompTypeFor(type, ContainsItem), text ? ContainsItem : 0);
        EXPECT_EQ(FilterCompTypeFor(type, 3), 3);
    }
}

TEST_F(FilterRulesTest, NoFilterStoresOnlyTheFlag)
{
    TVexVariable *v = AddAngles(QStringLiteral("A"), {10, 20});
    StoreFilterChoice(ds, {true, 0, 1, QStringLiteral("15")}, formats);
    // Switching the filter off must leave the earlier operator alone: comparison 1 was stored as
    // foNotEqual, and the 4 passed here is ignored. The user's last comparison thus survives.
    StoreFilterChoice(ds, {false, 0, 4, QStringLiteral("99")}, formats);
    EXPECT_FALSE(ds.GetFilterActive());
    EXPECT_EQ(v->GetFilterOp(), foNotEqual);
    EXPECT_FALSE(CurrentFilterChoice(ds).Active);
}

TEST_F(FilterRulesTest, SubgroupDialogPreselection)
{
    AddAngles(QStringLiteral("A"), {10, 20});
    // The variable is added without a name, so the list is compared with what GetVarName() returns
    // for it and not with a fixed text.
    ds.AddVariable(vtDate, QString(), -1, 2);
    ds.AddVariable(vtLinear, QStringLiteral("Speed"), -1, 2);
    TSubgroupChoice choice = InitialSubgroupChoice(ds);
    EXPECT_EQ(choice.Items, (QStringList{"A", ds.GetVarName(2), "Speed"}));
    EXPECT_FALSE(choice.Grouping);
    // The list counts from 0, so 1 is the date variable, the first after the angles.
    EXPECT_EQ(choice.Selected, 1) << "the first variable that is not circular";
    EXPECT_EQ(choice.DateSummary, 2);

    // An existing subgrouping overrides the default: variable 3 appears as list index 2, and its
    // own date summary replaces the preset 2.
    ds.SetSubgroupVariable(ds.GetVariable(3), dsNone);
    choice = InitialSubgroupChoice(ds);
    EXPECT_TRUE(choice.Grouping);
    EXPECT_EQ(choice.Selected, 2);
    EXPECT_EQ(choice.DateSummary, dsNone);

    // With no variable that is not circular there is nothing to prefer, and the selection falls
    // back to the first entry.
    TVex2Dat circular;
    circular.AddVariable(vtAngles, QStringLiteral("X"), -1, 1);
    circular.AddVariable(vtAxial, QStringLiteral("Y"), -1, 1);
    EXPECT_EQ(InitialSubgroupChoice(circular).Selected, 0) << "all circular: the first";
}

} // namespace
