/*
 * Connects the graph builders and the options dialogs to the graphs window. The sink forwards page
 * operations to the window. EditGraph picks the dialog class for the current chart and EditWith
 * runs it: set the chart, show the dialog, copy its options, destroy it, then apply the edit with
 * the window's undo stack. Showing goes through a replaceable function, with the dialog's own exec
 * as the default.
 */
#include "editing/GraphEditor.h"

#include "builders/GraphEditing.h"
#include "chart/DRVBaseChart.h"
#include "dialogs/DistGrDialog.h"
#include "dialogs/Hist2Dialog.h"
#include "dialogs/HistDialog.h"
#include "dialogs/RawDialog.h"
#include "dialogs/Scatter2Dialog.h"
#include "dialogs/TwoVarVectDialog.h"
#include "graphs/GraphPages.h"
#include "interaction/UndoStack.h"
#include "view/ChartView.h"
// The window holds its view in a QPointer, which needs the complete class.
#include "graphs/GraphicsWin.h"

#include <QApplication>
#include <QTabWidget>

#include <memory>

// ---- The page sink ----------------------------------------------------------------------

int TGraphicsWinSink::AddPage(TDRVBaseChart *Chart, const QString &Caption)
{
    // Takes ownership of the raw pointer, so the caller must not delete the chart.
    std::unique_ptr<TDRVBaseChart> owned(Chart);
    return m_win.AddPage(std::move(owned), Caption, -1, m_win.Pages().GroupCount() - 1, -1);
}

void TGraphicsWinSink::SetPageCaption(int Page, const QString &Caption) { m_win.SetPageCaption(Page, Caption); }

// The false keeps a group that becomes empty; dropping it is the separate step RemoveEmptyGroup.
void TGraphicsWinSink::RemovePage(int Page) { m_win.RemovePage(Page, false); }

void TGraphicsWinSink::RemoveEmptyGroup()
{
    TGraphPages &pages = m_win.Pages();
    if (pages.GroupCount() > 0)
        pages.RemoveEmptyGroup(pages.GroupCount() - 1);
}

void TGraphicsWinSink::SetPagesEdited() { m_win.PagesEdited = true; }

// ---- Editing ----------------------------------------------------------------------------

namespace {

TGraphDialogExec &DialogExec()
{
    // Built on first use, so it is ready whenever another file sets it during start-up.
    static TGraphDialogExec exec;
    return exec;
}

int ShowEditDialog(TBaseNewGrDialog &Dialog)
{
    if (DialogExec())
        return DialogExec()(Dialog);
    return Dialog.exec();
}

template <class TDialog>
void EditWith(TGraphicsWin &Win, TDRVBaseChart &Chart, bool OpenFonts)
{
    // Owned by the application while shown, released afterwards in every case.
    auto dialog = std::make_unique<TDialog>(QApplication::activeWindow());
    dialog->SetChart(&Chart);
    if (QTabWidget *pager = dialog->Pager())
        pager->setTabVisible(pager->indexOf(dialog->SelectPage()), false);
    dialog->OpenFontsPage = OpenFonts;
    if (ShowEditDialog(*dialog) != QDialog::Accepted)
        return;
    // The options are copied out here because the edit still needs them after the dialog is gone.
    const TGraphEditOptions options = dialog->Options();
    dialog.reset();
    TUndoStack *stack = Win.UndoStack();
    if (stack == nullptr)
        return;
    if (!ApplyGraphEdit(Win.Pages(), *stack, options, Chart.Formats()))
        ShowUndoStackFull(*stack);
}

} // namespace

void SetGraphDialogExec(TGraphDialogExec Exec) { DialogExec() = std::move(Exec); }

void EditGraph(TGraphicsWin &Win, bool OpenFonts)
{
    TDRVBaseChart *chart = Win.CurrentChart();
    // The chart may be null here. The cases below dereference it, so they rely on a null chart
    // being answered with None.
    switch (EditDialogKindOf(chart)) {
    case TEditDialogKind::Hist: EditWith<THistDialog>(Win, *chart, OpenFonts); break;
    case TEditDialogKind::Hist2: EditWith<THist2Dialog>(Win, *chart, OpenFonts); break;
    case TEditDialogKind::CircLin: EditWith<TTwoVarVectDialog>(Win, *chart, OpenFonts); break;
    case TEditDialogKind::Raw: EditWith<TRawDialog>(Win, *chart, OpenFonts); break;
    case TEditDialogKind::Scatter: EditWith<TScatter2Dialog>(Win, *chart, OpenFonts); break;
    case TEditDialogKind::Dist: EditWith<TDistGrDialog>(Win, *chart, OpenFonts); break;
    case TEditDialogKind::None: break;
    }
}

void GraphEditClick(TGraphicsWin &Win)
{
    if (Win.CurrentChart() != nullptr)
        EditGraph(Win, false);
}
