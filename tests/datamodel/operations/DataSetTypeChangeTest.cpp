#include "DataSetTestSupport.h"

#include "operations/DataSetTypeChange.h"
#include "variables/VexCircular.h"
#include "variables/VexLunar.h"

#include "interaction/MessageDialogs.h"
#include "settings/AppSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TypeChangeTest : public DataSetTest
{
protected:
    TVexCircular *Circular(int Index) const { return dynamic_cast<TVexCircular *>(ds.GetVariable(Index)); }
    QStringList MessageTexts() { return host.ui().messageTexts(); }
};

struct TWarningCase
{
    const char *Name;
    TVexVarType From;
    TVexVarType To;
    bool WithData;
    bool Warns;
};

// The pairs and their mirror images that the incompatible list holds, or
// leaves out on purpose.
const TWarningCase WarningCases[] = {
    {"TimeToWeekdayWithData", vtTime, vtDayOfWeek, true, true},
    {"EmptyTimeToWeekday", vtTime, vtDayOfWeek, false, false},
    {"WeekdayToDayOfYear", vtDayOfWeek, vtDayOfYear, true, true},
    {"DayOfYearToWeekday", vtDayOfYear, vtDayOfWeek, true, false},
    {"MonthToWeek", vtMonthOfYear, vtWeekOfYear, true, false},
    {"LinearToDate", vtLinear, vtDate, true, true},
    {"AnglesToLinear", vtAngles, vtLinear, true, false},
    {"PercentToDate", vtCircPercent, vtDate, true, true},
};

TEST_F(TypeChangeTest, IncompatibleConversionWarnsOnceAndConvertsAnyway)
{
    for (const TWarningCase &row : WarningCases) {
        SCOPED_TRACE(row.Name);
        ds.Clear();
        host.ui().clearMessages();
        TVexVariable *v = ds.AddVariable(row.From, QStringLiteral("V"), -1, 3);
        if (row.WithData)
            v->SetAsInteger(1, 2);
        ds.ChangeVarType(1, row.To, true, false, -1, 100);
        EXPECT_EQ(ds.GetVariable(1)->GetVarType(), row.To);
        EXPECT_EQ(ds.GetVariable(1)->GetName(), QStringLiteral("V"));
        EXPECT_EQ(ds.GetVariable(1)->GetCount(), 3);
        if (row.Warns) {
            ASSERT_EQ(MessageTexts().size(), 1);
            EXPECT_EQ(MessageTexts()[0], IncompatibleConversionText(row.From, row.To));
            EXPECT_EQ(host.ui().messages()[0].iniKey, QStringLiteral("TypeConvCompat"));
        } else {
            EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(QStringLiteral(" | ")).toStdString();
        }
    }
}

TEST_F(TypeChangeTest, WarningNamesBothTypesAndIsSilencedByItsKey)
{
    TVexVariable *v = ds.AddVariable(vtTime, QStringLiteral("T"), -1, 1);
    v->SetAsString(1, QStringLiteral("10:00"));
    ds.ChangeVarType(1, vtDayOfWeek, false, false, -1, 100);
    EXPECT_TRUE(MessageTexts().isEmpty());

    EXPECT_EQ(IncompatibleConversionText(vtTime, vtDayOfWeek),
              QStringLiteral("Invalid data conversion\r\n\r\nWarning - you are attempting to convert between two "
                             "incompatible data types ('Time' and 'Day of week'). The results may not make sense. "
                             "Choose Edit|Undo if the results are not acceptable."));
    settings.store().WriteBool(SettingsNames::DialogsSection, QStringLiteral("TypeConvCompat"), false);
    ds.ChangeVarType(1, vtTime, true, false, -1, 100);
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_EQ(ds.GetVariable(1)->GetVarType(), vtTime);
}

TEST_F(TypeChangeTest, EveryReferenceMovesToTheReplacement)
{
    AddLinear(QStringLiteral("A"), {1, 2, 3});
    AddLinear(QStringLiteral("B"), {10, 20, 30});
    TVexVariable *old = ds.GetVariable(2);
    ds.SetSelectedVariable(old);
    ds.SetSecondVariable(old);
    ds.SetWeightVariable(old);
    ds.ChangeVarType(2, vtAngles, false, false, -1, 100);
    TVexVariable *fresh = ds.GetVariable(2);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetVarType(), vtAngles);
    EXPECT_EQ(ds.GetSelectedVariable(), fresh);
    EXPECT_EQ(ds.GetSecondVariable(), fresh);
    EXPECT_EQ(ds.GetWeightVariable(), fresh);
    EXPECT_EQ(Column(2), (QStringList{"10", "20", "30"}));
    // A reference to another variable stays where it was.
    ds.SetSelectedVariable(ds.GetVariable(1));
    ds.ChangeVarType(2, vtLinear, false, false, -1, 100);
    EXPECT_EQ(ds.GetSelectedVariable(), ds.GetVariable(1));
    EXPECT_EQ(ds.GetWeightVariable(), ds.GetVariable(2));
}

TEST_F(TypeChangeTest, NonNumericReplacementEndsTheVectorPair)
{
    TVexFloat *a = AddLinear(QStringLiteral("A"), {1, 2});
    AddLinear(QStringLiteral("B"), {3, 4});
    a->SetPairIndex(2);
    ds.ChangeVarType(2, vtLabel, false, false, -1, 100);
    EXPECT_EQ(a->GetPairIndex(), 0);
    EXPECT_NO_THROW(a->GetPairedVariable());
}

TEST_F(TypeChangeTest, IndexOutsideListAndOversizedWidthAreRefusedAndChangeNothing)
{
    AddLinear(QStringLiteral("A"), {1, 2});
    TVexVariable *before = ds.GetVariable(1);
    for (int index : {0, -1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(ds.ChangeVarType(index, vtAngles, true, false, -1, 100), EVexInvalidVarAccess);
    }
    for (double width : {720.5, 1e9, -2.0}) {
        SCOPED_TRACE(width);
        EXPECT_THROW(ds.ChangeVarType(1, vtAngles, false, true, width, 100), EVexInvalidVarAccess);
    }
    for (int type : {0, 16, 255}) {
        SCOPED_TRACE(type);
        try {
            ds.ChangeVarType(1, type, true, false, -1, 100);
            ADD_FAILURE() << "no error";
        } catch (const EVexUnknownVariableType &e) {
            EXPECT_EQ(e.message(), QStringLiteral("An unknown variable type has been encountered."));
        }
    }
    EXPECT_EQ(ds.GetVariable(1), before);
    EXPECT_EQ(ds.GetVariableCount(), 1);
    EXPECT_EQ(Column(1), (QStringList{"1", "2"}));
    // 720 is the largest width taken; a whole multiple of the circle, it
    // stays as given (declared grouped although the data look continuous).
    host.ui().queueAnswer(mrYes);
    ds.ChangeVarType(1, vtAngles, false, true, 720, 100);
    EXPECT_DOUBLE_EQ(Circular(1)->GetGroupWidth(), 720);
}

TEST(TypeChangeWidth, WidthIsMadeToDivideTheCircle)
{
    // 360 / round(360 / w), ties to even: 360 / 7 for 50; 360 / 2 for 144 (2.5 rounds to 2).
    EXPECT_DOUBLE_EQ(WidthDividingCircle(50), 360.0 / 7);
    EXPECT_DOUBLE_EQ(WidthDividingCircle(144), 180);
    EXPECT_DOUBLE_EQ(WidthDividingCircle(45), 45);
    EXPECT_DOUBLE_EQ(WidthDividingCircle(0), 0);
    EXPECT_DOUBLE_EQ(WidthDividingCircle(700), 360);
}

struct TGroupingCase
{
    const char *Name;
    std::vector<double> Values;
    bool Grouped;
    double Width;
    std::vector<int> Answers;
    int Questions;
    double ExpectedWidth;
};

TEST_F(TypeChangeTest, GroupingFollowsTheAnswers)
{
    const TGroupingCase cases[] = {
        // Every gap a multiple of 45: the estimate 45; 50 becomes 360 / 7,
        // which the data do not fit; Yes takes the estimate.
        {"MisfitYesTakesEstimate", {0, 45, 90, 180}, true, 50, {mrYes}, 1, 45},
        {"MisfitNoKeepsDividedWidth", {0, 45, 90, 180}, true, 50, {mrNo}, 1, 360.0 / 7},
        {"FittingWidthAsksNothing", {0, 90, 180}, true, 45, {}, 0, 45},
        // Continuous data: asked first; No leaves them ungrouped.
        {"ContinuousNo", {1.5, 2.25, 100.125}, true, 10, {mrNo}, 1, 0},
        {"ContinuousYesThenKeep", {1.5, 2.25, 100.125}, true, 10, {mrYes, mrNo}, 2, 10},
        {"NotGrouped", {0, 45, 90}, false, 45, {}, 0, 0},
    };
    for (const TGroupingCase &row : cases) {
        SCOPED_TRACE(row.Name);
        ds.Clear();
        host.ui().clearMessages();
        TVexVariable *v = ds.AddVariable(vtLinear, QStringLiteral("G"), -1, -1);
        for (size_t i = 0; i < row.Values.size(); ++i)
            v->SetAsFloat(std::int32_t(i + 1), row.Values[i]);
        for (int answer : row.Answers)
            host.ui().queueAnswer(answer);
        ds.ChangeVarType(1, vtAngles, false, row.Grouped, row.Width, 100);
        EXPECT_EQ(MessageTexts().size(), row.Questions);
        EXPECT_DOUBLE_EQ(Circular(1)->GetGroupWidth(), row.ExpectedWidth);
        EXPECT_TRUE(Circular(1)->GetGroupingConfirmed());
    }
}

TEST_F(TypeChangeTest, GroupingQuestionsNameVariableAndWidths)
{
    TVexVariable *v = ds.AddVariable(vtLinear, QStringLiteral("Wind"), -1, -1);
    for (std::int32_t i = 1; i <= 4; ++i)
        v->SetAsFloat(i, (i - 1) * 45.0);
    ds.ChangeVarType(1, vtAngles, false, true, 50, 100);
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_EQ(MessageTexts()[0],
              QStringLiteral("Confirm data grouping\r\n\r\nThe data in variable \"Wind\" do not appear to fit the "
                             "requested group width of 51.4285714285714. A value of 45 seems to be a better fit. "
                             "\r\n\r\nChange the group width to 45?"));

    ds.Clear();
    host.ui().clearMessages();
    v = ds.AddVariable(vtLinear, QStringLiteral("Cont"), -1, -1);
    v->SetAsFloat(1, 1.5);
    v->SetAsFloat(2, 7.25);
    ds.ChangeVarType(1, vtAngles, false, true, 15, 100);
    ASSERT_GE(MessageTexts().size(), 1);
    EXPECT_EQ(MessageTexts()[0],
              QStringLiteral("Confirm data grouping\r\n\r\nThe data in variable \"Cont\" appear to be continuous, "
                             "not grouped. \r\n\r\nAre you sure you want to declare these data grouped?"));
}

TEST_F(TypeChangeTest, WidthMinusOneKeepsTheConversionsGrouping)
{
    AddLinear(QStringLiteral("A"), {1.5, 2.25});
    ds.ChangeVarType(1, vtAngles, false, true, -1, 100);
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_FALSE(Circular(1)->GetGroupingConfirmed());
}

TEST_F(TypeChangeTest, LunarTimeZoneGivenBecomesTheDataSetsDefault)
{
    ds.SetLunarTimeZone(0);
    ds.AddVariable(vtDate, QStringLiteral("D1"), -1, 2);
    ds.AddVariable(vtDate, QStringLiteral("D2"), -1, 2);
    ds.ChangeVarType(1, vtLunar, false, false, -1, 120);
    EXPECT_EQ(dynamic_cast<TVexLunar *>(ds.GetVariable(1))->GetTimeZone(), 120);
    EXPECT_EQ(ds.GetLunarTimeZone(), 120);
    ds.ChangeVarType(2, vtLunar, false, false, -1, 100);
    EXPECT_EQ(dynamic_cast<TVexLunar *>(ds.GetVariable(2))->GetTimeZone(), 120);
    EXPECT_EQ(ds.GetLunarTimeZone(), 120);
}

TEST_F(TypeChangeTest, TransformAllTouchesAnglesOnlyForRadians)
{
    AddAngles(QStringLiteral("Ang"), {1, 2});
    AddLinear(QStringLiteral("Lin"), {9, 99});
    ds.AddVariable(vtAxial, QStringLiteral("Ax"), -1, -1)->SetAsFloat(1, 1);
    ds.TransformVariables(-1, 2, false);
    EXPECT_EQ(Column(1), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(2), (QStringList{"0.954243", "1.99564"}));
    EXPECT_EQ(Column(3), (QStringList{"1"}));

    ds.TransformVariables(-1, 1, false);
    // 1 radian = 57.2957795130823 degrees.
    EXPECT_NEAR(ds.GetVariable(1)->GetAsFloat(1), 57.295779513082320877, 1e-12);
    EXPECT_NEAR(ds.GetVariable(3)->GetAsFloat(1), 57.295779513082320877, 1e-12);
    EXPECT_NEAR(ds.GetVariable(2)->GetAsFloat(1), std::log10(9.0) * 57.295779513082320877, 1e-12);
}

TEST_F(TypeChangeTest, TransformOneVariableLeavesOtherKindsAlone)
{
    TVexVariable *t = ds.AddVariable(vtTime, QStringLiteral("T"), -1, -1);
    t->SetAsFloat(1, 1);
    AddLinear(QStringLiteral("Lin"), {0, 3});
    ds.TransformVariables(1, 1, false);
    EXPECT_EQ(Column(1), (QStringList{"1"}));
    // log(x + 1).
    ds.TransformVariables(2, 3, true);
    EXPECT_NEAR(ds.GetVariable(2)->GetAsFloat(1), 0, 1e-15);
    EXPECT_NEAR(ds.GetVariable(2)->GetAsFloat(2), std::log(4.0), 1e-15);
    EXPECT_NO_THROW(ds.TransformVariables(7, 1, false));
}

} // namespace
