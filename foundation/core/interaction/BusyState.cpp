/*
 * Counts nested waits; cursor, Close commands and notifier are switched at the outermost level,
 * while inner pairs only move the number.
 */
#include "interaction/BusyState.h"

#include "interaction/UserInterface.h"

namespace {
int g_waitCount = 0;
// busyChanged(true) was sent and its busyChanged(false) is still due.
bool g_announced = false;
}

int WaitCount()
{
    return g_waitCount;
}

TBusyNotifier &BusyNotifier()
{
    static TBusyNotifier notifier;
    return notifier;
}

void StartWait()
{
    ++g_waitCount;
    if (g_waitCount == 1) {
        TUserInterface &ui = UserInterface();
        ui.setBusyCursor(true);
        ui.setCloseCommandsEnabled(false);
        // Still set when events processed inside StopWait open a new period; listeners then get no
        // second true.
        if (!g_announced) {
            g_announced = true;
            emit BusyNotifier().busyChanged(true);
        }
        ui.processEvents();
    }
}

void StopWait()
{
    --g_waitCount;
    if (g_waitCount <= 0) {
        g_waitCount = 0;
        TUserInterface &ui = UserInterface();
        ui.setBusyCursor(false);
        ui.setCloseCommandsEnabled(true);
        ui.processEvents();
        // Events processed just above may have begun a new busy period.
        if (g_waitCount == 0 && g_announced) {
            g_announced = false;
            emit BusyNotifier().busyChanged(false);
        }
    }
}

void ResetWait()
{
    // From any depth, say 5, a count of 1 makes the StopWait below reach 0.
    g_waitCount = 1;
    StopWait();
}
