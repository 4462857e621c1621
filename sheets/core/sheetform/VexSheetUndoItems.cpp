#include "sheetform/VexSheetUndoItems.h"

TVexSheetFormHost::~TVexSheetFormHost() = default;

TSSVexFormatChangeUndoItem::TSSVexFormatChangeUndoItem(TVexSheetFormHost &form, int page, int newDecimals,
                                                       bool newShowSeconds)
    : TSSFormatChangeUndoItem(form, page, newDecimals)
    , OldShowSeconds(form.ShowSeconds())
    , NewShowSeconds(newShowSeconds)
    , m_vexForm(form)
{
}

void TSSVexFormatChangeUndoItem::Execute()
{
    m_vexForm.SetShowSeconds(NewShowSeconds);
    TSSFormatChangeUndoItem::Execute();
}

void TSSVexFormatChangeUndoItem::Undo()
{
    m_vexForm.SetShowSeconds(OldShowSeconds);
    TSSFormatChangeUndoItem::Undo();
}
