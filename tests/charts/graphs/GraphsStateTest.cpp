/*
 * Checks the byte format in which a TGraphPages model is saved, and how reading treats older and
 * damaged data. FillOracleGroups builds a fixed model, StateOf writes it to memory and ReadState
 * loads bytes into another model, so the tests can compare bytes with bytes as well as look at the
 * pages. The fixture installs the stub chart codec before a test makes a model, which keeps the
 * chart part of each page known to the byte.
 */
#include "graphs/GraphsState.h"
#include "ScriptedUserInterface.h"
#include "StubGraphChart.h"
#include "base/VexExceptions.h"
#include "graphs/GraphPages.h"
#include "interaction/StatusCtrls.h"
#include "storage/StreamRoutines.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

// The pages of the oracle's case "three_groups".
void FillOracleGroups(TGraphPages &pages)
{
    pages.AddGroup(QStringLiteral("Rose diagrams - 10:15:00"), -1);
    pages.AddPage(MakeStubChart(QStringLiteral("N")), QStringLiteral("N"));
    pages.AddPage(MakeStubChart(QStringLiteral("S")), QStringLiteral("S"));
    pages.AddGroup(QStringLiteral("Scatterplots"), -1);
    pages.AddPage(MakeStubChart(QStringLiteral("XY")), QStringLiteral("XY"));
    pages.AddGroup(QStringLiteral("Q-Q"), -1);
    pages.AddPage(MakeStubChart(QStringLiteral("QQ")), QStringLiteral("QQ"));
    // The caption also becomes the chart's page label, while its title stays "QQ"; the expected
    // bytes therefore hold the new text twice for this page. The doubled "&&" is stored as it
    // stands.
    pages.SetPageCaption(3, QStringLiteral("Wind && rain"));
    pages.SetActivePage(2);
}

QByteArray StateOf(const TGraphPages &pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteGraphsState(buffer, pages);
    return buffer.data();
}

// The bytes are taken by value because QBuffer needs a changeable array that outlives it. The
// check at the end catches a reader that leaves part of the block unread, which would shift
// whatever follows it in a stream.
void ReadState(QByteArray bytes, std::uint16_t version, TGraphPages &pages)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ReadGraphsState(buffer, version, pages);
    EXPECT_TRUE(buffer.atEnd());
}

class GraphsStateTest : public ::testing::Test
{
protected:
    // Has to be in place before a page model is constructed, since a new model takes the codec
    // installed at that moment.
    TStubCodecScope codec;
    TScriptedHost host;
};

} // namespace

TEST_F(GraphsStateTest, ThreeGroupsHaveTheOraclesBytes)
{
    // tests/oracle/graphs_window_state.py (graphs_window_state.txt), cases
    // three_groups and empty.
    const struct
    {
        const char *name;
        bool filled;
        const char *hex;
    } cases[] = {
        {"three_groups", true,
         "040000000300000018000000526f7365206469616772616d73202d2031303a31353a3030020000000f0000005"
         "453747562477261"
         "70684368617274010000004e010000004e00000000010000004e0f00000054537475624772617068436861727"
         "401000000530100"
         "0000530000000001000000530c00000053636174746572706c6f7473010000000f00000054537475624772617"
         "068436861727402"
         "00000058590200000058590000000002000000585903000000512d51010000000f00000054537475624772617"
         "068436861727402"
         "00000051510c00000057696e64202626207261696e000000000c00000057696e64202626207261696e0200000"
         "0"},
        {"empty", false, "0000000000000000ffffffff"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TGraphPages pages;
        if (c.filled)
            FillOracleGroups(pages);
        // Reset after the pages are filled in, so that the position read below counts the steps of
        // the writing alone.
        host.status().SetTotal(100);
        host.status().ResetProgress();
        const QByteArray bytes = StateOf(pages);
        EXPECT_EQ(bytes.toHex(), QByteArray(c.hex));
        // One progress step per page.
        EXPECT_EQ(host.status().Position(), c.filled ? 4 : 0);

        // Read back into a new model and written again: the same bytes.
        TGraphPages again;
        ReadState(bytes, 7, again);
        EXPECT_EQ(StateOf(again), bytes);
        EXPECT_EQ(again.ActivePageIndex(), c.filled ? 2 : -1);
        if (c.filled) {
            EXPECT_EQ(again.PageCaption(3), QStringLiteral("Wind && rain"));
            EXPECT_EQ(again.ChartOfPage(3)->PageLabel(), QStringLiteral("Wind && rain"));
            // The stub codec's Read never calls SetDrawEnabled, unlike MakeStubChart, so this
            // looks at a chart that came out of the stream rather than from a builder.
            EXPECT_TRUE(again.ChartOfPage(0)->DrawEnabled());
            // Drawing is on, but nothing renders before a view gives a size.
            EXPECT_EQ(again.ChartOfPage(0)->RenderCount(), 0);
        }
    }
}

TEST_F(GraphsStateTest, OldDesktopsRestoreIntoOneGroup)
{
    // tests/oracle/graphs_window_state.py, case version3.
    const QByteArray bytes =
        QByteArray::fromHex("020000000f000000545374756247726170684368617274010000004e050000004e6f72"
                            "746800000000050000004e6f7274680f00"
                            "0000545374756247726170684368617274010000005305000000536f75746800000000"
                            "05000000536f75746801000000");
    // In these versions the page count is followed directly by the first chart, with no group
    // count or group captions. The pages therefore land in one group that gets the caption
    // "Graphs", and the last four bytes still give the active page, here 1.
    for (std::uint16_t version : {1, 3}) {
        SCOPED_TRACE(version);
        TGraphPages pages;
        ReadState(bytes, version, pages);
        ASSERT_EQ(pages.GroupCount(), 1);
        EXPECT_EQ(pages.GroupCaption(0), QStringLiteral("Graphs"));
        ASSERT_EQ(pages.PageCount(), 2);
        EXPECT_EQ(pages.PageCaption(0), QStringLiteral("North"));
        EXPECT_EQ(pages.ChartOfPage(1)->Title(), QStringLiteral("S"));
        EXPECT_EQ(pages.ActivePageIndex(), 1);
    }
}

// Desktop files come from outside: a damaged block is refused before
// anything it counts is made.
TEST_F(GraphsStateTest, DamagedStatesAreRefusedAsCorrupt)
{
    TGraphPages source;
    FillOracleGroups(source);
    const QByteArray good = StateOf(source);
    // Overwrites four bytes with a little-endian integer in a copy of the good state. For example,
    // 100000000 is 0x05F5E100 and is stored as 00 E1 F5 05.
    auto withInt = [&](int offset, std::int32_t value) {
        QByteArray bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    QByteArray unknownClass = good;
    // The first class name's first letter: "XStubGraphChart".
    unknownClass[8 + 4 + 24 + 4 + 4] = 'X';
    // The cut of 30 bytes removes the active page (4), the last caption (4 + 12), the empty file
    // name (4) and 6 bytes of the page label. The fourth chart is thus incomplete, and at most the
    // three before it can exist.
    const struct
    {
        const char *name;
        QByteArray bytes;
        int pagesMade; // at most
    } cases[] = {
        {"huge page count", withInt(0, 0x7FFFFFFF), 0},
        {"negative page count", withInt(0, -1), 0},
        {"huge group count", withInt(4, 100000000), 0},
        {"huge item count", withInt(8 + 4 + 24, 5000000), 0},
        {"unknown chart class", unknownClass, 0},
        {"cut in the third group", good.left(good.size() - 30), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TGraphPages pages;
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        bool refused = false;
        try {
            // Either exception counts as a refusal, because damage may show up as a bad value or
            // as a stream that ends too soon. Any other exception leaves the loop and fails the
            // test.
            ReadGraphsState(buffer, 7, pages);
        } catch (const EVexDataCorrupt &) {
            refused = true;
        } catch (const EStreamError &) {
            refused = true;
        }
        EXPECT_TRUE(refused);
        EXPECT_LE(pages.PageCount(), c.pagesMade);
    }
}
