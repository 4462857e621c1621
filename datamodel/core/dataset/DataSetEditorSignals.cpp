#include "dataset/DataSetEditorSignals.h"

#include "dataset/VexDataSet.h"

TDataSetEditorSignals &TVex2Dat::EditorSignals() const
{
    if (!m_editorSignals)
        m_editorSignals = std::make_shared<TDataSetEditorSignals>();
    return *m_editorSignals;
}

void TVex2Dat::NotifyCasesRemoved() const
{
    if (m_editorSignals)
        emit m_editorSignals->CasesRemoved();
}
