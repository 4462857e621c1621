// Grid costs that must not grow faster than the sheet:
// - Painting one screen must not depend on how many rows the model holds:
//   the view walks only the rows in view (10^6 rows within 2x of 100).
// - Formats written row by row (a results page types, colours and underlines
//   each row it writes) cost the same per row however many rows came before:
//   BM_RowFormatWrites and BM_RowBorderWrites at 32,000 rows take about 16
//   times as long as at 2,000 (target: within 20x).
// - Looking up a cell's formats and painting a screen do not slow down with
//   the number of row formats: BM_FormatLookup and BM_PaintRowFormats at
//   32,000 rows stay within 2x of 2,000.
// - A select-all copy of a sheet holding two far cells writes the separators
//   of the block, not a look-up per cell (its growth is printed, no target).
// Each growth is printed as the ratio of the medians of all repetitions, with
// the range the repetitions allow.
#include "gridio/SheetClipboard.h"
#include "grid/SheetModel.h"
#include "grid/SheetView.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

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
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"paint a screen, 10^6 rows / 100 rows", "BM_PaintScreen/1000000", "BM_PaintScreen/100", 2.0},
         {"paint mid-sheet, 10^6 rows / 100 rows", "BM_PaintScreenMiddle/1000000", "BM_PaintScreenMiddle/100", 2.0},
         {"row format writes, 32000 rows / 2000", "BM_RowFormatWrites/32000", "BM_RowFormatWrites/2000", 20.0},
         {"row border writes, 32000 rows / 2000", "BM_RowBorderWrites/32000", "BM_RowBorderWrites/2000", 20.0},
         {"format look-up, 32000 rows / 2000", "BM_FormatLookup/32000", "BM_FormatLookup/2000", 2.0},
         {"paint row formats, 32000 rows / 2000", "BM_PaintRowFormats/32000", "BM_PaintRowFormats/2000", 2.0},
         {"sparse select-all copy, 1000^2 / 100^2 cells", "BM_CopySparseSelectAll/1000",
          "BM_CopySparseSelectAll/100", 0}});
}
