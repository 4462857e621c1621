// 100,000 cases in five variables (angles, linear, proportion, date, label)
// exported to dBase by ExportDataFile beside a bare shapelib write of the same
// values and fields, and read back by the data-transfer reader into a data set
// beside shapelib's own read of every field. The run ends with the ratios
// (target: at most 3 times the bare library) and the peak memory of a dBase
// import of 1,000,000 such cases against what the same data set holds loaded
// from a data file (target: at most 3 times), each in a child process.
#include "dataset/VexDataSet.h"
#include "transfer/DataExport.h"
#include "transfer/LibraryImport.h"

#include "RatioReporter.h"
#include "ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <shapefil.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t Cases = 100000;

constexpr std::int32_t MemoryCases = 1000000;

// The five variables of Count cases, their values drawn from the seed 42.
void FillBenchData(TVex2Dat &Data, std::int32_t Count, const std::function<void(std::int32_t)> &Each = {})
{
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> angle(0, 360), linear(-1000, 1000), unit(0, 1);
    std::uniform_int_distribution<int> day(40000, 47000), site(0, 3);
    const char *sites[] = {"North", "South", "East", "West"};
    TVexVariable *a = Data.AddVariable(vtAngles, QStringLiteral("Angle"), -1, Count);
    TVexVariable *l = Data.AddVariable(vtLinear, QStringLiteral("Linear"), -1, Count);
    TVexVariable *p = Data.AddVariable(vtCircProport, QStringLiteral("Prop"), -1, Count);
    TVexVariable *d = Data.AddVariable(vtDate, QStringLiteral("Day"), -1, Count);
    TVexVariable *s = Data.AddVariable(vtLabel, QStringLiteral("Site"), -1, Count);
    for (std::int32_t k = 1; k <= Count; ++k) {
        a->SetAsFloat(k, std::round(angle(gen) * 1000) / 1000);
        l->SetAsFloat(k, std::round(linear(gen) * 1000) / 1000);
        p->SetAsString(k, QString::number(std::round(unit(gen) * 1000) / 1000));
        d->SetAsDateTime(k, day(gen));
        s->SetAsString(k, QLatin1String(sites[site(gen)]));
        if (Each)
            Each(k);
    }
}

struct TBenchData
{
    QTemporaryDir Dir;
    TVex2Dat Data;
    std::vector<double> Angles, Linear, Props;
    std::vector<QByteArray> Dates, Labels;
    TBenchData()
    {
        TVexVariable *a = nullptr, *l = nullptr, *p = nullptr, *d = nullptr, *s = nullptr;
        FillBenchData(Data, Cases, [&](std::int32_t k) {
            if (!a) {
                a = Data.GetVariable(1);
                l = Data.GetVariable(2);
                p = Data.GetVariable(3);
                d = Data.GetVariable(4);
                s = Data.GetVariable(5);
            }
            Angles.push_back(a->GetAsFloat(k));
            Linear.push_back(l->GetAsFloat(k));
            Props.push_back(std::get<double>(p->GetAsVariant(k)));
            Dates.push_back(d->GetAsString(k).toLatin1()); // stands in for the YYYYMMDD text
            Labels.push_back(s->GetAsString(k).toLatin1());
        });
        ExportDataFile(Data, File("read.dbf"), dftDBase34);
    }
    QString File(const char *name) const { return Dir.filePath(QLatin1String(name)); }
};

TBenchData &Bench()
{
    static TBenchData data;
    return data;
}

void BM_ExportDBase(benchmark::State &state)
{
    const QString file = Bench().File("export.dbf");
    for (auto _ : state)
        ExportDataFile(Bench().Data, file, dftDBase34);
}
BENCHMARK(BM_ExportDBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ShapelibWrite(benchmark::State &state)
{
    const QByteArray file = QFile::encodeName(Bench().File("bare.dbf"));
    const TBenchData &d = Bench();
    for (auto _ : state) {
        DBFHandle h = DBFCreateEx(file.constData(), "LDID/87");
        DBFAddNativeFieldType(h, "Angle", 'N', 7, 3);
        DBFAddNativeFieldType(h, "Linear", 'N', 14, 3);
        DBFAddNativeFieldType(h, "Prop", 'N', 7, 3);
        DBFAddNativeFieldType(h, "Day", 'D', 8, 0);
        DBFAddNativeFieldType(h, "Site", 'C', 5, 0);
        for (std::int32_t i = 0; i < Cases; ++i) {
            DBFWriteDoubleAttribute(h, i, 0, d.Angles[size_t(i)]);
            DBFWriteDoubleAttribute(h, i, 1, d.Linear[size_t(i)]);
            DBFWriteDoubleAttribute(h, i, 2, d.Props[size_t(i)]);
            DBFWriteAttributeDirectly(h, i, 3, const_cast<char *>("20240131"));
            DBFWriteStringAttribute(h, i, 4, d.Labels[size_t(i)].constData());
        }
        DBFClose(h);
    }
}
BENCHMARK(BM_ShapelibWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ImportDBase(benchmark::State &state)
{
    const QString file = Bench().File("read.dbf");
    TLibraryImportOptions options;
    options.FileType = dftDBase34;
    for (auto _ : state) {
        TVex2Dat data;
        benchmark::DoNotOptimize(ReadWithDataLibraryInto(file, options, &data).RowCount);
    }
}
BENCHMARK(BM_ImportDBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Every field of every record as shapelib gives it: numbers as doubles, the
// date and the label as strings, with the null test the reader makes.
void BM_ShapelibRead(benchmark::State &state)
{
    const QByteArray file = QFile::encodeName(Bench().File("read.dbf"));
    for (auto _ : state) {
        DBFHandle h = DBFOpen(file.constData(), "rb");
        double sum = 0;
        std::size_t chars = 0;
        const int records = DBFGetRecordCount(h);
        for (int i = 0; i < records; ++i) {
            if (DBFIsRecordDeleted(h, i))
                continue;
            for (int j = 0; j < 3; ++j)
                if (!DBFIsAttributeNULL(h, i, j))
                    sum += DBFReadDoubleAttribute(h, i, j);
            for (int j = 3; j < 5; ++j)
                if (!DBFIsAttributeNULL(h, i, j))
                    chars += std::strlen(DBFReadStringAttribute(h, i, j));
        }
        DBFClose(h);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_ShapelibRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// In a child process: Warm first (so that the code pages it touches do not
// count), then the resident set's high-water mark is reset and Run runs.
// Answers the rise of the mark over the resident set before Run (Peak) and
// the resident set Run leaves held (Held), in bytes; -1 when unmeasured.
struct TMemoryRise
{
    double Peak = -1;
    double Held = -1;
};

TMemoryRise MemoryRiseOf(const std::function<void()> &Warm, const std::function<void()> &Run)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        Warm();
        TMemoryRise rise;
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.close();
        if (clear) {
            const long before = ResidentKilobytes("VmRSS");
            Run();
            rise.Peak = double(ResidentKilobytes("VmHWM") - before) * 1024;
            rise.Held = double(ResidentKilobytes("VmRSS") - before) * 1024;
        }
        [[maybe_unused]] const auto written = write(channel[1], &rise, sizeof rise);
        _exit(0);
    }
    close(channel[1]);
    TMemoryRise rise;
    if (child < 0 || read(channel[0], &rise, sizeof rise) != sizeof rise)
        rise = {};
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return rise;
}

// The peak memory of a dBase import of MemoryCases cases (the data set it
// builds included) against the memory the same data set holds when it is
// loaded from a data file.
void PrintImportPeakMemory()
{
    QTemporaryDir dir;
    const QString dbf = dir.filePath(QStringLiteral("memory.dbf"));
    const QString vex = dir.filePath(QStringLiteral("memory.vex"));
    const QString smallDbf = dir.filePath(QStringLiteral("small.dbf"));
    const QString smallVex = dir.filePath(QStringLiteral("small.vex"));
    {
        TVex2Dat data;
        FillBenchData(data, MemoryCases);
        ExportDataFile(data, dbf, dftDBase34);
        data.WriteFile(vex, 2);
        TVex2Dat small;
        FillBenchData(small, 1000);
        ExportDataFile(small, smallDbf, dftDBase34);
        small.WriteFile(smallVex, 2);
    }
    const auto import = [](const QString &File) {
        TLibraryImportOptions options;
        options.FileType = dftDBase34;
        TVex2Dat data;
        ReadWithDataLibraryInto(File, options, &data);
        benchmark::DoNotOptimize(data.GetCaseCount());
        return data.GetCaseCount();
    };
    const auto load = [](const QString &File) {
        TVex2Dat data;
        data.SetReadOnly(true);
        data.LoadFromFile(File);
        benchmark::DoNotOptimize(data.GetCaseCount());
        return data.GetCaseCount();
    };
    // The data set stays alive to the measurement: each Run keeps it.
    TVex2Dat *kept = nullptr;
    const TMemoryRise imported = MemoryRiseOf([&] { import(smallDbf); }, [&] {
        kept = new TVex2Dat;
        TLibraryImportOptions options;
        options.FileType = dftDBase34;
        ReadWithDataLibraryInto(dbf, options, kept);
    });
    const TMemoryRise loaded = MemoryRiseOf([&] { load(smallVex); }, [&] {
        kept = new TVex2Dat;
        kept->SetReadOnly(true);
        kept->LoadFromFile(vex);
    });
    std::printf("\npeak memory of a dBase import of %d cases (%.0f MB file):\n", MemoryCases,
                double(QFileInfo(dbf).size()) / 1e6);
    if (imported.Peak < 0 || loaded.Held <= 0) {
        std::printf("not measured\n");
        return;
    }
    const double ratio = imported.Peak / loaded.Held;
    std::printf("%-52s %6.2fx  %s (target: within 3.0x)\n", "import peak / data set loaded from a data file", ratio,
                ratio <= 3 ? "met" : "MISSED");
    std::printf("  import peak %.0f MB, import held %.0f MB, data file load held %.0f MB (peak %.0f MB)\n",
                imported.Peak / 1e6, imported.Held / 1e6, loaded.Held / 1e6, loaded.Peak / 1e6);
}

} // namespace

int main(int argc, char **argv)
{
    Bench();
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"dBase export / bare shapelib write", "BM_ExportDBase", "BM_ShapelibWrite", 3},
                                    {"dBase import / shapelib's own read", "BM_ImportDBase", "BM_ShapelibRead", 3}},
                                   TRatioReporter::TClock::Real, PrintImportPeakMemory);
}
