#include "datalib/DataLibFormats.h"

#include "text/Text8Codec.h"

#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <cstring>
#include <memory>

namespace {

struct TDbfCloser
{
    void operator()(DBFInfo *h) const { DBFClose(h); }
};
using TDbfHandle = std::unique_ptr<DBFInfo, TDbfCloser>;

// The header's counts against the file, before shapelib allocates by them.
void CheckDBaseHeader(const QString &FileName)
{
    QFile file(FileName);
    if (!QFileInfo(FileName).isFile() || !file.open(QIODevice::ReadOnly))
        throw EDataLibOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    const qint64 size = file.size();
    const QByteArray head = file.read(32);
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
}

TLibVarType TypeOfField(DBFHandle h, int Field, int &Width, int &Decimals, char *Name)
{
    switch (DBFGetFieldInfo(h, Field, Name, &Width, &Decimals)) {
    case FTInteger:
    case FTDouble:
        return TLibVarType::Number;
    case FTDate:
        return TLibVarType::Date;
    default:
        return TLibVarType::Text;
    }
}

TLibValue ReadValue(DBFHandle h, int Record, int Field, TLibVarType Type)
{
    if (DBFIsAttributeNULL(h, Record, Field))
        return TLibValue();
    const char *raw = DBFReadStringAttribute(h, Record, Field);
    if (!raw)
        return TLibValue();
    const QByteArray bytes = QByteArray(raw).trimmed();
    switch (Type) {
    case TLibVarType::Number: {
        bool ok = false;
        TLibValue v = TLibValue::OfNumber(bytes.toDouble(&ok));
        v.Text = QString::fromLatin1(bytes);
        return ok ? v : TLibValue();
    }
    case TLibVarType::Date: {
        TLibDate d;
        bool okYear = false, okMonth = false, okDay = false;
        if (bytes.size() == 8) {
            d.Year = bytes.left(4).toInt(&okYear);
            d.Month = bytes.mid(4, 2).toInt(&okMonth);
            d.Day = bytes.mid(6, 2).toInt(&okDay);
        }
        if (!(okYear && okMonth && okDay) || d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > 31)
            return TLibValue();
        return TLibValue::OfDate(d);
    }
    default:
        return bytes.isEmpty() ? TLibValue() : TLibValue::OfText(Text8::Decode(bytes));
    }
}

} // namespace

namespace DataLibFormats {

TLibContent ReadDBase(const QString &FileName)
{
    CheckDBaseHeader(FileName);
    TDbfHandle h(DBFOpen(QFile::encodeName(FileName).constData(), "rb"));
    if (!h)
        throw EDataLibOpenError(QStringLiteral("The file \"%1\" cannot be read as a dBase file.").arg(FileName));
    TLibContent content;
    content.IsDatabase = true;
    const int fields = DBFGetFieldCount(h.get());
    if (fields < 1)
        throw EDataLibError(DataLibText::ErrorReadingDictionary);
    for (int j = 0; j < fields; ++j) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        TLibField f;
        f.Type = TypeOfField(h.get(), j, f.Width, f.Decimals, name);
        f.Name = Text8::Decode(QByteArray(name).trimmed());
        content.Fields.push_back(f);
    }
    const int records = DBFGetRecordCount(h.get());
    content.Rows.reserve(size_t(records));
    for (int i = 0; i < records; ++i) {
        // Deleted records stay in the file until it is packed; they are not data.
        if (DBFIsRecordDeleted(h.get(), i))
            continue;
        TLibRow row(static_cast<size_t>(fields));
        for (int j = 0; j < fields; ++j)
            row[size_t(j)] = ReadValue(h.get(), i, j, content.Fields[size_t(j)].Type);
        content.Rows.push_back(std::move(row));
    }
    return content;
}

void WriteDBase(const QString &Path, const std::vector<TLibField> &Fields, std::int32_t RecordCount,
                const TLibRecordSource &Records)
{
    // Code page mark 0x57: Windows ANSI (1252).
    TDbfHandle h(DBFCreateEx(QFile::encodeName(Path).constData(), "LDID/87"));
    if (!h)
        throw EDataLibError(QStringLiteral("Cannot create file \"%1\".").arg(Path));
    int recordSize = 1;
    for (const TLibField &f : Fields) {
        const QByteArray name = Text8::ToWindows1252(f.Name).left(DataLibLimits::DBaseNameLength);
        char type = 'C';
        int width = f.Width;
        int decimals = 0;
        switch (f.Type) {
        case TLibVarType::Number:
            type = 'N';
            decimals = f.Decimals;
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
    TLibRow record;
    for (std::int32_t i = 0; i < RecordCount; ++i) {
        record.assign(Fields.size(), TLibValue());
        Records(i, record);
        for (size_t j = 0; j < Fields.size(); ++j) {
            const TLibField &f = Fields[j];
            const TLibValue &v = record[j];
            int ok = 1;
            const int field = int(j);
            if (v.Missing) {
                ok = DBFWriteNULLAttribute(h.get(), i, field);
            } else if (f.Type == TLibVarType::Number) {
                ok = DBFWriteDoubleAttribute(h.get(), i, field, v.Number);
            } else if (f.Type == TLibVarType::Date) {
                QByteArray text = QStringLiteral("%1%2%3")
                                            .arg(v.Date.Year, 4, 10, QLatin1Char('0'))
                                            .arg(v.Date.Month, 2, 10, QLatin1Char('0'))
                                            .arg(v.Date.Day, 2, 10, QLatin1Char('0'))
                                            .toLatin1();
                // shapelib writes strings into date fields as numbers: write the bytes.
                ok = text.size() == 8 && DBFWriteAttributeDirectly(h.get(), i, field, text.data());
            } else {
                const QByteArray text =
                    f.Type == TLibVarType::Time ? v.DisplayText().toLatin1() : Text8::Encode(v.Text);
                ok = text.size() <= f.Width && DBFWriteStringAttribute(h.get(), i, field, text.constData());
            }
            // shapelib cuts a value wider than its field and says so: refuse it.
            if (!ok)
                ThrowValueTooWide(f, i + 1, QStringLiteral("dBase"));
        }
    }
    h.reset();
    const qint64 expected = 32 + 32 * qint64(Fields.size()) + 1 + qint64(RecordCount) * recordSize;
    if (QFileInfo(Path).size() < expected)
        throw EDataLibError(QStringLiteral("The dBase file could not be written whole. Nothing was exported."));
}

} // namespace DataLibFormats
