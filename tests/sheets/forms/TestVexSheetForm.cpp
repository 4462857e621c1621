/*
 * Sets up a four-column, twenty-row sheet and types its number and time columns as soon as the
 * window is created, so tests find them ready.
 */
#include "TestVexSheetForm.h"

#include "grid/DRVSpreadDLL.h"

TTestVexForm::TTestVexForm(QWidget *parent)
    : TVexSpreadForm(parent)
    , Sheet(new TDRVSpreadDLL)
{
    setWidget(Sheet);
    Sheet->SetMaxCols(4);
    Sheet->SetMaxRows(20);
}

void TTestVexForm::FormCreate()
{
    TVexSpreadForm::FormCreate();
    InitSheet(Sheet);
    UpdateCellFormats();
}

void TTestVexForm::UpdateCellFormats()
{
    SetNumberCells(Sheet, 2, kSheetAll, 2, kSheetAll);
    SetTimeCells(Sheet, 3, kSheetAll, 3, kSheetAll);
}
