#include "datalib/DataLibFormats.h"

#include "interaction/MessageDialogs.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <iterator>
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

// The upper halves of code pages 437 and 850. A DOS worksheet names no code
// page, and its readers differ by format: libwps 0.4 reads a Lotus 1-2-3
// release 1 worksheet in code page 850 and the others in 437, Gnumeric reads
// them all in 850 (it does not read Quattro's). tests/oracle/lotus_fixtures.py
// shows both.
const char16_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

const char16_t Cp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// The byte of a character above ASCII in a code page's upper half; 0 when it has none.
quint8 HighByte(const char16_t (&Table)[128], char32_t Char)
{
    if (Char > 0xFFFF)
        return 0;
    const char16_t *at = std::find(std::begin(Table), std::end(Table), char16_t(Char));
    return at == std::end(Table) ? 0 : quint8(0x80 + (at - std::begin(Table)));
}

// The characters every reader of the format reads back alike: code page 850
// for Lotus, 437 for Quattro, and for Symphony those both code pages hold at
// the same byte.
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
        const quint8 b850 = HighByte(Cp850High, u);
        const quint8 b437 = HighByte(Cp437High, u);
        const quint8 b = Charset == TLabelCharset::Cp850   ? b850
                         : Charset == TLabelCharset::Cp437 ? b437
                         : b850 == b437                    ? b850
                                                           : 0;
        Lost = Lost || b == 0;
        bytes.append(b == 0 ? '?' : char(b));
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
