#include "dispatch/DispatchScope.h"

#include "base/VexExceptions.h"
#include "dataset/DataSetNotifier.h"
#include "dataset/VexDataSet.h"
#include "selection/VarSelectionModel.h"

#include <QDebug>

namespace {

void ApplySubgrouping(TVex2Dat &DataSet, const TVarSelection &Selection)
{
    if (Selection.GroupVariable > 0)
        DataSet.SetSubgroupVariable(DataSet.GetVariable(Selection.GroupVariable), Selection.DateSummary);
    else
        DataSet.ClearSubgroup();
}

} // namespace

TDispatchScope::~TDispatchScope()
{
    if (!m_prepared)
        return;
    try {
        // Freed in reverse: a temporary subgrouping may refer to its data set.
        while (!m_kept.empty())
            m_kept.pop_back();
        if (StatusCtrls)
            StatusCtrls->ResetProgress();
        m_busy.reset();
        if (m_setAside)
            CurrentDataSet = m_setAside;
        emit DataSetNotifier().WM_DATACHANGED(CurrentDataSet ? CurrentDataSet->GetFileName() : QString(), false);
    } catch (...) {
        // The epilogue runs while an exception may be passing; it must not raise.
        qWarning("The end of a command raised an exception");
        if (m_setAside)
            CurrentDataSet = m_setAside;
    }
}

void TDispatchScope::Prepare(const TVarSelection &Selection)
{
    if (!CurrentDataSet)
        throw SilentAbort();
    m_prepared = true;
    CurrentDataSet->RemoveBlankRows();
    if (CurrentDataSet->GetFilterActive()) {
        TVex2Dat *source = CurrentDataSet;
        m_setAside = source;
        TVex2Dat *filtered = FilteredDataSet();
        if (source->GetFilterCopyDirty()) {
            filtered->Assign(*source);
            // No case left: the message and the silent abort, the copy stays dirty.
            filtered->ApplyFilter();
            source->SetFilterCopyDirty(false);
        }
        CurrentDataSet = filtered;
    }
    ApplySubgrouping(*CurrentDataSet, Selection);
    if (m_setAside)
        ApplySubgrouping(*m_setAside, Selection);
}

TVex2Dat &TDispatchScope::Working() const
{
    return *CurrentDataSet;
}

void TDispatchScope::Busy(const QString &Text)
{
    m_busy.emplace(StatusCtrls, Text);
}
