/*
 * Runs a function in a forked child under resource limits or another user, and brings its text
 * back through a pipe. StartInChild forks; the child applies the limits, runs the function, writes
 * the report and exits, while FinishChild reads until the pipe closes or time runs out, then reaps
 * the child. RunInChild does both in one go; callers that need to act while the child runs call
 * the two in that order. Failures of the run itself come back in angle brackets, apart from the
 * function's own text.
 */
#include "RestrictedChild.h"

#include "storage/FileSizeSignal.h"
#include "storage/FileStream.h"
#include "base/VexExceptions.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves a huge address range for its shadow memory, so the RLIMIT_AS limit is
// left out in such builds and MemoryBytes has no effect.
#define VEX_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEX_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr gid_t kNobody = 65534;

QString Bracketed(const QString &text)
{
    return QLatin1Char('<') + text + QLatin1Char('>');
}

// In the child: applies the limits; the reason when one cannot be applied.
QString Restrict(const TChildLimits &limits)
{
    // A child inherits ignored signals across fork, so the default is set explicitly in the other
    // case. Writing past the limit then kills the child, which FinishChild reports as a signal.
    if (limits.ProgramSignals)
        IgnoreFileSizeSignal();
    else
        std::signal(SIGXFSZ, SIG_DFL);
    // A negative value means no limit. Soft and hard limits are equal, so an unprivileged child
    // cannot raise them again.
    if (limits.FileSizeBytes >= 0) {
        const rlimit size{static_cast<rlim_t>(limits.FileSizeBytes), static_cast<rlim_t>(limits.FileSizeBytes)};
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
            return QStringLiteral("cannot limit the file size: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
#ifndef VEX_UNDER_ASAN
    if (limits.MemoryBytes >= 0) {
        const rlimit memory{static_cast<rlim_t>(limits.MemoryBytes), static_cast<rlim_t>(limits.MemoryBytes)};
        if (::setrlimit(RLIMIT_AS, &memory) != 0)
            return QStringLiteral("cannot limit the memory: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
#endif
    // Only the superuser can change identity; for others the request is passed over and the child
    // keeps its user. Identity wins over Unprivileged when both are set.
    if ((limits.Unprivileged || limits.Identity) && ::geteuid() == 0) {
        const TChildIdentity who = limits.Identity.value_or(TChildIdentity{kNobody, kNobody, {}});
        // The groups first: once the user is not the superuser, they cannot change.
        if (::setgroups(who.Groups.size(), who.Groups.data()) != 0 ||
            ::setresgid(who.Group, who.Group, who.Group) != 0 || ::setresuid(who.User, who.User, who.User) != 0)
            return QStringLiteral("cannot drop privileges: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return {};
}

// Leaves through _exit, so the copied test program neither runs its exit handlers nor flushes
// output buffers inherited from the parent.
[[noreturn]] void ChildMain(int out, const TChildLimits &limits, const std::function<QString()> &piece)
{
    QString report = Restrict(limits);
    if (report.isEmpty()) {
        try {
            report = piece();
        } catch (const EVexError &e) {
            report = Bracketed(QStringLiteral("uncaught %1: %2").arg(QLatin1String(e.className()), e.message()));
        } catch (const std::exception &e) {
            report = Bracketed(QStringLiteral("uncaught exception: %1").arg(QString::fromLocal8Bit(e.what())));
        } catch (...) {
            report = Bracketed(QStringLiteral("uncaught exception"));
        }
    } else {
        report = Bracketed(report);
    }
    const QByteArray bytes = report.toUtf8();
    qsizetype sent = 0;
    // write may take only part of a long report, so sent marks where the next call goes on.
    while (sent < bytes.size()) {
        const ssize_t n = ::write(out, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            sent += n;
    }
    ::_exit(0);
}

} // namespace

TRunningChild StartInChild(const TChildLimits &limits, const std::function<QString()> &piece)
{
    TRunningChild child;
    child.Limits = limits;
    int channel[2];
    // Close-on-exec keeps the pipe out of programs started meanwhile; one holding the write end
    // would delay the end of file that FinishChild waits for.
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return child;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return child;
    }
    // ChildMain does not return, so the child never goes on into the caller's code.
    if (pid == 0) {
        ::close(channel[0]);
        ChildMain(channel[1], limits, piece);
    }
    ::close(channel[1]);
    child.Pid = pid;
    child.Channel = channel[0];
    // The time limit counts from here, so time the caller spends before FinishChild is part of it.
    child.Clock.start();
    return child;
}

QString FinishChild(TRunningChild &child)
{
    if (child.Pid <= 0)
        return Bracketed(QStringLiteral("cannot start the child"));
    QByteArray received;
    bool timedOut = false;
    for (;;) {
        // Worked out anew on each pass, so output arriving in bits does not extend the limit: with
        // 5000 ms allowed and 1200 gone, poll waits at most 3800.
        const qint64 left = child.Limits.TimeoutMs - child.Clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{child.Channel, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            // poll gives 0 when time ran out and a negative value on an error, which is not
            // reported as a timeout.
            timedOut = ready == 0;
            break;
        }
        char chunk[4096];
        const ssize_t n = ::read(child.Channel, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        received.append(chunk, n);
    }
    ::close(child.Channel);
    child.Channel = -1;
    if (timedOut)
        ::kill(child.Pid, SIGKILL);
    int status = 0;
    // Reaps the child so that it does not stay a zombie; a signal that interrupts the wait only
    // restarts it.
    while (::waitpid(child.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A second call on the same object now returns at the check above instead of waiting for a
    // process that is gone.
    child.Pid = -1;
    // Tested before the signal, or a timeout would show as "killed by signal 9" from the kill
    // above.
    if (timedOut)
        return Bracketed(QStringLiteral("timed out"));
    if (WIFSIGNALED(status))
        return Bracketed(QStringLiteral("killed by signal %1").arg(WTERMSIG(status)));
    return QString::fromUtf8(received);
}

QString RunInChild(const TChildLimits &limits, const std::function<QString()> &piece)
{
    TRunningChild child = StartInChild(limits, piece);
    return FinishChild(child);
}

// Turns the result of an action into one comparable line. Handlers are tried in order, so the two
// that report a code stand before the general EVexError, which gives its message. Exceptions of
// other types pass through to the caller.
QString OutcomeOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EFOpenError &e) {
        return QStringLiteral("%1 %2").arg(QLatin1String(e.className())).arg(e.code());
    } catch (const EInOutError &e) {
        return QStringLiteral("%1 %2").arg(QLatin1String(e.className())).arg(e.code());
    } catch (const EVexError &e) {
        return QStringLiteral("%1 %2").arg(QLatin1String(e.className()), e.message());
    }
    return QStringLiteral("no error");
}
