#pragma once

#include "datalib/DataLibrary.h"

#include <QByteArray>

class QFile;

#include <cstdio>

// The readers and writers behind DataLibrary.h, one per family. The database
// writers write through the descriptor they are given (the new file of the
// safe save, open for reading and writing), never by a name, and leave it
// open.
namespace DataLibFormats {

// The database readers read Table, the whole file FileName names (read once
// by the caller; the name is for messages): they check its header on those
// bytes and hand the library a stream over the same bytes, so the library
// reads nothing the check did not see. They hand on the fields, then one
// record at a time; Warnings: what could not be read as the file holds it.
void ReadDBase(const QString &FileName, const QByteArray &Table, const TLibFieldsSink &OnFields,
               const TLibRecordSink &OnRecord, QStringList &Warnings);
// Warnings: what the file could not hold as it was, one text per variable.
void WriteDBase(int Fd, const std::vector<TLibField> &Fields, std::int32_t RecordCount,
                const TLibRecordSource &Records, QStringList &Warnings);

void ReadParadox(const QString &FileName, const QByteArray &Table, const TLibFieldsSink &OnFields,
                 const TLibRecordSink &OnRecord, QStringList &Warnings);

// The texts of a database file, read in the code page its header names, or
// (0: none named, or one without a table) in Windows-1252; a text without a
// named code page that is well-formed multi-byte UTF-8 is read as UTF-8.
class TFileTexts
{
public:
    TFileTexts(const QString &FileName, int CodePage);
    QString Decode(const QByteArray &Bytes);
    // One text per kind of loss, for the file's warnings.
    void AddWarnings(QStringList &Warnings) const;

private:
    QString m_fileName;
    int m_codePage = 0; // as named
    int m_readAs = 0;   // the code page read
    bool m_unmapped = false;
};

// TableName: the name the table's header holds (the target's base name).
void WriteParadox(int Fd, const QString &TableName, const std::vector<TLibField> &Fields,
                  std::int32_t RecordCount, const TLibRecordSource &Records, QStringList &Warnings);

TLibContent ReadLotusFamily(const QString &FileName, int Sheet);
// Fields.size() columns and RecordCount + 1 rows, checked by the caller.
QByteArray LotusFamilyBytes(TDataFileType FileType, const std::vector<TLibField> &Fields, std::int32_t RecordCount,
                            const TLibRecordSource &Records);

// Runs the hook DataLibReaderTest::SetCheckedHook set, if any.
void RunCheckedHook(const QString &FileName);

// The unsigned little-endian number of Size bytes at At (Bytes holds them).
quint32 LittleEndian(const QByteArray &Bytes, int At, int Size);

// Opens File (not yet open) on FileName for reading, a regular file only: a
// pipe, a device or a folder raises EDataLibOpenError with the file stream's
// words, as the workbook and text imports give them.
void OpenRegular(QFile &File, const QString &FileName);
// The whole file, read through one open of its name (OpenRegular), refused
// beyond DataLibBounds::MaxFileBytes however it grows meanwhile.
QByteArray ReadWholeFile(const QString &FileName);
// Days since 1899-12-30 and the parts of a date (proleptic Gregorian).
double DateSerial(const TLibDate &Date);
TLibDate DateOfSerial(double Serial);
// The date serials of Lotus-family worksheets: serial 1 is 1900-01-01 and
// serial 60 the 1900-02-29 that never was, so from 1900-03-01 (serial 61) on
// a serial counts days since 1899-12-30 and before it days since 1899-12-31
// (Gnumeric reads them so, negative serials included).
double LotusSerial(const TLibDate &Date);
TLibDate DateOfLotusSerial(double Serial);
// One warning naming the variables whose field names hold characters outside
// Windows-1252 (written as "?"); File names the kind ("dBase file").
void AddNameWarning(const std::vector<TLibField> &Fields, const QString &File, QStringList &Warnings);
// EDataLibError "The <What> could not be written. <reason> Nothing was
// exported.", the reason "The disk is full." for a full disk, a quota or a
// file-size limit (and an unknown Error 0), else the system's text of Error.
[[noreturn]] void ThrowWriteError(const QString &What, int Error);
// A stream of its own over a copy of the descriptor Fd, at the start of the
// file (emptied first when Truncate), for reading and writing (reading only
// when Fd is open only for reading); nullptr with errno on failure. Closing
// the stream leaves Fd open. The copy shares Fd's file position.
std::FILE *OpenDescriptor(int Fd, bool Truncate);
// A stream of its own for reading Bytes, which must outlive it and not
// change meanwhile; nullptr with errno on failure.
std::FILE *OpenBytes(const QByteArray &Bytes);
// The size of the file open as Fd; -1 when unknown.
qint64 DescriptorSize(int Fd);
// "The value of record %2 in field "%1" ..." for a value wider than its field.
[[noreturn]] void ThrowValueTooWide(const TLibField &Field, std::int32_t Record, const QString &Format);

} // namespace DataLibFormats
