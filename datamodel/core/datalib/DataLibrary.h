#pragma once

#include "base/VexExceptions.h"
#include "exchange/DataFileType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// The reader and writer of Lotus, Quattro, Symphony, dBase and Paradox files.
// dBase goes through shapelib, Paradox through pxlib, the Lotus family is read
// through libwps and written by our own worksheet writer. The libraries are
// linked into the program, so there is nothing to load at run time.

// Column and field types: number, text, date and time (the codes the import
// and export use).
enum class TLibVarType : int { Number = 1, Text = 2, Date = 4, Time = 8 };

// A date or a time of day: year, month 1-12, day; hour, minute, second.
struct TLibDate
{
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// One value of a sheet cell or a record. Missing for an empty cell.
struct TLibValue
{
    bool Missing = true;
    TLibVarType Type = TLibVarType::Text;
    double Number = 0;
    QString Text;
    TLibDate Date;

    static TLibValue OfNumber(double Value);
    static TLibValue OfText(const QString &Value);
    static TLibValue OfDate(const TLibDate &Value, TLibVarType Type = TLibVarType::Date);
    // The text the import stores: numbers "%g", dates "mm/dd/yyyy", times
    // "hh:mm:ss", empty for missing.
    QString DisplayText() const;
};

using TLibRow = std::vector<TLibValue>;

// A field of a database file or a column to write.
struct TLibField
{
    QString Name;
    TLibVarType Type = TLibVarType::Number;
    int Width = 0;
    int Decimals = 0;
    // The variable the field holds, named in messages (Name when empty).
    QString SourceName;
};

// What a file holds. A spreadsheet: the sheet names and the rows of the
// sheet read, row 0 first (a row is as long as its last non-empty cell; a
// sheet with gaps has empty rows). A database: its fields and its records
// (deleted records are left out), every record as long as the field list.
struct TLibContent
{
    bool IsDatabase = false;
    QStringList SheetNames;
    int Sheet = 0;
    std::vector<TLibField> Fields;
    std::vector<TLibRow> Rows;
    // What the reader could not read as the file holds it, one text each
    // (bytes its code page leaves undefined, a code page without a table).
    QStringList Warnings;
    // Widest row.
    int ColumnCount() const;
};

// The reader's or writer's failure, with its text.
VEX_DECLARE_EXCEPTION(EDataLibError, EVexError);
// A file the reader cannot open or does not recognise.
VEX_DECLARE_EXCEPTION(EDataLibOpenError, EDataLibError);

namespace DataLibText {
// The reader's text when a file holds no columns or fields.
inline const QString ErrorReadingDictionary = QStringLiteral("Error reading dictionary");
} // namespace DataLibText

// What reading may allocate: a file holding more is refused as corrupt.
namespace DataLibBounds {
inline constexpr qint64 MaxFileBytes = qint64(1) << 30;
inline constexpr int MaxRows = 1048576;
inline constexpr int MaxColumns = 16384;
inline constexpr qint64 MaxCells = 4'000'000;
} // namespace DataLibBounds

// Brackets every import and export through the readers and writers. The
// libraries are linked, so loading cannot fail; the pair is kept so that
// library-wide set-up and tear-down (pxlib's) happen once per operation.
void LoadDataLibrary();
void FreeDataLibrary();
class TDataLibraryScope
{
public:
    TDataLibraryScope() { LoadDataLibrary(); }
    ~TDataLibraryScope() { FreeDataLibrary(); }
    TDataLibraryScope(const TDataLibraryScope &) = delete;
    TDataLibraryScope &operator=(const TDataLibraryScope &) = delete;
};

// Spreadsheet and database types the readers and writers take.
bool IsDataLibSpreadsheet(TDataFileType FileType);
bool IsDataLibDatabase(TDataFileType FileType);

// Reads FileName of FileType (Lotus 1-2 and 3-5, Quattro, Symphony, dBase
// III/IV, Paradox). Only a regular file is read: a pipe, a device or a
// folder raises EDataLibOpenError with the file stream's words. A database
// file is opened by its name once and read whole (LoadDataLibraryTable): its
// header is checked on those bytes and the library reads the same bytes, so
// neither a file put at the name meanwhile nor one rewritten in place is
// ever read. Sheet selects a spreadsheet's sheet (from 0; one beyond
// the last gives sheet 0). EDataLibOpenError when the file cannot be opened
// or read as that type, EDataLibError for a damaged file (with
// DataLibText::ErrorReadingDictionary when it holds no field or cell).
TLibContent ReadDataLibraryFile(const QString &FileName, TDataFileType FileType, int Sheet = 0);

// A database file (dftDBase34, dftParadox) read record by record, so that no
// copy of the whole file's values is held beside its bytes: OnFields gets the
// fields and the number of records the header lists (deleted ones included)
// before any record, OnRecord each record that is not deleted (as long as the
// field list; the row is reused for the next record). Failures as above; what
// could not be read as the file holds it is added to Warnings (when given).
//
// Texts and field names are read in the code page the file names: dBase's
// language-driver byte, the code page of a Paradox table's header. A byte
// that code page leaves undefined reads as U+FFFD, with one warning. A file
// that names none is read in Windows-1252 (a text that is well-formed
// multi-byte UTF-8 as UTF-8, as any 8-bit text without a named code page);
// one that names a code page without a table here (a multi-byte one) in
// Windows-1252, with a warning.
using TLibFieldsSink = std::function<void(const std::vector<TLibField> &Fields, std::int32_t ListedRecords)>;
using TLibRecordSink = std::function<void(const TLibRow &Record)>;
void ReadDataLibraryRecords(const QString &FileName, TDataFileType FileType, const TLibFieldsSink &OnFields,
                            const TLibRecordSink &OnRecord, QStringList *Warnings = nullptr);
// The same from Table, the bytes LoadDataLibraryTable gave for FileName (the
// name is for messages only): the file is not opened again.
void ReadDataLibraryRecords(const QString &FileName, const QByteArray &Table, TDataFileType FileType,
                            const TLibFieldsSink &OnFields, const TLibRecordSink &OnRecord,
                            QStringList *Warnings = nullptr);

// The whole of a database file, read through one open of its name: a regular
// file only (EDataLibOpenError with the file stream's words for a pipe, a
// device or a folder), at most DataLibBounds::MaxFileBytes (EDataLibError
// beyond, however the file grows meanwhile).
QByteArray LoadDataLibraryTable(const QString &FileName);

// Gives record Index (from 0) as one value per field. The dBase writer asks
// for every record twice (first to choose the decimals of its numbers).
using TLibRecordSource = std::function<void(std::int32_t Index, TLibRow &Record)>;

// Writes Fields and RecordCount records as FileType (dftLotus12 a Lotus 1-2-3
// .wks, dftQuattro a Quattro .wq1, dftSymphony a Symphony .wks, dftDBase34,
// dftParadox). Spreadsheets get the names in row 0 and record k in row k.
// The format's limits (rows, columns, fields, label and field lengths) are
// checked before anything is written, and every value is checked against its
// field: a value that does not fit raises EDataLibError naming the field and
// record (from 1). The file is made by the safe save (TDRVFileStream's
// fmCreate), written through its descriptor and put in FileName's place only
// when complete, so a failed write (a full disk included, with its own
// message "The disk is full.") leaves any old file as it was and nothing
// else; a read-only FileName is refused, and a replaced file's mode kept. dBase and Paradox write texts in the
// code page their header names (Windows-1252), a character outside it as
// "?"; dBase numbers get the decimals their values need, as far as the field
// width allows. What could not be kept is added to Warnings (when given), one
// text per variable and kind, for the caller to show after the export.
void WriteDataLibraryFile(const QString &FileName, TDataFileType FileType, const std::vector<TLibField> &Fields,
                          std::int32_t RecordCount, const TLibRecordSource &Records, QStringList *Warnings = nullptr);

namespace DataLibReaderTest {

// Called with the file name after the header of a dBase or Paradox file has
// been checked and before the library reads it; a test sets a hook that puts
// another file in its place or rewrites it, to see that the read keeps to the
// bytes checked. An empty hook (the default) does nothing.
void SetCheckedHook(std::function<void(const QString &FileName)> Hook);

} // namespace DataLibReaderTest

// Format limits.
namespace DataLibLimits {
inline constexpr int LotusRows = 2048;   // Lotus 1-2-3 and Symphony .wks
inline constexpr int QuattroRows = 8192; // Quattro .wq1
inline constexpr int SheetColumns = 256;
inline constexpr int LabelLength = 240;
inline constexpr int DBaseFields = 128;
inline constexpr int ParadoxFields = 255;
inline constexpr int DBaseNameLength = 10;
inline constexpr int ParadoxNameLength = 25;
inline constexpr int FieldWidth = 250;
} // namespace DataLibLimits

// Names cut to MaxLength characters and made unique by a number at the end
// ("Direction", "Directio_2"); empty names become "F" and the field number.
QStringList FieldNamesFor(const QStringList &Names, int MaxLength);
