#pragma once

#include "dialogs/BaseNewSelDialog.h"
#include "selection/VarSelectionModel.h"
#include "values/WinColor.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTableWidget;
class TVexFrame;

// Texts and names of the preferences dialog.
namespace PreferencesTexts {
extern const QString Caption;       // "Program Preferences"
extern const QString WarningsIntro;
extern const QStringList EnglishLunarLabels; // "New" .. "Waning crescent"
} // namespace PreferencesTexts

// The dialog of Options > Preferences: general preferences, the optional
// warnings, compass abbreviations, lunar phase labels and time zone, and the
// colour theme, which changes at once while the dialog is open and is put
// back on Cancel. It keeps the pager and the stored controls of its base but
// no variable lists. The frame given as parent gets the new recent-file
// length and colours (it may be nil in tests).
class TVexPreferences : public TBaseNewSelDialog
{
    Q_OBJECT
public:
    explicit TVexPreferences(TVexFrame *frame, QWidget *parent = nullptr);
    ~TVexPreferences() override;

    // General.
    QWidget *GeneralPage = nullptr;
    QSpinBox *RecentFiles = nullptr;
    QCheckBox *AutoRestore = nullptr;
    QCheckBox *CreateBAKFiles = nullptr;
    QCheckBox *GroupVer1 = nullptr;
    QCheckBox *GridDataEditor = nullptr;
    QCheckBox *GridResWin = nullptr;
    QComboBox *ThemeCombo = nullptr;
    // Warnings.
    QWidget *WarningsPage = nullptr;
    TCheckListBox *OptWarnings = nullptr;
    QPushButton *DisableAllBtn = nullptr;
    QPushButton *EnableAllBtn = nullptr;
    // Compass.
    QWidget *CompassPage = nullptr;
    QTableWidget *CompassGrid = nullptr;
    QPushButton *ResetButton = nullptr;
    // Lunar phases.
    QWidget *LunarPage = nullptr;
    QTableWidget *LunarGrid = nullptr;
    QPushButton *ResetLunarButton = nullptr;
    QComboBox *TimeZoneCombo = nullptr;

    // The dialog's colour (the theme colour it shows).
    TColor DialogColor() const { return m_color; }

    void ThemeComboChange();
    void ResetButtonClick();
    void ResetLunarButtonClick();
    void DisableAllBtnClick();
    void EnableAllBtnClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void BuildGeneralPage();
    void BuildWarningsPage();
    void BuildCompassPage();
    void BuildLunarPage();
    void SetAllWarnings(bool Checked);
    void SetDialogColor(TColor Color);
    QStringList CompassColumn() const;
    void ApplyFrameColors();

    TVexFrame *m_frame;
    TCheckList m_warnings;
    int m_shownTheme = 0;
    TColor m_shownColor = clBtnFace;
    TColor m_color = clBtnFace;
};
