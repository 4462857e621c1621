// 100,000 cases in five variables (angles, linear, proportion, date, label)
// exported to dBase by ExportDataFile beside a bare shapelib write of the same
// values and fields, and read back by the data-transfer reader into a data set
// beside shapelib's own read of every field. The run ends with the ratios
// (target: at most 3 times the bare library).
#include "dataset/VexDataSet.h"
#include "transfer/DataExport.h"
#include "transfer/LibraryImport.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <shapefil.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t Cases = 100000;

struct TBenchData
{
    QTemporaryDir Dir;
    TVex2Dat Data;
    std::vector<double> Angles, Linear, Props;
    std::vector<QByteArray> Dates, Labels;
    TBenchData()
    {
        std::mt19937 gen(42);
        std::uniform_real_distribution<double> angle(0, 360), linear(-1000, 1000), unit(0, 1);
        std::uniform_int_distribution<int> day(40000, 47000), site(0, 3);
        const char *sites[] = {"North", "South", "East", "West"};
        TVexVariable *a = Data.AddVariable(vtAngles, QStringLiteral("Angle"), -1, Cases);
        TVexVariable *l = Data.AddVariable(vtLinear, QStringLiteral("Linear"), -1, Cases);
        TVexVariable *p = Data.AddVariable(vtCircProport, QStringLiteral("Prop"), -1, Cases);
        TVexVariable *d = Data.AddVariable(vtDate, QStringLiteral("Day"), -1, Cases);
        TVexVariable *s = Data.AddVariable(vtLabel, QStringLiteral("Site"), -1, Cases);
        for (std::int32_t k = 1; k <= Cases; ++k) {
            a->SetAsFloat(k, std::round(angle(gen) * 1000) / 1000);
            l->SetAsFloat(k, std::round(linear(gen) * 1000) / 1000);
            p->SetAsString(k, QString::number(std::round(unit(gen) * 1000) / 1000));
            d->SetAsDateTime(k, day(gen));
            s->SetAsString(k, QLatin1String(sites[site(gen)]));
            Angles.push_back(a->GetAsFloat(k));
            Linear.push_back(l->GetAsFloat(k));
            Props.push_back(std::get<double>(p->GetAsVariant(k)));
            Dates.push_back(d->GetAsString(k).toLatin1()); // stands in for the YYYYMMDD text
            Labels.push_back(s->GetAsString(k).toLatin1());
        }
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

} // namespace

int main(int argc, char **argv)
{
    Bench();
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"dBase export / bare shapelib write", "BM_ExportDBase", "BM_ShapelibWrite", 3},
                                    {"dBase import / shapelib's own read", "BM_ImportDBase", "BM_ShapelibRead", 3}},
                                   TRatioReporter::TClock::Real);
}
