#include "FuzzSeedsCharts.h"

#include "FuzzSupport.h"
#include "blocks/ChartClassTable.h"
#include "chart/ChartBlockStreams.h"
#include "hist/DRVHistChart.h"
#include "hist/VexHistChart.h"
#include "scatter/DRVScatterChart.h"
#include "scatter/DRVUniformChart.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

void Save(const QString &Root, int N, const QByteArray &Bytes)
{
    const QString folder = Root + QStringLiteral("/fuzz_savedgraph");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/seed-%1").arg(N));
    if (!file.open(QIODevice::WriteOnly))
        FuzzFail("cannot write a seed");
    file.write(Bytes);
}

// The version byte the harness reads first, then the saved graph.
QByteArray SavedGraph(const TDRVBaseChart &Chart)
{
    QByteArray bytes(1, static_cast<char>(ChartBlockVersion));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    WriteSavedGraph(buffer, Chart);
    return bytes;
}

void FillData(TDRVBaseChart &Chart)
{
    const QStringList groups = {QStringLiteral("North"), QStringLiteral("Süd")};
    Chart.SetData({10, 95.5, 200, 350}, {1, 2, 3, 4}, {}, {0, 1, 0, 1}, &groups, 4, 2);
    Chart.SetTitle(QStringLiteral("Wind direction"));
    Chart.SetXLabels({QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("W")});
}

void FillHistogram(TDRVHistChart &Chart)
{
    FillData(Chart);
    Chart.SetClassWidth(90);
    Chart.SetHistType(htStackRose);
    Chart.FreqTable() = {{1, 0, 1, 0}, {0, 1, 0, 1}};
    Chart.SubStats().Add(std::make_unique<TSubStats>(TEllipseAxes{1, 2}, 30, 10, 14, 0.8, 0.5L, 2.5L, 31.25L,
                                                     QStringLiteral("North"), false));
    Chart.SubStats().Add(std::make_unique<TSubStats>(TEllipseAxes{}, -999, -999, -999, 0, 0, 0, 0,
                                                     QStringLiteral("Süd"), true));
    Chart.SetMinorDivisions(3);
    Chart.SetMinorTickCount(-12);
}

} // namespace

void WriteSavedGraphSeeds(const QString &Root)
{
    int n = 0;
    for (const TChartClassEntry &entry : ChartClassTable()) {
        std::unique_ptr<TDRVBaseChart> chart = CreateChartOfClass(QString::fromLatin1(entry.ClassName));
        if (auto *uniform = qobject_cast<TDRVUniformChart *>(chart.get()))
            uniform->SetQuantileKind(TDRVUniformChart::UniformKind);
        if (auto *hist = qobject_cast<TDRVHistChart *>(chart.get()))
            FillHistogram(*hist);
        else
            FillData(*chart);
        Save(Root, ++n, SavedGraph(*chart));
    }
}
