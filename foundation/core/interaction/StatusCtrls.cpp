#include "interaction/StatusCtrls.h"

#include "interaction/BusyState.h"
#include "interaction/MessageDialogs.h"
#include "interaction/UserInterface.h"
#include "base/VexExceptions.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

TStatusCtrls *StatusCtrls = nullptr;

namespace {

QString AbortQuestion()
{
    return QCoreApplication::translate("TStatusCtrls", "Cancel current operation?");
}

QString AbortingText()
{
    return QCoreApplication::translate("TStatusCtrls", "Aborting...");
}

} // namespace

TStatusCtrls::TStatusCtrls(std::function<void()> onStateChange, QObject *parent)
    : QObject(parent)
    , m_onStateChange(std::move(onStateChange))
{
    TUserInterface &ui = UserInterface();
    ui.setModifiedText(QString());
    ui.setProgress(0);
    ui.setAbortEnabled(false);
}

TStatusCtrls::~TStatusCtrls() = default;

void TStatusCtrls::SetBusy(bool value)
{
    if (value) {
        if (m_busyLevel == 0) {
            TUserInterface &ui = UserInterface();
            ui.setHintsEnabled(false);
            m_busy = true;
            ui.setAbortEnabled(true);
            // An operation begun while the program stops ends at its first check.
            m_abortRequested = m_stopRequested;
            StartWait();
            if (m_onStateChange)
                m_onStateChange();
            emit stateChanged(true);
        }
        ++m_busyLevel;
    } else if (m_busy) {
        --m_busyLevel;
        if (m_busyLevel <= 0)
            Finish();
    }
}

void TStatusCtrls::Finish()
{
    const bool wasBusy = m_busy;
    TUserInterface &ui = UserInterface();
    ui.setHintsEnabled(true);
    m_busyLevel = 0;
    m_busy = false;
    ui.setAbortEnabled(false);
    m_abortRequested = false;
    // Only the level that SetBusy added is removed: a Finish outside a busy
    // period must not end another caller's StartWait.
    if (wasBusy) {
        StopWait();
        if (m_onStateChange)
            m_onStateChange();
        emit stateChanged(false);
    }
}

void TStatusCtrls::SetTotal(std::int64_t value)
{
    m_total = value;
    if (m_position > 0)
        SetPosition(m_position);
}

void TStatusCtrls::SetPosition(std::int64_t value)
{
    if (m_total != 0) {
        m_position = value;
        // Truncated, not rounded, and capped at 100 (a position beyond the
        // total shows a full bar).
        const double percent = double(value) / double(m_total) * 100.0;
        setBar(int(std::clamp(std::trunc(percent), 0.0, 100.0)));
    }
    Idle();
}

void TStatusCtrls::StepBy(std::int64_t delta)
{
    // Added in floating point and rounded to the nearest integer (ties to even).
    SetPosition(std::int64_t(std::nearbyint(double(m_position) + double(delta))));
}

void TStatusCtrls::ShowStepFraction(double Fraction, std::int64_t Span)
{
    if (m_total != 0 && std::isfinite(Fraction)) {
        const double at = double(m_position) + std::clamp(Fraction, 0.0, 1.0) * double(Span);
        setBar(int(std::clamp(std::trunc(at / double(m_total) * 100.0), 0.0, 100.0)));
    }
    Idle();
}

void ShowOperationStep(double Fraction)
{
    if (StatusCtrls && (StatusCtrls->Busy() || StatusCtrls->AbortRequested()))
        StatusCtrls->ShowStepFraction(Fraction);
}

void TStatusCtrls::ResetProgress()
{
    m_position = 0;
    setBar(0);
}

void TStatusCtrls::PushMessage(const QString &text)
{
    TUserInterface &ui = UserInterface();
    const QString current = ui.statusText();
    if (!current.isEmpty())
        m_messageStack.append(current);
    ui.setStatusText(text);
    Idle();
}

void TStatusCtrls::PopMessage()
{
    TUserInterface &ui = UserInterface();
    if (m_messageStack.isEmpty())
        ui.setStatusText(QString());
    else
        ui.setStatusText(m_messageStack.takeLast());
    Idle();
}

void TStatusCtrls::PopMessageKeepingAbort()
{
    try {
        PopMessage();
    } catch (const SilentAbort &) {
        m_abortRequested = true;
    }
}

void TStatusCtrls::Idle()
{
    TUserInterface &ui = UserInterface();
    if (m_busy)
        ui.setBusyCursor(!(ui.mouseOverStatusBar() || WaitCount() == 0));
    // Events are processed and the abort request is met whether or not the
    // controller is still busy: a confirmed abort at level 1 has already
    // ended the busy state, and the request must still reach the operation.
    struct TLeave
    {
        int &Depth;
        ~TLeave() { --Depth; }
    };
    ++m_eventDepth;
    {
        const TLeave leave{m_eventDepth};
        ui.processEvents();
    }
    CheckAbort();
}

void TStatusCtrls::AskAbort()
{
    if (TaskMessageDlg(AbortQuestion(), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    UserInterface().setStatusText(AbortingText());
    ResetProgress();
    // Ending the level first lets the cursor and the Close command come back
    // at once; the request is set after it, since ending the last level
    // clears any request.
    SetBusy(false);
    m_abortRequested = true;
}

void TStatusCtrls::RequestStop()
{
    m_stopRequested = true;
    if (m_busy)
        UserInterface().setStatusText(AbortingText());
    m_abortRequested = true;
}

void TStatusCtrls::ClearStopRequest()
{
    m_stopRequested = false;
    m_abortRequested = false;
}

void TStatusCtrls::CheckAbort()
{
    if (m_abortRequested) {
        m_abortRequested = false;
        Abort();
    }
}

void TStatusCtrls::SetModifiedText(const QString &text)
{
    UserInterface().setModifiedText(text);
}

void TStatusCtrls::setBar(int percent)
{
    m_percent = percent;
    UserInterface().setProgress(percent);
}

TStatusBusyScope::TStatusBusyScope(TStatusCtrls *ctrls, const QString &text)
    : m_ctrls(ctrls)
    , m_pushed(false)
{
    if (!m_ctrls)
        return;
    m_ctrls->SetBusy(true);
    if (!text.isNull()) {
        try {
            m_ctrls->PushMessage(text);
        } catch (...) {
            m_ctrls->SetBusy(false);
            throw;
        }
        m_pushed = true;
    }
}

TStatusBusyScope::~TStatusBusyScope()
{
    if (!m_ctrls)
        return;
    // PopMessage processes events and may meet an abort confirmed in the
    // meantime; the operation is over, so that abort has nothing left to end.
    try {
        if (m_pushed)
            m_ctrls->PopMessage();
    } catch (const SilentAbort &) {
    }
    m_ctrls->SetBusy(false);
}
