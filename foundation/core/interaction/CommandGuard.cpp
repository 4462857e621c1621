/*
 * Turns a caught exception into either silence or one call of the installed sink. RunCommand
 * passes what it caught to HandleCommandException, which sorts out SilentAbort and gives the rest
 * to the sink. The default sink gets its text from ExceptionMessage and shows it.
 */
#include "interaction/CommandGuard.h"

#include "interaction/MessageDialogs.h"
#include "base/VexExceptions.h"

#include <QCoreApplication>
#include <QtDebug>

#include <new>

namespace {

void ShowExceptionMessage(std::exception_ptr e)
{
    ShowErrorMessage(ExceptionMessage(e));
}

TExceptionSink &Sink()
{
    static TExceptionSink sink = ShowExceptionMessage;
    return sink;
}

} // namespace

TExceptionSink SetExceptionSink(TExceptionSink sink)
{
    // Moving out leaves the stored sink unspecified, so the next line must always assign one;
    // Sink() therefore stays callable.
    TExceptionSink previous = std::move(Sink());
    Sink() = sink ? std::move(sink) : TExceptionSink(ShowExceptionMessage);
    return previous;
}

QString ExceptionMessage(std::exception_ptr e)
{
    // Needs a non-null e. The handlers run from special to general: bad_alloc after std::exception
    // would never be reached.
    try {
        std::rethrow_exception(e);
    } catch (const SilentAbort &) {
        return QString();
    } catch (const EVexError &error) {
        return error.message();
    } catch (const std::bad_alloc &) {
        return QCoreApplication::translate("CommandGuard",
                                           "There is not enough memory to complete this operation.");
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QCoreApplication::translate("CommandGuard", "Unknown error");
    }
}

void HandleCommandException(std::exception_ptr e) noexcept
{
    if (!e)
        return;
    try {
        // This first rethrow only filters; other exceptions fall through the empty handler to the
        // sink.
        std::rethrow_exception(e);
    } catch (const SilentAbort &) {
        return;
    } catch (...) {
    }
    try {
        // A copy, so that a sink may replace itself while it runs.
        const TExceptionSink sink = Sink();
        sink(e);
    } catch (const SilentAbort &) {
        // ShowErrorMessage with AbortAfter ends here: nothing left to end.
    } catch (...) {
        qCritical().noquote() << "Error while reporting an error:"
                              << ExceptionMessage(std::current_exception())
                              << "- original error:" << ExceptionMessage(e);
    }
}
