#include "ExternalTool.h"
#include "PictureCompare.h"
#include "PinnedFormats.h"
#include "TempFolder.h"

#include "export/ChartClipboard.h"
#include "drawing/CanvasPlayer.h"
#include "export/ChartExport.h"
#include "scatter/DRVScatterChart.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// 0x00BBGGRR: a light yellow that nothing else of the chart uses.
constexpr TColor Background = 0x80FFFF;
const QRgb BackgroundRgb = qRgb(255, 255, 128);

bool HaveTool(const char *name)
{
    return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty();
}

// The share of Area's pixels in the background colour (within 3 per channel:
// readers round colours on their way through other formats).
double BackgroundShare(const QImage &Image, QRect Area)
{
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
    Area &= rgb.rect();
    if (Area.isEmpty())
        return 0;
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            n += std::abs(qRed(p) - qRed(BackgroundRgb)) <= 3 && std::abs(qGreen(p) - qGreen(BackgroundRgb)) <= 3
                && std::abs(qBlue(p) - qBlue(BackgroundRgb)) <= 3;
        }
    return double(n) / (double(Area.width()) * Area.height());
}

QImage RenderSvg(const QByteArray &Svg, QSize Size)
{
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(Svg);
    EXPECT_TRUE(renderer.isValid());
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace

// Every output of one chart shows the same picture, its background colour
// included. The raster exports filled it under the drawing; metafiles, the
// clipboard's SVG and printed pages showed only the axis titles' boxes in it,
// coloured boxes on white.
TEST(ChartBackground, EveryOutputShowsTheChartsBackground)
{
    TDRVScatterChart chart;
    chart.SetFormats(PinnedFormats::English());
    chart.SetData({1, 2, 3, 4}, {3, 1, 2, 4}, {}, {}, nullptr, 4, -1);
    chart.SetTitle(QStringLiteral("Wind"));
    chart.SetBackgroundColor(Background);
    chart.SetControlSize(320, 240);
    chart.SetDrawEnabled(true);
    const TDisplayList &list = chart.List();
    ASSERT_EQ(list.Width, 320);

    // Most of the picture is background; the plot area has its own colour.
    const QImage png = RenderChartImage(list, Background);
    const double share = BackgroundShare(png, png.rect());
    ASSERT_GT(share, 0.2);
    struct TOutput
    {
        QString Name;
        QImage Picture;
        // A printed page lays the chart out again at the printer's
        // resolution, with fonts of their own size: its share differs from
        // the screen's, but the background still covers the margins.
        bool OwnLayout = false;
    };
    std::vector<TOutput> outputs;

    // The list played on white, as the vector outputs see it.
    QImage bare(320, 240, QImage::Format_RGB32);
    bare.fill(Qt::white);
    {
        QPainter painter(&bare);
        PlayDisplayList(list, painter);
    }
    outputs.push_back({QStringLiteral("list on white"), bare});

    TTempFolder folder;
    if (HaveTool("emf2svg-conv")) {
        const QString emf = chart.SaveToFile(folder.filePath(QStringLiteral("chart.emf")), cffEmf);
        const QString svg = folder.filePath(QStringLiteral("chart-emf.svg"));
        const TToolResult r =
            RunExternalTool(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        outputs.push_back({QStringLiteral("EMF by emf2svg"), RenderSvg(TTempFolder::readFile(svg), QSize(320, 240))});
    }
    if (HaveTool("wmf2gd")) {
        const QString wmf = chart.SaveToFile(folder.filePath(QStringLiteral("chart.wmf")), cffWmf);
        const QString png2 = folder.filePath(QStringLiteral("chart-wmf.png"));
        const QString fontMap = folder.writeFile(QStringLiteral("Fontmap"), LiberationFontMap);
        const TToolResult r = RunExternalTool(
            QStringLiteral("wmf2gd"), {QStringLiteral("--wmf-fontdir=/usr/share/fonts/truetype/liberation"),
                                       QStringLiteral("--wmf-gs-fontmap=") + fontMap, QStringLiteral("-o"), png2, wmf});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        outputs.push_back({QStringLiteral("WMF by wmf2gd"), QImage(png2)});
    }

    QGuiApplication::clipboard()->clear();
    CopyChartToClipboard(list, Background);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    outputs.push_back({QStringLiteral("clipboard SVG"),
                       RenderSvg(data->data(QStringLiteral("image/svg+xml")), QSize(320, 240))});

    if (HaveTool("pdftoppm")) {
        const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            chart.Print(writer, 1, TChartMargins{20, 20, 20, 20});
        }
        const QString base = folder.filePath(QStringLiteral("page"));
        const TToolResult r = RunExternalTool(QStringLiteral("pdftoppm"),
                                              {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, base});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        // At 100 dpi the chart spans the free width from 20 to 190 mm and
        // 170 x 240 / 320 = 127.5 mm of height, centred in the free height.
        const QImage page(base + QStringLiteral(".png"));
        const double mm = 100 / 25.4;
        const int top = int((20 + (257 - 127.5) / 2) * mm);
        outputs.push_back({QStringLiteral("printed PDF"),
                           page.copy(QRect(int(20 * mm) + 2, top + 2, int(170 * mm) - 4, int(127.5 * mm) - 4)),
                           true});
    }

    for (const TOutput &o : outputs) {
        SCOPED_TRACE(o.Name.toStdString());
        ASSERT_FALSE(o.Picture.isNull());
        SavePictureForReview(o.Picture, QStringLiteral("background-") + QString(o.Name).replace(QLatin1Char(' '), QLatin1Char('-')));
        // The same share as the PNG, give or take what a reader draws at
        // other sizes (wmf2gd at 72 dpi) or smooths. Without the background
        // only the axis titles' boxes had its colour: a share near 0.
        if (o.OwnLayout)
            EXPECT_GT(BackgroundShare(o.Picture, o.Picture.rect()), 0.2);
        else
            EXPECT_NEAR(BackgroundShare(o.Picture, o.Picture.rect()), share, 0.08);
    }
}
