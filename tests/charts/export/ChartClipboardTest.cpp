/*
 * Copies one 300 x 200 chart to the clipboard and checks both forms it is offered in, a raster
 * image and an SVG. The image is compared with a direct rendering; the SVG is parsed as XML,
 * loaded by Qt and at last drawn by rsvg-convert. Without that tool the test ends as skipped,
 * after the earlier checks have run.
 */
#include "ExportTestChart.h"

#include "ExternalTool.h"
#include "PictureCompare.h"
#include "TempFolder.h"

#include "export/ChartClipboard.h"
#include "export/ChartExport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

TEST(ChartClipboard, HoldsTheImageAndTheSvgOfTheChart)
{
    const TDisplayList list = ExportTestChart(300, 200);
    // Emptied first, so that nothing left by an earlier copy can pass the checks.
    QGuiApplication::clipboard()->clear();
    CopyChartToClipboard(list, clWhite);

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(300, 200));
    // QImage equality compares the pixel format too, hence the conversion to RGB32.
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), RenderChartImage(list, clWhite));

    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    QXmlStreamReader xml(svg);
    // atEnd also turns true on a parse error, so the loop ends on malformed XML and hasError tells
    // the two apart.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 300, 200));
    // The title's ampersand must be escaped in XML; finding it also shows that the title is stored
    // as characters, not as outlines.
    EXPECT_TRUE(svg.contains("Wind &amp; Rain"));

    EXPECT_EQ(image.pixel(80, 150), qRgb(255, 0, 0));

    // librsvg, which draws the hatch patterns that Qt's SVG renderer skips,
    // shows the same chart: the red bar and the blue hatch lines in place.
    if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    TTempFolder folder;
    const QString png = folder.filePath(QStringLiteral("clip.png"));
    // The generator gives the size in millimetres to four decimals (52.9167 mm
    // is 200.0001 pixels), so the pixel size is asked for.
    const TToolResult r = RunExternalTool(QStringLiteral("rsvg-convert"),
                                          {QStringLiteral("--width=300"), QStringLiteral("--height=200"),
                                           folder.writeFile(QStringLiteral("clip.svg"), svg), QStringLiteral("-o"), png});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QImage drawn = QImage(png).convertToFormat(QImage::Format_RGB32);
    SavePictureForReview(drawn, QStringLiteral("clipboard-svg-rsvg"));
    ASSERT_EQ(drawn.size(), QSize(300, 200));
    EXPECT_EQ(drawn.pixel(80, 150), qRgb(255, 0, 0));
    // Counts strongly blue pixels among the 60 from x = 150 to 209 in one row. Pure blue (0, 0,
    // 255) counts, while white fails on its red of 255. A hatch leaves gaps and its lines may be
    // smoothed, so more than 5 is enough.
    int blue = 0;
    for (int x = 150; x < 210; ++x)
        blue += qBlue(drawn.pixel(x, 150)) > 200 && qRed(drawn.pixel(x, 150)) < 100;
    EXPECT_GT(blue, 5);
}

