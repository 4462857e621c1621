#pragma once

#include "interaction/BaseDialog.h"

class QLabel;
class QPushButton;

namespace ClearPrefTexts {
extern const QString Caption; // "Clear user preferences"
extern const QString Done;    // "Preferences reset."
extern const QString Failed;  // "Error resetting preferences; they may have already been reset."
} // namespace ClearPrefTexts

// Deletes every stored user setting of the program. The settings store stays
// the same object, emptied in place, so that everything holding it (the
// error dialog among them) keeps working and later reads see the defaults.
class TClearPrefDlg : public TBaseDialog
{
    Q_OBJECT
public:
    explicit TClearPrefDlg(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // The program's branch below the maker's key: empty, or "\" + Name.
    void SetRegistryBranch(const QString &Name);
    QString RegistryBranch() const { return m_branch; }
    void Button1Click();

private:
    QString m_branch;
};
