/*
 * Holds a shared advisory lock on one file through a descriptor that stays open as long as the
 * lock lasts; closing that descriptor releases it.
 */
#include "desktop/DesktopLock.h"

#include "base/VexExceptions.h"
#include "storage/FileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TDesktopFileLock::~TDesktopFileLock()
{
    Unlock();
}

bool TDesktopFileLock::Lock(const QString &FileName)
{
    Unlock();
    if (FileName.isEmpty())
        return false;
    int fd = -1;
    try {
        fd = OpenRegularFile(FileName, O_RDONLY);
    } catch (const EVexError &) {
        return false;
    }
    // LOCK_NB makes a conflicting exclusive lock fail at once instead of blocking the caller.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_handle = fd;
    return true;
}

bool TDesktopFileLock::Unlock()
{
    if (m_handle < 0)
        return false;
    ::close(m_handle);
    m_handle = -1;
    return true;
}
