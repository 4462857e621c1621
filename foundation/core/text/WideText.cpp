#include "text/WideText.h"

#include <array>

namespace WideText {

namespace {

using TUnitCounts = std::array<qsizetype, 4>;

// Of the units of Width bytes in Sample, those whose one non-NUL byte is at
// position k, for each k; Units gets their number.
TUnitCounts AsciiUnits(const QByteArray &Sample, int Width, qsizetype &Units)
{
    TUnitCounts counts{};
    Units = Sample.size() / Width;
    for (qsizetype u = 0; u < Units; ++u) {
        int nonNul = 0;
        int at = 0;
        for (int k = 0; k < Width; ++k) {
            if (Sample.at(u * Width + k) != '\0') {
                ++nonNul;
                at = k;
            }
        }
        if (nonNul == 1)
            ++counts[size_t(at)];
    }
    return counts;
}

// Mostly ASCII units with the character byte at Position, and (nearly) none
// with it at the other end: the second guards against binary data that holds
// NUL bytes anywhere.
bool IsPattern(const TUnitCounts &Counts, qsizetype Units, int Position, int Other)
{
    const qsizetype hits = Counts[size_t(Position)];
    return Units > 0 && hits * 2 >= Units && Counts[size_t(Other)] * 8 < hits;
}

// A C0 control that text does not hold (it holds tab, line feed and carriage return).
bool IsStrayControl(char32_t C)
{
    return C < 0x20 && C != U'\t' && C != U'\n' && C != U'\r';
}

// Whether Sample reads as text in UTF-16 (little endian when Little): no C0
// control other than tab, line feed and carriage return, no surrogate out of
// its pair (the last unit may be the first half of a pair the sample cuts),
// neither U+FFFE nor U+FFFF. 8-bit text with accented capitals (the bytes
// D8-DF of Windows-1252) or 0xFE and 0xFF bytes seldom passes.
bool IsUtf16Text(const QByteArray &Sample, bool Little)
{
    const qsizetype units = Sample.size() / 2;
    bool high = false;
    for (qsizetype u = 0; u < units; ++u) {
        const char16_t first = quint8(Sample.at(2 * u));
        const char16_t second = quint8(Sample.at(2 * u + 1));
        const char16_t c = Little ? char16_t(second << 8 | first) : char16_t(first << 8 | second);
        if (QChar::isLowSurrogate(c)) {
            if (!high)
                return false;
            high = false;
            continue;
        }
        if (high)
            return false;
        if (QChar::isHighSurrogate(c)) {
            high = true;
            continue;
        }
        if (IsStrayControl(c) || c == 0xFFFE || c == 0xFFFF)
            return false;
    }
    return true;
}

// Whether Sample reads as UTF-32 (little endian when Little) whose every unit
// has a NUL high byte: a character of U+0001 to U+10FFFF, no surrogate, no C0
// control other than tab, line feed and carriage return. Text of any script
// so has a NUL byte in every fourth place, which neither 8-bit text nor UTF-16
// has.
bool IsUtf32Text(const QByteArray &Sample, bool Little)
{
    const qsizetype units = Sample.size() / 4;
    for (qsizetype u = 0; u < units; ++u) {
        char32_t c = 0;
        for (int k = 0; k < 4; ++k)
            c = c << 8 | quint8(Sample.at(4 * u + (Little ? 3 - k : k)));
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || IsStrayControl(c))
            return false;
    }
    return units > 0;
}

// Some unit of Sample (UTF-16, little endian when Little) is a character of
// U+0001 to U+00FF other than a line end: a delimiter, a digit, a blank. 8-bit
// records of one length that each end in a NUL byte put their NUL bytes all on
// one side too, but each beside a line end only.
bool HasNarrowCharacterBesideLineEnds(const QByteArray &Sample, bool Little)
{
    for (qsizetype u = 0; u + 1 < Sample.size(); u += 2) {
        const char high = Sample.at(Little ? u + 1 : u);
        const char low = Sample.at(Little ? u : u + 1);
        if (high == '\0' && low != '\0' && low != '\r' && low != '\n')
            return true;
    }
    return false;
}

// UTF-16 whatever its share of ASCII: its NUL bytes are the high bytes of its
// ASCII characters, so all of them lie at odd offsets in little endian and
// all at even offsets in big endian, while a run of NUL bytes (padding,
// binary data) has both. One or two stray NUL bytes in 8-bit text lie so by
// chance too often: at least MinNulBytes are asked for (a names row and a
// case, each with its line end, hold that many), the sample must read as
// text in that byte order, and not every NUL byte may stand beside a line end.
std::optional<TEncoding> ByNulSide(const QByteArray &Sample)
{
    qsizetype even = 0;
    qsizetype odd = 0;
    for (qsizetype i = 0; i < Sample.size(); ++i)
        if (Sample.at(i) == '\0')
            ++(i % 2 == 0 ? even : odd);
    if ((even > 0) == (odd > 0) || even + odd < MinNulBytes)
        return std::nullopt;
    const bool little = odd > 0;
    if (!IsUtf16Text(Sample, little) || !HasNarrowCharacterBesideLineEnds(Sample, little))
        return std::nullopt;
    return TEncoding{little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, 0};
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
    qsizetype units = 0;
    const TUnitCounts wide32 = AsciiUnits(sample, 4, units);
    if (IsPattern(wide32, units, 0, 3))
        return TEncoding{QStringConverter::Utf32LE, 0};
    if (IsPattern(wide32, units, 3, 0))
        return TEncoding{QStringConverter::Utf32BE, 0};
    if (IsUtf32Text(sample, true))
        return TEncoding{QStringConverter::Utf32LE, 0};
    if (IsUtf32Text(sample, false))
        return TEncoding{QStringConverter::Utf32BE, 0};
    const TUnitCounts wide16 = AsciiUnits(sample, 2, units);
    if (IsPattern(wide16, units, 0, 1))
        return TEncoding{QStringConverter::Utf16LE, 0};
    if (IsPattern(wide16, units, 1, 0))
        return TEncoding{QStringConverter::Utf16BE, 0};
    return ByNulSide(sample);
}

QString DecodeHead(const QByteArray &Head)
{
    const std::optional<TEncoding> wide = EncodingOf(Head);
    if (!wide)
        return QString::fromLatin1(Head);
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
