#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QIODevice;

// The byte layout of a desktop (workspace) file, little-endian, no padding:
//   13 bytes  short string: length byte 12, then "VEX2 Desktop"
//    1        status window saved (always 1)
//    1        results saved        2  results pages (0 when not saved)
//    1        graphs saved         2  graph pages minus 1 (0 when not saved)
//    1        data editor saved    1  notepad saved
//    2        window states stored (status window plus one per flag set)
//    2        format version
// then the data file's path (string), the status window's state, the data
// editor's state, the notes (string list), the notepad's, the graphs
// window's and the results window's states (each when its flag is set), the
// window order (one class name per saved window, back to front) and the data
// file's date as an 8-byte date-time serial (0 when the file was missing).
// Strings and lists are in the form of the stream routines.
namespace DesktopFile {
inline const QString Signature = QStringLiteral("VEX2 Desktop");
inline constexpr int SignatureBytes = 13;
inline constexpr int HeaderBytes = 26;
inline constexpr std::uint16_t FormatVersion = 7;
// Bytes of the data file's date that end the file.
inline constexpr int DateBytes = 8;
inline const QString Extension = QStringLiteral(".vdk");
inline const QString BackupExtension = QStringLiteral(".~vd");
} // namespace DesktopFile

struct TDesktopHeader
{
    bool StatusSaved = true;
    bool ResultsSaved = false;
    std::uint16_t ResultsPages = 0;
    bool GraphsSaved = false;
    std::uint16_t GraphPagesLess1 = 0;
    bool EditorSaved = false;
    bool NotepadSaved = false;
    std::uint16_t WindowCount = 1;
    std::uint16_t Version = DesktopFile::FormatVersion;

    // The status window plus one per saved window.
    std::uint16_t CountedWindows() const;
    // Window states, results pages and graph pages less one: the steps of the
    // progress bar while the desktop is written or read.
    int ProgressTotal() const;
};

void WriteDesktopHeader(QIODevice &Stream, const TDesktopHeader &Header);
// False (nothing more read) when the stream does not begin with the 13-byte
// signature or holds fewer than 26 bytes: not a desktop file. A flag byte
// other than 0 or 1 raises EVexDataCorrupt.
bool ReadDesktopHeader(QIODevice &Stream, TDesktopHeader &Header);

// The window order: the settings keys (class names) of the saved windows,
// back to front, so that bringing each to the front in turn rebuilds the
// stacking; then the data file's date.
void WriteDesktopTail(QIODevice &Stream, const QStringList &WindowOrder, double DataDate);
// Reads the names up to the last 8 bytes and the date from those, whatever
// number of windows the restore made: a file written by another program, or
// with windows that were not restored, still gives the right date. A name
// that runs into the date raises EVexDataCorrupt.
void ReadDesktopTail(QIODevice &Stream, QStringList &WindowOrder, double &DataDate);

// True when the extension, lower-cased and cut to four characters with its
// dot, is ".vdk".
bool IsDesktopFileName(const QString &FileName);

// The header check and the data path of a desktop file, for the file
// dialogs' preview: the path as stored, found where LocateMovedFile finds
// it. Reads regular files only and never raises: false for anything that is
// not a readable desktop file.
bool ReadDesktopDataFile(const QString &FileName, QString &DataPath);
