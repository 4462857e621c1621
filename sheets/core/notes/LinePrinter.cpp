/*
 * Lays lines of text out on pages and paints them. Each line is first broken into pieces that fit
 * the text width, and the pieces of all lines go into one list; a single loop then takes a page's
 * worth from that list at a time. Measuring and wrapping use the target device, so that pieces and
 * line heights match what is painted. The device's page layout is changed for the job and put back
 * on the way out, also when an exception is thrown.
 */
#include "notes/LinePrinter.h"

#include "base/VexExceptions.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <vector>

namespace {

// The lines of one text line wrapped to Width pixels.
void WrapLine(const QString &Text, const QFont &Font, QPaintDevice &Device, double Width, std::vector<QString> &Out)
{
    // A blank line adds an empty piece, so that it still takes up a row on the page.
    if (Text.isEmpty()) {
        Out.emplace_back();
        return;
    }
    QTextLayout layout(Text, Font, &Device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(Width);
        Out.push_back(Text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
}

} // namespace

int TLinePrinter::Print(QPagedPaintDevice &Device, const QStringList &Lines) const
{
    // Everything is placed by our own margins: the device's are set to 0 for
    // this job and put back afterwards (the window's printer is shared).
    struct TLayoutRestore
    {
        QPagedPaintDevice &Device;
        QPageLayout Saved;
        // Runs after the painter is gone, since painter is declared later and so destroyed first.
        ~TLayoutRestore() { Device.setPageLayout(Saved); }
    } restore{Device, Device.pageLayout()};
    QPageLayout pageLayout = restore.Saved;
    pageLayout.setMinimumMargins(QMarginsF());
    pageLayout.setMargins(QMarginsF());
    Device.setPageLayout(pageLayout);

    QPainter painter;
    if (!painter.begin(&Device))
        throw EInOutError(QStringLiteral("Printing could not start."), 0);
    painter.setFont(Font);
    const double dpiX = Device.logicalDpiX();
    const double dpiY = Device.logicalDpiY();
    const QRectF page(0, 0, Device.width(), Device.height());
    // Margins are in inches: 0.5 at 600 dpi is 300 device units.
    const QRectF area(std::round(Margins.Left * dpiX), std::round(Margins.Top * dpiY),
                      page.width() - std::round(Margins.Left * dpiX) - std::round(Margins.Right * dpiX),
                      page.height() - std::round(Margins.Top * dpiY) - std::round(Margins.Bottom * dpiY));
    const QFontMetricsF metrics(Font, &Device);
    const double lineHeight = metrics.lineSpacing();
    // Header line and a blank line above the text; a blank line and the page
    // number below it.
    const double bodyTop = area.top() + 2 * lineHeight;
    const double bodyBottom = area.bottom() - 2 * lineHeight;
    // With an area 1000 units high and lines of 20, the body is 920 units and holds 46 lines. At
    // least one line is taken per page, or the loop below would never reach the end.
    const int linesPerPage = std::max(1, int((bodyBottom - bodyTop) / lineHeight));
    const double inset = Border ? metrics.averageCharWidth() : 0;
    const double textWidth = std::max(1.0, area.width() - 2 * inset);

    std::vector<QString> wrapped;
    for (const QString &line : Lines)
        WrapLine(line, Font, Device, textWidth, wrapped);

    int pageNumber = 0;
    std::size_t next = 0;
    do {
        if (pageNumber > 0)
            Device.newPage();
        ++pageNumber;
        if (Border)
            painter.drawRect(area);
        painter.drawText(QRectF(area.left(), area.top(), area.width(), lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         Header);
        // next carries over from page to page. Drawing at a point places the baseline there, hence
        // the added ascent.
        for (int i = 0; i < linesPerPage && next < wrapped.size(); ++i, ++next)
            painter.drawText(QPointF(area.left() + inset, bodyTop + i * lineHeight + metrics.ascent()), wrapped[next]);
        painter.drawText(QRectF(area.left(), area.bottom() - lineHeight, area.width(), lineHeight),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::number(pageNumber));
    } while (next < wrapped.size());
    painter.end();
    return pageNumber;
}
