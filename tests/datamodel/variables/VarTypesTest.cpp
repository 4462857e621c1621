/*
 * Checks that type names, type codes and variable classes agree with one another. The first tests
 * look up names in both directions and read the filter operator names. The factory tests then
 * create variables by code and by class name, and compare class, type code, name and capacity.
 * They also confirm that codes and class names with no creatable kind give an empty result. The
 * last test pins the class table to the order of the codes, so that a code can serve as its index.
 */
#include "VariableTestSupport.h"

#include "variables/VarTypes.h"
#include "variables/VariableFactory.h"
#include "variables/VexCircular.h"

#include <gtest/gtest.h>

namespace {

TEST(VarTypesTest, NameLookupIgnoresCaseAndNeedsTheWholeName)
{
    // "Angle" and "Angles " differ from "Angles" by one character each, so neither a beginning nor
    // a trailing space is accepted as a match.
    const struct
    {
        const char *text;
        TVexVarType code;
    } cases[] = {
        {"circ. percentage", vtCircPercent},
        {"CIRC. PROPORTIONAL", vtCircProport},
        {"Angles", vtAngles},
        {"Angle", vtUnknown},
        {"", vtUnknown},
        {"linear", vtLinear},
        {"Lunar", vtLunar},
        {"Compass direction", vtCompass},
        {"Day of Week", vtDayOfWeek},
        {"Angles ", vtUnknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VarTypeFromName(QString::fromUtf8(c.text)), c.code);
    }
}

TEST(VarTypesTest, EveryNameReadsBackAsItsCode)
{
    // Two codes sharing one name would fail here, because the lookup can give back only one of
    // them.
    for (int code = 0; code < VarTypeCount; ++code)
        EXPECT_EQ(VarTypeFromName(VarTypeNames[size_t(code)]), code) << code;
}

TEST(VarTypesTest, FilterOperatorNames)
{
    EXPECT_EQ(FilterOpNames[foNone], QString());
    EXPECT_EQ(FilterOpNames[foGreaterEqual], QStringLiteral(">="));
    EXPECT_EQ(FilterOpNames[foNotContains], QStringLiteral("does not contain"));
}

class VariableFactoryTest : public VariableTest
{
};

TEST_F(VariableFactoryTest, TypeCodesMakeTheirClassesNamedAfterTheType)
{
    const struct
    {
        int code;
        const char *className;
        bool circular;
        bool axial;
    } kinds[] = {
        {vtAngles, "TVexAngles", true, false},   {vtAxial, "TVexAxial", true, true},
        {vtCircProport, "TVexCircProport", true, false}, {vtCircPercent, "TVexCircPercent", true, false},
        {vtTime, "TVexTime", true, false},       {vtDate, "TVexDate", false, false},
        {vtLinear, "TVexFloat", false, false},   {vtDayOfWeek, "TVexDOW", true, false},
        {vtMonthOfYear, "TVexMOY", true, false}, {vtWeekOfYear, "TVexWOY", true, false},
        {vtDayOfYear, "TVexDOY", true, false},   {vtCompass, "TVexCompass", true, false},
        {vtLabel, "TVexLabel", false, false},    {vtSubgroup, "TVexGroup", false, false},
        {vtLunar, "TVexLunar", true, false},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.className);
        // With an empty name the factory falls back on the type's own name, which the GetName
        // check below relies on.
        const auto byCode = CreateVariable(k.code, nullptr, QString(), 3, services());
        ASSERT_TRUE(byCode);
        EXPECT_STREQ(byCode->ClassName(), k.className);
        EXPECT_EQ(byCode->GetVarType(), k.code);
        EXPECT_EQ(byCode->GetName(), VarTypeNames[size_t(k.code)]);
        EXPECT_EQ(byCode->GetCapacity(), 3);
        // The cast gives null for kinds such as dates and labels, so the axial flag is asked of
        // circular variables alone.
        const auto *circular = dynamic_cast<const TVexCircular *>(byCode.get());
        EXPECT_EQ(circular != nullptr, k.circular);
        if (circular) {
            EXPECT_EQ(circular->IsAxial(), k.axial);
        }

        const auto byClass =
            CreateVariableOfClass(QString::fromLatin1(k.className), nullptr, QStringLiteral("Copy"), 0, services());
        ASSERT_TRUE(byClass);
        EXPECT_EQ(byClass->GetVarType(), k.code);
        EXPECT_EQ(byClass->GetName(), QStringLiteral("Copy"));
    }
}

TEST_F(VariableFactoryTest, CodesWithoutAClassMakeNothing)
{
    // Code 0 is the unknown type and 16 lies one past the last code; -1 and 255 lie further
    // outside the table.
    for (const int code : {0, 16, -1, 255})
        EXPECT_FALSE(CreateVariable(code, nullptr, QString(), 0, services())) << code;
    EXPECT_FALSE(CreateVariableOfClass(QStringLiteral("TVexNothing")));
    // The data set's subgrouping is made by the data set alone.
    EXPECT_FALSE(CreateVariableOfClass(QStringLiteral("TVexTempGroup")));
    EXPECT_FALSE(CreateVariableOfClass(QString()));
}

TEST_F(VariableFactoryTest, TableListsTheCodesInOrder)
{
    const auto &table = VariableClassTable();
    for (int code = 0; code < VarTypeCount; ++code) {
        EXPECT_EQ(table[size_t(code)].Type, code);
        // Every kind but the unknown one is made.
        EXPECT_EQ(table[size_t(code)].Create != nullptr, code != vtUnknown) << code;
    }
}

} // namespace
