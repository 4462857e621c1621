#include "storage/DynArrayStreams.h"
#include "base/VexExceptions.h"
#include "storage/StreamRoutines.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace {

template <typename Writer>
QByteArray Written(Writer write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

struct TReadBuffer
{
    explicit TReadBuffer(const QByteArray &bytes)
        : data(bytes)
    {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray data;
    QBuffer buffer;
};

// Equal bit for bit, so that -0.0 and NaN payloads count.
bool SameBits(const TDRV2dDynArrayDouble &a, const TDRV2dDynArrayDouble &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t r = 0; r < a.size(); ++r)
        if (a[r].size() != b[r].size()
            || (!a[r].empty() && std::memcmp(a[r].data(), b[r].data(), a[r].size() * sizeof(double)) != 0))
            return false;
    return true;
}

QByteArray Int32Bytes(std::initializer_list<std::int32_t> values)
{
    return Written([&](QIODevice &s) {
        for (std::int32_t v : values)
            WriteStreamInt32(s, v);
    });
}

} // namespace

TEST(DynArrayStreamsTest, BytesMatchPythonStructPack)
{
    const TDRV2dDynArrayDouble table{{1.5, -2.0}, {0.1, 1e300}, {-0.0, 3.25}};
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        QByteArray Expected;
    } cases[] = {
        // python3: struct.pack('<ii6d', 3, 2, 1.5, -2.0, 0.1, 1e300, -0.0, 3.25).hex() (8 + 48 bytes)
        {"3 x 2 doubles", Written([&](QIODevice &s) { Write2dDoubleArray(s, table); }),
         QByteArray::fromHex("0300000002000000000000000000f83f00000000000000c09a9999999999b93f9c7500883ce4377e"
                             "00000000000000800000000000000a40")},
        // python3: struct.pack('<ii', 0, 0)
        {"empty 2-D", Written([](QIODevice &s) { Write2dDoubleArray(s, {}); }), QByteArray(8, '\0')},
        // python3: struct.pack('<i2d', 2, 1.0, -0.5).hex()
        {"doubles", Written([](QIODevice &s) { WriteDoubleArray(s, {1.0, -0.5}); }),
         QByteArray::fromHex("02000000000000000000f03f000000000000e0bf")},
        // python3: struct.pack('<i', 0)
        {"empty doubles", Written([](QIODevice &s) { WriteDoubleArray(s, {}); }), QByteArray(4, '\0')},
        // python3: struct.pack('<i3i', 3, 1, -2, 2147483647).hex()
        {"integers", Written([](QIODevice &s) { WriteIntArray(s, {1, -2, 2147483647}); }),
         QByteArray::fromHex("0300000001000000feffffffffffff7f")},
        // python3: struct.pack('<i', 0)
        {"empty integers", Written([](QIODevice &s) { WriteIntArray(s, {}); }), QByteArray(4, '\0')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Bytes.toHex(), c.Expected.toHex());
    }

    TReadBuffer in(cases[0].Expected);
    TDRV2dDynArrayDouble back{{7}};
    Read2dDoubleArray(in.buffer, back);
    EXPECT_TRUE(SameBits(back, table));
    EXPECT_TRUE(in.buffer.atEnd());

    TReadBuffer empty(QByteArray(8, '\0'));
    Read2dDoubleArray(empty.buffer, back);
    EXPECT_TRUE(back.empty());
}

TEST(DynArrayStreamsTest, RandomShapesRoundTrip)
{
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<int> rows(0, 6), columns(0, 5), bits(0, 3);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    const double specials[] = {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::max()};
    for (int trial = 0; trial < 2000; ++trial) {
        SCOPED_TRACE(trial);
        // Shapes include no rows, and rows of no columns.
        TDRV2dDynArrayDouble table(static_cast<std::size_t>(rows(rng)));
        const std::size_t width = static_cast<std::size_t>(columns(rng));
        for (auto &row : table)
            for (std::size_t c = 0; c < width; ++c)
                row.push_back(bits(rng) == 0 ? specials[rng() % std::size(specials)] : value(rng));
        TDRVDynArrayDouble line = table.empty() ? TDRVDynArrayDouble{} : table.front();
        TDRVDynArrayInt ints;
        for (std::size_t i = 0; i < width * 3; ++i)
            ints.push_back(static_cast<std::int32_t>(rng()));

        const QByteArray bytes = Written([&](QIODevice &s) {
            Write2dDoubleArray(s, table);
            WriteDoubleArray(s, line);
            WriteIntArray(s, ints);
        });
        ASSERT_EQ(bytes.size(), qsizetype(8 + 8 * table.size() * width + 4 + 8 * line.size() + 4 + 4 * ints.size()));

        TReadBuffer in(bytes);
        TDRV2dDynArrayDouble tableBack{{1, 2}};
        TDRVDynArrayDouble lineBack{3};
        TDRVDynArrayInt intsBack{4};
        Read2dDoubleArray(in.buffer, tableBack);
        ReadDoubleArray(in.buffer, lineBack);
        ReadIntArray(in.buffer, intsBack);
        EXPECT_TRUE(SameBits(tableBack, table));
        EXPECT_TRUE(SameBits({lineBack}, {line}));
        EXPECT_EQ(intsBack, ints);
        EXPECT_TRUE(in.buffer.atEnd());
    }
}

// Counts come from desktop files: a hostile one must be refused before the
// reader allocates what it claims (2^31 doubles would be 16 GB).
TEST(DynArrayStreamsTest, CountsBeyondTheStreamAreCorruptBeforeAllocating)
{
    const QByteArray tail(64, '\x11');
    // 65536 x 65537 is 2^32 + 65536: a 32-bit product wraps to 65536 items,
    // which the 512 KiB that follow would seem to hold.
    const QByteArray wrapped = Int32Bytes({65536, 65537}) + QByteArray(65536 * 8, '\0');
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        int Kind; // 0 doubles, 1 integers, 2 table
    } cases[] = {
        {"double count past the end", Int32Bytes({9}) + tail, 0},
        {"largest double count", Int32Bytes({std::numeric_limits<std::int32_t>::max()}) + tail, 0},
        {"negative double count", Int32Bytes({-1}) + tail, 0},
        {"integer count past the end", Int32Bytes({17}) + tail, 1},
        {"largest integer count", Int32Bytes({std::numeric_limits<std::int32_t>::max()}) + tail, 1},
        {"rows past the end", Int32Bytes({9, 1}) + tail, 2},
        {"columns past the end", Int32Bytes({1, 9}) + tail, 2},
        {"negative rows", Int32Bytes({-1, 1}) + tail, 2},
        {"negative columns", Int32Bytes({1, -1}) + tail, 2},
        {"negative times negative", Int32Bytes({-2, -4}) + tail, 2},
        {"product past 32 bits", wrapped, 2},
        {"largest counts", Int32Bytes({std::numeric_limits<std::int32_t>::max(), 2}) + tail, 2},
        {"rows of no columns past any use", Int32Bytes({std::numeric_limits<std::int32_t>::max(), 0}), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TReadBuffer in(c.Bytes);
        TDRVDynArrayDouble doubles{1.0};
        TDRVDynArrayInt ints{1};
        TDRV2dDynArrayDouble table{{1.0}};
        switch (c.Kind) {
        case 0: EXPECT_THROW(ReadDoubleArray(in.buffer, doubles), EVexDataCorrupt); break;
        case 1: EXPECT_THROW(ReadIntArray(in.buffer, ints), EVexDataCorrupt); break;
        default: EXPECT_THROW(Read2dDoubleArray(in.buffer, table), EVexDataCorrupt); break;
        }
        // The target is left as it was.
        EXPECT_EQ(doubles, TDRVDynArrayDouble{1.0});
        EXPECT_EQ(ints, TDRVDynArrayInt{1});
        EXPECT_EQ(table, TDRV2dDynArrayDouble{{1.0}});
    }
}

TEST(DynArrayStreamsTest, RaggedTableIsRefusedBeforeWriting)
{
    const TDRV2dDynArrayDouble cases[] = {
        {{1, 2}, {3}},
        {{1}, {2, 3}},
        {{}, {1}},
        {{1, 2}, {3, 4}, {}},
    };
    for (const auto &table : cases) {
        SCOPED_TRACE(table.size());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_THROW(Write2dDoubleArray(buffer, table), ERangeError);
        EXPECT_TRUE(buffer.data().isEmpty());
    }
}
