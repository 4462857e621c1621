#include "ChartListReader.h"
#include "PictureCompare.h"

#include "export/ChartExport.h"
#include "hist/DRVHistChart.h"
#include "interaction/StatusCtrls.h"

#include "ScriptedUserInterface.h"
#include "base/VexExceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

// Circular-linear plots of many pairs draw the marks that show, and the
// picture is the one every mark drawn in the cases' order gives.
namespace {

struct TPair
{
    double Angle;
    double Length;
    int Group;
};

void Fill(TDRVHistChart &chart, THistType kind, const std::vector<TPair> &pairs, bool grouped)
{
    std::vector<double> angles, lengths;
    std::vector<int> groups;
    for (const TPair &p : pairs) {
        angles.push_back(p.Angle);
        lengths.push_back(p.Length);
        groups.push_back(p.Group);
    }
    chart.SetHistType(kind);
    chart.SetTwoVariables(true);
    const QStringList names = {QStringLiteral("north"), QStringLiteral("south")};
    chart.SetData(angles, {}, lengths, grouped ? groups : std::vector<int>{}, grouped ? &names : nullptr,
                  int(pairs.size()), -1);
    chart.FreqTable() = {angles, lengths};
    chart.ComputeFrequencyScale(int(pairs.size()), false, true, false);
    chart.SetControlSize(400, 400);
    chart.SetDrawEnabled(true);
}

std::size_t RecordCount(const TDRVHistChart &chart)
{
    return chart.List().Records.size();
}

// The marks that show when every pair is drawn in order: a pair is hidden by
// a later pair of its group at the same place (symbols, arrows) or at the
// same angle reaching as far or farther (bars, wedges).
std::vector<TPair> ShownPairs(const std::vector<TPair> &pairs, bool radial)
{
    std::vector<TPair> shown;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        bool hidden = false;
        for (std::size_t j = i + 1; j < pairs.size() && !hidden; ++j)
            hidden = pairs[j].Group == pairs[i].Group && pairs[j].Angle == pairs[i].Angle
                     && (radial ? pairs[j].Length >= pairs[i].Length : pairs[j].Length == pairs[i].Length);
        if (!hidden)
            shown.push_back(pairs[i]);
    }
    return shown;
}

// 40 places (8 angles, 5 lengths) of two groups, each pair 50 times over in
// a shuffled order.
std::vector<TPair> RepeatedPairs()
{
    std::vector<TPair> pairs;
    for (int k = 0; k < 50; ++k)
        for (int a = 0; a < 8; ++a)
            for (int l = 1; l <= 5; ++l)
                pairs.push_back({a * 45.0 + 10, l * 18.0, (a + l) % 2});
    std::mt19937 rng(5u);
    std::shuffle(pairs.begin(), pairs.end(), rng);
    // The scale's ends come last, so that they show and every chart of a
    // comparison has the same scale.
    pairs.push_back({200, 0, 0});
    pairs.push_back({200, 100, 0});
    return pairs;
}

} // namespace

TEST(CircLinMarks, EveryKindDrawsOnlyTheMarksThatShowAndThePictureStaysTheSame)
{
    const std::vector<TPair> pairs = RepeatedPairs();
    const struct
    {
        const char *Name;
        THistType Kind;
        bool Radial;
    } kinds[] = {
        {"scatter", htCircLinScatter, false},
        {"arrows", htCircLinArrow, false},
        {"bars", htCircLinBar, true},
        {"wedges", htCircLinWedge, true},
    };
    for (const bool grouped : {false, true}) {
        for (const auto &kind : kinds) {
            SCOPED_TRACE(testing::Message() << kind.Name << (grouped ? ", two groups" : ", one sample"));
            std::vector<TPair> looks = pairs;
            if (!grouped)
                for (TPair &p : looks)
                    p.Group = 0;
            const std::vector<TPair> shown = ShownPairs(looks, kind.Radial);
            TDRVHistChart all;
            Fill(all, kind.Kind, looks, grouped);
            TDRVHistChart few;
            Fill(few, kind.Kind, shown, grouped);
            // Only the marks that show are recorded: as many records as the
            // pairs that show drawn on their own.
            EXPECT_LT(shown.size(), looks.size() / 10);
            EXPECT_EQ(RecordCount(all), RecordCount(few));
            const QImage full = RenderChartImage(all.List(), all.BackgroundColor());
            EXPECT_TRUE(full == RenderChartImage(few.List(), few.BackgroundColor()));
            SavePictureForReview(full, QStringLiteral("circlin-repeated-%1%2").arg(QString::fromLatin1(kind.Name),
                                                                                  grouped ? QStringLiteral("-grouped")
                                                                                          : QString()));
        }
    }
}

TEST(CircLinMarks, ALaterMarkOfAnotherGroupStillLiesOverAnEarlierOne)
{
    // Groups told apart by colour: the north symbol at one place, then the
    // south symbol over it, then the north one again: north ends on top.
    const std::vector<TPair> pairs = {{90, 50, 0}, {90, 50, 1}, {90, 50, 0}, {0, 0, 0}, {0, 100, 0}};
    TDRVHistChart chart;
    chart.SetSubgroupRepresentation(1);
    Fill(chart, htCircLinScatter, pairs, true);
    const TListContents list = ReadList(chart.List());
    std::vector<TColor> fills;
    for (const TListShape &s : list.Shapes)
        if (s.Op != TDrawOp::Polyline && s.Op != TDrawOp::Line
            && (s.Brush.Color == chart.GetSeriesColor(0) || s.Brush.Color == chart.GetSeriesColor(1)))
            fills.push_back(s.Brush.Color);
    // The marks at 90 degrees come first (the legend's symbols after them).
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0], chart.GetSeriesColor(1));
    EXPECT_EQ(fills[1], chart.GetSeriesColor(0));
}

TEST(CircLinMarks, ALongDrawingMovesTheBarAndMeetsCancel)
{
    TScriptedHost host;
    TScriptedUserInterface &ui = host.ui();
    TStatusCtrls &status = host.status();
    std::vector<TPair> pairs;
    std::mt19937 rng(9u);
    std::uniform_real_distribution<double> angle(0, 360), length(0, 100);
    for (int i = 0; i < 200000; ++i)
        pairs.push_back({angle(rng), length(rng), 0});
    status.SetBusy(true);
    status.SetTotal(1);
    const int before = ui.processEventsCount();
    TDRVHistChart chart;
    Fill(chart, htCircLinScatter, pairs, false);
    EXPECT_GT(ui.processEventsCount(), before + 3);
    EXPECT_GE(ui.progress(), 90);
    EXPECT_EQ(status.Position(), 0);
    SavePictureForReview(RenderChartImage(chart.List(), chart.BackgroundColor()),
                         QStringLiteral("circlin-200000-scatter"));

    // A confirmed Cancel ends the drawing at its next look.
    ui.queueAnswer(mrYes);
    status.AskAbort();
    TDRVHistChart cancelled;
    EXPECT_THROW(Fill(cancelled, htCircLinScatter, pairs, false), SilentAbort);
    status.Finish();
}
