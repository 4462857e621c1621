// A saved graph's block with its data: a scatterplot of 10^6 points written
// to and read from a QBuffer, against writing and reading the same arrays as
// plain bytes (a count and the items of each) on the same kind of device.
// The block is the arrays plus a few hundred bytes of fields, so saving and
// loading should take at most twice as long as moving the arrays' bytes.
#include "RatioReporter.h"

#include "chart/ChartBlockStreams.h"
#include "scatter/DRVScatterChart.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int PointCount = 1000000;

std::unique_ptr<TDRVScatterChart> ScatterOf(int n)
{
    auto chart = std::make_unique<TDRVScatterChart>();
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> x(0, 360);
    std::normal_distribution<double> y(50, 15);
    TDRVDynArrayDouble xs(static_cast<std::size_t>(n));
    TDRVDynArrayDouble ys(static_cast<std::size_t>(n));
    TDRVDynArrayInt groups(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        xs[static_cast<std::size_t>(i)] = x(random);
        ys[static_cast<std::size_t>(i)] = y(random);
        groups[static_cast<std::size_t>(i)] = i % 3;
    }
    const QStringList names{QStringLiteral("Spring"), QStringLiteral("Summer"), QStringLiteral("Autumn")};
    chart->SetData(xs, ys, {}, groups, &names, n, 3);
    chart->SetTitle(QStringLiteral("Benchmark"));
    chart->SetPointCount(n);
    return chart;
}

const TDRVScatterChart &Chart()
{
    static const std::unique_ptr<TDRVScatterChart> chart = ScatterOf(PointCount);
    return *chart;
}

QByteArray SavedBlock()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Chart().SaveToStream(buffer, true);
    return bytes;
}

template <typename T>
void WriteRaw(QIODevice &Device, const std::vector<T> &Values)
{
    const auto count = static_cast<std::int32_t>(Values.size());
    Device.write(reinterpret_cast<const char *>(&count), sizeof count);
    Device.write(reinterpret_cast<const char *>(Values.data()), static_cast<qint64>(Values.size() * sizeof(T)));
}

template <typename T>
void ReadRaw(QIODevice &Device, std::vector<T> &Values)
{
    std::int32_t count = 0;
    Device.read(reinterpret_cast<char *>(&count), sizeof count);
    Values.resize(static_cast<std::size_t>(count));
    Device.read(reinterpret_cast<char *>(Values.data()), static_cast<qint64>(Values.size() * sizeof(T)));
}

void WriteArrays(QIODevice &Device)
{
    const TDRVScatterChart &c = Chart();
    WriteRaw(Device, c.Lengths());
    WriteRaw(Device, c.YData());
    WriteRaw(Device, c.XData());
    WriteRaw(Device, c.GroupIndex());
}

void BM_SaveScatterBlock(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Chart().SaveToStream(buffer, true);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(SavedBlock().size());
}

void BM_WriteArraysBaseline(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        WriteArrays(buffer);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_LoadScatterBlock(benchmark::State &state)
{
    QByteArray bytes = SavedBlock();
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TDRVScatterChart chart;
        chart.LoadFromStream(buffer, ChartBlockVersion, true);
        if (!buffer.atEnd() || chart.XData().size() != static_cast<std::size_t>(PointCount))
            state.SkipWithError("the block was not read whole");
        benchmark::DoNotOptimize(chart.XData().data());
    }
}

void BM_ReadArraysBaseline(benchmark::State &state)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        WriteArrays(buffer);
    }
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TDRVDynArrayDouble lengths;
        TDRVDynArrayDouble ys;
        TDRVDynArrayDouble xs;
        TDRVDynArrayInt groups;
        ReadRaw(buffer, lengths);
        ReadRaw(buffer, ys);
        ReadRaw(buffer, xs);
        ReadRaw(buffer, groups);
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(groups.data());
    }
}

} // namespace

BENCHMARK(BM_SaveScatterBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteArraysBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScatterBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadArraysBaseline)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"save a 10^6-point scatter block / write its arrays", "BM_SaveScatterBlock", "BM_WriteArraysBaseline", 2},
         {"load a 10^6-point scatter block / read its arrays", "BM_LoadScatterBlock", "BM_ReadArraysBaseline", 2}});
}
