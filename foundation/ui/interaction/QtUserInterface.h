#pragma once

#include "interaction/UserInterface.h"

#include <QMessageBox>
#include <QPointer>

class QLabel;
class QProgressBar;
class QStatusBar;
class QWidget;

// The main window that message boxes and dialogs centre on; nullptr (or a
// hidden window) centres them on the screen. Set by the frame.
void SetVexMainWindow(QWidget *window);
QWidget *VexMainWindow();
// Centres widget on the visible main window, else on the screen it is on.
void CenterOnMainWindow(QWidget *widget);

// The Close command of a document window (its system menu's Close entry).
// While disabled the window also carries the property "vexCloseDisabled",
// which document windows test before they close.
void DisableCloseCommand(QWidget *form);
void EnableCloseCommand(QWidget *form);
bool CloseCommandDisabled(const QWidget *form);

// A message box for one request: icon by type, the main window's caption as
// title, the instruction as text and the content as informative text, the
// standard or custom buttons, and a "&Don't show this again" box when
// offered. Centred on the main window (or the screen) when shown.
class TVexMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    explicit TVexMessageBox(const TMessageRequest &request, QWidget *parent = nullptr);

    // The box, nullptr when not offered.
    QCheckBox *dontShowAgainBox() const { return m_dontShow; }
    // The modal result of the button clicked (after exec()).
    int modalResult() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCheckBox *m_dontShow = nullptr;
    QList<QAbstractButton *> m_custom;
    QAbstractButton *m_all = nullptr;
};

// The panels of the main window's status bar.
struct TStatusPanels
{
    QLabel *message = nullptr;
    QLabel *modified = nullptr;
    QProgressBar *progress = nullptr;
    QWidget *abortPanel = nullptr;
    QStatusBar *statusBar = nullptr;
};

// The user interface of the running program. The frame installs it
// (InstallUserInterface) and hands it its status panels.
class TQtUserInterface : public TUserInterface
{
public:
    TQtUserInterface();
    ~TQtUserInterface() override;

    void setStatusPanels(const TStatusPanels &panels);

    TMessageReply showMessage(const TMessageRequest &request) override;
    void setBusyCursor(bool busy) override;
    void setCloseCommandsEnabled(bool enabled) override;
    void processEvents() override;
    void setRedrawFrozen(bool frozen) override;
    void setStatusText(const QString &text) override;
    QString statusText() const override;
    void setModifiedText(const QString &text) override;
    void setProgress(int percent) override;
    void setAbortEnabled(bool enabled) override;
    void setHintsEnabled(bool enabled) override;
    bool mouseOverStatusBar() const override;
    bool chooseFont(QFont &font) override;
    bool chooseColor(int &color) override;
    // QPrintDialog; "Selection" only when the request allows it.
    bool choosePrint(TPrintRequest &request) override;
    // The page setup dialog (TPageSetupDlg).
    bool choosePageSetup(TPageSetupRequest &request) override;
    // QInputDialog::getText.
    bool chooseText(const QString &Title, const QString &Prompt, QString &Text) override;

private:
    class THintBlocker;

    QPointer<QLabel> m_message;
    QPointer<QLabel> m_modified;
    QPointer<QProgressBar> m_progress;
    QPointer<QWidget> m_abortPanel;
    QPointer<QStatusBar> m_statusBar;
    QString m_statusText;
    bool m_busyCursor = false;
    THintBlocker *m_hintBlocker = nullptr;
};
