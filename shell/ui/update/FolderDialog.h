#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The browse flags of the folder dialog. Kept for their names and values;
// the platform's folder chooser has no use for them.
enum TOptions : unsigned {
    fdoBrowseForComputer = 0x1000,
    fdoBrowseForPrinter = 0x2000,
    fdoDontgoBelowDomain = 0x2,
    fdoReturnFSAncestors = 0x8,
    fdoReturnOnlyFSDirs = 0x1,
    fdoStatusText = 0x4,
    fdoNewDialogStyle = 0x40,
    fdoNoNewFolderButton = 0x200,
    fdoEditBox = 0x10,
};
using TFolderOptions = unsigned;
enum class TDialogPosition { fdpDefault, fdpScreenCenter, fdpXY };

// Chooses a folder: Caption is the window title (empty: the chooser's own),
// Title the instruction, Folder the folder first selected and, after OK, the
// chosen one. False when cancelled.
using TFolderChooser = std::function<bool(const QString &Caption, const QString &Title, QString &Folder)>;

// Lets the user choose a folder.
class TFolderDialog : public QObject
{
    Q_OBJECT
public:
    explicit TFolderDialog(QObject *parent = nullptr);

    QString Caption;
    QString Title;
    // The folder first selected, and the result; the current folder at creation.
    QString Directory;
    int ImageIndex = 0;
    TFolderOptions Options = fdoNewDialogStyle;
    TDialogPosition DialogPosition = TDialogPosition::fdpDefault;
    int DialogX = 0;
    int DialogY = 0;
    // "1.1.0.2".
    static QString Version();

    // True when a folder was chosen (then in Directory). A Directory that is
    // not an existing folder starts at the current folder.
    bool Execute();

    // The chooser every folder dialog uses (the platform's folder dialog
    // unless one is installed; tests install a scripted one). Returns the
    // previous one.
    static TFolderChooser SetFolderChooser(TFolderChooser Chooser);
};
