/*
 * Turns drawing calls into a display list. A shape or text call first writes the state records it
 * depends on, then stores its points, then appends one record that refers to them by index.
 * Setters touch only the current state, so a pen colour that is replaced before the next shape
 * leaves no trace in the list. A second copy of the state, the one last recorded, is compared with
 * the current one to decide what to write. Text is measured at the resolution the list carries, so
 * that should be set before text is placed.
 */
#include "drawing/ChartCanvas.h"

#include <QFontMetricsF>

#include <cmath>
#include <limits>
#include <stdexcept>

void TDisplayList::Clear()
{
    // Clearing keeps the picture size, the resolution and the vectors' capacity, so a refilled
    // list can reuse its storage.
    Records.clear();
    Points.clear();
    Pens.clear();
    Brushes.clear();
    Fonts.clear();
    Texts.clear();
}

std::size_t TDisplayList::MemoryBytes() const
{
    std::size_t bytes = Records.capacity() * sizeof(TDrawRecord) + Points.capacity() * sizeof(QPoint)
        + Pens.capacity() * sizeof(TCanvasPen) + Brushes.capacity() * sizeof(TCanvasBrush)
        + Fonts.capacity() * sizeof(TCanvasFont) + Texts.capacity() * sizeof(QString);
    // The characters of a string lie outside the vector's own storage. A buffer shared by several
    // strings is counted once for each of them.
    for (const QString &text : Texts)
        bytes += static_cast<std::size_t>(text.capacity()) * sizeof(QChar);
    return bytes;
}

int FontPixelHeight(int points, int pixelsPerInch)
{
    // Widened before multiplying so that a large size times the resolution cannot overflow an int.
    const long long product = static_cast<long long>(points) * pixelsPerInch;
    // Half of the divisor 72 with the product's sign, because integer division cuts towards zero.
    // Size 9 at 100 per inch is 12.5 pixels: (900 + 36) / 72 gives 13, and size -9 gives -13.
    const long long half = product >= 0 ? 36 : -36;
    return static_cast<int>((product + half) / 72);
}

QFont CanvasQFont(const TCanvasFont &font, int pixelsPerInch)
{
    QFont result = font.Font.toQFont();
    // QFont does not accept a pixel size of zero or less, so a negative size counts by its
    // magnitude and size 0 becomes 1 pixel.
    result.setPixelSize(std::max(1, std::abs(FontPixelHeight(font.Font.Size, pixelsPerInch))));
    // Hinting could fit glyph advances to one device's pixel grid, and widths measured here would
    // then differ from those on another device.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

TChartCanvas::TChartCanvas(int pixelsPerInch)
{
    FList.PixelsPerInch = pixelsPerInch;
}

void TChartCanvas::SetSize(int width, int height)
{
    FList.Width = width;
    FList.Height = height;
}

void TChartCanvas::SetPixelsPerInch(int pixelsPerInch)
{
    // The list has a single resolution for all its text. Places that TextRect has already computed
    // are not worked out again.
    FList.PixelsPerInch = pixelsPerInch;
}

void TChartCanvas::SetBrush(const TCanvasBrush &brush)
{
    // The background is reset even when the brush is the same as before, so a background mode or
    // colour chosen earlier must be set again after this call.
    FBrush = brush;
    if (brush.Style == bsSolid) {
        FBkColor = brush.Color;
        FBkMode = bkOpaque;
    } else {
        // The complement keeps a hatch visible should the mode be made opaque.
        FBkColor = ~brush.Color & 0xFFFFFF;
        FBkMode = bkTransparent;
    }
}

void TChartCanvas::SetBrushColor(TColor color)
{
    TCanvasBrush brush = FBrush;
    brush.Color = color;
    // Goes through SetBrush, not straight to the field, so that the background follows the new
    // colour.
    SetBrush(brush);
}

void TChartCanvas::SetBrushStyle(TBrushStyle style)
{
    TCanvasBrush brush = FBrush;
    brush.Style = style;
    SetBrush(brush);
}

void TChartCanvas::AddState(TDrawOp op, std::uint32_t value)
{
    FList.Records.push_back(TDrawRecord{op, 0, value, 0});
}

void TChartCanvas::RealizeState(bool needsPen, bool needsBrush, bool needsFont)
{
    // The first drawing call writes the whole state, needed or not, so the list does not rely on a
    // player's defaults. Later, a changed state that this call does not need stays pending until a
    // call that does.
    const bool all = !FRecordedAny;
    if (needsPen || all) {
        if (all || !(FPen == FRecordedPen)) {
            // A changed pen gets a new table entry even if an equal one exists further back: pens
            // A, B, A make three entries.
            FList.Pens.push_back(FPen);
            AddState(TDrawOp::Pen, static_cast<std::uint32_t>(FList.Pens.size() - 1));
            FRecordedPen = FPen;
        }
        if (all || FRop2 != FRecordedRop2) {
            AddState(TDrawOp::Rop2, FRop2);
            FRecordedRop2 = FRop2;
        }
    }
    if (needsBrush || all) {
        if (all || !(FBrush == FRecordedBrush)) {
            FList.Brushes.push_back(FBrush);
            AddState(TDrawOp::Brush, static_cast<std::uint32_t>(FList.Brushes.size() - 1));
            FRecordedBrush = FBrush;
        }
    }
    // The background shows in hatch gaps, pen dashes and behind text.
    if (all || FBkMode != FRecordedBkMode) {
        AddState(TDrawOp::BkMode, FBkMode);
        FRecordedBkMode = FBkMode;
    }
    if (all || FBkColor != FRecordedBkColor) {
        AddState(TDrawOp::BkColor, static_cast<std::uint32_t>(FBkColor));
        FRecordedBkColor = FBkColor;
    }
    if (needsFont || all) {
        if (all || !(FFont == FRecordedFont)) {
            FList.Fonts.push_back(FFont);
            AddState(TDrawOp::Font, static_cast<std::uint32_t>(FList.Fonts.size() - 1));
            FRecordedFont = FFont;
        }
        if (all || FTextAlign != FRecordedTextAlign) {
            AddState(TDrawOp::TextAlign, FTextAlign);
            FRecordedTextAlign = FTextAlign;
        }
    }
    // Set last, since the tests above rely on the value it had on entry.
    FRecordedAny = true;
}

std::uint32_t TChartCanvas::AddPoints(const QPoint *points, int count)
{
    // Records hold 32-bit point indices. The test comes before the insertion, so the points are
    // unchanged when it throws.
    if (FList.Points.size() + static_cast<std::size_t>(count) > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("display list too long");
    const auto first = static_cast<std::uint32_t>(FList.Points.size());
    FList.Points.insert(FList.Points.end(), points, points + count);
    return first;
}

void TChartCanvas::AddShape(TDrawOp op, const QPoint *points, int count, std::uint8_t flags)
{
    // Lines, polylines and arcs do not use the brush. A Bezier path counts as filled here even if
    // its flag says stroke only.
    const bool filled = op == TDrawOp::Polygon || op == TDrawOp::Rectangle || op == TDrawOp::FillRect
        || op == TDrawOp::RoundRect || op == TDrawOp::Ellipse || op == TDrawOp::BezierPath;
    const bool stroked = op != TDrawOp::FillRect;
    // Must precede the shape's own record, because a player applies the records in order.
    RealizeState(stroked, filled, false);
    const std::uint32_t first = AddPoints(points, count);
    FList.Records.push_back(TDrawRecord{op, flags, first, static_cast<std::uint32_t>(count)});
}

void TChartCanvas::LineTo(int x, int y)
{
    const QPoint points[2] = {FPenPos, QPoint(x, y)};
    AddShape(TDrawOp::Line, points, 2);
    // The end becomes the next start: MoveTo(0, 0), LineTo(10, 0), LineTo(10, 5) records two
    // joined lines.
    FPenPos = QPoint(x, y);
}

void TChartCanvas::Polyline(const QPoint *points, int count)
{
    // With fewer than two points nothing is recorded, not even pending state.
    if (count >= 2)
        AddShape(TDrawOp::Polyline, points, count);
}

void TChartCanvas::Polygon(const QPoint *points, int count)
{
    if (count >= 2)
        AddShape(TDrawOp::Polygon, points, count);
}

void TChartCanvas::Rectangle(const TRect &rect)
{
    const QPoint points[2] = {QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom)};
    AddShape(TDrawOp::Rectangle, points, 2);
}

void TChartCanvas::FillRect(const TRect &rect)
{
    const QPoint points[2] = {QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom)};
    AddShape(TDrawOp::FillRect, points, 2);
}

void TChartCanvas::RoundRect(const TRect &rect, int cornerWidth, int cornerHeight)
{
    // The third point is a size, not a position, so code that shifts or rotates a list's points
    // must treat it differently.
    const QPoint points[3] = {QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom),
                              QPoint(cornerWidth, cornerHeight)};
    AddShape(TDrawOp::RoundRect, points, 3);
}

void TChartCanvas::Ellipse(const TRect &rect)
{
    const QPoint points[2] = {QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom)};
    AddShape(TDrawOp::Ellipse, points, 2);
}

void TChartCanvas::Arc(const TRect &rect, QPoint start, QPoint end)
{
    const QPoint points[4] = {QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom), start, end};
    AddShape(TDrawOp::Arc, points, 4);
}

void TChartCanvas::BezierPath(const QPoint *points, int count, bool fill)
{
    // One start point plus three for each curve: 13 points make four curves, while 12 are silently
    // ignored.
    if (count >= 4 && (count - 1) % 3 == 0)
        AddShape(TDrawOp::BezierPath, points, count, fill ? 1 : 0);
}

void TChartCanvas::TextOut(int x, int y, const QString &text)
{
    RealizeState(false, false, true);
    const QPoint at(x, y);
    const std::uint32_t first = AddPoints(&at, 1);
    FList.Texts.push_back(text);
    // Count holds the index of the string here, not a number of points.
    FList.Records.push_back(
        TDrawRecord{TDrawOp::Text, 0, first, static_cast<std::uint32_t>(FList.Texts.size() - 1)});
}

namespace {

// Menu-caption prefixes: "&&" is one "&", a lone "&" marks the next
// character and is not drawn.
QString StripPrefixes(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                shown += QLatin1Char('&');
            // Steps past the "&" and deals with the next character here, so that it is not taken
            // for a prefix itself. "A&&B&C" becomes "A&BC", and an "&" at the very end vanishes.
            ++i;
            if (i < text.size() && text[i] != QLatin1Char('&'))
                shown += text[i];
            continue;
        }
        shown += text[i];
    }
    return shown;
}

} // namespace

void TChartCanvas::TextRect(const TRect &rect, const QString &text, unsigned flags)
{
    const QString shown = StripPrefixes(text);
    // Measured after the prefixes are gone, so they do not shift the text. Centring wins if both
    // it and right or bottom are set. Text 30 wide centred in a rectangle 10 wide starts 10 pixels
    // left of it, as nothing is clipped.
    const QSize extent = TextExtent(shown);
    int x = rect.Left;
    if (flags & trCenter)
        x = rect.Left + (rect.Width() - extent.width()) / 2;
    else if (flags & trRight)
        x = rect.Right - extent.width();
    int y = rect.Top;
    if (flags & trVCenter)
        y = rect.Top + (rect.Height() - extent.height()) / 2;
    else if (flags & trBottom)
        y = rect.Bottom - extent.height();
    const std::uint32_t align = FTextAlign;
    // The place computed above is the text's top left corner, so the caller's alignment is set
    // aside for this one call.
    FTextAlign = taLeft | taTop;
    TextOut(x, y, shown);
    FTextAlign = align;
}

QSize TChartCanvas::TextExtent(const QString &text) const
{
    // The height is that of the font, whatever the text, so an empty string has width 0 but full
    // height. Escapement plays no part.
    const QFontMetricsF metrics(CanvasQFont(FFont, FList.PixelsPerInch));
    return QSize(static_cast<int>(std::lrint(metrics.horizontalAdvance(text))),
                 static_cast<int>(std::lrint(metrics.height())));
}

int TChartCanvas::TextWidth(const QString &text) const
{
    return TextExtent(text).width();
}

int TChartCanvas::TextHeight(const QString &text) const
{
    return TextExtent(text).height();
}

TDisplayList TChartCanvas::TakeList()
{
    TDisplayList taken = std::move(FList);
    FList = TDisplayList();
    FList.PixelsPerInch = taken.PixelsPerInch;
    // The new list has no state records yet, so the next drawing call must write the full state
    // again. Pen, brush and font stay current, but the picture size is back to 0 by 0 until
    // SetSize is called.
    FRecordedAny = false;
    return taken;
}
