// Grid costs that must not grow faster than the sheet:
// - Painting one screen must not depend on how many rows the model holds:
//   the view walks only the rows in view. Compare BM_PaintScreen/100 with
//   BM_PaintScreen/1000000.
// - Formats written row by row (a results page types, colours and underlines
//   each row it writes) cost the same per row however many rows came before:
//   BM_RowFormatWrites and BM_RowBorderWrites at 32,000 rows take about 16
//   times as long as at 2,000 (the growth report at the end prints the ratio).
// - Looking up a cell's formats and painting a screen do not slow down with
//   the number of row formats: BM_FormatLookup and BM_PaintRowFormats at
//   32,000 rows stay close to 2,000.
#include "gridio/SheetClipboard.h"
#include "grid/SheetModel.h"
#include "grid/SheetView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFormatCols = 8;

struct TFilledView
{
    std::unique_ptr<TSheetView> View;
};

// One view per row count, filled once: two columns of numbers in every row,
// a text label column, a frozen header row and a block outline.
TSheetView &ViewWithRows(int rows)
{
    static std::map<int, TFilledView> views;
    TFilledView &v = views[rows];
    if (!v.View) {
        v.View = std::make_unique<TSheetView>();
        TSheetModel &m = v.View->Model();
        m.BeginUpdate();
        m.SetMaxCols(8);
        m.SetMaxRows(rows);
        m.SetFreeze(1, 1);
        m.SetCellType(-1, -1, TCellType::Number(3, -1e306, 1e306));
        m.SetCellType(1, -1, TCellType::Text(255));
        m.SetAllowCellOverflow(true);
        for (int r = 1; r <= rows; ++r) {
            m.SetValue(2, r, QString::number(r * 0.5));
            m.SetValue(3, r, QString::number(r % 360));
        }
        for (int r = 1; r <= 40; ++r)
            m.SetData(1, r, QStringLiteral("Label %1").arg(r));
        m.SetBorderRange(2, 2, 4, 30, bsOutline, TBorderStyle::Solid, Qt::black);
        m.EndUpdate();
        v.View->resize(1000, 700);
    }
    return *v.View;
}

void PaintScreen(benchmark::State &state, TSheetView &view, int topRow)
{
    view.Model().SetTopLeft(-1, topRow);
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PaintScreen(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    PaintScreen(state, ViewWithRows(rows), 1);
    state.counters["rows"] = rows;
}

// The same screen size in the middle of the sheet.
void BM_PaintScreenMiddle(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    PaintScreen(state, ViewWithRows(rows), rows / 2);
    state.counters["rows"] = rows;
}

// ---- Formats written row by row ------------------------------------------------

// What a results page does to each row it writes: the value cells typed, the
// row coloured and set in a font, all as blocks one row high and several
// columns wide.
void FormatRows(TSheetModel &m, int rows)
{
    const TCellType number = TCellType::Number(3, -1e306, 1e306);
    const QColor back(255, 255, 224);
    const QColor fore(0, 0, 128);
    QFont bold(QStringLiteral("DejaVu Sans"), 9);
    bold.setBold(true);
    for (int r = 1; r <= rows; ++r) {
        m.SetCellTypeRange(2, r, kFormatCols, r, number);
        m.SetColorRange(1, r, kFormatCols, r, back, fore);
        m.SetFontRange(1, r, kFormatCols, r, bold);
    }
}

void BorderRows(TSheetModel &m, int rows)
{
    for (int r = 1; r <= rows; ++r)
        m.SetBorderRange(1, r, kFormatCols, r, bsBottom, TBorderStyle::Solid, Qt::black);
}

void PrepareSheet(TSheetModel &m, int rows)
{
    m.SetMaxCols(kFormatCols);
    m.SetMaxRows(rows);
    m.SetCellType(-1, -1, TCellType::Text(255));
}

// Times the writes alone: making the sheet and freeing it afterwards (the
// allocator's work, which grows with the memory it returns) are left out.
template <class Writes>
void TimeWrites(benchmark::State &state, int rows, Writes &&writes)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<TSheetModel>();
        PrepareSheet(*m, rows);
        m->BeginUpdate();
        state.ResumeTiming();
        writes(*m, rows);
        state.PauseTiming();
        m->EndUpdate();
        m.reset();
        state.ResumeTiming();
    }
}

void BM_RowFormatWrites(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    TimeWrites(state, rows, FormatRows);
    state.counters["writes"] = benchmark::Counter(3.0 * rows);
}

void BM_RowBorderWrites(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    TimeWrites(state, rows, BorderRows);
    state.counters["writes"] = benchmark::Counter(rows);
}

// Every format of one screen of cells (40 rows by 8 columns) in the middle
// of a sheet whose rows all carry their own formats and a bottom border.
void BM_FormatLookup(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    TSheetModel m;
    PrepareSheet(m, rows);
    FormatRows(m, rows);
    BorderRows(m, rows);
    const int top = rows / 2;
    for (auto _ : state) {
        for (int r = top; r < top + 40; ++r) {
            for (int c = 1; c <= kFormatCols; ++c) {
                benchmark::DoNotOptimize(m.CellType(c, r));
                benchmark::DoNotOptimize(m.Font(c, r));
                benchmark::DoNotOptimize(m.BackColor(c, r));
                benchmark::DoNotOptimize(m.ForeColor(c, r));
                benchmark::DoNotOptimize(m.IsLocked(c, r));
            }
            benchmark::DoNotOptimize(m.BordersInRow(r));
        }
    }
    state.counters["rows"] = rows;
}

void BM_PaintRowFormats(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    static std::map<int, std::unique_ptr<TSheetView>> views;
    std::unique_ptr<TSheetView> &view = views[rows];
    if (!view) {
        view = std::make_unique<TSheetView>();
        TSheetModel &m = view->Model();
        m.BeginUpdate();
        PrepareSheet(m, rows);
        FormatRows(m, rows);
        BorderRows(m, rows);
        for (int r = 1; r <= rows; ++r)
            m.SetValue(2, r, QString::number(r * 0.25));
        m.EndUpdate();
        view->resize(1000, 700);
    }
    PaintScreen(state, *view, rows / 2);
    state.counters["rows"] = rows;
}

// ---- Clipboard -----------------------------------------------------------------

// Select-all copy of a sheet holding two far cells: the text is made of the
// separators the block needs, not of a look-up per cell.
void BM_CopySparseSelectAll(benchmark::State &state)
{
    const int side = static_cast<int>(state.range(0));
    TSheetModel m;
    m.SetMaxCols(side);
    m.SetMaxRows(side);
    m.SetData(1, 1, QStringLiteral("first"));
    m.SetData(side, side, QStringLiteral("last"));
    m.SetSelectBlock(TCellRange{kSheetAll, kSheetAll, kSheetAll, kSheetAll});
    for (auto _ : state) {
        const QString text = SheetBlockText(m, ClipboardBlock(m));
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["cells"] = static_cast<double>(side) * side;
}

// Console output followed by the growth of each benchmark whose runs at 2,000
// and 32,000 rows both ran: the time at 32,000 as a multiple of 2,000, in
// real time and in CPU time (the steadier one on a busy machine).
class TGrowthReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        ConsoleReporter::ReportRuns(reports);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::string suffix = "/2000";
        for (const auto &[name, small] : m_times) {
            if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string family = name.substr(0, name.size() - suffix.size());
            const auto big = m_times.find(family + "/32000");
            if (big != m_times.end() && small.first > 0 && small.second > 0)
                std::printf("%-24s 32000 rows / 2000 rows = %.1fx real, %.1fx CPU\n", family.c_str(),
                            big->second.first / small.first, big->second.second / small.second);
        }
    }

private:
    // Real and CPU time per iteration, by run name.
    std::map<std::string, std::pair<double, double>> m_times;
};

} // namespace

BENCHMARK(BM_PaintScreen)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintScreenMiddle)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowFormatWrites)->Arg(2000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowBorderWrites)->Arg(2000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatLookup)->Arg(2000)->Arg(32000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintRowFormats)->Arg(2000)->Arg(32000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopySparseSelectAll)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The growth report replaces the console output (--benchmark_out still
    // writes a file in any format).
    TGrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
