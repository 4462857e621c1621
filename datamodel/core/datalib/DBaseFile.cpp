#include "datalib/DataLibFormats.h"

#include "text/Text8Codec.h"

#include <shapefil.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct TDbfCloser
{
    void operator()(DBFInfo *h) const { DBFClose(h); }
};
using TDbfHandle = std::unique_ptr<DBFInfo, TDbfCloser>;

// The code pages of dBase's language-driver bytes, as dbfread 2.0.7 lists
// them (dbfread/codepages.py); 0 for a byte that names none.
int CodePageOfDriver(quint8 Driver)
{
    static const struct
    {
        quint8 Driver;
        int CodePage;
    } drivers[] = {
        {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},   {0x09, 437},   {0x0A, 850},
        {0x0B, 437},   {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},   {0x11, 437},   {0x12, 850},
        {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},   {0x17, 865},   {0x18, 437},   {0x19, 437},
        {0x1A, 850},   {0x1B, 437},   {0x1C, 863},   {0x1D, 850},   {0x1F, 852},   {0x22, 852},   {0x23, 852},
        {0x24, 860},   {0x25, 850},   {0x26, 866},   {0x37, 850},   {0x40, 852},   {0x4D, 936},   {0x4E, 949},
        {0x4F, 950},   {0x50, 874},   {0x57, 1252},  {0x58, 1252},  {0x59, 1252},  {0x64, 852},   {0x65, 866},
        {0x66, 865},   {0x67, 861},   {0x6A, 737},   {0x6B, 857},   {0x78, 950},   {0x79, 949},   {0x7A, 936},
        {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256},  {0x96, 10007}, {0x97, 10029}, {0x98, 10006},
        {0xC8, 1250},  {0xC9, 1251},  {0xCA, 1254},  {0xCB, 1253},
    };
    for (const auto &d : drivers)
        if (d.Driver == Driver)
            return d.CodePage;
    return 0;
}

// The header's counts against the file (the whole of it, Table), before
// shapelib allocates by them; gives the code page the header names (0: none).
int CheckDBaseHeader(const QByteArray &Table, const QString &FileName)
{
    const qint64 size = Table.size();
    const QByteArray head = Table.left(32);
    if (head.size() < 32)
        throw EDataLibOpenError(QStringLiteral("The file \"%1\" is not a dBase file.").arg(FileName));
    const qint64 records = DataLibFormats::LittleEndian(head, 4, 4);
    const qint64 headerSize = DataLibFormats::LittleEndian(head, 8, 2);
    const qint64 recordSize = DataLibFormats::LittleEndian(head, 10, 2);
    if (headerSize < 33 || headerSize > size || recordSize < 1)
        throw EDataLibOpenError(QStringLiteral("The file \"%1\" is not a dBase file.").arg(FileName));
    if (headerSize < 65)
        throw EDataLibError(DataLibText::ErrorReadingDictionary);
    if (records * recordSize > size - headerSize)
        throw EDataLibError(QStringLiteral("The file \"%1\" is damaged: its header lists %2 records of %3 bytes, more "
                                           "than the file holds.")
                                .arg(FileName)
                                .arg(records)
                                .arg(recordSize));
    return CodePageOfDriver(quint8(head[29]));
}

// How a field's bytes are read.
enum class TDbfKind { Number, Date, Logical, Text };

TDbfKind KindOfField(DBFHandle h, int Field, TLibField &F, DataLibFormats::TFileTexts &Texts)
{
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    const DBFFieldType type = DBFGetFieldInfo(h, Field, name, &F.Width, &F.Decimals);
    F.Name = Texts.Decode(QByteArray(name).trimmed());
    switch (type) {
    case FTInteger:
    case FTDouble:
        F.Type = TLibVarType::Number;
        return TDbfKind::Number;
    case FTDate:
        F.Type = TLibVarType::Date;
        return TDbfKind::Date;
    case FTLogical:
        F.Type = TLibVarType::Text;
        return TDbfKind::Logical;
    default:
        F.Type = TLibVarType::Text;
        return TDbfKind::Text;
    }
}

// Logical fields read as the words booleans from workbooks and text read as;
// dBase's "?" and a blank are no value.
TLibValue LogicalValue(const QByteArray &Bytes)
{
    static const QString yes = QStringLiteral("TRUE");
    static const QString no = QStringLiteral("FALSE");
    if (Bytes.size() != 1)
        return TLibValue();
    switch (Bytes[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return TLibValue::OfText(yes);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return TLibValue::OfText(no);
    default:
        return TLibValue();
    }
}

void ReadValue(DBFHandle h, int Record, int Field, TDbfKind Kind, DataLibFormats::TFileTexts &Texts, TLibValue &V)
{
    V = TLibValue();
    const char *raw = DBFReadStringAttribute(h, Record, Field);
    if (!raw)
        return;
    const QByteArray bytes = QByteArray::fromRawData(raw, qsizetype(std::strlen(raw))).trimmed();
    switch (Kind) {
    case TDbfKind::Number: {
        // shapelib's null numbers are asterisks; a blank reads as no number.
        bool ok = false;
        const double number = bytes.toDouble(&ok);
        if (ok) {
            V = TLibValue::OfNumber(number);
            V.Text = QString::fromLatin1(bytes);
        }
        return;
    }
    case TDbfKind::Date: {
        TLibDate d;
        bool okYear = false, okMonth = false, okDay = false;
        if (bytes.size() == 8) {
            d.Year = bytes.left(4).toInt(&okYear);
            d.Month = bytes.mid(4, 2).toInt(&okMonth);
            d.Day = bytes.mid(6, 2).toInt(&okDay);
        }
        if (okYear && okMonth && okDay && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 && d.Day <= 31)
            V = TLibValue::OfDate(d);
        return;
    }
    case TDbfKind::Logical:
        V = LogicalValue(bytes);
        return;
    case TDbfKind::Text:
        if (!bytes.isEmpty())
            V = TLibValue::OfText(Texts.Decode(bytes));
        return;
    }
}

// The first failure of a write, close or flush shapelib makes, as errno
// (shapelib reports a failed record write only as a false answer, and a
// failed header write or close not at all). One writer runs at a time per
// thread.
thread_local int t_writeError = 0;

void NoteWriteError()
{
    if (t_writeError == 0)
        t_writeError = errno != 0 ? errno : EIO;
}

// The table shapelib works on: the writer's new file, open as a descriptor,
// or the bytes the reader checked. shapelib asks for it by the name
// OpenDbfName and gets a stream of its own over it, so the table is never
// opened by a name, and the reader's library reads no byte the check did not
// see. Any other name (the code-page file shapelib looks for beside a table)
// is not found: the reader takes the code page from the header's
// language-driver byte. One reader or writer runs at a time per thread.
struct TOpenTable
{
    int Fd = -1;
    const QByteArray *Bytes = nullptr;
};
thread_local TOpenTable t_openTable;
constexpr char OpenDbfName[] = "open.dbf";

class TOpenDbf
{
public:
    explicit TOpenDbf(int Fd) { t_openTable = {Fd, nullptr}; }
    // Bytes outlives the stream shapelib makes over them.
    explicit TOpenDbf(const QByteArray &Bytes) { t_openTable = {-1, &Bytes}; }
    ~TOpenDbf() { t_openTable = {}; }
    TOpenDbf(const TOpenDbf &) = delete;
    TOpenDbf &operator=(const TOpenDbf &) = delete;
};

SAFile TableOpen(const char *FileName, const char *Access)
{
    if (std::strcmp(FileName, OpenDbfName) != 0 || (t_openTable.Fd < 0 && !t_openTable.Bytes)) {
        errno = ENOENT;
        return nullptr;
    }
    if (t_openTable.Bytes) {
        // The checked bytes are read, never written.
        if (Access[0] != 'r' || std::strchr(Access, '+')) {
            errno = EACCES;
            return nullptr;
        }
        return reinterpret_cast<SAFile>(DataLibFormats::OpenBytes(*t_openTable.Bytes));
    }
    // "wb" makes the file anew; "rb+" opens it again to fill it.
    return reinterpret_cast<SAFile>(DataLibFormats::OpenDescriptor(t_openTable.Fd, Access[0] == 'w'));
}

// shapelib removes the code-page file beside the table it creates; the
// writer has none, and removes no name of the folder.
int KeepNames(const char *)
{
    return 0;
}

SAOffset TrackedWrite(void *Data, SAOffset Size, SAOffset Count, SAFile File)
{
    errno = 0;
    const SAOffset written = std::fwrite(Data, Size, Count, reinterpret_cast<std::FILE *>(File));
    if (written != Count)
        NoteWriteError();
    return written;
}

// A seek writes out what the stream holds first, so it fails on a full disk too.
SAOffset TrackedSeek(SAFile File, SAOffset Offset, int Whence)
{
    errno = 0;
    const int result = std::fseek(reinterpret_cast<std::FILE *>(File), long(Offset), Whence);
    if (result != 0)
        NoteWriteError();
    return SAOffset(result);
}

int TrackedFlush(SAFile File)
{
    errno = 0;
    const int result = std::fflush(reinterpret_cast<std::FILE *>(File));
    if (result != 0)
        NoteWriteError();
    return result;
}

int TrackedClose(SAFile File)
{
    auto *file = reinterpret_cast<std::FILE *>(File);
    errno = 0;
    if (std::ferror(file))
        NoteWriteError();
    const int result = std::fclose(file);
    if (result != 0)
        NoteWriteError();
    return result;
}

void QuietError(const char *) {}

// The reader's: stdio over the checked bytes; a damaged file is reported by
// the reader, with its name.
SAHooks ReadHooks()
{
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = TableOpen;
    hooks.Error = QuietError;
    return hooks;
}

SAHooks TrackedHooks()
{
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = TableOpen;
    hooks.FWrite = TrackedWrite;
    hooks.FSeek = TrackedSeek;
    hooks.FFlush = TrackedFlush;
    hooks.FClose = TrackedClose;
    hooks.Remove = KeepNames;
    // Failures are reported by the writer, with their reason.
    hooks.Error = QuietError;
    return hooks;
}

[[noreturn]] void ThrowDBaseWriteError(int Error)
{
    DataLibFormats::ThrowWriteError(QStringLiteral("dBase file"), Error);
}

// The decimals a number needs to be written whole to 15 significant digits:
// those of its %.14e text without trailing zeros, moved by the exponent.
int NeededDecimals(double Value)
{
    if (!std::isfinite(Value))
        return 0;
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", Value);
    const char *e = std::strchr(text, 'e');
    const char *point = std::strchr(text, '.');
    if (!e || !point)
        return 0;
    const char *last = e - 1;
    while (last > point && *last == '0')
        --last;
    const int fraction = int(last - point);
    return std::max(0, fraction - std::atoi(e + 1));
}

// A number's text with Decimals digits after the point ("." always).
QByteArray NumberText(double Value, int Decimals)
{
    return QByteArray::number(Value, 'f', Decimals);
}

// Per numeric field, the decimals its values are written with: the field's
// own at least, more where a value needs them and every value still fits.
struct TNumberPlan
{
    int Decimals = 0;
    bool Cut = false; // a value has more decimals than the width allows
};

std::vector<TNumberPlan> PlanNumbers(const std::vector<TLibField> &Fields, std::int32_t RecordCount,
                                     const TLibRecordSource &Records)
{
    const size_t n = Fields.size();
    std::vector<int> needed(n, 0);
    std::vector<int> room(n, 0);
    for (size_t j = 0; j < n; ++j)
        room[j] = Fields[j].Width - 2; // one digit and the point
    TLibRow record;
    for (std::int32_t i = 0; i < RecordCount; ++i) {
        record.assign(n, TLibValue());
        Records(i, record);
        for (size_t j = 0; j < n; ++j) {
            const TLibValue &v = record[j];
            if (Fields[j].Type != TLibVarType::Number || v.Missing || !std::isfinite(v.Number))
                continue;
            needed[j] = std::max(needed[j], NeededDecimals(v.Number));
            // The whole part rounded, so that no rounding can widen it.
            room[j] = std::min(room[j], Fields[j].Width - 1 - int(NumberText(v.Number, 0).size()));
        }
    }
    std::vector<TNumberPlan> plan(n);
    for (size_t j = 0; j < n; ++j) {
        if (Fields[j].Type != TLibVarType::Number)
            continue;
        const int wanted = std::max(needed[j], Fields[j].Decimals);
        plan[j].Decimals = std::max(Fields[j].Decimals, std::min(wanted, room[j]));
        plan[j].Cut = plan[j].Decimals < needed[j];
    }
    return plan;
}

QString NameOf(const TLibField &F)
{
    return F.SourceName.isEmpty() ? F.Name : F.SourceName;
}

} // namespace

namespace DataLibFormats {

void ReadDBase(const QString &FileName, const QByteArray &Table, const TLibFieldsSink &OnFields,
               const TLibRecordSink &OnRecord, QStringList &Warnings)
{
    // shapelib reads the bytes whose header was checked, not whatever lies at
    // the name by then (a damaged table or a pipe renamed over it, the table
    // rewritten in place), nor a table beside it named with another extension.
    TFileTexts texts(FileName, CheckDBaseHeader(Table, FileName));
    RunCheckedHook(FileName);
    SAHooks hooks = ReadHooks();
    TDbfHandle h;
    {
        TOpenDbf open(Table);
        h.reset(DBFOpenLL(OpenDbfName, "rb", &hooks));
    }
    if (!h)
        throw EDataLibOpenError(QStringLiteral("The file \"%1\" cannot be read as a dBase file.").arg(FileName));
    const int fields = DBFGetFieldCount(h.get());
    if (fields < 1)
        throw EDataLibError(DataLibText::ErrorReadingDictionary);
    std::vector<TLibField> list(static_cast<size_t>(fields));
    std::vector<TDbfKind> kinds(static_cast<size_t>(fields));
    for (int j = 0; j < fields; ++j)
        kinds[size_t(j)] = KindOfField(h.get(), j, list[size_t(j)], texts);
    const int records = DBFGetRecordCount(h.get());
    OnFields(list, records);
    // One row, filled again for each record: the caller stores the values.
    TLibRow row(static_cast<size_t>(fields));
    for (int i = 0; i < records; ++i) {
        // Deleted records stay in the file until it is packed; they are not data.
        if (DBFIsRecordDeleted(h.get(), i))
            continue;
        for (int j = 0; j < fields; ++j)
            ReadValue(h.get(), i, j, kinds[size_t(j)], texts, row[size_t(j)]);
        OnRecord(row);
    }
    texts.AddWarnings(Warnings);
}

void WriteDBase(int Fd, const std::vector<TLibField> &Fields, std::int32_t RecordCount,
                const TLibRecordSource &Records, QStringList &Warnings)
{
    const std::vector<TNumberPlan> plan = PlanNumbers(Fields, RecordCount, Records);
    t_writeError = 0;
    SAHooks hooks = TrackedHooks();
    TOpenDbf newFile(Fd);
    // Code page mark 0x57: Windows ANSI (1252); texts are written in it.
    errno = 0;
    TDbfHandle h(DBFCreateLL(OpenDbfName, "LDID/87", &hooks));
    if (!h)
        ThrowDBaseWriteError(errno != 0 ? errno : EIO);
    int recordSize = 1;
    for (size_t j = 0; j < Fields.size(); ++j) {
        const TLibField &f = Fields[j];
        const QByteArray name = Text8::ToWindows1252(f.Name).left(DataLibLimits::DBaseNameLength);
        char type = 'C';
        int width = f.Width;
        int decimals = 0;
        switch (f.Type) {
        case TLibVarType::Number:
            type = 'N';
            decimals = plan[j].Decimals;
            break;
        case TLibVarType::Date:
            type = 'D';
            width = 8;
            break;
        case TLibVarType::Time:
            // dBase has no time field: "hh:mm:ss" in a character field.
            width = 8;
            break;
        case TLibVarType::Text:
            break;
        }
        recordSize += width;
        if (DBFAddNativeFieldType(h.get(), name.constData(), type, width, decimals) < 0)
            throw EDataLibError(QStringLiteral("The field \"%1\" cannot be added to the dBase file.").arg(f.Name));
    }
    if (recordSize > 4000)
        throw EDataLibError(QStringLiteral("A dBase III record holds at most 4,000 characters; the variables need %1. "
                                           "Nothing was exported.")
                                .arg(recordSize));
    std::vector<bool> replaced(Fields.size(), false);
    TLibRow record;
    for (std::int32_t i = 0; i < RecordCount; ++i) {
        record.assign(Fields.size(), TLibValue());
        Records(i, record);
        for (size_t j = 0; j < Fields.size(); ++j) {
            const TLibField &f = Fields[j];
            const TLibValue &v = record[j];
            // A missing value is the field's blanks, dBase's empty value
            // (asterisks mean a number too wide for its field there).
            QByteArray text;
            int width = f.Width;
            if (v.Missing) {
                // Gnumeric reads a date of blanks as text, and this as empty.
                if (f.Type == TLibVarType::Date)
                    text = "00000000";
            } else if (f.Type == TLibVarType::Number) {
                text = NumberText(v.Number, plan[j].Decimals);
                if (!std::isfinite(v.Number) || text.size() > width)
                    ThrowValueTooWide(f, i + 1, QStringLiteral("dBase"));
                text = QByteArray(width - text.size(), ' ') + text;
            } else if (f.Type == TLibVarType::Date) {
                width = 8;
                text = QStringLiteral("%1%2%3")
                           .arg(v.Date.Year, 4, 10, QLatin1Char('0'))
                           .arg(v.Date.Month, 2, 10, QLatin1Char('0'))
                           .arg(v.Date.Day, 2, 10, QLatin1Char('0'))
                           .toLatin1();
            } else if (f.Type == TLibVarType::Time) {
                width = 8;
                text = v.DisplayText().toLatin1();
            } else {
                if (!replaced[j] && !Text8::FitsWindows1252(v.Text))
                    replaced[j] = true;
                text = Text8::ToWindows1252(v.Text);
            }
            if (text.size() > width)
                ThrowValueTooWide(f, i + 1, QStringLiteral("dBase"));
            // shapelib pads the bytes with blanks and writes them as they are.
            if (!DBFWriteAttributeDirectly(h.get(), i, int(j), text.data()) || t_writeError != 0)
                ThrowDBaseWriteError(t_writeError != 0 ? t_writeError : EIO);
        }
    }
    h.reset();
    if (t_writeError != 0)
        ThrowDBaseWriteError(t_writeError);
    const qint64 expected = 32 + 32 * qint64(Fields.size()) + 1 + qint64(RecordCount) * recordSize;
    if (DataLibFormats::DescriptorSize(Fd) < expected)
        throw EDataLibError(QStringLiteral("The dBase file could not be written whole, probably because the disk is "
                                           "full. Nothing was exported."));
    AddNameWarning(Fields, QStringLiteral("dBase file"), Warnings);
    for (size_t j = 0; j < Fields.size(); ++j) {
        if (plan[j].Cut)
            Warnings << QStringLiteral("Some values of variable \"%1\" have more decimals than its dBase field of %2 "
                                       "characters can hold; they were rounded to %3 decimals.")
                            .arg(NameOf(Fields[j]))
                            .arg(Fields[j].Width)
                            .arg(plan[j].Decimals);
        if (replaced[j])
            Warnings << QStringLiteral("Variable \"%1\" holds characters that a dBase file in code page Windows-1252 "
                                       "cannot hold; they were written as \"?\".")
                            .arg(NameOf(Fields[j]));
    }
}

} // namespace DataLibFormats
