/*
 * Carries the shared layer between callers and the per-format readers and writers: it picks the
 * reader or writer by file type, checks limits, turns low-level failures into the module's own
 * errors and holds the byte, date and descriptor helpers those formats use. A database read loads
 * the whole file into one byte array, then passes fields and records to the caller's sinks. A
 * write checks the limits first, opens the new file, lets one writer fill it through its
 * descriptor and commits last. Warnings are gathered locally and reach the caller's list only when
 * the whole operation succeeds. PX_boot and PX_shutdown run only for the outermost pair of nested
 * load and free calls.
 */
#include "datalib/DataLibrary.h"

#include "datalib/DataLibFormats.h"

#include "storage/FileStream.h"
#include "text/CodePages.h"
#include "text/Text8Codec.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// pxlib's header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Nesting depth of LoadDataLibrary calls not yet matched by FreeDataLibrary; pxlib is booted while
// it is above zero.
int g_libraryLevel = 0;

// Returns a reference to one function-local static, so the setter and RunCheckedHook work on the
// same object, built on first use.
std::function<void(const QString &)> &CheckedHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// Pads to at least two digits with a leading zero: 7 gives "07", while a longer number keeps its
// full length.
QString Pad2(int Value)
{
    return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0'));
}

// Rows, columns, fields and lengths each format can hold; a data set beyond
// them is refused before anything is written.
void CheckLimits(TDataFileType FileType, const std::vector<TLibField> &Fields, std::int32_t RecordCount)
{
    const int fields = int(Fields.size());
    auto refuse = [](const QString &Text) { throw EDataLibError(Text + QStringLiteral(" Nothing was exported.")); };
    switch (FileType) {
    case dftLotus12:
    case dftSymphony:
    case dftQuattro: {
        // These row limits include the row of names, which is why the check below adds one to the
        // record count and the message subtracts one from the limit.
        const int rows = FileType == dftQuattro ? DataLibLimits::QuattroRows : DataLibLimits::LotusRows;
        const QString name = FileType == dftQuattro   ? QStringLiteral("A Quattro worksheet")
                             : FileType == dftLotus12 ? QStringLiteral("A Lotus 1-2-3 worksheet")
                                                      : QStringLiteral("A Symphony worksheet");
        // The count is widened to 64 bits before adding one, because the largest 32-bit record
        // count would otherwise overflow and could slip past the limit.
        if (qint64(RecordCount) + 1 > rows || fields > DataLibLimits::SheetColumns)
            refuse(QStringLiteral("%1 holds at most %2 cases (below the row of names) and %3 variables; the data set "
                                  "has %4 cases and %5 variables.")
                       .arg(name)
                       .arg(rows - 1)
                       .arg(DataLibLimits::SheetColumns)
                       .arg(RecordCount)
                       .arg(fields));
        break;
    }
    case dftDBase34:
    case dftParadox: {
        const bool dbase = FileType == dftDBase34;
        const int most = dbase ? DataLibLimits::DBaseFields : DataLibLimits::ParadoxFields;
        if (fields > most)
            refuse(QStringLiteral("A %1 file holds at most %2 fields; the data set has %3 variables.")
                       .arg(dbase ? QStringLiteral("dBase III") : QStringLiteral("Paradox"))
                       .arg(most)
                       .arg(fields));
        break;
    }
    default:
        // dftLotus35 also ends up here: it has a reader, but no writer.
        throw EDataLibError(QStringLiteral("File type %1 is not written by the data-transfer writers").arg(int(FileType)));
    }
    if (Fields.empty())
        refuse(QStringLiteral("The data set has no variables."));
    // A number needs more width than decimals: width 5 with 4 decimals passes, width 5 with 5 is
    // refused. For other types only the width range and non-negative decimals count.
    for (const TLibField &f : Fields)
        if (f.Width < 1 || f.Width > DataLibLimits::FieldWidth || f.Decimals < 0 ||
            (f.Type == TLibVarType::Number && f.Decimals >= f.Width))
            refuse(QStringLiteral("The field \"%1\" has width %2 and %3 decimals, which the file cannot hold.")
                       .arg(f.Name)
                       .arg(f.Width)
                       .arg(f.Decimals));
}

// Decides two things: the wording in ThrowWriteError, and whether WriteDataLibraryFile replaces a
// create error or lets it through unchanged.
bool IsDiskFull(int Error)
{
    return Error == ENOSPC || Error == EDQUOT || Error == EFBIG;
}

QString FormatNameOf(TDataFileType FileType)
{
    switch (FileType) {
    case dftDBase34:
        return QStringLiteral("dBase file");
    case dftParadox:
        return QStringLiteral("Paradox table");
    case dftQuattro:
        return QStringLiteral("Quattro worksheet");
    case dftSymphony:
        return QStringLiteral("Symphony worksheet");
    default:
        return QStringLiteral("Lotus worksheet");
    }
}

} // namespace

// Sets no Text, so DisplayText formats the number itself; a reader that wants the file's own
// digits shown has to fill Text as well.
TLibValue TLibValue::OfNumber(double Value)
{
    TLibValue v;
    v.Missing = false;
    v.Type = TLibVarType::Number;
    v.Number = Value;
    return v;
}

TLibValue TLibValue::OfText(const QString &Value)
{
    TLibValue v;
    v.Missing = false;
    v.Type = TLibVarType::Text;
    v.Text = Value;
    return v;
}

// Serves both Date and Time values, which share the Date member; Type decides which of its parts
// DisplayText shows.
TLibValue TLibValue::OfDate(const TLibDate &Value, TLibVarType Type)
{
    TLibValue v;
    v.Missing = false;
    v.Type = Type;
    v.Date = Value;
    return v;
}

QString TLibValue::DisplayText() const
{
    if (Missing)
        return QString();
    switch (Type) {
    // Without stored digits the number is shown with six significant digits, so 1234567 becomes
    // "1.23457e+06".
    case TLibVarType::Number:
        // Database numbers keep the file's own digits.
        return Text.isEmpty() ? QString::asprintf("%g", Number) : Text;
    // Month first, with the year unpadded: 7 March 1999 gives "03/07/1999".
    case TLibVarType::Date:
        // Months 1-12: the date reads back as the same day.
        return QStringLiteral("%1/%2/%3").arg(Pad2(Date.Month), Pad2(Date.Day)).arg(Date.Year);
    case TLibVarType::Time:
        return QStringLiteral("%1:%2:%3").arg(Pad2(Date.Hour), Pad2(Date.Minute), Pad2(Date.Second));
    case TLibVarType::Text:
        break;
    }
    return Text;
}

// A row may hold more cells than there are fields, so the widest of both counts: 3 fields and a
// row of 5 cells give 5.
int TLibContent::ColumnCount() const
{
    size_t n = Fields.size();
    for (const TLibRow &r : Rows)
        n = std::max(n, r.size());
    return int(n);
}

void LoadDataLibrary()
{
    // The old value is tested, so only the step from 0 to 1 boots pxlib and nested calls just
    // raise the count.
    if (g_libraryLevel++ == 0)
        PX_boot();
}

void FreeDataLibrary()
{
    // An unmatched call leaves the count at 0. Were it to drop to -1, the next LoadDataLibrary
    // would not see 0 and would skip PX_boot.
    if (g_libraryLevel > 0 && --g_libraryLevel == 0)
        PX_shutdown();
}

bool IsDataLibSpreadsheet(TDataFileType FileType)
{
    return FileType == dftLotus12 || FileType == dftLotus35 || FileType == dftQuattro || FileType == dftSymphony;
}

bool IsDataLibDatabase(TDataFileType FileType)
{
    return FileType == dftDBase34 || FileType == dftParadox;
}

// Database files are collected in memory through the record sinks, worksheets come complete from
// ReadLotusFamily. Sheet matters only for worksheets. An exception discards whatever was collected
// so far.
TLibContent ReadDataLibraryFile(const QString &FileName, TDataFileType FileType, int Sheet)
{
    TDataLibraryScope library;
    try {
        switch (FileType) {
        case dftDBase34:
        case dftParadox: {
            TLibContent content;
            content.IsDatabase = true;
            ReadDataLibraryRecords(
                FileName, FileType,
                [&](const std::vector<TLibField> &Fields, std::int32_t) { content.Fields = Fields; },
                [&](const TLibRow &Record) { content.Rows.push_back(Record); }, &content.Warnings);
            return content;
        }
        case dftLotus12:
        case dftLotus35:
        case dftQuattro:
        case dftSymphony:
            return DataLibFormats::ReadLotusFamily(FileName, Sheet);
        default:
            break;
        }
    } catch (const std::bad_alloc &) {
        // The libraries behind the readers allocate as the file asks.
        throw EDataLibError(QStringLiteral("The file \"%1\" is too large for the memory available.").arg(FileName));
    }
    // Reached only by file types the switch does not know, since the handled cases return.
    throw EDataLibOpenError(QStringLiteral("File type %1 is not read by the data-transfer readers").arg(int(FileType)));
}

// Lets a caller load the file once and hand the same bytes to the ReadDataLibraryRecords overload
// that takes a table, so separate passes see identical content.
QByteArray LoadDataLibraryTable(const QString &FileName)
{
    try {
        return DataLibFormats::ReadWholeFile(FileName);
    } catch (const std::bad_alloc &) {
        throw EDataLibError(QStringLiteral("The file \"%1\" is too large for the memory available.").arg(FileName));
    }
}

void ReadDataLibraryRecords(const QString &FileName, TDataFileType FileType, const TLibFieldsSink &OnFields,
                            const TLibRecordSink &OnRecord, QStringList *Warnings)
{
    // Checked before loading, so an unsupported type is refused without opening the file.
    if (!IsDataLibDatabase(FileType))
        throw EDataLibOpenError(QStringLiteral("File type %1 is not a database file type").arg(int(FileType)));
    ReadDataLibraryRecords(FileName, LoadDataLibraryTable(FileName), FileType, OnFields, OnRecord, Warnings);
}

void ReadDataLibraryRecords(const QString &FileName, const QByteArray &Table, TDataFileType FileType,
                            const TLibFieldsSink &OnFields, const TLibRecordSink &OnRecord, QStringList *Warnings)
{
    // The sinks run inside the try block below, so running out of memory while the caller stores a
    // record is reported as a file too large, just like a failure in the reader.
    TDataLibraryScope library;
    QStringList warnings;
    try {
        switch (FileType) {
        case dftDBase34:
            DataLibFormats::ReadDBase(FileName, Table, OnFields, OnRecord, warnings);
            break;
        case dftParadox:
            DataLibFormats::ReadParadox(FileName, Table, OnFields, OnRecord, warnings);
            break;
        default:
            throw EDataLibOpenError(QStringLiteral("File type %1 is not a database file type").arg(int(FileType)));
        }
    } catch (const std::bad_alloc &) {
        throw EDataLibError(QStringLiteral("The file \"%1\" is too large for the memory available.").arg(FileName));
    }
    // Not reached when a reader or sink throws, so the caller's list then stays as it was; a null
    // pointer means the caller does not want the warnings.
    if (Warnings)
        *Warnings << warnings;
}

void WriteDataLibraryFile(const QString &FileName, TDataFileType FileType, const std::vector<TLibField> &Fields,
                          std::int32_t RecordCount, const TLibRecordSource &Records, QStringList *Warnings)
{
    // Must stay ahead of the stream: a data set that breaks a limit is then refused before any
    // output file is created.
    CheckLimits(FileType, Fields, RecordCount);
    TDataLibraryScope library;
    // Every writer writes through the descriptor of the new file the safe
    // save made; nothing reopens it by a name that could be swapped.
    TDRVFileStream out(FileName, fmCreate);
    QStringList warnings;
    try {
        switch (FileType) {
        case dftDBase34:
            DataLibFormats::WriteDBase(out.Handle(), Fields, RecordCount, Records, warnings);
            break;
        case dftParadox:
            // Only the last extension is removed, so "sales.2020.db" gives the table name
            // "sales.2020".
            DataLibFormats::WriteParadox(out.Handle(), QFileInfo(FileName).completeBaseName(), Fields, RecordCount,
                                         Records, warnings);
            break;
        default: {
            // A worksheet is built completely in memory and written in one go, so an error while
            // fetching records comes before its first byte is written.
            const QByteArray bytes = DataLibFormats::LotusFamilyBytes(FileType, Fields, RecordCount, Records);
            WriteAll(out, bytes.constData(), bytes.size(), FileName);
            break;
        }
        }
        // Runs only after the writer has returned normally. It sits inside the try block so that a
        // disk filling up at this point gets the same message as one filling up during the write.
        out.Commit();
    } catch (const EInOutError &e) {
        DataLibFormats::ThrowWriteError(FormatNameOf(FileType), e.code());
    } catch (const EFCreateError &e) {
        // A file that cannot be made or placed is the save's own message;
        // one cut short by the disk is the writers' message.
        if (!IsDiskFull(e.code()))
            throw;
        DataLibFormats::ThrowWriteError(FormatNameOf(FileType), e.code());
    }
    if (Warnings)
        *Warnings << warnings;
}

namespace DataLibReaderTest {

// Replaces the hook set before; an empty function switches it off, as RunCheckedHook tests for one
// before calling.
void SetCheckedHook(std::function<void(const QString &FileName)> Hook)
{
    CheckedHook() = std::move(Hook);
}

} // namespace DataLibReaderTest

// Gives one name per input, in the same order, unique without regard to case. Names are trimmed,
// and a blank one becomes "F" plus its position from 1. With MaxLength 10, "Temperature1" and
// "Temperature2" become "Temperatur" and "Temperat_2".
QStringList FieldNamesFor(const QStringList &Names, int MaxLength)
{
    QStringList result;
    QSet<QString> taken;
    for (int i = 0; i < Names.size(); ++i) {
        QString base = Names[i].trimmed();
        if (base.isEmpty())
            base = QStringLiteral("F%1").arg(i + 1);
        QString name = base.left(MaxLength);
        // Each try cuts the full base again to make room for the suffix, so suffixes do not pile
        // up and "_10" simply takes one more character than "_9".
        for (int n = 2; taken.contains(name.toUpper()); ++n) {
            const QString suffix = QStringLiteral("_%1").arg(n);
            name = base.left(MaxLength - suffix.size()) + suffix;
        }
        taken.insert(name.toUpper());
        result << name;
    }
    return result;
}

namespace DataLibFormats {

void RunCheckedHook(const QString &FileName)
{
    if (CheckedHook())
        CheckedHook()(FileName);
}

// Goes from the highest byte down, shifting the earlier ones up: bytes 34 12 (hex) give 12, then
// 1234. The quint8 cast matters where char is signed, as a byte from 80 (hex) up would otherwise
// fill the upper bits with ones.
quint32 LittleEndian(const QByteArray &Bytes, int At, int Size)
{
    quint32 v = 0;
    for (int i = Size - 1; i >= 0; --i)
        v = (v << 8) | quint8(Bytes[At + i]);
    return v;
}

void OpenRegular(QFile &File, const QString &FileName)
{
    int fd = -1;
    try {
        fd = OpenRegularFile(FileName, O_RDONLY);
    } catch (const EFOpenError &e) {
        throw EDataLibOpenError(e.message());
    }
    // On success File owns the descriptor and closes it. On failure it does not, so it is closed
    // here by hand.
    if (!File.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EDataLibOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    }
}

// The page to read with is settled once here, while the named page is kept so that AddWarnings can
// tell whether Windows-1252 had to stand in for it.
TFileTexts::TFileTexts(const QString &FileName, int CodePage)
    : m_fileName(FileName), m_codePage(CodePage),
      m_readAs(CodePages::IsHeld(CodePage) ? CodePage : CodePages::Windows1252)
{
}

// The UTF-8 test applies to each text by itself, so one file without a named code page can have
// some texts read as UTF-8 and others as Windows-1252.
QString TFileTexts::Decode(const QByteArray &Bytes)
{
    // Without a named code page a text is read as any 8-bit text is.
    if (m_codePage == 0 && Text8::IsMultiByteUtf8(Bytes))
        return QString::fromUtf8(Bytes);
    return CodePages::Decode(Bytes, m_readAs, &m_unmapped);
}

// Call it after the last Decode, since m_unmapped is only known once the texts have been read.
void TFileTexts::AddWarnings(QStringList &Warnings) const
{
    if (m_codePage != 0 && m_readAs != m_codePage)
        Warnings << QStringLiteral("The file \"%1\" names code page %2, which cannot be read here; its texts were "
                                   "read as Windows-1252.")
                        .arg(m_fileName)
                        .arg(m_codePage);
    if (m_unmapped)
        Warnings << QStringLiteral("Some texts of the file \"%1\" hold bytes that code page %2 does not define; "
                                   "they were read as \"\uFFFD\".")
                        .arg(m_fileName)
                        .arg(m_readAs);
}

// Lists the variable's source name where there is one, as that is the name the user knows, though
// the test is on the field name that gets written.
void AddNameWarning(const std::vector<TLibField> &Fields, const QString &File, QStringList &Warnings)
{
    QStringList lossy;
    for (const TLibField &f : Fields)
        if (!Text8::FitsWindows1252(f.Name))
            lossy << (f.SourceName.isEmpty() ? f.Name : f.SourceName);
    if (lossy.isEmpty())
        return;
    const QString names = QStringLiteral("\"%1\"").arg(lossy.join(QStringLiteral("\", \"")));
    // All three texts are filled in by a single arg call, so a variable name containing "%2" is
    // not mistaken for a placeholder.
    Warnings << QStringLiteral("%1 hold%2 characters that a %3 in code page Windows-1252 cannot hold; they were "
                               "written as \"?\".")
                    .arg(lossy.size() == 1 ? QStringLiteral("The name of variable ") + names
                                           : QStringLiteral("The names of variables ") + names,
                         lossy.size() == 1 ? QStringLiteral("s") : QString(), File);
}

QByteArray ReadWholeFile(const QString &FileName)
{
    QFile file;
    OpenRegular(file, FileName);
    const QString tooLarge = QStringLiteral("The file \"%1\" is too large to import.").arg(FileName);
    if (file.size() > DataLibBounds::MaxFileBytes)
        throw EDataLibError(tooLarge);
    // Read to its end, whatever size it had at the open: a file its owner
    // lengthens meanwhile is refused at the bound, not read without end.
    QByteArray bytes;
    // Only a hint that saves regrowing the array; the loop below does not rely on this size.
    bytes.reserve(qsizetype(file.size()));
    QByteArray chunk(qsizetype(FileCopyChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got < 0)
            throw EDataLibOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, file.errorString()));
        if (got == 0)
            return bytes;
        // Tested before appending, so the array never passes the bound; a file of exactly
        // MaxFileBytes is still accepted.
        if (bytes.size() + got > DataLibBounds::MaxFileBytes)
            throw EDataLibError(tooLarge);
        bytes.append(chunk.constData(), qsizetype(got));
    }
}

// The day count plus the time as a fraction of a day: 1900-01-01 18:00 gives 2.75. An invalid date
// counts as day 0, so a bare time of 12:00 gives 0.5.
double DateSerial(const TLibDate &Date)
{
    static const QDate origin(1899, 12, 30);
    const QDate day(Date.Year, Date.Month, Date.Day);
    const double days = day.isValid() ? double(origin.daysTo(day)) : 0.0;
    return days + (Date.Hour * 3600.0 + Date.Minute * 60.0 + Date.Second) / 86400.0;
}

TLibDate DateOfSerial(double Serial)
{
    static const QDate origin(1899, 12, 30);
    TLibDate d;
    // Rounds down rather than towards zero, so the time part is not negative: -0.25 splits into
    // day -1 and 0.75, which is 1899-12-29 18:00.
    double whole = std::floor(Serial);
    qint64 seconds = std::llround((Serial - whole) * 86400.0);
    // Rounding to whole seconds can reach a full day: 1.999999 leaves 86399.9 seconds, which
    // rounds to 86400 and becomes midnight of day 2 instead of hour 24.
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += 1;
    }
    // Beyond this range the date parts keep their initial values and only the time is set.
    if (std::abs(whole) < 4.0e6) {
        const QDate day = origin.addDays(qint64(whole));
        d.Year = day.year();
        d.Month = day.month();
        d.Day = day.day();
    }
    d.Hour = int(seconds / 3600);
    d.Minute = int(seconds / 60 % 60);
    d.Second = int(seconds % 60);
    return d;
}

double LotusSerial(const TLibDate &Date)
{
    // 1900-03-01 in days since 1899-12-30.
    constexpr double firstAfterLeapDay = 61;
    // The time of day is dropped here; the result is a whole day number.
    const double days = std::floor(DateSerial(Date));
    // 1900-01-01 is day 2 and becomes 1, 1900-02-28 is day 60 and becomes 59, and 1900-03-01 stays
    // 61. Serial 60 is therefore never produced.
    return days < firstAfterLeapDay ? days - 1 : days;
}

// The reverse of LotusSerial for whole days, with any time fraction kept: 1 becomes 2, which is
// 1900-01-01, and 61 passes unchanged as 1900-03-01.
TLibDate DateOfLotusSerial(double Serial)
{
    // Serial 60, the fictitious 1900-02-29, reads as 1900-02-28.
    return DateOfSerial(Serial < 60 ? Serial + 1 : Serial);
}

void ThrowWriteError(const QString &What, int Error)
{
    const QString reason = Error == 0 || IsDiskFull(Error)
                               ? QStringLiteral("The disk is full.")
                               : QString::fromLocal8Bit(std::strerror(Error)) + QLatin1Char('.');
    throw EDataLibError(QStringLiteral("The %1 could not be written. %2 Nothing was exported.").arg(What, reason));
}

std::FILE *OpenDescriptor(int Fd, bool Truncate)
{
    const int flags = ::fcntl(Fd, F_GETFL);
    if (flags < 0)
        return nullptr;
    if (Truncate && ::ftruncate(Fd, 0) != 0)
        return nullptr;
    // Truncating does not move the file position, so it is reset separately; otherwise writing
    // would resume at the old offset and leave a gap of zeros before it.
    if (::lseek(Fd, 0, SEEK_SET) != 0)
        return nullptr;
    // The duplicate gives fclose a descriptor of its own to close, and the close-on-exec flag
    // keeps it out of programs started meanwhile.
    const int copy = ::fcntl(Fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return nullptr;
    // The mode has to match how Fd was opened, as fdopen refuses an update mode on a read-only
    // descriptor.
    std::FILE *file = ::fdopen(copy, (flags & O_ACCMODE) == O_RDONLY ? "rb" : "r+b");
    if (!file) {
        // close may overwrite errno, so the code from fdopen is saved and restored for the caller.
        const int code = errno;
        ::close(copy);
        errno = code;
    }
    return file;
}

std::FILE *OpenBytes(const QByteArray &Bytes)
{
    // fmemopen reads and never writes a buffer opened for reading.
    return ::fmemopen(const_cast<char *>(Bytes.constData()), size_t(Bytes.size()), "rb");
}

// Asks the open file and not its name. Bytes still waiting in a stdio buffer are not counted, so
// flush a stream before measuring what it wrote.
qint64 DescriptorSize(int Fd)
{
    struct stat info {};
    return ::fstat(Fd, &info) == 0 ? qint64(info.st_size) : -1;
}

// Record is printed as passed, so callers must give the case number the user would count.
void ThrowValueTooWide(const TLibField &Field, std::int32_t Record, const QString &Format)
{
    throw EDataLibError(QStringLiteral("Case %1 of variable \"%2\" does not fit its field of %3 characters in the %4 "
                                       "file. Nothing was exported.")
                            .arg(Record)
                            .arg(Field.SourceName.isEmpty() ? Field.Name : Field.SourceName)
                            .arg(Field.Width)
                            .arg(Format));
}

} // namespace DataLibFormats
