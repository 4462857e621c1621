/*
 * Turns unexpected exceptions into queued error records that the main window shows later. The sink
 * set by InstallErrorReporting passes an exception to HandleAppException, which describes and
 * classifies it and stores a record with its screenshot. The signal for that record is delivered
 * from the event loop, after which a receiver can fetch it with TakeNewest. The frame ping must be
 * set first, since without an answer nothing is queued and the exception goes to the sink
 * installed earlier.
 */
#include "reporting/ErrorQueue.h"

#include "interaction/SettingsSave.h"
#include "interaction/CommandGuard.h"
#include "storage/FileRoutines.h"
#include "interaction/MessageDialogs.h"
#include "base/VexExceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>

namespace {

QString InOutText(const TExceptionInfo &info)
{
    return InOutErrorText(EInOutError(info.Message, info.InOutCode));
}

} // namespace

TBugRec::~TBugRec()
{
    // An empty name means no screenshot was saved. Whoever takes a record from the queue keeps its
    // file alive only as long as the record.
    if (!ScreenshotFile.isEmpty())
        QFile::remove(ScreenshotFile);
}

TQueuedErrorKind ClassifyException(const TExceptionInfo &info)
{
    if (info.OutOfMemory)
        return {QString::fromLatin1(OutOfMemoryText), false, 1};
    if (info.InOutError) {
        // By errno: a full disk, a file that may not be written, a
        // write-protected medium and a drive without a medium.
        switch (info.InOutCode) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return {QStringLiteral("Error writing file; disk is full"), false, 1};
        case EACCES:
        case EPERM:
        case EBUSY:
        case ETXTBSY:
        case EWOULDBLOCK:
            return {QStringLiteral("Cannot write to file; it may be read-only, on a read-only network "
                                   "drive, or already in use."),
                    false, 1};
        case EROFS:
            return {QStringLiteral("Cannot write to disk; it is write-protected."), false, 1};
        case ENOMEDIUM:
            return {QStringLiteral("Cannot write to disk; there is no disk in the drive."), false, 1};
        // Other codes, ENOENT for instance, get a message built from the error and a report, with
        // WParam 0.
        default:
            return {InOutText(info), true, 0};
        }
    }
    return {info.Message, true, 0};
}

TErrorQueue::TErrorQueue(QObject *parent)
    : QObject(parent)
{
}

TErrorQueue::~TErrorQueue() = default;

bool TErrorQueue::FrameAnswers() const
{
    return m_ping && m_ping(ShowQueuedErrorPing) == ShowQueuedErrorPing;
}

QString TErrorQueue::SaveScreenshot() const
{
    if (!m_screenshot)
        return {};
    const QImage image = m_screenshot();
    if (image.isNull())
        return {};
    // Created exclusively with owner-only rights in the user's own temporary
    // folder; the record deletes it.
    QString folder;
    try {
        folder = UserTempFolder();
    } catch (const EVexError &) {
        return {};
    }
    QTemporaryFile file(folder + QStringLiteral("/~DRVXXXXXX.PNG"));
    // The file has to outlive this object, so automatic removal is off and a failed save below
    // must delete the file itself.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString name = file.fileName();
    if (!image.save(&file, "PNG")) {
        file.close();
        QFile::remove(name);
        return {};
    }
    file.close();
    return name;
}

void TErrorQueue::QueueErrorReport(const QString &Msg, const QString &ReportText, int WParam)
{
    auto record = std::make_unique<TBugRec>();
    record->Msg = Msg;
    record->ReportText = ReportText;
    record->ScreenshotFile = SaveScreenshot();
    m_records.push_back(std::move(record));
    // Each record posts its own signal. Two errors before the event loop runs give two signals,
    // and TakeNewest then returns the second record before the first.
    QMetaObject::invokeMethod(
        this, [this, WParam] { emit WM_SHOWQUEUEDERROR(WParam); }, Qt::QueuedConnection);
}

std::unique_ptr<TBugRec> TErrorQueue::TakeNewest()
{
    if (m_records.empty())
        return nullptr;
    std::unique_ptr<TBugRec> newest = std::move(m_records.back());
    m_records.pop_back();
    return newest;
}

void TErrorQueue::Clear()
{
    m_records.clear();
}

TErrorQueue &ErrorQueue()
{
    // The queue belongs to the thread that makes the first call here, and queued signals are
    // delivered in that thread's event loop.
    static TErrorQueue queue;
    return queue;
}

bool HandleAppException(std::exception_ptr e)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!e || !app || QThread::currentThread() != app->thread())
        return false;
    TErrorQueue &queue = ErrorQueue();
    if (!queue.FrameAnswers())
        return false;
    const TExceptionInfo info = DescribeException(e);
    // A silent exception counts as handled: no settings are saved and no record is made.
    if (info.Silent)
        return true;
    // The program may not live to write the settings later.
    SaveAppSettings();
    const TQueuedErrorKind kind = ClassifyException(info);
    QString report;
    if (kind.WithReport) {
        // The report carries the classified message, which for file errors is the text from
        // InOutText and not info.Message.
        TExceptionInfo shown = info;
        shown.Message = kind.Msg;
        report = MakeExceptionReport(shown, queue.ProgramName(), queue.VersionText(), CurrentStackTrace(1));
    }
    queue.QueueErrorReport(kind.Msg, report, kind.WParam);
    return true;
}

void InstallErrorReporting(const QString &programName, const QString &versionText)
{
    TErrorQueue &queue = ErrorQueue();
    queue.SetProgramName(programName);
    queue.SetVersionText(versionText);
    InstallTerminateHandler(programName, versionText);
    // The earlier sink is known only once SetExceptionSink returns, while the lambda must capture
    // it before that; the shared holder bridges the gap.
    auto previous = std::make_shared<TExceptionSink>();
    *previous = SetExceptionSink([previous](std::exception_ptr e) {
        if (HandleAppException(e))
            return;
        if (*previous)
            (*previous)(e);
        else
            ShowErrorMessage(ExceptionMessage(e));
    });
}
