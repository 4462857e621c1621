#pragma once

#include "storage/FileStream.h"
#include "values/FormatSettings.h"

#include <QString>

class EInOutError;

// File, folder and path routines that saving and loading rely on. Failures
// of file operations raise EFOpenError / EFCreateError (FileStream.h, which also holds the whole-file copies and the backup copy) or
// EInOutError, each with the system's errno. The routines read regular files
// only (OpenRegularFile), and replace a file by writing its new content beside
// it (TDRVFileStream's fmCreate), so a failed replacement leaves the file as it
// was; only AppendFileWithSeparator writes into its file.

// Renames FileName to the same name with Extension (".bak"), replacing an
// older file of that name. False when the rename fails.
bool BackupToExt(const QString &FileName, const QString &Extension);

// Creates DestFolder with its parents and copies every file of SourceFolder
// whose name matches the wildcard Mask ("*.vex") with CopyFileKeepDate.
void CopyFilesByMask(const QString &SourceFolder, const QString &DestFolder, const QString &Mask);
// Appends one Separator byte and then the whole of Source to Dest.
void AppendFileWithSeparator(const QString &Dest, const QString &Source, char Separator);

// True when a file can be created in Path's folder (a trial file is created
// exclusively and deleted).
bool CanCreateFileIn(const QString &Path);
// True when GetFileOpenState gives -1 or -4.
bool CanWriteFile(const QString &Path);
// -4 the file does not exist; -1 it opens for reading and writing; -2 access
// denied; -3 another process holds it (a flock(2) lock); any other failure
// gives its errno.
int GetFileOpenState(const QString &Path);
// The message of an input/output error by its errno ("File not found", "File
// access denied", ...), else the error's own message.
QString InOutErrorText(const EInOutError &Error);

// Path shortened to at most MaxLength characters where possible: the leading
// folders give way one by one to "...", then the drive, then the folder part;
// once shortening starts the name is cut at its first full stop and its last
// extension kept ("my.data.vex" becomes "my.vex"). Works on "/" paths and on
// "\" paths with drive letters.
QString ShortenPath(const QString &Path, int MaxLength);

// The per-user folder for temporary files: <temp>/vexlor-<uid>, mode 0700,
// created when missing and refused when it is not a folder of this user.
QString UserTempFolder();
// A new, empty, unique file "~DRV<unique>.tmp" in UserTempFolder(), created
// exclusively with mode 0600; the caller deletes it.
QString MakeTempFileName();

// The file name without folder and last extension.
QString FileNameNoExt(const QString &Path);
// A date-time serial as text: the long date, then the long time unless the
// time is midnight.
QString LongDateTimeToStr(double DateTime, const FormatSettings &Format = FormatSettings::System());
// True when Path begins with two separators ("\\server\share") and holds
// fewer than four.
bool IsUNCRoot(const QString &Path);
// The absolute, clean form of Path, every component checked to exist; raises
// EInOutError "Path %s does not exist!" for the first that does not.
QString ExpandLongPath(const QString &Path);

// True when the first bytes of the file (up to 10,000, the last of them not
// counted) hold no CR. An empty file aborts silently (SilentAbort) when Quiet,
// else raises EInOutError "File %s is empty (length is zero bytes)".
bool IsLFOnlyTextFile(const QString &FileName, bool Quiet);
// Rewrites an LF-only text file with CR LF line ends: a CR goes before every
// LF that does not already follow one. Nothing happens to a file with a CR
// near its start. The new content replaces the file in one rename.
void ConvertLFToCRLF(const QString &FileName);

// The file's modification time as a local date-time serial; 0 when the file
// does not exist.
double GetFileDateTime(const QString &FileName);
// The per-user data folder: <user data>/Dravikon, then the application's
// name unless MakerOnly; created when missing.
QString GetUserDataFolder(bool MakerOnly);
// FileName when it exists, else its file name in ReferenceFile's folder, else
// (paths with drive letters) FileName on ReferenceFile's drive: the first
// that exists is stored in FileName and gives true; none gives false.
bool LocateMovedFile(QString &FileName, const QString &ReferenceFile);
// "%.2f KB" up to 1,048,576 bytes, "%.2f GB" above 1,073,741,824, else MB.
QString FileSizeText(qint64 Size, const FormatSettings &Format = FormatSettings::System());
