/*
 * Drives the page setup and print choosers of TQtUserInterface through their real modal dialogs.
 * Each choose call blocks until its dialog closes, so a test arms OnModal first; its timer then
 * fires inside the dialog's event loop, finds the open dialog, reads or changes its controls and
 * closes it. Once the call has returned, the test compares the result and the request.
 */
#include "interaction/QtUserInterface.h"
#include "printing/PageSetupDlg.h"

#include "ScopedAppSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs act on the modal dialog once it is up (act must close it).
void OnModal(std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // A tick without a modal widget does nothing, so polling goes on. Stopping before act
        // keeps a later tick from running it twice, and deleteLater() is needed because the timer
        // is still emitting.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

TEST(QtChoosersTest, PageSetupChooserHandsMarginsInAndOut)
{
    TScopedAppSettings settings;
    TQtUserInterface ui;
    TPageSetupRequest request;
    request.Margins = TPageMargins{0.5, 0.5, 0.5, 0.5};
    request.PageWidth = 8.5;
    request.PageHeight = 11;
    // Cancel runs first on the same request: the second pass must show 0.5 again, so the 1.25 set
    // before reject() was not written back.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        double shownLeft = 0;
        OnModal([&shownLeft, ok](QWidget *modal) {
            auto *dlg = qobject_cast<TPageSetupDlg *>(modal);
            ASSERT_NE(dlg, nullptr);
            shownLeft = dlg->LeftMarg->value();
            dlg->LeftMarg->setValue(1.25);
            dlg->PrintBorderChoice->setChecked(true);
            ok ? dlg->accept() : dlg->reject();
        });
        EXPECT_EQ(ui.choosePageSetup(request), ok);
        EXPECT_DOUBLE_EQ(shownLeft, 0.5);
    }
    EXPECT_EQ(request.Margins, (TPageMargins{1.25, 0.5, 0.5, 0.5}));
    EXPECT_TRUE(request.PrintBorder);
}

TEST(QtChoosersTest, PrintDialogOffersSelectionOnlyWhenAllowed)
{
    TQtUserInterface ui;
    QPrinter printer;
    for (const bool selection : {false, true}) {
        SCOPED_TRACE(selection);
        TPrintRequest request;
        request.Printer = &printer;
        request.SelectionAllowed = selection;
        // Starts as the opposite of the expected value, so the comparison below fails if the
        // callback did not run.
        bool offered = !selection;
        OnModal([&offered](QWidget *modal) {
            auto *dlg = qobject_cast<QPrintDialog *>(modal);
            ASSERT_NE(dlg, nullptr);
            offered = dlg->testOption(QAbstractPrintDialog::PrintSelection);
            EXPECT_TRUE(dlg->testOption(QAbstractPrintDialog::PrintPageRange));
            dlg->reject();
        });
        EXPECT_FALSE(ui.choosePrint(request));
        EXPECT_EQ(offered, selection);
    }
}

} // namespace
