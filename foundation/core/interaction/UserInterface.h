#pragma once

#include "printing/PageMargins.h"

#include <QFlags>
#include <QString>
#include <QStringList>

#include <climits>

class QFont;
class QPagedPaintDevice;

// The one way code without widgets talks to the user: messages and questions,
// the busy cursor, the status bar during long operations, and the processing
// of pending events between the steps of an operation. The application
// installs the Qt implementation at start; tests install a scripted one
// (tests/support/ScriptedUserInterface.h) that records every message and
// answers every question, so nothing ever blocks on a modal dialog.
//
// The routines most code wants sit on top of this interface:
// MessageDialogs.h (MessageDlgShowAgain, TaskMessageDlg, ShowInfoMessage,
// ShowErrorMessage), BusyState.h (StartWait, StopWait, ResetWait) and
// StatusCtrls.h (the status controller with progress, status texts and the
// abort request).

// Kind of a message box; chooses its icon.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Standard buttons of a message box.
enum TMsgDlgBtn : unsigned {
    mbYes = 0x001,
    mbNo = 0x002,
    mbOK = 0x004,
    mbCancel = 0x008,
    mbAbort = 0x010,
    mbRetry = 0x020,
    mbIgnore = 0x040,
    mbAll = 0x080,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
    mbClose = 0x800,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

inline constexpr TMsgDlgButtons mbYesNo = TMsgDlgButtons(mbYes | mbNo);
inline constexpr TMsgDlgButtons mbYesNoCancel = TMsgDlgButtons(mbYes | mbNo | mbCancel);
inline constexpr TMsgDlgButtons mbOKCancel = TMsgDlgButtons(mbOK | mbCancel);

// Results of a message box (the modal results callers compare with).
// A custom button answers mrCustomBase + its 0-based index.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
    mrCustomBase = 100,
};

// One message box as the user is to see it. The routines of MessageDialogs.h
// fill it; an implementation only shows it and reports what the user did.
struct TMessageRequest
{
    TMsgDlgType type = TMsgDlgType::mtInformation;
    // Main instruction (first line) and content (the rest); content may be
    // empty. See SplitTaskDialogText.
    QString instruction;
    QString content;
    // The whole text as the caller gave it.
    QString text;
    TMsgDlgButtons buttons = mbOK;
    // Captions that replace the standard buttons when not empty.
    QStringList customButtons;
    // Offer the "&Don't show this again" box.
    bool offerDontShowAgain = false;
    // Settings key of an optional message (informative; the routines store it).
    QString iniKey;
    int helpContext = 0;
};

struct TMessageReply
{
    int result = mrCancel;
    // The "&Don't show this again" box was ticked.
    bool dontShowAgain = false;
};

// The print dialog: what it offers and, after OK, what the user chose.
enum class TPrintRange { AllPages, Selection, PageNumbers };

struct TPrintRequest
{
    // The printer the dialog sets up (a QPrinter; not owned). The dialog may
    // select another printer on it.
    QPagedPaintDevice *Printer = nullptr;
    bool SelectionAllowed = false;
    // The dialog offers "Current Page" (a document of one page per item, such
    // as a chart). In: CurrentPage chosen at the start; out: whether it was
    // chosen (Range is then AllPages).
    bool CurrentPageAllowed = false;
    bool CurrentPage = false;
    bool PageNumbersAllowed = true;
    int MinPage = 1;
    int MaxPage = INT_MAX;
    // In: the preset range; out: the chosen one.
    int FromPage = 1;
    int ToPage = 1;
    TPrintRange Range = TPrintRange::AllPages;
};

// The page setup dialog's values: margins in inches, the printable page size
// in inches (the largest margins follow from it) and the print border.
struct TPageSetupRequest
{
    TPageMargins Margins;
    double PageWidth = 0;
    double PageHeight = 0;
    bool PrintBorder = false;
};

class TUserInterface
{
public:
    virtual ~TUserInterface();

    // Shows one message box modally; returns the answer. Implementations
    // never throw.
    virtual TMessageReply showMessage(const TMessageRequest &request) = 0;

    // The hourglass cursor of the busy state (true) or the default one.
    virtual void setBusyCursor(bool busy) = 0;
    // Greys (false) or enables (true) the Close command of every document window.
    virtual void setCloseCommandsEnabled(bool enabled) = 0;
    // Processes pending events (input, timers, paints); user commands may
    // run from here.
    virtual void processEvents() = 0;
    // Switches repainting of the document area off (true) and back on,
    // repainting at once (false).
    virtual void setRedrawFrozen(bool frozen) = 0;

    // Status bar of the main window, driven by TStatusCtrls.
    virtual void setStatusText(const QString &text) = 0;
    virtual QString statusText() const = 0;
    virtual void setModifiedText(const QString &text) = 0;
    // Progress bar position, 0 to 100.
    virtual void setProgress(int percent) = 0;
    virtual void setAbortEnabled(bool enabled) = 0;
    // The application's hints (tool tips in the status bar) are suspended
    // while an operation runs.
    virtual void setHintsEnabled(bool enabled) = 0;
    // The mouse is over the status bar (the busy cursor is not shown there,
    // so that the abort panel can be clicked).
    virtual bool mouseOverStatusBar() const = 0;

    // Choosers: each shows its modal dialog preset with the request and
    // answers true and the user's choice after OK, false (request as it was)
    // otherwise. The base answers false: an implementation without dialogs
    // cancels.
    virtual bool chooseFont(QFont &font);
    // A colour as 0x00BBGGRR (the colour dialog with the custom colours).
    virtual bool chooseColor(int &color);
    virtual bool choosePrint(TPrintRequest &request);
    virtual bool choosePageSetup(TPageSetupRequest &request);
    // A one-line text (the input box): Title is the window title, Prompt the
    // label above the line, Text its preset and, after OK, what was entered.
    virtual bool chooseText(const QString &Title, const QString &Prompt, QString &Text);
};

// The installed implementation; a quiet stand-in when none is installed
// (writes messages to the log and answers each question with its first
// negative choice: Cancel, No or OK).
TUserInterface &UserInterface();
// Installs ui (not owned; nullptr restores the stand-in) and returns the
// previous one.
TUserInterface *InstallUserInterface(TUserInterface *ui);

// Installs an implementation for the life of a scope.
class TUserInterfaceScope
{
public:
    explicit TUserInterfaceScope(TUserInterface *ui) : m_previous(InstallUserInterface(ui)) {}
    ~TUserInterfaceScope() { InstallUserInterface(m_previous); }
    TUserInterfaceScope(const TUserInterfaceScope &) = delete;
    TUserInterfaceScope &operator=(const TUserInterfaceScope &) = delete;

private:
    TUserInterface *m_previous;
};

// The answer the stand-in gives, and that a scripted host gives by default:
// Cancel when offered, else No, else OK, else the first button offered.
int DefaultAnswer(const TMessageRequest &request);
