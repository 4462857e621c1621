/*
 * Routes user interaction to whichever implementation is installed, or to a silent one when there
 * is none. UserInterface looks at the installed pointer on each call, so an installation takes
 * effect at the next call. The silent one answers message boxes through DefaultAnswer and inherits
 * the base choosers, which all cancel.
 */
#include "interaction/UserInterface.h"

#include <QtDebug>

namespace {

// Used while no implementation is installed (command-line tools, early
// start-up): nothing is shown, messages go to the log.
class TQuietUserInterface final : public TUserInterface
{
public:
    TMessageReply showMessage(const TMessageRequest &request) override
    {
        qWarning().noquote() << "Vexlor message:" << request.text;
        return TMessageReply{DefaultAnswer(request), false};
    }
    void setBusyCursor(bool) override {}
    void setCloseCommandsEnabled(bool) override {}
    void processEvents() override {}
    void setRedrawFrozen(bool) override {}
    // Kept although nothing is shown, so that statusText returns the last text set.
    void setStatusText(const QString &text) override { m_status = text; }
    QString statusText() const override { return m_status; }
    void setModifiedText(const QString &) override {}
    void setProgress(int) override {}
    void setAbortEnabled(bool) override {}
    void setHintsEnabled(bool) override {}
    bool mouseOverStatusBar() const override { return false; }

private:
    QString m_status;
};

TQuietUserInterface &Quiet()
{
    // Built at the first call, so it is ready even for code that runs during static
    // initialisation.
    static TQuietUserInterface quiet;
    return quiet;
}

TUserInterface *g_installed = nullptr;

} // namespace

TUserInterface::~TUserInterface() = default;

// The choosers are not pure virtual: an implementation overrides those it has dialogs for.
bool TUserInterface::chooseFont(QFont &)
{
    return false;
}

bool TUserInterface::chooseColor(int &)
{
    return false;
}

bool TUserInterface::choosePrint(TPrintRequest &)
{
    return false;
}

bool TUserInterface::choosePageSetup(TPageSetupRequest &)
{
    return false;
}

bool TUserInterface::chooseText(const QString &, const QString &, QString &)
{
    return false;
}

TUserInterface &UserInterface()
{
    return g_installed ? *g_installed : Quiet();
}

TUserInterface *InstallUserInterface(TUserInterface *ui)
{
    // The caller needs the previous pointer to restore it, as TUserInterfaceScope does; nested
    // scopes must therefore end in reverse order.
    TUserInterface *previous = g_installed;
    g_installed = ui;
    return previous;
}

int DefaultAnswer(const TMessageRequest &request)
{
    // Custom captions take precedence over standard buttons, and the last one is the answer: three
    // captions give 100 + 3 - 1 = 102.
    if (!request.customButtons.isEmpty())
        return mrCustomBase + int(request.customButtons.size()) - 1;
    const TMsgDlgButtons b = request.buttons;
    if (b.testFlag(mbCancel))
        return mrCancel;
    if (b.testFlag(mbNo))
        return mrNo;
    // A request with no buttons at all also counts as OK.
    if (b.testFlag(mbOK) || !b)
        return mrOk;
    // The first button offered, in the order of TMsgDlgBtn.
    static const std::pair<TMsgDlgBtn, int> order[] = {
        {mbYes, mrYes}, {mbAbort, mrAbort}, {mbRetry, mrRetry}, {mbIgnore, mrIgnore},
        {mbAll, mrAll}, {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}, {mbHelp, mrHelp},
        {mbClose, mrClose}};
    for (const auto &[button, result] : order)
        if (b.testFlag(button))
            return result;
    return mrOk;
}
