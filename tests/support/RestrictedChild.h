#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

// A user, group and supplementary groups a child takes.
struct TChildIdentity
{
    uid_t User = 65534;
    gid_t Group = 65534;
    std::vector<gid_t> Groups;
};

// Runs a piece of a test in a forked child process under restrictions that
// the test process itself must not take on, and brings back the text the
// piece returns. Tests run as root in CI, where permissions do not stop
// anything; a file-size limit or a dropped identity does.
//
// The child ends with _exit: it runs no destructors of the parent's objects,
// so temporary folders made before the fork stay the parent's to remove.
struct TChildLimits
{
    // RLIMIT_FSIZE in bytes (-1: none).
    long long FileSizeBytes = -1;
    // The child first sets up the program's own start-up signal handling
    // (IgnoreFileSizeSignal, as main() does), so that a write beyond the
    // file-size limit fails with EFBIG as it would in the program. False
    // restores the default action, under which such a write ends the child
    // with SIGXFSZ ("<killed by signal 25>").
    bool ProgramSignals = true;
    // RLIMIT_AS in bytes (-1: none); not applied under AddressSanitizer,
    // which reserves far more address space than it uses.
    long long MemoryBytes = -1;
    // The superuser gives up its rights (user and group 65534) before the
    // piece runs; other users run it as they are.
    bool Unprivileged = false;
    // The superuser takes this identity before the piece runs, in place of
    // user and group 65534; other users run the piece as they are.
    std::optional<TChildIdentity> Identity;
    // The child is killed after this long.
    int TimeoutMs = 20000;
};

// The piece's text, or a text in angle brackets saying how the child failed
// ("<timed out>", "<killed by signal 9>", "<uncaught EInOutError: ...>", ...).
QString RunInChild(const TChildLimits &limits, const std::function<QString()> &piece);

// A child started by StartInChild, running its piece beside the test (and
// beside other children) until FinishChild; its timeout counts from the start.
struct TRunningChild
{
    pid_t Pid = -1;
    int Channel = -1;
    TChildLimits Limits;
    QElapsedTimer Clock;
};
TRunningChild StartInChild(const TChildLimits &limits, const std::function<QString()> &piece);
// The piece's text, or how the child failed, as RunInChild gives it.
QString FinishChild(TRunningChild &child);

// What an action raised, for the pieces' reports: "no error", or the class
// name followed by errno for file errors ("EFCreateError 27",
// "EInOutError 2") and by the message for other errors.
QString OutcomeOf(const std::function<void()> &action);
