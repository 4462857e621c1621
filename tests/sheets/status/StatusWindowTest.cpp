#include "PinnedFormats.h"
#include "PinnedServicesTest.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "dataset/VexDataSet.h"
#include "interaction/StatusCtrls.h"
#include "settings/AppSettings.h"
#include "settings/WindowPlacement.h"
#include "status/StatusWindow.h"
#include "statusinfo/DesktopInterface.h"
#include "variables/VariableServices.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>

#include <memory>

namespace {

const char *const BusyQuestion =
    "Do you want to close this window?\r\n\r\nDo you want to close this window?\r\n\r\n"
    "Warning - closing this window while calculations are being performed can cause program errors. ";

// The desktop object as the status window uses it: CloseAll closes every
// window (the status window among them) and frees the data set, recording
// whether an operation was still running then.
class TRecordingDesktop : public TDesktopInterface
{
public:
    void CloseAll() override
    {
        ++Closes;
        ClosedWhileBusy = ClosedWhileBusy || StatusCtrls->Busy();
        StatusCtrls->ClosingAll = true;
        const bool closed = !Window || Window->close();
        StatusCtrls->ClosingAll = false;
        if (closed && DataSet) {
            CurrentDataSet = nullptr;
            DataSet.reset();
        }
    }
    void UpdateCaption() override { ++Captions; }

    QPointer<TStatusWin> Window;
    std::unique_ptr<TVex2Dat> DataSet;
    int Closes = 0;
    int Captions = 0;
    bool ClosedWhileBusy = false;
};

class StatusWindowTest : public PinnedServicesTest
{
protected:
    StatusWindowTest()
        : PinnedServicesTest(3, true)
    {
        desktop.DataSet = std::make_unique<TVex2Dat>();
        desktop.DataSet->SetVariableServices(&services);
        for (const char *name : {"A", "B", "C"})
            desktop.DataSet->AddVariable(vtAngles, QString::fromLatin1(name), -1, 20);
        desktop.DataSet->SetTitle(QStringLiteral("Pigeon homing"));
        CurrentDataSet = desktop.DataSet.get();
        window = TDRVForm::Create<TStatusWin>();
        window->setAttribute(Qt::WA_DeleteOnClose);
        desktop.Window = window;
    }
    ~StatusWindowTest() override
    {
        if (window)
            TDRVForm::Destroy(window);
        CurrentDataSet = nullptr;
    }

    // Runs the events queued so far (the deferred close among them).
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int BusyQuestions()
    {
        int count = 0;
        for (const TMessageRequest &m : host.ui().messages())
            count += m.text == QString::fromLatin1(BusyQuestion) ? 1 : 0;
        return count;
    }

    TScriptedHost host;
    TScopedAppSettings settings;
    TRecordingDesktop desktop;
    TDesktopScope desktopScope{&desktop};
    QPointer<TStatusWin> window;
};

} // namespace

TEST_F(StatusWindowTest, ShowsTheOpenFileAndUpdatesTheCaption)
{
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Currently open file"));
    EXPECT_EQ(window->GroupBox1->title(), QStringLiteral("Data file"));
    EXPECT_EQ(window->DataFilename->text(), QStringLiteral("Unnamed"));
    EXPECT_EQ(window->FileInfo->text(), QStringLiteral("3 variables and 20 cases\n\nPigeon homing"));
    EXPECT_GE(desktop.Captions, 1);
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_EQ(window->height(), window->GetFitHeight());
    // Set when the window loads its settings on show.
    EXPECT_EQ(StatusWin, window.data());

    CurrentDataSet = nullptr;
    window->UpdateInfo();
    EXPECT_EQ(window->DataFilename->text(), QStringLiteral("None"));
    EXPECT_TRUE(window->FileInfo->text().isEmpty());
    CurrentDataSet = desktop.DataSet.get();
    desktop.DataSet->SetFileName(QStringLiteral("/data/pigeons/homing-2026.vex"));
    window->UpdateInfo();

    window->resize(420, window->height());
    const QImage image = window->grab().toImage();
    QDir().mkpath(QStringLiteral(VEX_TEST_OUTPUT_DIR "/status"));
    image.save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/status/status-window.png"));
    EXPECT_EQ(window->FileInfo->width(), window->GroupBox1->width() - 2 * window->FileInfo->x());
}

TEST_F(StatusWindowTest, ModifiedStateIsTheDataSets)
{
    EXPECT_FALSE(window->GetModified());
    window->SetModified(true);
    EXPECT_TRUE(desktop.DataSet->IsModified());
    EXPECT_TRUE(window->GetModified());
    // Saved means saved, however many changes the counter holds.
    desktop.DataSet->StepModified(true);
    window->SetModified(false);
    EXPECT_FALSE(desktop.DataSet->IsModified());
    EXPECT_FALSE(window->GetModified());
    CurrentDataSet = nullptr;
    EXPECT_FALSE(window->GetModified());
}

// Not busy: the window's own Close ends the workspace through the desktop.
TEST_F(StatusWindowTest, CloseWhenIdleClosesAllThroughTheDesktop)
{
    window->show();
    window->close();
    Settle();
    EXPECT_EQ(desktop.Closes, 1);
    EXPECT_EQ(BusyQuestions(), 0);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(CurrentDataSet, nullptr);
}

TEST_F(StatusWindowTest, CloseWhileBusyAnsweredNoLeavesEverythingRunning)
{
    window->show();
    StatusCtrls->SetBusy(true);
    host.ui().queueAnswer(mrNo);
    window->close();
    Settle();
    EXPECT_EQ(BusyQuestions(), 1);
    EXPECT_FALSE(StatusCtrls->AbortRequested());
    EXPECT_EQ(desktop.Closes, 0);
    EXPECT_FALSE(window.isNull());
    StatusCtrls->SetBusy(false);
    Settle();
    EXPECT_EQ(desktop.Closes, 0);
    EXPECT_FALSE(window.isNull());
}

// Closing while an operation runs must not free the data set under it: the
// abort is requested, and everything closes once the operation has ended,
// after one question.
TEST_F(StatusWindowTest, CloseWhileBusyClosesAllOnlyAfterTheOperationEnded)
{
    window->show();
    host.ui().queueAnswer(mrYes);
    bool abortSeen = false;
    {
        // The running operation: it keeps reading the data set while the
        // event loop runs inside it (where the close arrives).
        TStatusBusyScope busy(StatusCtrls, QStringLiteral("Computing..."));
        TVex2Dat *data = CurrentDataSet;
        window->close();
        Settle();
        EXPECT_EQ(desktop.Closes, 0);
        abortSeen = StatusCtrls->AbortRequested();
        // Reading after the close: a freed data set fails here (and under
        // the address sanitizer).
        ASSERT_NE(desktop.DataSet, nullptr);
        EXPECT_EQ(data->GetVariableCount(), 3);
        EXPECT_EQ(data->GetCaseCount(), 20);
        StatusCtrls->SetAbortRequested(false);
    }
    EXPECT_TRUE(abortSeen);
    Settle();
    EXPECT_EQ(desktop.Closes, 1);
    EXPECT_FALSE(desktop.ClosedWhileBusy);
    EXPECT_EQ(BusyQuestions(), 1);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(CurrentDataSet, nullptr);
}

// Closed by the desktop (Close All), the window asks the data set's save
// question; Cancel keeps it open.
TEST_F(StatusWindowTest, DesktopCloseAsksTheDataSetsSaveQuestion)
{
    window->show();
    desktop.DataSet->StepModified(true);
    host.ui().queueAnswer(mrCancel);
    desktop.CloseAll();
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(host.ui().messages().size(), 1);
    EXPECT_NE(desktop.DataSet, nullptr);
    host.ui().queueAnswer(mrNo);
    desktop.CloseAll();
    Settle();
    EXPECT_TRUE(window.isNull());
}

// Window > Cascade gives each window its size hint: the status window keeps
// its counts line whole and the height of its box. No size below its minimum
// is stored for the next status window, and a stored one is not taken.
TEST_F(StatusWindowTest, CascadeKeepsTheWholeBoxAndNoSmallerSizeIsStored)
{
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    const auto showsItsInfo = [](TStatusWin &Window) {
        for (const QString &line : Window.FileInfo->text().split(QLatin1Char('\n')))
            EXPECT_LE(Window.FileInfo->fontMetrics().horizontalAdvance(line), Window.FileInfo->width()) << line.toStdString();
        EXPECT_GE(Window.height(), Window.GetFitHeight());
    };
    area.addSubWindow(window);
    window->show();
    Settle();
    ASSERT_EQ(window->FileInfo->text(), QStringLiteral("3 variables and 20 cases\n\nPigeon homing"));

    area.cascadeSubWindows();
    Settle();
    showsItsInfo(*window);

    // As small as a window system or an arrangement might make it.
    window->resize(120, 100);
    Settle();
    const auto stored = [this] {
        TWindowPlacement p;
        LoadWindowPlacement(&settings.store(), SettingsNames::WindowsInfoSection, p, QStringLiteral("TStatusWin"));
        return QSize(p.Right - p.Left, p.Bottom - p.Top);
    };
    EXPECT_GE(stored().width(), window->minimumWidth());
    EXPECT_GE(stored().height(), window->GetFitHeight());
    TDRVForm::Destroy(window);

    // A stored size below the window's minimum (120 x 100 pixels) is not
    // taken: the next window opens at least as wide as its minimum and as
    // high as its box, its text whole, and stores no smaller size.
    TWindowPlacement small;
    small.Length = TWindowPlacement::ValidLength;
    small.ShowCmd = 1;
    small.Right = 120;
    small.Bottom = 100;
    SaveWindowPlacement(small, &settings.store(), SettingsNames::WindowsInfoSection, QStringLiteral("TStatusWin"));
    window = TDRVForm::Create<TStatusWin>();
    area.addSubWindow(window);
    window->show();
    Settle();
    showsItsInfo(*window);
    EXPECT_GE(stored().width(), window->minimumWidth());
    EXPECT_GE(stored().height(), window->GetFitHeight());
    TDRVForm::Destroy(window);
}
