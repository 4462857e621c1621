#pragma once

#include "interaction/UserInterface.h"

#include <QString>
#include <QStringList>

// The message routines: every question, note and error the system shows
// goes through them (and through the installed TUserInterface).

// Optional messages keep one Boolean each in section "Dialogs" of AppSettings
// (SettingsNames::DialogsSection), named by the caller's key: true or missing
// shows the message, false means the user ticked the show-again box.
inline constexpr char DontShowAgainCaption[] = "&Don't show this again";

// Result of MessageDlgShowAgain for a message the user silenced.
inline constexpr int MessageSilenced = -1;

struct TTaskMessageOptions
{
    // Captions that replace the standard buttons when not empty.
    QStringList CustomButtons;
    QString IniKey;
    // Offer the show-again box and honour the stored choice.
    bool ShowAgain = false;
    int HelpContext = 0;
};

// An optional message: -1 without showing anything when the user silenced
// IniKey; otherwise the modal result.
int MessageDlgShowAgain(const QString &Msg, const QString &IniKey, TMsgDlgType DlgType,
                        TMsgDlgButtons Buttons);
// A task-dialog message; mrCancel without showing anything when ShowAgain is
// set and the message is silenced.
int TaskMessageDlg(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                   const TTaskMessageOptions &Options = {});
// Information with one OK button.
void ShowInfoMessage(const QString &Msg);
// A plain message with one OK button and no icon.
void ShowMessage(const QString &Msg);
// Shows an error with the normal cursor (ends one StopWait level first);
// raises SilentAbort afterwards when AbortAfter.
void ShowErrorMessage(const QString &Msg, int HelpContext = 0, bool AbortAfter = false);

// The task dialog's texts: a single line is the content; otherwise the first
// line is the main instruction and the rest the content, one empty line
// directly behind the first dropped. Lines end in CR LF, LF or CR.
void SplitTaskDialogText(const QString &Msg, QString &Instruction, QString &Content);

// The lines of a message text that are a web address alone ("https://...",
// "http://...", no blank), trimmed: a message box shows each on one line.
QStringList WebAddressLines(const QString &Text);

// Whether the optional message IniKey is to be shown (reads "Dialogs").
bool ShowAgainEnabled(const QString &IniKey);
