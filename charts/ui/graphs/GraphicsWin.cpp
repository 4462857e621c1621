/*
 * Runs the graphs window: a navigator tree of groups and pages beside an area that shows the
 * active page. TGraphPages holds the charts and their order; commands change that model, and its
 * signals make the slots here update the tree and the sheets. The chart view is made and deleted
 * in ActivePageChanged as the active page changes. Further methods export, print and copy charts,
 * save them with the desktop and decide whether the window may close. Deletions are given the undo
 * stack, while a rename just sets PagesEdited.
 */
#include "graphs/GraphicsWin.h"

#include "base/SystemVocabulary.h"
#include "base/VexExceptions.h"
#include "drawing/ChartNames.h"
#include "filechoice/DRVFileDialog.h"
#include "graphs/EditLabelDialog.h"
#include "graphs/GraphExport.h"
#include "graphs/GraphPageArea.h"
#include "graphs/GraphUndoItems.h"
#include "graphs/GraphsState.h"
#include "graphs/OverwriteAllDialog.h"
#include "interaction/BusyState.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "interaction/UserInterface.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "statusinfo/DesktopInterface.h"
#include "storage/FileRoutines.h"
#include "values/FormatSettings.h"
#include "view/ChartView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QSplitter>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// The window that last went through LoadSettings or LoadFromDesktop, or null. A window that is
// destroyed clears it if it still points to that window.
TGraphicsWin *GraphicsWin = nullptr;

namespace GraphicsWinTexts {
const QString Caption = QStringLiteral("Vexlor Graphs");
const QString Printing = QStringLiteral("Printing...");
const QString CloseBusy =
    QStringLiteral("Do you want to close this window?\r\n\r\nDo you want to close this "
                   "window?\r\n\r\nWarning - closing this window while calculations are being "
                   "performed can cause program errors. ");
const QString CloseDesktop =
    QStringLiteral("Do you want to close this window?\r\n\r\nWarning - You will lose all "
                   "graphs produced since you last saved this desktop. ");
const QString CloseUnsaved =
    QStringLiteral("Do you want to close this window?\r\n\r\nWarning - You will lose all "
                   "graphs produced so far. ");
const QString CannotWrite =
    QStringLiteral("Cannot write to file; it may be read-only, on a read-only network "
                   "drive, or already in use.");
const QString ExportTitle = QStringLiteral("Export graphs");
} // namespace GraphicsWinTexts

namespace GraphicsWinKeys {
// The panel width is stored in the windows section of the settings, the two export choices in the
// import and export section.
const QString PanelWidth = QStringLiteral("GraphWindow_PanelWidth");
const QString ExGraphType = QStringLiteral("ExGraphType");
const QString ExGraAllPages = QStringLiteral("ExGraAllPages");
} // namespace GraphicsWinKeys

namespace {

constexpr int kHelpContext = 65002;
constexpr int kInitialWidth = 560;
constexpr int kInitialHeight = 420;
constexpr int kNavigatorWidth = 117;
constexpr int kItemHeight = 20;
constexpr int kDefaultFilterIndex = 1;
// The margins are multiplied by this for printing, as the charts take them in millimetres.
constexpr double kMillimetresPerInch = 25.4;

// Navigator items keep their page's sheet (groups keep none).
constexpr int kSheetRole = Qt::UserRole;

} // namespace

// ---- Construction ---------------------------------------------------------------------

TGraphicsWin::TGraphicsWin(QWidget *Owner, const QString &Text)
    : TDRVForm(Owner)
    , m_pages(std::make_unique<TGraphPages>())
{
    // The caption is fixed, so the text passed in plays no part.
    Q_UNUSED(Text);
    setWindowTitle(GraphicsWinTexts::Caption);
    setStatusTip(tr("Graphs"));
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPixelSize(10);

    Panel2 = new QWidget;
    Panel2->setFont(windowFont);
    auto *layout = new QHBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    AdvSplitter1 = new QSplitter(Qt::Horizontal, Panel2);
    layout->addWidget(AdvSplitter1);

    InspectorBar1 = new QTreeWidget(AdvSplitter1);
    InspectorBar1->setObjectName(QStringLiteral("InspectorBar1"));
    InspectorBar1->setHeaderHidden(true);
    InspectorBar1->setColumnCount(1);
    InspectorBar1->setRootIsDecorated(true);
    // A double click on a page renames it and a single click on a group toggles it, so the tree's
    // own reaction to double clicks is turned off.
    InspectorBar1->setExpandsOnDoubleClick(false);
    InspectorBar1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    InspectorBar1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Groups and pages both get kItemHeight, so the tree need not measure each row.
    InspectorBar1->setUniformRowHeights(true);
    InspectorBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sits on the viewport because mouse presses in a tree view arrive there and not at
    // the tree itself.
    InspectorBar1->viewport()->installEventFilter(this);
    QPalette white = InspectorBar1->palette();
    white.setColor(QPalette::Base, Qt::white);
    InspectorBar1->setPalette(white);

    Notebook = new TGraphPageArea(AdvSplitter1);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    Notebook->setContextMenuPolicy(Qt::CustomContextMenu);
    // With factors 0 and 1 the page area takes the extra width when the window grows, and the
    // navigator keeps its own.
    AdvSplitter1->setStretchFactor(0, 0);
    AdvSplitter1->setStretchFactor(1, 1);
    // The navigator's 117 pixels leave 560 - 117 = 443 for the pages.
    AdvSplitter1->setSizes({kNavigatorWidth, kInitialWidth - kNavigatorWidth});
    setWidget(Panel2);

    ActOpenAll = new QAction(tr("Open All"), this);
    ActOpenAll->setStatusTip(tr("Open up all groups so all tabs can be seen"));
    ActCloseAll = new QAction(tr("Close All"), this);
    ActCloseAll->setStatusTip(tr("Close up all groups so all tabs are hidden"));
    ActDelPage = new QAction(tr("Delete Page"), this);
    ActDelPage->setStatusTip(tr("Deletes the current page"));
    ActDelGroup = new QAction(tr("Delete Group"), this);
    ActDelGroup->setStatusTip(tr("Deletes this group and all graph pages"));
    ConnectCommand(ActOpenAll, &QAction::triggered, this, [this] { ActOpenAllExecute(); });
    ConnectCommand(ActCloseAll, &QAction::triggered, this, [this] { ActCloseAllExecute(); });
    ConnectCommand(ActDelPage, &QAction::triggered, this, [this] { ActDelPageExecute(); });
    ConnectCommand(ActDelGroup, &QAction::triggered, this, [this] { ActDelGroupExecute(); });

    ItemAdvPopupMenu = new QMenu(this);
    // The menu entries are the same QAction objects as the commands, so enabling an entry enables
    // its command.
    Openall1 = ActOpenAll;
    Closeall1 = ActCloseAll;
    ItemAdvPopupMenu->addAction(Openall1);
    ItemAdvPopupMenu->addAction(Closeall1);
    N1 = ItemAdvPopupMenu->addSeparator();
    Deletepage2 = ActDelPage;
    DeleteGroup2 = ActDelGroup;
    ItemAdvPopupMenu->addAction(Deletepage2);
    ItemAdvPopupMenu->addAction(DeleteGroup2);
    connect(ItemAdvPopupMenu, &QMenu::aboutToShow, this, [this] { ItemAdvPopupMenuPopup(); });

    // The page area's menu; the frame's Print, Copy, Delete Page and Edit
    // Graph commands.
    PopupMenu = new QMenu(this);
    Print1 = PopupMenu->addAction(tr("&Print..."));
    Copy1 = PopupMenu->addAction(tr("&Copy"));
    DeletePage1 = PopupMenu->addAction(tr("&Delete Page"));
    EditGraph1 = PopupMenu->addAction(tr("&Edit Graph..."));
    ConnectCommand(Print1, &QAction::triggered, this, [this] { Print(); });
    ConnectCommand(Copy1, &QAction::triggered, this, [this] { CopyToClipboard(); });
    ConnectCommand(DeletePage1, &QAction::triggered, this, [this] { DeletePage(-1); });
    ConnectCommand(EditGraph1, &QAction::triggered, this, [this] {
        // The handler is installed from outside, which keeps this window free of the options
        // dialogs. Without one the command does nothing.
        if (EditGraphHandler())
            EditGraphHandler()(*this, false);
    });

    connect(InspectorBar1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) {
        RunCommand([&] {
            // An item without a parent is a group caption. A click on it opens or closes the
            // group, and a click on a page shows that page.
            if (!item->parent()) {
                item->setExpanded(!item->isExpanded());
                InspectorBar1PanelCaptionClick(item);
            } else {
                InspectorBar1ItemClick(item);
            }
        });
    });
    connect(InspectorBar1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) {
                if (item->parent())
                    RunCommand([&] { InspectorBar1ItemDblClick(item); });
            });
    connect(InspectorBar1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        // GroupChanged sets m_syncing while it copies the model's state into the tree. Without
        // this test that change would be written straight back to the model.
        if (!m_syncing)
            m_pages->SetGroupOpen(GroupOfItem(item), true);
    });
    connect(InspectorBar1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (!m_syncing)
            m_pages->SetGroupOpen(GroupOfItem(item), false);
    });
    connect(InspectorBar1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { RunCommand([&] { ShowNavigatorMenu(pos); }); });
    connect(Notebook, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ShowPagePopup(Notebook->mapToGlobal(pos)); });
    // Connected once the tree and the page area exist, because the slots write to both.
    ConnectModel();
}

namespace {

TGraphicsWin::TEditGraphHandler &EditGraphHandlerSlot()
{
    // The handler is installed by a static initializer in another file, which may run before the
    // statics of this one. A local static is built on first use and so is ready in time.
    static TGraphicsWin::TEditGraphHandler handler;
    return handler;
}

} // namespace

void TGraphicsWin::SetEditGraphHandler(TEditGraphHandler Handler) { EditGraphHandlerSlot() = std::move(Handler); }

const TGraphicsWin::TEditGraphHandler &TGraphicsWin::EditGraphHandler() { return EditGraphHandlerSlot(); }

TGraphicsWin::~TGraphicsWin()
{
    // Another window may have become the global one meanwhile, so the pointer is cleared only if
    // it still points here.
    if (GraphicsWin == this)
        GraphicsWin = nullptr;
}

void TGraphicsWin::ConnectModel()
{
    TGraphPages *pages = m_pages.get();
    connect(pages, &TGraphPages::GroupInserted, this, &TGraphicsWin::GroupInserted);
    connect(pages, &TGraphPages::GroupRemoved, this, &TGraphicsWin::GroupRemoved);
    connect(pages, &TGraphPages::GroupChanged, this, &TGraphicsWin::GroupChanged);
    connect(pages, &TGraphPages::PageInserted, this, &TGraphicsWin::PageInserted);
    connect(pages, &TGraphPages::PageRemoved, this, &TGraphicsWin::PageRemoved);
    connect(pages, &TGraphPages::PageCaptionChanged, this, &TGraphicsWin::PageCaptionChanged);
    connect(pages, &TGraphPages::ActivePageChanged, this, &TGraphicsWin::ActivePageChanged);
}

void TGraphicsWin::FormCreate()
{
    resize(kInitialWidth, kInitialHeight);
    TDRVForm::FormCreate();
    PagesEdited = false;
    SetModified(false);
    InspectorBar1->clear();
}

void TGraphicsWin::formDestroy()
{
    TWaitScope wait;
    // From here on ChartOfPage answers null and the queued call of FollowActivePageLater returns
    // early, so neither reaches into the pages while the base takes the form down.
    m_destroying = true;
    TDRVForm::formDestroy();
    if (GraphicsWin == this)
        GraphicsWin = nullptr;
}

void TGraphicsWin::FormShow()
{
    TDRVForm::FormShow();
    const int current = InspectorBar1->width();
    // A stored width that is no number, or wider than the screen, gives the panel's own width.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The upper bound is at least the present width, so the default does not exceed it, even
    // without a screen.
    const int widest = std::max(current, screen ? screen->availableGeometry().width() : current);
    const int width = AppSettings()
                          ? AppSettings()->ReadBoundedInteger(SettingsNames::WindowsInfoSection,
                                                              GraphicsWinKeys::PanelWidth, current, 1, widest)
                          : current;
    // Leaves at least one pixel for the page area. A stored width of 300 in a splitter 250 wide
    // gives a total of 301 and the sizes 300 and 1.
    const int total = std::max(AdvSplitter1->width(), width + 1);
    AdvSplitter1->setSizes({width, total - width});
}

void TGraphicsWin::FormKeyDown(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_F1) {
        HelpService().ShowContext(kHelpContext);
        // F1 is settled here and does not go on to the base class.
        Event->accept();
        return;
    }
    TDRVForm::FormKeyDown(Event);
}

void TGraphicsWin::LoadSettings()
{
    TDRVForm::LoadSettings();
    GraphicsWin = this;
}

// ---- The model's changes in the widgets ---------------------------------------------------

void TGraphicsWin::GroupInserted(int Group)
{
    auto *panel =
        new QTreeWidgetItem(QStringList{TGraphPages::DisplayText(m_pages->GroupCaption(Group))});
    // The selectable flag is left out, so a group caption can be clicked while the selection stays
    // with the pages.
    panel->setFlags(Qt::ItemIsEnabled);
    panel->setSizeHint(0, QSize(0, kItemHeight));
    InspectorBar1->insertTopLevelItem(Group, panel);
    StylePanels(panel);
    // A new tree item starts collapsed; this gives it the open state the model has for the group.
    GroupChanged(Group);
}

void TGraphicsWin::GroupRemoved(int Group)
{
    // Both pointers may refer to items in the group that is about to be deleted, so they are
    // dropped first.
    ContextPanel = nullptr;
    ContextItem = nullptr;
    delete InspectorBar1->takeTopLevelItem(Group);
}

void TGraphicsWin::GroupChanged(int Group)
{
    QTreeWidgetItem *panel = InspectorBar1->topLevelItem(Group);
    if (!panel)
        return;
    // Keeps the expanded and collapsed signals that setExpanded sends from going back into the
    // model.
    m_syncing = true;
    panel->setText(0, TGraphPages::DisplayText(m_pages->GroupCaption(Group)));
    panel->setExpanded(m_pages->GroupOpen(Group));
    m_syncing = false;
}

// Page is the index in the page area, and Item is the child position below the group's caption.
void TGraphicsWin::PageInserted(int Page, int Group, int Item)
{
    // The sheet is an empty container. It receives a chart view when its page becomes the active
    // one.
    auto *sheet = new QWidget;
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    Notebook->insertWidget(Page, sheet);
    auto *item =
        new QTreeWidgetItem(QStringList{TGraphPages::DisplayText(m_pages->PageCaption(Page))});
    item->setData(0, kSheetRole, QVariant::fromValue(static_cast<QObject *>(sheet)));
    item->setSizeHint(0, QSize(0, kItemHeight));
    if (QTreeWidgetItem *panel = InspectorBar1->topLevelItem(Group))
        panel->insertChild(Item, item);
}

void TGraphicsWin::PageRemoved(int Page, int Group, int Item)
{
    // Dropped before the tree item is deleted, since ContextItem may point to it.
    ContextPanel = nullptr;
    ContextItem = nullptr;
    if (QTreeWidgetItem *panel = InspectorBar1->topLevelItem(Group))
        delete panel->takeChild(Item);
    QWidget *sheet = Notebook->widget(Page);
    if (!sheet)
        return;
    // The view is a child of the sheet and is deleted with it. The QPointer then becomes null by
    // itself, but the page number has to be reset by hand.
    if (m_view && m_view->parentWidget() == sheet)
        m_viewPage = -1;
    // The page area does not delete a removed sheet, so the sheet is taken out first and deleted
    // here.
    Notebook->removeWidget(sheet);
    delete sheet;
}

void TGraphicsWin::PageCaptionChanged(int Page)
{
    if (QTreeWidgetItem *item = FindPageItem(PageSheet(Page)))
        item->setText(0, TGraphPages::DisplayText(m_pages->PageCaption(Page)));
}

void TGraphicsWin::ActivePageChanged(int Page)
{
    TDRVBaseChart *chart = m_pages->ChartOfPage(Page);
    // Only the page shown holds a view (and its picture).
    if (m_view && (m_viewPage != Page || m_view->Chart() != chart)) {
        // This turns the QPointer null, which the test for a missing view further down relies on.
        delete m_view;
        m_viewPage = -1;
    }
    // Without a chart there is nothing to show, and any old view is already gone at this point.
    if (!chart)
        return;
    QWidget *sheet = Notebook->widget(Page);
    Notebook->setCurrentIndex(Page);
    if (!m_view) {
        m_view = new TChartView(chart, sheet);
        m_view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_view, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &pos) { ShowPagePopup(m_view->mapToGlobal(pos)); });
        sheet->layout()->addWidget(m_view);
        m_viewPage = Page;
    }
    SelectItem(ItemOfPage(Page));
}

// ---- Groups and pages ------------------------------------------------------------------------

int TGraphicsWin::AddGroup(const QString &Caption, int Index, bool Stamp)
{
    const QString caption =
        Stamp ? TGraphPages::StampedCaption(Caption, QTime::currentTime(), FormatSettings::System())
              : Caption;
    return m_pages->AddGroup(caption, Index);
}

int TGraphicsWin::AddPage(std::unique_ptr<TDRVBaseChart> Chart, const QString &Caption,
                          int PageIndex, int GroupIndex, int ItemIndex, const QString &GroupCaption)
{
    const int page =
        m_pages->AddPage(std::move(Chart), Caption, PageIndex, GroupIndex, ItemIndex, GroupCaption);
    // A negative index means that no page was made, so the window is not brought forward.
    if (page < 0)
        return page;
    // The new page is the active one: its item is scrolled into view.
    FollowActivePageLater();
    // Inside an MDI area a window comes to the front by being activated; raise serves a window
    // that is outside one.
    if (QMdiArea *area = mdiArea())
        area->setActiveSubWindow(this);
    else
        raise();
    return page;
}

void TGraphicsWin::RemovePage(int Index, bool DropEmptyGroup)
{
    m_pages->RemovePage(Index, DropEmptyGroup);
}

void TGraphicsWin::DeletePage(int Index)
{
    DeleteGraphPage(*m_pages, *UndoStack(), Index);
    // The active index is read again after the deletion because positions may have shifted. An
    // index of -1 gives a null sheet.
    SelectPageItem(PageSheet(ActivePageIndex()));
}

TDRVBaseChart *TGraphicsWin::CurrentChart() const
{
    return ChartOfPage(ActivePageIndex());
}

TDRVBaseChart *TGraphicsWin::ChartOfPage(int Index) const
{
    // Also protects callers that still ask for a chart while the window is being taken down.
    return m_destroying ? nullptr : m_pages->ChartOfPage(Index);
}

int TGraphicsWin::PageCount() const
{
    return m_pages->PageCount();
}

int TGraphicsWin::ActivePageIndex() const
{
    return m_pages->ActivePageIndex();
}

void TGraphicsWin::ShowPage(int Index)
{
    m_pages->SetActivePage(Index);
}

QWidget *TGraphicsWin::PageSheet(int Index) const
{
    return Index >= 0 && Index < Notebook->count() ? Notebook->widget(Index) : nullptr;
}

int TGraphicsWin::IndexOfPage(const QWidget *Sheet) const
{
    return Sheet ? Notebook->indexOf(const_cast<QWidget *>(Sheet)) : -1;
}

QTreeWidgetItem *TGraphicsWin::FindPageItem(const QWidget *Sheet) const
{
    return ItemOfPage(IndexOfPage(Sheet));
}

QTreeWidgetItem *TGraphicsWin::ItemOfPage(int Index) const
{
    // The tree has the same order as the model, so the group and item positions found by
    // LocatePage serve directly as tree indices.
    int group = -1;
    int item = -1;
    if (!m_pages->LocatePage(Index, group, item))
        return nullptr;
    QTreeWidgetItem *panel = InspectorBar1->topLevelItem(group);
    return panel ? panel->child(item) : nullptr;
}

void TGraphicsWin::SelectPageItem(const QWidget *Sheet)
{
    SelectItem(FindPageItem(Sheet));
}

void TGraphicsWin::SelectItem(QTreeWidgetItem *Item)
{
    // A shown tree view lays out every item to find the rectangles a change
    // of selection repaints, and again to scroll to a new current item, so
    // that each page added cost the page count. The selection is set here
    // with the navigator's updates off (re-enabling them repaints it once);
    // the current item and the scrolling follow when the event loop runs,
    // once for any number of pages added meanwhile. Updates that are off
    // because a container's are (the desktop's restore) are left alone: an
    // explicit "off" would outlast the container's "on" and the navigator
    // would never paint again.
    const bool updates = InspectorBar1->updatesEnabled();
    if (updates)
        InspectorBar1->setUpdatesEnabled(false);
    InspectorBar1->clearSelection();
    if (Item)
        Item->setSelected(true);
    if (updates)
        InspectorBar1->setUpdatesEnabled(true);
    FollowActivePageLater();
}

void TGraphicsWin::FollowActivePageLater()
{
    if (m_followPending)
        return;
    m_followPending = true;
    // The call is queued with this window as its context, so Qt drops it if the window is deleted
    // before it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work is done, so that a later request queues a new call.
            m_followPending = false;
            if (m_destroying)
                return;
            // The page is looked up when the call runs, so it is the one active then, which may
            // differ from the one active when the call was queued.
            if (QTreeWidgetItem *item = ItemOfPage(ActivePageIndex())) {
                // NoUpdate moves the current item without touching the selection that SelectItem
                // has set.
                InspectorBar1->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
                InspectorBar1->scrollToItem(item);
            }
        },
        Qt::QueuedConnection);
}

QString TGraphicsWin::GetPageCaption(int Index) const
{
    return m_pages->PageCaption(Index);
}

void TGraphicsWin::SetPageCaption(int Index, const QString &Text)
{
    m_pages->SetPageCaption(Index, Text);
}

void TGraphicsWin::StylePanels(QTreeWidgetItem *Panel)
{
    // Null stands for all groups: the method calls itself once for each caption.
    if (!Panel) {
        for (int g = 0; g < InspectorBar1->topLevelItemCount(); ++g)
            StylePanels(InspectorBar1->topLevelItem(g));
        return;
    }
    // Solid caption buttons in the window's button colour, black text.
    Panel->setBackground(0, InspectorBar1->palette().brush(QPalette::Button));
    Panel->setForeground(0, QBrush(Qt::black));
    QFont font = Panel->font(0);
    font.setBold(true);
    Panel->setFont(0, font);
}

int TGraphicsWin::PageOfItem(const QTreeWidgetItem *Item) const
{
    // A group caption has no parent and answers -1, as null does.
    if (!Item || !Item->parent())
        return -1;
    const int group = InspectorBar1->indexOfTopLevelItem(Item->parent());
    return m_pages->PageOfItem(group,
                               Item->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(Item)));
}

int TGraphicsWin::GroupOfItem(const QTreeWidgetItem *Panel) const
{
    return Panel ? InspectorBar1->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(Panel)) : -1;
}

// Called before a chart is saved, printed or copied, because a chart whose page has not been shown
// may have no size yet. A chart that has one keeps it.
void TGraphicsWin::SizeChart(TDRVBaseChart &Chart) const
{
    if (Chart.ControlWidth() > 0 && Chart.ControlHeight() > 0)
        return;
    // The page area's size; before the window was first laid out, the
    // size it will have beside the navigator.
    QSize area = Notebook->size();
    // With a window 560 wide, a navigator of 117 and a splitter handle of 5, the width is 438.
    if (!Notebook->isVisible())
        area = QSize(width() - InspectorBar1->width() - AdvSplitter1->handleWidth(), height());
    // In a very narrow window the subtraction can give zero or less, so each side is held to at
    // least 1.
    Chart.SetControlSize(std::max(1, area.width()), std::max(1, area.height()));
}

// ---- Saved graphs and files -------------------------------------------------------------------

void TGraphicsWin::WriteChart(QIODevice &Stream, int Index)
{
    m_pages->WriteChart(Stream, Index);
}

std::unique_ptr<TDRVBaseChart> TGraphicsWin::ReadChart(QIODevice &Stream, std::uint16_t Version)
{
    return m_pages->ReadChart(Stream, Version);
}

void TGraphicsWin::SaveChartToFile(TDRVBaseChart *Chart)
{
    if (!Chart)
        return;
    const int format = GraphFileFormatOf(Chart->FileName());
    // Only a name of one of the six image types is written to (a name read
    // from a desktop file is no more than the export dialog's first choice).
    if (Chart->FileName().isEmpty() || format < 0) {
        SaveAs();
        return;
    }
    TStatusBusyScope busy(StatusCtrls);
    // Comes before the saving, which needs a chart with a size.
    SizeChart(*Chart);
    Chart->SaveToFile(Chart->FileName(), format);
}

void TGraphicsWin::SaveAs()
{
    TDRVBaseChart *chart = CurrentChart();
    if (!chart)
        return;
    // The store may be null; the choices then fall back to their defaults.
    TDRVIniFile *store = AppSettings();
    const QString &section = SettingsNames::ImportExportSection;
    TSaveDRVFileDialog dialog(QApplication::activeWindow());
    dialog.SetTextFileMode(true);
    dialog.SetRegistryKey(SettingsNames::AppSettingsKey);
    dialog.SetShowExportAll(true);
    dialog.ExportAllBox()->setChecked(
        store ? store->ReadBool(section, GraphicsWinKeys::ExGraAllPages, false) : false);
    dialog.SetTitle(GraphicsWinTexts::ExportTitle);
    dialog.SetFileName(chart->FileName());
    dialog.SetFilter(GraphExportFilter);
    const int stored =
        store ? store->ReadBoundedInteger(section, GraphicsWinKeys::ExGraphType, kDefaultFilterIndex)
              : kDefaultFilterIndex;
    dialog.SetFilterIndex(GraphFilterIndexOf(chart->FileName(), stored));
    // The window asks about each file it would replace.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(QStringLiteral("emf"));
    if (!dialog.Execute())
        return;
    ExportTo(dialog.FileName(), dialog.FilterIndex(), dialog.ExportAll());
}

void TGraphicsWin::ExportTo(const QString &Target, int FilterIndex, bool AllPages)
{
    if (IsEmpty())
        return;
    // Tested before the choices are stored, so a target that cannot be written leaves the settings
    // as they were.
    if (!CanWriteFile(Target)) {
        ShowInfoMessage(GraphicsWinTexts::CannotWrite);
        return;
    }
    if (TDRVIniFile *store = AppSettings()) {
        store->WriteInteger(SettingsNames::ImportExportSection, GraphicsWinKeys::ExGraphType,
                            FilterIndex);
        store->WriteBool(SettingsNames::ImportExportSection, GraphicsWinKeys::ExGraAllPages,
                         AllPages);
    }
    TStatusBusyScope busy(StatusCtrls);
    // A local guard whose destructor resets the progress display on every way out, exceptions
    // included.
    struct TResetProgress
    {
        ~TResetProgress()
        {
            if (StatusCtrls)
                StatusCtrls->ResetProgress();
        }
    } resetProgress;
    // The total is the window's page count, even when just one page is exported.
    if (StatusCtrls)
        StatusCtrls->SetTotal(PageCount());
    // One question dialog serves the whole run. It is captured by reference, so it has to outlive
    // the run and is declared before it.
    TOverwriteAllDialog question(this);
    TGraphExportRun run;
    run.FileExists = [](const QString &name) { return QFileInfo::exists(name); };
    run.AskOverwrite = [&question](const QString &name, bool allChoices) {
        return question.Ask(GraphOverwriteQuestion(name), allChoices);
    };
    // The name has to be set before the page is written, because SaveChartToFile takes both the
    // path and the image format from the chart's file name.
    run.SetFileName = [this](int page, const QString &name) {
        ChartOfPage(page)->SetFileName(name);
    };
    run.Write = [this](int page) { SaveChartToFile(ChartOfPage(page)); };
    run.Step = [](int count) {
        if (StatusCtrls)
            StatusCtrls->StepBy(count);
    };
    run.Run(Target, FilterIndex, AllPages, PageCount(), ActivePageIndex());
}

// ---- Printing, copying ---------------------------------------------------------------------

void TGraphicsWin::Print()
{
    if (!CurrentChart())
        return;
    TPrintRequest request;
    request.Printer = WindowPrinter();
    // The user can choose between the current page and all pages, but not a range; the current
    // page is preselected.
    request.PageNumbersAllowed = false;
    request.CurrentPageAllowed = true;
    request.CurrentPage = true;
    if (!UserInterface().choosePrint(request))
        return;
    PrinterChanged();
    // The printer is fetched again, as the dialog may have led to a different one.
    QPrinter *printer = WindowPrinter();
    if (!printer || !printer->isValid())
        throw EVexError(tr("Invalid printer"));

    TStatusBusyScope busy(StatusCtrls, GraphicsWinTexts::Printing);
    // Resets the progress display when printing ends, also when an exception ends it.
    struct TResetProgress
    {
        ~TResetProgress()
        {
            if (StatusCtrls)
                StatusCtrls->ResetProgress();
        }
    } resetProgress;
    const TChartMargins margins{
        Margins.Left * kMillimetresPerInch, Margins.Right * kMillimetresPerInch,
        Margins.Top * kMillimetresPerInch, Margins.Bottom * kMillimetresPerInch};
    std::vector<int> pages;
    // After the dialog this flag holds the user's answer and no longer the preset.
    if (request.CurrentPage)
        pages.push_back(ActivePageIndex());
    else
        for (int i = 0; i < PageCount(); ++i)
            pages.push_back(i);

    // One document: a page per chart and copy (a chart's own Print would
    // begin and end a document per chart).
    const int copies = std::max(1, printer->copyCount());
    // The loop below prints the copies itself. A count of 3 left in the printer could multiply
    // them to 9.
    printer->setCopyCount(1);
    printer->setDocName(QGuiApplication::applicationDisplayName());
    if (StatusCtrls)
        StatusCtrls->SetTotal(std::int64_t(pages.size()));
    QPainter painter;
    if (!painter.begin(printer))
        throw EVexError(tr("Printing could not be started on %1").arg(printer->printerName()));
    // Beginning the painter already opens the first page, so newPage is called before every page
    // except that one.
    bool first = true;
    try {
        for (int page : pages) {
            TDRVBaseChart *chart = ChartOfPage(page);
            SizeChart(*chart);
            chart->SetPrintFrame(PrintBorder);
            // Copies of a chart follow one another: charts A and B with two copies come out as A,
            // A, B, B.
            for (int copy = 0; copy < copies; ++copy) {
                if (!first)
                    printer->newPage();
                first = false;
                chart->PrintOn(painter, *printer, margins);
            }
            // Progress counts charts and not copies, to match the total set above.
            if (StatusCtrls)
                StatusCtrls->StepBy(1);
        }
    } catch (...) {
        // Ends the print job before the exception is passed on.
        painter.end();
        throw;
    }
    painter.end();
}

void TGraphicsWin::CopyToClipboard()
{
    if (TDRVBaseChart *chart = CurrentChart()) {
        // A chart that was not shown yet needs a size before it can be copied.
        SizeChart(*chart);
        CopyChartToClipboard(*chart);
    }
}

void TGraphicsWin::ChangeFont()
{
    TDRVForm::ChangeFont();
    // The true asks for the Fonts page, while the Edit Graph command passes false.
    if (EditGraphHandler())
        EditGraphHandler()(*this, true);
}

// ---- Modified state, closing, desktop ------------------------------------------------------

bool TGraphicsWin::GetModified()
{
    // PagesEdited covers changes that are no undo items, such as a rename, and the stack reports
    // the others. A window without pages has nothing to lose and counts as unmodified.
    return PageCount() > 0 && (PagesEdited || UndoStack()->Modified());
}

void TGraphicsWin::SetModified(bool Value)
{
    // False clears both sources of the modified state; true marks the undo stack alone.
    UndoStack()->SetModified(Value);
    if (!Value)
        PagesEdited = false;
}

bool TGraphicsWin::FormCloseQuery()
{
    bool canClose = true;
    // The question is left out while everything is being closed, after an earlier Yes during a
    // calculation, and when nothing was modified.
    if (!(StatusCtrls && StatusCtrls->ClosingAll) && !m_closeConfirmed && GetModified()) {
        if (StatusCtrls && StatusCtrls->Busy()) {
            canClose = TaskMessageDlg(GraphicsWinTexts::CloseBusy, TMsgDlgType::mtConfirmation,
                                      mbYesNo) == mrYes;
            // Yes requests the abort; the base closes the window once the
            // calculation has ended.
            m_closeConfirmed = canClose;
        } else {
            const QString &text =
                CurrentDesktop() && CurrentDesktop()->HasDesktopFile() ? GraphicsWinTexts::CloseDesktop
                                                                  : GraphicsWinTexts::CloseUnsaved;
            const int answer = MessageDlgShowAgain(text, WarningKeys[wiCloseWinWarn],
                                                   TMsgDlgType::mtConfirmation, mbYesNo);
            // A question the user has silenced lets the window close, just as Yes does.
            canClose = answer == mrYes || answer == MessageSilenced;
        }
    }
    // The width is stored whatever the answer was.
    SaveNavigatorWidth();
    return canClose;
}

void TGraphicsWin::SaveNavigatorWidth()
{
    int width = InspectorBar1->width();
    // A navigator pushed together to nothing is opened to 1 pixel, the lower bound with which
    // FormShow reads the stored width.
    if (width <= 0) {
        width = 1;
        AdvSplitter1->setSizes({width, std::max(1, AdvSplitter1->width() - width)});
    }
    if (TDRVIniFile *store = AppSettings())
        store->WriteInteger(SettingsNames::WindowsInfoSection, GraphicsWinKeys::PanelWidth, width);
}

void TGraphicsWin::SaveToDesktop(QIODevice &Stream)
{
    // The base part comes first in the stream, and LoadFromDesktop has to read in the same order.
    TDRVForm::SaveToDesktop(Stream);
    WriteGraphsState(Stream, *m_pages);
    SetModified(false);
}

void TGraphicsWin::LoadFromDesktop(QIODevice &Stream, std::uint16_t Version)
{
    TDRVForm::LoadFromDesktop(Stream, Version);
    // Counts are checked against the stream before anything is made; a
    // damaged block or an unknown chart class raises EVexDataCorrupt, which
    // the desktop reports as a corrupt file.
    ReadGraphsState(Stream, Version, *m_pages);
    GraphicsWin = this;
}

// ---- Navigator --------------------------------------------------------------------------------

bool TGraphicsWin::eventFilter(QObject *Watched, QEvent *Event)
{
    // Notes the item under the mouse before the tree reacts to the press.
    if (Watched == InspectorBar1->viewport() && Event->type() == QEvent::MouseButtonPress)
        InspectorBar1MouseDown(static_cast<QMouseEvent *>(Event)->position().toPoint());
    return TDRVForm::eventFilter(Watched, Event);
}

void TGraphicsWin::InspectorBar1MouseDown(const QPoint &Pos)
{
    QTreeWidgetItem *item = InspectorBar1->itemAt(Pos);
    // A press on a page sets both pointers, one on a caption sets the panel alone, and one on
    // empty space clears both.
    if (item && item->parent()) {
        ContextPanel = item->parent();
        ContextItem = item;
    } else {
        ContextPanel = item;
        ContextItem = nullptr;
    }
}

void TGraphicsWin::InspectorBar1ItemClick(QTreeWidgetItem *Item)
{
    const int page = PageOfItem(Item);
    if (page >= 0)
        ShowPage(page);
}

void TGraphicsWin::InspectorBar1ItemDblClick(QTreeWidgetItem *Item)
{
    const int page = PageOfItem(Item);
    if (page < 0)
        return;
    TEditLabelDialog dialog(this);
    dialog.Edit1->setText(GetPageCaption(page));
    // Cancelling leaves the caption and the modified state alone.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Renaming is not an undo item; the window counts as changed.
    SetPageCaption(page, dialog.Edit1->text());
    PagesEdited = true;
}

void TGraphicsWin::InspectorBar1ItemRightClick(QTreeWidgetItem *Panel, QTreeWidgetItem *Item)
{
    ContextPanel = Panel;
    ContextItem = Item;
}

void TGraphicsWin::InspectorBar1PanelCaptionClick(QTreeWidgetItem *Panel)
{
    ContextPanel = Panel;
    ContextItem = nullptr;
}

void TGraphicsWin::ShowNavigatorMenu(const QPoint &Pos)
{
    // Looked up again here, because a context menu can also be opened from the keyboard, without a
    // mouse press.
    QTreeWidgetItem *item = InspectorBar1->itemAt(Pos);
    if (item && item->parent())
        InspectorBar1ItemRightClick(item->parent(), item);
    else if (item)
        InspectorBar1PanelCaptionClick(item);
    ItemAdvPopupMenuPopup();
    ItemAdvPopupMenu->popup(InspectorBar1->viewport()->mapToGlobal(Pos));
}

void TGraphicsWin::ShowPagePopup(const QPoint &GlobalPos)
{
    const bool hasPage = !IsEmpty();
    Print1->setEnabled(hasPage);
    Copy1->setEnabled(hasPage);
    DeletePage1->setEnabled(hasPage);
    // Editing also needs an installed handler, not just a page.
    EditGraph1->setEnabled(hasPage && EditGraphHandler());
    PopupMenu->popup(GlobalPos);
}

void TGraphicsWin::ItemAdvPopupMenuPopup()
{
    const bool groups = InspectorBar1->topLevelItemCount() > 0;
    Openall1->setEnabled(groups);
    Closeall1->setEnabled(groups);
    // A page sets both pointers, so both deletions are offered on it; on a group caption just
    // Delete Group is.
    Deletepage2->setEnabled(ContextItem && groups);
    DeleteGroup2->setEnabled(ContextPanel && groups);
}

void TGraphicsWin::ActOpenAllExecute()
{
    m_pages->SetAllGroupsOpen(true);
}

void TGraphicsWin::ActCloseAllExecute()
{
    m_pages->SetAllGroupsOpen(false);
}

void TGraphicsWin::ActDelPageExecute()
{
    // Answers -1 when no page was chosen, and the command then does nothing.
    const int page = PageOfItem(ContextItem);
    if (page >= 0)
        DeletePage(page);
}

void TGraphicsWin::ActDelGroupExecute()
{
    // The index is taken before the deletion, because GroupRemoved clears ContextPanel when the
    // group goes.
    const int group = GroupOfItem(ContextPanel);
    if (group < 0 || ActivePageIndex() < 0)
        return;
    DeleteGraphGroup(*m_pages, *UndoStack(), group);
    SelectPageItem(PageSheet(ActivePageIndex()));
}
