/*
 * Connects the fixture's services to its data set, makes that set current and later puts the
 * previous one back, and fills new variables with values.
 */
#include "DialogTestData.h"

DialogDataTest::DialogDataTest()
    : m_previousCurrent(CurrentDataSet)
{
    services.Formats = &formats;
    services.Clock = &clock;
    ds.SetVariableServices(&services);
    CurrentDataSet = &ds;
}

DialogDataTest::~DialogDataTest()
{
    CurrentDataSet = m_previousCurrent;
}

TVexVariable *DialogDataTest::Add(int Type, const QString &Name, std::initializer_list<double> Values)
{
    // The case count never shrinks: with 3 cases present, 6 values ask for 6 and 2 values still
    // ask for 3.
    const std::int32_t count = std::max<std::int32_t>(ds.GetCaseCount(), std::int32_t(Values.size()));
    TVexVariable *v = ds.AddVariable(Type, Name, -1, count);
    std::int32_t i = 1;
    // Label and subgroup variables get cases but no numbers. Cases are numbered from 1.
    if (Type != vtLabel && Type != vtSubgroup)
        for (double value : Values)
            v->SetAsFloat(i++, value);
    return v;
}
