/*
 * Puts one sheet into a test window and maps the base window's width and format hooks onto it,
 * with column 1 kept apart from the data columns.
 */
#include "TestSheetForm.h"

#include "grid/DRVSpreadDLL.h"
#include "grid/SheetModel.h"

#include <algorithm>

TTestSheetForm::TTestSheetForm(QWidget *parent)
    : TSpreadForm(parent)
    , Sheet(new TDRVSpreadDLL)
{
    setWidget(Sheet);
    Sheet->SetMaxCols(4);
    Sheet->SetMaxRows(200);
    // Records the flag at the moment of each change, since it is down again once the paste is
    // over.
    Sheet->OnChange = [this](TDRVSpreadDLL *, int &, int &) { PastingSeen.append(Pasting); };
}

void TTestSheetForm::FormCreate()
{
    TSpreadForm::FormCreate();
    InitSheet(Sheet);
}

double TTestSheetForm::GetColWidth()
{
    // Column 2 speaks for all data columns, which SetColWidth keeps equal.
    return Sheet->GetColWidth(2);
}

double TTestSheetForm::GetFirstColWidth()
{
    return Sheet->GetColWidth(1);
}

void TTestSheetForm::SetColWidth(double Width)
{
    for (int c = 2; c <= Sheet->MaxCols(); ++c)
        Sheet->SetColWidth(c, Width);
    ColWidth = Width;
}

void TTestSheetForm::SetFirstColWidth(double Width)
{
    Sheet->SetColWidth(1, Width);
    FirstColWidth = Width;
}

double TTestSheetForm::GetBestColWidth(int)
{
    double best = 4;
    const TCellRange used = Sheet->Model().UsedRange();
    // An empty sheet skips the loop and gets the minimum of 4.
    for (int r = used.Row1; !used.IsEmpty() && r <= used.Row2; ++r)
        for (int c = 2; c <= Sheet->MaxCols(); ++c)
            best = std::max(best, Sheet->GetMaxTextCellWidth(c, r));
    return best;
}

void TTestSheetForm::UpdateCellFormats()
{
    SetNumberCells(Sheet, kSheetAll, kSheetAll, kSheetAll, kSheetAll);
}
