#pragma once

#include <QObject>

// The busy state: a nesting counter over every long operation. While it is
// above zero the hourglass cursor shows and the Close command of every
// document window is greyed. Entering and leaving process pending events, so
// user commands can run from inside; the frame therefore listens to
// BusyNotifier() and disables its commands while busy, so that no command
// starts inside another command's busy state.

// Nesting depth of StartWait; 0 when idle.
int WaitCount();

// WaitCount + 1; when it was 0: hourglass, Close greyed, busyChanged(true),
// pending events processed.
void StartWait();
// WaitCount - 1; when it reaches 0 or less: default cursor, WaitCount 0,
// Close enabled, pending events processed, then busyChanged(false).
void StopWait();
// Ends the busy state whatever its depth.
void ResetWait();

class TBusyNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Raised when the busy state begins (true) and when it ends (false).
    // Leaving emits after the last pending events were processed, so input
    // that arrived while busy still meets disabled commands.
    void busyChanged(bool busy);
};

TBusyNotifier &BusyNotifier();

// Keeps the busy state for a scope (StartWait now, StopWait at the end, also
// when an exception passes).
class TWaitScope
{
public:
    TWaitScope() { StartWait(); }
    ~TWaitScope() { StopWait(); }
    TWaitScope(const TWaitScope &) = delete;
    TWaitScope &operator=(const TWaitScope &) = delete;
};
