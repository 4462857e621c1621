/*
 * Reads a name's mode, owner and group with lstat, so a symbolic link reports its own values, and
 * finds a second group for ownership tests.
 */
#include "FileModes.h"

#include <QFile>

#include <unistd.h>
#include <vector>

mode_t ModeOf(const QString &File)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(File).constData(), &info) == 0 ? info.st_mode : 0;
}

uid_t OwnerOf(const QString &File)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(File).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

gid_t GroupOf(const QString &File)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(File).constData(), &info) == 0 ? info.st_gid : gid_t(-1);
}

std::optional<gid_t> OtherGroupOfUser()
{
    const gid_t own = ::getegid();
    if (::geteuid() == 0) {
        // 100 is Debian's "users"; any id will do for the superuser.
        return own != 100 ? gid_t(100) : gid_t(101);
    }
    // A size of zero only asks how many groups there are; the second call must then fill exactly
    // that many, or no group is returned.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? size_t(count) : 0);
    if (count <= 0 || ::getgroups(count, groups.data()) != count)
        return std::nullopt;
    for (const gid_t group : groups)
        if (group != own)
            return group;
    return std::nullopt;
}
