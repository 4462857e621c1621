#pragma once

#include <QString>

#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// The process's umask for the life of a test.
class TScopedUmask
{
public:
    explicit TScopedUmask(mode_t Mask) : m_old(::umask(Mask)) {}
    ~TScopedUmask() { ::umask(m_old); }
    TScopedUmask(const TScopedUmask &) = delete;
    TScopedUmask &operator=(const TScopedUmask &) = delete;

private:
    mode_t m_old;
};

// The st_mode of the name itself (a link is not followed); 0 when missing.
mode_t ModeOf(const QString &File);
// The owner of the name itself; -1 when missing.
uid_t OwnerOf(const QString &File);
// The group of the name itself; -1 when missing.
gid_t GroupOf(const QString &File);

// A group other than the process's own that this user may give a file: for
// the superuser (tests run as root in CI) any such group id, else one of the
// user's supplementary groups; none when the user has no other group.
std::optional<gid_t> OtherGroupOfUser();
