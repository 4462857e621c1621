/*
 * Tests the functions that write and read the histogram blocks of a chart, in the current layout
 * and in those of older versions. Records from FullBase and FullHist are turned into bytes by
 * Written and read back through ReadAll, which also demands that the reader uses up the bytes
 * exactly. The writers take no version, so older blocks are cut out of current bytes. Further
 * tests spoil one value at a time or shorten the data and expect an exception.
 */
#include "hist/HistChartBlocks.h"

#include "base/VexExceptions.h"
#include "chart/ChartBlockStreams.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The ranges of the histogram enumerations as the classes define them.
THistBlockRanges Ranges()
{
    return HistBlockRanges();
}

TEST(HistChartBlocks, RangesAreThoseOfTheHistogramClasses)
{
    // These are counts, so the greatest valid ordinal is one less: 7 for a count of 8. They are
    // spelled out as numbers so that a choice added to an enumeration, which also changes what the
    // readers accept, does not go unnoticed.
    const THistBlockRanges r = Ranges();
    EXPECT_EQ(r.StatsOverlayCount, 8);
    // All, top, left, right, bottom, top and bottom, left and right.
    EXPECT_EQ(r.RadiusLabelPositionCount, 7);
    EXPECT_EQ(r.VarTypeCount, 16);
    EXPECT_EQ(r.HistTypeCount, 18);
    EXPECT_EQ(r.CircHistOptCount, 2);
    EXPECT_EQ(r.LinHistOptCount, 3);
    EXPECT_EQ(r.NPlacementCount, 8);
    // Basic, coarse, medium, medium fine, fine, no grid.
    EXPECT_EQ(r.MinorDivisionsCount, 6);
}

// Each call has a buffer of its own, so calls may be nested, as OldBaseBlock does.
template <typename Writer>
QByteArray Written(Writer write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

template <typename Reader>
void ReadAll(const QByteArray &Bytes, Reader read)
{
    // QBuffer needs an array that it may change, hence the copy, which has to outlive the buffer.
    QByteArray data = Bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    read(buffer);
    // A reader that stopped short would make the next block of a stream start in the wrong place.
    // Exceptions from the reader pass through, so this helper suits blocks that must be readable.
    EXPECT_TRUE(buffer.atEnd());
}

// For comparisons where == misleads: it takes 0 and -0 as equal and a NaN as different from
// itself.
std::uint64_t BitsOf(double d)
{
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// A subgroup with values that are easily lost on the way: NaN, infinity, -0 and long doubles.
// WeightedR is the negative of WeightedRScaled, so a reader that swapped the two would be noticed.
TSubStatsRecord Item(double Mean, const char *Label, long double Weighted)
{
    TSubStatsRecord item;
    item.MeanAngle = Mean;
    item.ConfInt95 = -999;
    item.ConfInt99 = std::numeric_limits<double>::quiet_NaN();
    item.R = 0.25;
    item.Label = QString::fromUtf8(Label);
    item.WeightedRScaled = Weighted;
    item.WeightedR = -Weighted;
    item.WeightedMeanAngle = std::numeric_limits<long double>::infinity();
    item.KappaTooSmall = true;
    item.EllipseX = 1.5;
    item.EllipseY = -0.0;
    return item;
}

// Values that the reader accepts, some at their highest ordinal: StatsOverlay 7 of 8 and VarType
// 15 of 16. Other tests change single fields of this record, so it has to stay valid as a whole.
THistBaseRecord FullBase()
{
    THistBaseRecord b;
    b.Axial = true;
    b.MeanAngle = 123.5;
    b.ConfInt95 = 10;
    b.ConfInt99 = 14;
    b.StatsOverlay = 7;
    b.ClassWidth = 15;
    b.R = 0.75;
    b.TwoVariables = true;
    // OldBaseBlock counts on this shape, two rows of three, for the size of the table.
    b.FreqTable = {{1, 2, 3}, {4, 5, 6}};
    b.Reserved = 2.5;
    b.VarArrowhead = true;
    // 1e-4000 lies far below the smallest double and would turn into 0 if it passed through one.
    // The second label has 5 characters but 8 bytes in UTF-8, so a length counted in characters
    // would cut it.
    b.SubStats.Items = {Item(10, "North", 0.1L), Item(200, "Süd 南", 1e-4000L)};
    b.SubStats.GrandMeanAngle = 33;
    b.SubStats.GrandR = 0.5;
    b.SubgroupMeans = true;
    b.RotateSymbols = true;
    b.VarType = 15;
    b.DaysInYear = 366;
    b.WeeksInYear = 53;
    b.WeightedMeanAngle = 77;
    b.SecondName = QStringLiteral("Speed");
    b.ShowCross = true;
    b.RadiusLabelPosition = 3;
    b.PlotCritical = true;
    b.CriticalP = 0.05;
    b.CaseCount = 40;
    b.WeightedRScaled = 0.3;
    b.WeightedR = 3;
    b.EllipseX = 4;
    b.EllipseY = 5;
    return b;
}

// Field by field, doubles by their bits; the version says which fields the
// read copy holds and which keep the values of Before.
void ExpectBaseRead(const THistBaseRecord &Written, const THistBaseRecord &Before, const THistBaseRecord &Read,
                    int Version, bool WithData)
{
    // Picks the record that a field introduced in version since must equal: for Version 5, from(4)
    // is Written and from(6) is Before.
    auto from = [&](int since) -> const THistBaseRecord & { return Version >= since ? Written : Before; };
    EXPECT_EQ(Read.Axial, Written.Axial);
    EXPECT_EQ(BitsOf(Read.MeanAngle), BitsOf(Written.MeanAngle));
    EXPECT_EQ(Read.StatsOverlay, Written.StatsOverlay);
    EXPECT_EQ(Read.TwoVariables, Written.TwoVariables);
    // The table depends on the flag and not on the version: without data the reader has to leave
    // it as it was.
    EXPECT_EQ(Read.FreqTable, WithData ? Written.FreqTable : Before.FreqTable);
    EXPECT_EQ(BitsOf(Read.Reserved), BitsOf(from(2).Reserved));
    EXPECT_EQ(Read.VarArrowhead, from(2).VarArrowhead);
    // Just the number of subgroups is compared here; the round trip test looks into them.
    EXPECT_EQ(Read.SubStats.Items.size(), from(3).SubStats.Items.size());
    EXPECT_EQ(Read.SubgroupMeans, from(3).SubgroupMeans);
    EXPECT_EQ(BitsOf(Read.SubStats.GrandMeanAngle), BitsOf(from(7).SubStats.GrandMeanAngle));
    EXPECT_EQ(Read.VarType, from(4).VarType);
    EXPECT_EQ(Read.SecondName, from(4).SecondName);
    EXPECT_EQ(Read.DaysInYear, from(4).DaysInYear);
    EXPECT_EQ(Read.CaseCount, from(5).CaseCount);
    EXPECT_EQ(Read.RadiusLabelPosition, from(5).RadiusLabelPosition);
    EXPECT_EQ(BitsOf(Read.WeightedR), BitsOf(from(6).WeightedR));
    EXPECT_EQ(BitsOf(Read.EllipseY), BitsOf(from(7).EllipseY));
}

// A version-7 block reads back field for field, extended values, NaN,
// infinity and a non-Latin label included, and is written again unchanged.
TEST(HistChartBlocks, BaseBlockRoundTrips)
{
    const THistBaseRecord full = FullBase();
    for (const bool withData : {true, false}) {
        SCOPED_TRACE(withData ? "with data" : "without data");
        const QByteArray bytes = Written([&](QIODevice &s) { WriteHistBaseBlock(s, withData, full); });
        THistBaseRecord read;
        ReadAll(bytes, [&](QIODevice &s) { ReadHistBaseBlock(s, 7, withData, Ranges(), read); });
        ExpectBaseRead(full, THistBaseRecord(), read, 7, withData);
        ASSERT_EQ(read.SubStats.Items.size(), 2u);
        EXPECT_EQ(read.SubStats.Items[1].Label, QString::fromUtf8("Süd 南"));
        EXPECT_EQ(read.SubStats.Items[1].WeightedRScaled, full.SubStats.Items[1].WeightedRScaled);
        EXPECT_EQ(read.SubStats.Items[0].WeightedR, -0.1L);
        EXPECT_TRUE(std::isnan(read.SubStats.Items[0].ConfInt99));
        EXPECT_TRUE(std::isinf(read.SubStats.Items[0].WeightedMeanAngle));
        EXPECT_TRUE(read.SubStats.Items[0].KappaTooSmall);
        // Writing the copy again also covers the fields that have no check of their own, since one
        // lost or altered bit changes the bytes.
        EXPECT_EQ(Written([&](QIODevice &s) { WriteHistBaseBlock(s, withData, read); }), bytes);
    }
}

// Older versions: the block of version N is what a writer of version N put
// down, which the current writer's bytes give when cut at the fields of N.
// Built here from the pieces, in the order of the field table.
QByteArray OldBaseBlock(const THistBaseRecord &b, int Version, bool WithData)
{
    return Written([&](QIODevice &s) {
        const QByteArray all = Written([&](QIODevice &t) { WriteHistBaseBlock(t, WithData, b); });
        // Items 1 to 6.
        qint64 size = 2 + 3 * 8 + 1 + 2 * 8 + 2;
        // The first piece is 45 bytes without the table. With it come 8 bytes and six doubles,
        // which makes 101.
        if (WithData)
            size += 8 + 2 * 3 * 8;
        // The list is written alone as well, because its length varies with the labels and the
        // pieces behind it can be found only when that length is known.
        const QByteArray subStats = Written([&](QIODevice &t) { WriteSubStatsList(t, b.SubStats); });
        qint64 subStatsOld = 4;
        // An item is four doubles, a label length and the label, then 31 bytes from version 6,
        // three extended values of 10 bytes and a flag, and two doubles from version 7. With the
        // label North that is 41, 72 or 88 bytes.
        for (const TSubStatsRecord &item : b.SubStats.Items)
            subStatsOld += 4 * 8 + 4 + item.Label.toUtf8().size() + (Version >= 6 ? 31 : 0) + (Version >= 7 ? 16 : 0);
        if (Version >= 7)
            subStatsOld += 16;
        QByteArray out = all.left(size);
        // Walks through the current bytes while out collects the pieces of the wanted version. It
        // has to move past each piece, taken or not, because the current bytes hold them all; a
        // step left out would shift everything behind it.
        qint64 at = size;
        if (Version >= 2)
            out += all.mid(at, 9);
        at += 9;
        if (Version >= 3) {
            // The subgroup list of that version: each item cut to its fields.
            QByteArray list = subStats.left(4);
            // Starts behind the count and steps over whole current items, even where just their
            // first bytes are copied.
            qint64 in = 4;
            for (const TSubStatsRecord &item : b.SubStats.Items) {
                const qint64 first = 4 * 8 + 4 + item.Label.toUtf8().size();
                list += subStats.mid(in, first);
                if (Version >= 6)
                    list += subStats.mid(in + first, 31);
                if (Version >= 7)
                    list += subStats.mid(in + first + 31, 16);
                in += first + 31 + 16;
            }
            if (Version >= 7)
                list += subStats.mid(in, 16);
            // The size worked out from the field widths checks the cutting: two items with labels
            // of five letters give 86 bytes in version 5 and 196 in version 7.
            EXPECT_EQ(list.size(), subStatsOld);
            out += list + all.mid(at + subStats.size(), 1);
        }
        at += subStats.size() + 1;
        // size() counts characters, so SecondName must take one byte for each, as Speed does: 22 +
        // 5 = 27 bytes.
        const qint64 v4 = 1 + 1 + 4 + 4 + 8 + 4 + b.SecondName.size();
        if (Version >= 4)
            out += all.mid(at, v4);
        at += v4;
        if (Version >= 5)
            out += all.mid(at, 4 + 8 + 4);
        at += 4 + 8 + 4;
        if (Version >= 6)
            out += all.mid(at, 16);
        at += 16;
        if (Version >= 7)
            out += all.mid(at, 16);
        s.write(out);
    });
}

TEST(HistChartBlocks, OlderBaseBlocksKeepTheFieldsTheyLack)
{
    THistBaseRecord full = FullBase();
    // Latin texts: their byte length is their length.
    full.SubStats.Items[1].Label = QStringLiteral("South");
    // The values set here differ from those of FullBase, so a field that was kept cannot be
    // mistaken for one that was read.
    THistBaseRecord before;
    before.Reserved = 8;
    before.SecondName = QStringLiteral("kept");
    before.CaseCount = 9;
    before.EllipseY = 6;
    before.SubStats.GrandMeanAngle = 1;
    before.VarType = 2;
    // Versions 0 and 1 yield the same bytes, the first piece alone; the later pieces join from
    // version 2 on.
    for (int version = 0; version <= ChartBlockVersion; ++version) {
        for (const bool withData : {true, false}) {
            SCOPED_TRACE("version " + std::to_string(version) + (withData ? " with data" : ""));
            THistBaseRecord read = before;
            ReadAll(OldBaseBlock(full, version, withData),
                    [&](QIODevice &s) { ReadHistBaseBlock(s, static_cast<std::uint16_t>(version), withData, Ranges(), read); });
            ExpectBaseRead(full, before, read, version, withData);
            // Versions 3 to 5 store subgroups without weighted values. The items are created by
            // the reading, so there is no earlier value to keep and 0 is expected.
            if (version >= 3 && version < 6) {
                EXPECT_EQ(read.SubStats.Items[0].WeightedRScaled, 0.0L);
            }
        }
    }
}

// The other enumerations stand at their highest ordinal, such as HistType 17 of 18 and NPlacement
// 7 of 8. MinorDivisions is not checked here, so a caller can also pass a value that the reader
// must refuse.
THistRecord FullHist(std::uint8_t MinorDivisions)
{
    THistRecord h;
    h.HistType = 17;
    h.LegacySymbolSize = 4;
    h.CircHistOpt = 1;
    h.LegacyQuadrantLabels = true;
    h.ZeroPercent = 12.5;
    h.LinHistOpt = 2;
    h.ZeroOffset = 90;
    h.NPlacement = 7;
    h.Clockwise = true;
    h.MinorDivisions = MinorDivisions;
    h.MinorTickCount = 3;
    h.CircleDiam = 12;
    return h;
}

// A choice was inserted at place 3 of MinorDivisions in version 7: older
// stored values above 2 move up by one.
TEST(HistChartBlocks, MinorDivisionsOfOlderStreamsMoveUpPastTheNewChoice)
{
    // Stored is the byte in the stream, Read the choice expected from it. In version 5 a stored 3
    // becomes 4, while 2 lies before the inserted place and stays; in version 7 a 3 already means
    // the new choice.
    struct TCase
    {
        int Version;
        std::uint8_t Stored;
        std::uint8_t Read;
    };
    for (const TCase c : {TCase{5, 3, 4}, TCase{5, 2, 2}, TCase{4, 0, 0}, TCase{6, 4, 5}, TCase{7, 3, 3},
                          TCase{7, 5, 5}}) {
        SCOPED_TRACE(std::to_string(c.Version) + ": " + std::to_string(c.Stored));
        THistRecord read;
        // Current bytes can pose as those of versions 4 to 6 because this block has the same
        // length there, which the end check in ReadAll confirms. The writer stores MinorDivisions
        // as given, and the adjustment is left to the reader.
        ReadAll(Written([&](QIODevice &s) { WriteHistBlock(s, FullHist(c.Stored)); }),
                [&](QIODevice &s) { ReadHistBlock(s, static_cast<std::uint16_t>(c.Version), Ranges(), read); });
        EXPECT_EQ(read.MinorDivisions, c.Read);
    }
    // Beyond the choices after the adjustment: corrupt.
    for (const auto &[version, stored] : {std::pair{6, 5}, std::pair{7, 6}, std::pair{5, 255}}) {
        THistRecord read;
        // In version 6 a stored 5 moves up to 6, one past the last of the 6 choices; in version 7
        // a 6 is past it as it stands. The 255 guards against a step up that wraps within a byte,
        // which would give 0, a valid choice.
        QByteArray bytes = Written([&](QIODevice &s) { WriteHistBlock(s, FullHist(static_cast<std::uint8_t>(stored))); });
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(ReadHistBlock(buffer, static_cast<std::uint16_t>(version), Ranges(), read), EVexDataCorrupt)
            << version << ": " << stored;
    }
}

TEST(HistChartBlocks, HistBlockBeforeVersion4HasOnlyItsFirstItems)
{
    const THistRecord full = FullHist(3);
    const QByteArray current = Written([&](QIODevice &s) { WriteHistBlock(s, full); });
    // Items 1 to 7: 1 + 4 + 1 + 1 + 1 + 8 + 1 + 1 bytes.
    const QByteArray old = current.left(18);
    THistRecord read;
    // In full these fields are 90 and 12, so finding -1 and 77 afterwards shows that the reader
    // left them alone.
    read.ZeroOffset = -1;
    read.CircleDiam = 77;
    ReadAll(old, [&](QIODevice &s) { ReadHistBlock(s, 3, Ranges(), read); });
    EXPECT_EQ(read.HistType, 17);
    EXPECT_EQ(read.LegacySymbolSize, 4);
    EXPECT_TRUE(read.LegacyQuadrantLabels);
    EXPECT_EQ(read.LinHistOpt, 2);
    EXPECT_EQ(read.ZeroOffset, -1);
    EXPECT_EQ(read.CircleDiam, 77);
    // The uncut block at version 7; equal bytes after writing the copy stand in for comparing the
    // fields one by one.
    THistRecord back;
    ReadAll(current, [&](QIODevice &s) { ReadHistBlock(s, 7, Ranges(), back); });
    EXPECT_EQ(Written([&](QIODevice &s) { WriteHistBlock(s, back); }), current);
}

TEST(HistChartBlocks, VexHistVarTypeFromVersion3)
{
    std::uint8_t varType = 0;
    // An empty stream is enough for version 2: the reader must take nothing from it and leave
    // varType as it is.
    ReadAll(QByteArray(), [&](QIODevice &s) { ReadVexHistBlock(s, 2, Ranges(), varType); });
    EXPECT_EQ(varType, 0);
    ReadAll(Written([](QIODevice &s) { WriteVexHistBlock(s, 9); }),
            [&](QIODevice &s) { ReadVexHistBlock(s, 3, Ranges(), varType); });
    EXPECT_EQ(varType, 9);
    // The byte is 16, the first ordinal past the 16 variable types.
    QByteArray bad("\x10", 1);
    QBuffer buffer(&bad);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadVexHistBlock(buffer, 7, Ranges(), varType), EVexDataCorrupt);
}

// Enumeration bytes beyond their ordinals, and the numbers the drawing
// turns into loops and radii beyond their bounds (a class width of 0 or NaN
// would loop for ever over its classes).
TEST(HistChartBlocks, ValuesOutOfRangeAreCorrupt)
{
    struct TCase
    {
        const char *Name;
        // Gets both records, though a case changes a field in just one of them. The lambdas in the
        // table capture nothing and therefore convert to this plain function pointer.
        void (*Spoil)(THistBaseRecord &, THistRecord &);
    };
    // For the enumerations the spoiled value is the count itself, the first ordinal that is not
    // valid, such as 8 for StatsOverlay. A check written with the wrong comparison would let
    // exactly this value through.
    const TCase cases[] = {
        {"StatsOverlay", [](THistBaseRecord &b, THistRecord &) { b.StatsOverlay = 8; }},
        {"VarType", [](THistBaseRecord &b, THistRecord &) { b.VarType = 16; }},
        {"RadiusLabelPosition", [](THistBaseRecord &b, THistRecord &) { b.RadiusLabelPosition = 7; }},
        {"HistType", [](THistBaseRecord &, THistRecord &h) { h.HistType = 18; }},
        {"CircHistOpt", [](THistBaseRecord &, THistRecord &h) { h.CircHistOpt = 2; }},
        {"LinHistOpt", [](THistBaseRecord &, THistRecord &h) { h.LinHistOpt = 3; }},
        {"NPlacement", [](THistBaseRecord &, THistRecord &h) { h.NPlacement = 8; }},
        {"ClassWidth NaN", [](THistBaseRecord &b, THistRecord &) { b.ClassWidth = std::nan(""); }},
        {"ClassWidth 0", [](THistBaseRecord &b, THistRecord &) { b.ClassWidth = 0; }},
        {"ClassWidth below", [](THistBaseRecord &b, THistRecord &) { b.ClassWidth = 0.0009; }},
        {"ClassWidth above", [](THistBaseRecord &b, THistRecord &) { b.ClassWidth = 360.5; }},
        {"ClassWidth infinite", [](THistBaseRecord &b, THistRecord &) { b.ClassWidth = HUGE_VAL; }},
        {"DaysInYear", [](THistBaseRecord &b, THistRecord &) { b.DaysInYear = -1; }},
        {"WeeksInYear", [](THistBaseRecord &b, THistRecord &) { b.WeeksInYear = 1001; }},
        {"CaseCount", [](THistBaseRecord &b, THistRecord &) { b.CaseCount = -5; }},
        {"MinorTickCount", [](THistBaseRecord &, THistRecord &h) { h.MinorTickCount = -36001; }},
        {"CircleDiam", [](THistBaseRecord &, THistRecord &h) { h.CircleDiam = 17; }},
        // Statistics their setters refuse: drawn as they stand, a mean of
        // -1e300 overflowed the pixel coordinates of a linear histogram.
        {"MeanAngle -1e300", [](THistBaseRecord &b, THistRecord &) { b.MeanAngle = -1e300; }},
        {"MeanAngle NaN", [](THistBaseRecord &b, THistRecord &) { b.MeanAngle = std::nan(""); }},
        {"MeanAngle above 360", [](THistBaseRecord &b, THistRecord &) { b.MeanAngle = 360.5; }},
        {"R above 1", [](THistBaseRecord &b, THistRecord &) { b.R = 1.5; }},
        {"R marker", [](THistBaseRecord &b, THistRecord &) { b.R = -999; }},
        {"WeightedMeanAngle", [](THistBaseRecord &b, THistRecord &) { b.WeightedMeanAngle = 1e300; }},
        // A half-width drawn as it stands puts its lines off the plot, or none.
        {"ConfInt95 1e300", [](THistBaseRecord &b, THistRecord &) { b.ConfInt95 = 1e300; }},
        {"ConfInt95 -1e300", [](THistBaseRecord &b, THistRecord &) { b.ConfInt95 = -1e300; }},
        {"ConfInt95 NaN", [](THistBaseRecord &b, THistRecord &) { b.ConfInt95 = std::nan(""); }},
        {"ConfInt99 above 720", [](THistBaseRecord &b, THistRecord &) { b.ConfInt99 = 720.5; }},
        {"ConfInt99 negative", [](THistBaseRecord &b, THistRecord &) { b.ConfInt99 = -0.5; }},
        {"ConfInt99 infinite", [](THistBaseRecord &b, THistRecord &) { b.ConfInt99 = -HUGE_VAL; }},
        {"subgroup MeanAngle", [](THistBaseRecord &b, THistRecord &) { b.SubStats.Items[1].MeanAngle = -0.5; }},
        {"GrandMeanAngle", [](THistBaseRecord &b, THistRecord &) { b.SubStats.GrandMeanAngle = HUGE_VAL; }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Fresh records for each case, valid until Spoil changes them, so that the exception can
        // be put down to the one field named in the trace.
        THistBaseRecord base = FullBase();
        THistRecord hist = FullHist(1);
        c.Spoil(base, hist);
        // Both blocks go into one stream, and a spoiled THistRecord is met after the base block
        // has been read. The writers are expected to store the bad value without complaint;
        // refusing it is the task of the readers.
        QByteArray bytes = Written([&](QIODevice &s) {
            WriteHistBaseBlock(s, true, base);
            WriteHistBlock(s, hist);
        });
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        THistBaseRecord readBase;
        THistRecord readHist;
        EXPECT_THROW(
            {
                ReadHistBaseBlock(buffer, 7, true, Ranges(), readBase);
                ReadHistBlock(buffer, 7, Ranges(), readHist);
            },
            EVexDataCorrupt);
    }
}

TEST(HistChartBlocks, CutBlocksAndHugeSubgroupCountsRaise)
{
    const THistBaseRecord full = FullBase();
    const QByteArray whole = Written([&](QIODevice &s) {
        WriteHistBaseBlock(s, true, full);
        WriteHistBlock(s, FullHist(2));
        WriteVexHistBlock(s, 1);
    });
    // Each proper prefix must raise, from the empty one to the one that lacks just the last byte.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        QByteArray bytes = whole.left(cut);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        THistBaseRecord b;
        THistRecord h;
        std::uint8_t v = 0;
        // Either exception will do, since the place of the cut decides whether the data simply
        // ends or a stored count no longer fits the rest. An exception of another type leaves the
        // test body and fails the test.
        try {
            ReadHistBaseBlock(buffer, 7, true, Ranges(), b);
            ReadHistBlock(buffer, 7, Ranges(), h);
            ReadVexHistBlock(buffer, 7, Ranges(), v);
            ADD_FAILURE() << "cut at " << cut << " was read";
        } catch (const EStreamError &) {
        } catch (const EVexDataCorrupt &) {
        }
    }
    // A subgroup count that the rest of the stream cannot hold.
    QByteArray huge = Written([](QIODevice &s) {
        // An item of version 5 takes at least 36 bytes, four doubles and the length of an empty
        // label, so 1000 items need 36000. The 35964 zero bytes hold 999 of them. EVexDataCorrupt
        // and not EStreamError is expected, so the count has to be checked against the remaining
        // bytes before the items run out.
        const std::int32_t count = 1000;
        s.write(reinterpret_cast<const char *>(&count), 4);
        s.write(QByteArray(999 * 36, '\0'));
    });
    QBuffer buffer(&huge);
    buffer.open(QIODevice::ReadOnly);
    TSubStatsListRecord list;
    EXPECT_THROW(ReadSubStatsList(buffer, 5, list), EVexDataCorrupt);
}

} // namespace
