#pragma once

#include "interaction/BaseDialog.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Shows the dialog modally; once it is up, act() runs (it may close the
// dialog itself), else the Cancel button is clicked. Nothing blocks: a dialog
// still open after act() is cancelled.
inline int RunDialog(TBaseButtonDialog &dialog, const std::function<void()> &act)
{
    QTimer::singleShot(0, &dialog, [&] {
        act();
        if (dialog.isVisible())
            dialog.CancelBtn()->click();
    });
    return dialog.exec();
}

// Where the tests leave screenshots of the dialogs for a person to look at.
inline QString GrabFolder()
{
    const QString folder = QStringLiteral(VEX_TEST_OUTPUT_DIR "/dialog-grabs");
    QDir().mkpath(folder);
    return folder;
}
