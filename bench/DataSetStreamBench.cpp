// The binary stream of a data set of 1,000,000 cases in four variables
// (angles, linear, time of day, subgroup): saved to memory and loaded into a
// new data set, against copying the raw bytes of the same value stores out to
// one buffer and back into new arrays. The run ends with the ratio.
#include "dataset/VexDataSet.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include "storage/HugeArray.h"

#include "BenchDataSet.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t Cases = 1000000;

TVex2Dat &Data()
{
    static TVex2Dat *data = [] {
        auto *d = new TVex2Dat;
        FillBenchDataSet(*d, Cases);
        return d;
    }();
    return *data;
}

void BM_StreamSaveAndLoad(benchmark::State &state)
{
    TVex2Dat &source = Data();
    for (auto _ : state) {
        QByteArray bytes;
        {
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            source.SaveToStream(out);
        }
        TVex2Dat copy;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        copy.LoadFromStream(in);
        benchmark::DoNotOptimize(copy.GetCaseCount());
    }
}
BENCHMARK(BM_StreamSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// The bare work underneath: every store's bytes copied into one buffer, then
// from it into newly allocated stores of the same size.
void BM_CopyRawBytes(benchmark::State &state)
{
    TVex2Dat &source = Data();
    for (auto _ : state) {
        std::vector<std::pair<const char *, std::size_t>> stores;
        std::size_t total = 0;
        for (int i = 1; i <= source.GetVariableCount(); ++i) {
            const THugeArray &store = source.GetVariable(i)->GetData();
            std::size_t size = 0;
            const char *p = nullptr;
            if (const auto *d = dynamic_cast<const THugeDoubleArray *>(&store)) {
                p = reinterpret_cast<const char *>(d->Data());
                size = std::size_t(d->Count()) * sizeof(double);
            } else if (const auto *n = dynamic_cast<const THugeInt32Array *>(&store)) {
                p = reinterpret_cast<const char *>(n->Data());
                size = std::size_t(n->Count()) * sizeof(std::int32_t);
            }
            stores.emplace_back(p, size);
            total += size;
        }
        QByteArray bytes(qsizetype(total), Qt::Uninitialized);
        std::size_t at = 0;
        for (const auto &[p, size] : stores) {
            std::memcpy(bytes.data() + at, p, size);
            at += size;
        }
        std::vector<std::unique_ptr<char[]>> copies;
        at = 0;
        for (const auto &store : stores) {
            copies.emplace_back(new char[store.second]);
            std::memcpy(copies.back().get(), bytes.constData() + at, store.second);
            at += store.second;
        }
        benchmark::DoNotOptimize(copies.back().get());
    }
}
BENCHMARK(BM_CopyRawBytes)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    Data();
    return RunBenchmarksWithRatios(
        argc, argv, {{"stream save and load / raw byte copy", "BM_StreamSaveAndLoad", "BM_CopyRawBytes", 2.0}});
}
