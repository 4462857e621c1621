// Pictures of the drawing helpers as the QPainter player draws them, written
// under VEX_TEST_OUTPUT_DIR/drawing for a person to look at, with the checks
// that can be made on them here.
#include "drawing/CanvasPlayer.h"
#include "drawing/DrawHelpers.h"

#include "PictureCompare.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr TColor WinRed = 0x0000FF;
constexpr TColor WinBlue = 0xFF0000;
constexpr TColor WinYellow = 0x00FFFF;
constexpr TColor WinLightGreen = 0x90EE90;

QImage PlayOnImage(const TDisplayList &list)
{
    QImage image(list.Width, list.Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayDisplayList(list, painter);
    painter.end();
    return image;
}

QRect DrawnBounds(const QImage &image, const QRect &area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

void Label(TChartCanvas &canvas, int x, int y, const QString &text)
{
    canvas.SetBkMode(bkTransparent);
    canvas.TextOut(x, y, text);
}

} // namespace

TEST(PlayerPictures, TwelveSymbolsUprightAndTurnedBy45Degrees)
{
    constexpr int Cell = 60;
    TChartCanvas canvas;
    canvas.SetSize(SymbolKindCount * Cell, 2 * Cell + 20);
    const double angles[2] = {0, 45};
    for (int row = 0; row < 2; ++row)
        for (int kind = 0; kind < SymbolKindCount; ++kind) {
            canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
            canvas.SetBrush(TCanvasBrush{WinRed, bsSolid});
            DrawSymbol(canvas, QPoint(kind * Cell + Cell / 2, 20 + row * Cell + Cell / 2), 30, angles[row],
                       static_cast<TSymbolKind>(kind));
            if (row == 0)
                Label(canvas, kind * Cell + 4, 2, QString::number(kind));
        }
    const QImage image = PlayOnImage(canvas.List());
    SavePictureForReview(image, QStringLiteral("symbols-0-and-45-degrees"));

    for (int row = 0; row < 2; ++row)
        for (int kind = 0; kind < SymbolKindCount; ++kind) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " row " << row);
            const QRect cell(kind * Cell, 20 + row * Cell, Cell, Cell);
            const QRect drawn = DrawnBounds(image, cell);
            ASSERT_FALSE(drawn.isNull());
            // Size 30: every symbol stays within the circle through its square's corners.
            EXPECT_LE(drawn.width(), 45);
            EXPECT_GE(drawn.width(), 15);
        }
    // The circle is not turned.
    EXPECT_EQ(image.copy(0, 20, Cell, Cell), image.copy(0, 20 + Cell, Cell, Cell));
}

TEST(PlayerPictures, HatchStylesOnAnOpaqueBackground)
{
    constexpr int Cell = 90;
    const TBrushStyle styles[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
    TChartCanvas canvas;
    canvas.SetSize(6 * Cell + 10, 2 * Cell + 10);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 6; ++i) {
            canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
            canvas.SetBrush(TCanvasBrush{WinBlue, styles[i]});
            // Top row opaque on yellow, bottom row transparent.
            if (row == 0) {
                canvas.SetBkMode(bkOpaque);
                canvas.SetBkColor(WinYellow);
            }
            canvas.Rectangle(TRect{10 + i * Cell, 10 + row * Cell, 90 + i * Cell, 90 + row * Cell});
        }
    // The colours inside each shape are checked by the player's tests.
    SavePictureForReview(PlayOnImage(canvas.List()), QStringLiteral("hatches-opaque-and-transparent"));
}

TEST(PlayerPictures, RotatedTextTurnsAnticlockwiseAboutItsReferencePoint)
{
    struct TCase
    {
        int Angle;
        bool Right; // the text's centre lies right of the reference point
        bool Below;
        bool Wide;
    };
    const TCase cases[] = {
        {0, true, true, true},
        {90, true, false, false},
        {180, false, false, true},
        {270, false, true, false},
    };
    TCanvasFont font;
    font.Font.Size = 12;
    const QPoint at(150, 150);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Angle);
        TChartCanvas canvas;
        canvas.SetSize(300, 300);
        canvas.SetFont(font);
        canvas.SetBkMode(bkTransparent);
        DrawRotatedText(canvas, QStringLiteral("Mean direction"), at.x(), at.y(), c.Angle);
        const QImage image = PlayOnImage(canvas.List());
        const QRect drawn = DrawnBounds(image, image.rect());
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn.center().x() > at.x(), c.Right);
        EXPECT_EQ(drawn.center().y() > at.y(), c.Below);
        EXPECT_EQ(drawn.width() > drawn.height(), c.Wide);
    }

    // The picture: a fan of angles about one point, marked by a red dot.
    TChartCanvas canvas;
    canvas.SetSize(400, 400);
    canvas.SetFont(font);
    canvas.SetBkMode(bkTransparent);
    for (int angle = 0; angle < 360; angle += 45)
        DrawRotatedText(canvas, QStringLiteral("%1 degrees").arg(angle), 200, 200, angle);
    canvas.SetPen(TCanvasPen{WinRed, psSolid, 1});
    canvas.SetBrushColor(WinRed);
    canvas.Ellipse(TRect{197, 197, 204, 204});
    SavePictureForReview(PlayOnImage(canvas.List()), QStringLiteral("rotated-text"));
}

TEST(PlayerPictures, RotatedEllipses)
{
    // Ellipses of 110 x 50 pixels centred in cells of 130 x 150 below a label.
    constexpr int Cell = 130;
    constexpr int Row = 150;
    const int angles[] = {0, 30, 60, 90, 135, -45};
    TChartCanvas canvas;
    canvas.SetSize(6 * Cell, 20 + 2 * Row);
    for (int i = 0; i < 6; ++i) {
        Label(canvas, i * Cell + 4, 2, QString::number(angles[i]));
        canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
        canvas.SetBrush(TCanvasBrush{WinLightGreen, bsSolid});
        const int left = i * Cell + 10;
        const int top = 20 + Row / 2 - 25;
        DrawRotatedEllipse(canvas, TRect{left, top, left + 111, top + 51}, angles[i]);
        // The bottom row: hatched and unfilled, on the same rectangles.
        canvas.SetBrush(TCanvasBrush{WinBlue, i % 2 ? bsClear : bsDiagCross});
        DrawRotatedEllipse(canvas, TRect{left, top + Row, left + 111, top + Row + 51}, angles[i]);
    }
    const QImage image = PlayOnImage(canvas.List());
    SavePictureForReview(image, QStringLiteral("rotated-ellipses"));
    // The ellipse turned by 90 degrees stands upright: taller than wide.
    const QRect upright = DrawnBounds(image, QRect(3 * Cell, 20, Cell, Row));
    EXPECT_GT(upright.height(), 100);
    EXPECT_LT(upright.width(), 60);
}
