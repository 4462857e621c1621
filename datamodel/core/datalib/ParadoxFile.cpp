#include "datalib/DataLibFormats.h"

#include "text/Text8Codec.h"

// pxlib's header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Paradox dates count days from 1 January of the year 1; pxlib converts
// serial day numbers (Julian days) of the Gregorian calendar.
constexpr long ParadoxDayOffset = 1721425;
// The header's table name field holds 79 characters and a NUL.
constexpr int MaxTableName = 79;

// A BCD field's size byte holds its decimal digits (its record part is
// always 17 bytes); a fixed-size type's size byte must be that size.
constexpr int BcdDigits = -1;
constexpr int MaxBcdDigits = 32;

int FixedLength(char PxType)
{
    switch (PxType) {
    case pxfLogical:
        return 1;
    case pxfShort:
        return 2;
    case pxfLong:
    case pxfAutoInc:
    case pxfDate:
    case pxfTime:
        return 4;
    case pxfNumber:
    case pxfCurrency:
    case pxfTimestamp:
        return 8;
    case pxfBCD:
        return BcdDigits;
    default:
        return 0; // alpha, memo and binary fields: any length
    }
}

// The header against the file, before pxlib reads by it. pxlib trusts every
// count, length and link it finds there: it allocates by the counts, copies
// the table name as a C string, and follows the chain of data blocks with a
// second loop that ends only at a link of 0. So the header and the chain are
// walked here first, as pxlib will read them (record size, header size,
// block size, record and field counts, the layout of field list and names,
// the encryption key and every block link) in Table, the whole file.
// Gives the code page the data header names (0: none).
int CheckParadoxHeader(const QByteArray &Table, const QString &FileName)
{
    const qint64 size = Table.size();
    QByteArray head = Table.left(0x58);
    const QString notParadox = QStringLiteral("The file \"%1\" is not a Paradox table.").arg(FileName);
    if (head.size() < 0x58)
        throw EDataLibOpenError(notParadox);
    const qint64 recordSize = DataLibFormats::LittleEndian(head, 0x00, 2);
    const qint64 headerSize = DataLibFormats::LittleEndian(head, 0x02, 2);
    const int fileType = quint8(head[0x04]);
    const int blockKb = quint8(head[0x05]);
    const qint64 records = DataLibFormats::LittleEndian(head, 0x06, 4);
    const qint64 fields = DataLibFormats::LittleEndian(head, 0x21, 2);
    const int version = quint8(head[0x39]);
    // Version codes 3 to 12 run from Paradox 3 to 7; pxlib reads the codes
    // above 12 with the layout of Paradox 3, which no such table has.
    if ((fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB) || blockKb < 1 || blockKb > 32 ||
        version < 3 || version > 12 || headerSize < 0x58 || headerSize > size || recordSize < 1)
        throw EDataLibOpenError(notParadox);
    if (fields < 1)
        throw EDataLibError(DataLibText::ErrorReadingDictionary);
    const QString damaged = QStringLiteral("The file \"%1\" is damaged: its header does not match its size.").arg(FileName);
    if (fields > 255 || fields > recordSize || records * recordSize > size - headerSize)
        throw EDataLibError(damaged);
    head = Table.left(qsizetype(headerSize));
    if (head.size() != headerSize)
        throw EDataLibError(damaged);

    // Tables from Paradox 4 on carry a data header of 32 bytes before the
    // field list, and Paradox 7 a table name of 261 bytes instead of 79.
    const bool dataHeader = version >= 5;
    const int tableNameLength = version == 12 ? 261 : 79;
    // 0xFF00FF00 in the first key defers to the data header's key; without a
    // data header pxlib would take that key from memory it never filled.
    qint64 key = DataLibFormats::LittleEndian(head, 0x25, 4);
    if (key == 0xFF00FF00) {
        if (!dataHeader)
            throw EDataLibError(damaged);
        key = DataLibFormats::LittleEndian(head, 0x5C, 4);
    }
    // pxlib decrypts the blocks of an encrypted table by that key, so their
    // links cannot be checked here, and a damaged key turns them into noise.
    if (key != 0)
        throw EDataLibError(QStringLiteral("The Paradox table \"%1\" is encrypted and cannot be read.").arg(FileName));

    // Field types and sizes, the table name's pointer, one pointer per field
    // name, the table name, then the field names, each ending in a NUL.
    const qint64 fieldList = dataHeader ? 0x78 : 0x58;
    if (fieldList + 2 * fields > headerSize)
        throw EDataLibError(damaged);
    // pxlib copies as many bytes as a field's length says into a variable of
    // the type's own size: any other length is damage.
    for (qint64 j = 0; j < fields; ++j) {
        const int length = quint8(head[int(fieldList + 2 * j + 1)]);
        const int expected = FixedLength(char(head[int(fieldList + 2 * j)]));
        if ((expected > 0 && length != expected) || (expected == BcdDigits && length > MaxBcdDigits))
            throw EDataLibError(damaged);
    }
    qint64 at = fieldList + 2 * fields + 4 + 4 * fields;
    if (at + tableNameLength > headerSize || !head.mid(int(at), tableNameLength).contains('\0'))
        throw EDataLibError(damaged);
    at += tableNameLength;
    for (qint64 j = 0; j < fields; ++j) {
        const qint64 end = head.indexOf('\0', int(at));
        if (end < 0)
            throw EDataLibError(damaged);
        at = end + 1;
    }

    // pxlib follows the chain of data blocks from the first: every link must
    // name a block inside the file, once (a loop would never end), and every
    // block hold no more bytes of records than it has.
    const qint64 blockSize = qint64(blockKb) * 1024;
    const qint64 blocks = (size - headerSize) / blockSize;
    if (DataLibFormats::LittleEndian(head, 0x0C, 2) > blocks || DataLibFormats::LittleEndian(head, 0x10, 2) > blocks)
        throw EDataLibError(damaged);
    std::vector<bool> seen(size_t(blocks) + 1, false);
    for (qint64 block = DataLibFormats::LittleEndian(head, 0x0E, 2); block != 0;) {
        if (block > blocks || seen[size_t(block)])
            throw EDataLibError(damaged);
        seen[size_t(block)] = true;
        const QByteArray link = Table.mid(qsizetype(headerSize + (block - 1) * blockSize), 6);
        if (link.size() < 6)
            throw EDataLibError(damaged);
        const qint64 used = qint16(DataLibFormats::LittleEndian(link, 4, 2));
        if (used + recordSize > blockSize - 6)
            throw EDataLibError(damaged);
        block = DataLibFormats::LittleEndian(link, 0, 2);
    }
    return dataHeader ? int(DataLibFormats::LittleEndian(head, 0x6A, 2)) : 0;
}

struct TStreamCloser
{
    void operator()(std::FILE *File) const { std::fclose(File); }
};

void CollectError(pxdoc_t *, int, const char *Msg, void *Data)
{
    QString &text = *static_cast<QString *>(Data);
    if (text.isEmpty())
        text = QString::fromLocal8Bit(Msg).trimmed();
}

struct TPxDoc
{
    pxdoc_t *Doc = nullptr;
    QString Error;
    bool Open = false;
    TPxDoc()
    {
        Doc = PX_new3(CollectError, nullptr, nullptr, nullptr, &Error);
        if (!Doc)
            throw EDataLibError(QStringLiteral("Out of memory"));
    }
    ~TPxDoc()
    {
        if (Open)
            PX_close(Doc);
        PX_delete(Doc);
    }
    TPxDoc(const TPxDoc &) = delete;
    TPxDoc &operator=(const TPxDoc &) = delete;
    QString Reason(const QString &Fallback) const { return Error.isEmpty() ? Fallback : Error; }
    void Close()
    {
        if (Open)
            PX_close(Doc);
        Open = false;
    }
};

[[noreturn]] void ThrowParadoxWriteError(int Error)
{
    DataLibFormats::ThrowWriteError(QStringLiteral("Paradox table"), Error);
}

// The stream pxlib writes the new table through, over a copy of the new
// file's descriptor; closed by its owner.
struct TPxFile
{
    std::FILE *File = nullptr;
    explicit TPxFile(int Fd)
    {
        // pxlib reads its blocks back while it fills them.
        File = DataLibFormats::OpenDescriptor(Fd, true);
        if (!File)
            ThrowParadoxWriteError(errno != 0 ? errno : EIO);
    }
    ~TPxFile()
    {
        if (File)
            std::fclose(File);
    }
    TPxFile(const TPxFile &) = delete;
    TPxFile &operator=(const TPxFile &) = delete;
    // A write that failed leaves the stream's error flag, and errno with it.
    void Check() const
    {
        if (std::ferror(File))
            ThrowParadoxWriteError(errno);
    }
    void Close()
    {
        Check();
        errno = 0;
        const bool flushed = std::fflush(File) == 0 && !std::ferror(File);
        const int flushError = errno;
        const int closed = std::fclose(File);
        const int closeError = errno;
        File = nullptr;
        if (!flushed)
            ThrowParadoxWriteError(flushError);
        if (closed != 0)
            ThrowParadoxWriteError(closeError);
    }
};

TLibVarType TypeOf(char PxType)
{
    switch (PxType) {
    case pxfShort:
    case pxfLong:
    case pxfCurrency:
    case pxfNumber:
    case pxfAutoInc:
    case pxfBCD:
        return TLibVarType::Number;
    case pxfDate:
    case pxfTimestamp:
        return TLibVarType::Date;
    case pxfTime:
        return TLibVarType::Time;
    default:
        return TLibVarType::Text;
    }
}

// False for a day number that is no date (some writers store 0 for none).
bool DateOfDays(long Days, TLibDate &D)
{
    if (Days <= 0 || Days > 3652059) // 1 January 1 .. 31 December 9999
        return false;
    PX_SdnToGregorian(Days + ParadoxDayOffset, &D.Year, &D.Month, &D.Day);
    return D.Year > 0 && D.Month >= 1 && D.Month <= 12 && D.Day >= 1;
}

TLibValue DateValue(long Days)
{
    TLibDate d;
    return DateOfDays(Days, d) ? TLibValue::OfDate(d) : TLibValue();
}

TLibDate TimeOfMs(long Ms)
{
    TLibDate d;
    const long s = Ms / 1000;
    d.Hour = int(s / 3600 % 24);
    d.Minute = int(s / 60 % 60);
    d.Second = int(s % 60);
    return d;
}

TLibValue ReadValue(pxdoc_t *Doc, const pxfield_t &F, char *Data, DataLibFormats::TFileTexts &Texts)
{
    // A field of zero bytes is empty, whatever its type.
    if (std::all_of(Data, Data + F.px_flen, [](char c) { return c == 0; }))
        return TLibValue();
    switch (F.px_ftype) {
    case pxfAlpha: {
        char *text = nullptr;
        if (PX_get_data_alpha(Doc, Data, F.px_flen, &text) <= 0 || !text)
            return TLibValue();
        const QByteArray bytes(text);
        Doc->free(Doc, text);
        return bytes.trimmed().isEmpty() ? TLibValue() : TLibValue::OfText(Texts.Decode(bytes.trimmed()));
    }
    case pxfShort: {
        short v = 0;
        return PX_get_data_short(Doc, Data, F.px_flen, &v) > 0 ? TLibValue::OfNumber(v) : TLibValue();
    }
    case pxfLong:
    case pxfAutoInc: {
        long v = 0;
        return PX_get_data_long(Doc, Data, F.px_flen, &v) > 0 ? TLibValue::OfNumber(double(v)) : TLibValue();
    }
    case pxfCurrency:
    case pxfNumber: {
        double v = 0;
        return PX_get_data_double(Doc, Data, F.px_flen, &v) > 0 ? TLibValue::OfNumber(v) : TLibValue();
    }
    case pxfBCD: {
        // A sign byte that names other decimals than the field's is no
        // number; pxlib would lose the text it allocated for it.
        if ((quint8(Data[0]) & 0x3F) != F.px_fdc)
            return TLibValue();
        char *text = nullptr;
        if (PX_get_data_bcd(Doc, reinterpret_cast<unsigned char *>(Data), F.px_fdc, &text) <= 0 || !text)
            return TLibValue();
        // pxlib writes the digits with the decimal point of the C library's
        // locale, which is a comma in German.
        QByteArray digits(text);
        Doc->free(Doc, text);
        if (const lconv *conventions = std::localeconv(); conventions && conventions->decimal_point[0])
            digits.replace(conventions->decimal_point[0], '.');
        bool ok = false;
        const double v = digits.toDouble(&ok);
        return ok ? TLibValue::OfNumber(v) : TLibValue();
    }
    case pxfDate: {
        long v = 0;
        return PX_get_data_long(Doc, Data, F.px_flen, &v) > 0 ? DateValue(v) : TLibValue();
    }
    case pxfTime: {
        long v = 0;
        return PX_get_data_long(Doc, Data, F.px_flen, &v) > 0 ? TLibValue::OfDate(TimeOfMs(v), TLibVarType::Time)
                                                              : TLibValue();
    }
    case pxfTimestamp: {
        // Milliseconds since 1 January of the year 1; the date part is kept.
        double v = 0;
        if (PX_get_data_double(Doc, Data, F.px_flen, &v) <= 0 || !std::isfinite(v) || v < 0 || v > 1e15)
            return TLibValue();
        return DateValue(long(v / 86400000.0));
    }
    case pxfLogical: {
        char v = 0;
        if (PX_get_data_byte(Doc, Data, F.px_flen, &v) <= 0)
            return TLibValue();
        // As booleans from workbooks, text and dBase files read.
        return TLibValue::OfText(v ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }
    default:
        return TLibValue();
    }
}

} // namespace

namespace DataLibFormats {

void ReadParadox(const QString &FileName, const QByteArray &Table, const TLibFieldsSink &OnFields,
                 const TLibRecordSink &OnRecord, QStringList &Warnings)
{
    // pxlib reads the bytes whose header and block chain were checked,
    // through a stream of its own over them, not whatever lies at the name by
    // then (a damaged table renamed over it, or the table rewritten in place).
    const int codePage = CheckParadoxHeader(Table, FileName);
    RunCheckedHook(FileName);
    // pxlib leaves a stream it was handed open: closed after the document.
    const std::unique_ptr<std::FILE, TStreamCloser> stream(OpenBytes(Table));
    if (!stream)
        throw EDataLibOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                                    .arg(FileName, QString::fromLocal8Bit(std::strerror(errno))));
    TPxDoc px;
    if (PX_open_fp(px.Doc, stream.get()) < 0)
        throw EDataLibOpenError(px.Reason(QStringLiteral("The file \"%1\" cannot be read as a Paradox table.").arg(FileName)));
    px.Open = true;
    const int fields = PX_get_num_fields(px.Doc);
    pxfield_t *pxf = PX_get_fields(px.Doc);
    if (fields < 1 || !pxf)
        throw EDataLibError(DataLibText::ErrorReadingDictionary);
    // pxlib is given no target encoding: it hands on the bytes as they are.
    TFileTexts texts(FileName, codePage);
    std::vector<TLibField> list;
    std::vector<int> offsets;
    int offset = 0;
    for (int j = 0; j < fields; ++j) {
        TLibField f;
        f.Name = texts.Decode(QByteArray(pxf[j].px_fname ? pxf[j].px_fname : ""));
        f.Type = TypeOf(pxf[j].px_ftype);
        f.Width = pxf[j].px_flen;
        f.Decimals = pxf[j].px_fdc;
        list.push_back(f);
        offsets.push_back(offset);
        offset += pxf[j].px_flen;
    }
    const int recordSize = px.Doc->px_head ? px.Doc->px_head->px_recordsize : 0;
    if (offset > recordSize)
        throw EDataLibError(QStringLiteral("The file \"%1\" is damaged: its fields do not fit its records.").arg(FileName));
    const int records = PX_get_num_records(px.Doc);
    OnFields(list, records);
    std::vector<char> data(size_t(recordSize) + 1);
    TLibRow row(static_cast<size_t>(fields));
    for (int i = 0; i < records; ++i) {
        int deleted = 0;
        pxdatablockinfo_t info;
        if (!PX_get_record2(px.Doc, i, data.data(), &deleted, &info))
            throw EDataLibError(px.Reason(QStringLiteral("Record %1 of the Paradox table cannot be read.").arg(i + 1)));
        if (deleted)
            continue;
        for (int j = 0; j < fields; ++j)
            row[size_t(j)] = ReadValue(px.Doc, pxf[j], data.data() + offsets[size_t(j)], texts);
        OnRecord(row);
    }
    texts.AddWarnings(Warnings);
}

void WriteParadox(int Fd, const QString &TableName, const std::vector<TLibField> &Fields,
                  std::int32_t RecordCount, const TLibRecordSource &Records, QStringList &Warnings)
{
    // pxlib writes through stdio and does not look at the answers, so the
    // stream is ours: its error flag and the size it comes to are checked.
    // It outlives the document, which writes the header when it closes.
    TPxFile out(Fd);
    TPxDoc px;
    const int n = int(Fields.size());
    // pxlib keeps the field list and frees it with the document.
    auto *pxf = static_cast<pxfield_t *>(px.Doc->malloc(px.Doc, sizeof(pxfield_t) * size_t(n), "field list"));
    std::vector<int> offsets;
    int offset = 0;
    for (int j = 0; j < n; ++j) {
        const TLibField &f = Fields[size_t(j)];
        const QByteArray name = Text8::ToWindows1252(f.Name).left(DataLibLimits::ParadoxNameLength);
        pxf[j].px_fname = static_cast<char *>(px.Doc->malloc(px.Doc, size_t(name.size()) + 1, "field name"));
        std::memcpy(pxf[j].px_fname, name.constData(), size_t(name.size()) + 1);
        pxf[j].px_fdc = 0;
        switch (f.Type) {
        case TLibVarType::Number:
            pxf[j].px_ftype = pxfNumber;
            pxf[j].px_flen = 8;
            break;
        case TLibVarType::Date:
            pxf[j].px_ftype = pxfDate;
            pxf[j].px_flen = 4;
            break;
        case TLibVarType::Time:
            pxf[j].px_ftype = pxfTime;
            pxf[j].px_flen = 4;
            break;
        case TLibVarType::Text:
            pxf[j].px_ftype = pxfAlpha;
            pxf[j].px_flen = f.Width;
            break;
        }
        offsets.push_back(offset);
        offset += pxf[j].px_flen;
    }
    if (PX_create_fp(px.Doc, pxf, n, out.File, pxfFileTypNonIndexDB) < 0)
        throw EDataLibError(px.Reason(QStringLiteral("The Paradox table cannot be created.")));
    px.Open = true;
    // Gnumeric refuses a table whose name is not its file's.
    QByteArray table = Text8::ToWindows1252(TableName).left(MaxTableName);
    PX_set_tablename(px.Doc, table.data());
    std::vector<char> data(size_t(offset) + 1);
    std::vector<bool> replaced(Fields.size(), false);
    TLibRow record;
    for (std::int32_t i = 0; i < RecordCount; ++i) {
        record.assign(Fields.size(), TLibValue());
        Records(i, record);
        std::fill(data.begin(), data.end(), 0);
        for (int j = 0; j < n; ++j) {
            const TLibValue &v = record[size_t(j)];
            if (v.Missing)
                continue; // a field of zero bytes is empty
            char *at = data.data() + offsets[size_t(j)];
            switch (Fields[size_t(j)].Type) {
            case TLibVarType::Number:
                PX_put_data_double(px.Doc, at, 8, v.Number);
                break;
            case TLibVarType::Date:
                PX_put_data_long(px.Doc, at, 4, int(PX_GregorianToSdn(v.Date.Year, v.Date.Month, v.Date.Day) - ParadoxDayOffset));
                break;
            case TLibVarType::Time:
                PX_put_data_long(px.Doc, at, 4, ((v.Date.Hour * 60 + v.Date.Minute) * 60 + v.Date.Second) * 1000);
                break;
            case TLibVarType::Text: {
                // The header names code page 1252 (pxlib's default): the texts are in it.
                if (!replaced[size_t(j)] && !Text8::FitsWindows1252(v.Text))
                    replaced[size_t(j)] = true;
                QByteArray text = Text8::ToWindows1252(v.Text);
                if (text.size() > pxf[j].px_flen)
                    ThrowValueTooWide(Fields[size_t(j)], i + 1, QStringLiteral("Paradox"));
                PX_put_data_alpha(px.Doc, at, pxf[j].px_flen, text.data());
                break;
            }
            }
        }
        if (PX_put_record(px.Doc, data.data()) < 0)
            throw EDataLibError(px.Reason(QStringLiteral("Record %1 cannot be written.").arg(i + 1)));
        out.Check();
    }
    // The header is written on closing; then the file holds the header and
    // every block in full.
    const pxhead_t *head = px.Doc->px_head;
    const qint64 expected =
        qint64(head->px_headersize) + qint64(head->px_fileblocks) * qint64(head->px_maxtablesize) * 1024;
    px.Close();
    out.Close();
    if (DataLibFormats::DescriptorSize(Fd) < expected)
        ThrowParadoxWriteError(0);
    AddNameWarning(Fields, QStringLiteral("Paradox table"), Warnings);
    for (size_t j = 0; j < Fields.size(); ++j)
        if (replaced[j])
            Warnings << QStringLiteral("Variable \"%1\" holds characters that a Paradox table in code page "
                                       "Windows-1252 cannot hold; they were written as \"?\".")
                            .arg(Fields[j].SourceName.isEmpty() ? Fields[j].Name : Fields[j].SourceName);
}

} // namespace DataLibFormats
