#include "NameSwapper.h"

#include <QFile>

#include <climits>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs in the forked child: system calls and buffers made before the fork
// only, so that nothing a parent thread held (the allocator's lock) matters.
[[noreturn]] void SwapNames(int Watch, const std::string &Folder, const std::string &Prefix,
                            const std::string &Victim, const std::string &Planted)
{
    alignas(struct inotify_event) char events[8192];
    char name[PATH_MAX];
    for (;;) {
        const ssize_t got = ::read(Watch, events, sizeof events);
        if (got <= 0)
            ::_exit(0);
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(events + at);
            at += ssize_t(sizeof(struct inotify_event) + event->len);
            if (event->len == 0 || std::strncmp(event->name, Prefix.c_str(), Prefix.size()) != 0)
                continue;
            const size_t length = Folder.size() + 1 + std::strlen(event->name);
            if (length >= sizeof name)
                continue;
            std::memcpy(name, Folder.c_str(), Folder.size());
            name[Folder.size()] = '/';
            std::strcpy(name + Folder.size() + 1, event->name);
            ::unlink(Planted.c_str());
            if (::symlink(Victim.c_str(), Planted.c_str()) == 0)
                ::rename(Planted.c_str(), name);
        }
    }
}

} // namespace

TNameSwapper::TNameSwapper(const QString &Folder, const QString &Prefix, const QString &Victim)
{
    const std::string folder = QFile::encodeName(Folder).toStdString();
    const std::string prefix = QFile::encodeName(Prefix).toStdString();
    const std::string victim = QFile::encodeName(Victim).toStdString();
    // The planted link is made under a name without the prefix, then moved.
    const std::string planted = folder + "/.planted";
    // Watched before the fork: no name made after the constructor escapes.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) {
        if (watch >= 0)
            ::close(watch);
        return;
    }
    m_child = ::fork();
    if (m_child == 0) {
        // A test program killed on the way takes its other user with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        SwapNames(watch, folder, prefix, victim, planted);
    }
    ::close(watch);
}

TNameSwapper::~TNameSwapper()
{
    if (m_child <= 0)
        return;
    ::kill(m_child, SIGKILL);
    int status = 0;
    ::waitpid(m_child, &status, 0);
}
