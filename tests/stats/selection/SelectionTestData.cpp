/*
 * Builds the small data sets the selection tests run on and puts the global current data set back
 * afterwards.
 */
#include "SelectionTestData.h"

#include "variables/VexCircular.h"

SelectionDataTest::SelectionDataTest()
{
    services.Formats = &formats;
    services.Clock = &clock;
    ds.SetVariableServices(&services);
}

SelectionDataTest::~SelectionDataTest()
{
    if (m_madeCurrent)
        CurrentDataSet = m_previousCurrent;
}

TVexVariable *SelectionDataTest::Add(int Type, const QString &Name, bool Selected, bool AllMissing)
{
    TVexVariable *v = ds.AddVariable(Type, Name, -1, 3);
    // An empty name is set again after adding, so the variable really ends up unnamed.
    if (Name.isEmpty())
        v->SetName(QString());
    v->SetSelected(Selected);
    // Labels and subgroups stay without values; dates get 45001 to 45003, other types 10, 20, 30.
    if (!AllMissing && Type != vtLabel && Type != vtSubgroup)
        for (std::int32_t i = 1; i <= 3; ++i)
            v->SetAsFloat(i, Type == vtDate ? 45000.0 + i : 10.0 * i);
    return v;
}

TVexVariable *SelectionDataTest::AddGrouped(int Type, const QString &Name, double Width)
{
    TVexVariable *v = Add(Type, Name);
    // The reference cast throws std::bad_cast if Type does not give a circular variable.
    dynamic_cast<TVexCircular &>(*v).SetGroupWidth(Width);
    return v;
}

void SelectionDataTest::SubgroupBy(int Index, TDateSummary Summary)
{
    ds.SetSubgroupVariable(ds.GetVariable(Index), Summary);
    ASSERT_NE(ds.GetSubgrouping(), nullptr);
}

void SelectionDataTest::MakeCurrent()
{
    // A second call must not save ds itself as the previous set.
    if (!m_madeCurrent)
        m_previousCurrent = CurrentDataSet;
    m_madeCurrent = true;
    CurrentDataSet = &ds;
}
