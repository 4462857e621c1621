#pragma once

#include "drawing/ChartCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineF>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

// How GoogleTest prints a point in a failure message.
inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}

// Reads a recorded display list back as the shapes and texts a player would
// draw, each with the state in force when it was recorded.
struct TListText
{
    QString Text;
    QPoint At;
    std::uint32_t Align = 0;
    TCanvasFont Font;
};

struct TListShape
{
    TDrawOp Op = TDrawOp::Line;
    std::vector<QPoint> Points;
    TCanvasPen Pen;
    TCanvasBrush Brush;
};

struct TListContents
{
    std::vector<TListText> Texts;
    std::vector<TListShape> Shapes;

    const TListText *FindText(const QString &text) const
    {
        for (const TListText &t : Texts)
            if (t.Text == text)
                return &t;
        return nullptr;
    }
    // The text drawn with its reference point on row y (the X tick labels).
    const TListText *FindTextOnRow(const QString &text, int y) const
    {
        for (const TListText &t : Texts)
            if (t.Text == text && t.At.y() == y)
                return &t;
        return nullptr;
    }
    std::vector<const TListShape *> ShapesOf(TDrawOp op) const
    {
        std::vector<const TListShape *> found;
        for (const TListShape &s : Shapes)
            if (s.Op == op)
                found.push_back(&s);
        return found;
    }
};

inline TListContents ReadList(const TDisplayList &list)
{
    TListContents contents;
    TCanvasPen pen;
    TCanvasBrush brush;
    TCanvasFont font;
    std::uint32_t align = 0;
    for (const TDrawRecord &r : list.Records) {
        switch (r.Op) {
        case TDrawOp::Pen: pen = list.Pens[r.First]; break;
        case TDrawOp::Brush: brush = list.Brushes[r.First]; break;
        case TDrawOp::Font: font = list.Fonts[r.First]; break;
        case TDrawOp::TextAlign: align = r.First; break;
        case TDrawOp::BkMode:
        case TDrawOp::BkColor:
        case TDrawOp::Rop2: break;
        case TDrawOp::Text:
            contents.Texts.push_back(TListText{list.Texts[r.Count], list.Points[r.First], align, font});
            break;
        default: {
            TListShape shape{r.Op, {}, pen, brush};
            shape.Points.assign(list.PointsOf(r), list.PointsOf(r) + r.Count);
            contents.Shapes.push_back(shape);
        }
        }
    }
    return contents;
}

// The box a recorded text covers: its extent in its own font at the list's
// resolution, placed as its alignment says; a turned text (a Y axis title, a
// label at 45 degrees) covers the bounding box of its turned extent.
inline QRect ListTextBox(const TDisplayList &list, const TListText &t)
{
    TChartCanvas measure(list.PixelsPerInch);
    measure.SetFont(TCanvasFont{t.Font.Font, 0, 0});
    const QSize size = measure.TextExtent(t.Text);
    int dx = 0;
    int dy = 0;
    if ((t.Align & taCenter) == taCenter)
        dx = -size.width() / 2;
    else if (t.Align & taRight)
        dx = -size.width();
    if ((t.Align & taBaseline) == taBaseline)
        dy = -QFontMetrics(CanvasQFont(TCanvasFont{t.Font.Font, 0, 0}, list.PixelsPerInch)).ascent();
    else if (t.Align & taBottom)
        dy = -size.height();
    if (t.Font.Escapement == 0)
        return QRect(t.At.x() + dx, t.At.y() + dy, size.width(), size.height());
    // Turned anticlockwise about the reference point (y grows downwards).
    const double a = t.Font.Escapement / 10.0 * 3.14159265358979323846 / 180;
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const int x : {dx, dx + size.width()})
        for (const int y : {dy, dy + size.height()}) {
            const double rx = x * std::cos(a) + y * std::sin(a);
            const double ry = -x * std::sin(a) + y * std::cos(a);
            left = std::min(left, rx);
            right = std::max(right, rx);
            top = std::min(top, ry);
            bottom = std::max(bottom, ry);
        }
    return QRect(QPoint(t.At.x() + int(std::floor(left)), t.At.y() + int(std::floor(top))),
                 QPoint(t.At.x() + int(std::ceil(right)) - 1, t.At.y() + int(std::ceil(bottom)) - 1));
}

// The extent of a text in a font of `points` points at 96 pixels per inch,
// measured by Qt independently of the chart code: the font is asked for by
// its family name, which fontconfig maps to Liberation Sans for "Arial".
inline QSize MeasuredExtent(const QString &text, int points, int pixelsPerInch = 96)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(static_cast<int>(std::lround(points * pixelsPerInch / 72.0)));
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    return QSize(static_cast<int>(std::lround(metrics.horizontalAdvance(text))),
                 static_cast<int>(std::lround(metrics.height())));
}

// The segments drawn with a pen of Colour: lines, and the sides of polylines.
inline std::vector<QLineF> SegmentsInColour(const TDisplayList &list, TColor Colour)
{
    std::vector<QLineF> segments;
    for (const TListShape &s : ReadList(list).Shapes) {
        if (s.Pen.Color != Colour || (s.Op != TDrawOp::Line && s.Op != TDrawOp::Polyline))
            continue;
        for (std::size_t i = 1; i < s.Points.size(); ++i)
            segments.emplace_back(s.Points[i - 1], s.Points[i]);
    }
    return segments;
}

// Whether a segment passes within a pixel of the box, checked every quarter pixel.
inline bool SegmentTouches(const QLineF &Segment, const QRect &Box)
{
    const QRectF near = QRectF(Box).adjusted(-1, -1, 1, 1);
    const int steps = std::max(1, int(std::ceil(Segment.length() * 4)));
    for (int i = 0; i <= steps; ++i)
        if (near.contains(Segment.pointAt(double(i) / steps)))
            return true;
    return false;
}
