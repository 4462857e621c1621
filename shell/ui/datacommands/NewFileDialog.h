#pragma once

#include "interaction/BaseDialog.h"

class QPushButton;

namespace NewFileKeys {
// In the product's section: New opens the wizard (on, the default) or the
// simple dialog.
inline const QString UseWizard = QStringLiteral("UseWizard");
} // namespace NewFileKeys

class QSpinBox;

// "New data file": how many Angles variables the new data file starts with.
// "Switch to wizard mode" closes it with the result SwitchModeResult.
class TNewFileDlg : public TBaseBBDialog
{
    Q_OBJECT
public:
    static constexpr int SwitchModeResult = 3;

    explicit TNewFileDlg(QWidget *parent = nullptr);

    QSpinBox *NewVars;
    QPushButton *WizModeBtn;
};
