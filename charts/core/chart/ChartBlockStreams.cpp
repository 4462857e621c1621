/*
 * Moves the single items of a chart block between a QIODevice and memory: booleans, enumeration
 * bytes, bounded integers and 80-bit floats. The range-checked readers end in CheckStreamValue,
 * which throws before a bad value reaches the caller; the bytes are consumed by then, so the
 * device position has moved on. For floats, the encoder and decoder work on a ten-byte array
 * alone, and the stream functions just carry those bytes.
 */
#include "chart/ChartBlockStreams.h"

#include "base/VexExceptions.h"
#include "storage/StreamRoutines.h"

#include <QIODevice>

#include <cmath>
#include <limits>

namespace {

constexpr int ExtendedBias = 16383;
constexpr int ExtendedMaxExponent = 0x7FFF;
// The extended format stores the leading 1 of the significand in bit 63, where a double leaves it
// implied.
constexpr std::uint64_t IntegerBit = 0x8000000000000000ULL;
constexpr std::uint64_t QuietNaNSignificand = 0xC000000000000000ULL;

} // namespace

void WriteStreamBool(QIODevice &Stream, bool Value)
{
    WriteStreamByte(Stream, Value ? 1 : 0);
}

bool ReadStreamBool(QIODevice &Stream, const char *Field)
{
    // A count of 2 admits just 0 and 1, so a byte such as 255 throws instead of passing as true.
    return ReadStreamEnum(Stream, 2, Field) != 0;
}

std::uint8_t ReadStreamEnum(QIODevice &Stream, int Count, const char *Field)
{
    const std::uint8_t value = ReadStreamByte(Stream);
    CheckStreamValue(value, 0, Count - 1, Field);
    return value;
}

std::int32_t ReadStreamIntIn(QIODevice &Stream, std::int32_t Low, std::int32_t High, const char *Field)
{
    const std::int32_t value = ReadStreamInt32(Stream);
    CheckStreamValue(value, Low, High, Field);
    return value;
}

void CheckStreamValue(std::int64_t Value, std::int64_t Low, std::int64_t High, const char *Field)
{
    if (Value < Low || Value > High)
        throw EVexDataCorrupt(QStringLiteral("Corrupt stream: %1 of %2 is outside %3 .. %4")
                                  .arg(QString::fromLatin1(Field))
                                  .arg(Value)
                                  .arg(Low)
                                  .arg(High));
}

TExtendedBytes EncodeExtended(long double Value)
{
    std::uint64_t significand = 0;
    int exponent = 0;
    // signbit also sees the sign of -0.0, which a comparison with 0 would miss.
    const bool negative = std::signbit(Value);
    if (std::isnan(Value)) {
        significand = QuietNaNSignificand;
        exponent = ExtendedMaxExponent;
    } else if (std::isinf(Value)) {
        significand = IntegerBit;
        exponent = ExtendedMaxExponent;
    } else if (Value != 0) {
        int e = 0;
        // |Value| = m 2^e with m in [0.5, 1): the significand is m 2^64, exact
        // for any long double of at most 64 significant bits.
        const long double m = std::frexp(std::fabs(Value), &e);
        significand = static_cast<std::uint64_t>(std::ldexp(m, 64));
        // frexp's m is below 1 while the format counts from 1.x, hence e - 1. For 1.0, m = 0.5 and
        // e = 1 give significand 2^63 and field 16383.
        exponent = e - 1 + ExtendedBias;
        if (exponent <= 0) {
            // Subnormal: the integer bit moves right, the exponent field is 0.
            const int shift = 1 - exponent;
            // Shifting a 64-bit value by 64 or more is undefined, so such tiny values become 0.
            // Bits shifted out are cut off, not rounded.
            significand = shift < 64 ? significand >> shift : 0;
            exponent = 0;
        } else if (exponent >= ExtendedMaxExponent) {
            significand = IntegerBit;
            exponent = ExtendedMaxExponent;
        }
    }
    TExtendedBytes bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(significand >> (8 * i));
    // The sign is bit 15 of the last two bytes, above the 15 exponent bits.
    const unsigned top = static_cast<unsigned>(exponent) | (negative ? 0x8000u : 0u);
    bytes[8] = static_cast<std::uint8_t>(top & 0xFF);
    bytes[9] = static_cast<std::uint8_t>(top >> 8);
    return bytes;
}

long double DecodeExtended(const TExtendedBytes &Bytes)
{
    std::uint64_t significand = 0;
    // Starts at the most significant byte, which the little-endian order puts last.
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | Bytes[static_cast<std::size_t>(i)];
    const unsigned top = Bytes[8] | (static_cast<unsigned>(Bytes[9]) << 8);
    const bool negative = (top & 0x8000u) != 0;
    const int exponent = static_cast<int>(top & 0x7FFFu);
    long double value = 0;
    if (exponent == ExtendedMaxExponent) {
        // Any significand beyond the integer bit is a NaN (pseudo-infinities
        // and pseudo-NaNs included).
        value = (significand & ~IntegerBit) == 0 ? std::numeric_limits<long double>::infinity()
                                                  : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // A zero exponent field is subnormal (2^(1 - bias)); unnormals are
        // taken at their face value.
        const int scale = (exponent == 0 ? 1 : exponent) - ExtendedBias - 63;
        // The significand is a whole number here, so the scale takes off 63 more: field 16383 with
        // IntegerBit gives 2^63 * 2^-63 = 1.
        value = std::ldexp(static_cast<long double>(significand), scale);
    }
    return negative ? -value : value;
}

void WriteStreamExtended(QIODevice &Stream, long double Value)
{
    const TExtendedBytes bytes = EncodeExtended(Value);
    WriteStreamBytes(Stream, bytes.data(), static_cast<qint64>(bytes.size()));
}

long double ReadStreamExtended(QIODevice &Stream)
{
    TExtendedBytes bytes{};
    ReadStreamBytes(Stream, bytes.data(), static_cast<qint64>(bytes.size()));
    return DecodeExtended(bytes);
}
