#include "basic/VexBasicStats.h"
#include "builders/HistBuilders.h"
#include "builders/ScatterBuilders.h"
#include "builders/TwoVarBuilders.h"
#include "export/ChartExport.h"
#include "hist/VexHistChart.h"
#include "secondorder/SubgroupCases.h"
#include "variables/VarTypes.h"
#include "variables/VexCircular.h"

#include "../chart/ChartListReader.h"
#include "PictureCompare.h"
#include "SelectionTestData.h"
#include "StubPageSink.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <functional>
#include <random>

// Pictures of every builder from one data set, written under
// VEX_TEST_OUTPUT_DIR/drawing for review, with pixel checks where a fault
// would show.

namespace {

constexpr int Width = 600;
constexpr int Height = 500;

// 120 cases: angles about 40, 150 and 260 degrees in subgroups Spring,
// Summer and Autumn, every tenth subgroup cell missing and every
// seventeenth blank; axial values, times, weekdays, days of a leap year,
// lunar angles and a linear pair.
class BuilderPicturesTest : public SelectionDataTest
{
protected:
    BuilderPicturesTest()
    {
        const int n = 120;
        wind = ds.AddVariable(vtAngles, QStringLiteral("Wind"), -1, n);
        season = ds.AddVariable(vtSubgroup, QStringLiteral("Season"), -1, n);
        axes = ds.AddVariable(vtAxial, QStringLiteral("Cracks"), -1, n);
        depth = ds.AddVariable(vtLinear, QStringLiteral("Depth"), -1, n);
        std::mt19937 rng(20261217u);
        auto uniform = [&] { return double(rng()) / 4294967296.0; };
        const char *labels[3] = {"Spring", "Summer", "Autumn"};
        const double centres[3] = {40, 150, 260};
        for (int i = 1; i <= n; ++i) {
            const int g = i % 3;
            double a = centres[g] + (uniform() + uniform() + uniform() - 1.5) * 70;
            a -= 360 * std::floor(a / 360);
            wind->SetAsFloat(i, std::round(a * 10) / 10);
            if (i % 10 == 0)
                season->SetMissing(i);
            else if (i % 17 == 0)
                season->SetBlank(i);
            else
                season->SetAsString(i, QString::fromLatin1(labels[g]));
            axes->SetAsFloat(i, std::fmod(30 + (uniform() - 0.5) * 50 + 180, 180));
            depth->SetAsFloat(i, std::round(5 + 40 * uniform() + a / 20));
        }
    }

    QImage Draw(int Page, const QString &Name)
    {
        TDRVBaseChart &chart = *sink.pages.at(std::size_t(Page));
        chart.RenderTo(Height, Width, 96);
        const QImage image = RenderChartImage(chart.List(), chart.BackgroundColor());
        SavePictureForReview(image, QStringLiteral("builder-%1").arg(Name));
        return image;
    }

    static int CountColour(const QImage &Image, QRgb Colour)
    {
        int n = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                n += (Image.pixel(x, y) & RGB_MASK) == (Colour & RGB_MASK);
        return n;
    }

    TVexVariable *wind = nullptr, *season = nullptr, *axes = nullptr, *depth = nullptr;
    TStubPageSink sink;
};

} // namespace

TEST_F(BuilderPicturesTest, StackedRoseAndNoGroupRose)
{
    const TVexBasicStats all(*wind, season, QString(), 0, 0, nullptr, 0);
    THistGraphOptions o;
    o.Kind = htStackRose;
    o.SubgroupMeans = true;
    o.PlotColors = {0xC08040, 0x40A040, 0x4040C0, 0x0000FF};
    ASSERT_EQ(AddHistogram(sink, all, o, THistDialogKind::Hist, formats, &ds), 0);
    const QImage stacked = Draw(0, QStringLiteral("stacked-rose"));
    // The fourth series is "No group" (missing and blank cells): it is drawn.
    EXPECT_GT(CountColour(stacked, qRgb(0xFF, 0, 0)), 0);

    const TVexBasicStats none(*wind, season, MissingSubgroupLabel(), 0, 0, nullptr, 0);
    o.Kind = htRose;
    ASSERT_EQ(AddHistogram(sink, none, o, THistDialogKind::Hist, formats, &ds), 1);
    Draw(1, QStringLiteral("no-group-rose"));
    EXPECT_EQ(sink.captions[1], QStringLiteral("Wind - No group"));
    // 12 missing and 5 blank cells (17, 34, 51, 68, 85; 102 and 119 too, but
    // 102 is not a multiple of 10): every one of them and nothing else.
    int expected = 0;
    for (int i = 1; i <= 120; ++i)
        expected += (i % 10 == 0 || i % 17 == 0) ? 1 : 0;
    EXPECT_EQ(int(sink.Hist(1)->XData().size()), expected);
}

TEST_F(BuilderPicturesTest, EveryOtherBuilder)
{
    const TVexBasicStats windStats(*wind, nullptr, QString(), 0, 0, nullptr, 1);
    const TVexBasicStats axialStats(*axes, nullptr, QString(), 0, 0, nullptr, 1);

    THist2GraphOptions two;
    two.Kind = htStackRose;
    two.NumSegs = 4;
    ASSERT_EQ(AddTwoVarHistogram(sink, windStats, *depth, two, formats, &ds), 0);
    Draw(0, QStringLiteral("two-variable-rose"));

    TCircLinGraphOptions circLin;
    circLin.Kind = htCircLinScatter;
    ASSERT_EQ(AddCircLinPlot(sink, axialStats, *depth, circLin, formats, &ds), 1);
    Draw(1, QStringLiteral("axial-circular-linear"));
    EXPECT_EQ(sink.Hist(1)->FreqTable()[0].size(), 240u);

    TScatterGraphOptions scatter;
    ASSERT_EQ(AddScatterPlot(sink, *wind, *depth, QString(), scatter, formats, &ds), 2);
    Draw(2, QStringLiteral("scatterplot"));

    scatter.GraphType = 1;
    ASSERT_EQ(AddQQPlot(sink, windStats, axialStats, scatter, formats, &ds), 3);
    Draw(3, QStringLiteral("qq-plot"));

    TDistGraphOptions dist;
    dist.DistType = 1;
    ASSERT_EQ(AddDistributionPlot(sink, windStats, dist, formats, &ds), 4);
    Draw(4, QStringLiteral("von-mises-plot"));
    dist.DistType = 0;
    ASSERT_EQ(AddDistributionPlot(sink, axialStats, dist, formats, &ds), 5);
    Draw(5, QStringLiteral("uniform-plot-axial"));
    EXPECT_EQ(sink.pages.size(), 6u);
}

// The program's sample files drawn as a person draws them at two window
// sizes: a stacked rose with long subgroup names under its legend, a rose
// with its rings labelled, and raw data outside the circle with the mean and
// its confidence interval. Nothing may lie outside the picture, under the
// legend or under another text, and no statistics line may cross a label.
TEST_F(BuilderPicturesTest, SampleFilesDrawNothingCutOrCovered)
{
    constexpr TColor StatsRed = 0x0000FF;
    const QStringList stations = {QStringLiteral("Northern coastal monitoring station at the harbour mouth"),
                                  QStringLiteral("Southern inland valley observation site"),
                                  QStringLiteral("East ridge")};
    const QDir samples(QStringLiteral(VEX_TEST_DATA_DIR "/../../share/vexlor/samples"));
    const QStringList files = samples.entryList({QStringLiteral("*.vex")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    int drawn = 0;
    for (const QString &file : files) {
        TVex2Dat sample;
        sample.SetVariableServices(&services);
        sample.LoadFromFile(samples.filePath(file));
        const std::int32_t n = sample.GetCaseCount();
        TVexVariable *station = sample.AddVariable(vtSubgroup, QStringLiteral("Station"), -1, n);
        for (std::int32_t i = 1; i <= n; ++i)
            station->SetAsString(i, stations[(i - 1) % stations.size()]);
        for (int v = 1; v <= sample.GetVariableCount(); ++v) {
            const TVexVariable *variable = sample.GetVariable(v);
            if (!dynamic_cast<const TVexCircular *>(variable))
                continue;
            const TVexBasicStats grouped(*variable, station, QString(), 0, 0, nullptr, 0);
            const TVexBasicStats whole(*variable, nullptr, QString(), 0, 0, nullptr, 0);
            THistGraphOptions stacked;
            stacked.Kind = htStackRose;
            stacked.LegendTitle = QStringLiteral("Station");
            THistGraphOptions rings;
            rings.Kind = htRose;
            rings.NumGridLinesY = 5;
            TRawGraphOptions outer;
            outer.Kind = htRawOuter;
            const struct
            {
                const char *Name;
                const TVexBasicStats &Stats;
                THistGraphOptions *Options;
                THistDialogKind Dialog;
            } kinds[] = {{"stacked-rose", grouped, &stacked, THistDialogKind::Hist},
                         {"rose-rings", whole, &rings, THistDialogKind::Hist},
                         {"raw-outer", whole, &outer, THistDialogKind::Raw}};
            for (const auto &kind : kinds) {
                kind.Options->StatsColor = StatsRed;
                const int page = AddHistogram(sink, kind.Stats, *kind.Options, kind.Dialog, formats, &sample);
                ASSERT_GE(page, 0);
                TDRVBaseChart &chart = *sink.pages.at(std::size_t(page));
                for (const QSize size : {QSize(600, 500), QSize(431, 392)}) {
                    const QString name = QStringLiteral("sample-%1-%2-%3-%4x%5")
                                             .arg(QFileInfo(file).baseName().replace(u' ', u'-'))
                                             .arg(v)
                                             .arg(QLatin1String(kind.Name))
                                             .arg(size.width())
                                             .arg(size.height());
                    SCOPED_TRACE(name.toStdString());
                    chart.RenderTo(size.height(), size.width(), 96);
                    SavePictureForReview(RenderChartImage(chart.List(), chart.BackgroundColor()), name);
                    ++drawn;
                    const QRect picture(QPoint(0, 0), size);
                    const TRect &l = chart.LegendRect();
                    const QRect legend(l.Left, l.Top, l.Width(), l.Height());
                    if (!legend.isEmpty()) {
                        EXPECT_TRUE(picture.contains(legend));
                    }
                    std::vector<std::pair<QString, QRect>> boxes;
                    const auto *hist = dynamic_cast<const TDRVHistChart *>(&chart);
                    for (const TListText &t : ReadList(chart.List()).Texts) {
                        if (t.Text.trimmed().isEmpty())
                            continue;
                        const QRect box = ListTextBox(chart.List(), t);
                        EXPECT_TRUE(picture.contains(box)) << t.Text.toStdString();
                        if (!legend.isEmpty() && legend.contains(box))
                            continue;
                        EXPECT_FALSE(legend.intersects(box)) << t.Text.toStdString() << " under the legend";
                        for (const auto &[other, at] : boxes)
                            EXPECT_FALSE(at.intersects(box))
                                << t.Text.toStdString() << " over " << other.toStdString();
                        boxes.emplace_back(t.Text, box);
                        if (hist && hist->XLabels().contains(t.Text)) {
                            for (const QLineF &line : SegmentsInColour(chart.List(), StatsRed))
                                EXPECT_FALSE(SegmentTouches(line, box)) << t.Text.toStdString() << " under a line";
                        }
                    }
                    if (hist && !legend.isEmpty()) {
                        const int reach = hist->OuterRadiusPx() + hist->TickLen();
                        EXPECT_FALSE(QRect(hist->Centre() - QPoint(reach, reach), QSize(2 * reach, 2 * reach))
                                         .intersects(legend));
                    }
                }
            }
        }
    }
    EXPECT_GE(drawn, 6 * files.size());
}
