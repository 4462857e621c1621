#pragma once

#include "chart/DRVBaseChart.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QPrinter;

// Shows a chart: the view gives the chart its size (a resize renders again
// when redrawing is allowed) and paints the picture of the chart's last
// rendering. The list is played once per rendering into a pixmap; painting
// only copies the pixmap, so an expose or a scroll never renders or replays.
// The chart belongs to the caller; the view forgets it when it is destroyed.
//
// A rendering runs inside the event processing of whatever operation is in
// progress; when the user cancels that operation meanwhile, the rendering
// stops and the cancel goes on to the operation. The chart is then rendered
// again once the operation has met it, so that the page shown is never left
// blank or out of date.
class TChartView : public QWidget
{
    Q_OBJECT

public:
    explicit TChartView(TDRVBaseChart *Chart, QWidget *parent = nullptr);

    TDRVBaseChart *Chart() const { return FChart; }
    // Plays of the chart's list into the pixmap so far (one per rendering).
    int ReplayCount() const { return FReplayCount; }
    // Puts the chart on the clipboard (image and SVG).
    void CopyToClipboard();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ChartRendered();
    // Renders the chart when the chart allows it; see the class comment.
    void RedrawChart();
    void RedrawAfterCancel();

    QPointer<TDRVBaseChart> FChart;
    // Single shot, 0 ms: the rendering a cancel interrupted, tried again.
    QTimer FRetry;
    QPixmap FPixmap;
    int FReplayCount = 0;
};

// Puts a chart on the clipboard, rendering it first at its host's size when
// it has not been rendered.
void CopyChartToClipboard(TDRVBaseChart &Chart);

// Prints a chart on a printer: Copies copies, made by the printer when it
// can make them (a PDF printer cannot: the chart then prints Copies pages).
// The job is named after the application.
void PrintChart(TDRVBaseChart &Chart, QPrinter &Printer, int Copies, const TChartMargins &Margins);
