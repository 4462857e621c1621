#pragma once

#include "editing/FreqModeTable.h"
#include "forms/VexSpreadForm.h"

#include <QPointer>

class QEventLoop;
class QPushButton;
class QWidget;
class TDRVSpreadDLL;
class TVexVariable;

// The frequency editor: one variable as a table of its distinct values
// ("Value") and their frequencies ("Frequency"), shown modally by the data
// editor for the active column. On OK the edited rows become the table's
// records, which the frequency undo item writes back into the variable.
class TFreqModeEdit : public TVexSpreadForm
{
    Q_OBJECT
public:
    explicit TFreqModeEdit(QWidget *parent = nullptr);
    ~TFreqModeEdit() override;

    // The help context of the form.
    static constexpr int HelpContext = 40000;

    TDRVSpreadDLL *SS = nullptr;
    QWidget *ButtonPanel = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *Button1 = nullptr; // Copy
    QPushButton *Button2 = nullptr; // Paste

    // The edited variable's type code; call before SetData.
    void SetVarType(int Code);
    int VarType() const { return m_table.VarType(); }
    // Fills the table from the variable.
    void SetData(const TVexVariable &Variable);
    // Cell types of rows First..Last: the value column by the type, the
    // frequency column counts.
    void SetValueCellType(int First, int Last);
    // The sum of the frequency column (empty cells skipped), in 64 bits.
    std::int64_t TotalCount() const;
    // The rows whose value and frequency are both filled, as records, in sheet order.
    void CollectRecords();
    // The edited table (records filled when the form closed with OK).
    const TFreqModeTable &Table() const { return m_table; }

    // Shows the form modally and returns mrOk or mrCancel.
    int ShowModal();
    // OK: the records are taken; a total beyond what a data set holds is
    // refused with a message and the form stays open. Returns whether it closed.
    bool Accept();
    void Reject();
    int ModalResult() const { return m_modalResult; }

    // ---- Sheet window ----
    TDRVSpreadDLL *GetActiveSheet() override { return SS; }
    int GetUndoPage() override { return -1; }
    int GetActivePage() override { return 1; }
    void SetActivePage(int) override {}
    TDRVSpreadDLL *GetPageSheet(int) override { return SS; }
    double GetColWidth() override;
    double GetFirstColWidth() override;
    void SetColWidth(double Width) override;
    void SetFirstColWidth(double Width) override;
    double GetBestColWidth(int Flag) override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *Event) override;

protected:
    void FormCreate() override;
    // Closing the window while it is shown modally cancels it.
    void closeEvent(QCloseEvent *event) override;

private:
    void Finish(int Result);

    TFreqModeTable m_table;
    double m_rangeMax = 360;
    int m_modalResult = 0;
    QPointer<QEventLoop> m_loop;
};
