#pragma once

#include "forms/VexSpreadForm.h"

class TDRVSpreadDLL;

// The smallest circular sheet window: one sheet of four columns whose column
// 2 holds numbers and column 3 times, both typed again at each format update.
class TTestVexForm : public TVexSpreadForm
{
    Q_OBJECT
public:
    explicit TTestVexForm(QWidget *parent = nullptr);

    TDRVSpreadDLL *Sheet = nullptr;

    TDRVSpreadDLL *GetActiveSheet() override { return Sheet; }
    int GetUndoPage() override { return -1; }
    int GetActivePage() override { return 0; }
    void SetActivePage(int) override {}
    TDRVSpreadDLL *GetPageSheet(int) override { return Sheet; }
    double GetColWidth() override { return 10; }
    double GetFirstColWidth() override { return 10; }
    void SetColWidth(double) override {}
    void SetFirstColWidth(double) override {}
    double GetBestColWidth(int) override { return 10; }
    void UpdateCellFormats() override;

protected:
    void FormCreate() override;
};
