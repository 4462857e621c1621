#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Once the event loop runs, hands the modal dialog then shown to Answer, which
// must close it. When the modal widget is not a TDialog, records a failure
// naming What and closes whatever is shown, so that the test never blocks.
template <class TDialog, class TAnswer> void AnswerModalDialog(const char *What, TAnswer Answer)
{
    QTimer::singleShot(0, qApp, [What, Answer]() mutable {
        auto *dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no " << What;
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        Answer(*dialog);
    });
}
