#pragma once

#include "forms/SpreadForm.h"

#include <memory>

class TVexSheetFormHost;

// Base of the program's own sheet windows (results window, data editor,
// frequency editor): the sheet window with one more display setting per
// window class, whether times show seconds (changed with the decimals in the
// "Data Format" dialog as one undoable step), and one cell-kind setter per
// variable type.
class TVexSpreadForm : public TSpreadForm
{
    Q_OBJECT
public:
    ~TVexSpreadForm() override;

    // Times shown with seconds. Stored in section "WindowsInfo" under
    // SettingsKey + "ShowSeconds" (no separator), default false.
    bool ShowSeconds = false;

    // ShowSeconds := Value, written to the settings at once.
    virtual void SetShowSeconds(bool Value);

    // ---- Overrides ----
    void SaveSettings() override;
    void LoadSettings() override;
    // The sheet window's block, then one byte: ShowSeconds (1 or 0).
    void SaveToDesktop(QIODevice &Stream) override;
    void LoadFromDesktop(QIODevice &Stream, std::uint16_t Version) override;
    // "Data Format" with the decimals and the seconds choice; OK pushes one
    // TSSVexFormatChangeUndoItem.
    void ChangeFormat() override;

    // ---- Cell kinds by variable type (nothing for a null sheet) ----
    // Angles, proportions and percentages from 0 to Maximum, with Decimals.
    void SetAngleCell(TDRVSpreadDLL *Sheet, int Col, int Row, double Maximum);
    void SetAngleCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2, double Maximum);
    // The type row of the data editor (item index + 1 = type code).
    void SetVarTypeCell(TDRVSpreadDLL *Sheet, int Col, int Row);
    void SetDateCell(TDRVSpreadDLL *Sheet, int Col, int Row);
    void SetDateCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2);
    // Times, with seconds when ShowSeconds.
    void SetTimeCell(TDRVSpreadDLL *Sheet, int Col, int Row);
    void SetTimeCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2);
    void SetWeekdayCell(TDRVSpreadDLL *Sheet, int Col, int Row);
    void SetWeekdayCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2);
    void SetMonthCell(TDRVSpreadDLL *Sheet, int Col, int Row);
    void SetMonthCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2);
    void SetWeekCell(TDRVSpreadDLL *Sheet, int Col, int Row);
    void SetWeekCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2);
    void SetDayOfYearCell(TDRVSpreadDLL *Sheet, int Col, int Row);
    void SetDayOfYearCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2);
    void SetCompassCell(TDRVSpreadDLL *Sheet, int Col, int Row);
    void SetCompassCells(TDRVSpreadDLL *Sheet, int Col, int Row, int Col2, int Row2);

    // What the undo items of the window act on.
    TVexSheetFormHost &VexUndoHost();

protected:
    // ShowSeconds := the stored setting of the window class (SettingsKey is
    // known only once the window is initialized: see FormCreate).
    explicit TVexSpreadForm(QWidget *parent = nullptr);

    void FormCreate() override;

private:
    class TVexHost;
    bool StoredShowSeconds() const;
    void WriteShowSeconds() const;

    std::unique_ptr<TVexHost> m_vexHost;
};
