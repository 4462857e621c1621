#include "text/WideText.h"

#include <QStringDecoder>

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
    const TUnitCounts wide16 = AsciiUnits(sample, 2, units);
    if (IsPattern(wide16, units, 0, 1))
        return TEncoding{QStringConverter::Utf16LE, 0};
    if (IsPattern(wide16, units, 1, 0))
        return TEncoding{QStringConverter::Utf16BE, 0};
    return std::nullopt;
}

QString DecodeHead(const QByteArray &Head)
{
    const std::optional<TEncoding> wide = EncodingOf(Head);
    if (!wide)
        return QString::fromLatin1(Head);
    QStringDecoder decoder(wide->Encoding, QStringConverter::Flag::Stateless);
    return decoder(Head.mid(wide->MarkBytes));
}

} // namespace WideText
