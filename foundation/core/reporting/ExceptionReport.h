#pragma once

#include <QString>

#include <exception>

// The technical side of an error report: what the exception was, where the
// program stood, and on what it ran.

struct TExceptionInfo
{
    QString ClassName;      // EVexError's className(), or the demangled type
    QString Message;        // the exception's own message
    bool OutOfMemory = false;
    bool InOutError = false;
    int InOutCode = 0;      // errno of an EInOutError
    bool Silent = false;    // SilentAbort
};

// Looks into an exception without rethrowing it to the caller.
TExceptionInfo DescribeException(std::exception_ptr e);

// The stack of the calling thread, one frame a line, innermost first, skipping
// the given number of frames above the caller.
QString CurrentStackTrace(int skipFrames = 0);

// The report text: date and time, exception class and message, program name
// and version, Qt (run and build) and system versions, the executable, and
// the stack trace given.
QString MakeExceptionReport(const TExceptionInfo &info, const QString &programName,
                            const QString &versionText, const QString &stackTrace);

// Makes an exception that escapes every handler (and any call of
// std::terminate) write the report text to standard error before the program
// aborts, so that the cause is not lost with the process. The names are
// copied.
void InstallTerminateHandler(const QString &programName, const QString &versionText);
