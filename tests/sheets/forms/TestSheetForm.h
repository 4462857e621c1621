#pragma once

#include "forms/SpreadForm.h"

class TDRVSpreadDLL;

// The smallest sheet window: one sheet of four columns, whose data columns
// are fitted to the widest text they show and whose number cells follow the
// window's decimals.
class TTestSheetForm : public TSpreadForm
{
    Q_OBJECT
public:
    explicit TTestSheetForm(QWidget *parent = nullptr);

    TDRVSpreadDLL *Sheet = nullptr;
    // Pasting as the sheet's change handler saw it, one entry per change.
    QList<bool> PastingSeen;

    TDRVSpreadDLL *GetActiveSheet() override { return Sheet; }
    int GetUndoPage() override { return -1; }
    int GetActivePage() override { return 0; }
    void SetActivePage(int) override {}
    TDRVSpreadDLL *GetPageSheet(int) override { return Sheet; }
    double GetColWidth() override;
    double GetFirstColWidth() override;
    void SetColWidth(double Width) override;
    void SetFirstColWidth(double Width) override;
    double GetBestColWidth(int Flag) override;
    void UpdateCellFormats() override;

protected:
    void FormCreate() override;
};
