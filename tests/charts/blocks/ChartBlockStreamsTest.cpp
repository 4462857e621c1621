#include "chart/ChartBlockStreams.h"

#include "base/VexExceptions.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Exponent and sign word first, then the significand, as the x87 manuals
// print them.
TExtendedBytes Extended(std::uint16_t Top, std::uint64_t Significand)
{
    TExtendedBytes b{};
    for (int i = 0; i < 8; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(Significand >> (8 * i));
    b[8] = static_cast<std::uint8_t>(Top & 0xFF);
    b[9] = static_cast<std::uint8_t>(Top >> 8);
    return b;
}

bool SameValue(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::signbit(a) == std::signbit(b) && !(a < b) && !(a > b);
}

struct TExtendedCase
{
    const char *Name;
    long double Value;
    std::uint16_t Top;
    std::uint64_t Significand;
};

// The constants are those the x87 loads with FLD1, FLDPI, FLDLN2 and FLDL2T
// (Intel 64 and IA-32 Architectures Software Developer's Manual, vol. 1,
// "Load Constant Instructions"; the 64-bit significands rounded to nearest
// from pi = C90FDAA2 2168C234 C4C6..., ln 2 = B17217F7 D1CF79AB C9E3...,
// log2 10 = D49A784B CD1B8AFE 492B...). They need a long double of 64
// significant bits; with a shorter one the cases test the encoder against
// the value it is given, so they are skipped.
const TExtendedCase ExtendedCases[] = {
    {"zero", 0.0L, 0x0000, 0},
    {"negative zero", -0.0L, 0x8000, 0},
    {"one", 1.0L, 0x3FFF, 0x8000000000000000ULL},
    {"minus two", -2.0L, 0xC000, 0x8000000000000000ULL},
    {"pi", 3.14159265358979323846264338327950288L, 0x4000, 0xC90FDAA22168C235ULL},
    {"ln 2", 0.693147180559945309417232121458176568L, 0x3FFE, 0xB17217F7D1CF79ACULL},
    {"log2 10", 3.32192809488736234787031942948939018L, 0x4000, 0xD49A784BCD1B8AFEULL},
    {"infinity", std::numeric_limits<long double>::infinity(), 0x7FFF, 0x8000000000000000ULL},
    {"minus infinity", -std::numeric_limits<long double>::infinity(), 0xFFFF, 0x8000000000000000ULL},
    {"largest", LDBL_MAX, 0x7FFE, 0xFFFFFFFFFFFFFFFFULL},
    {"smallest normal", LDBL_MIN, 0x0001, 0x8000000000000000ULL},
    {"smallest subnormal", std::numeric_limits<long double>::denorm_min(), 0x0000, 1},
};

TEST(ExtendedCodec, KnownValuesHaveTheX87Bytes)
{
    if (LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384)
        GTEST_SKIP() << "long double is not the x87 format on this host";
    for (const TExtendedCase &c : ExtendedCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EncodeExtended(c.Value), Extended(c.Top, c.Significand));
        EXPECT_TRUE(SameValue(DecodeExtended(Extended(c.Top, c.Significand)), c.Value));
    }
}

TEST(ExtendedCodec, DoublesAndNaNsOnAnyHost)
{
    EXPECT_EQ(EncodeExtended(0.5L), Extended(0x3FFE, 0x8000000000000000ULL));
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_EQ(EncodeExtended(nan), Extended(0x7FFF, 0xC000000000000000ULL));
    EXPECT_EQ(EncodeExtended(-nan)[9], 0xFF);
    // Signalling NaNs, pseudo-NaNs and pseudo-infinities all read as NaN.
    for (const std::uint64_t significand : {0xC000000000000000ULL, 0x8000000000000001ULL, 0x4000000000000000ULL,
                                            0x0000000000000001ULL})
        EXPECT_TRUE(std::isnan(DecodeExtended(Extended(0x7FFF, significand)))) << significand;
    EXPECT_TRUE(std::isinf(DecodeExtended(Extended(0x7FFF, 0))));
    // Every double is exact in the extended form.
    std::mt19937_64 rng(42);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const long double back = DecodeExtended(EncodeExtended(d));
        ASSERT_TRUE(SameValue(back, d) || (std::isnan(d) && std::isnan(back))) << std::hex << bits;
    }
}

TEST(ExtendedCodec, MatchesTheHostFormatWhereTheHostIsX87)
{
    if (LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384)
        GTEST_SKIP() << "long double is not the x87 format on this host";
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        TExtendedBytes bytes{};
        const std::uint64_t significand = rng() | 0x8000000000000000ULL;
        const auto top = static_cast<std::uint16_t>(rng() % 0xFFFF);
        // Neither infinities and NaNs (tested above) nor pseudo-denormals, which
        // the encoder writes in their normal form.
        const std::uint16_t exponent = top & 0x7FFF;
        bytes = Extended(exponent == 0x7FFF || exponent == 0 ? 0x3FFF : top, significand);
        long double host;
        std::memcpy(&host, bytes.data(), bytes.size());
        ASSERT_TRUE(SameValue(DecodeExtended(bytes), host)) << i;
        ASSERT_EQ(EncodeExtended(host), bytes) << i;
    }
}

TEST(ExtendedCodec, ShortStreamRaisesReadError)
{
    QByteArray data(9, '\0');
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadStreamExtended(buffer), EStreamError);
}

struct TByteCase
{
    const char *Name;
    QByteArray Bytes;
    bool Valid;
};

TEST(ChartBlockStreams, BooleansEnumerationsAndBoundedIntegers)
{
    auto read = [](const QByteArray &bytes, auto reader) {
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        return reader(buffer);
    };
    auto boolean = [](QIODevice &s) { return ReadStreamBool(s, "Flag") ? 1 : 0; };
    auto legend = [](QIODevice &s) { return static_cast<int>(ReadStreamEnum(s, 7, "LegendPosition")); };
    auto bounded = [](QIODevice &s) { return ReadStreamIntIn(s, -1, 10, "Count"); };
    EXPECT_EQ(read(QByteArray("\x00", 1), boolean), 0);
    EXPECT_EQ(read(QByteArray("\x01", 1), boolean), 1);
    EXPECT_THROW(read(QByteArray("\x02", 1), boolean), EVexDataCorrupt);
    EXPECT_THROW(read(QByteArray(), boolean), EStreamError);
    EXPECT_EQ(read(QByteArray("\x06", 1), legend), 6);
    EXPECT_THROW(read(QByteArray("\x07", 1), legend), EVexDataCorrupt);
    EXPECT_THROW(read(QByteArray("\xFF", 1), legend), EVexDataCorrupt);
    EXPECT_EQ(read(QByteArray("\xFF\xFF\xFF\xFF", 4), bounded), -1);
    EXPECT_EQ(read(QByteArray("\x0A\x00\x00\x00", 4), bounded), 10);
    EXPECT_THROW(read(QByteArray("\x0B\x00\x00\x00", 4), bounded), EVexDataCorrupt);
    EXPECT_THROW(read(QByteArray("\xFE\xFF\xFF\xFF", 4), bounded), EVexDataCorrupt);
    EXPECT_THROW(read(QByteArray("\x0A\x00\x00", 3), bounded), EStreamError);
}

} // namespace
