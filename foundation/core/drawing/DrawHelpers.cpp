/*
 * Computes and draws the chart parts that need trigonometry: polar offsets, rotated ellipses,
 * point symbols and turned text. Coordinates are rounded by helpers that throw a range error
 * instead of wrapping, so a call can end before it has drawn anything. Symbols and rotated text
 * change the canvas's pen or font and put it back through guards, while SetFontEscapement leaves
 * its change in place. Angles are in degrees except in RotatePoints, which takes radians.
 */
#include "drawing/DrawHelpers.h"

#include "base/VexExceptions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

[[noreturn]] void RaiseRangeError()
{
    throw ERangeError(QStringLiteral("Range check error"));
}

// Nearest integer, ties to even; a value outside 32 bits (or not a number)
// raises the range error instead of wrapping.
int RoundChecked(double value)
{
    // Checked before llrint, whose result is unspecified out of range.
    if (!(std::fabs(value) < 4294967296.0))
        RaiseRangeError();
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. Not-a-number never gets here,
    // because the negated comparison above holds for it.
    const long long rounded = std::llrint(value);
    // The first test only keeps llrint in range; 3000000000 passes it and is stopped here.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        RaiseRangeError();
    return static_cast<int>(rounded);
}

int AddChecked(int base, int offset)
{
    // Added in 64 bits, so that 2147483647 + 1 is seen as too large instead of overflowing.
    const std::int64_t sum = static_cast<std::int64_t>(base) + offset;
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max())
        RaiseRangeError();
    return static_cast<int>(sum);
}

// The pen width and colour of a canvas, put back when the guard ends, also
// when drawing raised.
class TSymbolPenGuard
{
public:
    explicit TSymbolPenGuard(TChartCanvas &canvas)
        : FCanvas(canvas), FWidth(canvas.Pen().Width), FColor(canvas.Pen().Color)
    {
    }
    ~TSymbolPenGuard()
    {
        FCanvas.SetPenWidth(FWidth);
        FCanvas.SetPenColor(FColor);
    }
    // A copy would restore the pen a second time, when it ends itself.
    TSymbolPenGuard(const TSymbolPenGuard &) = delete;
    TSymbolPenGuard &operator=(const TSymbolPenGuard &) = delete;

private:
    TChartCanvas &FCanvas;
    // The pen's style is not among the saved values, so a style set while the guard lives remains
    // afterwards.
    int FWidth;
    TColor FColor;
};

// Puts the whole font back when the scope ends, also after an exception. The canvas must outlive
// it.
class TCanvasFontGuard
{
public:
    explicit TCanvasFontGuard(TChartCanvas &canvas) : FCanvas(canvas), FFont(canvas.Font()) {}
    ~TCanvasFontGuard() { FCanvas.SetFont(FFont); }
    TCanvasFontGuard(const TCanvasFontGuard &) = delete;
    TCanvasFontGuard &operator=(const TCanvasFontGuard &) = delete;

private:
    TChartCanvas &FCanvas;
    TCanvasFont FFont;
};

// The point at distance d from the centre in direction theta (degrees
// anticlockwise from straight up), rounded.
QPoint SymbolPoint(QPoint centre, double theta, double d)
{
    // Y grows downwards, so subtracting the cosine goes up and subtracting the sine goes left:
    // from (50, 50), 90 degrees and distance 10 give (40, 50).
    const double a = theta * RadiansPerDegree;
    return QPoint(RoundChecked(centre.x() - d * std::sin(a)), RoundChecked(centre.y() - d * std::cos(a)));
}

void SymbolLine(TChartCanvas &canvas, QPoint from, QPoint to)
{
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
}

} // namespace

void PolarToPoint(QPoint &P, double R, double A)
{
    // An offset from the origin, with the angle measured from the positive Y axis towards positive
    // X: radius 10 gives (0, 10) at 0 degrees and (10, 0) at 90.
    P = QPoint(PolarToX(R, A), PolarToY(R, A));
}

int PolarToX(double R, double A)
{
    return RoundChecked(R * std::sin(A * RadiansPerDegree));
}

int PolarToY(double R, double A)
{
    return RoundChecked(R * std::cos(A * RadiansPerDegree));
}

// Rotates the points in place. HighIndex is the index of the last point, not the count, and -1
// leaves the points alone. With Y downwards a positive angle turns clockwise on screen: a quarter
// turn about (0, 0) takes (10, 0) to (0, 10).
void RotatePoints(QPoint *Points, int HighIndex, QPoint Centre, double Theta)
{
    // A float argument selects the single-precision sine and cosine; a more precise angle could
    // round some points to a neighbouring pixel.
    const float angle = static_cast<float>(Theta);
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    for (int i = 0; i <= HighIndex; ++i) {
        const double dx = Points[i].x() - static_cast<double>(Centre.x());
        const double dy = Points[i].y() - static_cast<double>(Centre.y());
        Points[i] = QPoint(AddChecked(Centre.x(), RoundChecked(c * dx - s * dy)),
                           AddChecked(Centre.y(), RoundChecked(s * dx + c * dy)));
    }
}

void DrawRotatedEllipse(TChartCanvas &Canvas, const TRect &Rect, int Angle)
{
    // Brought into 0 to 359, as % keeps the sign: -90 becomes 270, and 720 becomes 0 and takes the
    // plain ellipse.
    int degrees = Angle % 360;
    if (degrees < 0)
        degrees += 360;
    if (degrees == 0) {
        Canvas.Ellipse(Rect);
        return;
    }
    // Half the usual circle constant 4(sqrt 2 - 1)/3, applied to the full
    // width and height, in single precision.
    constexpr float K = 0.27614236f;
    const int left = Rect.Left;
    const int top = Rect.Top;
    // An ellipse leaves out its right and bottom edges, so the path is built on the last pixels
    // inside them.
    const int right = AddChecked(Rect.Right, -1);
    const int bottom = AddChecked(Rect.Bottom, -1);
    const int cx = static_cast<int>((static_cast<std::int64_t>(left) + right) / 2);
    const int cy = static_cast<int>((static_cast<std::int64_t>(top) + bottom) / 2);
    // For a width of 100 this is 27.6, rounded to 28: how far the control points lie from the
    // middle of a side.
    const int dx = RoundChecked((static_cast<double>(right) - left) * K);
    const int dy = RoundChecked((static_cast<double>(bottom) - top) * K);
    // Four quarter curves, from the left by way of top, right and bottom. Entries 0, 3, 6, 9 and
    // 12 lie on the ellipse, the others are control points, and the last repeats the first to
    // close the path.
    QPoint points[13] = {
        {left, cy},
        {left, AddChecked(cy, -dy)},
        {AddChecked(cx, -dx), top},
        {cx, top},
        {AddChecked(cx, dx), top},
        {right, AddChecked(cy, -dy)},
        {right, cy},
        {right, AddChecked(cy, dy)},
        {AddChecked(cx, dx), bottom},
        {cx, bottom},
        {AddChecked(cx, -dx), bottom},
        {left, AddChecked(cy, dy)},
        {left, cy},
    };
    RotatePoints(points, 12, QPoint(cx, cy), static_cast<float>(degrees * RadiansPerDegree));
    Canvas.BezierPath(points, 13, Canvas.Brush().Style != bsClear);
}

void DrawSymbol(TChartCanvas &Canvas, QPoint Centre, double Size, double Angle, TSymbolKind Kind)
{
    const TSymbolPenGuard penGuard(Canvas);
    // An outline in the fill colour is left out, so the symbol is not enlarged by its pen.
    Canvas.SetPenStyle(Canvas.Pen().Color == Canvas.Brush().Color ? psClear : psSolid);

    const double h = Size / 2;
    const TRect square{RoundChecked(Centre.x() - h), RoundChecked(Centre.y() - h), RoundChecked(Centre.x() + h),
                       RoundChecked(Centre.y() + h)};
    // Half the diagonal of the rounded square, so distance r reaches its corners and h the middle
    // of its sides. Size 10 gives h = 5 and r = 7.07.
    const double r = std::hypot(static_cast<double>(square.Right) - square.Left,
                                static_cast<double>(square.Bottom) - square.Top)
        / 2;
    const auto at = [&](double turn, double d) { return SymbolPoint(Centre, Angle + turn, d); };
    const auto polygon = [&](std::initializer_list<QPoint> points) {
        Canvas.Polygon(points.begin(), static_cast<int>(points.size()));
    };
    // Cross, plus and star have no area to fill, so they are drawn as lines in the brush colour.
    // This also replaces a clear pen chosen above.
    const auto linePen = [&] {
        Canvas.SetPen(TCanvasPen{Canvas.Brush().Color, psSolid, 2});
    };

    switch (Kind) {
    case skCircle:
        Canvas.Ellipse(square);
        break;
    case skTriangle:
        polygon({at(0, h), at(135, r), at(-135, r)});
        break;
    case skDownTriangle:
        polygon({at(180, h), at(-45, r), at(45, r)});
        break;
    case skLeftTriangle:
        // Upper left, lower left and lower right corners: a right-angled triangle, not one
        // pointing left. The next case mirrors it.
        polygon({at(45, r), at(135, r), at(-135, r)});
        break;
    case skRightTriangle:
        polygon({at(-45, r), at(135, r), at(-135, r)});
        break;
    case skSquare:
        polygon({at(-45, r), at(-135, r), at(135, r), at(45, r)});
        break;
    case skDiamond:
        polygon({at(0, h), at(90, h), at(180, h), at(-90, h)});
        break;
    case skCross:
        linePen();
        SymbolLine(Canvas, at(-45, r), at(135, r));
        SymbolLine(Canvas, at(45, r), at(-135, r));
        break;
    case skPlus:
        linePen();
        SymbolLine(Canvas, at(0, h), at(180, h));
        SymbolLine(Canvas, at(90, h), at(-90, h));
        break;
    case skStar:
        linePen();
        SymbolLine(Canvas, at(0, h), at(180, h));
        SymbolLine(Canvas, at(90, h), at(-90, h));
        // The diagonals use h, not r, so that all eight arms are equally long.
        SymbolLine(Canvas, at(-45, h), at(135, h));
        SymbolLine(Canvas, at(45, h), at(-135, h));
        break;
    case skPentangle:
        polygon({at(0, h), at(-90, h), at(-145, h), at(145, h), at(90, h)});
        break;
    case skArrowhead:
        // The third point, half of h behind the centre, cuts the notch into the back edge.
        polygon({at(0, h), at(-145, h), at(180, h / 2), at(145, h)});
        break;
    }
}

void DrawRotatedText(TChartCanvas &Canvas, const QString &Text, int X, int Y, int Angle)
{
    const TCanvasFontGuard fontGuard(Canvas);
    TCanvasFont font = Canvas.Font();
    const std::int64_t tenths = static_cast<std::int64_t>(Angle) * 10;
    // Tested before the font is touched. An angle of 45 is stored as 450.
    if (tenths < std::numeric_limits<int>::min() || tenths > std::numeric_limits<int>::max())
        RaiseRangeError();
    font.Escapement = static_cast<int>(tenths);
    font.Orientation = static_cast<int>(tenths);
    Canvas.SetFont(font);
    Canvas.TextOut(X, Y, Text);
}

void SetFontEscapement(TChartCanvas &Canvas, double Angle)
{
    TCanvasFont font = Canvas.Font();
    // Orientation keeps its value, unlike in DrawRotatedText, and fractions of a degree count:
    // 22.5 becomes 225.
    font.Escapement = RoundChecked(Angle * 10);
    Canvas.SetFont(font);
}
