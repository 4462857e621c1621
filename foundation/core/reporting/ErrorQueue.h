#pragma once

#include "reporting/ExceptionReport.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

// Unexpected exceptions do not end the program: the command wrapper and the
// application's notify() hand them to HandleAppException, which turns each
// into an error record, queues it and tells the main frame, which shows it
// through the error dialog once the failing code has returned.

inline constexpr char OutOfMemoryText[] = "There is not enough memory to complete this operation.";

// One queued error. The screenshot is a temporary file that belongs to the
// record and is deleted with it.
struct TBugRec
{
    QString Msg;
    QString ReportText;
    QString ScreenshotFile;

    TBugRec() = default;
    ~TBugRec();
    TBugRec(const TBugRec &) = delete;
    TBugRec &operator=(const TBugRec &) = delete;
};

// How an exception is shown: its message, whether a report text goes with
// it, and WParam of WM_SHOWQUEUEDERROR (1: the message only; 0: with the
// report).
struct TQueuedErrorKind
{
    QString Msg;
    bool WithReport = true;
    int WParam = 0;
};

// The table of HandleAppException: full disks, unwritable files and media,
// other file errors, exhausted memory and everything else.
TQueuedErrorKind ClassifyException(const TExceptionInfo &info);

// WParam of the ping by which HandleAppException asks whether the frame works.
inline constexpr int ShowQueuedErrorPing = 999;

class TErrorQueue : public QObject
{
    Q_OBJECT
public:
    explicit TErrorQueue(QObject *parent = nullptr);
    ~TErrorQueue() override;

    // Names written into report texts.
    void SetProgramName(const QString &name) { m_programName = name; }
    void SetVersionText(const QString &text) { m_versionText = text; }
    QString ProgramName() const { return m_programName; }
    QString VersionText() const { return m_versionText; }

    // The main frame answers the ping with WParam 999 when it can show errors;
    // without an answerer (no main frame) errors are not queued.
    void SetFramePing(std::function<int(int)> ping) { m_ping = std::move(ping); }
    bool FrameAnswers() const;
    // Takes the picture of the moment for a new record (the main window).
    void SetScreenshotSource(std::function<QImage()> source) { m_screenshot = std::move(source); }

    // Appends a record and posts WM_SHOWQUEUEDERROR with WParam. The
    // screenshot of the moment is saved as a PNG file in the temporary folder;
    // when that fails the record has none.
    void QueueErrorReport(const QString &Msg, const QString &ReportText, int WParam);

    int Count() const { return int(m_records.size()); }
    // The newest record, removed from the queue; nullptr when empty.
    std::unique_ptr<TBugRec> TakeNewest();
    void Clear();

signals:
    // Posted (delivered from the event loop, never from inside the failing code).
    void WM_SHOWQUEUEDERROR(int WParam);

private:
    QString SaveScreenshot() const;

    std::vector<std::unique_ptr<TBugRec>> m_records;
    QString m_programName;
    QString m_versionText;
    std::function<int(int)> m_ping;
    std::function<QImage()> m_screenshot;
};

// The program's one queue.
TErrorQueue &ErrorQueue();

// The handler of unexpected exceptions. True when the exception was queued;
// false when it was left to the caller: outside the main thread, without a
// main frame, or when the frame does not answer the ping.
bool HandleAppException(std::exception_ptr e);

// Installs HandleAppException as the exception sink of the command wrapper
// and notify(); what it leaves goes to the sink that was there before (by
// default a plain error message). Installs the terminate handler as well.
void InstallErrorReporting(const QString &programName, const QString &versionText);
