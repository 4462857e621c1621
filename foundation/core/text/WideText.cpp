#include "text/WideText.h"

namespace WideText {

namespace {

// A C0 control that text does not hold (it holds tab, line feed and carriage return).
bool IsStrayControl(char32_t C)
{
    return C < 0x20 && C != U'\t' && C != U'\n' && C != U'\r';
}

bool IsLineEnd(char32_t C)
{
    return C == U'\n' || C == U'\r';
}

// What lays out a table: line ends and the delimiters tab, blank, comma and semicolon.
bool IsSeparator(char32_t C)
{
    return IsLineEnd(C) || C == U'\t' || C == U' ' || C == U',' || C == U';';
}

// A control that 8-bit text never holds: a C0 control other than NUL, tab,
// line feed, form feed, carriage return and the end-of-file mark (1A).
bool IsBinaryControl(char32_t C)
{
    return C != 0 && IsStrayControl(C) && C != 0x0C && C != 0x1A;
}

// A sample's bytes read one by one, as 8-bit text.
struct TBytes
{
    qsizetype Nuls = 0;
    qsizetype LineEnds = 0;
    qsizetype BinaryControls = 0;
};

TBytes CountBytes(QByteArrayView Sample)
{
    TBytes bytes;
    for (const char c : Sample) {
        const char32_t byte = quint8(c);
        bytes.Nuls += byte == 0 ? 1 : 0;
        bytes.LineEnds += IsLineEnd(byte) ? 1 : 0;
        bytes.BinaryControls += IsBinaryControl(byte) ? 1 : 0;
    }
    return bytes;
}

// A sample read in one wide encoding.
struct TReading
{
    // There are units, and every one is a character text holds: no C0 control
    // but tab, line feed and carriage return, no surrogate out of its pair, no
    // U+FFFE or U+FFFF, nothing beyond U+10FFFF.
    bool Text = true;
    qsizetype Units = 0;
    // Characters of U+0001 to U+00FF: in UTF-16 the units with a NUL high byte.
    qsizetype Narrow = 0;
    qsizetype LineEnds = 0;
    qsizetype Separators = 0;
    // Units whose low byte is a line end or delimiter glued to a high byte
    // that is no control, as 8-bit text with stray NUL bytes reads in UTF-16.
    // A character of a script has a control there (the Cyrillic л is 043B),
    // or a tab, line feed or carriage return (Devanagari, Gurmukhi, Malayalam).
    qsizetype Glued = 0;
};

void CountCharacter(TReading &Reading, char32_t C)
{
    if (IsStrayControl(C) || C == 0xFFFE || C == 0xFFFF || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) {
        Reading.Text = false;
        return;
    }
    Reading.Narrow += C < 0x100 ? 1 : 0;
    Reading.LineEnds += IsLineEnd(C) ? 1 : 0;
    Reading.Separators += IsSeparator(C) ? 1 : 0;
    Reading.Glued += C >= 0x100 && IsSeparator(C & 0xFF) && !IsBinaryControl(C >> 8 & 0xFF) ? 1 : 0;
}

// Sample read as UTF-16 (little endian when Little). The last unit may be the
// first half of a surrogate pair the sample cuts.
TReading ReadUtf16(QByteArrayView Sample, bool Little)
{
    TReading reading;
    reading.Units = Sample.size() / 2;
    reading.Text = reading.Units > 0;
    bool high = false;
    for (qsizetype u = 0; u < reading.Units && reading.Text; ++u) {
        const char16_t first = quint8(Sample[2 * u]);
        const char16_t second = quint8(Sample[2 * u + 1]);
        const char16_t c = Little ? char16_t(second << 8 | first) : char16_t(first << 8 | second);
        if (QChar::isLowSurrogate(c)) {
            reading.Text = high;
            high = false;
        } else if (high) {
            reading.Text = false;
        } else if (QChar::isHighSurrogate(c)) {
            high = true;
        } else {
            CountCharacter(reading, c);
        }
    }
    return reading;
}

// Sample read as UTF-32 (little endian when Little).
TReading ReadUtf32(QByteArrayView Sample, bool Little)
{
    TReading reading;
    reading.Units = Sample.size() / 4;
    reading.Text = reading.Units > 0;
    for (qsizetype u = 0; u < reading.Units && reading.Text; ++u) {
        char32_t c = 0;
        for (int k = 0; k < 4; ++k)
            c = c << 8 | quint8(Sample[4 * u + (Little ? 3 - k : k)]);
        CountCharacter(reading, c);
    }
    return reading;
}

// A reading with a wide line end, unless the sample is (part of) one line.
bool HasWideLineEnds(const TReading &Reading, const TBytes &Bytes)
{
    return Reading.LineEnds > 0 || Bytes.LineEnds == 0;
}

// UTF-16 of a table, known by what such text has rather than by where a few
// NUL bytes fall: it reads as text, it has a wide line end, and most of its
// line ends and delimiters are wide units, where 8-bit text with stray NUL
// bytes keeps them single bytes glued into units with their neighbours. Its
// bytes hold a control 8-bit text never holds (03, 04, 06: the high byte of
// a Greek, Cyrillic or Arabic character), or else it is mostly narrow: at
// least half its units, with (nearly) every NUL byte the high byte of one,
// every line end a wide unit, and a narrow unit besides them (8-bit records
// that each end in a NUL byte make only their line ends wide).
bool IsUtf16Table(const TReading &Reading, const TBytes &Bytes)
{
    if (!Reading.Text || !HasWideLineEnds(Reading, Bytes) || 2 * Reading.Glued > Reading.Separators)
        return false;
    if (Bytes.BinaryControls > 0)
        return true;
    return Reading.LineEnds == Bytes.LineEnds && Reading.Narrow > Reading.LineEnds
           && 2 * Reading.Narrow >= Reading.Units && 8 * (Bytes.Nuls - Reading.Narrow) < Reading.Narrow;
}

// UTF-32 of a table: it reads as text, so every unit has a NUL high byte,
// which 8-bit text with a few stray NUL bytes has not, and it has a wide line
// end (8-bit records of four bytes that each end in a NUL byte have none).
bool IsUtf32Table(const TReading &Reading, const TBytes &Bytes)
{
    return Reading.Text && HasWideLineEnds(Reading, Bytes);
}

std::optional<TEncoding> ByMark(const QByteArray &Head)
{
    // The UTF-32 little-endian mark begins with the UTF-16 one: looked at first.
    if (Head.startsWith(QByteArrayLiteral("\xFF\xFE\x00\x00")))
        return TEncoding{QStringConverter::Utf32LE, 4};
    if (Head.startsWith(QByteArrayLiteral("\x00\x00\xFE\xFF")))
        return TEncoding{QStringConverter::Utf32BE, 4};
    if (Head.startsWith("\xFF\xFE"))
        return TEncoding{QStringConverter::Utf16LE, 2};
    if (Head.startsWith("\xFE\xFF"))
        return TEncoding{QStringConverter::Utf16BE, 2};
    return std::nullopt;
}

} // namespace

std::optional<TEncoding> EncodingOf(const QByteArray &Head)
{
    if (std::optional<TEncoding> marked = ByMark(Head))
        return marked;
    const QByteArray sample = Head.left(SampleBytes);
    if (!sample.contains('\0'))
        return std::nullopt;
    const TBytes bytes = CountBytes(sample);
    // UTF-32 first: its units of ASCII read as UTF-16 hold U+0000, never the other way round.
    if (IsUtf32Table(ReadUtf32(sample, true), bytes))
        return TEncoding{QStringConverter::Utf32LE, 0};
    if (IsUtf32Table(ReadUtf32(sample, false), bytes))
        return TEncoding{QStringConverter::Utf32BE, 0};
    if (IsUtf16Table(ReadUtf16(sample, true), bytes))
        return TEncoding{QStringConverter::Utf16LE, 0};
    if (IsUtf16Table(ReadUtf16(sample, false), bytes))
        return TEncoding{QStringConverter::Utf16BE, 0};
    return std::nullopt;
}

void PassOverNuls(QByteArray &Bytes)
{
    if (Bytes.contains('\0'))
        Bytes.removeIf([](char c) { return c == '\0'; });
}

QString DecodeHead(const QByteArray &Head)
{
    const std::optional<TEncoding> wide = EncodingOf(Head);
    if (!wide) {
        QByteArray bytes = Head;
        PassOverNuls(bytes);
        return QString::fromLatin1(bytes);
    }
    TDecoder decoder(wide->Encoding);
    QString text = decoder.Decode(QByteArrayView(Head).sliced(wide->MarkBytes));
    return text + decoder.Finish();
}

TDecoder::TDecoder(QStringConverter::Encoding Encoding)
    : m_decoder(Encoding, QStringConverter::Flag::ConvertInitialBom),
      m_unitBytes(Encoding == QStringConverter::Utf32 || Encoding == QStringConverter::Utf32LE ||
                          Encoding == QStringConverter::Utf32BE
                      ? 4
                      : 2)
{
}

QString TDecoder::Decode(QByteArrayView Bytes)
{
    m_bytes += Bytes.size();
    QString text = m_decoder.decode(Bytes);
    if (!m_high.isNull()) {
        text.prepend(m_high);
        m_high = QChar();
    }
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        m_high = text.back();
        text.chop(1);
    }
    return text;
}

QString TDecoder::Finish()
{
    // The decoder holds the bytes of a cut unit and gives nothing for them.
    const bool cut = m_bytes % m_unitBytes != 0 || !m_high.isNull();
    m_high = QChar();
    m_bytes = 0;
    m_decoder.resetState();
    return cut ? QString(QChar::ReplacementCharacter) : QString();
}

} // namespace WideText
