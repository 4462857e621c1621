#pragma once

#include "interaction/StatusCtrls.h"
#include "interaction/UserInterface.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

// A user interface for tests: records every message box and every status-bar
// change, answers each question from a queue (the default answer when the
// queue is empty), and never blocks.
//
//   TScriptedHost host;                  // installs it and a StatusCtrls
//   host.ui().queueAnswer(mrYes);
//   RunSomething();
//   ASSERT_EQ(host.ui().messages().size(), 1);
//   EXPECT_EQ(host.ui().messages()[0].text, "...");
class TScriptedUserInterface : public TUserInterface
{
public:
    struct Answer
    {
        int result = mrCancel;
        bool dontShowAgain = false;
    };

    TScriptedUserInterface();

    // Answers in order of the questions; each is used once.
    void queueAnswer(int result, bool dontShowAgain = false);
    // The answer when the queue is empty; without one, DefaultAnswer().
    void setDefaultAnswer(int result) { m_default = result; m_hasDefault = true; }
    int pendingAnswers() const { return int(m_answers.size()); }
    // Called for each message after it was recorded and before it is
    // answered (may act, e.g. check state, or throw to simulate a failure).
    std::function<void(const TMessageRequest &)> onMessage;
    // Called by processEvents() after Qt's pending events were processed
    // (tests simulate user input arriving between two steps).
    std::function<void()> onProcessEvents;
    // Answer the choosers: each may change the request and answers whether
    // the user confirmed. Without a handler a chooser cancels. Every request
    // is counted and the last one of each kind kept as it came in.
    std::function<bool(QFont &)> onChooseFont;
    // Answers the colour chooser (0x00BBGGRR); none: cancelled.
    std::function<bool(int &)> onChooseColor;
    // The print dialog: the handler answers as the user would, also the
    // "Current Page" choice (request.CurrentPage) when it is offered.
    std::function<bool(TPrintRequest &)> onChoosePrint;
    std::function<bool(TPageSetupRequest &)> onChoosePageSetup;
    // Title, prompt and the text (preset in, entered out).
    std::function<bool(const QString &, const QString &, QString &)> onChooseText;
    int fontRequests() const { return m_fontRequests; }
    int printRequests() const { return m_printRequests; }
    int pageSetupRequests() const { return m_pageSetupRequests; }
    const TPrintRequest &lastPrintRequest() const { return m_lastPrint; }
    const TPageSetupRequest &lastPageSetupRequest() const { return m_lastPageSetup; }
    // processEvents() also runs Qt's event loop once (default true).
    void setProcessQtEvents(bool value) { m_processQtEvents = value; }

    const QList<TMessageRequest> &messages() const { return m_messages; }
    QStringList messageTexts() const;
    void clearMessages() { m_messages.clear(); }

    bool busyCursor() const { return m_busyCursor; }
    bool closeCommandsEnabled() const { return m_closeEnabled; }
    bool redrawFrozen() const { return m_redrawFrozen; }
    int redrawFreezeCount() const { return m_freezeCount; }
    int processEventsCount() const { return m_processCount; }
    QString modifiedText() const { return m_modifiedText; }
    int progress() const { return m_progress; }
    bool abortEnabled() const { return m_abortEnabled; }
    bool hintsEnabled() const { return m_hintsEnabled; }
    void setMouseOverStatusBar(bool value) { m_mouseOverStatusBar = value; }
    // Every text the status panel showed, in order.
    const QStringList &statusHistory() const { return m_statusHistory; }

    // TUserInterface
    TMessageReply showMessage(const TMessageRequest &request) override;
    void setBusyCursor(bool busy) override { m_busyCursor = busy; }
    void setCloseCommandsEnabled(bool enabled) override { m_closeEnabled = enabled; }
    void processEvents() override;
    void setRedrawFrozen(bool frozen) override;
    void setStatusText(const QString &text) override;
    QString statusText() const override { return m_statusText; }
    void setModifiedText(const QString &text) override { m_modifiedText = text; }
    void setProgress(int percent) override { m_progress = percent; }
    void setAbortEnabled(bool enabled) override { m_abortEnabled = enabled; }
    void setHintsEnabled(bool enabled) override { m_hintsEnabled = enabled; }
    bool mouseOverStatusBar() const override { return m_mouseOverStatusBar; }
    bool chooseFont(QFont &font) override;
    bool chooseColor(int &color) override;
    bool choosePrint(TPrintRequest &request) override;
    bool choosePageSetup(TPageSetupRequest &request) override;
    bool chooseText(const QString &Title, const QString &Prompt, QString &Text) override;

private:
    std::deque<Answer> m_answers;
    int m_default = mrCancel;
    bool m_hasDefault = false;
    bool m_processQtEvents = true;
    QList<TMessageRequest> m_messages;
    bool m_busyCursor = false;
    bool m_closeEnabled = true;
    bool m_redrawFrozen = false;
    int m_freezeCount = 0;
    int m_processCount = 0;
    QString m_statusText;
    QString m_modifiedText;
    int m_progress = 0;
    bool m_abortEnabled = false;
    bool m_hintsEnabled = true;
    bool m_mouseOverStatusBar = false;
    QStringList m_statusHistory;
    int m_fontRequests = 0;
    int m_printRequests = 0;
    int m_pageSetupRequests = 0;
    TPrintRequest m_lastPrint;
    TPageSetupRequest m_lastPageSetup;
};

// Installs a TScriptedUserInterface and a fresh global StatusCtrls for the
// life of a scope; restores the previous ones and resets the busy state
// (ResetWait) at the end.
class TScriptedHost
{
public:
    TScriptedHost();
    ~TScriptedHost();
    TScriptedHost(const TScriptedHost &) = delete;
    TScriptedHost &operator=(const TScriptedHost &) = delete;

    TScriptedUserInterface &ui() { return m_ui; }
    TStatusCtrls &status() { return *m_status; }

private:
    TScriptedUserInterface m_ui;
    TUserInterface *m_previousUi;
    std::unique_ptr<TStatusCtrls> m_status;
    TStatusCtrls *m_previousStatus;
};
