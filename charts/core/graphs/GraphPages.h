#pragma once

#include "chart/DRVBaseChart.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QTime;
struct FormatSettings;

// The format version of saved graphs in undo files (desktop files carry
// their own version).
inline constexpr std::uint16_t SavedGraphVersion = 7;

// How a chart is kept in a stream: its class name (a stream string) followed
// by the chart's own block with its data. Write writes both; Read reads the
// class name, makes a chart of that class and reads its block, and answers
// nil for a class name it does not know (after reading only the name).
struct TSavedGraphCodec
{
    std::function<void(QIODevice &Stream, TDRVBaseChart &Chart)> Write;
    std::function<std::unique_ptr<TDRVBaseChart>(QIODevice &Stream, std::uint16_t Version)> Read;
};

// The codec new page models take: the saved graphs of the chart class table
// (blocks/ChartClassTable.h) unless another was installed (tests install
// their stub charts' codec).
const TSavedGraphCodec &SavedGraphCodec();
void InstallSavedGraphCodec(TSavedGraphCodec Codec);

// What a graph command found in the pages: their number, the number of
// groups and the active page. A command only appends pages and groups.
struct TGraphPagesMark
{
    int Pages = 0;
    int Groups = 0;
    int Active = -1;
};

// The pages of the graphs window, without widgets: charts in groups. A group
// is a run of consecutive pages, so the page order is the order of the items
// over all groups, the first group's items first, and a page's index always
// follows from its group and its place in it. The model owns its charts.
// Views follow the model through its signals.
class TGraphPages : public QObject
{
    Q_OBJECT
public:
    explicit TGraphPages(QObject *parent = nullptr);
    ~TGraphPages() override;

    // The caption of a group made for a page that finds none.
    static const QString DefaultGroupCaption; // "Graphs"

    // ---- Groups ----
    int GroupCount() const { return int(m_groups.size()); }
    QString GroupCaption(int Group) const;
    // Number of pages (items) of a group; 0 for an index that is no group.
    int ItemCount(int Group) const;
    bool GroupOpen(int Group) const;
    void SetGroupOpen(int Group, bool Open);
    void SetAllGroupsOpen(bool Open);
    // A new open group at Index (-1 or beyond the last: at the end); answers
    // its index.
    int AddGroup(const QString &Caption, int Index = -1);
    // Caption + " - " + Time in the long time format of Formats.
    // Removes a group that holds no pages (nothing otherwise).
    void RemoveEmptyGroup(int Group);
    static QString StampedCaption(const QString &Caption, const QTime &Time,
                                  const FormatSettings &Formats);
    // Page index of item Item of Group; -1 when there is no such item.
    int PageOfItem(int Group, int Item) const;
    // Group and item of a page; false for an index that is no page.
    bool LocatePage(int Page, int &Group, int &Item) const;
    // Index of the group's first page (the pages before it).
    int FirstPageOfGroup(int Group) const;

    // ---- Pages ----
    int PageCount() const { return int(m_pages.size()); }
    bool IsEmpty() const { return m_pages.empty(); }
    // Adds Chart as a page and answers its index (nil: -1, nothing changed).
    // PageIndex -1 (or no page yet) appends it to the last group; otherwise
    // it goes to item ItemIndex of group GroupIndex (the end of that group
    // for an index that is no item; the end of a new last group captioned
    // GroupCaption for an index that is no group). Without a group one is
    // made with GroupCaption ("Graphs" when empty). The page is made active.
    int AddPage(std::unique_ptr<TDRVBaseChart> Chart, const QString &Caption, int PageIndex = -1,
                int GroupIndex = -1, int ItemIndex = -1, const QString &GroupCaption = QString());
    // Removes page Index and frees its chart; with DropEmptyGroup a group left
    // without pages goes too. Afterwards page Index - 1 is active when Index
    // was above 1, otherwise page 0 when a page is left.
    void RemovePage(int Index, bool DropEmptyGroup);
    // Nil when Index is no page.
    TDRVBaseChart *ChartOfPage(int Index) const;
    int IndexOfChart(const TDRVBaseChart *Chart) const;
    // The caption as stored ("&&" stays as it is).
    QString PageCaption(int Index) const;
    // The caption of the page and the page label of its chart.
    void SetPageCaption(int Index, const QString &Text);
    // A caption as a navigator item or a menu shows it ("&&" is one "&").
    static QString DisplayText(const QString &Caption);

    TGraphPagesMark Mark() const { return {PageCount(), GroupCount(), m_active}; }
    // Removes the pages and the groups added since Mark, then makes Mark's
    // active page active again: a cancelled command leaves nothing behind.
    void TakeBackTo(const TGraphPagesMark &Mark);

    int ActivePageIndex() const { return m_active; }
    // Nothing for an index that is no page.
    void SetActivePage(int Index);
    TDRVBaseChart *CurrentChart() const { return ChartOfPage(m_active); }

    // ---- Saved graphs ----
    // Page Index's chart as a saved graph.
    void WriteChart(QIODevice &Stream, int Index) const;
    // A chart read from a saved graph (not yet a page). A class name the
    // codec does not know raises EVexDataCorrupt: its block has no length,
    // so nothing after it can be read.
    std::unique_ptr<TDRVBaseChart> ReadChart(QIODevice &Stream, std::uint16_t Version) const;
    // The codec this model uses (the installed one when it was made).
    void SetCodec(TSavedGraphCodec Codec) { m_codec = std::move(Codec); }

signals:
    void GroupInserted(int Group);
    // After the group's last page went.
    void GroupRemoved(int Group);
    // Caption or open state.
    void GroupChanged(int Group);
    void PageInserted(int Page, int Group, int Item);
    // After the page left the model; its chart is freed right after.
    void PageRemoved(int Page, int Group, int Item);
    void PageCaptionChanged(int Page);
    // The active page was set (also to the same index, when the page at that
    // index changed); -1 without pages.
    void ActivePageChanged(int Page);

private:
    struct TGroup
    {
        QString Caption;
        bool Open = true;
        int Count = 0;
    };
    struct TPage
    {
        std::unique_ptr<TDRVBaseChart> Chart;
        QString Caption;
    };
    void ActivatePage(int Index);

    std::vector<TGroup> m_groups;
    std::vector<TPage> m_pages;
    int m_active = -1;
    TSavedGraphCodec m_codec;
};
