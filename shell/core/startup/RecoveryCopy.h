#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The unsaved work a stop signal (a logout, a shutdown) leaves behind: a copy
// of the data set and of the desktop (the windows, the results and graphs
// pages and the notes) in a folder of its own inside the recovery folder, and
// a manifest naming the files the work belongs to. The user's own files are
// never written by the stop; the next start offers each copy to open or
// discard. Every stop writes a new folder and never touches another's, so
// copies of several program windows stopped together stay apart.
struct TRecoveryCopy
{
    QString Folder;
    // The data set's own file ("" for data never saved) and the open
    // desktop's file ("" when none): the names the work takes back.
    QString DataFile;
    QString DesktopFile;
    // What was unsaved when the copy was made: the data set, the windows
    // (pages changed since a desktop held them, or windows of no desktop
    // that the close would have saved), the notes.
    bool DataModified = false;
    bool WindowsModified = false;
    bool NotesModified = false;
    // The desktop copy holds notes.
    bool HasNotes = false;
    // The data set and the desktop were open read-only: they come back so,
    // and a save never writes over files the user only looked at.
    bool DataReadOnly = false;
    bool DesktopReadOnly = false;
    QDateTime Written;

    // The copies inside Folder; either may be missing (no data, no windows).
    QString DataCopy() const;
    QString DesktopCopy() const;
    bool HasDataCopy() const;
    bool HasDesktopCopy() const;
    // The data copy is gone though the copy had one: the manifest says the
    // data were unsaved, or the desktop copy names a data copy. Opened, such
    // a copy would put an empty data set under the user's file name.
    bool DataLost() const;
    // What the copy holds: "the data", "the data and the desktop", "the data,
    // the desktop and the notes", ...
    QString Contents() const;
    // What was unsaved, as the offer says it: "the data were unsaved", "the
    // desktop was unsaved, the data were unchanged", "the data, the desktop
    // and the notes were unsaved", ...; the desktop when the manifest records
    // nothing unsaved.
    QString Unsaved() const;
    // The work's own file, as the offer names it: the data file in quotes,
    // else the desktop file, else "a new data file" (data never saved).
    QString WorkName() const;
};

// <user data folder>/Recovery: the folder of the copies, one folder each.
QString RecoveryFolder();

// Makes the folder of a new copy inside Parent (Parent made as needed),
// exclusively, readable by its owner only, under a name no other stop takes
// (the time, the process and a random part); EVexError when it cannot be made.
QString MakeRecoveryCopyFolder(const QString &Parent = RecoveryFolder());
// Writes the manifest of Copy into Copy.Folder, last of all, by an atomic
// rename: a folder without a manifest holds no complete copy.
// EVexError when it cannot be written.
void WriteRecoveryManifest(const TRecoveryCopy &Copy);
// The complete copy in the copy folder Folder; none when there is no
// manifest, or the manifest names no copy that exists.
std::optional<TRecoveryCopy> ReadRecoveryCopy(const QString &Folder);
// Every complete copy inside Parent, newest first; a copy still being
// written (no manifest yet) is not among them.
std::vector<TRecoveryCopy> ListRecoveryCopies(const QString &Parent = RecoveryFolder());
// Removes one copy and its folder.
void DiscardRecoveryCopy(const QString &Folder);

// Holds one copy for this process while it is offered and restored, so that
// two starts offering at once never both take it: an exclusive flock(2) on
// the copy's folder, released when the claim ends (also when the process
// dies). A copy another start holds, or one removed meanwhile, is not taken.
class TRecoveryClaim
{
public:
    explicit TRecoveryClaim(const TRecoveryCopy &Copy);
    ~TRecoveryClaim();
    TRecoveryClaim(const TRecoveryClaim &) = delete;
    TRecoveryClaim &operator=(const TRecoveryClaim &) = delete;

    // The copy as read once it was held; none when it was not taken.
    const std::optional<TRecoveryCopy> &Copy() const { return m_copy; }
    // Removes the held copy and its folder (No, or once Yes has restored it).
    void Discard();

private:
    int m_fd = -1;
    std::optional<TRecoveryCopy> m_copy;
};
