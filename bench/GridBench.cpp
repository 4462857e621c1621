// Painting one screen of a sheet must not depend on how many rows the model
// holds: the view walks only the rows in view, and cell look-ups are map and
// bucket searches. Compare BM_PaintScreen/100 with BM_PaintScreen/1000000.
#include "SheetModel.h"
#include "SheetView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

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

void PaintScreen(benchmark::State &state, int topRow)
{
    const int rows = static_cast<int>(state.range(0));
    TSheetView &view = ViewWithRows(rows);
    view.Model().SetTopLeft(-1, std::min(topRow, rows));
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = rows;
}

void BM_PaintScreen(benchmark::State &state)
{
    PaintScreen(state, 1);
}

// The same screen size in the middle of the sheet.
void BM_PaintScreenMiddle(benchmark::State &state)
{
    PaintScreen(state, static_cast<int>(state.range(0) / 2));
}

} // namespace

BENCHMARK(BM_PaintScreen)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintScreenMiddle)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
