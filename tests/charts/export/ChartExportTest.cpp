#include "ExportTestChart.h"

#include "ExternalTool.h"
#include "PictureCompare.h"
#include "RestrictedChild.h"
#include "TempFolder.h"

#include "base/VexExceptions.h"
#include "drawing/EmfWriter.h"
#include "drawing/WmfWriter.h"
#include "export/ChartExport.h"
#include "export/GifEncoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

bool HaveTool(const char *name)
{
    return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty();
}

// identify's answer for one file, as "%m %w %h" and the like.
QString Identify(const QString &file, const QString &format)
{
    const TToolResult r = RunExternalTool(QStringLiteral("identify"), {QStringLiteral("-format"), format, file});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    return QString::fromLocal8Bit(r.Out).trimmed();
}

// The GIF decoded by giflib, as an RGB image; a null image when it cannot be
// read or holds other than one frame.
QImage ReadGifWithGiflib(const QString &file)
{
    int error = 0;
    GifFileType *gif = DGifOpenFileName(QFile::encodeName(file).constData(), &error);
    if (!gif)
        return {};
    QImage image;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
        const SavedImage &frame = gif->SavedImages[0];
        const ColorMapObject *map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        const int w = frame.ImageDesc.Width;
        const int h = frame.ImageDesc.Height;
        if (map && w == gif->SWidth && h == gif->SHeight) {
            image = QImage(w, h, QImage::Format_RGB32);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int index = frame.RasterBits[y * w + x];
                    const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{1, 2, 3};
                    image.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
                }
        }
    }
    DGifCloseFile(gif, &error);
    return image;
}

// The character data of every <text> element of an SVG, in order.
QStringList SvgTexts(const QByteArray &svg)
{
    QStringList texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}


QSet<QRgb> ColoursOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y));
    return colours;
}

} // namespace

TEST(ChartExport, RasterFilesOpenInImageMagickAtTheRenderSize)
{
    if (!HaveTool("identify"))
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    const TDisplayList list = ExportTestChart(320, 240);
    TTempFolder folder;
    struct TCase
    {
        int Format;
        const char *File;
        const char *Expected; // identify -format "%m %w %h"
    };
    const TCase cases[] = {
        // Qt writes the Windows 3 header (BITMAPINFOHEADER), as Windows programs do.
        {cffBmp, "chart.bmp", "BMP3 320 240"},
        {cffPng, "chart.png", "PNG 320 240"},
        {cffJpeg, "chart.jpg", "JPEG 320 240"},
        {cffGif, "chart.gif", "GIF 320 240"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = folder.filePath(QLatin1String(c.File));
        EXPECT_EQ(SaveChartToFile(list, clWhite, path, c.Format), path);
        EXPECT_EQ(Identify(path, QStringLiteral("%m %w %h")), QLatin1String(c.Expected));
    }
    // ImageMagick estimates the quality from the quantisation tables; libjpeg's
    // standard tables scaled for quality 90 read back as 90.
    EXPECT_EQ(Identify(folder.filePath(QStringLiteral("chart.jpg")), QStringLiteral("%Q")), QStringLiteral("90"));
}

TEST(ChartExport, RasterFilesShowTheChart)
{
    const TDisplayList list = ExportTestChart(320, 240);
    const QImage rendered = RenderChartImage(list, clWhite);
    TTempFolder folder;
    // Lossless formats read back as drawn; JPEG within its compression error.
    struct TCase
    {
        int Format;
        const char *File;
        int Tolerance; // largest channel difference allowed on average
    };
    const TCase cases[] = {{cffBmp, "c.bmp", 0}, {cffPng, "c.png", 0}, {cffJpeg, "c.jpg", 6}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = folder.filePath(QLatin1String(c.File));
        SaveChartToFile(list, clWhite, path, c.Format);
        const QImage read = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(read.size(), rendered.size());
        long long difference = 0;
        for (int y = 0; y < read.height(); ++y)
            for (int x = 0; x < read.width(); ++x) {
                const QRgb a = read.pixel(x, y);
                const QRgb b = rendered.pixel(x, y);
                difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
        EXPECT_LE(difference / (3LL * read.width() * read.height()), c.Tolerance);
    }
    // The red bar is in the picture.
    EXPECT_EQ(rendered.pixel(80, 180), qRgb(255, 0, 0));
}

TEST(ChartExport, GifHoldsTheRenderedPixelsExactly)
{
    const TDisplayList list = ExportTestChart(320, 240);
    TTempFolder folder;
    const QString path = folder.filePath(QStringLiteral("chart.gif"));
    SaveChartToFile(list, clWhite, path, cffGif);

    // The chart fits a palette of its own colours and needs no reduction.
    const QImage rendered = RenderChartImage(list, clWhite, false);
    EXPECT_LE(ColoursOf(rendered).size(), 256);
    bool quantised = true;
    EXPECT_FALSE(EncodeGif(rendered, &quantised).isEmpty());
    EXPECT_FALSE(quantised);

    const QImage read = ReadGifWithGiflib(path);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read, rendered);
    // Qt's own GIF reader agrees.
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), rendered);

    if (!HaveTool("giftext"))
        GTEST_SKIP() << "giftext (giflib-tools) is not installed";
    const TToolResult r = RunExternalTool(QStringLiteral("giftext"), {QStringLiteral("-c"), path});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QString text = QString::fromLatin1(r.Out);
    const QRegularExpressionMatch bits = QRegularExpression(QStringLiteral("BitsPerPixel = (\\d+)")).match(text);
    ASSERT_TRUE(bits.hasMatch()) << text.toStdString();
    EXPECT_LE(bits.captured(1).toInt(), 8);
    EXPECT_TRUE(text.contains(QStringLiteral("Has Global Color Map")));
    EXPECT_FALSE(text.contains(QStringLiteral("Image Has Color Map")));
    int entries = 0;
    for (auto it = QRegularExpression(QStringLiteral("\\d+: [0-9a-f]{2}h [0-9a-f]{2}h [0-9a-f]{2}h")).globalMatch(text);
         it.hasNext(); it.next())
        ++entries;
    EXPECT_GE(entries, ColoursOf(rendered).size());
    EXPECT_LE(entries, 256);
}

// Off until the QPainter player draws its fonts without antialiasing when the
// painter's text antialiasing is off: Qt's raster engine ignores that hint
// for FreeType fonts, and only a font's NoAntialias strategy gives plain
// pixels. Until then the test chart's text adds some 220 shades.
TEST(ChartExport, GifTextIsDrawnInPlainPixels)
{
    // Five colours are drawn: white, black, red, blue and green. Text without
    // antialiasing adds no shades, so a chart with much text keeps within the
    // GIF palette.
    const TDisplayList list = ExportTestChart(320, 240);
    EXPECT_EQ(ColoursOf(RenderChartImage(list, clWhite, false)).size(), 5);
    // The screen's rendering smooths text.
    EXPECT_GT(ColoursOf(RenderChartImage(list, clWhite, true)).size(), 5);
}

TEST(GifEncoder, ImageOfManyColoursIsReducedToTheFixedPalette)
{
    // 512 shades of red and green: more than a GIF palette holds.
    QImage gradient(32, 16, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 8, y * 16, 100));
    bool quantised = false;
    const QByteArray bytes = EncodeGif(gradient, &quantised);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(quantised);

    TTempFolder folder;
    const QImage read = ReadGifWithGiflib(folder.writeFile(QStringLiteral("g.gif"), bytes));
    ASSERT_EQ(read.size(), gradient.size());
    // Every channel lands on the nearest of 0, 51, ..., 255.
    const auto nearest = [](int v) { return (v * 5 + 127) / 255 * 51; };
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x) {
            const QRgb c = gradient.pixel(x, y);
            ASSERT_EQ(read.pixel(x, y), qRgb(nearest(qRed(c)), nearest(qGreen(c)), nearest(qBlue(c))))
                << x << "," << y;
        }
}

TEST(GifEncoder, EmptyImageIsRefused)
{
    QString error;
    EXPECT_TRUE(EncodeGif(QImage(), nullptr, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(ChartExport, PlainMetafileIsAlwaysWrittenAsWmf)
{
    const TDisplayList list = ExportTestChart();
    TTempFolder folder;
    struct TCase
    {
        const char *Asked;
        const char *Written;
    };
    const TCase cases[] = {
        {"a.emf", "a.wmf"},
        {"b", "b.wmf"},
        {"c.wmf", "c.wmf"},
        {"d.WMF", "d.wmf"},
        {"chart.v2.png", "chart.v2.wmf"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Asked);
        const QString written = SaveChartToFile(list, clWhite, folder.filePath(QLatin1String(c.Asked)), cffWmf);
        EXPECT_EQ(written, folder.filePath(QLatin1String(c.Written)));
        EXPECT_TRUE(QFileInfo::exists(written));
    }
    // Only the .wmf files were made.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("a.wmf"), QStringLiteral("b.wmf"), QStringLiteral("c.wmf"),
                           QStringLiteral("chart.v2.wmf"), QStringLiteral("d.wmf")}));
    // The enhanced metafile keeps the name it is given.
    const QString emf = folder.filePath(QStringLiteral("e.wmf"));
    EXPECT_EQ(SaveChartToFile(list, clWhite, emf, cffEmf), emf);
    EXPECT_TRUE(QFile(emf).open(QIODevice::ReadOnly));
}

TEST(ChartExport, MetafilesOpenInOutsideReaders)
{
    const TDisplayList list = ExportTestChart(320, 240);
    TTempFolder folder;
    const QString emf = SaveChartToFile(list, clWhite, folder.filePath(QStringLiteral("chart.emf")), cffEmf);
    const QString wmf = SaveChartToFile(list, clWhite, folder.filePath(QStringLiteral("chart.wmf")), cffWmf);
    // The files are the writers' bytes.
    EXPECT_EQ(TTempFolder::readFile(emf), TEmfWriter::Write(list));
    EXPECT_EQ(TTempFolder::readFile(wmf), TWmfWriter::Write(list));

    // Kept beside the pictures for a person to open in other programs.
    const QString review = QFileInfo(SavePictureForReview(RenderChartImage(list, clWhite), QStringLiteral("export-chart")))
                               .absolutePath();
    for (const QString &file : {emf, wmf}) {
        const QString kept = review + QStringLiteral("/export-chart.") + QFileInfo(file).suffix();
        QFile::remove(kept);
        QFile::copy(file, kept);
    }

    bool ran = false;
    if (HaveTool("emf2svg-conv")) {
        ran = true;
        const QString svg = folder.filePath(QStringLiteral("chart-emf.svg"));
        const TToolResult r = RunExternalTool(QStringLiteral("emf2svg-conv"),
                                              {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        const QByteArray bytes = TTempFolder::readFile(svg);
        EXPECT_TRUE(QSvgRenderer(bytes).isValid());
        // The texts came through.
        EXPECT_EQ(SvgTexts(bytes), (QStringList{QStringLiteral("Wind & Rain"), QStringLiteral("Frequency")}));
    }
    if (HaveTool("wmf2gd")) {
        ran = true;
        const QString png = folder.filePath(QStringLiteral("chart-wmf.png"));
        // libwmf looks for the standard PostScript fonts of Ghostscript; a
        // font map in Ghostscript's notation lends it the metric-compatible
        // Liberation fonts instead.
        const QString fontMap = folder.writeFile(QStringLiteral("Fontmap"), LiberationFontMap);
        const TToolResult r = RunExternalTool(
            QStringLiteral("wmf2gd"),
            {QStringLiteral("--wmf-fontdir=/usr/share/fonts/truetype/liberation"),
             QStringLiteral("--wmf-gs-fontmap=") + fontMap, QStringLiteral("-o"), png, wmf});
        EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        // The placeable header gives 96 units per inch, so the 320 x 240
        // units are 3 1/3 x 2 1/2 inches, which libwmf draws at 72 dots per
        // inch.
        EXPECT_EQ(image.size(), QSize(240, 180));
        // The red bar (60, 120)-(100, 210) stands where the chart has it.
        EXPECT_EQ(image.pixel(80 * 3 / 4, 180 * 3 / 4) & RGB_MASK, qRgb(255, 0, 0) & RGB_MASK);
        SavePictureForReview(image, QStringLiteral("export-wmf2gd"));
    }
    if (!ran)
        GTEST_SKIP() << "neither emf2svg-conv nor wmf2gd is installed";
}

TEST(ChartExport, FailedWriteRaisesAndKeepsTheOldFile)
{
    const TDisplayList list = ExportTestChart(120, 90);
    TTempFolder folder;
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString missing = folder.filePath(QStringLiteral("no such folder"));
    const QString locked = folder.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QByteArray old("the earlier export");
    const QString old1 = locked + QStringLiteral("/chart");
    const QString small = folder.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(small));

    struct TCase
    {
        int Format;
        const char *Extension;
    };
    const TCase formats[] = {{cffEmf, ".emf"}, {cffWmf, ".wmf"}, {cffBmp, ".bmp"},
                             {cffPng, ".png"}, {cffJpeg, ".jpg"}, {cffGif, ".gif"}};
    for (const TCase &c : formats) {
        const QString ext = QLatin1String(c.Extension);
        SCOPED_TRACE(c.Extension);
        EXPECT_THROW(SaveChartToFile(list, clWhite, missing + QStringLiteral("/chart") + ext, c.Format), EVexError);
        EXPECT_FALSE(QFileInfo::exists(missing));

        QFile out(old1 + ext);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(old);
        out.close();
        QFile smallOut(small + QStringLiteral("/chart") + ext);
        ASSERT_TRUE(smallOut.open(QIODevice::WriteOnly));
        smallOut.write(old);
        smallOut.close();
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);

    // Permissions do not stop the superuser, so the writes run in a child
    // that gives up its rights; the file-size limit stands for a full disk.
    TChildLimits unprivileged;
    unprivileged.Unprivileged = true;
    TChildLimits fileSize;
    fileSize.FileSizeBytes = 64;
    struct TWhere
    {
        const char *Name;
        const TChildLimits *Limits;
        QString Folder;
        QString Expected; // the outcome, as a pattern
    };
    const TWhere wheres[] = {
        {"read-only folder", &unprivileged, locked, QStringLiteral("EFCreateError %1").arg(EACCES)},
        // A write past the limit fails at once (a large bitmap) or when the
        // file is written out at the end (the small files).
        {"file-size limit", &fileSize, small, QStringLiteral("(EInOutError|EFCreateError) %1").arg(EFBIG)},
    };
    for (const TWhere &w : wheres) {
        SCOPED_TRACE(w.Name);
        const QString report = RunInChild(*w.Limits, [&] {
            QStringList outcomes;
            for (const TCase &c : formats)
                outcomes << OutcomeOf([&] {
                    SaveChartToFile(list, clWhite, w.Folder + QStringLiteral("/chart") + QLatin1String(c.Extension),
                                    c.Format);
                });
            return outcomes.join(QLatin1Char('\n'));
        });
        const QStringList outcomes = report.split(QLatin1Char('\n'));
        ASSERT_EQ(outcomes.size(), std::size(formats)) << report.toStdString();
        for (int i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE(formats[i].Extension);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1$").arg(w.Expected)).match(outcomes[i]).hasMatch())
                << outcomes[i].toStdString();
            EXPECT_EQ(TTempFolder::readFile(w.Folder + QStringLiteral("/chart") + QLatin1String(formats[i].Extension)),
                      old);
        }
        // No new file is left beside the old ones.
        EXPECT_EQ(QDir(w.Folder).entryList(QDir::Files | QDir::Hidden).size(), std::size(formats));
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

