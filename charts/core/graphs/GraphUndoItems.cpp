/*
 * Deletes pages and groups of the graphs window through the undo stack. A delete command checks
 * its target and builds an undo item, whose constructor saves the charts to a temporary file while
 * the pages are still in the model. Execute and Redo then remove the pages, and Undo reads the
 * file and adds them again at their old indices. The items hold indices, not chart pointers, so
 * undoing and redoing rely on the model being in the same state as when the item was run.
 */
#include "graphs/GraphUndoItems.h"

#include "base/VexExceptions.h"
#include "graphs/GraphPages.h"
#include "storage/FileRoutines.h"
#include "storage/StreamRoutines.h"

#include <QBuffer>
#include <QFile>
#include <QObject>

#include <memory>

namespace {

// Writes Bytes into a new temporary file and answers its name. The file is
// made exclusively with mode 0600 and written in place, so that it keeps its
// mode; a failed write leaves no file behind.
QString KeepInTempFile(const QByteArray &Bytes)
{
    const QString name = MakeTempFileName();
    QFile file(name);
    // A write may take fewer bytes than given, so the count is compared, and flush brings out
    // errors still held in the buffer.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(Bytes) == Bytes.size() && file.flush();
    file.close();
    if (!written) {
        // The item's destructor does not run when its constructor throws, so the file has to be
        // removed here.
        QFile::remove(name);
        throw EInOutError(QStringLiteral("The deleted graphs could not be kept for undo."), 0);
    }
    return name;
}

std::unique_ptr<QFile> OpenTempFile(const QString &Name)
{
    auto file = std::make_unique<QFile>(Name);
    if (!file->open(QIODevice::ReadOnly))
        throw EVexError(QObject::tr("Cannot read the deleted graphs from %1: %2")
                            .arg(Name, file->errorString()));
    return file;
}

} // namespace

TGRBaseUndoItem::TGRBaseUndoItem(TGraphPages &Pages, int PageIndex_)
    : PageIndex(PageIndex_)
    , m_pages(Pages)
{}

TDRVBaseChart *TGRBaseUndoItem::GetChart() const
{
    // Looked up on each call: once the page is removed, this gives the chart that moved up to
    // PageIndex, or nil.
    return m_pages.ChartOfPage(PageIndex);
}

// ---- Deleting a page --------------------------------------------------------------------

TGRDelPageUndoItem::TGRDelPageUndoItem(TGraphPages &Pages, int PageIndex_, int GroupIndex_,
                                       int ItemIndex_)
    : TGRBaseUndoItem(Pages, PageIndex_)
    , Caption(Pages.PageCaption(PageIndex_))
    , GroupIndex(GroupIndex_)
    , ItemIndex(ItemIndex_)
{
    // Asked now because Execute removes the group along with its only page, and its caption with
    // it.
    if (GroupIndex != -1 && Pages.ItemCount(GroupIndex) == 1) {
        WasAlone = true;
        GroupCaption = Pages.GroupCaption(GroupIndex);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Pages.WriteChart(buffer, PageIndex);
    TempFileName = KeepInTempFile(buffer.data());
}

TGRDelPageUndoItem::~TGRDelPageUndoItem()
{
    if (!TempFileName.isEmpty())
        QFile::remove(TempFileName);
}

QString TGRDelPageUndoItem::GetUndoHint() const
{
    return QObject::tr("Undo deleting page in graphs window");
}

QString TGRDelPageUndoItem::GetRedoHint() const
{
    return QObject::tr("Redo deleting page in graphs window");
}

QString TGRDelPageUndoItem::GetUndoCaption() const
{
    return QObject::tr("&Undo deleting page");
}

QString TGRDelPageUndoItem::GetRedoCaption() const
{
    return QObject::tr("&Redo deleting page");
}

void TGRDelPageUndoItem::Execute()
{
    m_pages.RemovePage(PageIndex, true);
}

void TGRDelPageUndoItem::Undo()
{
    const std::unique_ptr<QFile> file = OpenTempFile(TempFileName);
    // Read before the model is touched, so a failed read leaves the pages and groups as they are.
    std::unique_ptr<TDRVBaseChart> chart = m_pages.ReadChart(*file, SavedGraphVersion);
    // The group must be back before the page. If group 1 went with its page, the former group 2 is
    // now group 1 and would otherwise receive it.
    if (WasAlone)
        m_pages.AddGroup(GroupCaption, GroupIndex);
    // AddPage takes the chart over and leaves the unique_ptr empty, so the plain pointer is taken
    // first.
    TDRVBaseChart *added = chart.get();
    m_pages.AddPage(std::move(chart), Caption, PageIndex, GroupIndex, ItemIndex, GroupCaption);
    added->SetDrawEnabled(true);
}

void TGRDelPageUndoItem::Redo()
{
    Execute();
}

// ---- Deleting a group -------------------------------------------------------------------

TGRDelGroupUndoItem::TGRDelGroupUndoItem(TGraphPages &Pages, int PageIndex_, int GroupIndex_, int)
    : TGRBaseUndoItem(Pages, PageIndex_)
    , GroupCaption(Pages.GroupCaption(GroupIndex_))
    , GroupIndex(GroupIndex_)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    for (int item = 0; item < Pages.ItemCount(GroupIndex); ++item) {
        const int page = Pages.PageOfItem(GroupIndex, item);
        if (page < 0)
            continue;
        // Undo reads in this same order: index, then graph.
        WriteStreamInt32(buffer, page);
        Pages.WriteChart(buffer, page);
        // The count of pages written, not of items: undo reads exactly
        // what is in the file.
        ++PageCount;
    }
    TempFileName = KeepInTempFile(buffer.data());
}

TGRDelGroupUndoItem::~TGRDelGroupUndoItem()
{
    if (!TempFileName.isEmpty())
        QFile::remove(TempFileName);
}

QString TGRDelGroupUndoItem::GetUndoHint() const
{
    return QObject::tr("Undo deleting group in graphs window");
}

QString TGRDelGroupUndoItem::GetRedoHint() const
{
    return QObject::tr("Redo deleting group in graphs window");
}

QString TGRDelGroupUndoItem::GetUndoCaption() const
{
    return QObject::tr("&Undo deleting group");
}

QString TGRDelGroupUndoItem::GetRedoCaption() const
{
    return QObject::tr("&Redo deleting group");
}

void TGRDelGroupUndoItem::Execute()
{
    // From the last item to the first; the last removal takes the group.
    const int items = m_pages.ItemCount(GroupIndex);
    // Going backwards keeps the remaining indices valid: a group with pages 2, 3 and 4 loses 4,
    // then 3, then 2.
    for (int item = items - 1; item >= 0; --item)
        m_pages.RemovePage(m_pages.PageOfItem(GroupIndex, item), true);
    // A group that never got a page goes as well.
    if (items == 0)
        m_pages.RemoveEmptyGroup(GroupIndex);
}

void TGRDelGroupUndoItem::Undo()
{
    const std::unique_ptr<QFile> file = OpenTempFile(TempFileName);
    // Made even when PageCount is 0, so an empty group comes back too.
    m_pages.AddGroup(GroupCaption, GroupIndex);
    for (std::int32_t k = 0; k < PageCount; ++k) {
        // Indices were written in ascending order, so each page finds those before it in place:
        // pages 2, 3 and 4 return as items 0, 1 and 2.
        const std::int32_t page = ReadStreamInt32(*file);
        std::unique_ptr<TDRVBaseChart> chart = m_pages.ReadChart(*file, SavedGraphVersion);
        TDRVBaseChart *added = chart.get();
        // The file holds no separate caption; the chart's page label supplies it, which
        // SetPageCaption sets together with the page's caption.
        const QString caption = added->PageLabel();
        m_pages.AddPage(std::move(chart), caption, page, GroupIndex, k, GroupCaption);
        added->SetDrawEnabled(true);
    }
}

void TGRDelGroupUndoItem::Redo()
{
    Execute();
}

// ---- Commands ----------------------------------------------------------------------------

bool DeleteGraphPage(TGraphPages &Pages, TUndoStack &Stack, int Index)
{
    if (!Pages.CurrentChart())
        return false;
    if (Index == -1)
        Index = Pages.ActivePageIndex();
    int group = -1;
    int item = -1;
    if (!Pages.LocatePage(Index, group, item))
        return false;
    // The item is complete before Push is called, so if saving the chart throws, nothing is pushed
    // and the page stays.
    if (!Stack.Push(std::make_unique<TGRDelPageUndoItem>(Pages, Index, group, item), true))
        ShowUndoStackFull(Stack);
    return true;
}

bool DeleteGraphGroup(TGraphPages &Pages, TUndoStack &Stack, int Group)
{
    if (Pages.ActivePageIndex() < 0 || Group < 0 || Group >= Pages.GroupCount())
        return false;
    // The active page only fills the base's PageIndex; removing and restoring the group work from
    // Group and the indices in the file.
    if (!Stack.Push(
            std::make_unique<TGRDelGroupUndoItem>(Pages, Pages.ActivePageIndex(), Group, -1), true))
        ShowUndoStackFull(Stack);
    return true;
}
