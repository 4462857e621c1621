/*
 * Builds histogram charts, renders them to images in memory and checks pixels or geometry against
 * where the data must fall. SetUpKind or FillHistChart puts data and options into a chart, Draw
 * sizes and renders it, and the tests then read the centre, radius or plot colour from that same
 * chart, so those reads come after Draw. Pixel tests turn a position into a compass angle with
 * AngleAt and allow for raster error with EdgeTolerance. The last test instead exports metafiles
 * and has external converters open them.
 */
#include "ExternalTool.h"
#include "HistTestData.h"
#include "PictureCompare.h"
#include "TempFolder.h"

#include "export/ChartExport.h"

#include <QStandardPaths>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

// Pictures of the histograms for a person to look at, written under
// VEX_TEST_OUTPUT_DIR/drawing, with pixel checks where a fault would show.
namespace {

constexpr int Width = 500;
constexpr int Height = 400;
constexpr TColor GridBack = 0xF4F4F4;

// Indexed by the numeric value of THistType, so the order must follow that enum: the names label
// failures and become part of the picture file names.
const char *const KindNames[HistTypeCount] = {
    "lin",          "stacklin",    "rose",       "circ",           "raw",    "arrow",
    "stackcirc",    "stackrose",   "stepcirc",   "stackraw",       "circlinarrow", "circlinbar",
    "circlinwedge", "circlinscatter", "rawouter", "stackrawouter", "rawcenter", "stackrawcenter",
};

// TColor keeps red in the lowest byte, so 0x0000FF becomes qRgb(255, 0, 0). qRgb sets alpha to
// 255, which is why the callers mask both sides with RGB_MASK before comparing.
QRgb RgbOf(TColor c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Compass angle of a pixel: 0 is up and angles grow clockwise, in the range 0 to 360. Passing the
// x offset first and flipping y turns the usual atan2 that way. With the centre at (250, 200),
// pixel (260, 200) gives 90, and (240, 200) gives -90, returned as 270.
double AngleAt(QPoint centre, int x, int y)
{
    double a = std::atan2(x - centre.x(), centre.y() - y) * 180 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

// The angle two pixels subtend at the pixel's distance from the centre, plus
// a degree: how far the outline pen and the raster may stand off a straight edge.
double EdgeTolerance(QPoint centre, int x, int y)
{
    const double r = std::hypot(x - centre.x(), y - centre.y());
    // At r = 100 this is 1 + asin(0.02), about 2.1 degrees; at r = 4 it is already 31. The cap at
    // 1 keeps asin in its domain below two pixels and gives 91 degrees at the centre itself, where
    // 2 / r is infinite.
    return 1 + std::asin(std::min(1.0, 2 / r)) * 180 / std::numbers::pi;
}

// A chart of the given kind as a new user would set one up: title, grid
// rings, cross and minor ticks, three subgroups for the stacked kinds.
void SetUpKind(TDRVHistChart &chart, THistType kind)
{
    std::vector<double> x;
    std::vector<std::int32_t> g;
    SeededSample(240, x, g);
    const QStringList names = {QStringLiteral("Spring"), QStringLiteral("Summer"), QStringLiteral("Autumn")};
    chart.SetTitle(QStringLiteral("Wind directions"));
    chart.SetGridBackgroundColor(GridBack);
    chart.SetDrawGrid(true);
    chart.SetShowCross(true);
    chart.SetMinorDivisions(1);
    chart.SetMinorTickCount(8);
    chart.SetArrowSize(3);
    chart.SetLegendPosition(2);
    chart.SetLegendTitle(QStringLiteral("Season"));
    chart.SetDegreeSign(true);
    chart.SetYAutoDivisions(true);
    // The two outer raw kinds are tested first, so they get 8 whether or not the basal set also
    // holds them.
    if (kind == htRawOuter || kind == htStackRawOuter)
        chart.SetCircleDiam(8);
    else if (InHistTypes(BasalCircleHistTypes, kind))
        chart.SetCircleDiam(6);
    const bool stacked = InHistTypes(StackedHistTypes, kind);
    // These kinds plot a length against each angle, so they take paired columns through SetData;
    // the others only need the angles and go through FillHistChart.
    if (InHistTypes(CircLinHistTypes, kind)) {
        chart.SetFormats(PinnedFormats::English());
        chart.SetHistType(kind);
        std::vector<double> lengths;
        // Every fourth observation gives 60 lengths from 240 angles. Each lies between 2 and 16:
        // for i = 4 and an angle of 90 it is 2 + 8 + 4 = 14.
        for (std::size_t i = 0; i < x.size(); i += 4)
            lengths.push_back(2 + 8 * std::fabs(std::sin(x[i] * std::numbers::pi / 180)) + double(i % 7));
        std::vector<double> angles;
        std::vector<std::int32_t> groups;
        // The stride must match the loop above, because angles, lengths and groups are paired by
        // position.
        for (std::size_t i = 0; i < x.size(); i += 4) {
            angles.push_back(x[i]);
            groups.push_back(g[i]);
        }
        chart.SetData(angles, lengths, {}, groups, &names, int(angles.size()), 3);
        chart.FreqTable() = {angles, lengths};
        chart.ComputeFrequencyScale(int(angles.size()), false, true, false);
        chart.SetSymbolSize(2);
    } else {
        // Kinds that don't stack get empty groups and names, so the sample is not split by season.
        FillHistChart(chart, kind, x, stacked ? g : std::vector<std::int32_t>{}, stacked ? names : QStringList{});
        QStringList labels = {QStringLiteral("0\u00B0"), QStringLiteral("90\u00B0"), QStringLiteral("180\u00B0"),
                              QStringLiteral("270\u00B0")};
        // A linear axis runs to 360.
        if (InHistTypes(LinearHistTypes, kind))
            labels.append(QStringLiteral("360\u00B0"));
        chart.SetXLabels(labels);
    }
}

// Renders the chart's drawing list at the given size. The tests that scan whole images rely on the
// defaults being the same Width and Height they loop over.
QImage Draw(TDRVHistChart &chart, int width = Width, int height = Height)
{
    chart.SetControlSize(width, height);
    chart.SetDrawEnabled(true);
    return RenderChartImage(chart.List(), chart.BackgroundColor());
}

bool HaveTool(const char *name)
{
    return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty();
}


} // namespace

TEST(HistPictures, EveryKind)
{
    for (int t = 0; t < HistTypeCount; ++t) {
        SCOPED_TRACE(KindNames[t]);
        TDRVHistChart chart;
        SetUpKind(chart, THistType(t));
        const QImage image = Draw(chart);
        // An assertion rather than an expectation, since the scan below reads pixels up to Width
        // and Height.
        ASSERT_EQ(image.size(), QSize(Width, Height));
        // Something in the plot colour (the first series) was drawn.
        bool plotted = false;
        const QRgb plot = RgbOf(chart.PlotColor());
        for (int y = 0; y < Height && !plotted; ++y)
            for (int x = 0; x < Width && !plotted; ++x)
                plotted = (image.pixel(x, y) & RGB_MASK) == (plot & RGB_MASK);
        EXPECT_TRUE(plotted);
        // The number is padded to two digits so that the files sort in enum order, for example
        // hist-kind-02-rose.
        SavePictureForReview(image, QStringLiteral("hist-kind-%1-%2").arg(t, 2, 10, QLatin1Char('0')).arg(KindNames[t]));
    }
}

TEST(HistPictures, Variants)
{
    const std::vector<std::pair<const char *, std::function<void(TDRVHistChart &)>>> variants = {
        {"mono-hatched-rose",
         [](TDRVHistChart &c) {
             c.SetPatternedBars(true);
             c.SetSeriesPattern(0, bsFDiagonal);
         }},
        {"half-circle", [](TDRVHistChart &c) { c.SetLinHistOpt(lhoHalf); }},
        {"centred", [](TDRVHistChart &c) { c.SetCentredClasses(true); }},
        {"area-scale", [](TDRVHistChart &c) { c.SetCircHistOpt(choArea); }},
        {"log-scale", [](TDRVHistChart &c) { c.SetLogY(true); }},
        {"anticlockwise-right", [](TDRVHistChart &c) {
             c.SetClockwise(false);
             c.SetNPlacement(nptRight);
         }},
    };
    for (const auto &[name, setup] : variants) {
        SCOPED_TRACE(name);
        TDRVHistChart chart;
        // The variant is applied before SetUpKind, so it can only use options that SetUpKind
        // leaves alone. One that changed the arrow size, say, would be overwritten with 3.
        setup(chart);
        SetUpKind(chart, htRose);
        SavePictureForReview(Draw(chart), QStringLiteral("hist-variant-%1").arg(QLatin1String(name)));
    }
    // A raw-data plot whose classes hold more than a stack: several observations per symbol.
    {
        std::vector<double> x;
        std::vector<std::int32_t> g;
        SeededSample(6000, x, g);
        TDRVHistChart chart;
        FillHistChart(chart, htRaw, x);
        chart.SetTitle(QStringLiteral("Wind directions"));
        const QImage image = Draw(chart);
        // Read after Draw, with 6000 angles to force the symbols to stand for more than one case.
        EXPECT_GT(chart.SymbolsPerDot(), 1);
        SavePictureForReview(image, QStringLiteral("hist-variant-raw-many"));
    }
    // The same angles as the R picture (tests/oracle/hist_rose_diag.R writes
    // hist-rose-R.png beside it): 200 angles in 36 classes, north up, clockwise.
    for (const TCircHistOpt option : {choRadius, choArea}) {
        TDRVHistChart chart;
        chart.SetCircHistOpt(option);
        FillHistChart(chart, htRose, OracleAngles());
        chart.SetGridBackgroundColor(GridBack);
        chart.SetDrawGrid(true);
        SavePictureForReview(Draw(chart), option == choArea ? QStringLiteral("hist-rose-oracle-data-area")
                                                            : QStringLiteral("hist-rose-oracle-data"));
    }
}

TEST(HistPictures, ClassZeroColoursOnlyItsWedge)
{
    TDRVHistChart chart;
    // All five angles belong to the class from 0 to 10; 360 is the same direction as 0 and must
    // not open a class of its own.
    FillHistChart(chart, htRose, {0, 1, 2.5, 9.99, 360});
    const QImage image = Draw(chart);
    SavePictureForReview(image, QStringLiteral("hist-check-class0"));
    const QRgb plot = RgbOf(chart.PlotColor()) & RGB_MASK;
    int coloured = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if ((image.pixel(x, y) & RGB_MASK) != plot)
                continue;
            ++coloured;
            // Next to the centre a pixel's angle is too coarse to tell one wedge from another.
            if (std::hypot(x - chart.Centre().x(), y - chart.Centre().y()) < 4)
                continue;
            const double a = AngleAt(chart.Centre(), x, y);
            const double tol = EdgeTolerance(chart.Centre(), x, y);
            // The wedge's first edge points north, so its outline may fall on either side of 0. A
            // pixel one column left of north at r = 100 reads about 359.4 and passes the second
            // test.
            EXPECT_TRUE(a <= 10 + tol || a >= 360 - tol) << x << "," << y << " at " << a;
        }
    // Without this the loop would pass on a picture with no wedge at all.
    EXPECT_GT(coloured, 1000);
}

TEST(HistPictures, SmallWindowWithLargeTitleStillDrawsACircle)
{
    for (const QSize size : {QSize(300, 50), QSize(300, 120)}) {
        SCOPED_TRACE(size.height());
        TDRVHistChart chart;
        SetUpKind(chart, htRose);
        const QImage image = Draw(chart, size.width(), size.height());
        SavePictureForReview(image, QStringLiteral("hist-small-window-%1").arg(size.height()));
        const int R = chart.OuterRadiusPx();
        const QPoint c = chart.Centre();
        // Stops here when no circle was laid out, as the outline check below needs a real radius.
        ASSERT_GE(R, 1);
        EXPECT_GE(c.y() - R, 0);
        // With the line above, this keeps the whole circle inside the window: at a height of 50
        // the radius can be 24 at most.
        EXPECT_LT(c.y() + R, size.height());
        // The circle's outline is drawn at its top and bottom.
        EXPECT_NE(image.pixel(c.x(), c.y() - R) & RGB_MASK, RgbOf(chart.BackgroundColor()) & RGB_MASK);
    }
}

TEST(HistPictures, LogScaleWithEmptyClassesLeavesNoStrayPixels)
{
    TDRVHistChart chart;
    chart.SetLogY(true);
    // Counts of 30, 3 and 1, with all other classes empty. The logarithm of 1 is 0, so a single
    // case has no height, and the logarithm of 0 is not finite.
    std::vector<double> angles(30, 95);
    angles.insert(angles.end(), 3, 185);
    angles.push_back(275);
    FillHistChart(chart, htRose, angles);
    const QImage image = Draw(chart);
    SavePictureForReview(image, QStringLiteral("hist-check-log-empty"));
    const QRgb plot = RgbOf(chart.PlotColor()) & RGB_MASK;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if ((image.pixel(x, y) & RGB_MASK) != plot
                || std::hypot(x - chart.Centre().x(), y - chart.Centre().y()) < 12)
                continue;
            const double a = AngleAt(chart.Centre(), x, y);
            const double tol = EdgeTolerance(chart.Centre(), x, y);
            // Classes 90-100 and 180-190 only; the class of one case (270) draws nothing.
            EXPECT_TRUE((a >= 90 - tol && a <= 100 + tol) || (a >= 180 - tol && a <= 190 + tol))
                << x << "," << y << " at " << a;
        }
}

TEST(HistPictures, MonochromePatternHasOpaqueGaps)
{
    TDRVHistChart chart;
    chart.SetPatternedBars(true);
    chart.SetSeriesPattern(0, bsDiagCross);
    chart.SetGridBackgroundColor(0xFFFFFF);
    // Grey differs from both colours counted below, so background showing through the gaps would
    // land in other.
    chart.SetBackgroundColor(0xC0C0C0);
    FillHistChart(chart, htRose, std::vector<double>(20, 45));
    const QImage image = Draw(chart);
    SavePictureForReview(image, QStringLiteral("hist-check-mono-pattern"));
    // Inside the wedge 40-50 degrees, halfway out: black lines and white gaps, nothing else.
    int black = 0;
    int white = 0;
    int other = 0;
    const int R = chart.OuterRadiusPx();
    // Staying two degrees inside the wedge and away from both ends keeps the outline out of the
    // sample. Each radius gives 13 angles; near the centre neighbouring samples can hit the same
    // pixel, so the counts are samples, not distinct pixels.
    for (double r = 0.3 * R; r < 0.8 * R; r += 1)
        for (double a = 42; a <= 48; a += 0.5) {
            // The inverse of AngleAt: r = 100 at 45 degrees lands 71 pixels right of and 71 above
            // the centre.
            const int px = chart.Centre().x() + int(std::lround(r * std::sin(a * std::numbers::pi / 180)));
            const int py = chart.Centre().y() - int(std::lround(r * std::cos(a * std::numbers::pi / 180)));
            const QRgb p = image.pixel(px, py) & RGB_MASK;
            black += p == (qRgb(0, 0, 0) & RGB_MASK);
            white += p == (qRgb(255, 255, 255) & RGB_MASK);
            other += p != (qRgb(0, 0, 0) & RGB_MASK) && p != (qRgb(255, 255, 255) & RGB_MASK);
        }
    EXPECT_GT(black, 20);
    // Integer arithmetic: 100 black samples call for at least 134 white ones.
    EXPECT_GT(white, 4 * black / 3);
    EXPECT_EQ(other, 0);
}

TEST(HistPictures, EveryKindExportsAsMetafilesThatOutsideReadersOpen)
{
    // Skips only when both converters are absent; with one installed, the loop runs that half
    // alone.
    if (!HaveTool("emf2svg-conv") && !HaveTool("wmf2gd"))
        GTEST_SKIP() << "neither emf2svg-conv nor wmf2gd is installed";
    TTempFolder folder;
    const QString fontMap = folder.writeFile(QStringLiteral("Fontmap"), LiberationFontMap);
    for (int t = 0; t < HistTypeCount; ++t) {
        SCOPED_TRACE(KindNames[t]);
        TDRVHistChart chart;
        SetUpKind(chart, THistType(t));
        // The image is dropped; the call sets the size and enables drawing before the export.
        Draw(chart, 320, 240);
        const QString base = QStringLiteral("kind%1").arg(t);
        const QString emf = chart.SaveToFile(folder.filePath(base + QStringLiteral(".emf")), cffEmf);
        const QString wmf = chart.SaveToFile(folder.filePath(base + QStringLiteral(".wmf")), cffWmf);
        if (HaveTool("emf2svg-conv")) {
            const QString svg = folder.filePath(base + QStringLiteral(".svg"));
            const TToolResult r = RunExternalTool(QStringLiteral("emf2svg-conv"),
                                                  {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
            EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
            // Parses the converted file as well, since an exit code of 0 alone doesn't show that
            // the SVG is usable.
            EXPECT_TRUE(QSvgRenderer(TTempFolder::readFile(svg)).isValid());
        }
        if (HaveTool("wmf2gd")) {
            const QString png = folder.filePath(base + QStringLiteral("-wmf.png"));
            const TToolResult r = RunExternalTool(
                QStringLiteral("wmf2gd"), {QStringLiteral("--wmf-fontdir=/usr/share/fonts/truetype/liberation"),
                                           QStringLiteral("--wmf-gs-fontmap=") + fontMap, QStringLiteral("-o"), png,
                                           wmf});
            EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
            const QImage image(png);
            // QImage is null when the file is missing or can't be decoded, so this covers both.
            EXPECT_FALSE(image.isNull());
            if (t == htRose || t == htStackCirc)
                SavePictureForReview(image, QStringLiteral("hist-wmf2gd-%1").arg(KindNames[t]));
        }
    }
}
