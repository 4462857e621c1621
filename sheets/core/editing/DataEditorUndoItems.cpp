#include "editing/DataEditorUndoItems.h"

#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"

#include <QCoreApplication>

TDataEditorHost::~TDataEditorHost() = default;

TSSDataUndoItem::TSSDataUndoItem(TDataEditorHost &editor, int page, int col, int row)
    : TSSBaseUndoItem(editor, page, col, row)
    , CaseRow(row - editor.HeaderRows())
    , VarIndex(col)
    , HeaderRows(editor.HeaderRows())
    , DataAtCreation(editor.EditorDataSet())
    , Editor(editor)
{
}

TVex2Dat &TSSDataUndoItem::GetEditorData() const
{
    TVex2Dat *data = Editor.EditorDataSet();
    if (!data)
        throw EVexError(QStringLiteral("The data editor shows no data set"));
    return *data;
}

void TSSDataUndoItem::ShowTopLeft()
{
    Editor.ShowCell(LeftCol, TopRow, TShowPosition::TopLeft);
}

void TSSDataUndoItem::KeepLinksBefore()
{
    m_linksBefore = TDataSetLinks::Capture(GetEditorData());
}

void TSSDataUndoItem::KeepLinksAfter()
{
    m_linksAfter = TDataSetLinks::Capture(GetEditorData());
}

void TSSDataUndoItem::RestoreLinksBefore()
{
    if (m_linksBefore)
        m_linksBefore->Restore(GetEditorData());
}

void TSSDataUndoItem::RestoreLinksAfter()
{
    if (m_linksAfter)
        m_linksAfter->Restore(GetEditorData());
}

// ---- Texts of the Edit menu ---------------------------------------------------

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("TSSDataUndoItem", text);
}

} // namespace

#define VEX_ITEM_TEXTS(Class, UndoHint, RedoHint, UndoCaption, RedoCaption)                                      \
    QString Class::GetUndoHint() const { return Tr(UndoHint); }                                                  \
    QString Class::GetRedoHint() const { return Tr(RedoHint); }                                                  \
    QString Class::GetUndoCaption() const { return Tr(UndoCaption); }                                            \
    QString Class::GetRedoCaption() const { return Tr(RedoCaption); }

VEX_ITEM_TEXTS(TSSChangeCellUndoItem, "Undo changing cell", "Redo changing cell", "&Undo editing", "&Redo editing")
VEX_ITEM_TEXTS(TSSClearCellsUndoItem, "Undo clearing cells", "Redo clearing cells", "&Undo clearing",
               "&Redo clearing")
VEX_ITEM_TEXTS(TSSPasteCellsUndoItem, "Undo pasting cells", "Redo pasting cells", "&Undo pasting", "&Redo pasting")
VEX_ITEM_TEXTS(TSSDelColsUndoItem, "Undo deleting columns", "Redo deleting columns", "&Undo deleting",
               "&Redo deleting")
VEX_ITEM_TEXTS(TSSDelRowsUndoItem, "Undo deleting rows", "Redo deleting rows", "&Undo deleting", "&Redo deleting")
VEX_ITEM_TEXTS(TSSInsColsUndoItem, "Undo inserting columns", "Redo inserting columns", "&Undo inserting",
               "&Redo inserting")
VEX_ITEM_TEXTS(TSSInsRowsUndoItem, "Undo inserting rows", "Redo inserting rows", "&Undo inserting",
               "&Redo inserting")
VEX_ITEM_TEXTS(TSSChangeVarTypeUndoItem, "Undo changing variable type", "Redo changing variable type",
               "&Undo change variable type", "&Redo change variable type")
VEX_ITEM_TEXTS(TSSFillDataUndoItem, "Undo filling data matrix", "Redo filling data matrix", "&Undo fill data",
               "&Redo fill data")
VEX_ITEM_TEXTS(TSSFreqDataEditUndoItem, "Undo frequency data editing", "Redo frequency data editing",
               "&Undo freq. edit", "&Redo freq. edit")
VEX_ITEM_TEXTS(TSSSortDataUndoItem, "Undo sorting data matrix", "Redo sorting data matrix", "&Undo sort data",
               "&Redo sort data")
VEX_ITEM_TEXTS(TSSTransformDataUndoItem, "Undo transform data", "Redo transform data", "&Undo transform data",
               "&Redo transform data")
VEX_ITEM_TEXTS(TSSReplaceAllUndoItem, "Undo replace all", "Redo replace all", "&Undo replace all",
               "&Redo replace all")
VEX_ITEM_TEXTS(TSSChangeLayoutUndoItem, "Undo change layout", "Redo change layout", "&Undo change layout",
               "&Redo change layout")
VEX_ITEM_TEXTS(TSSConvertXYUndoItem, "Undo convert x/y", "Redo convert x/y", "&Undo convert x/y",
               "&Redo convert x/y")

#undef VEX_ITEM_TEXTS
