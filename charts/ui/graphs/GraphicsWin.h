#pragma once

#include "documents/DRVForm.h"
#include "graphs/GraphPageArea.h"
#include "graphs/GraphPages.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QIODevice;
class QMenu;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TChartView;
class TDRVBaseChart;

// The one window that holds every graph made while it is open. Each graph is
// a page holding one chart; pages are gathered in groups, one per graph
// command. The navigator on the left lists the groups (opened and closed
// like panels) with their pages; the page area on the right shows the chosen
// page. Pages and groups are deleted with undo, pages renamed, printed (the
// current page or all), copied, exported as images (the current page or
// all) and written into desktop files.
//
// The pages live in a TGraphPages model that the window follows; a chart is
// drawn only on the page shown (the other pages hold no view and no
// picture), and a page never shown prints and exports at the page area's
// size.
class TGraphicsWin : public TDRVForm
{
    Q_OBJECT
public:
    // Text is kept for the callers (all give an empty one). Made with
    // TDRVForm::Create<TGraphicsWin>(Owner, QString()).
    explicit TGraphicsWin(QWidget *Owner, const QString &Text = QString());
    ~TGraphicsWin() override;

    // ---- Components ----
    QWidget *Panel2 = nullptr;
    // The navigator: groups are top-level items, pages their children.
    QTreeWidget *InspectorBar1 = nullptr;
    QSplitter *AdvSplitter1 = nullptr;
    // One sheet per page, in page order; only the active sheet holds a view.
    TGraphPageArea *Notebook = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *Print1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *DeletePage1 = nullptr;
    QAction *EditGraph1 = nullptr;
    QMenu *ItemAdvPopupMenu = nullptr;
    QAction *Openall1 = nullptr;
    QAction *Closeall1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Deletepage2 = nullptr;
    QAction *DeleteGroup2 = nullptr;
    QAction *ActOpenAll = nullptr;
    QAction *ActCloseAll = nullptr;
    QAction *ActDelPage = nullptr;
    QAction *ActDelGroup = nullptr;

    // ---- Fields ----
    // A builder added a graph or a page was renamed since the last save.
    bool PagesEdited = false;
    // The navigator group and page last under the mouse; the targets of the
    // navigator's context menu. Cleared when a page or group goes.
    QTreeWidgetItem *ContextPanel = nullptr;
    QTreeWidgetItem *ContextItem = nullptr;

    TGraphPages &Pages() { return *m_pages; }

    // The graph editor lives above this window: it connects the Edit Graph
    // command (OpenFonts false) and Options > Font (OpenFonts true: the
    // dialog opens on its Fonts page) here. Without a handler the command
    // stays disabled and the font is not changed.
    using TEditGraphHandler = std::function<void(TGraphicsWin &Win, bool OpenFonts)>;
    static void SetEditGraphHandler(TEditGraphHandler Handler);
    static const TEditGraphHandler &EditGraphHandler();

    // ---- Groups and pages ----
    // A new group at the end (Index -1) or at Index; with Stamp its caption
    // gets " - " and the time. Answers its index.
    int AddGroup(const QString &Caption, int Index = -1, bool Stamp = false);
    // Adds Chart as a page (see TGraphPages::AddPage) and shows it.
    int AddPage(std::unique_ptr<TDRVBaseChart> Chart, const QString &Caption, int PageIndex = -1,
                int GroupIndex = -1, int ItemIndex = -1, const QString &GroupCaption = QString());
    void RemovePage(int Index, bool DropEmptyGroup);
    // Deletes page Index (-1: the active one) through the undo stack.
    void DeletePage(int Index = -1);
    TDRVBaseChart *CurrentChart() const;
    // Nil while the window is destroyed and for an index that is no page.
    TDRVBaseChart *ChartOfPage(int Index) const;
    bool IsEmpty() const { return CurrentChart() == nullptr; }
    int PageCount() const;
    int ActivePageIndex() const;
    void ShowPage(int Index);
    // The sheet (page widget) of page Index; nil for no page.
    QWidget *PageSheet(int Index) const;
    int IndexOfPage(const QWidget *Sheet) const;
    QTreeWidgetItem *FindPageItem(const QWidget *Sheet) const;
    void SelectPageItem(const QWidget *Sheet);
    QString GetPageCaption(int Index) const;
    void SetPageCaption(int Index, const QString &Text);
    // Restyles one group (nil: all).
    void StylePanels(QTreeWidgetItem *Panel);
    // The view of the active page; nil without pages.
    TChartView *ActiveView() const { return m_view; }

    // ---- Saved graphs and files ----
    void WriteChart(QIODevice &Stream, int Index);
    std::unique_ptr<TDRVBaseChart> ReadChart(QIODevice &Stream, std::uint16_t Version);
    // Writes Chart to its file name in the format its extension names;
    // without a file name runs SaveAs.
    void SaveChartToFile(TDRVBaseChart *Chart);
    // The export after the dialog: refuses a file that cannot be written
    // with a message, stores the choices, then writes the pages, asking
    // before replacing a file.
    void ExportTo(const QString &Target, int FilterIndex, bool AllPages);

    // ---- Overrides ----
    void FormShow() override;
    void FormKeyDown(QKeyEvent *Event) override;
    bool GetModified() override;
    void SetModified(bool Value) override;
    void SaveAs() override;
    void Print() override;
    void CopyToClipboard() override;
    // Edits the current graph in its dialog, opened on the Fonts page.
    void ChangeFont() override;
    void LoadSettings() override;
    void SaveToDesktop(QIODevice &Stream) override;
    void LoadFromDesktop(QIODevice &Stream, std::uint16_t Version) override;
    bool FormCloseQuery() override;

    // ---- Event handlers ----
    void ActOpenAllExecute();
    void ActCloseAllExecute();
    void ActDelPageExecute();
    void ActDelGroupExecute();
    void ItemAdvPopupMenuPopup();
    void InspectorBar1MouseDown(const QPoint &Pos);
    void InspectorBar1ItemClick(QTreeWidgetItem *Item);
    void InspectorBar1ItemDblClick(QTreeWidgetItem *Item);
    void InspectorBar1ItemRightClick(QTreeWidgetItem *Panel, QTreeWidgetItem *Item);
    void InspectorBar1PanelCaptionClick(QTreeWidgetItem *Panel);

protected:
    void FormCreate() override;
    void formDestroy() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ConnectModel();
    void GroupInserted(int Group);
    void GroupRemoved(int Group);
    void GroupChanged(int Group);
    void PageInserted(int Page, int Group, int Item);
    void PageRemoved(int Page, int Group, int Item);
    void PageCaptionChanged(int Page);
    void ActivePageChanged(int Page);
    // The page of a navigator item (-1 for a group or nil).
    int PageOfItem(const QTreeWidgetItem *Item) const;
    int GroupOfItem(const QTreeWidgetItem *Panel) const;
    // The navigator item of page Index; nil for no page.
    QTreeWidgetItem *ItemOfPage(int Index) const;
    // Selects Item alone in the navigator (nil: none).
    void SelectItem(QTreeWidgetItem *Item);
    // Makes the active page's item the navigator's current item and scrolls
    // it into view, once the event loop runs (see SelectPageItem).
    void FollowActivePageLater();
    // Gives a chart that was never shown the page area's size.
    void SizeChart(TDRVBaseChart &Chart) const;
    void ShowNavigatorMenu(const QPoint &Pos);
    void ShowPagePopup(const QPoint &GlobalPos);
    void SaveNavigatorWidth();

    std::unique_ptr<TGraphPages> m_pages;
    QPointer<TChartView> m_view;
    // The page index m_view shows.
    int m_viewPage = -1;
    bool m_destroying = false;
    // Guards the navigator's expand signals while the model sets them.
    bool m_syncing = false;
    bool m_closeConfirmed = false;
    // A FollowActivePageLater call is queued.
    bool m_followPending = false;
};

// The graphs window while it is open; null otherwise.
extern TGraphicsWin *GraphicsWin;

// The texts of the window, shared with its tests.
namespace GraphicsWinTexts {
extern const QString Caption;  // "Vexlor Graphs"
extern const QString Printing; // "Printing..."
extern const QString CloseBusy;
extern const QString CloseDesktop;
extern const QString CloseUnsaved;
extern const QString CannotWrite;
extern const QString ExportTitle; // "Export graphs"
} // namespace GraphicsWinTexts

// Settings of the window.
namespace GraphicsWinKeys {
extern const QString PanelWidth;    // "GraphWindow_PanelWidth" in "WindowsInfo"
extern const QString ExGraphType;   // "ExGraphType" in "ImportExport", default 1
extern const QString ExGraAllPages; // "ExGraAllPages" in "ImportExport", default false
} // namespace GraphicsWinKeys
