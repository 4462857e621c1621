#include "drawing/CanvasPlayer.h"
#include "drawing/DrawHelpers.h"

#include "ExternalTool.h"
#include "PictureCompare.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Colours as the charts give them, 0x00BBGGRR, and as Qt shows them.
constexpr TColor WinRed = 0x0000FF;
constexpr TColor WinBlue = 0xFF0000;
constexpr TColor WinYellow = 0x00FFFF;
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

QImage PlayOnImage(const TDisplayList &list, QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayDisplayList(list, painter);
    painter.end();
    return image;
}

QRgb PixelAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// The smallest rectangle holding every pixel that is not white (null when none).
QRect DrawnBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelAt(image, x, y) != White)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int CountColour(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += PixelAt(image, x, y) == (colour | 0xFF000000u);
    return n;
}

std::set<QRgb> ColoursIn(const QImage &image, const QRect &area)
{
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(PixelAt(image, x, y));
    return colours;
}

// The list of a bar of the given colour with a line of the same colour drawn
// across it with the inverting raster operation: (10, 40)-(190, 60) and the
// line along y = 50 from x = 0 to 200.
TDisplayList InvertedLineOverBar(TColor colour)
{
    TChartCanvas canvas;
    canvas.SetSize(200, 100);
    canvas.SetBrushColor(colour);
    canvas.FillRect(TRect{10, 40, 190, 60});
    canvas.SetPen(TCanvasPen{colour, psSolid, 1});
    canvas.SetRop2(R2_NOT);
    canvas.MoveTo(0, 50);
    canvas.LineTo(200, 50);
    canvas.SetRop2(R2_COPYPEN);
    return canvas.TakeList();
}

// Pixels of a row, inside the bar's columns, whose colour is the bar colour's
// complement.
int ComplementPixelsInRow(const QImage &image, int y, QRgb complement)
{
    int n = 0;
    for (int x = 12; x < 188; ++x) {
        const QColor c(image.pixel(x, y));
        n += std::abs(c.red() - qRed(complement)) < 40 && std::abs(c.green() - qGreen(complement)) < 40
            && std::abs(c.blue() - qBlue(complement)) < 40;
    }
    return n;
}

} // namespace

TEST(CanvasPlayer, RectanglesAndEllipsesLeaveOutTheirRightAndBottomEdges)
{
    struct TCase
    {
        const char *Name;
        TPenStyle Pen;
        void (*Draw)(TChartCanvas &);
        QRect Covered;
    };
    // Windows covers Left .. Right - 1 with a one-pixel outline and one pixel
    // less without one; polygons and lines are drawn through their points,
    // a line without its last pixel.
    const TCase cases[] = {
        {"rectangle", psSolid, [](TChartCanvas &c) { c.Rectangle(TRect{10, 10, 20, 30}); }, QRect(10, 10, 10, 20)},
        {"rectangle without pen", psClear, [](TChartCanvas &c) { c.Rectangle(TRect{10, 10, 20, 30}); },
         QRect(10, 10, 9, 19)},
        {"ellipse", psSolid, [](TChartCanvas &c) { c.Ellipse(TRect{10, 10, 20, 30}); }, QRect(10, 10, 10, 20)},
        {"ellipse without pen", psClear, [](TChartCanvas &c) { c.Ellipse(TRect{10, 10, 20, 30}); },
         QRect(10, 10, 9, 19)},
        {"small ellipse", psSolid, [](TChartCanvas &c) { c.Ellipse(TRect{3, 4, 8, 9}); }, QRect(3, 4, 5, 5)},
        {"fill", psSolid, [](TChartCanvas &c) { c.FillRect(TRect{10, 10, 20, 30}); }, QRect(10, 10, 10, 20)},
        {"polygon", psSolid,
         [](TChartCanvas &c) {
             const QPoint square[4] = {{10, 10}, {20, 10}, {20, 30}, {10, 30}};
             c.Polygon(square, 4);
         },
         QRect(10, 10, 11, 21)},
        {"line", psSolid,
         [](TChartCanvas &c) {
             c.MoveTo(10, 10);
             c.LineTo(20, 10);
         },
         QRect(10, 10, 10, 1)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TChartCanvas canvas;
        canvas.SetPen(TCanvasPen{clBlack, c.Pen, 1});
        canvas.SetBrushColor(WinRed);
        c.Draw(canvas);
        EXPECT_EQ(DrawnBounds(PlayOnImage(canvas.List(), QSize(40, 40))), c.Covered);
    }
}

TEST(CanvasPlayer, SymbolWithPenInTheBrushColourHasNoOutline)
{
    struct TCase
    {
        const char *Name;
        TColor Pen;
        QRect Covered;
        int RedPixels;
    };
    // The square (45, 45)-(55, 55): a fill alone covers 45..54, an outline
    // through the corners reaches 55.
    const TCase cases[] = {
        {"pen in the brush colour", WinRed, QRect(45, 45, 10, 10), 100},
        {"black pen", clBlack, QRect(45, 45, 11, 11), 81},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TChartCanvas canvas;
        canvas.SetPen(TCanvasPen{c.Pen, psSolid, 1});
        canvas.SetBrushColor(WinRed);
        DrawSymbol(canvas, QPoint(50, 50), 10, 0, skSquare);
        const QImage image = PlayOnImage(canvas.List(), QSize(100, 100));
        EXPECT_EQ(DrawnBounds(image), c.Covered);
        EXPECT_EQ(CountColour(image, Red), c.RedPixels);
    }
}

TEST(CanvasPlayer, RotatedEllipseMatchesQtsOwnRotatedEllipse)
{
    const TRect rect{100, 60, 301, 141};
    for (int angle : {30, 90, 135, 200, 315}) {
        SCOPED_TRACE(angle);
        TChartCanvas canvas;
        canvas.SetPen(TCanvasPen{WinBlue, psSolid, 1});
        canvas.SetBrushColor(WinBlue);
        DrawRotatedEllipse(canvas, rect, angle);
        const QImage ours = PlayOnImage(canvas.List(), QSize(400, 200));

        // Qt's ellipse of the shrunk rectangle (100, 60)-(300, 140) turned
        // about its centre, clockwise on the screen as Y grows downwards.
        QImage reference(400, 200, QImage::Format_RGB32);
        reference.fill(Qt::white);
        QPainter painter(&reference);
        painter.setPen(Qt::blue);
        painter.setBrush(Qt::blue);
        painter.translate(200, 100);
        painter.rotate(angle);
        painter.drawEllipse(QRectF(-100, -40, 200, 80));
        painter.end();

        EXPECT_GE(MaskIoU(DrawnMask(ours), DrawnMask(reference)), 0.95);
    }
}

TEST(CanvasPlayer, HatchOnOpaqueBackgroundFillsTheGapsWithTheBackgroundColour)
{
    struct TCase
    {
        const char *Name;
        TBrushStyle Style;
        TBkMode Mode;
        std::set<QRgb> Colours;
    };
    const std::set<QRgb> opaque = {Blue, Yellow};
    const TCase cases[] = {
        {"horizontal", bsHorizontal, bkOpaque, opaque},
        {"vertical", bsVertical, bkOpaque, opaque},
        {"forward diagonal", bsFDiagonal, bkOpaque, opaque},
        {"backward diagonal", bsBDiagonal, bkOpaque, opaque},
        {"cross", bsCross, bkOpaque, opaque},
        {"diagonal cross", bsDiagCross, bkOpaque, opaque},
        {"cross, transparent", bsCross, bkTransparent, {Blue, White}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TChartCanvas canvas;
        canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
        canvas.SetBrush(TCanvasBrush{WinBlue, c.Style});
        canvas.SetBkMode(c.Mode);
        canvas.SetBkColor(WinYellow);
        canvas.Rectangle(TRect{10, 10, 90, 90});
        const QImage image = PlayOnImage(canvas.List(), QSize(100, 100));
        // Inside the outline (11 .. 88).
        EXPECT_EQ(ColoursIn(image, QRect(11, 11, 78, 78)), c.Colours);
    }
}

TEST(CanvasPlayer, InvertedLineStaysVisibleOverABarOfItsColourOnAnImage)
{
    // The formats images are drawn in for the screen, export and tests.
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                      QImage::Format_ARGB32, QImage::Format_RGB888};
    for (QImage::Format format : formats) {
        SCOPED_TRACE(static_cast<int>(format));
        const QImage image = PlayOnImage(InvertedLineOverBar(WinBlue), QSize(200, 100), format);
        if (format == QImage::Format_RGB32)
            SavePictureForReview(image, QStringLiteral("inverted-line-image"));
        // Over the bar the line inverts blue to yellow, over white to black.
        // Rows beside the line keep the bar colour.
        EXPECT_EQ(PixelAt(image, 100, 50), Yellow);
        EXPECT_EQ(PixelAt(image, 5, 50), Black);
        EXPECT_EQ(PixelAt(image, 199, 50), Black);
        EXPECT_EQ(ComplementPixelsInRow(image, 50, Yellow), 176);
        EXPECT_EQ(PixelAt(image, 100, 49), Blue);
        EXPECT_EQ(PixelAt(image, 100, 51), Blue);
    }
}

TEST(CanvasPlayer, InvertedLineStaysVisibleOverABarOfItsColourOnAPdfPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("line.pdf"));
    {
        // A page of 200 x 100 pixels at 96 pixels per inch: 150 x 75 points.
        QPdfWriter writer(pdf);
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QSizeF(150, 75), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        ASSERT_TRUE(painter.isActive());
        PlayDisplayList(InvertedLineOverBar(WinBlue), painter);
    }
    // PDF has no raster operations; rasterised without antialiasing, the
    // page must still show the line across the bar.
    const QString stem = folder.filePath(QStringLiteral("page"));
    const TToolResult run = RunExternalTool(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-aa"), QStringLiteral("no"),
         QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
         pdf, stem});
    ASSERT_TRUE(run.Started);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.constData();
    const QImage page(stem + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    SavePictureForReview(page, QStringLiteral("inverted-line-pdf"));
    ASSERT_EQ(page.size(), QSize(200, 100));

    // The bar is there, and one row near y = 50 crosses it in the complement.
    EXPECT_EQ(PixelAt(page, 100, 45) & 0xFFFFFFu, Blue & 0xFFFFFFu);
    int best = 0;
    for (int y = 48; y <= 52; ++y)
        best = std::max(best, ComplementPixelsInRow(page, y, Yellow));
    EXPECT_GE(best, 170);
}

TEST(CanvasPlayer, FillWhileInvertingCopiesItsBrush)
{
    // A fill copies its brush whatever the mix mode, as the EMF and WMF
    // writers record it: the bar drawn after the inverting line stays red,
    // on an image (raster operations) and through a picture (none).
    TChartCanvas canvas;
    canvas.SetSize(100, 40);
    canvas.SetPen(TCanvasPen{WinBlue, psSolid, 1});
    canvas.SetRop2(R2_NOT);
    canvas.MoveTo(0, 5);
    canvas.LineTo(100, 5);
    canvas.SetBrushColor(WinRed);
    canvas.FillRect(TRect{10, 10, 90, 30});
    const TDisplayList list = canvas.TakeList();

    const QImage image = PlayOnImage(list, QSize(100, 40));
    EXPECT_EQ(PixelAt(image, 50, 20), Red);
    EXPECT_EQ(PixelAt(image, 50, 5), Black); // the line inverts white

    QPicture picture;
    {
        QPainter painter(&picture);
        PlayDisplayList(list, painter);
    }
    QImage replayed(100, 40, QImage::Format_RGB32);
    replayed.fill(Qt::white);
    {
        QPainter painter(&replayed);
        painter.drawPicture(0, 0, picture);
    }
    EXPECT_EQ(PixelAt(replayed, 50, 20), Red);
}

// A dotted one-pixel pen keeps its dots' screen size at any resolution: at
// 600 dpi (a printer's) dots of one device pixel made the grid print solid.
// The dot pattern is 3 on, 3 off screen pixels, so 600 / 96 = 6.25 device
// pixels per screen pixel give runs of 3 x 6 = 18.
TEST(CanvasPlayer, DottedLinesKeepTheirDotsAtThePrintersResolution)
{
    const struct
    {
        int pixelsPerInch;
        int run;
    } rows[] = {{96, 3}, {600, 18}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pixelsPerInch);
        TChartCanvas canvas(row.pixelsPerInch);
        canvas.SetSize(400, 100);
        canvas.SetPen(TCanvasPen{0x000000, psDot, 1});
        canvas.MoveTo(0, 50);
        canvas.LineTo(400, 50);
        const QImage image = PlayOnImage(canvas.TakeList(), QSize(400, 100));
        // The first dark run along the line.
        int x = 0;
        while (x < 400 && PixelAt(image, x, 50) == White)
            ++x;
        int length = 0;
        while (x + length < 400 && PixelAt(image, x + length, 50) != White)
            ++length;
        EXPECT_EQ(length, row.run);
        // and a gap follows it
        EXPECT_LT(x + length, 400);
    }
}
