#include "FuzzSupport.h"

#include "interaction/UserInterface.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

void FuzzInitApplication()
{
    static int argc = 1;
    static char name[] = "vexfuzz";
    static char *argv[] = {name, nullptr};
    if (QGuiApplication::instance() != nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    (void)app;
}

void FuzzFail(const char *what)
{
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

namespace {

class TSilentUserInterface final : public TUserInterface
{
public:
    TMessageReply showMessage(const TMessageRequest &request) override { return {DefaultAnswer(request), false}; }
    void setBusyCursor(bool) override {}
    void setCloseCommandsEnabled(bool) override {}
    void processEvents() override {}
    void setRedrawFrozen(bool) override {}
    void setStatusText(const QString &) override {}
    QString statusText() const override { return {}; }
    void setModifiedText(const QString &) override {}
    void setProgress(int) override {}
    void setAbortEnabled(bool) override {}
    void setHintsEnabled(bool) override {}
    bool mouseOverStatusBar() const override { return false; }
};

} // namespace

void FuzzInstallSilentUserInterface()
{
    static TSilentUserInterface ui;
    InstallUserInterface(&ui);
}

void FuzzStartSilently()
{
    static const bool started = [] {
        FuzzInitApplication();
        FuzzInstallSilentUserInterface();
        return true;
    }();
    (void)started;
}
