#pragma once

#include "dialogs/BaseNewSelDialog.h"

#include <QPushButton>
#include <QTimer>

#include <functional>

// Shows the dialog modally; once it is up, act() runs (it may close the
// dialog itself), else the Cancel button is clicked. Nothing blocks: a dialog
// still open after act() is cancelled.
inline int ShowAndAct(TBaseNewSelDialog &dialog, const std::function<void()> &act)
{
    QTimer::singleShot(0, &dialog, [&] {
        act();
        if (dialog.isVisible())
            dialog.CancelBtn()->click();
    });
    return dialog.exec();
}
