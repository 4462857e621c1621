/*
 * Passes the preview's grid calls on to TDRVSpreadDLL, keeping no state of its own: the grid comes
 * in with each call. A grid is made by Create, gets its look and protection from Setup, and is
 * cleared and sized by Prepare before SetText fills it.
 */
#include "import/ImportPreviewGrid.h"

#include "grid/DRVSpreadDLL.h"
#include "values/WinColor.h"

namespace ImportPreviewGrid {

// The longest text a preview cell shows.
constexpr int PreviewTextLength = 60;

TDRVSpreadDLL *Create(QWidget *Parent)
{
    return new TDRVSpreadDLL(Parent);
}

QWidget *Widget(TDRVSpreadDLL *Grid)
{
    // This conversion to the base class needs the full grid class, which callers with just its
    // forward declaration lack.
    return Grid;
}

void Setup(TDRVSpreadDLL *Grid)
{
    Grid->SetShadowColor(clBtnFace, clWindowText, clBtnShadow, clBtnHighlight);
    Grid->SetGrayAreaColor(clBtnFace, clWindowText);
    Grid->SetProtect(true);
    Grid->SetCellTypeRange(kSheetAll, kSheetAll, kSheetAll, kSheetAll, TCellType::Text(PreviewTextLength));
}

void Reset(TDRVSpreadDLL *Grid)
{
    Prepare(Grid, 20, 20, false);
}

void Prepare(TDRVSpreadDLL *Grid, int Cols, int Rows, bool MadeUpNames)
{
    Grid->ClearAll();
    Grid->SetMaxCols(Cols);
    Grid->SetMaxRows(Rows);
    Grid->SetCellTypeRange(kSheetAll, kSheetAll, kSheetAll, kSheetAll, TCellType::Text(PreviewTextLength));
    // Row 0 is the header row; callers with real column names write over these afterwards.
    for (int c = 1; c <= Cols; ++c)
        Grid->SetData(c, 0, MadeUpNames ? QStringLiteral("C%1").arg(c) : QStringLiteral(" "));
}

void SetText(TDRVSpreadDLL *Grid, int Col, int Row, const QString &Text)
{
    Grid->SetData(Col, Row, Text);
}

QString Text(const TDRVSpreadDLL *Grid, int Col, int Row)
{
    return Grid->GetData(Col, Row);
}

int Cols(const TDRVSpreadDLL *Grid)
{
    return Grid->GetMaxCols();
}

int Rows(const TDRVSpreadDLL *Grid)
{
    return Grid->GetMaxRows();
}

void BeginUpdate(TDRVSpreadDLL *Grid)
{
    Grid->BeginUpdate();
}

void EndUpdate(TDRVSpreadDLL *Grid)
{
    Grid->EndUpdate();
}

} // namespace ImportPreviewGrid
