#include "ChartListReader.h"
#include "HistTestData.h"
#include "PictureCompare.h"

#include "base/MissingMarkers.h"
#include "export/ChartExport.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <functional>

// The texts of the circular histograms: each inside the picture, none over
// another, measured with the fonts the chart draws them in.
namespace {

// A case name as part of a picture's file name: "a, 95%" -> "a-95".
QString FileNamePart(const char *Name)
{
    QString part = QString::fromLatin1(Name);
    part.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    return part.endsWith(u'-') ? part.chopped(1) : part;
}

const QStringList LunarLabels = {QStringLiteral("New"),          QStringLiteral("Waxing crescent"),
                                 QStringLiteral("1st quarter"),  QStringLiteral("Waxing gibbous"),
                                 QStringLiteral("Full"),         QStringLiteral("Waning gibbous"),
                                 QStringLiteral("Last quarter"), QStringLiteral("Waning crescent")};

// Subgroup means with one of them along the grand mean.
void SubgroupsAlongTheGrandMean(TDRVHistChart &chart)
{
    FillHistChart(chart, htRose, {88, 92, 95, 96, 98, 100, 101, 103, 105, 110});
    TSubStatsList &list = chart.SubStats();
    list.Add(std::make_unique<TSubStats>(TEllipseAxes{}, 40, 20, 25, 0.8, 0.7L, 7.0L, 40.0L,
                                         QStringLiteral("Spring"), false));
    list.Add(std::make_unique<TSubStats>(TEllipseAxes{}, 331, 20, 25, 0.8, 0.7L, 7.0L, 331.0L,
                                         QStringLiteral("Autumn"), false));
    list.GrandMeanAngle = 330;
    list.GrandR = 0.5;
    chart.SetSubgroupMeans(true);
    chart.SetStatsOverlay(soMean);
    chart.SetCaseCount(10);
}

QStringList LongNames(bool Months)
{
    const FormatSettings fs = PinnedFormats::English();
    QStringList names;
    if (Months)
        for (int m = 1; m <= 12; ++m)
            names << fs.LongMonthName(m);
    else
        for (int d = 1; d <= 7; ++d)
            names << fs.LongDayName(d % 7 + 1);
    return names;
}

// A linear histogram with the labels of a month or weekday variable, centred
// in their sectors as the builder sets them.
void LinearNamed(TDRVHistChart &chart, bool Months)
{
    FillHistChart(chart, htLin, OracleAngles());
    chart.SetXLabels(LongNames(Months));
    chart.SetXLabelsCentred(true);
}

struct TLayoutCase
{
    const char *Name;
    int Width;
    int Height;
    std::function<void(TDRVHistChart &)> Setup;
};

} // namespace

TEST(HistLabelLayout, EveryTextInsideThePictureAndNoneOverAnother)
{
    const TLayoutCase cases[] = {
        {"lunar-rose", 600, 600,
         [](TDRVHistChart &c) {
             FillHistChart(c, htRose, OracleAngles());
             c.SetXLabels(LunarLabels);
         }},
        {"lunar-rose-wide", 640, 360,
         [](TDRVHistChart &c) {
             FillHistChart(c, htRose, OracleAngles());
             c.SetXLabels(LunarLabels);
         }},
        {"lunar-rose-small", 300, 300,
         [](TDRVHistChart &c) {
             FillHistChart(c, htRose, OracleAngles());
             c.SetDrawGrid(true);
             c.SetXLabels(LunarLabels);
         }},
        {"two-decimal-rings", 400, 400,
         [](TDRVHistChart &c) {
             FillHistChart(c, htRose, OracleAngles());
             c.SetDrawGrid(true);
             c.SetYDecimals(2);
             c.SetYAutoScale(false);
             c.SetYMax(25);
             c.SetYDivisions(11);
         }},
        {"six-digit-rings", 500, 500,
         [](TDRVHistChart &c) {
             FillHistChart(c, htRose, OracleAngles());
             c.SetDrawGrid(true);
             c.SetYAutoScale(false);
             c.SetYMax(250000);
             c.SetYDivisions(11);
         }},
        {"subgroups-along-grand-mean", 600, 600, SubgroupsAlongTheGrandMean},
        // The graphs window's first page is about 400 pixels wide: full month
        // names ran together ("JanuaryFebruary").
        {"months-linear", 400, 300, [](TDRVHistChart &c) { LinearNamed(c, true); }},
        {"months-linear-wide", 800, 500, [](TDRVHistChart &c) { LinearNamed(c, true); }},
        {"months-linear-small", 200, 150, [](TDRVHistChart &c) { LinearNamed(c, true); }},
        {"weekdays-linear", 400, 300, [](TDRVHistChart &c) { LinearNamed(c, false); }},
        {"weekdays-linear-small", 250, 200, [](TDRVHistChart &c) { LinearNamed(c, false); }},
        {"area-rose", 500, 500,
         [](TDRVHistChart &c) {
             c.SetCircHistOpt(choArea);
             FillHistChart(c, htRose, OracleAngles());
             c.SetDrawGrid(true);
         }},
    };
    for (const TLayoutCase &k : cases) {
        SCOPED_TRACE(k.Name);
        TDRVHistChart chart;
        k.Setup(chart);
        chart.SetControlSize(k.Width, k.Height);
        chart.SetDrawEnabled(true);
        SavePictureForReview(RenderChartImage(chart.List(), chart.BackgroundColor()),
                             QStringLiteral("hist-labels-") + QLatin1String(k.Name));
        const TListContents contents = ReadList(chart.List());
        std::vector<std::pair<QString, QRect>> boxes;
        for (const TListText &t : contents.Texts)
            if (!t.Text.trimmed().isEmpty())
                boxes.emplace_back(t.Text, ListTextBox(chart.List(), t));
        ASSERT_FALSE(boxes.empty());
        const QRect picture(0, 0, k.Width, k.Height);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(picture.contains(boxes[i].second))
                << boxes[i].first.toStdString() << " at " << boxes[i].second.x() << ", " << boxes[i].second.y();
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                // Texts that touch read as one ("25.0020.00"): a pixel at least between them.
                EXPECT_FALSE(boxes[i].second.adjusted(-1, -1, 1, 1).intersects(boxes[j].second))
                    << boxes[i].first.toStdString() << " over " << boxes[j].first.toStdString();
        }
    }
}

TEST(HistLabelLayout, AreaRoseRingsStandAtWholeCounts)
{
    // Rings evenly spaced in root counts stood at fractional counts: 6.25
    // for the oracle angles, 0.0625 and 0.5625 for four spread ones.
    const std::vector<std::vector<double>> samples = {{10, 100, 190, 280}, OracleAngles()};
    for (const std::vector<double> &angles : samples) {
        SCOPED_TRACE(angles.size());
        TDRVHistChart chart;
        chart.SetCircHistOpt(choArea);
        FillHistChart(chart, htRose, angles);
        chart.SetDrawGrid(true);
        chart.SetControlSize(500, 500);
        chart.SetDrawEnabled(true);
        ASSERT_GE(chart.YLabels().size(), 2);
        for (const QString &label : chart.YLabels()) {
            bool whole = false;
            label.toInt(&whole);
            EXPECT_TRUE(whole) << label.toStdString();
        }
        // Every ring's label names the count whose wedge reaches it.
        const double top = chart.YLabels().back().toDouble();
        EXPECT_DOUBLE_EQ(chart.YMax() * chart.YMax(), top);
    }
}

TEST(HistLabelLayout, RingLabelsAreDrawnOverTheWedgesAndTheStatistics)
{
    const struct
    {
        const char *Name;
        TCircHistOpt Option;
        TStatsOverlay Overlay;
    } cases[] = {{"rose", choRadius, soNone},
                 {"area rose", choArea, soNone},
                 {"rose with the mean and its interval", choRadius, soMean95}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.Name);
        TDRVHistChart chart;
        chart.SetCircHistOpt(k.Option);
        FillHistChart(chart, htRose, OracleAngles());
        chart.SetDrawGrid(true);
        // The mean along the vertical axis, through the ring labels there.
        chart.SetStatsLinesColor(0x0000FF);
        chart.SetMean(0);
        chart.SetVectorLength(0.6);
        chart.SetConfInt95(30);
        chart.SetConfInt99(40);
        chart.SetCaseCount(200);
        chart.SetStatsOverlay(k.Overlay);
        chart.SetControlSize(500, 500);
        chart.SetDrawEnabled(true);
        const TDisplayList &list = chart.List();
        // The last wedge, or the last statistics line.
        std::size_t lastPolygon = 0;
        TColor pen = clBlack;
        for (std::size_t i = 0; i < list.Records.size(); ++i) {
            const TDrawRecord &r = list.Records[i];
            if (r.Op == TDrawOp::Pen)
                pen = list.Pens[r.First].Color;
            if (r.Op == TDrawOp::Polygon || (pen == 0x0000FF && (r.Op == TDrawOp::Line || r.Op == TDrawOp::Polyline)))
                lastPolygon = i;
        }
        ASSERT_GT(lastPolygon, 0u);
        const QStringList rings = chart.YLabels().mid(1);
        int drawn = 0;
        for (std::size_t i = 0; i < list.Records.size(); ++i) {
            const TDrawRecord &r = list.Records[i];
            if (r.Op != TDrawOp::Text || !rings.contains(list.Texts[r.Count])
                || chart.XLabels().contains(list.Texts[r.Count]))
                continue;
            ++drawn;
            EXPECT_GT(i, lastPolygon) << list.Texts[r.Count].toStdString();
        }
        EXPECT_GE(drawn, 4);
    }
}

// A ring or the cross running into a ring label's side, or the cross's end
// into an angle label's, reads as a sign ("-50", "-90"): a clear strip
// stands beside each of these labels.
TEST(HistLabelLayout, AxisLabelsKeepLinesAwayFromTheirSides)
{
    const TLayoutCase cases[] = {
        {"rose", 500, 500, [](TDRVHistChart &c) { FillHistChart(c, htRose, OracleAngles()); }},
        {"rose with the cross", 500, 500,
         [](TDRVHistChart &c) {
             FillHistChart(c, htRose, OracleAngles());
             c.SetShowCross(true);
         }},
        {"wide rings", 600, 500,
         [](TDRVHistChart &c) {
             FillHistChart(c, htRose, OracleAngles());
             c.SetYAutoScale(false);
             c.SetYMax(50);
             c.SetYDivisions(3);
         }},
        {"small circular with the cross", 431, 392,
         [](TDRVHistChart &c) {
             FillHistChart(c, htCirc, OracleAngles());
             c.SetShowCross(true);
         }},
        // The angle labels inside the basal circle, its cross ticks pointing at them.
        {"outer raw with the cross", 431, 392,
         [](TDRVHistChart &c) {
             c.SetCircleDiam(3);
             FillHistChart(c, htRawOuter, OracleAngles());
             c.SetShowCross(true);
         }},
    };
    for (const TLayoutCase &k : cases) {
        SCOPED_TRACE(k.Name);
        TDRVHistChart chart;
        k.Setup(chart);
        chart.SetDrawGrid(true);
        chart.SetControlSize(k.Width, k.Height);
        chart.SetDrawEnabled(true);
        const QImage image =
            RenderChartImage(chart.List(), chart.BackgroundColor()).convertToFormat(QImage::Format_RGB32);
        SavePictureForReview(image,
                             QStringLiteral("hist-ring-gaps-") + FileNamePart(k.Name));
        const QStringList rings = chart.YLabels().mid(1);
        // Clear: the grid's background (white unless set), or the faint
        // edge of the label's own antialiased glyphs; a line or a wedge is
        // far darker.
        const auto clear = [&](int x, int y) { return qGray(image.pixel(x, y)) >= 224; };
        int checked = 0;
        for (const TListText &t : ReadList(chart.List()).Texts) {
            if (!rings.contains(t.Text) && !chart.XLabels().contains(t.Text))
                continue;
            ++checked;
            const QRect box = ListTextBox(chart.List(), t);
            // A third of the label's height (three pixels at least) beyond
            // each side, over the label's middle half.
            const int strip = std::max(3, box.height() / 3);
            for (int d = 1; d <= strip; ++d)
                for (const int x : {box.left() - d, box.right() + d})
                    for (int y = box.top() + box.height() / 4; y <= box.bottom() - box.height() / 4; ++y)
                        EXPECT_TRUE(clear(x, y)) << t.Text.toStdString() << " at " << x << ", " << y;
        }
        EXPECT_GE(checked, int(chart.XLabels().size()));
    }
}


// The outer raw kinds label the angles inside the basal circle: the mean
// line and the confidence arcs with their end ticks stay clear of them.
TEST(HistLabelLayout, StatisticsInsideTheBasalCircleKeepClearOfTheAngleLabels)
{
    constexpr TColor StatsRed = 0x0000FF;
    const QStringList degrees = {QStringLiteral("0\u00B0"), QStringLiteral("90\u00B0"), QStringLiteral("180\u00B0"),
                                 QStringLiteral("270\u00B0")};
    struct TCase
    {
        const char *Name;
        THistType Kind;
        int CircleDiam;
        TStatsOverlay Overlay;
        double Mean;
        QStringList Labels; // empty: 0, 90, 180, 270
    };
    const TCase cases[] = {
        {"outer raw, 95% by 90", htRawOuter, 8, soMean95, 99, {}},
        {"outer raw, 99% by 0, degrees", htRawOuter, 8, soMean99, 2, degrees},
        {"outer raw, whole circle, 95% by 180", htRawOuter, 0, soMean95, 175, degrees},
        {"stacked outer raw, 95% by 270", htStackRawOuter, 4, soMean95, 265, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TDRVHistChart chart;
        chart.SetCircleDiam(c.CircleDiam);
        std::vector<double> angles;
        std::vector<std::int32_t> groups;
        SeededSample(90, angles, groups);
        if (c.Kind == htStackRawOuter)
            FillHistChart(chart, c.Kind, angles, groups,
                          {QStringLiteral("Spring"), QStringLiteral("Summer"), QStringLiteral("Autumn")});
        else
            FillHistChart(chart, c.Kind, angles);
        if (!c.Labels.isEmpty())
            chart.SetXLabels(c.Labels);
        chart.SetStatsLinesColor(StatsRed);
        chart.SetMean(c.Mean);
        chart.SetVectorLength(0.6);
        chart.SetConfInt95(30);
        chart.SetConfInt99(40);
        chart.SetCaseCount(90);
        chart.SetStatsOverlay(c.Overlay);
        chart.SetControlSize(600, 500);
        chart.SetDrawEnabled(true);
        SavePictureForReview(RenderChartImage(chart.List(), chart.BackgroundColor()),
                             QStringLiteral("hist-inner-stats-") + FileNamePart(c.Name));
        const std::vector<QLineF> segments = SegmentsInColour(chart.List(), StatsRed);
        // The mean line, the arc and its two end ticks.
        ASSERT_GE(segments.size(), 4u);
        int labels = 0;
        for (const TListText &t : ReadList(chart.List()).Texts) {
            if (!chart.XLabels().contains(t.Text))
                continue;
            ++labels;
            const QRect box = ListTextBox(chart.List(), t);
            for (const QLineF &s : segments)
                EXPECT_FALSE(SegmentTouches(s, box)) << t.Text.toStdString() << " under the line from " << s.x1() << ", "
                                              << s.y1() << " to " << s.x2() << ", " << s.y2();
        }
        EXPECT_EQ(labels, 4);
    }
}

// A legend of long subgroup names takes its own room: the title, the circle
// with its angle labels and the legend's entries never cover one another,
// and all of them lie inside the picture.
TEST(HistLabelLayout, LegendOfLongNamesTakesItsOwnRoom)
{
    const QStringList names = {QStringLiteral("Northern coastal monitoring station at the harbour mouth"),
                               QStringLiteral("Southern inland valley observation site"),
                               QStringLiteral("East ridge")};
    struct TCase
    {
        THistType Kind;
        int Position;
        int Width;
        int Height;
    };
    std::vector<TCase> cases;
    for (const QSize size : {QSize(600, 500), QSize(431, 392)})
        for (int position = 1; position <= 6; ++position)
            cases.push_back({htStackRose, position, size.width(), size.height()});
    cases.push_back({htStackRaw, 1, 600, 500});
    cases.push_back({htStackCirc, 5, 431, 392});
    for (const TCase &c : cases) {
        const QString name = QStringLiteral("kind-%1-legend-%2-%3x%4")
                                 .arg(int(c.Kind))
                                 .arg(c.Position)
                                 .arg(c.Width)
                                 .arg(c.Height);
        SCOPED_TRACE(name.toStdString());
        TDRVHistChart chart;
        std::vector<double> angles;
        std::vector<std::int32_t> groups;
        SeededSample(150, angles, groups);
        FillHistChart(chart, c.Kind, angles, groups, names);
        chart.SetTitle(QStringLiteral("Wind directions by station"));
        chart.SetLegendPosition(std::uint8_t(c.Position));
        chart.SetLegendTitle(QStringLiteral("Station"));
        chart.SetControlSize(c.Width, c.Height);
        chart.SetDrawEnabled(true);
        SavePictureForReview(RenderChartImage(chart.List(), chart.BackgroundColor()),
                             QStringLiteral("hist-legend-") + name);
        const QRect picture(0, 0, c.Width, c.Height);
        const TRect &l = chart.LegendRect();
        const QRect legend(l.Left, l.Top, l.Width(), l.Height());
        ASSERT_FALSE(legend.isEmpty());
        EXPECT_TRUE(picture.contains(legend));
        // The circle with its angle labels' ticks.
        const int reach = chart.OuterRadiusPx() + chart.TickLen();
        const QRect circle(chart.Centre() - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
        EXPECT_FALSE(circle.intersects(legend));
        int inLegend = 0;
        for (const TListText &t : ReadList(chart.List()).Texts) {
            if (t.Text.trimmed().isEmpty())
                continue;
            const QRect box = ListTextBox(chart.List(), t);
            EXPECT_TRUE(picture.contains(box)) << t.Text.toStdString();
            if (legend.contains(box))
                ++inLegend;
            else
                EXPECT_FALSE(legend.intersects(box)) << t.Text.toStdString() << " under the legend";
        }
        // The legend's title and an entry per subgroup.
        EXPECT_EQ(inLegend, int(names.size()) + 1);
    }
}

// Subgroup names alike in their first words stay apart in the legend, at the
// graphs window's sizes: each entry reads differently, so that each colour
// can be told by its name, and the legend box holds its texts.
TEST(HistLabelLayout, LegendNamesAlikeInTheirBeginningStayApart)
{
    const QStringList names = {QStringLiteral("Nesting colony on the north shore"),
                               QStringLiteral("Nesting colony on the north cliffs"),
                               QStringLiteral("Nesting colony on the north island")};
    for (const QSize size : {QSize(600, 500), QSize(431, 392)}) {
        const QString name = QStringLiteral("hist-legend-alike-%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        TDRVHistChart chart;
        std::vector<double> angles;
        std::vector<std::int32_t> groups;
        SeededSample(150, angles, groups);
        FillHistChart(chart, htStackRose, angles, groups, names);
        // The legend font the graph dialogs give a new graph: 10 pixels high,
        // 8 points.
        TDRVFont legendFont;
        legendFont.Size = 8;
        chart.SetLegendFont(legendFont);
        chart.SetLegendPosition(2);
        chart.SetControlSize(size.width(), size.height());
        chart.SetDrawEnabled(true);
        SavePictureForReview(RenderChartImage(chart.List(), chart.BackgroundColor()), name);
        const TRect &l = chart.LegendRect();
        const QRect legend(l.Left, l.Top, l.Width(), l.Height());
        ASSERT_FALSE(legend.isEmpty());
        QStringList entries;
        for (const TListText &t : ReadList(chart.List()).Texts) {
            const QRect box = ListTextBox(chart.List(), t);
            if (t.Text.trimmed().isEmpty() || !legend.intersects(box))
                continue;
            EXPECT_TRUE(legend.contains(box)) << t.Text.toStdString();
            entries << t.Text;
        }
        ASSERT_EQ(entries.size(), names.size()) << entries.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QSet<QString>(entries.begin(), entries.end()).size(), names.size())
            << entries.join(QLatin1Char('|')).toStdString();
    }
}
