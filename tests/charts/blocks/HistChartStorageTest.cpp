// Reading a stored histogram: the steps after its fields (minor divisions of
// older streams, the cross, the legacy labels and symbol size, the manual
// maximum of area roses, the frequency range) on whole charts.
#include "ChartBlockModel.h"
#include "ScriptedUserInterface.h"

#include "base/VexExceptions.h"
#include "blocks/ChartClassTable.h"
#include "hist/DRVHistChart.h"
#include "hist/VexHistChart.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

std::unique_ptr<TDRVBaseChart> Loaded(const QString &ClassName, const QByteArray &Bytes, int Version)
{
    std::unique_ptr<TDRVBaseChart> chart = CreateChartOfClass(ClassName);
    QByteArray data = Bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    chart->LoadFromStream(buffer, static_cast<std::uint16_t>(Version), true);
    EXPECT_TRUE(buffer.atEnd());
    return chart;
}

const TDRVHistChart &Hist(const std::unique_ptr<TDRVBaseChart> &Chart)
{
    return dynamic_cast<const TDRVHistChart &>(*Chart);
}

QByteArray Saved(const TDRVBaseChart &Chart)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Chart.SaveToStream(buffer, true);
    return buffer.data();
}

// A histogram model of each field's least value, valid at every version.
TBlockModel PlainModel(const char *ClassName = "TDRVHistChart")
{
    std::mt19937 rng(41);
    TBlockModel model = MakeModel(QString::fromLatin1(ClassName), 0, rng);
    model.Value("ClassWidth").Double = 90;
    model.Value("LegacySymbolSize").Int = 0;
    return model;
}

// Version 7 put "Medium fine - 15°" at place 3 of the choices: a stored 3 of
// an older stream was "Fine" and is read as 4; the cross shows unless there
// is no grid (5).
TEST(HistChartStorage, MinorDivisionsOfOlderStreamsAndTheCross)
{
    struct TCase
    {
        int Version;
        int Stored;
        int Read;
        bool ShowCross;
    };
    const TCase cases[] = {
        {5, 3, 4, true}, {5, 2, 2, true}, {5, 4, 5, false}, {6, 0, 0, true}, {7, 3, 3, true}, {7, 5, 5, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.Version) + ": " + std::to_string(c.Stored));
        TBlockModel model = PlainModel();
        model.Value("MinorDivisions").Int = c.Stored;
        // The stored cross is replaced, whichever way it was stored.
        model.Value("ShowCross").Int = c.ShowCross ? 0 : 1;
        const auto chart = Loaded(model.ClassName, EncodeModel(model, c.Version, true), c.Version);
        EXPECT_EQ(Hist(chart).MinorDivisions(), c.Read);
        EXPECT_EQ(Hist(chart).ShowCross(), c.ShowCross);
    }
}

TEST(HistChartStorage, MinorDivisionsBeyondTheChoicesAreCorrupt)
{
    for (const auto &[version, stored] : {std::pair{6, 5}, std::pair{4, 200}, std::pair{7, 6}}) {
        SCOPED_TRACE(std::to_string(version) + ": " + std::to_string(stored));
        TBlockModel model = PlainModel();
        model.Value("MinorDivisions").Int = stored;
        EXPECT_THROW(Loaded(model.ClassName, EncodeModel(model, version, true), version), EVexDataCorrupt);
    }
}

// An area rose keeps its manual maximum as a squared radius: saved with YMax
// 3 it reads back with YMax and UserMaxY 9; the other charts keep YMax.
TEST(HistChartStorage, ManualMaximumOfAreaRoseIsSquared)
{
    struct TCase
    {
        const char *Name;
        bool AutoScale;
        TCircHistOpt Option;
        double YMax;
        double UserMaxY;
    };
    const TCase cases[] = {
        {"manual area", false, choArea, 9, 9},
        {"manual radius", false, choRadius, 3, 3},
        {"automatic area", true, choArea, 3, 3},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TDRVHistChart chart;
        chart.SetYAutoScale(c.AutoScale);
        chart.SetCircHistOpt(c.Option);
        chart.SetYMax(3);
        const auto back = Loaded(QStringLiteral("TDRVHistChart"), Saved(chart), 7);
        EXPECT_EQ(back->YMax(), c.YMax);
        EXPECT_EQ(Hist(back).UserMaxY(), c.UserMaxY);
        // Saved again before it is ever drawn (a page never shown), it must
        // read back the same, not squared a second time.
        const auto again = Loaded(QStringLiteral("TDRVHistChart"), Saved(*back), 7);
        EXPECT_EQ(again->YMax(), c.YMax);
        EXPECT_EQ(Hist(again).UserMaxY(), c.UserMaxY);
    }
}

TEST(HistChartStorage, VexVarTypeFromVersion3AndDataVarTypeFromVersion4)
{
    TBlockModel model = PlainModel("TVexHistChart");
    model.Value("VexVarType").Int = 9;
    model.Value("VarType").Int = 7;
    for (const int version : {2, 3, 4}) {
        SCOPED_TRACE(version);
        const auto chart = Loaded(model.ClassName, EncodeModel(model, version, true), version);
        const auto &vex = dynamic_cast<const TVexHistChart &>(*chart);
        EXPECT_EQ(vex.VexVarType(), version >= 3 ? 9 : 0);
        EXPECT_EQ(vex.DataVarType(), version >= 4 ? 7 : 0);
    }
}

// Streams older than version 4 held four quadrant labels among the X labels
// of circular plots, and one symbol size for symbols and arrowheads.
TEST(HistChartStorage, LegacyQuadrantLabelsAndSymbolSize)
{
    struct TCase
    {
        const char *Name;
        int Version;
        bool Flag;
        THistType Kind;
        int Labels;
        int XDivisions;
        int SymbolSize;
    };
    // XDivisions is stored as 6; a new chart's symbol size is 2.
    const TCase cases[] = {
        {"rose", 3, true, htRose, 6, 4, 7},
        {"rose of four labels", 3, true, htRose, 4, 6, 7},
        {"linear", 3, true, htLin, 6, 6, 7},
        {"no flag", 0, false, htRaw, 6, 6, 7},
        {"version 4", 4, true, htRose, 6, 6, 2},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TBlockModel model = PlainModel();
        model.Value("LegacyQuadrantLabels").Int = c.Flag;
        model.Value("HistType").Int = c.Kind;
        model.Value("LegacySymbolSize").Int = 7;
        model.Value("XDivisions").Int = 6;
        model.Value("SymbolSize").Int = 2;
        model.Value("ArrowSize").Int = 2;
        for (int i = 0; i < c.Labels; ++i) {
            const QString text = QStringLiteral("L%1").arg(i);
            model.Value("XLabels").List.push_back({text.toLatin1(), text});
        }
        const auto chart = Loaded(model.ClassName, EncodeModel(model, c.Version, true), c.Version);
        EXPECT_EQ(chart->XDivisions(), c.XDivisions);
        EXPECT_EQ(chart->XLabels().size(), c.XDivisions == 4 ? 4 : c.Labels);
        EXPECT_EQ(chart->XLabels().value(0), QStringLiteral("L0"));
        EXPECT_EQ(chart->SymbolSize(), c.SymbolSize);
        EXPECT_EQ(chart->ArrowSize(), c.Version < 4 ? 7 : 2);
        EXPECT_EQ(Hist(chart).LegacySymbolSize(), 7);
    }
    TBlockModel huge = PlainModel();
    huge.Value("LegacySymbolSize").Int = 10001;
    EXPECT_THROW(Loaded(huge.ClassName, EncodeModel(huge, 3, true), 3), EVexDataCorrupt);
}

// The frequency range comes from the stored table; the expected values are
// the table's own sums, worked by hand.
TEST(HistChartStorage, LoadingRecomputesTheFrequencyRange)
{
    struct TCase
    {
        const char *Name;
        THistType Kind;
        TCircHistOpt Option;
        TFreqTable Table;
        double Min;
        double Max;
        double Observations;
    };
    const double root8 = std::sqrt(8.0);
    const TCase cases[] = {
        // Four classes of 90°: the largest and smallest class.
        {"rose", htRose, choRadius, {{1, 5, 2, 0}}, 0, 5, 8},
        // Stacked: the sums over the groups, 1 + 3 the largest.
        {"stacked", htStackCirc, choRadius, {{1, 2, 0, 0}, {3, 1, 0, 0}}, 0, 4, 7},
        // Area roses store roots: classes of 1 + 1 and 4 + 4 cases, range in roots.
        {"stacked area", htStackRose, choArea, {{1, 2, 0, 0}, {1, 2, 0, 0}}, 0, root8, 10},
        // Circular-linear: row 0 the angles, row 1 the values of each case.
        {"circular-linear", htCircLinBar, choRadius, {{10, 200, 350}, {2, 5, 1}}, 1, 5, 8},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TDRVHistChart chart;
        chart.SetClassWidth(90);
        chart.SetHistType(c.Kind);
        chart.SetCircHistOpt(c.Option);
        chart.FreqTable() = c.Table;
        const auto back = Loaded(QStringLiteral("TDRVHistChart"), Saved(chart), 7);
        EXPECT_DOUBLE_EQ(Hist(back).FreqTabMin(), c.Min);
        EXPECT_DOUBLE_EQ(Hist(back).FreqTabMax(), c.Max);
        EXPECT_DOUBLE_EQ(Hist(back).FreqDataYMax(), c.Observations);
    }
}

// A half-circle plot without data below 180° tells the user and ends the
// operation when it is drawn from new data; a stored one loads without a word,
// so that one chart does not stop a whole desktop.
TEST(HistChartStorage, HalfCircleWithoutDataLoadsSilently)
{
    TScriptedHost host;
    TDRVHistChart chart;
    chart.SetHistType(htCircLinScatter);
    chart.SetLinHistOpt(lhoHalf);
    chart.FreqTable() = {{200, 300}, {1, 2}};
    std::unique_ptr<TDRVBaseChart> back;
    ASSERT_NO_THROW(back = Loaded(QStringLiteral("TDRVHistChart"), Saved(chart), 7));
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(Hist(back).FreqDataYMax(), 0);

    // The same table computed outside a load is told.
    bool aborted = false;
    try {
        chart.ComputeFrequencyScale(2, false, true, false);
    } catch (const SilentAbort &) {
        aborted = true;
    }
    EXPECT_TRUE(aborted);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.ui().messages()[0].text.startsWith(QStringLiteral("The sample has no data less than 180")));
}

} // namespace
