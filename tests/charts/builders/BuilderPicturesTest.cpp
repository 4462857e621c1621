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

namespace {

constexpr TColor StatsRed = 0x0000FF;

// A circular variable of a sample file with what its graphs are made from: the
// whole sample, the sample split by a subgroup variable with long labels, two
// of those subgroups as two samples, and the file's linear variable and
// another circular variable when it has them.
struct TSampleGraphInput
{
    const TVex2Dat &Sample;
    const TVexVariable &Variable;
    const TVexBasicStats &Whole;
    const TVexBasicStats &Grouped;
    const TVexBasicStats &FirstGroup;
    const TVexBasicStats &SecondGroup;
    const TVexVariable *Linear;
    const TVexVariable *OtherCircular;
    const FormatSettings &Formats;
};

// A graph kind as the graphs window makes it, with the options a person is
// likely to switch on; Build answers the page, or -1 when the kind does not
// apply to the input.
struct TSampleGraphKind
{
    const char *Name;
    std::function<int(TStubPageSink &, const TSampleGraphInput &)> Build;
};

template <typename Options>
Options WithStatistics(Options o)
{
    o.StatsColor = StatsRed;
    o.InaccStatsColor = StatsRed;
    return o;
}

THistGraphOptions HistOptions(THistType Kind, int GridRings, bool SubgroupMeans)
{
    THistGraphOptions o;
    o.Kind = Kind;
    o.NumGridLinesY = GridRings;
    o.SubgroupMeans = SubgroupMeans;
    o.LegendTitle = QStringLiteral("Station");
    return WithStatistics(o);
}

TSampleGraphKind HistKind(const char *Name, THistType Kind, THistDialogKind Dialog, bool Grouped, int GridRings = 0)
{
    return {Name, [=](TStubPageSink &Sink, const TSampleGraphInput &In) {
                return AddHistogram(Sink, Grouped ? In.Grouped : In.Whole, HistOptions(Kind, GridRings, Grouped),
                                    Dialog, In.Formats, &In.Sample);
            }};
}

TSampleGraphKind TwoVarKind(const char *Name, THistType Kind)
{
    return {Name, [=](TStubPageSink &Sink, const TSampleGraphInput &In) {
                if (!In.Linear)
                    return -1;
                THist2GraphOptions o;
                static_cast<THistGraphOptions &>(o) = HistOptions(Kind, 4, false);
                o.LegendTitle.clear();
                o.NumSegs = 4;
                return AddTwoVarHistogram(Sink, In.Whole, *In.Linear, o, In.Formats, &In.Sample);
            }};
}

TSampleGraphKind CircLinKind(const char *Name, THistType Kind)
{
    return {Name, [=](TStubPageSink &Sink, const TSampleGraphInput &In) {
                if (!In.Linear)
                    return -1;
                TCircLinGraphOptions o;
                static_cast<THistGraphOptions &>(o) = HistOptions(Kind, 4, false);
                o.LegendTitle.clear();
                return AddCircLinPlot(Sink, In.Whole, *In.Linear, o, In.Formats, &In.Sample);
            }};
}

const std::vector<TSampleGraphKind> &SampleGraphKinds()
{
    static const std::vector<TSampleGraphKind> kinds = {
        HistKind("circular-bars", htCirc, THistDialogKind::Hist, false, 4),
        HistKind("stacked-circular-bars", htStackCirc, THistDialogKind::Hist, true),
        HistKind("step", htStepCirc, THistDialogKind::Hist, false, 4),
        HistKind("stacked-rose", htStackRose, THistDialogKind::Hist, true),
        HistKind("rose-rings", htRose, THistDialogKind::Hist, false, 5),
        HistKind("arrows", htArrow, THistDialogKind::Hist, false, 4),
        HistKind("raw-inwards", htRaw, THistDialogKind::Raw, false),
        HistKind("raw-outer", htRawOuter, THistDialogKind::Raw, false),
        HistKind("raw-centre", htRawCenter, THistDialogKind::Raw, false),
        HistKind("stacked-raw-outer", htStackRawOuter, THistDialogKind::Raw, true),
        HistKind("stacked-raw-centre", htStackRawCenter, THistDialogKind::Raw, true),
        TwoVarKind("two-variable-rose", htStackRose),
        TwoVarKind("two-variable-circular-bars", htStackCirc),
        CircLinKind("circular-linear-scatter", htCircLinScatter),
        CircLinKind("circular-linear-arrows", htCircLinArrow),
        CircLinKind("circular-linear-bars", htCircLinBar),
        CircLinKind("circular-linear-wedges", htCircLinWedge),
        {"two-sample",
         [](TStubPageSink &Sink, const TSampleGraphInput &In) {
             const TVexVariable *other = In.Linear ? In.Linear : In.OtherCircular;
             if (!other)
                 return -1;
             return AddScatterPlot(Sink, In.Variable, *other, QString(), WithStatistics(TScatterGraphOptions()),
                                   In.Formats, &In.Sample);
         }},
        {"q-q",
         [](TStubPageSink &Sink, const TSampleGraphInput &In) {
             // A sample without a median (tied candidates) is refused; the
             // marker is compared exactly.
             if (In.FirstGroup.MedianAngle() == StatsNotComputed || In.SecondGroup.MedianAngle() == StatsNotComputed)
                 return -1;
             TScatterGraphOptions o = WithStatistics(TScatterGraphOptions());
             o.GraphType = 1;
             return AddQQPlot(Sink, In.FirstGroup, In.SecondGroup, o, In.Formats, &In.Sample);
         }},
        {"uniform-p-p",
         [](TStubPageSink &Sink, const TSampleGraphInput &In) {
             return AddDistributionPlot(Sink, In.Whole, WithStatistics(TDistGraphOptions()), In.Formats, &In.Sample);
         }},
        {"von-mises-q-q",
         [](TStubPageSink &Sink, const TSampleGraphInput &In) {
             TDistGraphOptions o = WithStatistics(TDistGraphOptions());
             o.DistType = 1;
             return AddDistributionPlot(Sink, In.Whole, o, In.Formats, &In.Sample);
         }},
    };
    return kinds;
}

// The segments a pen of Colour draws, arcs cut into pieces of a few degrees.
std::vector<QLineF> StrokesInColour(const TDisplayList &List, TColor Colour)
{
    std::vector<QLineF> strokes = SegmentsInColour(List, Colour);
    for (const TListShape &s : ReadList(List).Shapes) {
        if (s.Pen.Color != Colour || s.Op != TDrawOp::Arc)
            continue;
        const QRectF box = QRectF(QPointF(s.Points[0]), QPointF(s.Points[1]));
        const QPointF c = box.center();
        // Anticlockwise on the screen, with y growing downwards.
        const double from = std::atan2(c.y() - s.Points[2].y(), s.Points[2].x() - c.x());
        double to = std::atan2(c.y() - s.Points[3].y(), s.Points[3].x() - c.x());
        while (to <= from)
            to += 2 * M_PI;
        const int pieces = std::max(1, int(std::ceil((to - from) / (M_PI / 60))));
        auto at = [&](int i) {
            const double a = from + (to - from) * i / pieces;
            return QPointF(c.x() + box.width() / 2 * std::cos(a), c.y() - box.height() / 2 * std::sin(a));
        };
        for (int i = 1; i <= pieces; ++i)
            strokes.emplace_back(at(i - 1), at(i));
    }
    return strokes;
}

// " (left, top)-(right, bottom)" of a box, for a failure message.
std::string Corners(const QRect &Box)
{
    return QStringLiteral(" (%1, %2)-(%3, %4)")
        .arg(Box.left())
        .arg(Box.top())
        .arg(Box.right())
        .arg(Box.bottom())
        .toStdString();
}

// Every text inside the picture, off the legend (unless in it) and off every
// other text, and none across a circular plot's rim; the legend inside the
// picture and off a circular plot's reach; every statistics stroke inside
// the picture and off the legend; on a circular plot within the reach of its
// arcs past the rim, off the angle labels and through no mean's label (the
// ring labels stand on the radial axes, over whatever line runs along them);
// on a plot with axes inside the axes and off every text.
void ExpectNothingCutOrCovered(const TDRVBaseChart &Chart, QSize Size)
{
    const QRect picture(QPoint(0, 0), Size);
    const TRect &l = Chart.LegendRect();
    const QRect legend(l.Left, l.Top, l.Width(), l.Height());
    if (!legend.isEmpty()) {
        EXPECT_TRUE(picture.contains(legend));
    }
    std::vector<std::pair<QString, QRect>> boxes;
    for (const TListText &t : ReadList(Chart.List()).Texts) {
        if (t.Text.trimmed().isEmpty())
            continue;
        const QRect box = ListTextBox(Chart.List(), t);
        EXPECT_TRUE(picture.contains(box)) << t.Text.toStdString();
        if (!legend.isEmpty() && legend.contains(box))
            continue;
        EXPECT_FALSE(legend.intersects(box)) << t.Text.toStdString() << " under the legend";
        for (const auto &[other, at] : boxes)
            EXPECT_FALSE(at.intersects(box)) << t.Text.toStdString() << " over " << other.toStdString();
        boxes.emplace_back(t.Text, box);
    }
    const auto *hist = dynamic_cast<const TDRVHistChart *>(&Chart);
    // A text beyond the circle (an angle label, a mean's label) lies wholly
    // outside it: none straddles the circle's rim.
    if (hist) {
        const QPointF c = hist->Centre();
        const double rim = hist->OuterRadiusPx();
        for (const auto &[text, box] : boxes) {
            const double nx = std::clamp(c.x(), double(box.left()), double(box.right() + 1)) - c.x();
            const double ny = std::clamp(c.y(), double(box.top()), double(box.bottom() + 1)) - c.y();
            const double fx = std::max(std::abs(box.left() - c.x()), std::abs(box.right() + 1 - c.x()));
            const double fy = std::max(std::abs(box.top() - c.y()), std::abs(box.bottom() + 1 - c.y()));
            EXPECT_FALSE(std::hypot(nx, ny) < rim - 1 && std::hypot(fx, fy) > rim + 1)
                << text.toStdString() << " across the rim";
        }
    }
    if (hist && !legend.isEmpty()) {
        const int reach = hist->OuterRadiusPx() + hist->TickLen();
        EXPECT_FALSE(
            QRect(hist->Centre() - QPoint(reach, reach), QSize(2 * reach, 2 * reach)).intersects(legend));
    }
    const QRectF axes =
        QRectF(QPointF(Chart.PlotLeft(), Chart.PlotTop()), QPointF(Chart.PlotRight(), Chart.PlotBottom()))
            .adjusted(-1, -1, 1, 1);
    for (const QLineF &line : StrokesInColour(Chart.List(), StatsRed)) {
        const QString at = QStringLiteral("statistics line (%1, %2)-(%3, %4)")
                               .arg(line.x1())
                               .arg(line.y1())
                               .arg(line.x2())
                               .arg(line.y2());
        EXPECT_TRUE(QRectF(picture).contains(line.p1()) && QRectF(picture).contains(line.p2()))
            << at.toStdString() << " outside the picture";
        if (!hist) {
            EXPECT_TRUE(axes.contains(line.p1()) && axes.contains(line.p2()))
                << at.toStdString() << " outside the axes";
        } else {
            // The confidence arcs stand a third of a tick past the rim, their
            // end ticks half a tick, in a pen of a few pixels.
            const double reach = hist->OuterRadiusPx() + hist->TickLen() / 2.0 + 3;
            const QPointF c = hist->Centre();
            EXPECT_LE(std::max(QLineF(c, line.p1()).length(), QLineF(c, line.p2()).length()), reach)
                << at.toStdString() << " outside the circle's reach";
        }
        if (!legend.isEmpty()) {
            EXPECT_FALSE(SegmentTouches(line, legend)) << at.toStdString() << " under the legend";
        }
        for (const auto &[text, box] : boxes) {
            if (!hist || hist->XLabels().contains(text)) {
                EXPECT_FALSE(SegmentTouches(line, box))
                    << at.toStdString() << " over " << text.toStdString() << Corners(box);
            } else if (!hist->YLabels().contains(text)) {
                // A mean's label starts past the lines' and arcs' ends, so
                // only a stroke through its inside counts.
                EXPECT_FALSE(SegmentTouches(line, box.adjusted(2, 2, -2, -2)))
                    << at.toStdString() << " through " << text.toStdString() << Corners(box);
            }
        }
    }
}

} // namespace

// The program's sample files drawn as a person draws them, every graph kind
// with the statistics, subgroup legend and grid rings switched on, at the
// default page size and a small one. Nothing may lie outside the picture,
// under the legend or under another text, and no statistics line may leave
// its plot or cross a label.
TEST_F(BuilderPicturesTest, SampleFilesDrawNothingCutOrCovered)
{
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
        const TVexVariable *linear = nullptr;
        std::vector<const TVexVariable *> circular;
        for (int v = 1; v <= sample.GetVariableCount(); ++v) {
            const TVexVariable *variable = sample.GetVariable(v);
            if (dynamic_cast<const TVexCircular *>(variable))
                circular.push_back(variable);
            else if (variable->GetVarType() == vtLinear && !linear)
                linear = variable;
        }
        for (std::size_t c = 0; c < circular.size(); ++c) {
            const TVexVariable &variable = *circular[c];
            const TVexBasicStats grouped(variable, station, QString(), 0, 0, nullptr, 1);
            const TVexBasicStats whole(variable, nullptr, QString(), 0, 0, nullptr, 1);
            const TVexBasicStats first(variable, station, stations[0], 0, 0, nullptr, 1);
            const TVexBasicStats second(variable, station, stations[1], 0, 0, nullptr, 1);
            const TSampleGraphInput input{sample, variable, whole, grouped, first, second,
                                          linear, circular.size() > 1 ? circular[(c + 1) % circular.size()] : nullptr,
                                          formats};
            for (const TSampleGraphKind &kind : SampleGraphKinds()) {
                const QString base = QStringLiteral("sample-%1-%2-%3")
                                         .arg(QFileInfo(file).baseName().replace(u' ', u'-'))
                                         .arg(QString(variable.GetName()).replace(u' ', u'-'))
                                         .arg(QLatin1String(kind.Name));
                SCOPED_TRACE(base.toStdString());
                int page = -1;
                try {
                    page = kind.Build(sink, input);
                } catch (const std::exception &e) {
                    ADD_FAILURE() << e.what();
                }
                if (page < 0)
                    continue;
                TDRVBaseChart &chart = *sink.pages.at(std::size_t(page));
                for (const QSize size : {QSize(600, 500), QSize(431, 392)}) {
                    const QString name = QStringLiteral("%1-%2x%3").arg(base).arg(size.width()).arg(size.height());
                    SCOPED_TRACE(name.toStdString());
                    chart.RenderTo(size.height(), size.width(), 96);
                    SavePictureForReview(RenderChartImage(chart.List(), chart.BackgroundColor()), name);
                    ++drawn;
                    ExpectNothingCutOrCovered(chart, size);
                }
            }
        }
    }
    EXPECT_GE(drawn, 6 * files.size());
}
