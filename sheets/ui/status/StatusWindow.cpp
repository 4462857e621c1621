#include "status/StatusWindow.h"

#include "dataset/VexDataSet.h"
#include "interaction/BusyState.h"
#include "interaction/CommandGuard.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "reporting/MadErrorDlg.h"
#include "statusinfo/DesktopInterface.h"
#include "statusinfo/StatusTexts.h"
#include "base/VexExceptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>

TStatusWin *StatusWin = nullptr;

namespace {

// Geometry of the group box's contents, in pixels.
constexpr int kLabelLeft = 8;
constexpr int kNameTop = 18;
constexpr int kNameHeight = 18;
constexpr int kInfoTop = 38;
constexpr int kInfoHeight = 96;
constexpr int kGroupHeight = 140;
constexpr int kInitialWidth = 320;
// Room for the group box's caption and the counts line.
constexpr int kMinimumWidth = 200;

const char *const CloseWhileBusyQuestion =
    "Do you want to close this window?\r\n\r\nDo you want to close this window?\r\n\r\n"
    "Warning - closing this window while calculations are being performed can cause program errors. ";

bool OperationRunning()
{
    return (StatusCtrls && StatusCtrls->Busy()) || WaitCount() > 0;
}

} // namespace

TStatusWin::TStatusWin(QWidget *parent)
    : TDRVForm(parent)
{
    setObjectName(QStringLiteral("StatusWin"));
    setWindowTitle(tr("Currently open file"));
    setToolTip(tr("Open file status"));
    setCursor(Qt::ArrowCursor);
    GroupBox1 = new QGroupBox(tr("Data file"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    DataFilename = new QLabel(GroupBox1);
    DataFilename->setObjectName(QStringLiteral("DataFilename"));
    DataFilename->setTextFormat(Qt::PlainText);
    FileInfo = new QLabel(GroupBox1);
    FileInfo->setObjectName(QStringLiteral("FileInfo"));
    FileInfo->setTextFormat(Qt::PlainText);
    FileInfo->setWordWrap(true);
    FileInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DataFilename->setGeometry(kLabelLeft, kNameTop, kInitialWidth - 2 * kLabelLeft, kNameHeight);
    FileInfo->setGeometry(kLabelLeft, kInfoTop, kInitialWidth - 2 * kLabelLeft, kInfoHeight);
    GroupBox1->setMinimumHeight(kGroupHeight);
    GroupBox1->resize(kInitialWidth, kGroupHeight);
    setWidget(GroupBox1);
}

TStatusWin::~TStatusWin()
{
    if (StatusWin == this)
        StatusWin = nullptr;
}

void TStatusWin::FormCreate()
{
    move(0, 0);
    TDRVForm::FormCreate();
    setWindowIcon(QApplication::windowIcon());
    DataFilename->clear();
    FileInfo->clear();
    setMinimumSize(FitMinimumSize());
    resize(std::max(width(), kInitialWidth), GetFitHeight());
}

void TStatusWin::FormShow()
{
    TDRVForm::FormShow();
    // The frame's title bar has its height only now. (A minimized window
    // keeps the minimum of its icon; Qt restores this one with the window.)
    if (!isMinimized())
        setMinimumSize(FitMinimumSize());
    resize(width(), GetFitHeight());
    UpdateInfo();
}

void TStatusWin::FormResize()
{
    TDRVForm::FormResize();
    if (!GroupBox1)
        return;
    for (QGroupBox *box : findChildren<QGroupBox *>())
        box->resize(GroupBox1->parentWidget() ? GroupBox1->parentWidget()->width() : width(), box->height());
    for (QLabel *label : findChildren<QLabel *>())
        label->resize(GroupBox1->width() - 2 * label->x(), label->height());
}

void TStatusWin::LoadSettings()
{
    TDRVForm::LoadSettings();
    StatusWin = this;
}

int TStatusWin::CaptionHeight() const
{
    const QWidget *client = widget();
    return (client ? client->mapTo(this, QPoint(0, 0)).y() : 0) + 3;
}

int TStatusWin::GetFitHeight() const
{
    // The group box's designed height: the window stretches the box itself.
    return CaptionHeight() + kGroupHeight;
}

QSize TStatusWin::sizeHint() const
{
    if (isMinimized() || isMaximized())
        return TDRVForm::sizeHint();
    return QSize(kInitialWidth, GetFitHeight());
}

QSize TStatusWin::FitMinimumSize() const
{
    return QSize(kMinimumWidth, GetFitHeight());
}

bool TStatusWin::GetModified()
{
    return CurrentDataSet && CurrentDataSet->IsModified();
}

void TStatusWin::SetModified(bool Value)
{
    // The window's saved state, not the data set's undo counter: False means
    // saved and clears the counter rather than stepping it down.
    if (CurrentDataSet) {
        if (Value)
            CurrentDataSet->StepModified(true);
        else
            CurrentDataSet->ClearModified();
    }
    UpdateStatus();
}

void TStatusWin::UpdateInfo()
{
    const TStatusTexts texts = BuildStatusTexts(CurrentDataSet);
    DataFilename->setText(texts.DataFilename);
    FileInfo->setText(texts.FileInfo);
    if (TMadErrorDlg *errorDlg = ErrorDlg())
        errorDlg->SetDataFileName(texts.ReportFileName);
    UpdateStatus();
    if (TDesktopInterface *desktop = CurrentDesktop())
        desktop->UpdateCaption();
}

bool TStatusWin::AskCloseWhileBusy()
{
    return TaskMessageDlg(tr(CloseWhileBusyQuestion), TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
}

bool TStatusWin::FormCloseQuery()
{
    if (OperationRunning()) {
        if (!m_closeConfirmed)
            m_closeConfirmed = AskCloseWhileBusy();
        return m_closeConfirmed;
    }
    if (!CurrentDataSet)
        return true;
    try {
        return CurrentDataSet->QuerySave() == 1;
    } catch (const SilentAbort &) {
        return false;
    }
}

void TStatusWin::closeEvent(QCloseEvent *event)
{
    TDesktopInterface *desktop = CurrentDesktop();
    const bool desktopClosing = m_closingAll || (StatusCtrls && StatusCtrls->ClosingAll);
    if (!Initialized() || !desktop || desktopClosing) {
        TDRVForm::closeEvent(event);
        return;
    }
    if (OperationRunning()) {
        // Closing everything now would free the data set under the running
        // operation: the base requests the abort and repeats the close when
        // the busy state has ended, which then closes everything.
        if (!m_closeConfirmed && !AskCloseWhileBusy()) {
            event->ignore();
            return;
        }
        m_closeConfirmed = true;
        TDRVForm::closeEvent(event);
        return;
    }
    m_closeConfirmed = false;
    event->ignore();
    // Queued: the desktop closes this window too, and a close asked for from
    // inside this window's own close event would not reach it.
    QTimer::singleShot(0, this, [this] {
        if (TDesktopInterface *current = CurrentDesktop()) {
            m_closingAll = true;
            QPointer<TStatusWin> self(this);
            RunCommand([current] { current->CloseAll(); });
            if (self)
                self->m_closingAll = false;
        }
    });
}
