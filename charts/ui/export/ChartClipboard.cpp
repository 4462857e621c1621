/*
 * Puts a chart on the clipboard in two forms within one QMimeData, so that the pasting program can
 * take the one it handles. Both come from the same display list, which ChartSvg replays into an
 * SVG generator.
 */
#include "export/ChartClipboard.h"

#include "drawing/CanvasPlayer.h"
#include "export/ChartExport.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

namespace {

QByteArray ChartSvg(const TDisplayList &list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(list.Width, list.Height));
    // One list unit is one SVG unit: a list of 800 by 600 gives the view box 0 0 800 600.
    generator.setViewBox(QRect(0, 0, list.Width, list.Height));
    generator.setResolution(list.PixelsPerInch);
    generator.setTitle(QStringLiteral("Vexlor"));
    generator.setDescription(QStringLiteral("Vexlor"));
    QPainter painter(&generator);
    PlayDisplayList(list, painter);
    painter.end();
    return bytes;
}

} // namespace

void CopyChartToClipboard(const TDisplayList &List, TColor Background)
{
    auto data = std::make_unique<QMimeData>();
    data->setImageData(RenderChartImage(List, Background));
    data->setData(QStringLiteral("image/svg+xml"), ChartSvg(List));
    // The clipboard owns the data from here on.
    QGuiApplication::clipboard()->setMimeData(data.release());
}
