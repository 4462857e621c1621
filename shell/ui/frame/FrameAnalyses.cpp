#include "frame/VexFrame.h"

#include "base/VexExceptions.h"
#include "dialogs/CorrDialog.h"
#include "dialogs/DistGrDialog.h"
#include "dialogs/Hist2Dialog.h"
#include "dialogs/HistDialog.h"
#include "dialogs/PairTestDialog.h"
#include "dialogs/RawDialog.h"
#include "dialogs/Scatter2Dialog.h"
#include "dialogs/SecondStatsDialog.h"
#include "dialogs/StatDialog.h"
#include "dialogs/TwoVarVectDialog.h"
#include "dispatch/AnalysisDispatch.h"
#include "dispatch/DispatchSupport.h"
#include "dispatch/GraphDispatch.h"
#include "documents/DRVForm.h"
#include "editor/DataEditor.h"

namespace {

// A cell being edited reaches the data set first; the dialog is modal and
// freed on every path; anything but OK ends the command. A cancelled command
// has closed the windows it opened; the other windows get back the state
// they had (maximized, minimized, active).
template <typename TDialog, typename Run>
void RunFromDialog(TVexFrame &Frame, Run RunCommand)
{
    if (DataEditor)
        DataEditor->EndEdit();
    TDialog dialog;
    dialog.initialize();
    if (dialog.exec() != QDialog::Accepted)
        return;
    TWindowsMark windows(Frame.mdiArea());
    try {
        RunCommand(dialog, [&Frame](TDRVForm *Form) { Frame.AddDocumentWindow(Form); });
    } catch (const SilentAbort &) {
        windows.TakeBack();
    }
}

} // namespace

void TVexFrame::AnalysesStatsExecute(QObject *)
{
    RunFromDialog<TStatDialog>(*this, RunBasicStats);
}

void TVexFrame::AnalysesPairtestsExecute(QObject *)
{
    RunFromDialog<TPairTestDialog>(*this, RunMultisampleTests);
}

void TVexFrame::AnalyCorrExecute(QObject *)
{
    RunFromDialog<TCorrDialog>(*this, RunCorrelations);
}

void TVexFrame::ActAnaly2ndExecute(QObject *)
{
    RunFromDialog<TSecondStatsDialog>(*this, RunSecondOrderStats);
}

void TVexFrame::GraphHistogramsExecute(QObject *)
{
    RunFromDialog<THistDialog>(*this, RunHistograms);
}

void TVexFrame::GraphHisto2Execute(QObject *)
{
    RunFromDialog<THist2Dialog>(*this, RunTwoVarHistograms);
}

void TVexFrame::Graph2VectExecute(QObject *)
{
    RunFromDialog<TTwoVarVectDialog>(*this, [](const TTwoVarVectDialog &Dialog, const TPlaceWindow &Place) {
        // Asked before any preparation: Cancel leaves the data set untouched.
        if (AskAxialCircLin(Dialog))
            RunCircLinPlots(Dialog, Place);
    });
}

void TVexFrame::GraphRawExecute(QObject *)
{
    RunFromDialog<TRawDialog>(*this, RunRawDataPlots);
}

void TVexFrame::GraphDistributionExecute(QObject *)
{
    RunFromDialog<TDistGrDialog>(*this, RunDistributionPlots);
}

void TVexFrame::Graph2SampExecute(QObject *)
{
    RunFromDialog<TScatter2Dialog>(*this, RunTwoSamplePlots);
}

void TVexFrame::GraphEditExecute(QObject *)
{
    EditCurrentGraph();
}
