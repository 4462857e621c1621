// Sheet windows set the row height and the cell font of all rows at once:
// on a virtual sheet of 2,000,000,000 rows TSpreadForm::SetRowHeights and
// TSpreadForm::ApplySheetFont must cost about what they cost on a sheet of
// 100 rows (target: within 2x), never a loop over the rows.
#include "forms/SpreadForm.h"
#include "grid/DRVSpreadDLL.h"
#include "grid/SheetModel.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QFont>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kHugeRows = 2000000000;
constexpr int kSmallRows = 100;
constexpr int kCols = 10;

// A sheet window with one sheet: ten columns of numbers in the first 100
// rows; a virtual sheet of kHugeRows rows when asked. Its data columns are
// fitted to the rows that are loaded.
class TBenchSheetForm : public TSpreadForm
{
public:
    explicit TBenchSheetForm(int rows) : Sheet(new TDRVSpreadDLL)
    {
        setWidget(Sheet);
        Sheet->SetMaxCols(kCols);
        if (rows > kSmallRows) {
            Sheet->SetVirtualMode(true);
            Sheet->VSetMax(rows);
        } else {
            Sheet->SetMaxRows(rows);
        }
        for (int r = 1; r <= kSmallRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                Sheet->SetValue(c, r, QString::number(r * c * 0.25));
    }

    TDRVSpreadDLL *Sheet;

    TDRVSpreadDLL *GetActiveSheet() override { return Sheet; }
    int GetUndoPage() override { return -1; }
    int GetActivePage() override { return 0; }
    void SetActivePage(int) override {}
    TDRVSpreadDLL *GetPageSheet(int) override { return Sheet; }
    double GetColWidth() override { return Sheet->GetColWidth(2); }
    double GetFirstColWidth() override { return Sheet->GetColWidth(1); }
    void SetColWidth(double Width) override { Sheet->SetColWidth(kSheetAll, Width); }
    void SetFirstColWidth(double Width) override { Sheet->SetColWidth(1, Width); }
    double GetBestColWidth(int) override { return Sheet->GetMaxTextCellWidth(kCols, kSmallRows); }

protected:
    void FormCreate() override
    {
        TSpreadForm::FormCreate();
        InitSheet(Sheet);
    }
};

TBenchSheetForm &FormWithRows(int rows)
{
    static std::map<int, TBenchSheetForm *> forms;
    TBenchSheetForm *&form = forms[rows];
    if (!form)
        form = TDRVForm::Create<TBenchSheetForm>(rows);
    return *form;
}

void BM_SetRowHeights(benchmark::State &state, int rows)
{
    TBenchSheetForm &form = FormWithRows(rows);
    double height = 12;
    for (auto _ : state) {
        height = height == 12 ? 15 : 12;
        form.SetRowHeights(height);
    }
    if (form.Sheet->GetRowHeight(form.Sheet->MaxRows()) != height)
        state.SkipWithError("the last row did not get the height");
}

void BM_ApplySheetFont(benchmark::State &state, int rows)
{
    TBenchSheetForm &form = FormWithRows(rows);
    const QFont fonts[2] = {QFont(QStringLiteral("Liberation Sans"), 10), QFont(QStringLiteral("Liberation Serif"), 12)};
    int i = 0;
    for (auto _ : state) {
        i = 1 - i;
        form.ApplySheetFont(form.Sheet, fonts[i]);
    }
    if (form.Sheet->Model().Font(3, form.Sheet->MaxRows()) != fonts[i])
        state.SkipWithError("the last row did not get the font");
}

// Separate names, so that the ratio report tells the two sizes apart.
void BM_SetRowHeightsSmall(benchmark::State &state) { BM_SetRowHeights(state, kSmallRows); }
void BM_SetRowHeightsHuge(benchmark::State &state) { BM_SetRowHeights(state, kHugeRows); }
void BM_ApplySheetFontSmall(benchmark::State &state) { BM_ApplySheetFont(state, kSmallRows); }
void BM_ApplySheetFontHuge(benchmark::State &state) { BM_ApplySheetFont(state, kHugeRows); }
BENCHMARK(BM_SetRowHeightsSmall);
BENCHMARK(BM_SetRowHeightsHuge);
BENCHMARK(BM_ApplySheetFontSmall);
BENCHMARK(BM_ApplySheetFontHuge);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(
        argc, argv,
        {{"SetRowHeights, 2e9 rows / 100 rows", "BM_SetRowHeightsHuge", "BM_SetRowHeightsSmall", 2.0},
         {"ApplySheetFont, 2e9 rows / 100 rows", "BM_ApplySheetFontHuge", "BM_ApplySheetFontSmall", 2.0}});
}
