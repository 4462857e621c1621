/*
 * Works out what a start opens, marks the program as running and sets up the user's documents
 * folder. PlanStart only returns a plan and opens nothing; its file check is passed in by the
 * caller. The running mark is a shared lock that lasts as long as its TRunningLock object.
 */
#include "startup/StartCommand.h"

#include "base/VexExceptions.h"
#include "storage/FileRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TStartPlan PlanStart(const QStringList &Arguments, bool AutoRestore, const QString &LastDesk,
                     const std::function<bool(const QString &)> &Exists)
{
    TStartPlan plan;
    // Any argument, even an empty one, ends the planning here, so DesktopName stays empty as well:
    // "-x" gives spNothing and no desktop name.
    if (!Arguments.isEmpty()) {
        const QString &first = Arguments.first();
        if (!first.isEmpty() && !first.startsWith(QLatin1Char('-'))) {
            plan.Kind = TStartPlan::spOpenFile;
            plan.FileName = first;
        }
        return plan;
    }
    if (!AutoRestore)
        return plan;
    plan.DesktopName = LastDesk;
    if (!LastDesk.isEmpty() && Exists(LastDesk)) {
        plan.Kind = TStartPlan::spRestoreDesktop;
        plan.FileName = LastDesk;
    }
    return plan;
}

QString RunningLockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        struct stat info {};
        if (::stat(QFile::encodeName(runtime).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == ::getuid())
            return runtime;
    }
    try {
        return UserTempFolder();
    } catch (const EVexError &) {
        // TRunningLock takes the empty name as no folder and runs without a lock.
        return QString();
    }
}

TRunningLock::TRunningLock(const QString &Folder)
{
    if (Folder.isEmpty())
        return;
    m_fileName = QDir(Folder).filePath(AppMutexName);
    // O_CREAT without O_EXCL also opens the file an earlier run left behind, which is the normal
    // case.
    const int fd = ::open(QFile::encodeName(m_fileName).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return;
    struct stat info {};
    // Shared locks go together, but an exclusive one held elsewhere makes this fail at once. Held
    // is then false although FileName is already set.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_handle = fd;
}

TRunningLock::~TRunningLock()
{
    // The file stays: removing it could part a later copy from the lock that
    // another running copy still holds on it.
    if (m_handle >= 0)
        ::close(m_handle);
}

QString DefaultUserDocsFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Vexlor"));
}

bool CopySampleData(const QString &SampleSource, const QString &UserDocs)
{
    const QString target = QDir(UserDocs).filePath(QStringLiteral("Sample Data"));
    // Anything at the target stops the copy, even a plain file or an empty folder.
    if (QFileInfo(target).exists() || !QFileInfo(SampleSource).isDir())
        return false;
    CopyFilesByMask(SampleSource, target, QStringLiteral("*.*"));
    return true;
}
