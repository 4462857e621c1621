#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

// Exceptions never cross Qt's event dispatch. Every command (a slot bound to
// an action, a button, a timer) runs through RunCommand, which swallows the
// silent abort and hands every other exception to the exception sink; the
// application's notify() does the same as a last resort.
//
// The sink is installable: the error reporting installs one that queues the
// error for the error display; the default shows the exception's message
// through ShowErrorMessage.

using TExceptionSink = std::function<void(std::exception_ptr)>;

// Installs sink and returns the previous one; an empty sink restores the default.
TExceptionSink SetExceptionSink(TExceptionSink sink);

// Swallows SilentAbort; hands anything else to the sink. Never throws: an
// exception of the sink itself is written to the log and dropped.
void HandleCommandException(std::exception_ptr e) noexcept;

// The message of an exception: EVexError's message, std::exception's what(),
// or "Unknown error" for anything else. Empty for SilentAbort.
QString ExceptionMessage(std::exception_ptr e);

// Runs command; false when it ended by an exception (handled as above).
template <typename F>
bool RunCommand(F &&command) noexcept
{
    try {
        std::forward<F>(command)();
        return true;
    } catch (...) {
        HandleCommandException(std::current_exception());
        return false;
    }
}

// connect() whose slot runs through RunCommand:
//   ConnectCommand(action, &QAction::triggered, this, [this] { FileSave(); });
template <typename Sender, typename Signal, typename F>
QMetaObject::Connection ConnectCommand(const Sender *sender, Signal signal, const QObject *context,
                                       F command)
{
    return QObject::connect(sender, signal, context, [command = std::move(command)]() mutable {
        RunCommand(command);
    });
}
