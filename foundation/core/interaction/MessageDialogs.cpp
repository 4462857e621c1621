/*
 * Builds message requests for the installed user interface and keeps the choice to silence
 * optional ones. The short routines all end in TaskMessageDlg, which splits the text, shows it and
 * stores a ticked show-again box as false under the caller's key. ShowAgainEnabled reads that flag
 * back before the next showing.
 */
#include "interaction/MessageDialogs.h"

#include "settings/AppSettings.h"
#include "interaction/BusyState.h"
#include "base/VexExceptions.h"

#include <QRegularExpression>

namespace {
const QRegularExpression &LineBreak()
{
    // CR LF stands first so that it matches as one break; otherwise "A\r\nB" would split into
    // three lines.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return lineBreak;
}
} // namespace

bool ShowAgainEnabled(const QString &IniKey)
{
    const TDRVIniFile *settings = AppSettings();
    if (!settings || IniKey.isEmpty())
        return true;
    try {
        return settings->ReadBool(SettingsNames::DialogsSection, IniKey, true);
    } catch (const EConvertError &) {
        // A damaged flag must not hide a message for good.
        return true;
    }
}

void SplitTaskDialogText(const QString &Msg, QString &Instruction, QString &Content)
{
    QStringList lines = Msg.split(LineBreak());
    if (lines.size() <= 1) {
        Instruction.clear();
        Content = Msg;
        return;
    }
    Instruction = lines.takeFirst();
    // At least one line is left here, as a single line returned above. "A\n\nB" gives "A" and "B";
    // of two empty lines the second stays in the content.
    if (lines.first().isEmpty())
        lines.removeFirst();
    Content = lines.join(QLatin1Char('\n'));
}

QStringList WebAddressLines(const QString &Text)
{
    static const QRegularExpression address(QStringLiteral("^https?://\\S+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString &line : Text.split(LineBreak()))
        if (address.match(line.trimmed()).hasMatch())
            found.append(line.trimmed());
    return found;
}

int MessageDlgShowAgain(const QString &Msg, const QString &IniKey, TMsgDlgType DlgType,
                        TMsgDlgButtons Buttons)
{
    // Tested before TaskMessageDlg, which would answer mrCancel and hide from the caller that the
    // message was silenced.
    if (!ShowAgainEnabled(IniKey))
        return MessageSilenced;
    TTaskMessageOptions options;
    options.IniKey = IniKey;
    options.ShowAgain = true;
    return TaskMessageDlg(Msg, DlgType, Buttons, options);
}

int TaskMessageDlg(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                   const TTaskMessageOptions &Options)
{
    if (Options.ShowAgain && !ShowAgainEnabled(Options.IniKey))
        return mrCancel;

    TMessageRequest request;
    request.type = DlgType;
    request.text = Msg;
    SplitTaskDialogText(Msg, request.instruction, request.content);
    request.buttons = Buttons;
    request.customButtons = Options.CustomButtons;
    request.offerDontShowAgain = Options.ShowAgain;
    request.iniKey = Options.IniKey;
    request.helpContext = Options.HelpContext;

    const TMessageReply reply = UserInterface().showMessage(request);
    // Without a key there is nowhere to store the choice, so the message appears again next time.
    if (Options.ShowAgain && reply.dontShowAgain && !Options.IniKey.isEmpty()) {
        if (TDRVIniFile *settings = AppSettings())
            settings->WriteBool(SettingsNames::DialogsSection, Options.IniKey, false);
    }
    return reply.result;
}

void ShowInfoMessage(const QString &Msg)
{
    TaskMessageDlg(Msg, TMsgDlgType::mtInformation, mbOK);
}

void ShowMessage(const QString &Msg)
{
    TaskMessageDlg(Msg, TMsgDlgType::mtCustom, mbOK);
}

void ShowErrorMessage(const QString &Msg, int HelpContext, bool AbortAfter)
{
    // Errors are shown with the normal cursor. The help context is not
    // offered with the message (no caller needs it there).
    Q_UNUSED(HelpContext);
    // Without an open wait this does no harm to the count, which StopWait sets back to 0.
    StopWait();
    ShowInfoMessage(Msg);
    // Raised after the user has closed the box; HandleCommandException swallows SilentAbort, so
    // the error is not reported twice.
    if (AbortAfter)
        Abort();
}
