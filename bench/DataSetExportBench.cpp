// A data set of 1,000,000 cases in three variables (angles, linear, time of
// day) exported as an Excel 2007 workbook and as comma-separated text, beside
// the bare work underneath: libxlsxwriter's own write of the same numbers
// (constant-memory mode, the times as date cells), and a plain formatted
// write of the same values. The run ends with the ratios.
#include "dataset/VexDataSet.h"
#include "exchange/DataSetExport.h"
#include "variables/VexFloat.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t Cases = 1000000;

struct TBenchData
{
    QTemporaryDir Dir;
    TVex2Dat Data;
    std::vector<double> Angles, Linear, Times; // the same values, 0-based
    TBenchData()
    {
        std::mt19937 gen(42);
        std::uniform_real_distribution<double> angle(0, 360), linear(-1000, 1000);
        std::uniform_int_distribution<int> seconds(0, 86399);
        TVexVariable *a = Data.AddVariable(vtAngles, QStringLiteral("Angle"), -1, Cases);
        TVexVariable *l = Data.AddVariable(vtLinear, QStringLiteral("Linear"), -1, Cases);
        TVexVariable *t = Data.AddVariable(vtTime, QStringLiteral("Time"), -1, Cases);
        for (std::int32_t k = 1; k <= Cases; ++k) {
            a->SetAsFloat(k, std::round(angle(gen) * 1000) / 1000);
            l->SetAsFloat(k, std::round(linear(gen) * 1000) / 1000);
            t->SetAsDateTime(k, seconds(gen) / 86400.0);
            Angles.push_back(a->GetAsFloat(k));
            Linear.push_back(l->GetAsFloat(k));
            Times.push_back(t->GetAsDateTime(k));
        }
    }
    QString File(const char *name) const { return Dir.filePath(QLatin1String(name)); }
};

TBenchData &Bench()
{
    static TBenchData data;
    return data;
}

void BM_ExportXlsx(benchmark::State &state)
{
    const QString file = Bench().File("export.xlsx");
    for (auto _ : state)
        ExportToSpreadsheet(Bench().Data, file, dftExcel2007);
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LibxlsxwriterDirect(benchmark::State &state)
{
    const QByteArray file = QFile::encodeName(Bench().File("direct.xlsx"));
    const TBenchData &d = Bench();
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook *book = workbook_new_opt(file.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
        lxw_format *time = workbook_add_format(book);
        format_set_num_format(time, "hh:mm:ss");
        worksheet_write_string(sheet, 0, 0, "Angle", nullptr);
        worksheet_write_string(sheet, 0, 1, "Linear", nullptr);
        worksheet_write_string(sheet, 0, 2, "Time", nullptr);
        for (std::int32_t i = 0; i < Cases; ++i) {
            worksheet_write_number(sheet, lxw_row_t(i + 1), 0, d.Angles[size_t(i)], nullptr);
            worksheet_write_number(sheet, lxw_row_t(i + 1), 1, d.Linear[size_t(i)], nullptr);
            worksheet_write_number(sheet, lxw_row_t(i + 1), 2, d.Times[size_t(i)], time);
        }
        workbook_close(book);
    }
}
BENCHMARK(BM_LibxlsxwriterDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ExportCsv(benchmark::State &state)
{
    const QString file = Bench().File("export.csv");
    for (auto _ : state)
        ExportToSpreadsheet(Bench().Data, file, dftCommaText);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same values by a plain formatted write: shortest general numbers, the
// time as h:mm:ss AM/PM, commas and CR LF.
void BM_PlainFormattedCsv(benchmark::State &state)
{
    const QByteArray file = QFile::encodeName(Bench().File("plain.csv"));
    const TBenchData &d = Bench();
    for (auto _ : state) {
        std::FILE *out = std::fopen(file.constData(), "wb");
        std::fprintf(out, "Angle,Linear,Time\r\n");
        for (std::int32_t i = 0; i < Cases; ++i) {
            const long seconds = std::lround(d.Times[size_t(i)] * 86400);
            const long hour = seconds / 3600 % 12 == 0 ? 12 : seconds / 3600 % 12;
            std::fprintf(out, "%.15g,%.15g,%ld:%02ld:%02ld %s\r\n", d.Angles[size_t(i)], d.Linear[size_t(i)], hour,
                         seconds / 60 % 60, seconds % 60, seconds < 43200 ? "AM" : "PM");
        }
        std::fclose(out);
    }
}
BENCHMARK(BM_PlainFormattedCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    Bench();
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"xlsx export / libxlsxwriter's own write", "BM_ExportXlsx", "BM_LibxlsxwriterDirect", 0},
         {"csv export / plain formatted write", "BM_ExportCsv", "BM_PlainFormattedCsv", 0}},
        TRatioReporter::TClock::Real);
}
