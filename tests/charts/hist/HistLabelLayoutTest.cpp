#include "ChartListReader.h"
#include "HistTestData.h"
#include "PictureCompare.h"

#include "base/MissingMarkers.h"
#include "export/ChartExport.h"

#include <gtest/gtest.h>

#include <functional>

// The texts of the circular histograms: each inside the picture, none over
// another, measured with the fonts the chart draws them in.
namespace {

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

TEST(HistLabelLayout, RingLabelsAreDrawnOverTheWedges)
{
    const struct
    {
        const char *Name;
        TCircHistOpt Option;
    } cases[] = {{"rose", choRadius}, {"area rose", choArea}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.Name);
        TDRVHistChart chart;
        chart.SetCircHistOpt(k.Option);
        FillHistChart(chart, htRose, OracleAngles());
        chart.SetDrawGrid(true);
        chart.SetControlSize(500, 500);
        chart.SetDrawEnabled(true);
        const TDisplayList &list = chart.List();
        std::size_t lastPolygon = 0;
        for (std::size_t i = 0; i < list.Records.size(); ++i)
            if (list.Records[i].Op == TDrawOp::Polygon)
                lastPolygon = i;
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
