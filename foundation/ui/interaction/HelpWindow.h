#pragma once

#include <QMainWindow>
#include <QUrl>

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;

// The program's help viewer: the installed help pages with their links and
// anchors, Back, Forward, Contents and Find. Links between pages stay in the
// window; outside addresses go to the desktop through the help service.
class THelpWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // Shows a help page at its anchor; false (and the page kept) when url is
    // not a page of the help.
    bool ShowPage(const QUrl &url);
    // Follows a link of the page shown, as a click on it does.
    void FollowLink(const QUrl &link);
    // Selects the next place of text on the page, from the top again after
    // the last; false, and the status line says so, when the page has none.
    bool FindNext(const QString &text);

    QUrl Source() const;
    QTextBrowser *Browser() const { return m_browser; }
    QAction *BackAction() const { return m_back; }
    QAction *ForwardAction() const { return m_forward; }
    QAction *ContentsAction() const { return m_contents; }
    QLineEdit *FindEdit() const { return m_findEdit; }
    QString StatusText() const;

    // Makes the window owner's own (none: a window of its own), keeping it
    // shown; when owner hides, the window stays open on its own.
    void SetOwner(QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowContents();
    void UpdateTitle();

    QTextBrowser *m_browser;
    QAction *m_back;
    QAction *m_forward;
    QAction *m_contents;
    QLineEdit *m_findEdit;
    QLabel *m_status;
};

// Makes the help window the help service's viewer; the window is made when a
// page is first shown. While a modal dialog is open the window belongs to it,
// so that it takes input beside the dialog.
void InstallHelpWindow();
// Hands the pages back to the desktop and closes the window.
void RemoveHelpWindow();
// The help window, when one was made.
THelpWindow *HelpWindow();
