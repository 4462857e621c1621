#include "basic/VexBasicStats.h"
#include "builders/HistBuilders.h"
#include "dataset/VexDataSet.h"
#include "export/ChartExport.h"
#include "hist/VexHistChart.h"
#include "variables/VarTypes.h"

#include "ChartListReader.h"
#include "PictureCompare.h"
#include "SelectionTestData.h"
#include "StubPageSink.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

// The linear histograms of the program's sample files and of a lunar, a
// month and a weekday variable, with the mean and its 95% interval, at the
// graphs window's first page size and a smaller one. The pictures go to
// VEX_TEST_OUTPUT_DIR/drawing for review; every text lies inside the
// picture and clear of the others, every statistics line inside the plot.

namespace {

const QString SampleTree = QStringLiteral(VEX_SOURCE_DIR "/share/vexlor/samples");

struct TPageSize
{
    int Width;
    int Height;
};
// The graphs window opens 560 x 420; its first page is about 400 wide.
constexpr TPageSize PageSizes[] = {{560, 420}, {400, 300}};

class LinearPicturesTest : public SelectionDataTest
{
protected:
    // Draws page Page at each page size and checks its layout.
    void DrawAndCheck(int Page, const QString &Name)
    {
        auto &chart = dynamic_cast<TVexHistChart &>(*sink.pages.at(std::size_t(Page)));
        for (const TPageSize &size : PageSizes) {
            const QString name = QStringLiteral("linear-%1-%2x%3").arg(Name).arg(size.Width).arg(size.Height);
            SCOPED_TRACE(name.toStdString());
            chart.RenderTo(size.Height, size.Width, 96);
            const TDisplayList &list = chart.List();
            SavePictureForReview(RenderChartImage(list, chart.BackgroundColor()), name);
            const TListContents contents = ReadList(list);
            struct TBox
            {
                QString Text;
                QRect Box;
                bool Turned;
            };
            std::vector<TBox> boxes;
            for (const TListText &t : contents.Texts)
                if (!t.Text.trimmed().isEmpty())
                    boxes.push_back({t.Text, ListTextBox(list, t), t.Font.Escapement != 0});
            const QRect picture(0, 0, size.Width, size.Height);
            // The X tick labels hang from the row 2 o below the plot (o = H / 75).
            int xLabels = 0;
            for (const TListText &t : contents.Texts)
                xLabels += !t.Text.isEmpty() && t.At.y() == chart.PlotBottom() + 2 * (size.Height / 75);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                EXPECT_TRUE(picture.contains(boxes[i].Box)) << boxes[i].Text.toStdString();
                // Two turned texts may share a bounding box without touching.
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    if (!boxes[i].Turned || !boxes[j].Turned) {
                        EXPECT_FALSE(boxes[i].Box.adjusted(-1, -1, 1, 1).intersects(boxes[j].Box))
                            << boxes[i].Text.toStdString() << " over " << boxes[j].Text.toStdString();
                    }
                }
            }
            // An axis without labels is no axis: the ends at least are named.
            EXPECT_GE(xLabels, 2);
            // The interval's lines are the dashed ones.
            int dashed = 0;
            for (const TListShape *s : contents.ShapesOf(TDrawOp::Line))
                if (s->Pen.Style == psDash) {
                    ++dashed;
                    for (const QPoint &p : s->Points) {
                        EXPECT_GE(p.x(), chart.PlotLeft());
                        EXPECT_LE(p.x(), chart.PlotRight());
                    }
                }
            EXPECT_GE(dashed, 2);
        }
    }

    int AddLinear(const TVexVariable &Variable, THistType Kind, TLinHistOpt Option, const TVex2Dat &Data)
    {
        const TVexBasicStats stats(Variable, nullptr, QString(), 0, 0, nullptr, 0);
        THistGraphOptions o;
        o.Kind = Kind;
        o.LinType = Option;
        o.Mean = true;
        o.ConfInt = true;
        o.Conf95 = true;
        o.StatsColor = 0x0000FF;
        return AddHistogram(sink, stats, o, THistDialogKind::Hist, formats, &Data);
    }

    TStubPageSink sink;
};

} // namespace

TEST_F(LinearPicturesTest, SampleFiles)
{
    const struct
    {
        const char *File;
        const char *Name;
    } samples[] = {
        {"Wind and ozone.vex", "wind"},          {"Zar angles.vex", "zar"},
        {"ICU arrival times.vex", "icu"},        {"Feldspar laths.vex", "feldspar"},
        {"Desert ants.vex", "ants"},             {"Blue periwinkles.vex", "periwinkles"},
    };
    const struct
    {
        THistType Kind;
        TLinHistOpt Option;
        const char *Name;
    } kinds[] = {{htLin, lhoNorm, "0-360"}, {htStackLin, lhoDouble, "0-720"}};
    for (const auto &sample : samples) {
        SCOPED_TRACE(sample.File);
        TVex2Dat data;
        data.LoadFromFile(QDir(SampleTree).filePath(QLatin1String(sample.File)));
        for (const auto &kind : kinds) {
            const int page = AddLinear(*data.GetVariable(1), kind.Kind, kind.Option, data);
            ASSERT_GE(page, 0);
            DrawAndCheck(page, QStringLiteral("%1-%2").arg(QLatin1String(sample.Name), QLatin1String(kind.Name)));
        }
    }
}

// Mean 16.7 degrees, 95% interval about +-31.9: the lower line at about
// -15.2 wraps to 344.8, inside the axis.
TEST_F(LinearPicturesTest, WindIntervalWrapsToTheRightEnd)
{
    TVex2Dat data;
    data.LoadFromFile(QDir(SampleTree).filePath(QStringLiteral("Wind and ozone.vex")));
    const int page = AddLinear(*data.GetVariable(1), htLin, lhoNorm, data);
    ASSERT_GE(page, 0);
    auto &chart = dynamic_cast<TVexHistChart &>(*sink.pages.at(std::size_t(page)));
    // tests/oracle/sample_data_reference.txt: B18 theta mean=16.7066205172.
    EXPECT_NEAR(chart.MeanAngle(), 16.7066205172, 1e-9);
    // The interval reaches below 0, so the case shows the wrap.
    EXPECT_LT(chart.MeanAngle() - chart.ConfInt95(), 0);
    chart.RenderTo(420, 560, 96);
    const double low = chart.MeanAngle() - chart.ConfInt95() + 360;
    const int expected = chart.PlotLeft() + int(low / 360 * chart.PlotWidth());
    std::vector<int> dashed;
    const TListContents contents = ReadList(chart.List());
    for (const TListShape *s : contents.ShapesOf(TDrawOp::Line))
        if (s->Pen.Style == psDash)
            dashed.push_back(s->Points[0].x());
    EXPECT_NE(std::find(dashed.begin(), dashed.end(), expected), dashed.end())
        << "no line at " << expected << " but at " << ::testing::PrintToString(dashed);
}

TEST_F(LinearPicturesTest, LunarMonthAndWeekdayVariables)
{
    const int n = 84;
    TVexVariable *lunar = ds.AddVariable(vtLunar, QStringLiteral("Moon"), -1, n);
    TVexVariable *month = ds.AddVariable(vtMonthOfYear, QStringLiteral("Month"), -1, n);
    TVexVariable *weekday = ds.AddVariable(vtDayOfWeek, QStringLiteral("Weekday"), -1, n);
    // Lunar dates (day serials) clustered after the new moon of 2025-01-29
    // (serial 45686); months and weekdays as the angles they store, over the
    // first five months and the first days of the week.
    for (int i = 1; i <= n; ++i) {
        lunar->SetAsFloat(i, 45686 + (i % 9) + 29.53 * (i % 5));
        month->SetAsFloat(i, (i * i * 13) % 150);
        weekday->SetAsFloat(i, ((i * i) % 4 + (i % 3)) * 360.0 / 7 + 20);
    }
    const std::pair<TVexVariable *, const char *> variables[] = {
        {lunar, "lunar"}, {month, "months"}, {weekday, "weekdays"}};
    for (const auto &[variable, name] : variables) {
        SCOPED_TRACE(name);
        for (const TLinHistOpt option : {lhoNorm, lhoDouble}) {
            const int page = AddLinear(*variable, htLin, option, ds);
            ASSERT_GE(page, 0);
            DrawAndCheck(page, QStringLiteral("%1-%2").arg(QLatin1String(name),
                                                           option == lhoNorm ? QStringLiteral("0-360")
                                                                             : QStringLiteral("0-720")));
        }
    }
}

// Subgroup means are labelled at 45 degrees above the plot: the label of a
// mean near the right end stays on the page.
TEST_F(LinearPicturesTest, SubgroupMeansOfAStackedLinearHistogram)
{
    const int n = 90;
    TVexVariable *angle = ds.AddVariable(vtAngles, QStringLiteral("Heading"), -1, n);
    TVexVariable *season = ds.AddVariable(vtSubgroup, QStringLiteral("Season"), -1, n);
    const char *labels[3] = {"Spring", "Summer", "Autumn"};
    const double centres[3] = {40, 150, 345};
    for (int i = 1; i <= n; ++i) {
        const int g = i % 3;
        double a = centres[g] + ((i * 7) % 11 - 5) * 3;
        a -= 360 * std::floor(a / 360);
        angle->SetAsFloat(i, a);
        season->SetAsString(i, QString::fromLatin1(labels[g]));
    }
    const TVexBasicStats stats(*angle, season, QString(), 0, 0, nullptr, 0);
    THistGraphOptions o;
    o.Kind = htStackLin;
    o.Mean = true;
    o.ConfInt = true;
    o.Conf95 = true;
    o.SubgroupMeans = true;
    o.StatsColor = 0x0000FF;
    const int page = AddHistogram(sink, stats, o, THistDialogKind::Hist, formats, &ds);
    ASSERT_GE(page, 0);
    DrawAndCheck(page, QStringLiteral("subgroups"));
}
