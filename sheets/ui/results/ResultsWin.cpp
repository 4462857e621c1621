/*
 * Runs the results window: a notebook of sheets into which statistics are written, and from which
 * they are copied, printed, exported or saved with a desktop. m_infos runs parallel to the
 * notebook's pages, so AddPage and RemovePage change both at the same index. Writers reach the
 * active page through THost, which looks the sheet up anew when called. The constructor makes the
 * first page's sheet; FormCreate has to follow before anything is written, since it makes that
 * page's info record and the output object. SavePageToStream and LoadPageFromStream carry a page
 * both for undoing a deletion and for the desktop.
 */
#include "results/ResultsWin.h"

#include "base/SystemVocabulary.h"
#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "filechoice/DRVFileDialog.h"
#include "grid/DRVSpreadDLL.h"
#include "grid/SheetModel.h"
#include "gridio/SheetFile.h"
#include "interaction/BusyState.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "interaction/UserInterface.h"
#include "prefs/GlobalPrefs.h"
#include "results/ResultsNotebook.h"
#include "resultsio/ResultsExport.h"
#include "resultsio/ResultsPageLayout.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "storage/FileRoutines.h"
#include "statusinfo/DesktopInterface.h"
#include "storage/StreamRoutines.h"
#include "writers/ResultsOutput.h"
#include "lists/StatsList.h"
#include "writers/StatsPageWriters.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

// Set by LoadSettings and LoadFromDesktop, cleared when the window it points to goes away.
TResultsWin *ResultsWin = nullptr;

namespace ResultsWinTexts {
const QString Caption = QStringLiteral("Vexlor Results");
const QString PrintJobName = QStringLiteral("Vexlor Results");
const QString ReadOnly = QStringLiteral("Results are read-only");
const QString TabPrompt = QStringLiteral("Enter new tab label");
const QString CloseBusy = QStringLiteral("Do you want to close this window?\r\n\r\nWarning - closing this window "
                                         "while calculations are being performed can cause program errors. ");
const QString CloseDesktop = QStringLiteral("Do you want to close this window?\r\n\r\nWarning - You will lose all "
                                            "results calculated since you last saved this desktop. ");
const QString CloseUnsaved = QStringLiteral("Do you want to close this window?\r\n\r\nWarning - You will lose all "
                                            "results calculated so far. \r\n\r\nContinue?");
const QString CannotWrite = QStringLiteral("Cannot write to file; it may be read-only, on a read-only network "
                                           "drive, or already in use.");
const QString WritingResults = QStringLiteral("Writing results...");
const QString ExportTitle = QStringLiteral("Export results");
const QString ExportFilter = QStringLiteral("Excel 97|*.xls|Excel 2007/10|*.xlsx|Tab-delimited text (*.txt)|*.txt|"
                                            "Comma-delimited text (*.csv)|*.csv");
} // namespace ResultsWinTexts

namespace ResultsWinKeys {
const QString ExResType = QStringLiteral("ExResType");
const QString ExResAllPages = QStringLiteral("ExResAllPages");
} // namespace ResultsWinKeys

namespace {

constexpr int kDelayMs = 100;
constexpr int kHelpContext = 65003;
constexpr int kDefaultFilterIndex = 1;
// ShowCell position that only brings the cell into view.
constexpr int kShowInView = 4;

// Filter indexes of the export dialog.
enum TExportFilter { efExcel97 = 1, efExcel2007 = 2, efTabText = 3, efCommaText = 4 };

// A tab shows "&" as a mnemonic marker; captions keep theirs as typed.
QString TabText(const QString &caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Undoes TabText: a caption "A & B" is stored in the tab as "A && B" and comes back as "A & B".
// Without this step the marks would double again at each save and load of a page.
QString CaptionOfTab(const QString &tabText)
{
    QString caption = tabText;
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The redraw lock of a sheet for a scope.
class TUpdateScope
{
public:
    // The sheet must not be null and has to outlive the scope.
    explicit TUpdateScope(TDRVSpreadDLL *sheet) : m_sheet(sheet) { m_sheet->BeginUpdate(); }
    ~TUpdateScope() { m_sheet->EndUpdate(); }
    // A copy would end the same update twice.
    TUpdateScope(const TUpdateScope &) = delete;
    TUpdateScope &operator=(const TUpdateScope &) = delete;

private:
    TDRVSpreadDLL *m_sheet;
};

// "Writing results..." on the status stack and a progress total of Total for
// the life of an export; both removed also when the export fails.
class TExportStatus
{
public:
    explicit TExportStatus(std::int64_t total)
    {
        if (StatusCtrls) {
            StatusCtrls->PushMessage(ResultsWinTexts::WritingResults);
            StatusCtrls->SetTotal(total);
        }
    }
    ~TExportStatus()
    {
        if (StatusCtrls) {
            StatusCtrls->ResetProgress();
            StatusCtrls->PopMessageKeepingAbort();
        }
    }
    TExportStatus(const TExportStatus &) = delete;
    TExportStatus &operator=(const TExportStatus &) = delete;

    // Static, so that the export functions can take it as a callback and the desktop routines can
    // call it without an export status of their own.
    static void Step()
    {
        if (StatusCtrls)
            StatusCtrls->StepBy(1);
    }
};

bool ShiftHeld()
{
    // The column and row callbacks carry no modifiers, so the keyboard is asked for its state at
    // this moment.
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

} // namespace

// ---- The writers' view of the active page -------------------------------------------

class TResultsWin::THost : public TResultsPageHost
{
public:
    // The window is still under construction when it passes itself here; the reference is stored
    // now and used later, when the writers call.
    explicit THost(TResultsWin &window) : m_window(window) {}

    // Writing without a page raises, while BeginUpdate and EndUpdate pass over it in silence.
    TSheetModel &PageSheet() override
    {
        TDRVSpreadDLL *sheet = m_window.GetActiveSheet();
        if (!sheet)
            throw ERangeError(QStringLiteral("The results window has no page to write into"));
        return sheet->Model();
    }
    int GetOutputRow() override { return m_window.GetOutputRow(); }
    void SetOutputRow(int Row) override { m_window.SetOutputRow(Row); }
    void SetChanged() override { m_window.Changed = true; }
    int Decimals() override { return m_window.Decimals; }
    bool ShowSeconds() override { return m_window.ShowSeconds; }
    void SetColWidth(double Width) override { m_window.SetColWidth(Width); }
    void SetFirstColWidth(double Width) override { m_window.SetFirstColWidth(Width); }
    double GetBestColWidth(bool SkipNumbers) override { return m_window.GetBestColWidth(SkipNumbers ? 1 : 0); }
    void SetRowHeaderWidth() override { m_window.SetRowHeaderWidth(); }
    // The sheet is looked up again in EndUpdate, so the active page has to stay the same between
    // the two calls, or the update is ended on another sheet.
    void BeginUpdate() override
    {
        if (TDRVSpreadDLL *sheet = m_window.GetActiveSheet())
            sheet->BeginUpdate();
    }
    void EndUpdate() override
    {
        if (TDRVSpreadDLL *sheet = m_window.GetActiveSheet())
            sheet->EndUpdate();
    }

private:
    TResultsWin &m_window;
};

// ---- Deleting a page -----------------------------------------------------------------

TSSDelPageUndoItem::TSSDelPageUndoItem(TResultsWin &Window, int PageIndex)
    : TSSBaseUndoItem(Window.UndoHost(), PageIndex)
    , m_window(Window)
{
    if (const TSheetInfo *info = Window.GetSheetInfo(PageIndex))
        PageKind = info->PageKind;
    // The page is copied in memory first, so the temporary file is asked for only after the page
    // has been read without an exception.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Window.SavePageToStream(buffer, PageIndex);
    // The file exists (made exclusively with mode 0600) and is written in
    // place, so that it keeps its mode; a failed write leaves no file behind.
    TempFile = MakeTempFileName();
    QFile file(TempFile);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && file.write(buffer.data()) == buffer.data().size() && file.flush();
    file.close();
    // A constructor that throws does not run its own destructor, so the file has to be removed
    // here.
    if (!written) {
        QFile::remove(TempFile);
        TempFile.clear();
        throw EInOutError(QStringLiteral("The deleted page could not be kept for undo."), 0);
    }
}

// The file lives as long as the item, so a deletion can be undone and redone repeatedly from it.
TSSDelPageUndoItem::~TSSDelPageUndoItem()
{
    if (!TempFile.isEmpty())
        QFile::remove(TempFile);
}

QString TSSDelPageUndoItem::GetUndoHint() const
{
    return QObject::tr("Undo deleting page in results window");
}

QString TSSDelPageUndoItem::GetRedoHint() const
{
    return QObject::tr("Redo deleting page in results window");
}

QString TSSDelPageUndoItem::GetUndoCaption() const
{
    return QObject::tr("&Undo deleting page");
}

QString TSSDelPageUndoItem::GetRedoCaption() const
{
    return QObject::tr("&Redo deleting page");
}

void TSSDelPageUndoItem::Execute()
{
    m_window.RemovePage(Page);
}

// The file is opened before the page is added, so a failure to open it leaves the window as it
// was. AddPage gives the page a provisional caption, which LoadPageFromStream replaces by the
// saved one. The base's Undo comes last and is not reached when an earlier step throws.
void TSSDelPageUndoItem::Undo()
{
    QFile file(TempFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EVexError(QObject::tr("Cannot read the deleted page from %1: %2").arg(TempFile, file.errorString()));
    const int index = m_window.AddPage(PageKind, Page, QString());
    m_window.LoadPageFromStream(file, index);
    TSSBaseUndoItem::Undo();
}

void TSSDelPageUndoItem::Redo()
{
    TSSBaseUndoItem::Redo();
    Execute();
}

// ---- Construction ---------------------------------------------------------------------

TResultsWin::TResultsWin(QWidget *Owner, int Reserved, int PageKind, const QString &Subtitle)
    : TVexSpreadForm(Owner)
    , FirstPageKind(static_cast<std::uint8_t>(PageKind))
    , FirstSubtitle(Subtitle)
    , m_host(std::make_unique<THost>(*this))
{
    Q_UNUSED(Reserved);
    setWindowTitle(ResultsWinTexts::Caption);
    setStatusTip(tr("Analysis results"));

    Panel2 = new QWidget;
    auto *layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    Notebook = new TResultsNotebook(Panel2);
    layout->addWidget(Notebook);
    // The notebook shows this first page from the start, with an empty tab; its caption and its
    // info record follow in FormCreate, so until then m_infos is one shorter than the notebook.
    FirstSheet = new TDRVSpreadDLL;
    Notebook->addTab(FirstSheet, QString());
    setWidget(Panel2);

    DelayTimer = new QTimer(this);
    DelayTimer->setSingleShot(true);
    DelayTimer->setInterval(kDelayMs);
    connect(DelayTimer, &QTimer::timeout, this, [this] { DelayTimerTimer(); });

    PopupMenu = new QMenu(this);
    Print1 = PopupMenu->addAction(tr("&Print..."));
    Copy1 = PopupMenu->addAction(tr("&Copy"));
    DeletePage1 = PopupMenu->addAction(tr("&Delete Page"));
    ChangeTabText1 = PopupMenu->addAction(tr("C&hange Tab Text..."));
    ConnectCommand(Print1, &QAction::triggered, this, [this] { Print(); });
    ConnectCommand(Copy1, &QAction::triggered, this, [this] { CopyToClipboard(); });
    ConnectCommand(DeletePage1, &QAction::triggered, this, [this] { DeletePage1Click(); });
    ConnectCommand(ChangeTabText1, &QAction::triggered, this, [this] { ChangeTabText1Click(); });
    Notebook->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Notebook->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ShowPopup(Notebook->tabBar(), pos); });
}

TResultsWin::~TResultsWin()
{
    if (ResultsWin == this)
        ResultsWin = nullptr;
}

// Gives the page made in the constructor what AddPage gives later ones: record, caption, sheet
// set-up and handlers. m_output exists from here on, so Output() and the Write methods must not be
// called earlier.
void TResultsWin::FormCreate()
{
    TVexSpreadForm::FormCreate();
    m_infos.clear();
    m_infos.push_back(std::make_unique<TSheetInfo>(FirstPageKind));
    QString caption = GetResultKindName(FirstPageKind);
    if (!FirstSubtitle.isEmpty())
        caption += QStringLiteral(" - ") + FirstSubtitle;
    SetPageCaption(0, caption);
    InitPageSheet(FirstSheet);
    BindSheet(FirstSheet);
    m_output = std::make_unique<TResultsOutput>(*m_host);
    // SetModified(false) also clears Changed, so Changed has to be set after it; the new window
    // then counts as modified.
    SetModified(false);
    Changed = true;
    m_infos.front()->Subtitle = FirstSubtitle;
}

void TResultsWin::formDestroy()
{
    // Set before the base's part, so that GetPageSheet answers null to whatever asks for a page
    // during the teardown.
    m_destroying = true;
    TVexSpreadForm::formDestroy();
    if (ResultsWin == this)
        ResultsWin = nullptr;
}

void TResultsWin::FormShow()
{
    TVexSpreadForm::FormShow();
    SetActivePage(0);
    PrintJobName = ResultsWinTexts::PrintJobName;
    // The print header takes file name and title from the data set open at this moment; with none,
    // both keep their earlier values.
    if (CurrentDataSet) {
        PrintFileName = CurrentDataSet->GetFileName();
        PrintTitle = CurrentDataSet->GetTitle();
    }
}

// The callbacks hand over their numbers by reference, through which a handler can answer the
// sheet: SheetKeyDown sets Key to 0 for a key it has used.
void TResultsWin::BindSheet(TDRVSpreadDLL *Sheet)
{
    Sheet->OnEditError = [this](TDRVSpreadDLL *s, int &col, int &row, int &code) {
        RunCommand([&] { SheetEditError(s, col, row, code); });
    };
    Sheet->OnColWidthChange = [this](TDRVSpreadDLL *s, int &col1, int &col2) {
        RunCommand([&] { SheetColWidthChange(s, col1, col2); });
    };
    Sheet->OnRowHeightChange = [this](TDRVSpreadDLL *s, int &row1, int &row2) {
        RunCommand([&] { SheetRowHeightChange(s, row1, row2); });
    };
    Sheet->OnKeyDown = [this](TDRVSpreadDLL *s, int &key, Qt::KeyboardModifiers shift) {
        RunCommand([&] { SheetKeyDown(s, key, shift); });
    };
    Sheet->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in viewport coordinates, hence the viewport as the source
    // for mapping.
    connect(Sheet, &QWidget::customContextMenuRequested, this,
            [this, Sheet](const QPoint &pos) { ShowPopup(Sheet->viewport(), pos); });
}

void TResultsWin::ShowPopup(QWidget *Source, const QPoint &Pos)
{
    // The menu can also open on the empty tab strip after the last page is gone; its commands are
    // then disabled.
    const bool hasPage = !IsEmpty();
    Print1->setEnabled(hasPage);
    Copy1->setEnabled(hasPage);
    DeletePage1->setEnabled(hasPage);
    ChangeTabText1->setEnabled(hasPage);
    PopupMenu->popup(Source->mapToGlobal(Pos));
}

// ---- Pages ------------------------------------------------------------------------------

int TResultsWin::AddPage(int Kind, int Index, const QString &Subtitle)
{
    // An index past the end, or any index in an empty window, appends: with 3 pages, 5 becomes -1
    // and the page gets index 3. The notebook returns the index it used, and the info record goes
    // to the same place.
    if (IsEmpty() || Index > PageCount())
        Index = -1;
    auto *sheet = new TDRVSpreadDLL;
    auto info = std::make_unique<TSheetInfo>(Kind);
    QString caption = GetResultKindName(Kind);
    if (!Subtitle.isEmpty())
        caption += QStringLiteral(" - ") + Subtitle;
    if (Index < 0) {
        Index = Notebook->addTab(sheet, TabText(caption));
        m_infos.push_back(std::move(info));
    } else {
        Index = Notebook->insertTab(Index, sheet, TabText(caption));
        m_infos.insert(m_infos.begin() + Index, std::move(info));
    }
    // The page is made active before ActiveSheetInfo is asked for its record, which could
    // otherwise belong to another page.
    SetActivePage(Index);
    if (StatusCtrls && StatusCtrls->Busy())
        StatusCtrls->Idle();
    if (TSheetInfo *active = ActiveSheetInfo())
        active->Subtitle = Subtitle;
    {
        // InitPageSheet opens its own update inside this one, which holds until font and handlers
        // are set too.
        TUpdateScope update(sheet);
        InitPageSheet(sheet);
        ApplySheetFont(sheet, CellFont);
        BindSheet(sheet);
    }
    // One row of tabs with scroll buttons: no rows of tabs to fold.
    if (QMdiArea *area = mdiArea())
        area->setActiveSubWindow(this);
    else
        raise();
    Changed = true;
    return Index;
}

void TResultsWin::RemovePage(int Index)
{
    if (Index < 0 || Index >= PageCount())
        return;
    // The notebook gives up a page without deleting it, so the pointer is fetched first and the
    // page deleted here. FirstSheet must not be left pointing to it.
    QWidget *page = Notebook->widget(Index);
    Notebook->removeTab(Index);
    m_infos.erase(m_infos.begin() + Index);
    if (page == FirstSheet)
        FirstSheet = nullptr;
    delete page;
}

// The undo item writes the page to its file while it is constructed, so a page that cannot be kept
// raises here before anything is removed.
void TResultsWin::DeletePage()
{
    const int page = GetActivePage();
    if (page < 0)
        return;
    if (!UndoStack()->Push(std::make_unique<TSSDelPageUndoItem>(*this, page), true))
        ShowUndoStackFull(*UndoStack());
}

int TResultsWin::PageCount() const
{
    return Notebook ? Notebook->count() : 0;
}

bool TResultsWin::IsEmpty() const
{
    return PageCount() == 0;
}

QString TResultsWin::GetPageCaption(int Index) const
{
    return CaptionOfTab(Notebook->tabText(Index));
}

void TResultsWin::SetPageCaption(int Index, const QString &Text)
{
    Notebook->setTabText(Index, TabText(Text));
}

TSheetInfo *TResultsWin::GetSheetInfo(int Index) const
{
    if (Index < 0 || Index >= int(m_infos.size()))
        return nullptr;
    return m_infos[size_t(Index)].get();
}

TSheetInfo *TResultsWin::ActiveSheetInfo() const
{
    return Notebook ? GetSheetInfo(Notebook->currentIndex()) : nullptr;
}

// Without a page the row reads as 0, and SetOutputRow does nothing.
int TResultsWin::GetOutputRow() const
{
    const TSheetInfo *info = ActiveSheetInfo();
    return info ? info->OutputRow : 0;
}

void TResultsWin::SetOutputRow(int Row)
{
    if (TSheetInfo *info = ActiveSheetInfo())
        info->OutputRow = Row;
}

void TResultsWin::InitPageSheet(TDRVSpreadDLL *Sheet)
{
    if (!Sheet)
        return;
    TUpdateScope update(Sheet);
    InitSheet(Sheet);
    InitResultsPageSheet(Sheet->Model(), Decimals);
    // Without preferences the grid lines are shown.
    const TGlobalPrefs *prefs = GlobalPrefs();
    const bool gridLines = !prefs || prefs->GetGridResWin();
    Sheet->SetGridShowHoriz(gridLines);
    Sheet->SetGridShowVert(gridLines);
}

// Edit mode is ended first, so that the model is not written in the middle of a cell edit.
void TResultsWin::SavePageToStream(QIODevice &Stream, int Index)
{
    TDRVSpreadDLL *sheet = GetPageSheet(Index);
    if (!sheet)
        throw ERangeError(QStringLiteral("Results page %1 does not exist").arg(Index));
    sheet->SetEditMode(false);
    WriteResultsPage(Stream, GetPageCaption(Index), sheet->Model());
}

// The caption is set before the sheet is loaded, so a page whose sheet block is not readable still
// gets its name; the caller learns of the block from the result. The colours are read first
// because the load may replace them.
TPageLoad TResultsWin::LoadPageFromStream(QIODevice &Stream, int Index)
{
    TDRVSpreadDLL *sheet = GetPageSheet(Index);
    if (!sheet)
        throw ERangeError(QStringLiteral("Results page %1 does not exist").arg(Index));
    const TResultsPage page = ReadResultsPage(Stream);
    SetPageCaption(Index, page.Caption);
    const auto colours = sheet->GetShadowColors();
    const TPageLoad result = LoadResultsPageSheet(sheet->Model(), page.SheetFile);
    // The header colours are the window's (its theme colour, the palette's
    // button text and shadow), not those of the file.
    sheet->SetShadowColor(colours[0], colours[1], colours[2], colours[3]);
    return result;
}

// The list holds pointers into the live sheets, so no page may be removed until the export is
// done. Edit mode is ended in them before their models are read.
std::vector<TExportPage> TResultsWin::PagesToExport(bool AllPages)
{
    std::vector<TExportPage> pages;
    if (AllPages) {
        for (int i = 0; i < PageCount(); ++i)
            pages.push_back({GetPageCaption(i), &GetPageSheet(i)->Model()});
    } else if (TDRVSpreadDLL *sheet = GetActiveSheet()) {
        pages.push_back({GetPageCaption(GetActivePage()), &sheet->Model()});
    }
    for (const TExportPage &page : pages)
        const_cast<TSheetModel *>(page.Sheet)->SetEditMode(false);
    return pages;
}

// Kind 0 separates with tabs, any other value with commas. The status is created after the test
// for an empty list, so no message appears when there is nothing to export; its total is the
// number of pages.
void TResultsWin::ExportText(const QString &Target, int Kind, bool AllPages)
{
    const std::vector<TExportPage> pages = PagesToExport(AllPages);
    if (pages.empty())
        return;
    TExportStatus status(std::int64_t(pages.size()));
    ExportResultsText(pages, Target, Kind == 0 ? TResultsTextKind::Tab : TResultsTextKind::Comma,
                      FormatSettings::System(), &TExportStatus::Step);
}

// Version 6 selects the Excel 97 format, any other value Excel 2007; ExportTo passes 6 and 7.
void TResultsWin::ExportExcel(const QString &Target, bool AllPages, int Version)
{
    const std::vector<TExportPage> pages = PagesToExport(AllPages);
    if (pages.empty())
        return;
    TExportStatus status(std::int64_t(pages.size()));
    ExportResultsWorkbook(pages, Target,
                          Version == 6 ? TResultsWorkbookVersion::Excel97 : TResultsWorkbookVersion::Excel2007,
                          AllPages, FormatSettings::System(), &TExportStatus::Step);
}

// Column 0 is the row header. A computed width of 0 or less leaves the present one.
void TResultsWin::SetRowHeaderWidth()
{
    TDRVSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    const double width = ResultsRowHeaderWidth(sheet->MaxRows());
    if (width > 0)
        sheet->SetColWidth(0, width);
}

// ---- Result writers ---------------------------------------------------------------------

TResultsPageHost &TResultsWin::PageHost()
{
    return *m_host;
}

TResultsOutput &TResultsWin::Output()
{
    return *m_output;
}

// This method and its neighbours down to WriteAnalysisHeader share m_output, while WriteBasicStats
// and WriteSecondOrderStats build an output of their own on the same host.
void TResultsWin::WriteCell(int Column, const QString &Text, int EditStyle, int Kind, TFontStyles FontStyle)
{
    m_output->WriteCell(Column, Text, EditStyle, Kind, FontStyle);
}

void TResultsWin::WriteText(int Column, const QString &Text, bool NewLine, TFontStyles FontStyle, int EditStyle)
{
    m_output->WriteText(Column, Text, NewLine, FontStyle, EditStyle);
}

void TResultsWin::WriteInteger(int Column, std::int64_t Value, bool NewLine)
{
    m_output->WriteInteger(Column, Value, NewLine);
}

void TResultsWin::WriteHeaderLine(int Column, const QString &Text, TFontStyles FontStyle, int Kind, int EditStyle)
{
    m_output->WriteHeaderLine(Column, Text, FontStyle, Kind, EditStyle);
}

void TResultsWin::WriteValue(int Column, TVexVarType VarType, bool NewLine, TFontStyles FontStyle, double Value,
                             bool &NotComputed, bool &Grouped)
{
    m_output->WriteValue(Column, VarType, NewLine, FontStyle, Value, NotComputed, Grouped);
}

void TResultsWin::NextRow(int N)
{
    m_output->NextRow(N);
}

void TResultsWin::ScrollToRow(int Row)
{
    m_output->ScrollToRow(Row);
}

void TResultsWin::FinishPage()
{
    m_output->FinishPage();
}

void TResultsWin::WriteAnalysisHeader(const QString &Title)
{
    m_output->WriteAnalysisHeader(Title, CurrentDataSet);
}

// The leading :: calls the free function of the same name; without it the name would mean this
// method.
void TResultsWin::WriteBasicStats(const TStatOptions &Options, TStatsList &List)
{
    // Each page starts with its own footnote flags.
    TResultsOutput output(*m_host);
    ::WriteBasicStats(output, Options, List, CurrentDataSet);
}

void TResultsWin::WriteSecondOrderStats(const TSecondStatsOptions &Options, const TOwnedList<TVex2ndStats> &List,
                                        const TOwnedList<TVex2nd2SampStats> &List2)
{
    TResultsOutput output(*m_host);
    ::WriteSecondOrderStats(output, Options, List, List2, CurrentDataSet);
}

// ---- Overrides -------------------------------------------------------------------------

bool TResultsWin::GetModified()
{
    // An empty window has nothing to lose and reports unmodified, even if the undo stack holds
    // changes, such as the deletion of its last page.
    return !IsEmpty() && (Changed || UndoStack()->Modified());
}

void TResultsWin::SetModified(bool Value)
{
    // True is passed to the undo stack alone; false clears Changed as well.
    UndoStack()->SetModified(Value);
    if (!Value)
        Changed = false;
}

void TResultsWin::Save()
{
    if (GetModified())
        SaveAs();
}

void TResultsWin::SaveAs()
{
    // Nothing to export once the last page is gone.
    if (IsEmpty())
        return;
    TDRVIniFile *store = AppSettings();
    const QString &section = SettingsNames::ImportExportSection;
    TSaveDRVFileDialog dialog(QApplication::activeWindow());
    dialog.SetTitle(ResultsWinTexts::ExportTitle);
    dialog.SetFilter(ResultsWinTexts::ExportFilter);
    // Without a settings store the dialog starts with Excel 97 and all pages.
    dialog.SetFilterIndex(store ? store->ReadBoundedInteger(section, ResultsWinKeys::ExResType, kDefaultFilterIndex)
                                : kDefaultFilterIndex);
    dialog.SetTextFileMode(true);
    dialog.SetShowExportAll(true);
    dialog.ExportAllBox()->setChecked(store ? store->ReadBool(section, ResultsWinKeys::ExResAllPages, true) : true);
    dialog.SetRegistryKey(SettingsNames::AppSettingsKey);
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    if (!dialog.Execute())
        return;
    ExportTo(dialog.FileName(), dialog.FilterIndex(), dialog.ExportAll());
}

void TResultsWin::ExportTo(const QString &Target, int FilterIndex, bool AllPages)
{
    if (IsEmpty())
        return;
    // Tested before the choice is stored, so a target that cannot be written leaves the remembered
    // format as it was.
    if (!CanWriteFile(Target)) {
        ShowInfoMessage(ResultsWinTexts::CannotWrite);
        return;
    }
    if (TDRVIniFile *store = AppSettings()) {
        store->WriteInteger(SettingsNames::ImportExportSection, ResultsWinKeys::ExResType, FilterIndex);
        store->WriteBool(SettingsNames::ImportExportSection, ResultsWinKeys::ExResAllPages, AllPages);
    }
    TStatusBusyScope busy(StatusCtrls);
    // An index outside 1 to 4 writes no file.
    switch (FilterIndex) {
    case efExcel97: ExportExcel(Target, AllPages, 6); break;
    case efExcel2007: ExportExcel(Target, AllPages, 7); break;
    case efTabText: ExportText(Target, 0, AllPages); break;
    case efCommaText: ExportText(Target, 1, AllPages); break;
    default: break;
    }
}

void TResultsWin::SelectAll()
{
    SelectAllCells();
}

void TResultsWin::LoadSettings()
{
    TVexSpreadForm::LoadSettings();
    ResultsWin = this;
}

void TResultsWin::SaveToDesktop(QIODevice &Stream)
{
    // The block of the sheet window holds the active sheet's font: a window
    // whose pages were all deleted writes its cell font through a stand-in.
    std::unique_ptr<TDRVSpreadDLL> standIn;
    if (IsEmpty()) {
        standIn = std::make_unique<TDRVSpreadDLL>();
        standIn->Model().SetDefaultFont(CellFont);
        // While m_standIn is set, GetActiveSheet returns it ahead of the notebook's page, so the
        // base meets a sheet where there is none.
        m_standIn = standIn.get();
    }
    // Declared after standIn, hence destroyed before it: should the base throw, m_standIn is
    // cleared before the sheet it points to is freed.
    struct TEndStandIn
    {
        TDRVSpreadDLL *&StandIn;
        ~TEndStandIn() { StandIn = nullptr; }
    } endStandIn{m_standIn};
    TVexSpreadForm::SaveToDesktop(Stream);
    m_standIn = nullptr;

    const int count = PageCount();
    // The window's own part is the page count, the pages in tab order, then the active index, -1
    // when there is none; LoadFromDesktop reads in the same order.
    WriteStreamInt32(Stream, count);
    for (int i = 0; i < count; ++i) {
        SavePageToStream(Stream, i);
        TExportStatus::Step();
    }
    WriteStreamInt32(Stream, GetActivePage());
    SetModified(false);
}

void TResultsWin::LoadFromDesktop(QIODevice &Stream, std::uint16_t Version)
{
    TVexSpreadForm::LoadFromDesktop(Stream, Version);
    // Counts and sizes are checked against the stream before anything is
    // allocated; a damaged block raises EVexDataCorrupt, which the desktop
    // reports as a corrupt file.
    const std::int32_t count = ReadResultsPageCount(Stream);
    int unreadable = 0;
    // Pages the window already has are filled first. With one page present and a count of 3,
    // AddPage runs for pages 1 and 2; the caption it gives them is replaced by the one in the
    // stream.
    for (std::int32_t i = 0; i < count; ++i) {
        if (i >= PageCount())
            AddPage(0, -1, QString());
        if (LoadPageFromStream(Stream, i) == TPageLoad::NotSheetFile)
            ++unreadable;
        TExportStatus::Step();
    }
    // A window saved without pages comes back without pages.
    while (PageCount() > count)
        RemovePage(PageCount() - 1);
    // Read after the surplus pages are gone, so the range test sees the final number; an index out
    // of range leaves the active page as it is.
    const std::int32_t active = ReadStreamInt32(Stream);
    if (active >= 0 && active < PageCount())
        SetActivePage(active);
    ResultsWin = this;
    // Pages saved in the closed grid's own format cannot be read: they stay
    // empty with their captions, the rest of the desktop loads, and one
    // warning says so.
    if (unreadable > 0)
        TaskMessageDlg(UnreadablePagesWarning(unreadable), TMsgDlgType::mtWarning, mbOK);
    // A desktop just opened holds nothing to save.
    SetModified(false);
}

TDRVSpreadDLL *TResultsWin::GetActiveSheet()
{
    if (m_standIn)
        return m_standIn;
    if (!Notebook)
        return nullptr;
    return qobject_cast<TDRVSpreadDLL *>(Notebook->currentWidget());
}

int TResultsWin::GetUndoPage()
{
    return GetActivePage();
}

int TResultsWin::GetActivePage()
{
    return Notebook ? Notebook->currentIndex() : -1;
}

void TResultsWin::SetActivePage(int Index)
{
    if (Notebook && Index >= 0 && Index < Notebook->count())
        Notebook->setCurrentIndex(Index);
}

// Null also while the window is being destroyed, whatever the index.
TDRVSpreadDLL *TResultsWin::GetPageSheet(int Index)
{
    if (m_destroying || !Notebook || Index < 0 || Index >= Notebook->count())
        return nullptr;
    return qobject_cast<TDRVSpreadDLL *>(Notebook->widget(Index));
}

double TResultsWin::GetColWidth()
{
    return ColWidth;
}

double TResultsWin::GetFirstColWidth()
{
    return FirstColWidth;
}

// Column 1 is left out, having its own width in SetFirstColWidth. The width is kept in ColWidth
// even without a page.
void TResultsWin::SetColWidth(double Width)
{
    if (TDRVSpreadDLL *sheet = GetActiveSheet()) {
        TWaitScope wait;
        TUpdateScope update(sheet);
        const int last = sheet->GetMaxCols();
        for (int col = 2; col <= last; ++col)
            sheet->SetColWidth(col, Width);
    }
    ColWidth = Width;
}

void TResultsWin::SetFirstColWidth(double Width)
{
    if (TDRVSpreadDLL *sheet = GetActiveSheet())
        sheet->SetColWidth(1, Width);
    FirstColWidth = Width;
}

double TResultsWin::GetBestColWidth(int SkipNumbers)
{
    TDRVSpreadDLL *sheet = GetActiveSheet();
    return sheet ? ResultsBestColWidth(sheet->Model(), SkipNumbers != 0) : ColWidth;
}

void TResultsWin::UpdateCellFormats()
{
    TDRVSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    TWaitScope wait;
    TUpdateScope update(sheet);
    RetypeResultCells(sheet->Model(), Decimals, ShowSeconds);
}

// m_closeConfirmed stays set after a Yes during a calculation, so the later query, when the busy
// state is over, lets the window close without asking again. A No leaves it false, and the next
// attempt asks anew.
bool TResultsWin::FormCloseQuery()
{
    if ((StatusCtrls && StatusCtrls->ClosingAll) || m_closeConfirmed || !GetModified())
        return true;
    // While a calculation runs, Yes requests the abort and the base closes
    // the window once the busy state has ended (the writer never writes into
    // a freed window).
    if (StatusCtrls && StatusCtrls->Busy()) {
        m_closeConfirmed = TaskMessageDlg(ResultsWinTexts::CloseBusy, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
        return m_closeConfirmed;
    }
    const QString &text = CurrentDesktop() && CurrentDesktop()->HasDesktopFile() ? ResultsWinTexts::CloseDesktop
                                                                                  : ResultsWinTexts::CloseUnsaved;
    // MessageSilenced counts as consent, just like Yes.
    const int answer = MessageDlgShowAgain(text, WarningKeys[wiCloseWinWarn], TMsgDlgType::mtConfirmation, mbYesNo);
    return answer == mrYes || answer == MessageSilenced;
}

// Texts that a spreadsheet would take for formulas are copied with their mark,
// as the text export writes them.
void TResultsWin::CopyToClipboard()
{
    TDRVSpreadDLL *sheet = IsEmpty() ? nullptr : GetActiveSheet();
    if (!sheet)
        return;
    // The clipboard keeps its contents when CopyResultsText returns no text.
    if (const std::optional<QString> text = CopyResultsText(sheet->Model(), FormatSettings::System()))
        QGuiApplication::clipboard()->setText(*text);
}

void TResultsWin::Print()
{
    if (!IsEmpty())
        TVexSpreadForm::Print();
}

// ---- Event handlers ----------------------------------------------------------------------

void TResultsWin::ChangeTabText1Click()
{
    // A cancelled prompt leaves the caption alone. Otherwise the new text goes straight to the tab
    // and not through the undo stack, so Changed has to mark it.
    const int page = GetActivePage();
    if (page < 0)
        return;
    QString text = GetPageCaption(page);
    if (!UserInterface().chooseText(QGuiApplication::applicationDisplayName(), ResultsWinTexts::TabPrompt, text))
        return;
    SetPageCaption(page, text);
    Changed = true;
}

void TResultsWin::SheetEditError(TDRVSpreadDLL *, int &, int &, int &EditError)
{
    // Codes other than eeLocked get no beep and no message here.
    if (EditError != eeLocked)
        return;
    QApplication::beep();
    UserInterface().setStatusText(ResultsWinTexts::ReadOnly);
}

// Widths below 1 are raised to 1, so a column does not vanish when dragged shut. This comes first:
// with Shift held after a drag to 0.4, the columns from 2 on get 1 rather than 0.4.
void TResultsWin::SheetColWidthChange(TDRVSpreadDLL *Sender, int &Col1, int &Col2)
{
    for (int col = Col1; col <= Col2; ++col)
        if (Sender->GetColWidth(col) < 1)
            Sender->SetColWidth(col, 1);
    if (ShiftHeld())
        SetColWidth(Sender->GetColWidth(Col1));
}

// Same order as for columns: the lower limit of 1 is applied before Shift passes Row1's height on
// to SetRowHeights.
void TResultsWin::SheetRowHeightChange(TDRVSpreadDLL *Sender, int &Row1, int &Row2)
{
    for (int row = Row1; row <= Row2; ++row)
        if (Sender->GetRowHeight(row) < 1)
            Sender->SetRowHeight(row, 1);
    if (ShiftHeld())
        SetRowHeights(Sender->GetRowHeight(Row1));
}

void TResultsWin::SheetKeyDown(TDRVSpreadDLL *Sender, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F1) {
        HelpService().ShowContext(kHelpContext);
        Key = 0;
        return;
    }
    // For 100 ms after a growth step keys are left to the sheet, which keeps a held arrow key from
    // adding more than about ten rows or columns a second.
    if (DelayTimer->isActive())
        return;
    const int col = Sender->ActiveCol();
    const int row = Sender->ActiveRow();
    // With 10 columns and the cursor in column 10, Right makes 11 columns and moves to column 11.
    // The update scope closes with its block, so its lock is released before ShowActiveCell
    // scrolls.
    if (Key == Qt::Key_Right && col == Sender->GetMaxCols()) {
        TUpdateScope update(Sender);
        Sender->SetMaxCols(col + 1);
        Sender->SetActiveCell(col + 1, row);
    } else if (Key == Qt::Key_Down && row == Sender->GetMaxRows()) {
        TUpdateScope update(Sender);
        Sender->SetMaxRows(row + 1);
        Sender->SetActiveCell(col, row + 1);
    } else {
        return;
    }
    Sender->ShowActiveCell(kShowInView);
    Key = 0;
    DelayTimer->start();
}

// The timer matters through its isActive state, which SheetKeyDown tests; being single-shot, it
// has already stopped by itself here.
void TResultsWin::DelayTimerTimer()
{
    DelayTimer->stop();
}
