/*
 * Builds the import preview dialog and reads a foreign file into its grid or into a data set.
 * ReadData picks the reader by FileType: Excel and text files become cells in m_book, which
 * ReadWithWorkbook then walks row by row, and the other types go to ReadWithDataLibrary. FormShow
 * runs the first preview; a tab change or an Update Preview button runs another through
 * RefreshPreview, which passes no data set. m_book and its flags outlive a preview, so a later
 * ReadData with a data set can use the cells already read. The labels and the caller see the range
 * fields of the last range taken.
 */
#include "import/ImportPreviewDialog.h"

#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "import/ImportPreviewGrid.h"
#include "import/TextDelimiterGuess.h"
#include "import/TextImport.h"
#include "import/VarTypeGuess.h"
#include "interaction/CommandGuard.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "storage/FileRoutines.h"
#include "storage/FileStream.h"
#include "variables/VariableServices.h"
#include "workbook/WorkbookReader.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

TImportPreview *ImportPreview = nullptr;

namespace {

const QString UnknownImportError = QStringLiteral(
    "Error importing\r\n\r\nAn unknown error importing has occured. Please try exporting the data from Excel to a "
    "text file, then importing that file");
const QString RowsText = QStringLiteral("Rows: %1");
const QString MaxPreviewSuffix = QStringLiteral(" (max.preview)");
const QString ColsText = QStringLiteral("Columns: %1");
const QString FileTypeText = QStringLiteral("File type: %1");
// Controls enabled for spreadsheet files and for text files.
constexpr int SpreadsheetTag = 2;
constexpr int TextTag = 1;
// A widget without this property gives 0 through toInt. Both tags are nonzero, so FormShow leaves
// untagged controls alone.
const char *const TagProperty = "importTag";

// Deletes a temporary copy and goes back to the file as chosen, on every path.
class TTempCopyScope
{
public:
    // Holds references, not copies: the destructor has to see the temporary name given to
    // WorkFileName after construction. Both strings must therefore outlive the scope.
    TTempCopyScope(QString &WorkFileName, const QString &FileName)
        : m_work(WorkFileName), m_file(FileName)
    {
    }
    ~TTempCopyScope()
    {
        // Equal names mean that no temporary name was assigned, for instance because making one
        // threw. Removing the file then would delete the one the user chose.
        if (m_work != m_file)
            QFile::remove(m_work);
        m_work = m_file;
    }
    TTempCopyScope(const TTempCopyScope &) = delete;
    TTempCopyScope &operator=(const TTempCopyScope &) = delete;

private:
    QString &m_work;
    const QString &m_file;
};

// Pairs each BeginUpdate with an EndUpdate, also when a read is left by an exception, so that an
// error or an abort does not leave the grid in its updating state.
class TGridUpdateScope
{
public:
    explicit TGridUpdateScope(TDRVSpreadDLL *Grid) : m_grid(Grid) { ImportPreviewGrid::BeginUpdate(m_grid); }
    ~TGridUpdateScope() { ImportPreviewGrid::EndUpdate(m_grid); }
    // A copied scope would end the update twice for one begin.
    TGridUpdateScope(const TGridUpdateScope &) = delete;
    TGridUpdateScope &operator=(const TGridUpdateScope &) = delete;

private:
    TDRVSpreadDLL *m_grid;
};

QPushButton *UpdatePreviewButton(QWidget *Parent, const char *Name)
{
    auto *button = new QPushButton(QStringLiteral("Update Preview"), Parent);
    button->setObjectName(QLatin1String(Name));
    return button;
}

} // namespace

// ---- TImportChoiceGroup -----------------------------------------------------------

TImportChoiceGroup::TImportChoiceGroup(const QString &Title, const QStringList &Items, QWidget *Parent)
    : QGroupBox(Title, Parent), m_buttons(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < Items.size(); ++i) {
        auto *button = new QRadioButton(Items[i], this);
        // The button's id is the item's position, so checkedId, button(Index) and the item enums
        // of the dialog all use the same number.
        m_buttons->addButton(button, i);
        layout->addWidget(button);
    }
    // A change of choice toggles two buttons, the one released and the one chosen. Passing on just
    // the checked one gives listeners a single signal per change.
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int Id, bool Checked) {
        if (Checked)
            emit ItemIndexChanged(Id);
    });
}

// Gives -1 while no button is checked; GetDelimiterChar, for one, takes that as a comma through
// its default case.
int TImportChoiceGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

// Checking a button releases the others of the group and emits ItemIndexChanged by way of
// idToggled. Setting the item that is already chosen emits nothing.
void TImportChoiceGroup::SetItemIndex(int Index)
{
    // An index that names no item (an unreadable stored value) changes nothing.
    if (QAbstractButton *button = m_buttons->button(Index))
        button->setChecked(true);
}

// Null when no button has this index.
QRadioButton *TImportChoiceGroup::Button(int Index) const
{
    return qobject_cast<QRadioButton *>(m_buttons->button(Index));
}

// ---- Construction -------------------------------------------------------------------

TImportPreview::TImportPreview(QWidget *Owner, const QString &FileName_, TDataFileType FileType_)
    : TBaseBBDialog(Owner), FileName(FileName_), WorkFileName(FileName_), FileType(FileType_)
{
    setObjectName(QStringLiteral("ImportPreview"));
    setWindowTitle(QStringLiteral("Import preview"));
    SetTag(HelpContext);
    ImportPreview = this;

    auto *client = new QVBoxLayout(ClientArea());
    Panel1 = new QWidget(ClientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    DataGrid2 = ImportPreviewGrid::Create(Panel1);
    ImportPreviewGrid::Widget(DataGrid2)->setObjectName(QStringLiteral("DataGrid2"));
    ImportPreviewGrid::Widget(DataGrid2)->setMinimumSize(520, 240);
    TabSet1 = new QTabBar(Panel1);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->addTab(QStringLiteral("Sheet1"));
    panelLayout->addWidget(ImportPreviewGrid::Widget(DataGrid2), 1);
    panelLayout->addWidget(TabSet1);
    client->addWidget(Panel1, 1);

    auto *bottom = new QHBoxLayout;
    client->addLayout(bottom);
    StatsGroup = new QGroupBox(QStringLiteral("Import statistics"), ClientArea());
    auto *stats = new QVBoxLayout(StatsGroup);
    RowsLabel = new QLabel(RowsText.arg(0), StatsGroup);
    RowsLabel->setObjectName(QStringLiteral("RowsLabel"));
    ColsLabel = new QLabel(ColsText.arg(0), StatsGroup);
    ColsLabel->setObjectName(QStringLiteral("ColsLabel"));
    FileTypeLabel = new QLabel(FileTypeText.arg(QString()), StatsGroup);
    FileTypeLabel->setObjectName(QStringLiteral("FileTypeLabel"));
    stats->addWidget(RowsLabel);
    stats->addWidget(ColsLabel);
    stats->addWidget(FileTypeLabel);
    stats->addStretch(1);
    bottom->addWidget(StatsGroup);

    PageControl = new QTabWidget(ClientArea());
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    bottom->addWidget(PageControl, 1);

    // Page "Options".
    OptionsPage = new QWidget;
    auto *options = new QGridLayout(OptionsPage);
    auto *maxLabel = new QLabel(QStringLiteral("Ma&x. preview rows:"), OptionsPage);
    MaxPreview = new QSpinBox(OptionsPage);
    MaxPreview->setObjectName(QStringLiteral("MaxPreview"));
    MaxPreview->setRange(1, 134217727);
    MaxPreview->setValue(DefaultMaxPreview);
    maxLabel->setBuddy(MaxPreview);
    options->addWidget(maxLabel, 0, 0);
    options->addWidget(MaxPreview, 0, 1);
    ColumnNamesChoice = new TImportChoiceGroup(
        QStringLiteral("Column names"),
        {QStringLiteral("&Guess names"), QStringLiteral("&Names at row:"), QStringLiteral("&Make up names")}, OptionsPage);
    ColumnNamesChoice->setObjectName(QStringLiteral("ColumnNamesChoice"));
    // Set before the connections below exist, so this first choice does not run
    // ColumnNamesChoiceClick; FormShow calls it later.
    ColumnNamesChoice->SetItemIndex(GuessNamesItem);
    NamesRow = new QSpinBox(OptionsPage);
    NamesRow->setObjectName(QStringLiteral("NamesRow"));
    NamesRow->setRange(1, std::numeric_limits<int>::max());
    NamesRow->setValue(1);
    options->addWidget(ColumnNamesChoice, 1, 0, 1, 2);
    options->addWidget(NamesRow, 1, 2, Qt::AlignVCenter);
    UpdatePrevBtn = UpdatePreviewButton(OptionsPage, "UpdatePrevBtn");
    options->addWidget(UpdatePrevBtn, 2, 0);
    RangeNames = new QComboBox(OptionsPage);
    RangeNames->setObjectName(QStringLiteral("RangeNames"));
    RangeNames->setProperty(TagProperty, SpreadsheetTag);
    RangeNames->hide();
    Range = new QLineEdit(OptionsPage);
    Range->setObjectName(QStringLiteral("Range"));
    Range->setProperty(TagProperty, SpreadsheetTag);
    Range->hide();
    ImpStrings = new QCheckBox(QStringLiteral("&Import as strings"), OptionsPage);
    ImpStrings->setObjectName(QStringLiteral("ImpStrings"));
    ImpStrings->hide();
    PageControl->addTab(OptionsPage, QStringLiteral("Options"));

    // Page "Text Options".
    TextOptionsPage = new QWidget;
    auto *text = new QGridLayout(TextOptionsPage);
    FieldDelim = new TImportChoiceGroup(QStringLiteral("Field delimiter"),
                                        {QStringLiteral("&Tab"), QStringLiteral("&Semicolon"), QStringLiteral("&Comma"),
                                         QStringLiteral("S&pace"), QStringLiteral("&Other:")},
                                        TextOptionsPage);
    FieldDelim->setObjectName(QStringLiteral("FieldDelim"));
    FieldDelim->setProperty(TagProperty, TextTag);
    FieldDelim->SetItemIndex(CommaItem);
    OtherDelim = new QLineEdit(TextOptionsPage);
    OtherDelim->setObjectName(QStringLiteral("OtherDelim"));
    OtherDelim->setProperty(TagProperty, TextTag);
    OtherDelim->setMaximumWidth(40);
    text->addWidget(FieldDelim, 0, 0, 2, 1);
    text->addWidget(OtherDelim, 1, 1, Qt::AlignBottom);
    Button1 = UpdatePreviewButton(TextOptionsPage, "Button1");
    Button1->setProperty(TagProperty, TextTag);
    text->addWidget(Button1, 2, 0);
    QuoteChar = new QComboBox(TextOptionsPage);
    QuoteChar->setObjectName(QStringLiteral("QuoteChar"));
    QuoteChar->addItems({QStringLiteral("\""), QStringLiteral("'")});
    QuoteChar->hide();
    DecimalPoint = new QComboBox(TextOptionsPage);
    DecimalPoint->setObjectName(QStringLiteral("DecimalPoint"));
    DecimalPoint->addItems({QStringLiteral("."), QStringLiteral(",")});
    DecimalPoint->hide();
    PageControl->addTab(TextOptionsPage, QStringLiteral("Text Options"));

    // The field delimiter is not among the stored properties: for a text file FormCreate guesses
    // it from the file itself.
    TFormStorage &storage = FormStorage();
    storage.AddProperty(OtherDelim, "text", QStringLiteral("Text"));
    storage.AddProperty(QuoteChar, "currentText", QStringLiteral("Text"));
    storage.AddProperty(DecimalPoint, "currentText", QStringLiteral("Text"));
    storage.AddProperty(MaxPreview, "value", QStringLiteral("Value"));
    storage.AddProperty(ColumnNamesChoice, "itemIndex", QStringLiteral("ItemIndex"));
    storage.AddProperty(NamesRow, "value", QStringLiteral("Value"));

    connect(ColumnNamesChoice, &TImportChoiceGroup::ItemIndexChanged, this, [this] { ColumnNamesChoiceClick(); });
    // textEdited reports the user's typing but not text set by the program, so a stored text put
    // back into the field does not switch the delimiter to Other.
    connect(OtherDelim, &QLineEdit::textEdited, this, [this] { OtherDelimChange(); });
    connect(TabSet1, &QTabBar::currentChanged, this, [this] { RefreshPreview(); });
    connect(UpdatePrevBtn, &QPushButton::clicked, this, [this] { RefreshPreview(); });
    connect(Button1, &QPushButton::clicked, this, [this] { RefreshPreview(); });
    // Comes last, when the controls, the stored properties and the connections are all in place.
    initialize();
}

TImportPreview::~TImportPreview()
{
    // A dialog created later may have taken the pointer over; then it is not this one's to clear.
    if (ImportPreview == this)
        ImportPreview = nullptr;
}

void TImportPreview::FormCreate()
{
    TBaseBBDialog::FormCreate();
    if (IsTextType())
        SetDelimiterChar(DetectTextDelimiter(FileName));
    PageControl->setCurrentWidget(OptionsPage);
    GuessNames = true;
    ImportPreviewGrid::Setup(DataGrid2);
}

// The read comes last because it takes its options and delimiter from the controls, which must
// have their final values by then.
void TImportPreview::FormShow()
{
    TBaseBBDialog::FormShow();
    const bool text = IsTextType();
    for (QWidget *w : findChildren<QWidget *>()) {
        const int tag = w->property(TagProperty).toInt();
        if (tag == SpreadsheetTag)
            w->setEnabled(IsSpreadsheetType());
        else if (tag == TextTag)
            w->setEnabled(text);
    }
    // Disabling the page also disables the children that carry no tag.
    TextOptionsPage->setEnabled(text);
    // Called directly because a choice that never changed has sent no signal, and NamesRow would
    // keep the enabled state it was created with.
    ColumnNamesChoiceClick();
    setWindowTitle(QStringLiteral("Import preview") + QStringLiteral(" - ") + FileName);
    RefreshPreview();
}

// Decides which tagged controls are enabled, not which reader runs: Lotus and Excel both count as
// spreadsheets here but are read in different ways.
bool TImportPreview::IsSpreadsheetType() const
{
    switch (FileType) {
    case dftLotus12:
    case dftLotus35:
    case dftExcel97:
    case dftQuattro:
    case dftSymphony:
    case dftExcel2007:
        return true;
    default:
        return false;
    }
}

// ---- Options ---------------------------------------------------------------------------

QString TImportPreview::GetFileTypeName() const
{
    switch (int(FileType)) {
    case dftLotus12: return QStringLiteral("Lotus v. 1-2");
    case dftLotus35: return QStringLiteral("Lotus v. 3-5");
    case dftDBase2: return QStringLiteral("dBase II");
    case dftDBase34: return QStringLiteral("dBase III/IV");
    case dftExcel97: return QStringLiteral("Excel");
    case dftParadox: return QStringLiteral("Paradox");
    case dftQuattro: return QStringLiteral("Quattro");
    case dftSymphony: return QStringLiteral("Symphony");
    case dftCommaText:
    case dftTabText: return QStringLiteral("Text");
    default: return QStringLiteral("Unknown");
    }
}

bool TImportPreview::MakeUpColumnNames() const
{
    return ColumnNamesChoice->ItemIndex() == MakeUpNamesItem;
}

// Just the first character of OtherDelim counts: "||" gives '|'. An empty field gives a comma, as
// does a group without a choice.
QChar TImportPreview::GetDelimiterChar() const
{
    switch (FieldDelim->ItemIndex()) {
    case TabItem: return QLatin1Char('\t');
    case SemicolonItem: return QLatin1Char(';');
    case SpaceItem: return QLatin1Char(' ');
    case OtherItem: return OtherDelim->text().isEmpty() ? QLatin1Char(',') : OtherDelim->text().at(0);
    default: return QLatin1Char(',');
    }
}

// Tab, semicolon and space have items of their own; any other character selects Comma and leaves
// OtherDelim as it is. A '|' passed in here is thus read back by GetDelimiterChar as ','.
void TImportPreview::SetDelimiterChar(QChar Delimiter)
{
    if (Delimiter == QLatin1Char('\t'))
        FieldDelim->SetItemIndex(TabItem);
    else if (Delimiter == QLatin1Char(';'))
        FieldDelim->SetItemIndex(SemicolonItem);
    else if (Delimiter == QLatin1Char(' '))
        FieldDelim->SetItemIndex(SpaceItem);
    else
        FieldDelim->SetItemIndex(CommaItem);
}

QChar TImportPreview::DetectTextDelimiter(const QString &FileName)
{
    return GuessFileDelimiter(FileName, FormatSettings::System());
}

// A names row chosen by number has no flag of its own: it is meant when MakeUpNames and GuessNames
// are both false, and ReadWithDataLibrary decodes it that way. NamesRow is filled in whatever the
// choice is.
TImportOptions TImportPreview::Options() const
{
    TImportOptions options;
    options.MakeUpNames = MakeUpColumnNames();
    // Text files too: a title line above the names (as spreadsheets write
    // one) is passed over by the guess, or a names row chosen.
    options.GuessNames = ColumnNamesChoice->ItemIndex() == GuessNamesItem;
    options.NamesRow = NamesRow->value();
    options.MaxPreview = MaxPreview->value();
    options.DelimitedText = IsTextType();
    return options;
}

// Serves previews and data sets without variable services. Other imports use the data set's own
// formats, and if those differ from these, ReadTextFile has to parse the file again.
FormatSettings TImportPreview::Formats() const
{
    return FormatSettings::System();
}

// The GuessNames field follows the choice here, while Options asks the control itself, so the two
// agree only as long as this runs on every change.
void TImportPreview::ColumnNamesChoiceClick()
{
    NamesRow->setEnabled(ColumnNamesChoice->ItemIndex() == NamesAtRowItem);
    GuessNames = ColumnNamesChoice->ItemIndex() == GuessNamesItem;
}

// Any typing selects Other, even deleting the last character; GetDelimiterChar then falls back to
// a comma.
void TImportPreview::OtherDelimChange()
{
    FieldDelim->SetItemIndex(OtherItem);
}

// ---- Grid ----------------------------------------------------------------------------------

void TImportPreview::PrepareGrid(int Cols, int Rows, bool MadeUpNames)
{
    // Part of the TImportGrid interface: ReadWithWorkbook hands the dialog to its import target as
    // the grid, while ReadWithDataLibrary calls this method directly.
    ImportPreviewGrid::Prepare(DataGrid2, Cols, Rows, MadeUpNames);
}

void TImportPreview::SetCellText(int Col, int Row, const QString &Text)
{
    // Columns count from 1, and row 0 is the header row.
    ImportPreviewGrid::SetText(DataGrid2, Col, Row, Text);
}

void TImportPreview::ResetGrid()
{
    ImportPreviewGrid::Reset(DataGrid2);
}

void TImportPreview::SetSheetTabs(const QStringList &Names, bool KeepCurrent)
{
    // Has to be read before the tabs are removed.
    const QString current = TabSet1->tabText(TabSet1->currentIndex());
    // Removing and adding tabs changes the current index. Without the blocker, currentChanged
    // would start RefreshPreview in the middle of the read that called this method.
    const QSignalBlocker block(TabSet1);
    while (TabSet1->count() > 0)
        TabSet1->removeTab(0);
    for (const QString &name : Names)
        TabSet1->addTab(name);
    // With C current among A, B, C, the new names B, C keep it at index 1. If C is gone, indexOf
    // gives -1 and the first tab is taken. With no names at all the bar stays empty and its
    // current index is -1, which the readers have to allow for.
    const int keep = KeepCurrent ? int(Names.indexOf(current)) : -1;
    TabSet1->setCurrentIndex(keep >= 0 ? keep : 0);
}

// ---- Reading -------------------------------------------------------------------------------

void TImportPreview::RefreshPreview()
{
    // ReadData can end in an exception, and this runs from signal handlers, where none may escape
    // into Qt's event loop; RunCommand stands in between.
    RunCommand([this] { ReadData(nullptr, -1); });
}

void TImportPreview::TakeRange(const TImportRange &Found)
{
    // The readers also pass a default range to replace what an earlier sheet left in these fields.
    ColCount = Found.ColCount;
    RowCount = Found.RowCount;
    FirstRow = Found.FirstRow;
    LastRow = Found.LastRow;
    NamesRowIndex = Found.NamesRowIndex;
}

void TImportPreview::SetLabels()
{
    // With 1200 rows and a limit of 500 the label reads "Rows: 500 (max.preview)"; a preview that
    // was not cut shows RowCount.
    RowsLabel->setText(PreviewCut ? RowsText.arg(MaxPreview->value()) + MaxPreviewSuffix : RowsText.arg(RowCount));
    ColsLabel->setText(ColsText.arg(ColCount));
    FileTypeLabel->setText(FileTypeText.arg(GetFileTypeName()));
}

void TImportPreview::ReadData(TVex2Dat *Dest, int SheetIndex)
{
    // Updating the labels in a destructor covers both the normal return and each exception that
    // leaves this method.
    struct TLabelScope
    {
        TImportPreview *Dialog;
        ~TLabelScope() { Dialog->SetLabels(); }
    } labels{this};
    // Cleared before a reader starts, so that a read failing early does not leave the label with
    // the "(max.preview)" of the preview before it.
    PreviewCut = false;
    try {
        // Text files share the workbook path because ReadTextFile turns them into a book of one
        // sheet.
        switch (int(FileType)) {
        case dftExcel97:
        case dftExcel2007:
        case dftCommaText:
        case dftTabText:
            ReadWithWorkbook(Dest, SheetIndex);
            break;
        default:
            ReadWithDataLibrary(Dest, SheetIndex);
            break;
        }
    } catch (const EVexError &e) {
        // A file that cannot be read or is beyond the bounds: its message, then the silent abort.
        ShowErrorMessage(e.message(), 0, true);
    }
}

void TImportPreview::ShowPreviewCutWarning()
{
    MessageDlgShowAgain(ImportTexts::MaxPreviewWarning.arg(MaxPreview->value()), ImportTexts::MaxPreviewKey,
                        TMsgDlgType::mtWarning, mbOK);
}

void TImportPreview::LoadWorkbook()
{
    // The workbook reader reports percent. ReadWithWorkbook sets another total once it starts on
    // the rows.
    if (StatusCtrls)
        StatusCtrls->SetTotal(100);
    // A lambda because it may run twice, on the chosen file and then on a copy. m_bookLoaded is
    // set after the read has succeeded, so a failed or aborted load is tried again by the next
    // read.
    const auto load = [this] {
        m_book = ReadWorkbookFile(WorkFileName, [this](int Percent) { ShowWorkbookProgress(Percent); });
        m_bookLoaded = true;
        // The workbook is read once for the preview and the import: one warning.
        const QString cut = TextsCutWarning(m_book);
        if (!cut.isEmpty())
            TaskMessageDlg(cut, TMsgDlgType::mtWarning, mbOK);
    };
    // Two levels are needed because an exception thrown inside a catch block is not seen by the
    // handlers beside it. The outer ones thus also cover making the copy and loading it. A read
    // error shows its own text if it has one, otherwise the general message.
    try {
        try {
            load();
        } catch (const EWorkbookOpenError &) {
            // Another program may hold the file: read a copy of it.
            TTempCopyScope copy(WorkFileName, FileName);
            // The scope above must exist before the name changes: from here on the copy is removed
            // and the name restored even if copying or loading throws. load looks at WorkFileName
            // when it is called, so its second run reads the copy.
            WorkFileName = MakeTempFileName();
            CopyFileKeepDate(FileName, WorkFileName);
            load();
        }
    } catch (const EWorkbookReadError &e) {
        ShowErrorMessage(e.message().isEmpty() ? UnknownImportError : e.message(), 0, true);
    } catch (const EVexError &) {
        ShowErrorMessage(UnknownImportError, 0, true);
    }
    QStringList names;
    for (const TCellSheet &sheet : m_book)
        names.append(sheet.Name());
    // The current tab is not kept, since before the load it is just the constructor's "Sheet1". A
    // book with the sheets Data and Sheet1 therefore opens at Data.
    SetSheetTabs(names, false);
}

void TImportPreview::ReadWithWorkbook(TVex2Dat *Dest, int SheetIndex)
{
    ResetGrid();
    TGridUpdateScope update(DataGrid2);
    TStatusBusyScope busy(StatusCtrls, ImportTexts::Preparing);
    // An import parses and writes values with the formats of its data set, which may differ from
    // those of the preview.
    const FormatSettings formats =
        Dest && Dest->VariableServices() ? Dest->VariableServices()->formats() : Formats();
    if (IsTextType()) {
        ReadTextFile(Dest != nullptr, GetDelimiterChar(), formats);
    } else if (!m_bookLoaded) {
        // Once loaded, the book is not read from the file again, not even by Update Preview; a new
        // preview applies the current options to the same cells.
        LoadWorkbook();
    }
    // Asked after loading, because LoadWorkbook replaces the tabs and with them the current index.
    const int index = SheetIndex >= 0 ? SheetIndex : TabSet1->currentIndex();
    // Catches the -1 of an empty tab bar as well as an index beyond the book. The test for a
    // negative value must come first, since size_t would turn -1 into a huge number. A preview
    // then just stays empty, while an import reports that there is no data and aborts.
    if (index < 0 || size_t(index) >= m_book.size()) {
        TakeRange(TImportRange{});
        if (Dest)
            ShowErrorMessage(ImportTexts::NoDataFound, 0, true);
        return;
    }
    const TCellSheet &sheet = m_book[size_t(index)];
    const TImportOptions options = Options();
    TImportRange range = FindDataRange(sheet, options);
    TakeRange(range);
    // The target gets one receiver, never both: the data set for an import, this dialog's grid for
    // a preview.
    TImportTarget target(Dest, Dest ? nullptr : this, formats);
    target.Prepare(range, options);
    // With a limit of 500, a preview of 501 cases is cut and one of exactly 500 is not. An import
    // is never marked as cut.
    PreviewCut = !Dest && range.CaseCount() > options.MaxPreview;
    LastRow = range.LastRow;
    // RowCount was set by TakeRange above; progress now counts cases instead of percent.
    if (StatusCtrls)
        StatusCtrls->SetTotal(RowCount);
    ImportSheetRows(sheet, range, options, target, [this](std::int64_t Case) { ShowImportProgress(Case); });
    if (PreviewCut)
        ShowPreviewCutWarning();
    // Needs the finished data set, so it has to follow the rows.
    if (Dest)
        GuessVariableTypes(*Dest);
    if (StatusCtrls)
        StatusCtrls->ResetProgress();
}

// The delimiter and the formats must both match, as the cells are the outcome of parsing with
// them. If the preview used ';' and the user then picks ',' and presses OK without updating, the
// file is parsed again. A preview passes MayKeep as false and so always reads the file.
void TImportPreview::ReadTextFile(bool MayKeep, QChar Delimiter, const FormatSettings &Formats)
{
    // OK takes what the preview showed: the file is not read a second time,
    // and a file changed or deleted meanwhile still gives the data shown.
    if (MayKeep && m_textRead && Delimiter == m_textDelimiter && Formats == m_textFormats)
        return;
    // Cleared before the book is replaced: if the read throws, a partly filled sheet is not taken
    // for the whole file by a later import.
    m_textRead = false;
    m_book.assign(1, TCellSheet(QStringLiteral("Sheet1")));
    ImportTextFile(m_book[0], 0, Delimiter == QLatin1Char(' '), Delimiter, WorkFileName, 0, Formats);
    m_textRead = true;
    // Recorded after a successful read, as the key the next call compares with.
    m_textDelimiter = Delimiter;
    m_textFormats = Formats;
    // A bar that already has one tab is left as it is.
    if (TabSet1->count() != 1)
        SetSheetTabs({m_book[0].Name()}, false);
}

// Without status controls there is neither a progress display nor a check for an abort.
void TImportPreview::ShowWorkbookProgress(int Percent)
{
    if (!StatusCtrls)
        return;
    // Popping right after the push leaves the message stack as deep as before, however often the
    // reader calls back.
    StatusCtrls->PushMessage(ImportTexts::Preparing);
    StatusCtrls->PopMessage();
    StatusCtrls->SetPosition(Percent);
    StatusCtrls->CheckAbort();
}

void TImportPreview::ShowImportProgress(std::int64_t Row)
{
    if (!StatusCtrls)
        return;
    // The case number is filled in first and the total second, as in case 3 of 120. RowCount must
    // already belong to this read, so TakeRange has to run before the first call.
    StatusCtrls->PushMessage(ImportTexts::ImportingCase.arg(Row).arg(RowCount));
    StatusCtrls->PopMessage();
    StatusCtrls->SetPosition(Row);
    StatusCtrls->CheckAbort();
}

// Both readers call this after filling Dest. The leading :: reaches the free function of the same
// name, which this method would otherwise hide.
void TImportPreview::GuessVariableTypes(TVex2Dat &Dest)
{
    const FormatSettings formats = Dest.VariableServices() ? Dest.VariableServices()->formats() : Formats();
    ::GuessVariableTypes(Dest, formats, AskSuggestVarType);
}
