/*
 * Reopens, applies, undoes and redoes edits of a finished graph. ApplyGraphEdit first makes an
 * undo item, which saves the chart to a temporary file, then lets TEditApplier put the chosen
 * options on the chart, and finally hands the item to the stack. If applying throws, the same item
 * restores the chart. Undo and redo both go through Restore, which loads one of the two kept files
 * back into the existing chart object.
 */
#include "builders/GraphEditing.h"

#include "base/VexExceptions.h"
#include "builders/HistOptionsToChart.h"
#include "builders/ScatterOptionsToChart.h"
#include "graphs/GraphPages.h"
#include "hist/VexHistChart.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"
#include "storage/FileRoutines.h"

#include <QBuffer>
#include <QFile>

#include <utility>

namespace {

// The version the kept chart blocks are read back with.
constexpr std::uint16_t EditFileVersion = 7;

// Serialises the chart to memory first and then writes the bytes out in one go, so a short write
// shows up as a size mismatch. The flush brings out errors still hidden in the file's buffer. On
// failure the partial file is deleted before the throw, so a returned name always stands for a
// complete file.
QString KeepEditFile(const TDRVBaseChart &Chart)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Chart.SaveToStream(buffer, true);
    const QString name = MakeTempFileName();
    QFile file(name);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && file.write(buffer.data()) == buffer.data().size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(name);
        throw EInOutError(QStringLiteral("The graph's settings could not be kept for undo."), 0);
    }
    return name;
}

void ReadEditFile(TDRVBaseChart &Chart, const QString &Name)
{
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        throw EVexError(QStringLiteral("Cannot read the graph's settings from %1: %2").arg(Name, file.errorString()));
    Chart.LoadFromStream(file, EditFileVersion, true);
}

} // namespace

// A null chart fails each dynamic_cast and so ends at None.
TEditDialogKind EditDialogKindOf(const TDRVBaseChart *Chart)
{
    if (const auto *h = dynamic_cast<const TVexHistChart *>(Chart)) {
        // The type tests come before TwoVariables(), so a raw-data or circular-linear chart gets
        // its own dialog however many variables it has.
        if (InHistTypes(RawHistTypes, h->HistType()))
            return TEditDialogKind::Raw;
        if (InHistTypes(CircLinHistTypes, h->HistType()))
            return TEditDialogKind::CircLin;
        return h->TwoVariables() ? TEditDialogKind::Hist2 : TEditDialogKind::Hist;
    }
    if (dynamic_cast<const TVexScatterChart *>(Chart) != nullptr)
        return TEditDialogKind::Scatter;
    if (const auto *u = dynamic_cast<const TDRVUniformChart *>(Chart))
        return u->QuantileKind() == 2 ? TEditDialogKind::Scatter : TEditDialogKind::Dist;
    return TEditDialogKind::None;
}

// ---- The undo item ----------------------------------------------------------------------

TGREditGraphUndoItem::TGREditGraphUndoItem(TGraphPages &Pages, int PageIndex_, int, int)
    : TGRBaseUndoItem(Pages, PageIndex_)
    , CaptionBefore(Pages.PageCaption(PageIndex_))
{
    // Without a chart on the page BeforeFile stays empty, which Restore takes as nothing to put
    // back.
    if (TDRVBaseChart *chart = GetChart())
        BeforeFile = KeepEditFile(*chart);
}

TGREditGraphUndoItem::~TGREditGraphUndoItem()
{
    if (!BeforeFile.isEmpty())
        QFile::remove(BeforeFile);
    if (!AfterFile.isEmpty())
        QFile::remove(AfterFile);
}

QString TGREditGraphUndoItem::GetUndoHint() const { return QStringLiteral("Undo changing graph settings"); }
QString TGREditGraphUndoItem::GetRedoHint() const { return QStringLiteral("Redo changing graph settings"); }
QString TGREditGraphUndoItem::GetUndoCaption() const { return QStringLiteral("&Undo edit graph"); }
QString TGREditGraphUndoItem::GetRedoCaption() const { return QStringLiteral("&Redo edit graph"); }

// Has to run after the change is on the chart, because it records the caption and chart as they
// are at that moment. An earlier after-file is removed first, so running it again does not leave a
// stray file.
void TGREditGraphUndoItem::Execute()
{
    CaptionAfter = m_pages.PageCaption(PageIndex);
    if (TDRVBaseChart *chart = GetChart()) {
        if (!AfterFile.isEmpty())
            QFile::remove(AfterFile);
        AfterFile = KeepEditFile(*chart);
    }
}

// Loads a kept state into the chart with drawing off, so no half-loaded state is drawn. It ends
// with drawing on, and the failure path of ApplyGraphEdit relies on that to show the chart again.
void TGREditGraphUndoItem::Restore(const QString &File, const QString &Caption)
{
    TDRVBaseChart *chart = GetChart();
    if (chart == nullptr || File.isEmpty())
        return;
    m_pages.SetPageCaption(PageIndex, Caption);
    chart->SetDrawEnabled(false);
    ReadEditFile(*chart, File);
    // A uniform chart's quantiles are computed again from the loaded state before drawing resumes.
    if (auto *u = dynamic_cast<TDRVUniformChart *>(chart))
        u->ComputeQuantiles();
    chart->SetDrawEnabled(true);
}

void TGREditGraphUndoItem::Undo()
{
    m_pages.SetActivePage(PageIndex);
    Restore(BeforeFile, CaptionBefore);
}

void TGREditGraphUndoItem::Redo()
{
    m_pages.SetActivePage(PageIndex);
    Restore(AfterFile, CaptionAfter);
}

void TGREditGraphUndoItem::RestoreBefore() { Restore(BeforeFile, CaptionBefore); }

// ---- Swapping the axes ------------------------------------------------------------------

void SwapChartAxes(TDRVBaseChart &c)
{
    // Each exchange holds the X value in a local, because the X setter overwrites it before the Y
    // setter needs it.
    const TDRVDynArrayDouble x = c.XData();
    c.SetXData(c.YData());
    c.SetYData(x);
    const QString xTitle = c.XAxisTitle();
    c.SetXAxisTitle(c.YAxisTitle());
    c.SetYAxisTitle(xTitle);
    const QStringList xLabels = c.XLabels();
    c.SetXLabels(c.YLabels());
    c.SetYLabels(xLabels);
    const int xDiv = c.XDivisions();
    c.SetXDivisions(c.YDivisions());
    c.SetYDivisions(xDiv);
    const double xMax = c.XMax(), xMin = c.XMin();
    c.SetXMax(c.YMax());
    c.SetYMax(xMax);
    c.SetXMin(c.YMin());
    c.SetYMin(xMin);
    const bool xCentred = c.XLabelsCentred();
    c.SetXLabelsCentred(c.YLabelsCentred());
    c.SetYLabelsCentred(xCentred);
    const bool xAuto = c.XAutoScale();
    c.SetXAutoScale(c.YAutoScale());
    c.SetYAutoScale(xAuto);
    const bool xAutoDiv = c.XAutoDivisions();
    c.SetXAutoDivisions(c.YAutoDivisions());
    c.SetYAutoDivisions(xAutoDiv);
    if (auto *s = dynamic_cast<TVexScatterChart *>(&c)) {
        const auto xType = s->XVarType();
        s->SetXVarType(s->YVarType());
        s->SetYVarType(xType);
        const int xCycle = s->XCycle();
        s->SetXCycle(s->YCycle());
        s->SetYCycle(xCycle);
    }
    // The flag is turned over, not set, so a second swap brings back the first orientation.
    c.SetReversedAxes(!c.ReversedAxes());
}

// ---- Applying an edit -------------------------------------------------------------------

namespace {

// Visitor for TGraphEditOptions. std::visit needs a call operator for each alternative, so a new
// options type does not compile until it is handled here. The four histogram kinds share Hist.
struct TEditApplier
{
    TDRVBaseChart &Chart;
    const FormatSettings &Formats;

    template <class THistOptions>
    void Hist(const THistOptions &o)
    {
        // A cast to a reference throws std::bad_cast when the options do not fit the chart's
        // class; ApplyGraphEdit then restores the chart and passes the exception on.
        auto &h = dynamic_cast<TVexHistChart &>(Chart);
        ApplyHistOptions(h, o, Formats);
        // The frequencies are computed from the new options before the scale is applied; keep this
        // order.
        h.ComputeFrequencies();
        ApplyHistScale(h, o);
    }
    void operator()(const THistGraphOptions &o) { Hist(o); }
    void operator()(const THist2GraphOptions &o) { Hist(o); }
    void operator()(const TCircLinGraphOptions &o) { Hist(o); }
    void operator()(const TRawGraphOptions &o) { Hist(o); }
    void operator()(const TScatterGraphOptions &o)
    {
        auto &s = dynamic_cast<TDRVScatterChart &>(Chart);
        ApplyScatterOptions(s, o, Formats);
        // ReverseXY is the wanted orientation, not a command to swap. With ReverseXY true and the
        // chart not reversed, the axes are exchanged once; applying the same choice again changes
        // nothing.
        if (o.ReverseXY != Chart.ReversedAxes())
            SwapChartAxes(Chart);
    }
    void operator()(const TDistGraphOptions &o)
    {
        auto &u = dynamic_cast<TDRVUniformChart &>(Chart);
        ApplyDistOptions(u, o);
        u.ComputeQuantiles();
    }
};

} // namespace

bool ApplyGraphEdit(TGraphPages &Pages, TUndoStack &Stack, const TGraphEditOptions &Options,
                    const FormatSettings &Formats)
{
    TDRVBaseChart *chart = Pages.CurrentChart();
    if (chart == nullptr)
        return true;
    // Must be made before anything on the chart changes, since the constructor saves the
    // before-state.
    auto item = std::make_unique<TGREditGraphUndoItem>(Pages, Pages.ActivePageIndex(), -1, -1);
    chart->SetDrawEnabled(false);
    try {
        std::visit(TEditApplier{*chart, Formats}, Options);
    } catch (...) {
        // A failed change leaves the chart as it was and drawn, and no file behind.
        item->RestoreBefore();
        throw;
    }
    chart->SetDrawEnabled(true);
    return Stack.Push(std::move(item), false);
}
