#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The status controller of long operations: a stack of status texts, a
// progress bar over a 64-bit total, the abort panel and the abort request.
// It keeps the state; the panels themselves are the status bar of the
// installed user interface (UserInterface.h).
//
// Protocol of an operation:
//   StatusCtrls->SetBusy(true); StatusCtrls->PushMessage(tr("Printing..."));
//   StatusCtrls->SetTotal(n);
//   for (...) { ...; StatusCtrls->StepBy(1); }   // may raise SilentAbort
//   finally: StatusCtrls->PopMessage(); StatusCtrls->SetBusy(false);
// TStatusBusyScope does the first and last lines.
class TStatusCtrls : public QObject
{
    Q_OBJECT
public:
    // onStateChange is called when the busy state begins or ends (may be empty).
    explicit TStatusCtrls(std::function<void()> onStateChange = {}, QObject *parent = nullptr);
    ~TStatusCtrls() override;

    bool Busy() const { return m_busy; }
    bool AbortRequested() const { return m_abortRequested; }
    // Sets the request directly (a window closed while an operation runs);
    // the operation meets it at its next check.
    void SetAbortRequested(bool value) { m_abortRequested = value; }
    int BusyLevel() const { return m_busyLevel; }
    std::int64_t Total() const { return m_total; }
    std::int64_t Position() const { return m_position; }
    // The current progress bar position, 0 to 100.
    int ProgressPercent() const { return m_percent; }
    const QStringList &MessageStack() const { return m_messageStack; }
    // Set while the desktop closes all windows.
    bool ClosingAll = false;

    void SetBusy(bool value);
    // Ends the busy state at any depth.
    void Finish();
    void SetTotal(std::int64_t value);
    void SetPosition(std::int64_t value);
    void StepBy(std::int64_t delta);
    // Shows Fraction (0..1) of the step of Span that begins at the position,
    // which stays where it is: a long step moves the bar while it runs, and
    // the operation's own StepBy then goes on from the same place. Processes
    // events and meets an abort request as Idle does.
    void ShowStepFraction(double Fraction, std::int64_t Span = 1);
    void ResetProgress();
    void PushMessage(const QString &text);
    void PopMessage();
    // PopMessage for a destructor: a cancel confirmed while the events are
    // processed cannot leave it, and stays requested for the operation's
    // next step.
    void PopMessageKeepingAbort();
    // Processes pending events and meets a confirmed abort request.
    void Idle();
    // Idle is processing events: the operation that called it meets an abort
    // request as soon as they are processed.
    bool ProcessingEvents() const { return m_eventDepth > 0; }
    // Asks "Cancel current operation?"; Yes ends one busy level and requests
    // the abort.
    void AskAbort();
    // Raises SilentAbort when an abort was requested (and clears the request).
    void CheckAbort();
    // The program is stopping (a stop signal): the running operation ends at
    // its next check as after a confirmed Cancel, without the question, and
    // so does each operation that begins until ClearStopRequest.
    void RequestStop();
    bool StopRequested() const { return m_stopRequested; }
    // The stop has unwound every operation: what the stop itself does (the
    // recovery copy, the close) runs to its end.
    void ClearStopRequest();
    // Shows "Modified" or nothing in the modified panel.
    void SetModifiedText(const QString &text);

signals:
    void stateChanged(bool busy);

private:
    void setBar(int percent);

    std::function<void()> m_onStateChange;
    bool m_busy = false;
    bool m_abortRequested = false;
    bool m_stopRequested = false;
    int m_busyLevel = 0;
    std::int64_t m_total = 0;
    std::int64_t m_position = 0;
    int m_percent = 0;
    int m_eventDepth = 0;
    QStringList m_messageStack;
};

// The one controller, created by the main window on its status bar and freed
// by it (tests make one with TScriptedHost). nullptr when there is none.
extern TStatusCtrls *StatusCtrls;

// A long computation's look at the progress bar and the user's Cancel:
// Fraction of the current step while an operation shows its progress, and
// nothing otherwise (a chart repainted after the operation is none). A
// confirmed Cancel raises SilentAbort here, also once it has ended the busy
// state.
void ShowOperationStep(double Fraction);

// SetBusy(true) and PushMessage(text) now; PopMessage and SetBusy(false) at
// the end of the scope, also when an exception (or the silent abort) passes.
class TStatusBusyScope
{
public:
    explicit TStatusBusyScope(TStatusCtrls *ctrls, const QString &text = QString());
    ~TStatusBusyScope();
    TStatusBusyScope(const TStatusBusyScope &) = delete;
    TStatusBusyScope &operator=(const TStatusBusyScope &) = delete;

private:
    TStatusCtrls *m_ctrls;
    bool m_pushed;
};
