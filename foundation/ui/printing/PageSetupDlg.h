#pragma once

#include "interaction/BaseDialog.h"
#include "printing/PageSetupModel.h"

#include <array>

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;

// "Page setup": the page margins and print border of a document window.
// Margins are held and returned in inches (Model().Margins); the unit
// choice, kept as "UseCent" in "WindowsInfo" when the dialog closes with
// OK, only changes what the edits show. Cancel puts back the margins and
// page size the dialog was shown with.
class TPageSetupDlg : public TBaseDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 802;

    explicit TPageSetupDlg(QWidget *parent = nullptr);

    TPageSetupModel &Model() { return m_model; }
    const TPageSetupModel &Model() const { return m_model; }

    QDoubleSpinBox *LeftMarg = nullptr;
    QDoubleSpinBox *RightMarg = nullptr;
    QDoubleSpinBox *TopMarg = nullptr;
    QDoubleSpinBox *BottMarg = nullptr;
    QRadioButton *Inches = nullptr;
    QRadioButton *Centimeters = nullptr;
    QCheckBox *PrintBorderChoice = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    // The edit of a margin.
    QDoubleSpinBox *Edit(TMarginEdge Edge) const;

    void InchesClick();
    void MargChange(TMarginEdge Edge);
    void HelpBtnClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void refreshEdits();

    TPageSetupModel m_model;
    bool m_loading = false;
};
