/*
 * Describes exceptions and writes them up as plain-text reports. DescribeException turns an
 * exception into a TExceptionInfo, which MakeExceptionReport combines with the program's names,
 * system data and a trace from CurrentStackTrace. OnTerminate runs the same steps when the process
 * is about to end and prints the result to stderr. It takes the program name and version from
 * static strings that InstallTerminateHandler fills before it sets the handler.
 */
#include "reporting/ExceptionReport.h"

#include "base/VexExceptions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QSysInfo>
#include <QtGlobal>

#include <boost/stacktrace.hpp>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <typeinfo>

namespace {

QString Demangle(const char *name)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with free. When it
    // fails, the raw name is used.
    std::unique_ptr<char, void (*)(void *)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                  std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : name);
}

QString &TerminateProgramName()
{
    // Made on first use, so it exists whenever the handler or the installer asks for it.
    static QString name;
    return name;
}

QString &TerminateVersionText()
{
    static QString text;
    return text;
}

[[noreturn]] void OnTerminate() noexcept
{
    // Anything may fail here (memory, Qt already gone); the report is written
    // as far as it gets, then the process ends as std::terminate would.
    try {
        const std::exception_ptr current = std::current_exception();
        TExceptionInfo info;
        // There is no exception when std::terminate is called directly or a joinable std::thread
        // is destroyed.
        if (current) {
            info = DescribeException(current);
        } else {
            info.ClassName = QStringLiteral("std::terminate");
            info.Message = QStringLiteral("Terminated without an active exception");
        }
        const QString report = MakeExceptionReport(info, TerminateProgramName(), TerminateVersionText(),
                                                   CurrentStackTrace(1));
        const QByteArray bytes = report.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    } catch (...) {
        // A fixed text, as building another string could fail in the same way.
        std::fputs("Unhandled exception; no report could be made\n", stderr);
    }
    std::abort();
}

} // namespace

TExceptionInfo DescribeException(std::exception_ptr e)
{
    TExceptionInfo info;
    if (!e)
        return info;
    try {
        // Rethrowing is the way to get at the type behind an exception_ptr. The handlers are tried
        // from top to bottom, so std::bad_alloc has to stand before its base std::exception, or
        // OutOfMemory would never be set.
        std::rethrow_exception(e);
    } catch (const SilentAbort &) {
        info.Silent = true;
        info.ClassName = QStringLiteral("SilentAbort");
    } catch (const EInOutError &x) {
        info.ClassName = QString::fromLatin1(x.className());
        info.Message = x.message();
        info.InOutError = true;
        info.InOutCode = x.code();
    } catch (const EVexError &x) {
        info.ClassName = QString::fromLatin1(x.className());
        info.Message = x.message();
    } catch (const std::bad_alloc &x) {
        info.ClassName = Demangle(typeid(x).name());
        info.Message = QString::fromLocal8Bit(x.what());
        info.OutOfMemory = true;
    } catch (const std::exception &x) {
        // x is a reference, so typeid gives the class actually thrown and not std::exception.
        info.ClassName = Demangle(typeid(x).name());
        info.Message = QString::fromLocal8Bit(x.what());
    } catch (...) {
        // Gives the type even of thrown values that are no std::exception; a thrown int is
        // reported as "int".
        const std::type_info *type = abi::__cxa_current_exception_type();
        info.ClassName = type ? Demangle(type->name()) : QStringLiteral("unknown");
        info.Message = QStringLiteral("Unknown error");
    }
    return info;
}

QString CurrentStackTrace(int skipFrames)
{
    // One more frame for this function itself.
    const boost::stacktrace::stacktrace trace(static_cast<std::size_t>(skipFrames) + 1,
                                              static_cast<std::size_t>(-1));
    std::ostringstream out;
    out << trace;
    return QString::fromStdString(out.str()).trimmed();
}

QString MakeExceptionReport(const TExceptionInfo &info, const QString &programName,
                            const QString &versionText, const QString &stackTrace)
{
    QStringList lines;
    lines << QStringLiteral("date/time          : %1")
                 .arg(QDateTime::currentDateTime().toString(Qt::ISODate));
    lines << QStringLiteral("exception class    : %1").arg(info.ClassName);
    lines << QStringLiteral("exception message  : %1").arg(info.Message);
    if (info.InOutError)
        lines << QStringLiteral("error code         : %1").arg(info.InOutCode);
    lines << QStringLiteral("program            : %1 %2 (%3-bit)")
                 .arg(programName, versionText)
                 .arg(QSysInfo::WordSize);
    // applicationFilePath needs the application object, which may not exist yet or any more when
    // the terminate handler runs.
    if (QCoreApplication::instance())
        lines << QStringLiteral("executable         : %1").arg(QCoreApplication::applicationFilePath());
    // The Qt library loaded at run time can differ from the one compiled against, so both versions
    // are listed.
    lines << QStringLiteral("Qt version         : %1 (built with %2)")
                 .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR));
    lines << QStringLiteral("operating system   : %1").arg(QSysInfo::prettyProductName());
    lines << QStringLiteral("kernel             : %1 %2")
                 .arg(QSysInfo::kernelType(), QSysInfo::kernelVersion());
    lines << QStringLiteral("processor          : %1").arg(QSysInfo::currentCpuArchitecture());
    lines << QString();
    lines << QStringLiteral("stack trace:");
    lines << (stackTrace.isEmpty() ? QStringLiteral("(not available)") : stackTrace);
    return lines.join(u'\n');
}

void InstallTerminateHandler(const QString &programName, const QString &versionText)
{
    TerminateProgramName() = programName;
    TerminateVersionText() = versionText;
    std::set_terminate(&OnTerminate);
}
