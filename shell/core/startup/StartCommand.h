#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Name by which a running copy of the program makes itself known (the lock
// file and the local socket), for installers and the updater.
inline const QString AppMutexName = QStringLiteral("Vexlor is running");

// What the frame opens when it is first shown.
struct TStartPlan
{
    enum TKind {
        spNothing,
        spOpenFile,       // FileName: a desktop or a data file from the command line
        spRestoreDesktop, // FileName: the last desktop, which exists
    };
    TKind Kind = spNothing;
    QString FileName;
    // The desktop's name to take even when nothing opens: the last desktop,
    // also when it no longer exists, so that the save at close writes there.
    QString DesktopName;
};

// Arguments: the command line without the program. A first argument that
// begins with "-" is a switch: nothing opens and the last desktop is not
// restored. (Every absolute path here begins with "/", so a slash cannot mark
// a switch.) Further arguments are ignored. Without arguments the last
// desktop is restored when AutoRestore is on and Exists says it is there.
TStartPlan PlanStart(const QStringList &Arguments, bool AutoRestore, const QString &LastDesk,
                     const std::function<bool(const QString &)> &Exists);

// The folder for the running-copy lock: the per-user runtime folder
// ($XDG_RUNTIME_DIR, when it is a folder of this user), else UserTempFolder().
QString RunningLockFolder();

// Tells other programs that a copy is running: a lock file named
// AppMutexName in Folder, held with a shared flock(2) lock by every running
// copy, so a second copy starts normally and an installer that asks for the
// exclusive lock sees the program running. Every failure is ignored.
class TRunningLock
{
public:
    explicit TRunningLock(const QString &Folder = RunningLockFolder());
    ~TRunningLock();
    TRunningLock(const TRunningLock &) = delete;
    TRunningLock &operator=(const TRunningLock &) = delete;

    bool Held() const { return m_handle >= 0; }
    QString FileName() const { return m_fileName; }

private:
    QString m_fileName;
    int m_handle = -1;
};

// The user's documents folder followed by "/Vexlor".
QString DefaultUserDocsFolder();
// First start: copies every file of SampleSource into UserDocs + "/Sample
// Data" when that folder does not exist yet (an existing one is left as it
// is). True when the files were copied.
bool CopySampleData(const QString &SampleSource, const QString &UserDocs);
