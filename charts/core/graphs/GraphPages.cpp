/*
 * Keeps the graph pages in one flat list and divides it into groups by counts alone: a group owns
 * the Count pages that follow those of the groups before it. Changing a page list or a count
 * without the other would shift every later group, so AddPage and RemovePage change both before
 * they emit a signal. Both end in ActivatePage, which sets the active page and announces it.
 * Charts are written and read through a codec, the class table's unless another is installed.
 */
#include "graphs/GraphPages.h"

#include "base/VexExceptions.h"
#include "blocks/ChartClassTable.h"
#include "storage/StreamRoutines.h"
#include "values/DateTimeText.h"
#include "values/FormatSettings.h"

#include <QTime>

#include <algorithm>
#include <utility>

namespace {

// The saved graphs of the chart class table.
TSavedGraphCodec ClassTableCodec()
{
    TSavedGraphCodec codec;
    codec.Write = [](QIODevice &Stream, TDRVBaseChart &Chart) { WriteSavedGraph(Stream, Chart); };
    codec.Read = [](QIODevice &Stream, std::uint16_t Version) {
        return ReadSavedGraph(Stream, Version);
    };
    return codec;
}

TSavedGraphCodec &InstalledCodec()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static TSavedGraphCodec codec = ClassTableCodec();
    return codec;
}

} // namespace

const TSavedGraphCodec &SavedGraphCodec()
{
    return InstalledCodec();
}

void InstallSavedGraphCodec(TSavedGraphCodec Codec)
{
    InstalledCodec() = std::move(Codec);
}

const QString TGraphPages::DefaultGroupCaption = QStringLiteral("Graphs");

TGraphPages::TGraphPages(QObject *parent)
    : QObject(parent)
    , m_codec(SavedGraphCodec())
{}

TGraphPages::~TGraphPages() = default;

// ---- Groups ---------------------------------------------------------------------------

QString TGraphPages::GroupCaption(int Group) const
{
    return Group >= 0 && Group < GroupCount() ? m_groups[size_t(Group)].Caption : QString();
}

int TGraphPages::ItemCount(int Group) const
{
    return Group >= 0 && Group < GroupCount() ? m_groups[size_t(Group)].Count : 0;
}

bool TGraphPages::GroupOpen(int Group) const
{
    return Group >= 0 && Group < GroupCount() && m_groups[size_t(Group)].Open;
}

void TGraphPages::SetGroupOpen(int Group, bool Open)
{
    // An unchanged state emits nothing, so a listener that sets the same state again causes no
    // loop.
    if (Group < 0 || Group >= GroupCount() || m_groups[size_t(Group)].Open == Open)
        return;
    m_groups[size_t(Group)].Open = Open;
    emit GroupChanged(Group);
}

void TGraphPages::SetAllGroupsOpen(bool Open)
{
    for (int g = 0; g < GroupCount(); ++g)
        SetGroupOpen(g, Open);
}

int TGraphPages::AddGroup(const QString &Caption, int Index)
{
    // Any index out of range, such as -1, means the end; the index really used is returned.
    if (Index < 0 || Index > GroupCount())
        Index = GroupCount();
    m_groups.insert(m_groups.begin() + Index, TGroup{Caption, true, 0});
    emit GroupInserted(Index);
    return Index;
}

void TGraphPages::RemoveEmptyGroup(int Group)
{
    // Only a group without pages may go: the counts of the rest must still add up to the page
    // list.
    if (Group < 0 || Group >= GroupCount() || m_groups[size_t(Group)].Count != 0)
        return;
    m_groups.erase(m_groups.begin() + Group);
    emit GroupRemoved(Group);
}

QString TGraphPages::StampedCaption(const QString &Caption, const QTime &Time,
                                    const FormatSettings &Formats)
{
    // The date is passed empty, as only the time format is applied.
    return Caption + QStringLiteral(" - ") +
           FormatDateTimeText(Formats.LongTimeFormat, QDate(), Time, Formats);
}

int TGraphPages::FirstPageOfGroup(int Group) const
{
    int first = 0;
    // A Group beyond the last gives the sum of all counts, one past the last page.
    for (int g = 0; g < Group && g < GroupCount(); ++g)
        first += m_groups[size_t(g)].Count;
    return first;
}

int TGraphPages::PageOfItem(int Group, int Item) const
{
    if (Item < 0 || Item >= ItemCount(Group))
        return -1;
    return FirstPageOfGroup(Group) + Item;
}

bool TGraphPages::LocatePage(int Page, int &Group, int &Item) const
{
    Group = -1;
    Item = -1;
    if (Page < 0 || Page >= PageCount())
        return false;
    int first = 0;
    // Empty groups are passed over, since no page is below first + 0. With counts 3, 0, 2, page 3
    // is item 0 of group 2.
    for (int g = 0; g < GroupCount(); ++g) {
        const int count = m_groups[size_t(g)].Count;
        if (Page < first + count) {
            Group = g;
            Item = Page - first;
            return true;
        }
        first += count;
    }
    return false;
}

// ---- Pages ----------------------------------------------------------------------------

int TGraphPages::AddPage(std::unique_ptr<TDRVBaseChart> Chart, const QString &Caption,
                         int PageIndex, int GroupIndex, int ItemIndex, const QString &GroupCaption)
{
    // Without a chart nothing is changed, and no group is created.
    if (!Chart)
        return -1;
    const QString groupCaption = GroupCaption.isEmpty() ? DefaultGroupCaption : GroupCaption;
    if (m_groups.empty())
        AddGroup(groupCaption, -1);
    // With no pages yet, the group and item asked for are ignored and the page goes to the last
    // group.
    if (IsEmpty())
        PageIndex = -1;

    int group = GroupCount() - 1;
    int item = ItemCount(group);
    // PageIndex only tells whether a place was asked for: negative appends to the last group,
    // otherwise GroupIndex and ItemIndex decide. Its value is not the position used.
    if (PageIndex >= 0) {
        if (GroupIndex < 0 || GroupIndex >= GroupCount()) {
            // An unknown group index makes a new group at the end rather than failing.
            group = AddGroup(groupCaption, -1);
            item = 0;
        } else {
            group = GroupIndex;
            item = ItemIndex >= 0 && ItemIndex < ItemCount(group) ? ItemIndex : ItemCount(group);
        }
    }
    // The page's index follows from its place among the items, so that the
    // page order and the item order can never differ.
    const int page = FirstPageOfGroup(group) + item;
    // With counts 3 and 2, item 1 of group 1 goes in at 3 + 1 = 4. The count is raised before the
    // signal, so that listeners find list and groups in step.
    m_pages.insert(m_pages.begin() + page, TPage{std::move(Chart), Caption});
    TGroup &target = m_groups[size_t(group)];
    ++target.Count;
    emit PageInserted(page, group, item);
    // A closed group is opened so that the new page, about to become active, can be seen in it.
    if (!target.Open) {
        target.Open = true;
        emit GroupChanged(group);
    }
    ActivatePage(page);
    return page;
}

void TGraphPages::RemovePage(int Index, bool DropEmptyGroup)
{
    int group = -1;
    int item = -1;
    if (!LocatePage(Index, group, item))
        return;
    // The chart is taken out and lives on until the signals below have been sent, so that directly
    // connected listeners can still let go of it.
    std::unique_ptr<TDRVBaseChart> chart = std::move(m_pages[size_t(Index)].Chart);
    m_pages.erase(m_pages.begin() + Index);
    --m_groups[size_t(group)].Count;
    emit PageRemoved(Index, group, item);
    if (DropEmptyGroup && m_groups[size_t(group)].Count == 0) {
        m_groups.erase(m_groups.begin() + group);
        emit GroupRemoved(group);
    }
    chart.reset();
    // The page before the removed one becomes active; removing page 0 or 1 activates page 0, and
    // removing the last one left gives -1.
    if (Index > 1)
        ActivatePage(Index - 1);
    else
        ActivatePage(IsEmpty() ? -1 : 0);
}

void TGraphPages::TakeBackTo(const TGraphPagesMark &Mark)
{
    // A page added to a group found at the mark leaves that group in place.
    while (PageCount() > std::max(0, Mark.Pages))
        RemovePage(PageCount() - 1, false);
    // Groups are dropped from the end and only while empty; the first one that still holds pages
    // stops the loop.
    while (GroupCount() > std::max(0, Mark.Groups) && ItemCount(GroupCount() - 1) == 0)
        RemoveEmptyGroup(GroupCount() - 1);
    // A mark made without an active page holds an index that SetActivePage ignores, and the choice
    // made by RemovePage stays.
    SetActivePage(Mark.Active);
}

TDRVBaseChart *TGraphPages::ChartOfPage(int Index) const
{
    return Index >= 0 && Index < PageCount() ? m_pages[size_t(Index)].Chart.get() : nullptr;
}

int TGraphPages::IndexOfChart(const TDRVBaseChart *Chart) const
{
    // A null Chart matches no page and gives -1.
    for (int i = 0; i < PageCount(); ++i)
        if (Chart && m_pages[size_t(i)].Chart.get() == Chart)
            return i;
    return -1;
}

QString TGraphPages::PageCaption(int Index) const
{
    return Index >= 0 && Index < PageCount() ? m_pages[size_t(Index)].Caption : QString();
}

void TGraphPages::SetPageCaption(int Index, const QString &Text)
{
    if (Index < 0 || Index >= PageCount())
        return;
    TPage &page = m_pages[size_t(Index)];
    page.Caption = Text;
    // The chart holds the caption as its label too, so both are set together.
    page.Chart->SetPageLabel(Text);
    emit PageCaptionChanged(Index);
}

QString TGraphPages::DisplayText(const QString &Caption)
{
    QString text = Caption;
    // A doubled ampersand is shown as one, "A && B" as "A & B"; a single one is left as it is.
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void TGraphPages::SetActivePage(int Index)
{
    if (Index >= 0 && Index < PageCount())
        ActivatePage(Index);
}

void TGraphPages::ActivatePage(int Index)
{
    // Set before the signal, so that listeners already see the new index. The signal is sent even
    // when the index is the same, because after an insertion or removal it can stand for another
    // chart.
    m_active = Index;
    emit ActivePageChanged(Index);
}

// ---- Saved graphs ---------------------------------------------------------------------

void TGraphPages::WriteChart(QIODevice &Stream, int Index) const
{
    TDRVBaseChart *chart = ChartOfPage(Index);
    // Checked before anything is written, so a wrong index leaves the stream untouched.
    if (!chart)
        throw ERangeError(QStringLiteral("Graph page %1 does not exist").arg(Index));
    if (!m_codec.Write)
        throw EVexError(QStringLiteral("Graphs cannot be saved: no chart writer is installed"));
    m_codec.Write(Stream, *chart);
}

std::unique_ptr<TDRVBaseChart> TGraphPages::ReadChart(QIODevice &Stream,
                                                      std::uint16_t Version) const
{
    if (!m_codec.Read)
        throw EVexError(QStringLiteral("Graphs cannot be read: no chart reader is installed"));
    std::unique_ptr<TDRVBaseChart> chart = m_codec.Read(Stream, Version);
    // A reader that returns no chart is treated as corrupt data, so callers never receive null.
    if (!chart)
        throw EVexDataCorrupt(
            QStringLiteral("Corrupt stream: a saved graph names a chart class that is unknown"));
    return chart;
}
