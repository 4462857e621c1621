#include "datalib/DataLibFormats.h"

#include "interaction/MessageDialogs.h"
#include "text/CodePages.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Worksheet records of the Lotus family (the 1-2-3 release 1 layout, which
// Symphony and Quattro share): a type, a length and the body, little-endian.
enum : quint16 {
    recBOF = 0x0000,
    recEOF = 0x0001,
    recRange = 0x0006,
    recColumnWidth = 0x0008,
    recNumber = 0x000E,
    recLabel = 0x000F,
};

// The version word of the first record: what a reader takes the file for.
quint16 VersionOf(TDataFileType FileType)
{
    switch (FileType) {
    case dftQuattro:
        return 0x5120; // Quattro .wq1
    case dftSymphony:
        return 0x0405; // Symphony
    default:
        return 0x0404; // Lotus 1-2-3 release 1 .wks
    }
}

// Cell format byte: unprotected; fixed with Decimals, or the special
// formats day-month-year (2) and hour-minute-second (7).
quint8 FormatOf(const TLibField &Field)
{
    switch (Field.Type) {
    case TLibVarType::Date:
        return 0x72;
    case TLibVarType::Time:
        return 0x77;
    default:
        return quint8(qMin(Field.Decimals, 15));
    }
}

class TRecordWriter
{
public:
    void Begin(quint16 Type, int Length)
    {
        Word(Type);
        Word(quint16(Length));
    }
    void Word(quint16 V)
    {
        char b[2];
        qToLittleEndian(V, b);
        Bytes.append(b, 2);
    }
    void Byte(quint8 V) { Bytes.append(char(V)); }
    void Double(double V)
    {
        char b[8];
        qToLittleEndian(V, b);
        Bytes.append(b, 8);
    }
    void Number(int Col, int Row, quint8 Format, double V)
    {
        Begin(recNumber, 13);
        Byte(Format);
        Word(quint16(Col));
        Word(quint16(Row));
        Double(V);
    }
    // Quattro's label is a length-prefixed text after the alignment
    // character; Lotus and Symphony end it with a NUL.
    void Label(int Col, int Row, const QByteArray &Text)
    {
        Begin(recLabel, 5 + 1 + (LengthPrefix ? 1 : 0) + int(Text.size()) + 1);
        Byte(0xFF);
        Word(quint16(Col));
        Word(quint16(Row));
        Bytes.append('\'');
        if (LengthPrefix)
            Byte(quint8(Text.size()));
        Bytes.append(Text);
        Bytes.append('\0');
    }
    bool LengthPrefix = false;
    QByteArray Bytes;
};

// A DOS worksheet names no code page, and its readers differ by format:
// libwps 0.4 reads a Lotus 1-2-3 release 1 worksheet in code page 850 and the
// others in 437, Gnumeric reads them all in 850 (it does not read Quattro's).
// tests/oracle/lotus_fixtures.py shows both. So labels hold the characters
// every reader of the format reads back alike: code page 850 for Lotus, 437
// for Quattro, and for Symphony those both code pages hold at the same byte.
enum class TLabelCharset { Cp850, Cp437, Cp437And850 };

TLabelCharset CharsetOf(TDataFileType FileType)
{
    switch (FileType) {
    case dftQuattro:
        return TLabelCharset::Cp437;
    case dftSymphony:
        return TLabelCharset::Cp437And850;
    default:
        return TLabelCharset::Cp850;
    }
}

// Text in Charset; a character it lacks becomes "?" and sets Lost.
QByteArray LabelText(const QString &Text, TLabelCharset Charset, bool &Lost)
{
    QByteArray bytes;
    bytes.reserve(Text.size());
    for (const char32_t u : Text.toUcs4()) {
        if (u == 0) {
            bytes.append(' ');
            continue;
        }
        if (u < 0x80) {
            bytes.append(char(u));
            continue;
        }
        const int b850 = CodePages::ByteOf(u, 850);
        const int b437 = CodePages::ByteOf(u, 437);
        const int b = Charset == TLabelCharset::Cp850   ? b850
                      : Charset == TLabelCharset::Cp437 ? b437
                      : b850 == b437                    ? b850
                                                        : -1;
        Lost = Lost || b < 0;
        bytes.append(b < 0 ? '?' : char(b));
    }
    return bytes;
}

QString VariableName(const TLibField &Field)
{
    return Field.SourceName.isEmpty() ? Field.Name : Field.SourceName;
}

QByteArray LabelBytes(const QString &Text, TLabelCharset Charset, const TLibField &Field, std::int32_t Record,
                      QStringList &Lossy)
{
    bool lost = false;
    const QByteArray bytes = LabelText(Text, Charset, lost);
    if (lost && !Lossy.contains(VariableName(Field)))
        Lossy.append(VariableName(Field));
    if (bytes.size() > DataLibLimits::LabelLength) {
        if (Record == 0)
            throw EDataLibError(QStringLiteral("The name of variable \"%1\" is longer than the %2 characters a "
                                               "worksheet label holds. Nothing was exported.")
                                    .arg(VariableName(Field))
                                    .arg(DataLibLimits::LabelLength));
        throw EDataLibError(QStringLiteral("Case %1 of variable \"%2\" holds %3 characters; a worksheet label holds "
                                           "at most %4. Nothing was exported.")
                                .arg(Record)
                                .arg(VariableName(Field))
                                .arg(bytes.size())
                                .arg(DataLibLimits::LabelLength));
    }
    return bytes;
}

} // namespace

namespace DataLibFormats {

QByteArray LotusFamilyBytes(TDataFileType FileType, const std::vector<TLibField> &Fields, std::int32_t RecordCount,
                            const TLibRecordSource &Records)
{
    const TLabelCharset charset = CharsetOf(FileType);
    QStringList lossy; // variables with characters the charset lacks
    TRecordWriter out;
    out.LengthPrefix = FileType == dftQuattro;
    out.Begin(recBOF, 2);
    out.Word(VersionOf(FileType));
    out.Begin(recRange, 8);
    out.Word(0);
    out.Word(0);
    out.Word(quint16(Fields.size() - 1));
    out.Word(quint16(RecordCount));
    for (size_t j = 0; j < Fields.size(); ++j) {
        out.Begin(recColumnWidth, 3);
        out.Word(quint16(j));
        out.Byte(quint8(qBound(1, Fields[j].Width, 240)));
    }
    for (size_t j = 0; j < Fields.size(); ++j)
        out.Label(int(j), 0, LabelBytes(Fields[j].Name, charset, Fields[j], 0, lossy));
    TLibRow record;
    for (std::int32_t i = 0; i < RecordCount; ++i) {
        record.assign(Fields.size(), TLibValue());
        Records(i, record);
        for (size_t j = 0; j < Fields.size(); ++j) {
            const TLibField &f = Fields[j];
            const TLibValue &v = record[j];
            if (v.Missing)
                continue;
            switch (f.Type) {
            case TLibVarType::Number:
                out.Number(int(j), i + 1, FormatOf(f), v.Number);
                break;
            case TLibVarType::Date:
                out.Number(int(j), i + 1, FormatOf(f), LotusSerial(v.Date));
                break;
            case TLibVarType::Time: {
                const double seconds = (v.Date.Hour * 60.0 + v.Date.Minute) * 60.0 + v.Date.Second;
                out.Number(int(j), i + 1, FormatOf(f), seconds / 86400.0);
                break;
            }
            case TLibVarType::Text:
                out.Label(int(j), i + 1, LabelBytes(v.Text, charset, f, i + 1, lossy));
                break;
            }
        }
    }
    out.Begin(recEOF, 0);
    if (!lossy.isEmpty()) {
        const QString names = QStringLiteral("\"%1\"").arg(lossy.join(QStringLiteral("\", \"")));
        TaskMessageDlg(QStringLiteral("Some characters of %1 %2 cannot be held by the worksheet and were "
                                      "written as \"?\".")
                           .arg(lossy.size() == 1 ? QStringLiteral("variable") : QStringLiteral("variables"), names),
                       TMsgDlgType::mtWarning, mbOK);
    }
    return out.Bytes;
}

} // namespace DataLibFormats
