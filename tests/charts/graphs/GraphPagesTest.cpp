/*
 * Tests how pages are kept in groups and how deletions are undone. A page has one index counted
 * from 0 across all groups, and also a place as an item of its group; Layout turns the whole
 * structure into one line of text while checking that both numberings agree, so tests can compare
 * strings after a change. The deletion tests go through DeleteGraphPage or DeleteGraphGroup, which
 * push an item on a TUndoStack, and then expect Undo to bring the old order back.
 */
#include "graphs/GraphPages.h"
#include "ScriptedUserInterface.h"
#include "StubGraphChart.h"
#include "graphs/GraphUndoItems.h"
#include "interaction/UndoStack.h"
#include "values/FormatSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTime>

namespace {

// Groups "G1" (A, B), "G2" (C), "G3" (D, E): pages A..E are 0..4.
void FillThreeGroups(TGraphPages &pages)
{
    const struct
    {
        const char *group;
        std::vector<const char *> pages;
    } groups[] = {{"G1", {"A", "B"}}, {"G2", {"C"}}, {"G3", {"D", "E"}}};
    for (const auto &g : groups) {
        // -1 appends the group. Its pages must follow at once, since AddPage without a position
        // puts a page into the last group.
        pages.AddGroup(QString::fromLatin1(g.group), -1);
        for (const char *p : g.pages)
            pages.AddPage(MakeStubChart(QString::fromLatin1(p)), QString::fromLatin1(p));
    }
}

// "G1[A B] G2[C] G3[D E]": groups with their pages' captions, as the
// navigator shows them; also checks that each chart keeps its own title.
QString Layout(const TGraphPages &pages)
{
    // The page counter runs on across groups while i restarts in each: in "G1[A B] G2[C]", C is
    // item 0 of group 1 and page 2. The checks here are EXPECT ones because ASSERT cannot be used
    // in a function that returns a value.
    QStringList parts;
    int page = 0;
    for (int g = 0; g < pages.GroupCount(); ++g) {
        QStringList items;
        for (int i = 0; i < pages.ItemCount(g); ++i, ++page) {
            items << pages.PageCaption(page);
            EXPECT_EQ(pages.PageOfItem(g, i), page);
        }
        parts << pages.GroupCaption(g) + QLatin1Char('[') + items.join(QLatin1Char(' ')) +
                     QLatin1Char(']');
    }
    // Fails when a page is counted but belongs to no group, which the text alone would not show.
    EXPECT_EQ(page, pages.PageCount());
    return parts.join(QLatin1Char(' '));
}

// Built anew for each test. The members outlive the pages and stacks, which are locals of the test
// bodies.
class GraphPagesTest : public ::testing::Test
{
protected:
    TStubCodecScope codec;
    TScriptedHost host;
};

} // namespace

TEST_F(GraphPagesTest, PagesGoWhereTheirGroupAndItemSay)
{
    const struct
    {
        const char *name;
        // Group and item decide the place, except that page index -1 appends even though group 0
        // is given. In the third row group 1 starts at page 2 and holds one item, so item 7 is cut
        // to 1 and the page becomes 2 + 1 = 3, though the page index was 0.
        int pageIndex, groupIndex, itemIndex;
        const char *groupCaption;
        int expectedPage;
        const char *layout;
    } cases[] = {
        {"append to the last group", -1, 0, 0, "", 5, "G1[A B] G2[C] G3[D E X]"},
        {"insert into the first group", 1, 0, 1, "", 1, "G1[A X B] G2[C] G3[D E]"},
        {"item beyond the group: its end", 0, 1, 7, "", 3, "G1[A B] G2[C X] G3[D E]"},
        {"no such group: a new last group", 2, 9, 0, "New", 5, "G1[A B] G2[C] G3[D E] New[X]"},
        {"no such group, no caption: Graphs", 2, -1, 0, "", 5, "G1[A B] G2[C] G3[D E] Graphs[X]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TGraphPages pages;
        FillThreeGroups(pages);
        const int page =
            pages.AddPage(MakeStubChart(QStringLiteral("X")), QStringLiteral("X"), c.pageIndex,
                          c.groupIndex, c.itemIndex, QString::fromLatin1(c.groupCaption));
        EXPECT_EQ(page, c.expectedPage);
        EXPECT_EQ(pages.ActivePageIndex(), page);
        EXPECT_EQ(pages.CurrentChart()->Title(), QStringLiteral("X"));
        EXPECT_EQ(Layout(pages), QString::fromLatin1(c.layout));
    }
}

TEST_F(GraphPagesTest, FirstPageMakesItsGroupAndNilMakesNothing)
{
    TGraphPages pages;
    EXPECT_EQ(pages.AddPage(nullptr, QStringLiteral("none")), -1);
    EXPECT_EQ(pages.GroupCount(), 0);
    EXPECT_EQ(pages.CurrentChart(), nullptr);
    // Without pages a page index is taken as "append".
    EXPECT_EQ(pages.AddPage(MakeStubChart(QStringLiteral("A")), QStringLiteral("A"), 3, 2, 1), 0);
    EXPECT_EQ(Layout(pages), QStringLiteral("Graphs[A]"));
    EXPECT_EQ(pages.ChartOfPage(pages.PageCount()), nullptr);
    EXPECT_EQ(pages.ChartOfPage(-1), nullptr);
}

TEST_F(GraphPagesTest, RemovingAPageActivatesThePageBefore)
{
    const struct
    {
        int removed;
        // Follows from the removed page, not from the one active earlier: with 3 active, removing
        // 5 activates 4. Page 0 has none before it, so the index stays 0.
        int active;
    } cases[] = {{0, 0}, {1, 0}, {5, 4}, {6, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.removed);
        TGraphPages pages;
        for (int i = 0; i < 7; ++i)
            pages.AddPage(MakeStubChart(QString::number(i)), QString::number(i));
        pages.SetActivePage(3);
        pages.RemovePage(c.removed, true);
        EXPECT_EQ(pages.PageCount(), 6);
        EXPECT_EQ(pages.ActivePageIndex(), c.active);
    }
    TGraphPages last;
    last.AddPage(MakeStubChart(QStringLiteral("only")), QStringLiteral("only"));
    last.RemovePage(0, false);
    EXPECT_EQ(last.ActivePageIndex(), -1);
    EXPECT_EQ(last.CurrentChart(), nullptr);
    // Without DropEmptyGroup the emptied group stays.
    EXPECT_EQ(last.GroupCount(), 1);
}

// A cancelled command takes back what it added since its mark: its own
// group with its pages, or pages it put into the last group found.
TEST_F(GraphPagesTest, TakingBackLeavesThePagesAsAtTheMark)
{
    const struct
    {
        const char *name;
        bool ownGroup;
        int added;
    } cases[] = {{"own group, two pages", true, 2},
                 {"own group, no page yet", true, 0},
                 {"pages into the last group", false, 2},
                 {"nothing added", false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TGraphPages pages;
        FillThreeGroups(pages);
        pages.SetActivePage(2);
        // Taken after page 2 is made active, because going back restores the active page too;
        // adding pages moves it in the meantime.
        const TGraphPagesMark mark = pages.Mark();
        if (c.ownGroup)
            pages.AddGroup(QStringLiteral("New"));
        // Without a group of their own the pages land in G3, giving G3[D E X X], so they must go
        // while the group stays.
        for (int i = 0; i < c.added; ++i)
            pages.AddPage(MakeStubChart(QStringLiteral("X")), QStringLiteral("X"));
        pages.TakeBackTo(mark);
        EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] G2[C] G3[D E]"));
        EXPECT_EQ(pages.ActivePageIndex(), 2);
    }
    TGraphPages empty;
    const TGraphPagesMark mark = empty.Mark();
    empty.AddGroup(QStringLiteral("New"));
    empty.AddPage(MakeStubChart(QStringLiteral("X")), QStringLiteral("X"));
    empty.TakeBackTo(mark);
    EXPECT_EQ(empty.GroupCount(), 0);
    EXPECT_EQ(empty.PageCount(), 0);
    EXPECT_EQ(empty.ActivePageIndex(), -1);
}

TEST_F(GraphPagesTest, CaptionsGoToThePageAndItsChart)
{
    TGraphPages pages;
    FillThreeGroups(pages);
    QSignalSpy changed(&pages, &TGraphPages::PageCaptionChanged);
    // A doubled ampersand stands for a single one on display. The caption and the chart's label
    // keep the doubled form; DisplayText reduces it.
    pages.SetPageCaption(2, QStringLiteral("Wind && rain"));
    EXPECT_EQ(pages.PageCaption(2), QStringLiteral("Wind && rain"));
    EXPECT_EQ(pages.ChartOfPage(2)->PageLabel(), QStringLiteral("Wind && rain"));
    EXPECT_EQ(TGraphPages::DisplayText(pages.PageCaption(2)), QStringLiteral("Wind & rain"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 2);

    FormatSettings formats;
    formats.LongTimeFormat = QStringLiteral("HH:mm:ss");
    EXPECT_EQ(
        TGraphPages::StampedCaption(QStringLiteral("Rose diagrams"), QTime(14, 5, 9), formats),
        QStringLiteral("Rose diagrams - 14:05:09"));
}

// The only page of the middle of three groups: its deletion takes the group,
// and undo brings both back in their places.
TEST_F(GraphPagesTest, UndoingTheDeletionOfALonePageRestoresItsGroup)
{
    TGraphPages pages;
    FillThreeGroups(pages);
    TUndoStack stack;
    pages.SetActivePage(2);
    // -1 means the active page, here page 2.
    ASSERT_TRUE(DeleteGraphPage(pages, stack, -1));
    EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] G3[D E]"));
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    auto *item = dynamic_cast<TGRDelPageUndoItem *>(stack.CurrentUndoItem());
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->WasAlone);
    EXPECT_EQ(item->GroupCaption, QStringLiteral("G2"));
    EXPECT_EQ(item->GetUndoCaption(), QStringLiteral("&Undo deleting page"));
    EXPECT_EQ(item->GetRedoHint(), QStringLiteral("Redo deleting page in graphs window"));
    // Copied out, so that the last check does not need the item after the stack is cleared.
    const QString file = item->TempFileName;
    EXPECT_TRUE(QFile::exists(file));
    // The mask keeps only the read bits of group and others, and neither may be set on the file
    // that holds the deleted page.
    EXPECT_EQ(QFile(file).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());

    stack.Undo(1);
    EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] G2[C] G3[D E]"));
    EXPECT_EQ(pages.ActivePageIndex(), 2);
    EXPECT_EQ(pages.CurrentChart()->Title(), QStringLiteral("C"));
    EXPECT_TRUE(pages.CurrentChart()->DrawEnabled());

    stack.Redo(1);
    EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] G3[D E]"));
    stack.Clear();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(GraphPagesTest, UndoingAPageDeletionPutsItBackInItsGroup)
{
    const struct
    {
        // Pages from the two-page groups only, so the group stays and undo must find the right
        // item within it: page 3 is item 0 of G3, page 4 is item 1.
        int page;
        const char *after;
    } cases[] = {
        {0, "G1[B] G2[C] G3[D E]"},
        {1, "G1[A] G2[C] G3[D E]"},
        {3, "G1[A B] G2[C] G3[E]"},
        {4, "G1[A B] G2[C] G3[D]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        TGraphPages pages;
        FillThreeGroups(pages);
        TUndoStack stack;
        ASSERT_TRUE(DeleteGraphPage(pages, stack, c.page));
        EXPECT_EQ(Layout(pages), QString::fromLatin1(c.after));
        stack.Undo(1);
        EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] G2[C] G3[D E]"));
        EXPECT_EQ(pages.ActivePageIndex(), c.page);
    }
}

TEST_F(GraphPagesTest, GroupUndoReadsExactlyThePagesWritten)
{
    TGraphPages pages;
    FillThreeGroups(pages);
    // Renamed before the deletion, so undo must bring back the caption as it was then, not the one
    // the page was added with.
    pages.SetPageCaption(4, QStringLiteral("E renamed"));
    TUndoStack stack;
    ASSERT_TRUE(DeleteGraphGroup(pages, stack, 2));
    EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] G2[C]"));
    auto *item = dynamic_cast<TGRDelGroupUndoItem *>(stack.CurrentUndoItem());
    ASSERT_NE(item, nullptr);
    // The count of pages written to the file, which undo reads back.
    EXPECT_EQ(item->PageCount, 2);
    EXPECT_EQ(item->GetUndoHint(), QStringLiteral("Undo deleting group in graphs window"));
    EXPECT_EQ(item->GetRedoCaption(), QStringLiteral("&Redo deleting group"));

    stack.Undo(1);
    EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] G2[C] G3[D E renamed]"));
    EXPECT_EQ(pages.ChartOfPage(3)->Title(), QStringLiteral("D"));
    stack.Redo(1);
    EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] G2[C]"));

    // The first group, then undo of both: the original order again.
    ASSERT_TRUE(DeleteGraphGroup(pages, stack, 0));
    EXPECT_EQ(Layout(pages), QStringLiteral("G2[C]"));
    // Undone newest first: G1 returns in front of G2, and only then is there a place at index 2
    // for G3.
    stack.Undo(2);
    EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] G2[C] G3[D E renamed]"));
}

// A group that never got a page (every sample of a graph command was empty)
// is deleted as well, and its undo file holds no page.
TEST_F(GraphPagesTest, AnEmptyGroupIsDeletedAndRestored)
{
    TGraphPages pages;
    FillThreeGroups(pages);
    // Index 1 puts it between G1 and G2, and undo has to return it there, not at the end.
    pages.AddGroup(QStringLiteral("Empty"), 1);
    TUndoStack stack;
    ASSERT_TRUE(DeleteGraphGroup(pages, stack, 1));
    EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] G2[C] G3[D E]"));
    stack.Undo(1);
    EXPECT_EQ(Layout(pages), QStringLiteral("G1[A B] Empty[] G2[C] G3[D E]"));
}

TEST_F(GraphPagesTest, NothingIsDeletedWithoutAPage)
{
    TGraphPages pages;
    TUndoStack stack;
    EXPECT_FALSE(DeleteGraphPage(pages, stack, -1));
    pages.AddGroup(QStringLiteral("G"), -1);
    // The group exists but there is no page at all, and that is enough to refuse. In the test
    // above an empty group could go because other groups had pages.
    EXPECT_FALSE(DeleteGraphGroup(pages, stack, 0));
    EXPECT_EQ(stack.Count(), 0);
}

// A full stack is told after the push; the deletion happens all the same.
TEST_F(GraphPagesTest, AFullUndoStackIsToldAndThePageStillGoes)
{
    TGraphPages pages;
    FillThreeGroups(pages);
    TUndoStack stack(1);
    ASSERT_TRUE(DeleteGraphPage(pages, stack, 0));
    EXPECT_TRUE(host.ui().messages().isEmpty());
    // Page 0 is now B. The stack has room for one item, so this second push is the one that
    // overflows: A and B are gone, 5 - 2 = 3 pages remain, and the message has come once.
    ASSERT_TRUE(DeleteGraphPage(pages, stack, 0));
    EXPECT_EQ(pages.PageCount(), 3);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              QStringLiteral("Undo Stack is full; only the last 1 actions can be undone"));
}
