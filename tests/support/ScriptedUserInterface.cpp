/*
 * Message boxes are recorded and answered from a queue, and choosers answer through handlers the
 * test sets, so no call waits for a person. TScriptedHost puts such an interface and its own
 * StatusCtrls in place of the current ones and restores both when it ends.
 */
#include "ScriptedUserInterface.h"

#include "interaction/BusyState.h"

#include <QCoreApplication>

TScriptedUserInterface::TScriptedUserInterface() = default;

void TScriptedUserInterface::queueAnswer(int result, bool dontShowAgain)
{
    m_answers.push_back(Answer{result, dontShowAgain});
}

QStringList TScriptedUserInterface::messageTexts() const
{
    QStringList texts;
    for (const TMessageRequest &m : m_messages)
        texts << m.text;
    return texts;
}

TMessageReply TScriptedUserInterface::showMessage(const TMessageRequest &request)
{
    m_messages.append(request);
    // The handler runs before the queue is looked at, so it can still queue the answer to this
    // very message; if it throws, the queue keeps its answers.
    if (onMessage)
        onMessage(request);
    TMessageReply reply;
    if (!m_answers.empty()) {
        reply.result = m_answers.front().result;
        reply.dontShowAgain = m_answers.front().dontShowAgain;
        m_answers.pop_front();
    } else {
        reply.result = m_hasDefault ? m_default : DefaultAnswer(request);
    }
    return reply;
}

void TScriptedUserInterface::processEvents()
{
    ++m_processCount;
    if (m_processQtEvents)
        QCoreApplication::processEvents();
    if (onProcessEvents)
        onProcessEvents();
}

void TScriptedUserInterface::setRedrawFrozen(bool frozen)
{
    // Counts requests to freeze, not changes of state: true, true, false leaves the count at 2 and
    // the flag false.
    if (frozen)
        ++m_freezeCount;
    m_redrawFrozen = frozen;
}

void TScriptedUserInterface::setStatusText(const QString &text)
{
    m_statusText = text;
    m_statusHistory << text;
}

TScriptedHost::TScriptedHost()
    : m_previousUi(InstallUserInterface(&m_ui))
    , m_status(std::make_unique<TStatusCtrls>())
    , m_previousStatus(StatusCtrls)
{
    // The initialiser list has already saved the old pointer, so the global may be overwritten
    // only here.
    StatusCtrls = m_status.get();
}

TScriptedHost::~TScriptedHost()
{
    // Runs while both scripted objects are still installed. The global pointer is then put back
    // before its object is destroyed, so it never dangles.
    ResetWait();
    StatusCtrls = m_previousStatus;
    m_status.reset();
    InstallUserInterface(m_previousUi);
}

bool TScriptedUserInterface::chooseFont(QFont &font)
{
    ++m_fontRequests;
    return onChooseFont ? onChooseFont(font) : false;
}

bool TScriptedUserInterface::chooseColor(int &color)
{
    return onChooseColor ? onChooseColor(color) : false;
}

bool TScriptedUserInterface::choosePrint(TPrintRequest &request)
{
    ++m_printRequests;
    m_lastPrint = request;
    return onChoosePrint ? onChoosePrint(request) : false;
}

bool TScriptedUserInterface::chooseText(const QString &Title, const QString &Prompt, QString &Text)
{
    return onChooseText ? onChooseText(Title, Prompt, Text) : false;
}

bool TScriptedUserInterface::choosePageSetup(TPageSetupRequest &request)
{
    ++m_pageSetupRequests;
    m_lastPageSetup = request;
    return onChoosePageSetup ? onChoosePageSetup(request) : false;
}
