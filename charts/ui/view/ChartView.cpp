#include "view/ChartView.h"

#include "base/VexExceptions.h"
#include "drawing/CanvasPlayer.h"
#include "export/ChartClipboard.h"
#include "interaction/CommandGuard.h"
#include "interaction/StatusCtrls.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QResizeEvent>

TChartView::TChartView(TDRVBaseChart *Chart, QWidget *parent)
    : QWidget(parent)
    , FChart(Chart)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    FRetry.setSingleShot(true);
    FRetry.setInterval(0);
    connect(&FRetry, &QTimer::timeout, this, &TChartView::RedrawAfterCancel);
    if (FChart) {
        connect(FChart, &TDRVBaseChart::Rendered, this, &TChartView::ChartRendered);
        if (!FChart->List().IsEmpty())
            ChartRendered();
    }
}

void TChartView::ChartRendered()
{
    if (!FChart)
        return;
    const TDisplayList &list = FChart->List();
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(QSize(qMax(1, list.Width), qMax(1, list.Height)) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(WinColorToQColor(FChart->BackgroundColor(), palette()));
    {
        QPainter painter(&pixmap);
        PlayDisplayList(list, painter);
    }
    FPixmap = pixmap;
    ++FReplayCount;
    update();
}

void TChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!FChart)
        return;
    FChart->SetControlSize(width(), height());
    RedrawChart();
}

void TChartView::RedrawChart()
{
    // A rendering that fails is reported like a failed command; it never
    // leaves this event handler.
    RunCommand([this] {
        if (!FChart)
            return;
        try {
            FChart->RedrawIfAllowed();
        } catch (const SilentAbort &) {
            // The cancel belongs to the operation whose event processing ran
            // this rendering: swallowed here, the operation would go on and
            // keep what the user cancelled. A request no operation is there
            // to meet was left over: this rendering has met it.
            if (StatusCtrls && StatusCtrls->ProcessingEvents())
                StatusCtrls->SetAbortRequested(true);
            FRetry.start();
        }
    });
}

void TChartView::RedrawAfterCancel()
{
    // Not before the operation has met the cancel, which the rendering would
    // otherwise meet again.
    if (StatusCtrls && StatusCtrls->AbortRequested() && StatusCtrls->ProcessingEvents())
        FRetry.start();
    else
        RedrawChart();
}

void TChartView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QColor background = FChart ? WinColorToQColor(FChart->BackgroundColor(), palette())
                                     : palette().color(QPalette::Window);
    painter.fillRect(event->rect(), background);
    if (FChart && FChart->DrawEnabled() && !FPixmap.isNull())
        painter.drawPixmap(0, 0, FPixmap);
}

void TChartView::CopyToClipboard()
{
    if (FChart)
        CopyChartToClipboard(*FChart);
}

void CopyChartToClipboard(TDRVBaseChart &Chart)
{
    CopyChartToClipboard(Chart.RenderedList(), Chart.BackgroundColor());
}

void PrintChart(TDRVBaseChart &Chart, QPrinter &Printer, int Copies, const TChartMargins &Margins)
{
    Printer.setDocName(QGuiApplication::applicationDisplayName());
    const bool printerMakesCopies = Copies > 1 && Printer.supportsMultipleCopies();
    Printer.setCopyCount(printerMakesCopies ? Copies : 1);
    Chart.Print(Printer, Copies, Margins, printerMakesCopies);
}
