#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The unsaved work a stop signal (a logout, a shutdown) leaves behind: a copy
// of the data set and of the desktop (the windows, the results and graphs
// pages and the notes) in a folder of the user's data folder, and a manifest
// naming the files the work belongs to. The user's own files are never
// written by the stop; the next start offers the copy to open or discard.
struct TRecoveryCopy
{
    QString Folder;
    // The data set's own file ("" for data never saved) and the open
    // desktop's file ("" when none): the names the work takes back.
    QString DataFile;
    QString DesktopFile;
    // What was unsaved when the copy was made.
    bool DataModified = false;
    bool NotesModified = false;
    QDateTime Written;

    // The copies inside Folder; either may be missing (no data, no windows).
    QString DataCopy() const;
    QString DesktopCopy() const;
    bool HasDataCopy() const;
    bool HasDesktopCopy() const;
};

// <user data folder>/Recovery.
QString RecoveryFolder();

// Empties Folder (a copy left there is replaced) and makes it again, readable
// by its owner only; EVexError when it cannot be made.
void PrepareRecoveryFolder(const QString &Folder);
// Writes the manifest of Copy into Copy.Folder, last of all, by an atomic
// rename: a folder without a manifest holds no complete copy.
// EVexError when it cannot be written.
void WriteRecoveryManifest(const TRecoveryCopy &Copy);
// The complete copy in Folder; none when there is no manifest, or the
// manifest names no copy that exists.
std::optional<TRecoveryCopy> ReadRecoveryCopy(const QString &Folder = RecoveryFolder());
// Removes the copy and its folder.
void DiscardRecoveryCopy(const QString &Folder = RecoveryFolder());
