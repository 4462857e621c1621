#pragma once

#include <QString>
#include <QStringList>

// The update-information file the maker's web server publishes (plain text):
//   line 1  "NewVer:" and the newest version (every blank in it removed)
//   line 2  present, not used
//   line 3  "Download:" and the address of the installer, as it stands
//   line 4… the release notes
// The keys are matched case-sensitively at the start of their lines.
namespace UpdateInfoKeys {
inline const QString NewVer = QStringLiteral("NewVer:");
inline const QString Download = QStringLiteral("Download:");
} // namespace UpdateInfoKeys

struct TUpdateInfo
{
    QString NewVersion;
    QString DownloadAddress;
    // The lines after the third, as they stand.
    QStringList ReleaseNotes;
};

// Splits a fetched text into lines (CR LF, LF or CR).
QStringList SplitInfoLines(const QString &Text);
// Reads Lines into Info; false for fewer than three lines or a line 1 or 3
// that does not begin with its key.
bool ParseUpdateInfo(const QStringList &Lines, TUpdateInfo &Info);

// True when version A is older than version B. Two numbers (read with "."
// whatever the locale, so 10.0 is newer than 9.5 and 4.1 equals 4.10) compare
// as numbers; anything else compares as text, ignoring case, in the order of
// the user's locale.
bool VersionIsLower(const QString &A, const QString &B);

// The installer's file name: the part of the address after its last "/", the
// whole address when it has none.
QString DownloadFileNameOf(const QString &Address);
// False for a name that cannot be a plain file of the chosen folder: empty,
// "." or "..", or holding a control character, "/" or "\".
bool IsSafeDownloadName(const QString &Name);
// The name the installer is saved under, made from the name the server
// gives (already IsSafeDownloadName): only ASCII letters, digits, "." and
// "-" stay, every run of other characters becomes one "-", leading dots and
// dashes go (no hidden file, nothing read as an option), at most 100
// characters; "update" when nothing is left.
QString MadeDownloadName(const QString &Name);
// Moves the verified download at TempPath to Target, which must not exist
// (nothing is replaced and no link at Target is followed); a hard link when
// both lie on one file system, else a copy. TempPath is deleted in every
// case, and so is a partial copy; false with Error when Target was not made.
bool PlaceDownload(const QString &TempPath, const QString &Target, QString &Error);
// Name with "(N)" before its last suffix: setup.exe gives setup(1).exe,
// vexlor-4.1.tar.gz gives vexlor-4.1.tar(1).gz, a name without a suffix
// gets "(N)" at its end.
QString NumberedDownloadName(const QString &Name, int N);
// Folder/Name, or the first Folder/NumberedDownloadName(Name, n) (n = 1, 2,
// …) that does not exist, also counting "<path>.part" as taken.
QString UniqueDownloadPath(const QString &Folder, const QString &Name);
