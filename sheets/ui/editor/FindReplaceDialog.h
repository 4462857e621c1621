#pragma once

#include "editcommands/CellSearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The data editor's find and replace dialogs: modeless, with the options and
// buttons of the system's common find and replace dialogs. They only collect
// the user's entries and report the buttons; the editor searches.
//
// Find: "Find what", "Match whole word only", "Match case", the direction
// (Up, Down), "Find Next" and "Cancel". Replace: "Find what", "Replace
// with", the two options (always downward), "Find Next", "Replace",
// "Replace All" and "Cancel". The buttons that search are enabled only while
// "Find what" holds text.
class TFindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    enum class TKind { Find, Replace };

    explicit TFindReplaceDialog(TKind Kind, QWidget *parent = nullptr);
    ~TFindReplaceDialog() override;

    TKind Kind() const { return m_kind; }
    bool IsReplace() const { return m_kind == TKind::Replace; }

    QString FindText() const;
    void SetFindText(const QString &Text);
    QString ReplaceText() const;
    void SetReplaceText(const QString &Text);
    // Match case, whole word and direction as chosen (the replace dialog
    // always searches down).
    TSearchOptions Options() const;
    void SetOptions(const TSearchOptions &Options);

    // ---- Components ----
    QLineEdit *FindEdit = nullptr;
    QLineEdit *ReplaceEdit = nullptr; // replace dialog only
    QCheckBox *WholeWordCheck = nullptr;
    QCheckBox *MatchCaseCheck = nullptr;
    QRadioButton *UpRadio = nullptr; // find dialog only
    QRadioButton *DownRadio = nullptr;
    QPushButton *FindNextBtn = nullptr;
    QPushButton *ReplaceBtn = nullptr;    // replace dialog only
    QPushButton *ReplaceAllBtn = nullptr; // replace dialog only
    QPushButton *CancelBtn = nullptr;

signals:
    // The dialog is about to be shown (OnShow).
    void DialogShown();
    // The dialog was closed (Cancel, Escape or the window's close box).
    void DialogClosed();
    // "Find Next".
    void FindRequested();
    // "Replace" (All false) or "Replace All" (All true).
    void ReplaceRequested(bool All);

protected:
    // F1 opens the page of the data editor's Find and Replace.
    void keyPressEvent(QKeyEvent *Event) override;
    void showEvent(QShowEvent *event) override;
    void done(int Result) override;

private:
    void UpdateButtons();

    TKind m_kind;
};
