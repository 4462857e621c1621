#include "drawing/DrawHelpers.h"

#include "base/VexExceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

std::vector<QPoint> PointsOf(const TDisplayList &list, const TDrawRecord &record)
{
    const QPoint *first = list.PointsOf(record);
    return std::vector<QPoint>(first, first + record.Count);
}

std::vector<const TDrawRecord *> ShapesOf(const TDisplayList &list)
{
    std::vector<const TDrawRecord *> shapes;
    for (const TDrawRecord &record : list.Records)
        if (record.Op >= TDrawOp::Line)
            shapes.push_back(&record);
    return shapes;
}

// The pen in force when a shape record is drawn.
TCanvasPen PenAt(const TDisplayList &list, const TDrawRecord &shape)
{
    TCanvasPen pen;
    for (const TDrawRecord &record : list.Records) {
        if (&record == &shape)
            break;
        if (record.Op == TDrawOp::Pen)
            pen = list.Pens[record.First];
    }
    return pen;
}

double Distance(QPoint a, QPoint b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

TEST(DrawHelpers, PolarRoundsTiesToEvenAndRefusesResultsBeyond32Bits)
{
    struct TCase
    {
        const char *Name;
        double R;
        double A;
        QPoint Expected;
    };
    // sin and cos of 0 and 90 degrees are exact in double precision, so these
    // products are exact halves.
    const TCase cases[] = {
        {"up", 10, 0, {0, 10}},
        {"quarter turn", 10, 90, {10, 0}},
        {"half rounds to even below", 2.5, 0, {0, 2}},
        {"half rounds to even above", 3.5, 0, {0, 4}},
        {"negative half", -2.5, 90, {-2, 0}},
        {"30 degrees", 200, 30, {100, 173}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QPoint p;
        PolarToPoint(p, c.R, c.A);
        EXPECT_EQ(p, c.Expected);
        EXPECT_EQ(PolarToX(c.R, c.A), c.Expected.x());
        EXPECT_EQ(PolarToY(c.R, c.A), c.Expected.y());
    }
    QPoint p;
    EXPECT_THROW(PolarToPoint(p, 3e9, 0), ERangeError);
    EXPECT_THROW(PolarToX(3e9, -90), ERangeError);
    EXPECT_THROW(PolarToY(std::numeric_limits<double>::quiet_NaN(), 0), ERangeError);
    EXPECT_THROW(PolarToY(std::numeric_limits<double>::infinity(), 0), ERangeError);
}

TEST(DrawHelpers, RotatePointsTurnsClockwiseOnTheScreenAboutTheCentre)
{
    const QPoint centre(100, 50);
    QPoint points[3] = {{110, 50}, {100, 40}, {7, 7}};
    // Y grows downwards, so a quarter turn takes a point right of the centre
    // below it, and one above the centre to its right.
    RotatePoints(points, 1, centre, std::numbers::pi / 2);
    EXPECT_EQ(points[0], QPoint(100, 60));
    EXPECT_EQ(points[1], QPoint(110, 50));
    // Only points 0..HighIndex move.
    EXPECT_EQ(points[2], QPoint(7, 7));

    QPoint half[1] = {{110, 53}};
    RotatePoints(half, 0, centre, std::numbers::pi);
    EXPECT_EQ(half[0], QPoint(90, 47));

    QPoint far[1] = {{std::numeric_limits<int>::max() - 30, 0}};
    EXPECT_THROW(RotatePoints(far, 0, QPoint(std::numeric_limits<int>::max() - 10, 0), std::numbers::pi),
                 ERangeError);
    // Offsets are taken in double precision: large coordinates come back exactly at angle 0.
    QPoint same[1] = {{123456789, -987654321}};
    RotatePoints(same, 0, QPoint(0, 0), 0);
    EXPECT_EQ(same[0], QPoint(123456789, -987654321));
}

TEST(DrawSymbol, SquareAtAngleZeroFillsTheSquareAroundTheCentre)
{
    TChartCanvas canvas;
    canvas.SetPenColor(clBlack);
    canvas.SetBrushColor(0x0000FF);
    DrawSymbol(canvas, QPoint(50, 50), 10, 0, skSquare);

    const auto shapes = ShapesOf(canvas.List());
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->Op, TDrawOp::Polygon);
    // Upper right, lower right, lower left, upper left of (45, 45)-(55, 55).
    const std::vector<QPoint> expected = {{55, 45}, {55, 55}, {45, 55}, {45, 45}};
    EXPECT_EQ(PointsOf(canvas.List(), *shapes[0]), expected);
}

TEST(DrawSymbol, SquareAt45DegreesStandsOnACorner)
{
    TChartCanvas canvas;
    DrawSymbol(canvas, QPoint(50, 50), 10, 45, skSquare);
    const auto shapes = ShapesOf(canvas.List());
    ASSERT_EQ(shapes.size(), 1u);
    const std::vector<QPoint> corners = PointsOf(canvas.List(), *shapes[0]);
    ASSERT_EQ(corners.size(), 4u);
    // Half the diagonal of a 10 x 10 square is 5 sqrt 2 = 7.07; corners are
    // rounded to whole pixels, hence the half pixel.
    for (const QPoint &corner : corners)
        EXPECT_NEAR(Distance(corner, QPoint(50, 50)), 7.07, 0.5) << corner.x() << "," << corner.y();
    // Standing on a corner: the upper right corner of the unturned square is now straight up.
    EXPECT_EQ(corners[0], QPoint(50, 43));
    EXPECT_EQ(corners[2], QPoint(50, 57));
}

TEST(DrawSymbol, EveryKindDrawsItsShape)
{
    struct TCase
    {
        TSymbolKind Kind;
        TDrawOp Op;
        std::size_t Shapes;
        std::uint32_t Points; // of each shape
    };
    const TCase cases[] = {
        {skCircle, TDrawOp::Ellipse, 1, 2},     {skTriangle, TDrawOp::Polygon, 1, 3},
        {skDownTriangle, TDrawOp::Polygon, 1, 3}, {skLeftTriangle, TDrawOp::Polygon, 1, 3},
        {skRightTriangle, TDrawOp::Polygon, 1, 3}, {skSquare, TDrawOp::Polygon, 1, 4},
        {skDiamond, TDrawOp::Polygon, 1, 4},    {skCross, TDrawOp::Line, 2, 2},
        {skPlus, TDrawOp::Line, 2, 2},          {skStar, TDrawOp::Line, 4, 2},
        {skPentangle, TDrawOp::Polygon, 1, 5},  {skArrowhead, TDrawOp::Polygon, 1, 4},
    };
    static_assert(std::size(cases) == SymbolKindCount);
    // Size 20 at (100, 100): h = 10, r = 10 sqrt 2.
    const QPoint centre(100, 100);
    for (const TCase &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        TChartCanvas canvas;
        canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
        canvas.SetBrushColor(0x00FF00);
        DrawSymbol(canvas, centre, 20, 0, c.Kind);
        const TDisplayList &list = canvas.List();
        const auto shapes = ShapesOf(list);
        ASSERT_EQ(shapes.size(), c.Shapes);
        for (const TDrawRecord *shape : shapes) {
            EXPECT_EQ(shape->Op, c.Op);
            EXPECT_EQ(shape->Count, c.Points);
            // Every symbol stays within the circle through the corners of its square.
            for (const QPoint &p : PointsOf(list, *shape))
                EXPECT_LE(Distance(p, centre), 10 * std::sqrt(2.0) + 0.5);
            // The line symbols draw in the brush colour with a 2-pixel pen.
            if (c.Op == TDrawOp::Line) {
                EXPECT_EQ(PenAt(list, *shape).Color, 0x00FF00);
                EXPECT_EQ(PenAt(list, *shape).Width, 2);
            }
        }
        // The pen's width and colour are put back; the style stays as set.
        EXPECT_EQ(canvas.Pen().Color, clBlack);
        EXPECT_EQ(canvas.Pen().Width, 1);
        EXPECT_EQ(canvas.Pen().Style, psSolid);
    }
}

TEST(DrawSymbol, ShapesFollowTheirDirections)
{
    TChartCanvas canvas;
    const QPoint centre(100, 100);
    DrawSymbol(canvas, centre, 20, 0, skTriangle);
    DrawSymbol(canvas, centre, 20, 0, skDownTriangle);
    DrawSymbol(canvas, centre, 20, 0, skPentangle);
    DrawSymbol(canvas, centre, 20, 0, skArrowhead);
    DrawSymbol(canvas, centre, 20, 90, skArrowhead);
    const auto shapes = ShapesOf(canvas.List());
    ASSERT_EQ(shapes.size(), 5u);
    // Triangle: up at h, lower left and lower right corners at r.
    EXPECT_EQ(PointsOf(canvas.List(), *shapes[0]), (std::vector<QPoint>{{100, 90}, {90, 110}, {110, 110}}));
    // Down triangle: down at h, upper right and upper left corners.
    EXPECT_EQ(PointsOf(canvas.List(), *shapes[1]), (std::vector<QPoint>{{100, 110}, {110, 90}, {90, 90}}));
    // Pentangle: up, right, lower right and lower left at 145 degrees, left;
    // 10 sin 145 = 5.74, 10 cos 145 = -8.19.
    EXPECT_EQ(PointsOf(canvas.List(), *shapes[2]),
              (std::vector<QPoint>{{100, 90}, {110, 100}, {106, 108}, {94, 108}, {90, 100}}));
    // Arrowhead: up, lower right, down at h / 2, lower left.
    EXPECT_EQ(PointsOf(canvas.List(), *shapes[3]),
              (std::vector<QPoint>{{100, 90}, {106, 108}, {100, 105}, {94, 108}}));
    // Turned by 90 degrees (anticlockwise on the screen) the arrowhead points left.
    EXPECT_EQ(PointsOf(canvas.List(), *shapes[4]),
              (std::vector<QPoint>{{90, 100}, {108, 94}, {105, 100}, {108, 106}}));
}

TEST(DrawSymbol, EqualPenAndBrushColoursDrawWithoutOutline)
{
    struct TCase
    {
        const char *Name;
        TColor Pen;
        TPenStyle Expected;
    };
    const TCase cases[] = {
        {"equal", 0x0000FF, psClear},
        {"different", clBlack, psSolid},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TChartCanvas canvas;
        canvas.SetPen(TCanvasPen{c.Pen, psDash, 1});
        canvas.SetBrushColor(0x0000FF);
        DrawSymbol(canvas, QPoint(50, 50), 10, 0, skDiamond);
        const auto shapes = ShapesOf(canvas.List());
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(PenAt(canvas.List(), *shapes[0]).Style, c.Expected);
        EXPECT_EQ(canvas.Pen().Style, c.Expected);
    }
}

TEST(DrawSymbol, PenIsRestoredWhenAPointDoesNotFit)
{
    TChartCanvas canvas;
    canvas.SetPen(TCanvasPen{0x0000FF, psSolid, 3});
    canvas.SetBrushColor(0x00FF00);
    // The square fits, but turned by 45 degrees the cross reaches r = 70.7
    // to the right of a centre 60 below the largest coordinate.
    const QPoint centre(std::numeric_limits<int>::max() - 60, 0);
    EXPECT_THROW(DrawSymbol(canvas, centre, 100, 45, skCross), ERangeError);
    EXPECT_EQ(canvas.Pen().Width, 3);
    EXPECT_EQ(canvas.Pen().Color, 0x0000FF);
    EXPECT_THROW(DrawSymbol(canvas, centre, 1e10, 0, skSquare), ERangeError);
    EXPECT_EQ(canvas.Pen().Width, 3);
}

TEST(DrawRotatedEllipse, WholeTurnsArePlainAndNegativeAnglesTurnTheOtherWay)
{
    // Rect (0, 0)-(101, 61) shrinks to right 100, bottom 60: centre (50, 30),
    // dx = Round(100 K) = 28, dy = Round(60 K) = Round(16.57) = 17.
    const TRect rect{0, 0, 101, 61};
    const auto record = [&](int angle) {
        TChartCanvas canvas;
        DrawRotatedEllipse(canvas, rect, angle);
        return canvas.TakeList();
    };
    for (int angle : {0, 360, -360, 720}) {
        SCOPED_TRACE(angle);
        const TDisplayList list = record(angle);
        const auto shapes = ShapesOf(list);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0]->Op, TDrawOp::Ellipse);
        EXPECT_EQ(PointsOf(list, *shapes[0]), (std::vector<QPoint>{{0, 0}, {101, 61}}));
    }

    const TDisplayList turned270 = record(270);
    const TDisplayList minus90 = record(-90);
    const TDisplayList turned90 = record(90);
    const TDrawRecord &path = *ShapesOf(turned270)[0];
    ASSERT_EQ(path.Op, TDrawOp::BezierPath);
    ASSERT_EQ(path.Count, 13u);
    EXPECT_EQ(PointsOf(minus90, *ShapesOf(minus90)[0]), PointsOf(turned270, path));
    // The start (left, cy) = (0, 30) lies 50 left of the centre: a turn by 270
    // degrees takes it 50 below, one by 90 degrees 50 above; the top
    // (cx, top) = (50, 0) goes to the left and to the right.
    const std::vector<QPoint> p270 = PointsOf(turned270, path);
    const std::vector<QPoint> p90 = PointsOf(turned90, *ShapesOf(turned90)[0]);
    EXPECT_EQ(p270[0], QPoint(50, 80));
    EXPECT_EQ(p270[12], QPoint(50, 80));
    EXPECT_EQ(p270[3], QPoint(20, 30));
    EXPECT_EQ(p90[0], QPoint(50, -20));
    EXPECT_EQ(p90[3], QPoint(80, 30));
    // The control points beside the top, (cx -+ dx, top) = (22, 0) and (78, 0),
    // go to dx above and below the right end.
    EXPECT_EQ(p90[2], QPoint(80, 2));
    EXPECT_EQ(p90[4], QPoint(80, 58));
}

TEST(DrawRotatedEllipse, FillsUnlessTheBrushIsClear)
{
    for (TBrushStyle style : {bsSolid, bsClear, bsCross}) {
        SCOPED_TRACE(static_cast<int>(style));
        TChartCanvas canvas;
        canvas.SetBrushStyle(style);
        DrawRotatedEllipse(canvas, TRect{10, 10, 50, 30}, 30);
        const auto shapes = ShapesOf(canvas.List());
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0]->Flags, style == bsClear ? 0 : 1);
    }
}

TEST(DrawRotatedText, TurnsTheFontForTheTextAndPutsItBack)
{
    TChartCanvas canvas;
    TCanvasFont font;
    font.Font.Size = 12;
    font.Escapement = 50;
    font.Orientation = 70;
    canvas.SetFont(font);
    DrawRotatedText(canvas, QStringLiteral("North"), 40, 60, 90);

    const TDisplayList &list = canvas.List();
    ASSERT_EQ(list.Fonts.size(), 1u);
    EXPECT_EQ(list.Fonts[0].Escapement, 900);
    EXPECT_EQ(list.Fonts[0].Orientation, 900);
    EXPECT_EQ(list.Fonts[0].Font, font.Font);
    EXPECT_EQ(list.Texts, std::vector<QString>{QStringLiteral("North")});
    EXPECT_EQ(canvas.Font(), font);

    // An angle whose tenths do not fit raises the range error and leaves the font.
    EXPECT_THROW(DrawRotatedText(canvas, QStringLiteral("x"), 0, 0, std::numeric_limits<int>::max()),
                 ERangeError);
    EXPECT_EQ(canvas.Font(), font);
}

TEST(SetFontEscapement, RoundsTenthsToEvenAndKeepsTheOrientation)
{
    struct TCase
    {
        double Angle;
        int Tenths;
    };
    // Quarters are exact in binary, so Angle * 10 is an exact half.
    const TCase cases[] = {{90, 900}, {1.25, 12}, {1.75, 18}, {-1.25, -12}, {-45.04, -450}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Angle);
        TChartCanvas canvas;
        TCanvasFont font;
        font.Orientation = 30;
        canvas.SetFont(font);
        SetFontEscapement(canvas, c.Angle);
        EXPECT_EQ(canvas.Font().Escapement, c.Tenths);
        EXPECT_EQ(canvas.Font().Orientation, 30);
    }
}
