#include "editing/GraphBuilders.h"

#include "builders/HistBuilderCases.h"
#include "editing/GraphEditor.h"
#include "hist/DRVHistChart.h"
#include "results/ResultsWin.h"
#include "view/ChartView.h"
// The window holds its view in a QPointer, which needs the complete class.
#include "graphs/GraphicsWin.h"

#include <QMdiArea>

namespace {

// The results window's page kind of a frequency table.
constexpr int FrequencyTablePageKind = 8;

int SendingTable(TGraphicsWin &Win, int Page, bool PrintFreqTab)
{
    if (Page >= 0 && PrintFreqTab)
        SendFrequencyTable(Win);
    return Page;
}

} // namespace

int AddHistogram(TGraphicsWin &Win, const TVexBasicStats &Stats, const THistGraphOptions &Options,
                 THistDialogKind Dialog, const FormatSettings &Formats, const TVex2Dat *DataSet)
{
    TGraphicsWinSink sink(Win);
    return SendingTable(Win, AddHistogram(sink, Stats, Options, Dialog, Formats, DataSet),
                        Options.PrintFreqTab);
}

int AddTwoVarHistogram(TGraphicsWin &Win, const TVexBasicStats &Stats,
                       const TVexVariable &SecondVariable, const THist2GraphOptions &Options,
                       const FormatSettings &Formats, const TVex2Dat *DataSet)
{
    TGraphicsWinSink sink(Win);
    return SendingTable(Win,
                        AddTwoVarHistogram(sink, Stats, SecondVariable, Options, Formats, DataSet),
                        Options.PrintFreqTab);
}

int AddCircLinPlot(TGraphicsWin &Win, const TVexBasicStats &Stats,
                   const TVexVariable &SecondVariable, const TCircLinGraphOptions &Options,
                   const FormatSettings &Formats, const TVex2Dat *DataSet)
{
    // A circular-linear plot sends no frequency table.
    TGraphicsWinSink sink(Win);
    return AddCircLinPlot(sink, Stats, SecondVariable, Options, Formats, DataSet);
}

int AddScatterPlot(TGraphicsWin &Win, const TVexVariable &XVar, const TVexVariable &YVar,
                   const QString &Label, const TScatterGraphOptions &Options,
                   const FormatSettings &Formats, const TVex2Dat *DataSet)
{
    TGraphicsWinSink sink(Win);
    return AddScatterPlot(sink, XVar, YVar, Label, Options, Formats, DataSet);
}

int AddQQPlot(TGraphicsWin &Win, const TVexBasicStats &Stats1, const TVexBasicStats &Stats2,
              const TScatterGraphOptions &Options, const FormatSettings &Formats,
              const TVex2Dat *DataSet)
{
    TGraphicsWinSink sink(Win);
    return AddQQPlot(sink, Stats1, Stats2, Options, Formats, DataSet);
}

int AddDistributionPlot(TGraphicsWin &Win, const TVexBasicStats &Stats,
                        const TDistGraphOptions &Options, const FormatSettings &Formats,
                        const TVex2Dat *DataSet)
{
    TGraphicsWinSink sink(Win);
    return AddDistributionPlot(sink, Stats, Options, Formats, DataSet);
}

void SendFrequencyTable(TGraphicsWin &Win)
{
    const auto *chart = dynamic_cast<const TDRVHistChart *>(Win.CurrentChart());
    if (chart == nullptr)
        return;
    QMdiArea *area = Win.mdiArea();
    if (ResultsWin != nullptr) {
        ResultsWin->AddPage(FrequencyTablePageKind, -1, chart->PageLabel());
    } else {
        // The new window joins the frame beside the graphs window and is
        // shown, as the analysis commands place theirs: a window left out of
        // the frame would take later analysis pages out of sight.
        ResultsWin = TDRVForm::Create<TResultsWin>(nullptr, 0, FrequencyTablePageKind, chart->PageLabel());
        if (area)
            area->addSubWindow(ResultsWin);
        ResultsWin->show();
    }
    WriteChartFrequencyTable(ResultsWin->Output(), *chart);
    ResultsWin->FinishPage();
    if (area)
        area->setActiveSubWindow(&Win);
    Win.raise();
}

void InstallGraphEditing()
{
    TGraphicsWin::SetEditGraphHandler([](TGraphicsWin &Win, bool OpenFonts) {
        if (OpenFonts)
            EditGraph(Win, true);
        else
            GraphEditClick(Win);
    });
}

namespace {

// Any program that links the graph builders has the Edit Graph command.
const bool GraphEditingInstalled = (InstallGraphEditing(), true);

} // namespace
