#include "sheetform/SheetUndoItems.h"

#include "grid/SheetModel.h"

#include <QCoreApplication>

namespace {

QString Tr(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

} // namespace

TSheetFormHost::~TSheetFormHost() = default;

// ---- TSSBaseUndoItem ------------------------------------------------------------

TSSBaseUndoItem::TSSBaseUndoItem(TSheetFormHost &form, int page, int col, int row)
    : Col(col)
    , Row(row)
    , Page(page)
    , Form(form)
{
    if (const TSheetModel *m = form.PageModel(page)) {
        ActiveCol = m->ActiveCol();
        ActiveRow = m->ActiveRow();
        LeftCol = m->LeftCol();
        TopRow = m->TopRow();
    }
}

void TSSBaseUndoItem::RestoreView()
{
    Form.ShowPage(Page);
    TSheetModel *m = Form.PageModel(Page);
    if (!m)
        return;
    m->SetActiveCell(ActiveCol, ActiveRow);
    m->SetTopLeft(-1, TopRow);
    m->SetTopLeft(LeftCol, -1);
    if (!m->IsVisible(ActiveCol, ActiveRow, false))
        m->ShowActiveCell(TShowPosition::InView);
}

void TSSBaseUndoItem::Undo()
{
    RestoreView();
}

void TSSBaseUndoItem::Redo()
{
    RestoreView();
}

// ---- TSSFontChangeUndoItem ------------------------------------------------------

TSSFontChangeUndoItem::TSSFontChangeUndoItem(TSheetFormHost &form, int page, const QFont &newFont)
    : TSSBaseUndoItem(form, page)
    , NewFont(newFont)
{
}

QString TSSFontChangeUndoItem::GetUndoHint() const
{
    return Tr("TSSFontChangeUndoItem", "Undo change font");
}

QString TSSFontChangeUndoItem::GetRedoHint() const
{
    return Tr("TSSFontChangeUndoItem", "Redo change font");
}

QString TSSFontChangeUndoItem::GetUndoCaption() const
{
    return Tr("TSSFontChangeUndoItem", "&Undo font");
}

QString TSSFontChangeUndoItem::GetRedoCaption() const
{
    return Tr("TSSFontChangeUndoItem", "&Redo font");
}

void TSSFontChangeUndoItem::Apply(const QFont &font)
{
    Form.StoreCellFont(font);
    Form.ApplyPageFont(Page, font);
    Form.SaveFont(font);
}

void TSSFontChangeUndoItem::Execute()
{
    if (const TSheetModel *m = Form.PageModel(Page))
        OldFont = m->DefaultFont();
    Apply(NewFont);
}

void TSSFontChangeUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    Apply(OldFont);
}

void TSSFontChangeUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}

// ---- TSSFormatChangeUndoItem ----------------------------------------------------

TSSFormatChangeUndoItem::TSSFormatChangeUndoItem(TSheetFormHost &form, int page, int newDecimals)
    : TSSBaseUndoItem(form, page)
    , OldDecimals(static_cast<qint16>(form.Decimals()))
    , NewDecimals(static_cast<qint16>(newDecimals))
{
}

QString TSSFormatChangeUndoItem::GetUndoHint() const
{
    return Tr("TSSFormatChangeUndoItem", "Undo change decimal places");
}

QString TSSFormatChangeUndoItem::GetRedoHint() const
{
    return Tr("TSSFormatChangeUndoItem", "Redo change decimal places");
}

QString TSSFormatChangeUndoItem::GetUndoCaption() const
{
    return Tr("TSSFormatChangeUndoItem", "&Undo decimal places");
}

QString TSSFormatChangeUndoItem::GetRedoCaption() const
{
    return Tr("TSSFormatChangeUndoItem", "&Redo decimal places");
}

void TSSFormatChangeUndoItem::Execute()
{
    Form.SetDecimals(NewDecimals);
    Form.UpdateCellFormats();
}

void TSSFormatChangeUndoItem::Undo()
{
    TSSBaseUndoItem::Undo();
    Form.SetDecimals(OldDecimals);
    Form.UpdateCellFormats();
}

void TSSFormatChangeUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}
