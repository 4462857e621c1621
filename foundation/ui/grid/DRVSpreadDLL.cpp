/*
 * Translates the grid calls of the sheet windows into calls on the sheet model, and the model's
 * signals and handlers back into the event slots. The constructor sets fonts and colours and wires
 * the events; after that most methods convert their arguments, call Model() and convert the
 * result. Header and grey-area colours are also kept here as colour values, because a palette
 * change has to convert them again. File calls run through one wrapper that turns an EVexError
 * into false and a stored message. Clipboard cut and paste raise OnChange themselves from the
 * cells that the helpers report.
 */
#include "grid/DRVSpreadDLL.h"

#include "gridio/SheetClipboard.h"
#include "gridio/SheetFile.h"
#include "gridio/SheetTextExport.h"
#include "base/VexExceptions.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QPrinter>

#include <algorithm>
#include <climits>

namespace {

// The header colours the sheet forms set: the complements of the button-face,
// button-text and button-shadow system colour codes.
constexpr TColor kFormShadowColor = 2147483632;
// Complement worked out: ~2147483629 is 0x80000012, the system colour code with index 18. Stored
// in this form the value is positive, so Readable() hands it back unchanged.
constexpr TColor kFormShadowText = 2147483629;
constexpr TColor kFormShadowDark = 2147483631;

TDRVSpreadDLL::TCalendarTexts &CalendarStore()
{
    // Built on the first call and shared by every grid of the program.
    static TDRVSpreadDLL::TCalendarTexts texts;
    return texts;
}

} // namespace

TDRVSpreadDLL::TDRVSpreadDLL(QWidget *parent)
    : TSheetView(nullptr, parent)
    , m_shadowColors{kFormShadowColor, kFormShadowText, kFormShadowDark, SpreadNoColor}
    , m_grayColors{clSilver, clBlack}
{
    resize(121, 25);
    setFocusPolicy(Qt::StrongFocus);
    TSheetModel &m = Model();
    m.SetDefaultFont(font());
    m.SetFont(kSheetAll, kSheetAll, font());
    ApplyShadowColors();
    ApplyGrayAreaColors();

    // The lambda parameters are copies. The event slots take references, so a handler may write to
    // them, but for these signals nothing it writes gets back to the model.
    connect(&m, &TSheetModel::cellChanged, this, [this](int col, int row) { RaiseChange(col, row); });
    connect(&m, &TSheetModel::editError, this, [this](int col, int row, int code) {
        if (OnEditError)
            OnEditError(this, col, row, code);
    });
    connect(&m, &TSheetModel::colWidthChanged, this, [this](int col1, int col2) {
        if (OnColWidthChange)
            OnColWidthChange(this, col1, col2);
    });
    connect(&m, &TSheetModel::rowHeightChanged, this, [this](int row1, int row2) {
        if (OnRowHeightChange)
            OnRowHeightChange(this, row1, row2);
    });
    connect(&m, &TSheetModel::blockSelected, this, [this](int col1, int row1, int col2, int row2) {
        if (OnBlockSelected)
            OnBlockSelected(this, col1, row1, col2, row2);
    });
    connect(&m, &TSheetModel::topLeftChanged, this, [this](int oldLeft, int oldTop, int newLeft, int newTop) {
        if (OnTopLeftChange)
            OnTopLeftChange(this, oldLeft, oldTop, newLeft, newTop);
    });
    // Only the cancel flag returns to the model, and any nonzero value counts as a refusal.
    // Changes the handler makes to the target cell stay in the lambda's copies. Without a handler
    // the flag is left as it came in.
    m.SetLeaveCellHandler([this](int col, int row, int newCol, int newRow, bool &cancel) {
        if (!OnLeaveCell)
            return;
        int c = 0;
        OnLeaveCell(this, col, row, newCol, newRow, c);
        cancel = c != 0;
    });
    // Row, RowsNeeded and RowsLoaded are fields of the model's own query, passed by reference, so
    // what the handler writes there is what the model reads afterwards.
    m.SetQueryDataHandler([this](TQueryData &q) {
        if (!OnQueryData)
            return;
        OnQueryData(this, q.Row, q.RowsNeeded, q.RowsLoaded, static_cast<int>(q.Direction), q.AtTop ? 1 : 0,
                    q.AtBottom ? 1 : 0);
    });
    SetKeyDownHandler([this](int &key, Qt::KeyboardModifiers modifiers) {
        if (OnKeyDown)
            OnKeyDown(this, key, modifiers);
    });
}

TDRVSpreadDLL::~TDRVSpreadDLL()
{
    // Both handlers capture this and the model belongs to the base part, which is destroyed later.
    // Emptying them here keeps the model from calling into an object whose own members are already
    // gone.
    Model().SetLeaveCellHandler({});
    Model().SetQueryDataHandler({});
}

void TDRVSpreadDLL::changeEvent(QEvent *event)
{
    TSheetView::changeEvent(event);
    // System colours follow the palette.
    if (event->type() == QEvent::PaletteChange) {
        // The slots may hold system colour codes, which give other colours under another palette,
        // so they are converted again. Values already stored as plain RGB come out the same.
        ApplyShadowColors();
        ApplyGrayAreaColors();
    }
}

void TDRVSpreadDLL::RaiseChange(int col, int row)
{
    if (OnChange)
        OnChange(this, col, row);
}

// ---- Redraw lock ---------------------------------------------------------------

void TDRVSpreadDLL::BeginUpdate()
{
    // Painting goes off at every level, not just the first, so a SetReDraw(true) made between two
    // nested calls is overridden by the inner one.
    SetReDraw(false);
    ++m_redrawLockCount;
}

void TDRVSpreadDLL::EndUpdate()
{
    // Two BeginUpdates need two EndUpdates: the count goes 2, 1, 0 and painting returns at 0. One
    // EndUpdate too many gives -1, which is put back to 0; left at -1, the next nested pair would
    // count 0, 1, 0 and switch painting on after the first EndUpdate.
    --m_redrawLockCount;
    if (m_redrawLockCount <= 0) {
        SetReDraw(true);
        m_redrawLockCount = 0;
    }
}

// ---- Cell contents ---------------------------------------------------------------

bool TDRVSpreadDLL::SetData(int Col, int Row, const QString &Text)
{
    return Model().SetData(Col, Row, Text);
}

QString TDRVSpreadDLL::GetData(int Col, int Row) const
{
    return Model().GetData(Col, Row);
}

bool TDRVSpreadDLL::SetValue(int Col, int Row, const QString &Text)
{
    return Model().SetValue(Col, Row, Text);
}

QString TDRVSpreadDLL::GetValue(int Col, int Row) const
{
    return Model().GetValue(Col, Row);
}

void TDRVSpreadDLL::Clear(int Col, int Row)
{
    Model().Clear(Col, Row);
}

void TDRVSpreadDLL::ClearData(int Col, int Row)
{
    Model().ClearData(Col, Row);
}

// ---- Clipboard -----------------------------------------------------------------------

bool TDRVSpreadDLL::ClipboardCopy()
{
    // No text means there was nothing to copy; the clipboard then keeps its earlier content.
    const std::optional<QString> text = CopySheetText(Model());
    if (!text)
        return false;
    QGuiApplication::clipboard()->setText(*text);
    return true;
}

bool TDRVSpreadDLL::ClipboardCut()
{
    // The cells are emptied only after the copy has succeeded, so a failed copy loses no data.
    const std::vector<TCellRange> blocks = ClipboardBlocks(Model());
    if (!ClipboardCopy())
        return false;
    // ClearSheetBlock finishes a block before the inner loop starts, so an OnChange handler sees
    // that whole block emptied. With several blocks, the later ones still hold their contents at
    // that point.
    for (const TCellRange &block : blocks)
        for (const auto &[col, row] : ClearSheetBlock(Model(), block))
            RaiseChange(col, row);
    return true;
}

bool TDRVSpreadDLL::ClipboardPaste()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return false;
    // Edit mode ends before the active cell is read and the text written. An empty clipboard has
    // already returned, so it leaves a running edit alone.
    Model().SetEditMode(false);
    // The result is true as soon as the clipboard held text, even when no cell was reported as
    // written.
    for (const auto &[col, row] : PasteSheetText(Model(), ActiveCol(), ActiveRow(), text))
        RaiseChange(col, row);
    return true;
}

// ---- Cell kinds ------------------------------------------------------------------------

bool TDRVSpreadDLL::SetCellType(int Col, int Row, const TCellType &CellType)
{
    return SetCellTypeRange(Col, Row, Col, Row, CellType);
}

bool TDRVSpreadDLL::SetCellTypeRange(int Col, int Row, int Col2, int Row2, const TCellType &CellType)
{
    // An address that covers no cell is refused here and the model is not touched; otherwise the
    // answer is true.
    if (TCellRange::Addressed(Col, Row, Col2, Row2).IsEmpty())
        return false;
    Model().SetCellTypeRange(Col, Row, Col2, Row2, CellType);
    return true;
}

TCellType TDRVSpreadDLL::GetCellType(int Col, int Row) const
{
    return Model().CellType(Col, Row);
}

namespace {

TCellAlign AlignOfStyle(int style)
{
    // Only the low two bits count: style 5 has the low bits 1 and centres. ES_LEFT and the unused
    // value 3 both take the default branch.
    switch (style & 3) {
    case ES_CENTER: return TCellAlign::Center;
    case ES_RIGHT: return TCellAlign::Right;
    default: return TCellAlign::Left;
    }
}

} // namespace

void TDRVSpreadDLL::SetTypeEdit(TCellType &CellType, int Style, int MaxLength, int, int)
{
    CellType = TCellType::Text(MaxLength, AlignOfStyle(Style));
}

void TDRVSpreadDLL::SetTypeInteger(TCellType &CellType, int Min, int Max)
{
    CellType = TCellType::Integer(Min, Max);
}

void TDRVSpreadDLL::SetTypeNumber(TCellType &CellType, int, int Decimals, double Min, double Max, int)
{
    // Style and separator are taken for the callers' sake and have no effect on the cell type.
    CellType = TCellType::Number(Decimals, Min, Max);
}

// All three conditions must hold for a count cell: 0 decimals with the range 0 to 100 still gives
// a number cell. A double holds INT_MAX exactly, so the cast loses nothing.
void TDRVSpreadDLL::SetTypeNumberEx(TCellType &CellType, int, int Decimals, double Min, double Max, int, QChar,
                                    QChar, int, int, int, int, double)
{
    // Exact comparison on purpose: the callers pass the whole-count range as
    // these literal values.
    if (Decimals == 0 && Min == 0 && Max == static_cast<double>(INT_MAX))
        CellType = TCellType::Count();
    else
        CellType = TCellType::Number(Decimals, Min, Max);
}

void TDRVSpreadDLL::SetTypeDate(TCellType &CellType, int, int, int, int)
{
    // Style, format and limits are ignored; each date cell type starts with the same settings.
    CellType = TCellType::Date();
}

void TDRVSpreadDLL::SetTypeTime(TCellType &CellType, int, int, int, int)
{
    CellType = TCellType::Time(false);
}

void TDRVSpreadDLL::SetTypeComboBoxEx(TCellType &CellType, int Style, const QString &Items, int ItemCount, int, int,
                                      int, int)
{
    // Three items with ItemCount 2 keep the first two. A negative count, or one not below the
    // number of items, keeps the whole list. An empty text splits into one empty item, which an
    // ItemCount of 0 removes.
    QStringList items = Items.split(QLatin1Char('\t'));
    if (ItemCount >= 0 && ItemCount < items.size())
        items = items.mid(0, ItemCount);
    // Both low bits are compared, so a style of 3 is not CBS_DROPDOWN and does not accept texts
    // outside the list.
    CellType = TCellType::ComboBox(items, (Style & 3) == CBS_DROPDOWN);
}

// ---- Size ------------------------------------------------------------------------------

void TDRVSpreadDLL::SetMaxRows(int Count)
{
    // While virtual mode is on this is the virtual maximum.
    Model().SetMaxRows(Count);
}

void TDRVSpreadDLL::GetMaxTextCellSize(int Col, int Row, double &Width, double &Height) const
{
    const QSizeF size = Model().MaxTextCellSize(Col, Row);
    Width = size.width();
    Height = size.height();
}

double TDRVSpreadDLL::GetMaxTextCellWidth(int Col, int Row) const
{
    double width = 0;
    double height = 0;
    GetMaxTextCellSize(Col, Row, width, height);
    return width;
}

bool TDRVSpreadDLL::GetCellRect(int Col, int Row, QRect &Rect) const
{
    // Rect is overwritten even when the answer is false; it is then an empty rectangle.
    Rect = CellRect(Col, Row);
    return !Rect.isEmpty();
}

void TDRVSpreadDLL::GetClientRect(QRect &Rect) const
{
    Rect = viewport()->rect();
}

void TDRVSpreadDLL::GetFreeze(int &Cols, int &Rows) const
{
    Cols = Model().FrozenCols();
    Rows = Model().FrozenRows();
}

// ---- Position and selection ------------------------------------------------------------

bool TDRVSpreadDLL::GetCellSpan(int Col, int Row, int &ColAnchor, int &RowAnchor, int &NumCols, int &NumRows) const
{
    TCellRange span;
    if (!Model().GetCellSpan(Col, Row, span))
        return false;
    // Both corners belong to the span, hence the + 1: columns 2 to 4 make 3 columns.
    ColAnchor = span.Col1;
    RowAnchor = span.Row1;
    NumCols = span.Col2 - span.Col1 + 1;
    NumRows = span.Row2 - span.Row1 + 1;
    return true;
}

bool TDRVSpreadDLL::GetActiveCell(int &Col, int &Row) const
{
    Col = Model().ActiveCol();
    Row = Model().ActiveRow();
    // There is no failure case; the bool is only part of the call's form.
    return true;
}

void TDRVSpreadDLL::GetTopLeftCell(int &Col, int &Row) const
{
    Col = Model().LeftCol();
    Row = Model().TopRow();
}

void TDRVSpreadDLL::GetTopLeftPrev(int &Col, int &Row) const
{
    Col = Model().PrevLeftCol();
    Row = Model().PrevTopRow();
}

void TDRVSpreadDLL::ShowCell(int Col, int Row, int Position)
{
    TShowPosition where = TShowPosition::InView;
    if (Position == SS_SHOW_TOPLEFT)
        where = TShowPosition::TopLeft;
    else if (Position == SS_SHOW_TOPROW || Position == SS_SHOW_TOPROW_LEFTCOL)
        where = TShowPosition::Top;
    Model().ShowCell(Col, Row, where);
}

void TDRVSpreadDLL::ShowActiveCell(int Position)
{
    ShowCell(ActiveCol(), ActiveRow(), Position);
}

bool TDRVSpreadDLL::GetVisible(int Col, int Row, int Kind) const
{
    // Any Kind other than SS_VISIBLE_ALL asks for partial visibility.
    return Model().IsVisible(Col, Row, Kind == SS_VISIBLE_ALL);
}

bool TDRVSpreadDLL::GetSelectBlock(TCellCoord &UpperLeft, TCellCoord &LowerRight) const
{
    // Without a block both arguments keep what the caller had in them.
    if (!Model().HasSelectBlock())
        return false;
    const TCellRange b = Model().SelectBlock();
    UpperLeft = TCellCoord{b.Col1, b.Row1};
    LowerRight = TCellCoord{b.Col2, b.Row2};
    return true;
}

void TDRVSpreadDLL::SetSelectBlock(const TCellCoord &UpperLeft, const TCellCoord &LowerRight)
{
    // The corners are passed on in the order given; nothing is sorted here.
    Model().SetSelectBlock(TCellRange{UpperLeft.Col, UpperLeft.Row, LowerRight.Col, LowerRight.Row});
}

void TDRVSpreadDLL::SetEditEnterAction(int Action)
{
    // The check comes before the cast, because a cast would accept any number and hand the model a
    // value without a name. It relies on None being the lowest and NextRow the highest enumerator.
    if (Action < static_cast<int>(TEnterAction::None) || Action > static_cast<int>(TEnterAction::NextRow))
        throw ERangeError(QStringLiteral("Enter action %1 is out of range").arg(Action));
    Model().SetEditEnterAction(static_cast<TEnterAction>(Action));
}

// ---- Appearance --------------------------------------------------------------------------

void TDRVSpreadDLL::GetColor(int Col, int Row, TColor &Background, TColor &Foreground) const
{
    // The model holds QColors, so a system colour given to SetColor reads back as the colour it
    // was converted to, not as its code.
    Background = QColorToWinColor(Model().BackColor(Col, Row));
    Foreground = QColorToWinColor(Model().ForeColor(Col, Row));
}

void TDRVSpreadDLL::SetColor(int Col, int Row, TColor Background, TColor Foreground)
{
    Model().SetColor(Col, Row, ToQColor(Background), ToQColor(Foreground));
}

void TDRVSpreadDLL::SetFont(int Col, int Row, const QFont &Font, bool Redraw)
{
    TSheetModel &m = Model();
    // The grid's font for every cell is also the unit of its column widths.
    if (Col == kSheetAll && Row == kSheetAll)
        m.SetDefaultFont(Font);
    m.SetFont(Col, Row, Font);
    if (Redraw)
        viewport()->update();
}

void TDRVSpreadDLL::GetShadowColor(TColor &Color, TColor &Text, TColor &Dark, TColor &Light) const
{
    // These are the raw stored values; the single-colour properties pass theirs through Readable()
    // first.
    Color = m_shadowColors[0];
    Text = m_shadowColors[1];
    Dark = m_shadowColors[2];
    Light = m_shadowColors[3];
}

void TDRVSpreadDLL::SetShadowColor(TColor Color, TColor Text, TColor Dark, TColor Light)
{
    // SpreadNoColor marks a slot to skip, so a caller can change the text colour alone by passing
    // it for the other three. It follows that this call cannot put SpreadNoColor back into a slot.
    const std::array<TColor, 4> values{Color, Text, Dark, Light};
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] != SpreadNoColor)
            m_shadowColors[i] = values[i];
    ApplyShadowColors();
}

void TDRVSpreadDLL::ApplyShadowColors()
{
    Model().SetShadowColors(ToQColor(m_shadowColors[0]), ToQColor(m_shadowColors[1]), ToQColor(m_shadowColors[2]),
                            ToQColor(m_shadowColors[3]));
}

void TDRVSpreadDLL::GetGrayAreaColor(TColor &Background, TColor &Foreground) const
{
    Background = m_grayColors[0];
    Foreground = m_grayColors[1];
}

void TDRVSpreadDLL::SetGrayAreaColor(TColor Background, TColor Foreground)
{
    if (Background != SpreadNoColor)
        m_grayColors[0] = Background;
    if (Foreground != SpreadNoColor)
        m_grayColors[1] = Foreground;
    ApplyGrayAreaColors();
}

void TDRVSpreadDLL::ApplyGrayAreaColors()
{
    Model().SetGrayAreaColors(ToQColor(m_grayColors[0]), ToQColor(m_grayColors[1]));
}

void TDRVSpreadDLL::SetShadowColor(TColor Value)
{
    // The value is resolved against the present palette before it is stored, so a system colour
    // set this way no longer follows later palette changes. The other three slots stay as they
    // are.
    SetShadowColor(ColorToRGB(Value, palette()), SpreadNoColor, SpreadNoColor, SpreadNoColor);
}

void TDRVSpreadDLL::SetShadowText(TColor Value)
{
    SetShadowColor(SpreadNoColor, ColorToRGB(Value, palette()), SpreadNoColor, SpreadNoColor);
}

void TDRVSpreadDLL::SetShadowDark(TColor Value)
{
    SetShadowColor(SpreadNoColor, SpreadNoColor, ColorToRGB(Value, palette()), SpreadNoColor);
}

void TDRVSpreadDLL::SetGrayAreaBackColor(TColor Value)
{
    // The foreground goes along as it is, read like the property reads.
    SetGrayAreaColor(ColorToRGB(Value, palette()), ColorToRGB(Readable(m_grayColors[1]), palette()));
}

void TDRVSpreadDLL::SetBorderRange(int Col, int Row, int Col2, int Row2, int BorderType, int BorderStyle,
                                   TColor Color)
{
    if (BorderStyle < 0 || BorderStyle > static_cast<int>(TBorderStyle::DashDotDot))
        throw ERangeError(QStringLiteral("Border style %1 is out of range").arg(BorderStyle));
    // Bits outside the five side flags are masked off before the model sees them, while a style
    // out of range throws and draws nothing.
    Model().SetBorderRange(Col, Row, Col2, Row2, BorderType & (bsLeft | bsRight | bsTop | bsBottom | bsOutline),
                           static_cast<TBorderStyle>(BorderStyle), ToQColor(Color));
}

void TDRVSpreadDLL::SetColHeaderDisplay(int Mode)
{
    // Checked before the cast, as a mode beyond Letters has no enumerator; the model keeps its old
    // mode when this throws.
    if (Mode < 0 || Mode > static_cast<int>(THeaderDisplay::Letters))
        throw ERangeError(QStringLiteral("Header display %1 is out of range").arg(Mode));
    Model().SetColHeaderDisplay(static_cast<THeaderDisplay>(Mode));
}

void TDRVSpreadDLL::SetRowHeaderDisplay(int Mode)
{
    if (Mode < 0 || Mode > static_cast<int>(THeaderDisplay::Letters))
        throw ERangeError(QStringLiteral("Header display %1 is out of range").arg(Mode));
    Model().SetRowHeaderDisplay(static_cast<THeaderDisplay>(Mode));
}

void TDRVSpreadDLL::SetGridBit(int bit, bool on)
{
    // Reads the present bits and changes just one: with horizontal and vertical lines on (3),
    // switching horizontal off gives 3 & ~1 = 2, so the vertical lines stay.
    const int bits = GetGridType();
    SetGridType(on ? bits | bit : bits & ~bit);
}

void TDRVSpreadDLL::SetVirtualScrollBuffer(bool Value)
{
    VSetStyle(Value ? VGetStyle() | SSV_SCROLLBUFFER : VGetStyle() & ~SSV_SCROLLBUFFER);
}

bool TDRVSpreadDLL::GetBool(int Option) const
{
    const TSheetModel &m = Model();
    // The cases here and in SetBool must match. An option handled in only one of them would be
    // written to the model and read from the map, or the other way round.
    switch (Option) {
    case SSB_PROTECT: return m.Protect();
    case SSB_REDRAW: return m.ReDraw();
    case SSB_EDITMODEPERMANENT: return m.EditModePermanent();
    case SSB_PROCESSTAB: return m.ProcessTab();
    case SSB_EDITMODEREPLACE: return m.EditModeReplace();
    case SSB_ALLOWMULTIBLOCKS: return m.AllowMultiBlocks();
    case SSB_ALLOWCELLOVERFLOW: return m.AllowCellOverflow();
    case SSB_VIRTUALMODE: return m.VirtualMode();
    default: {
        // An option that was never set reads as false. The lookup uses find because operator[]
        // would add an entry, which a const method cannot do.
        const auto it = m_otherOptions.find(Option);
        return it != m_otherOptions.end() && it->second;
    }
    }
}

void TDRVSpreadDLL::SetBool(int Option, bool Value)
{
    TSheetModel &m = Model();
    switch (Option) {
    case SSB_PROTECT: m.SetProtect(Value); break;
    case SSB_REDRAW: m.SetReDraw(Value); break;
    case SSB_EDITMODEPERMANENT: m.SetEditModePermanent(Value); break;
    case SSB_PROCESSTAB: m.SetProcessTab(Value); break;
    case SSB_EDITMODEREPLACE: m.SetEditModeReplace(Value); break;
    case SSB_ALLOWMULTIBLOCKS: m.SetAllowMultiBlocks(Value); break;
    case SSB_ALLOWCELLOVERFLOW: m.SetAllowCellOverflow(Value); break;
    case SSB_VIRTUALMODE: m.SetVirtualMode(Value); break;
    default: m_otherOptions[Option] = Value; break;
    }
}

// ---- Files and printing ------------------------------------------------------------------

bool TDRVSpreadDLL::FileOperation(const std::function<void()> &operation)
{
    // Cleared first, so that after a success LastFileError() is empty and not the message of an
    // earlier call. Only EVexError becomes a false result; other exceptions pass through to the
    // caller.
    m_lastFileError.clear();
    try {
        operation();
        return true;
    } catch (const EVexError &e) {
        m_lastFileError = e.message();
        return false;
    }
}

bool TDRVSpreadDLL::SaveToFile(const QString &FileName, bool DataOnly)
{
    // A cell still being edited is closed before the sheet is written.
    Model().SetEditMode(false);
    return FileOperation([&] { SaveSheetToFile(Model(), FileName, DataOnly); });
}

bool TDRVSpreadDLL::LoadFromFile(const QString &FileName)
{
    if (!FileOperation([&] { LoadSheetFromFile(Model(), FileName); }))
        return false;
    // The loaded sheet brings its own header and grey-area colours; the values
    // kept here follow them, so that they read back as shown and a palette
    // change does not paint the old ones over them.
    const TSheetModel &m = Model();
    m_shadowColors = {QColorToWinColor(m.ShadowColor()), QColorToWinColor(m.ShadowText()),
                      QColorToWinColor(m.ShadowDark()), QColorToWinColor(m.ShadowLight())};
    m_grayColors = {QColorToWinColor(m.GrayAreaBack()), QColorToWinColor(m.GrayAreaFore())};
    return true;
}

bool TDRVSpreadDLL::SaveTabFile(const QString &FileName)
{
    Model().SetEditMode(false);
    return FileOperation([&] { SaveSheetTabFile(Model(), FileName); });
}

bool TDRVSpreadDLL::ExportToTextFile(const QString &FileName, const QString &CellDelim, const QString &ColDelim,
                                     const QString &RowDelim, int, const QString &)
{
    Model().SetEditMode(false);
    return FileOperation([&] { ExportSheetText(Model(), FileName, CellDelim, ColDelim, RowDelim); });
}

bool TDRVSpreadDLL::Print(const QString &JobName, const TSheetPrintOptions &Options, QPagedPaintDevice *Printer,
                          const TPrintPageCallback &PageCallback)
{
    if (!Printer)
        return false;
    Model().SetEditMode(false);
    // Null for paged devices that are not a QPrinter, such as a PDF writer. Those print as well,
    // but get no job name and no abort.
    auto *printer = dynamic_cast<QPrinter *>(Printer);
    if (printer)
        printer->setDocName(JobName);
    try {
        // A result of 0 counts as nothing printed and gives false.
        return PrintSheet(Model(), *Printer, Options, PageCallback) > 0;
    } catch (const SilentAbort &) {
        if (printer)
            printer->abort();
        // Thrown on after the job is aborted, so the caller can tell a cancelled print from a
        // failed one, which returns false. Neither case sets LastFileError().
        throw;
    } catch (const EVexError &) {
        if (printer)
            printer->abort();
        return false;
    }
}

void TDRVSpreadDLL::VGetBufferSize(int &Rows, int &Overlap) const
{
    Rows = Model().VirtualRows();
    Overlap = Model().VirtualOverlap();
}

void TDRVSpreadDLL::SetCalText(const QStringList &ShortDays, const QStringList &LongDays,
                               const QStringList &ShortMonths, const QStringList &LongMonths, const QString &OkText,
                               const QString &CancelText)
{
    // Replaces all six texts at once and in place, so a reference obtained earlier from
    // CalendarTexts() shows the new ones.
    CalendarStore() = TCalendarTexts{ShortDays, LongDays, ShortMonths, LongMonths, OkText, CancelText};
}

const TDRVSpreadDLL::TCalendarTexts &TDRVSpreadDLL::CalendarTexts()
{
    return CalendarStore();
}
