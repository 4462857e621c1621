#pragma once

#include <QString>

// Keeps an open desktop file locked while it is open and not read-only: a
// shared flock(2) lock on a read-only descriptor, like the data set's lock.
// Other copies of the program then find the file in use (GetFileOpenState
// gives -3) and a writer that asks for the exclusive lock is refused, while
// readers (the preview, a read-only open) still read it.
class TDesktopFileLock
{
public:
    TDesktopFileLock() = default;
    ~TDesktopFileLock();
    TDesktopFileLock(const TDesktopFileLock &) = delete;
    TDesktopFileLock &operator=(const TDesktopFileLock &) = delete;

    // Releases any lock held, then locks FileName (a regular file only);
    // true when the lock was obtained.
    bool Lock(const QString &FileName);
    // True when a lock was released.
    bool Unlock();
    bool Locked() const { return m_handle >= 0; }

private:
    int m_handle = -1;
};
