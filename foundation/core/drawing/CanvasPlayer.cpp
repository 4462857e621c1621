#include "drawing/CanvasPlayer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// Dash patterns of one-pixel styled pens, in pixels (on, off, ...), as a
// Windows display draws them.
const QList<qreal> PenDashPattern = {18, 6};
const QList<qreal> PenDotPattern = {3, 3};
const QList<qreal> PenDashDotPattern = {9, 6, 3, 6};
const QList<qreal> PenDashDotDotPattern = {9, 3, 3, 3, 3, 3};

QColor Complement(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return QColor(255 - rgb.red(), 255 - rgb.green(), 255 - rgb.blue());
}

// Whether the painter's device applies raster operations. PDF, SVG, printer
// and picture engines claim the feature but draw the source colour.
bool HasRasterOps(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && engine->hasFeature(QPaintEngine::RasterOpModes);
}

class TListPlayer
{
public:
    TListPlayer(const TDisplayList &list, QPainter &painter)
        : FList(list), FPainter(painter), FRasterOps(HasRasterOps(painter)),
          FPalette(qGuiApp ? QGuiApplication::palette() : QPalette()), FBaseTransform(painter.transform()),
          FFonts(list.Fonts.size())
    {
    }

    void Play();

private:
    struct TFontData
    {
        QFont Font;
        qreal Ascent = 0;
        qreal Descent = 0;
        QColor Color;
    };

    QColor ColorOf(TColor value) const { return WinColorToQColor(value, FPalette); }
    bool Inverting() const { return FRop2 == R2_NOT; }
    void ApplyPen();
    void ApplyBrush();
    void ApplyRop2();
    const TFontData &FontData(std::uint32_t index);

    void Rectangle(const QPoint *points);
    void RoundRect(const QPoint *points);
    void Ellipse(const QPoint *points);
    void FillRect(const QPoint *points);
    void Arc(const QPoint *points);
    void BezierPath(const QPoint *points, std::uint32_t count, bool fill);
    void Text(const QPoint *at, const QString &text);
    QRectF ShapeRect(const QPoint *points) const;
    QRectF EllipseRect(const QPoint *points) const;

    const TDisplayList &FList;
    QPainter &FPainter;
    const bool FRasterOps;
    const QPalette FPalette;
    const QTransform FBaseTransform;
    std::vector<std::optional<TFontData>> FFonts;

    TCanvasPen FPen;
    TCanvasBrush FBrush;
    std::uint32_t FFont = 0;
    bool FHasFont = false;
    std::uint32_t FTextAlign = taLeft | taTop;
    TRop2 FRop2 = R2_COPYPEN;
};

void TListPlayer::ApplyPen()
{
    if (FPen.Style == psClear) {
        FPainter.setPen(Qt::NoPen);
        return;
    }
    QColor color = ColorOf(FPen.Color);
    // Without raster operations the inverse of what lies under the pen is
    // approximated by the inverse of the pen's own colour: what the charts
    // invert is drawn over their own colour.
    if (Inverting() && !FRasterOps)
        color = Complement(color);
    QPen pen(color);
    if (FPen.Width <= 1) {
        // A one-pixel pen stays one device pixel under any transformation, and
        // leaves out the last pixel of a line. A styled one is as wide as a
        // screen pixel on the device, so that its dots and dashes (measured
        // in pen widths) keep their screen size: at a printer's resolution
        // dots of one device pixel merge into a solid line.
        const bool styled = FPen.Style != psSolid && FPen.Style != psInsideFrame;
        pen.setWidth(styled ? std::max(1, static_cast<int>(std::lround(FList.PixelsPerInch / 96.0))) : 1);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        switch (FPen.Style) {
        case psDash:
            pen.setDashPattern(PenDashPattern);
            break;
        case psDot:
            pen.setDashPattern(PenDotPattern);
            break;
        case psDashDot:
            pen.setDashPattern(PenDashDotPattern);
            break;
        case psDashDotDot:
            pen.setDashPattern(PenDashDotDotPattern);
            break;
        default:
            break;
        }
    } else {
        // Wider pens are solid whatever their style, with round ends and joins.
        pen.setWidth(FPen.Width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    FPainter.setPen(pen);
}

void TListPlayer::ApplyBrush()
{
    static constexpr Qt::BrushStyle Hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    if (FBrush.Style == bsClear) {
        FPainter.setBrush(Qt::NoBrush);
        return;
    }
    QColor color = ColorOf(FBrush.Color);
    if (Inverting() && !FRasterOps)
        color = Complement(color);
    const int hatch = BrushHatchIndex(FBrush.Style);
    FPainter.setBrush(QBrush(color, IsHatchStyle(FBrush.Style) && hatch < 6 ? Hatches[hatch] : Qt::SolidPattern));
}

void TListPlayer::ApplyRop2()
{
    if (FRasterOps) {
        FPainter.setCompositionMode(Inverting() ? QPainter::RasterOp_NotDestination
                                                : QPainter::CompositionMode_SourceOver);
    } else {
        ApplyPen();
        ApplyBrush();
    }
}

const TListPlayer::TFontData &TListPlayer::FontData(std::uint32_t index)
{
    std::optional<TFontData> &slot = FFonts[index];
    if (!slot) {
        const TCanvasFont &font = FList.Fonts[index];
        TFontData data;
        data.Font = CanvasQFont(font, FList.PixelsPerInch);
        const QFontMetricsF metrics(data.Font);
        data.Ascent = metrics.ascent();
        data.Descent = metrics.descent();
        data.Color = ColorOf(font.Font.Color);
        slot = data;
    }
    return *slot;
}

// The bounding rectangle of a rectangle or ellipse record as Qt strokes it:
// a one-pixel outline covers the pixels from Left to Right - 1 (the right and
// bottom edges stay out), and a shape without outline is one pixel smaller.
QRectF TListPlayer::ShapeRect(const QPoint *points) const
{
    const int left = std::min(points[0].x(), points[1].x());
    const int right = std::max(points[0].x(), points[1].x());
    const int top = std::min(points[0].y(), points[1].y());
    const int bottom = std::max(points[0].y(), points[1].y());
    QRectF rect(left, top, static_cast<qreal>(right) - left - 1, static_cast<qreal>(bottom) - top - 1);
    // An inside-frame pen keeps its whole width within the rectangle.
    if (FPen.Style == psInsideFrame && FPen.Width > 1)
        rect.adjust(FPen.Width / 2, FPen.Width / 2, -((FPen.Width - 1) / 2), -((FPen.Width - 1) / 2));
    return rect;
}

void TListPlayer::Rectangle(const QPoint *points)
{
    const QRectF rect = ShapeRect(points);
    if (rect.width() >= 0 && rect.height() >= 0)
        FPainter.drawRect(rect);
}

void TListPlayer::RoundRect(const QPoint *points)
{
    const QRectF rect = ShapeRect(points);
    if (rect.width() >= 0 && rect.height() >= 0)
        FPainter.drawRoundedRect(rect, std::abs(points[2].x()) / 2.0, std::abs(points[2].y()) / 2.0);
}

// Qt's aliased curves are placed by pixel centres, so the rectangle of an
// ellipse is tuned to cover the same pixels as a Windows ellipse: with a
// one-pixel outline Left .. Right - 1 (half a pixel less than the outline's
// geometry gives exactly that for every size from 3 to 40 pixels), without
// one the pixels Left .. Right - 2, reached by an ellipse that passes 0.4
// pixels outside their centres.
QRectF TListPlayer::EllipseRect(const QPoint *points) const
{
    QRectF rect = ShapeRect(points);
    if (rect.width() < 0 || rect.height() < 0)
        return rect;
    if (FPen.Style == psClear)
        rect.adjust(-0.5, -0.5, 0.3, 0.3);
    else
        rect.adjust(0, 0, 0.5, 0.5);
    return rect;
}

void TListPlayer::Ellipse(const QPoint *points)
{
    const QRectF rect = EllipseRect(points);
    if (rect.width() >= 0 && rect.height() >= 0)
        FPainter.drawEllipse(rect);
}

void TListPlayer::FillRect(const QPoint *points)
{
    const int left = std::min(points[0].x(), points[1].x());
    const int right = std::max(points[0].x(), points[1].x());
    const int top = std::min(points[0].y(), points[1].y());
    const int bottom = std::max(points[0].y(), points[1].y());
    // Without a pen the rectangle covers Left .. Right - 1; an opaque
    // background still fills the gaps of a hatch. A fill copies its brush
    // whatever the mix mode, as the metafile writers record it.
    const bool inverting = Inverting();
    if (inverting) {
        FRop2 = R2_COPYPEN;
        ApplyRop2();
    }
    const QPen pen = FPainter.pen();
    FPainter.setPen(Qt::NoPen);
    FPainter.drawRect(QRectF(left, top, static_cast<qreal>(right) - left, static_cast<qreal>(bottom) - top));
    FPainter.setPen(pen);
    if (inverting) {
        FRop2 = R2_NOT;
        ApplyRop2();
    }
}

// Anticlockwise (on the screen) from the start radial to the end radial of
// the ellipse; equal radials draw the whole ellipse.
void TListPlayer::Arc(const QPoint *points)
{
    const QRectF rect = EllipseRect(points);
    if (rect.width() < 0 || rect.height() < 0)
        return;
    const QPointF centre = rect.center();
    const qreal rx = std::max<qreal>(rect.width() / 2, 0.5);
    const qreal ry = std::max<qreal>(rect.height() / 2, 0.5);
    // Angles of the ellipse's own parameter (Qt's arc angles), anticlockwise
    // from three o'clock with Y up.
    const auto parameterAngle = [&](QPoint p) {
        return std::atan2(-(p.y() - centre.y()) / ry, (p.x() - centre.x()) / rx) * 180 / std::numbers::pi;
    };
    const qreal start = parameterAngle(points[2]);
    qreal span = parameterAngle(points[3]) - start;
    while (span <= 0)
        span += 360;
    FPainter.drawArc(rect, qRound(start * 16), qRound(span * 16));
}

void TListPlayer::BezierPath(const QPoint *points, std::uint32_t count, bool fill)
{
    QPainterPath path(points[0]);
    for (std::uint32_t i = 1; i + 2 < count; i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    path.closeSubpath();
    if (fill) {
        FPainter.drawPath(path);
    } else {
        const QBrush brush = FPainter.brush();
        FPainter.setBrush(Qt::NoBrush);
        FPainter.drawPath(path);
        FPainter.setBrush(brush);
    }
}

// Text is placed by its reference point as the alignment says, turned
// anticlockwise by the font's escapement about that point. Raster operations
// do not apply to text.
void TListPlayer::Text(const QPoint *at, const QString &text)
{
    if (!FHasFont || FFont >= FList.Fonts.size())
        return;
    const TFontData &data = FontData(FFont);
    const TCanvasFont &font = FList.Fonts[FFont];
    // Qt's raster engine keeps antialiasing outline fonts whatever the
    // painter's hint says; a painter told not to (a GIF of few colours) gets
    // plain pixels only through the font's own strategy.
    if (FPainter.testRenderHint(QPainter::TextAntialiasing)) {
        FPainter.setFont(data.Font);
    } else {
        QFont plain = data.Font;
        plain.setStyleStrategy(QFont::NoAntialias);
        FPainter.setFont(plain);
    }

    qreal dx = 0;
    const std::uint32_t horizontal = FTextAlign & TextAlignHorizontalMask;
    if (horizontal == taCenter || horizontal == taRight) {
        const qreal width = QFontMetricsF(data.Font).horizontalAdvance(text);
        dx = horizontal == taCenter ? -width / 2 : -width;
    }
    qreal dy = data.Ascent;
    const std::uint32_t vertical = FTextAlign & TextAlignVerticalMask;
    if (vertical == taBaseline)
        dy = 0;
    else if (vertical == taBottom)
        dy = -data.Descent;

    const QPen pen = FPainter.pen();
    FPainter.setPen(data.Color);
    if (Inverting() && FRasterOps)
        FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (font.Escapement % 3600 != 0) {
        QTransform turned = FBaseTransform;
        turned.translate(at->x(), at->y());
        turned.rotate(-font.Escapement / 10.0);
        FPainter.setTransform(turned);
        FPainter.drawText(QPointF(dx, dy), text);
        FPainter.setTransform(FBaseTransform);
    } else {
        FPainter.drawText(QPointF(at->x() + dx, at->y() + dy), text);
    }
    if (Inverting() && FRasterOps)
        FPainter.setCompositionMode(QPainter::RasterOp_NotDestination);
    FPainter.setPen(pen);
}

void TListPlayer::Play()
{
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter.setBackgroundMode(Qt::OpaqueMode);
    FPainter.setBackground(QBrush(Qt::white));
    ApplyPen();
    ApplyBrush();

    const QPoint *const allPoints = FList.Points.data();
    for (const TDrawRecord &record : FList.Records) {
        const QPoint *points = allPoints + record.First;
        switch (record.Op) {
        case TDrawOp::Pen:
            if (record.First < FList.Pens.size()) {
                FPen = FList.Pens[record.First];
                ApplyPen();
            }
            break;
        case TDrawOp::Brush:
            if (record.First < FList.Brushes.size()) {
                FBrush = FList.Brushes[record.First];
                ApplyBrush();
            }
            break;
        case TDrawOp::Font:
            FFont = record.First;
            FHasFont = record.First < FList.Fonts.size();
            break;
        case TDrawOp::BkMode:
            FPainter.setBackgroundMode(record.First == bkTransparent ? Qt::TransparentMode : Qt::OpaqueMode);
            break;
        case TDrawOp::BkColor:
            FPainter.setBackground(QBrush(ColorOf(static_cast<TColor>(record.First))));
            break;
        case TDrawOp::TextAlign:
            FTextAlign = record.First;
            break;
        case TDrawOp::Rop2:
            FRop2 = record.First == R2_NOT ? R2_NOT : R2_COPYPEN;
            ApplyRop2();
            break;
        case TDrawOp::Line:
            FPainter.drawLine(points[0], points[1]);
            break;
        case TDrawOp::Polyline:
            FPainter.drawPolyline(points, static_cast<int>(record.Count));
            break;
        case TDrawOp::Polygon:
            FPainter.drawPolygon(points, static_cast<int>(record.Count), Qt::OddEvenFill);
            break;
        case TDrawOp::Rectangle:
            Rectangle(points);
            break;
        case TDrawOp::FillRect:
            FillRect(points);
            break;
        case TDrawOp::RoundRect:
            RoundRect(points);
            break;
        case TDrawOp::Ellipse:
            Ellipse(points);
            break;
        case TDrawOp::Arc:
            Arc(points);
            break;
        case TDrawOp::BezierPath:
            BezierPath(points, record.Count, record.Flags & 1);
            break;
        case TDrawOp::Text:
            if (record.Count < FList.Texts.size())
                Text(points, FList.Texts[record.Count]);
            break;
        }
    }
}

// Saves the painter's state and restores it when playing ends, also when it
// ends by an exception.
class TPainterStateGuard
{
public:
    explicit TPainterStateGuard(QPainter &painter) : FPainter(painter) { FPainter.save(); }
    ~TPainterStateGuard() { FPainter.restore(); }
    TPainterStateGuard(const TPainterStateGuard &) = delete;
    TPainterStateGuard &operator=(const TPainterStateGuard &) = delete;

private:
    QPainter &FPainter;
};

} // namespace

void PlayDisplayList(const TDisplayList &List, QPainter &Painter)
{
    if (!Painter.isActive())
        return;
    const TPainterStateGuard guard(Painter);
    TListPlayer(List, Painter).Play();
}
