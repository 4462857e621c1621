#pragma once

#include "datalib/DataLibrary.h"

#include <QByteArray>

#include <cstdio>

// The readers and writers behind DataLibrary.h, one per family. The database
// writers write through the descriptor they are given (the new file of the
// safe save, open for reading and writing), never by a name, and leave it
// open.
namespace DataLibFormats {

// The database readers hand on the fields, then one record at a time.
void ReadDBase(const QString &FileName, const TLibFieldsSink &OnFields, const TLibRecordSink &OnRecord);
// Warnings: what the file could not hold as it was, one text per variable.
void WriteDBase(int Fd, const std::vector<TLibField> &Fields, std::int32_t RecordCount,
                const TLibRecordSource &Records, QStringList &Warnings);

void ReadParadox(const QString &FileName, const TLibFieldsSink &OnFields, const TLibRecordSink &OnRecord);
// TableName: the name the table's header holds (the target's base name).
void WriteParadox(int Fd, const QString &TableName, const std::vector<TLibField> &Fields,
                  std::int32_t RecordCount, const TLibRecordSource &Records, QStringList &Warnings);

TLibContent ReadLotusFamily(const QString &FileName, int Sheet);
// Fields.size() columns and RecordCount + 1 rows, checked by the caller.
QByteArray LotusFamilyBytes(TDataFileType FileType, const std::vector<TLibField> &Fields, std::int32_t RecordCount,
                            const TLibRecordSource &Records);

// The unsigned little-endian number of Size bytes at At (Bytes holds them).
quint32 LittleEndian(const QByteArray &Bytes, int At, int Size);

// The whole file, refused beyond DataLibBounds::MaxFileBytes.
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
// EDataLibError "The <What> could not be written. <reason> Nothing was
// exported.", the reason "The disk is full." for a full disk, a quota or a
// file-size limit (and an unknown Error 0), else the system's text of Error.
[[noreturn]] void ThrowWriteError(const QString &What, int Error);
// A stream of its own over a copy of the descriptor Fd, at the start of the
// file (emptied first when Truncate), for reading and writing; nullptr with
// errno on failure. Closing the stream leaves Fd open.
std::FILE *OpenDescriptor(int Fd, bool Truncate);
// The size of the file open as Fd; -1 when unknown.
qint64 DescriptorSize(int Fd);
// "The value of record %2 in field "%1" ..." for a value wider than its field.
[[noreturn]] void ThrowValueTooWide(const TLibField &Field, std::int32_t Record, const QString &Format);

} // namespace DataLibFormats
