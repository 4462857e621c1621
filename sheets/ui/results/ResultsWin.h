#pragma once

#include "forms/VexSpreadForm.h"
#include "resultsio/ResultsExport.h"
#include "resultsio/ResultsPageStream.h"
#include "sheetform/SheetUndoItems.h"
#include "values/DRVFont.h"
#include "variables/VarTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QIODevice;
class QMenu;
class TResultsNotebook;
class QTimer;
class QWidget;
class TDRVSpreadDLL;
class TResultsOutput;
class TResultsPageHost;
class TResultsWin;
class TStatsList;
class TVex2ndStats;
class TVex2nd2SampStats;
struct TSecondStatsOptions;
template <class T>
class TOwnedList;
struct TStatOptions;

// What the results window keeps beside each page's sheet.
class TSheetInfo
{
public:
    explicit TSheetInfo(int Kind = 0) : PageKind(Kind) {}

    // The row where the next output goes; 1 for a new page.
    std::int32_t OutputRow = 1;
    // The page's kind, 0 to 11 (ResultKindNames).
    int PageKind = 0;
    QString Subtitle;
};

// Deleting a page: the page is kept in a temporary file (the page stream)
// until the item goes, and comes back from it on undo.
class TSSDelPageUndoItem : public TSSBaseUndoItem
{
public:
    // Writes page PageIndex of Window into a new temporary file.
    TSSDelPageUndoItem(TResultsWin &Window, int PageIndex);
    ~TSSDelPageUndoItem() override;

    QString GetUndoHint() const override;
    QString GetRedoHint() const override;
    QString GetUndoCaption() const override;
    QString GetRedoCaption() const override;

    void Execute() override;
    void Undo() override;
    void Redo() override;

    std::int32_t PageKind = 0;
    QString TempFile;

private:
    TResultsWin &m_window;
};

// The one window that collects the results of every analysis run while it
// is open: one read-only grid page per run, in a row of tabs. The analysis
// commands create it with its first page or add a page to it, and the result
// writers fill the active page row by row. Pages are deleted with undo,
// renamed, printed, exported (Excel 97, Excel 2007, tab- or comma-delimited
// text; the active page or all) and written into desktop files.
class TResultsWin : public TVexSpreadForm
{
    Q_OBJECT
public:
    // Reserved is kept for the callers (all give 0). Made with
    // TDRVForm::Create<TResultsWin>(Owner, 0, PageKind, Subtitle).
    TResultsWin(QWidget *Owner, int Reserved, int PageKind, const QString &Subtitle = QString());
    ~TResultsWin() override;

    // ---- Components ----
    QWidget *Panel2 = nullptr;
    // One row of tabs with scroll buttons; each page is a TDRVSpreadDLL.
    TResultsNotebook *Notebook = nullptr;
    TDRVSpreadDLL *FirstSheet = nullptr;
    // Single-shot, 100 ms: one added column or row per key press burst.
    QTimer *DelayTimer = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *Print1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *DeletePage1 = nullptr;
    QAction *ChangeTabText1 = nullptr;

    // ---- Fields ----
    // Content changed since the window was last cleared of changes.
    bool Changed = false;
    std::uint8_t FirstPageKind = 0;
    QString FirstSubtitle;

    // ---- Pages ----
    // A new page of Kind at Index (-1 or no page yet: appended), made active;
    // gives its index.
    int AddPage(int Kind, int Index, const QString &Subtitle = QString());
    void RemovePage(int Index);
    // Deletes the active page through the undo stack (nothing without a page).
    void DeletePage();
    int PageCount() const;
    bool IsEmpty() const;
    QString GetPageCaption(int Index) const;
    void SetPageCaption(int Index, const QString &Text);
    // Null when Index is not a page.
    TSheetInfo *GetSheetInfo(int Index) const;
    TSheetInfo *ActiveSheetInfo() const;
    // The active page's output row (0 without a page).
    int GetOutputRow() const;
    void SetOutputRow(int Row);
    // A new page's sheet: the sheet windows' set-up, then the page layout
    // (ResultsPageLayout.h) and the grid lines of the preference.
    void InitPageSheet(TDRVSpreadDLL *Sheet);
    // The page stream (ResultsPageStream.h) of page Index.
    void SavePageToStream(QIODevice &Stream, int Index);
    // Reads a page stream into page Index: caption and sheet. A sheet saved
    // in another grid's format leaves the page empty (NotSheetFile);
    // EVexDataCorrupt for a damaged stream.
    TPageLoad LoadPageFromStream(QIODevice &Stream, int Index);
    // Kind 0 tab-separated, 1 comma-separated; all pages or the active one.
    void ExportText(const QString &Target, int Kind, bool AllPages);
    // Version 6 Excel 97, 7 Excel 2007.
    void ExportExcel(const QString &Target, bool AllPages, int Version);
    // The row-header column of the active page follows its row count.
    void SetRowHeaderWidth();
    // The export after the dialog: FilterIndex 1 to 4 as in the dialog's
    // filter. Refuses a file that cannot be written with a message; stores
    // the choices; nothing without a page.
    void ExportTo(const QString &Target, int FilterIndex, bool AllPages);

    // ---- Result writers (the active page) ----
    TResultsPageHost &PageHost();
    // The window's output primitives over the active page.
    TResultsOutput &Output();
    void WriteCell(int Column, const QString &Text, int EditStyle, int Kind, TFontStyles FontStyle);
    void WriteText(int Column, const QString &Text, bool NewLine, TFontStyles FontStyle = 0, int EditStyle = 0);
    void WriteInteger(int Column, std::int64_t Value, bool NewLine);
    void WriteHeaderLine(int Column, const QString &Text, TFontStyles FontStyle = 0, int Kind = 4,
                         int EditStyle = 0);
    void WriteValue(int Column, TVexVarType VarType, bool NewLine, TFontStyles FontStyle, double Value,
                    bool &NotComputed, bool &Grouped);
    void NextRow(int N = 1);
    void ScrollToRow(int Row);
    void FinishPage();
    void WriteAnalysisHeader(const QString &Title);
    void WriteBasicStats(const TStatOptions &Options, TStatsList &List);
    void WriteSecondOrderStats(const TSecondStatsOptions &Options, const TOwnedList<TVex2ndStats> &List,
                               const TOwnedList<TVex2nd2SampStats> &List2);

    // ---- Overrides ----
    bool GetModified() override;
    void SetModified(bool Value) override;
    void Save() override;
    void SaveAs() override;
    void SelectAll() override;
    void LoadSettings() override;
    void SaveToDesktop(QIODevice &Stream) override;
    void LoadFromDesktop(QIODevice &Stream, std::uint16_t Version) override;
    TDRVSpreadDLL *GetActiveSheet() override;
    int GetUndoPage() override;
    int GetActivePage() override;
    void SetActivePage(int Index) override;
    TDRVSpreadDLL *GetPageSheet(int Index) override;
    double GetColWidth() override;
    double GetFirstColWidth() override;
    void SetColWidth(double Width) override;
    void SetFirstColWidth(double Width) override;
    double GetBestColWidth(int SkipNumbers) override;
    void UpdateCellFormats() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void CopyToClipboard() override;
    void Print() override;

    // ---- Event handlers ----
    void ChangeTabText1Click();
    void DeletePage1Click() { DeletePage(); }
    void SheetEditError(TDRVSpreadDLL *Sender, int &Col, int &Row, int &EditError);
    void SheetColWidthChange(TDRVSpreadDLL *Sender, int &Col1, int &Col2);
    void SheetRowHeightChange(TDRVSpreadDLL *Sender, int &Row1, int &Row2);
    void SheetKeyDown(TDRVSpreadDLL *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void DelayTimerTimer();

protected:
    void FormCreate() override;
    void formDestroy() override;

private:
    class THost;
    void BindSheet(TDRVSpreadDLL *Sheet);
    std::vector<TExportPage> PagesToExport(bool AllPages);
    void ShowPopup(QWidget *Source, const QPoint &Pos);

    std::vector<std::unique_ptr<TSheetInfo>> m_infos; // one per tab, in tab order
    std::unique_ptr<THost> m_host;
    std::unique_ptr<TResultsOutput> m_output;
    // The sheet that stands in for the active one while an empty window
    // writes its desktop block (the block always holds a cell font).
    TDRVSpreadDLL *m_standIn = nullptr;
    bool m_destroying = false;
    // The user agreed to close while a calculation ran; the close that
    // follows when it has ended asks no more.
    bool m_closeConfirmed = false;
};

// The results window while it is open; null otherwise.
extern TResultsWin *ResultsWin;

// The texts of the window, shared with its tests.
namespace ResultsWinTexts {
extern const QString Caption;        // "Vexlor Results"
extern const QString PrintJobName;   // "Vexlor Results"
extern const QString ReadOnly;       // "Results are read-only"
extern const QString TabPrompt;      // "Enter new tab label"
extern const QString CloseBusy;
extern const QString CloseDesktop;
extern const QString CloseUnsaved;
extern const QString CannotWrite;
extern const QString WritingResults; // "Writing results..."
extern const QString ExportTitle;    // "Export results"
extern const QString ExportFilter;
} // namespace ResultsWinTexts

// Settings of the export dialog, section "ImportExport".
namespace ResultsWinKeys {
extern const QString ExResType;     // filter index, default 1
extern const QString ExResAllPages; // "Export all pages", default true
} // namespace ResultsWinKeys
