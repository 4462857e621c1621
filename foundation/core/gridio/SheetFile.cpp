/*
 * Saves a sheet model as a binary byte stream and restores it, with a TSheetSnapshot as the step
 * in between. Saving runs CaptureSheet, WriteSheetBytes and, for a file, WriteFileReplacing;
 * loading runs ReadSheetStream, which checks the fields as it reads them, and then ApplySheet. The
 * stream carries no field names, so writer and reader must handle the same fields in the same
 * order, and a change of layout needs a new version that the reader can tell apart. Loading parses
 * the data to the end before it touches the model, so malformed data throw while the model still
 * has its old state.
 */
#include "gridio/SheetFile.h"

#include "grid/CellSpans.h"
#include "storage/FileStream.h"
#include "grid/SheetModel.h"
#include "storage/StreamRoutines.h"

#include <QBuffer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

// The length is given because the marker is compared as exactly eight raw bytes: seven letters and
// the byte 0x1A.
const QByteArray kSheetMarker("VXSHEET\x1A", 8);
// A bit mask, not a plain value: the reader tests this bit and refuses a stream with any other bit
// set.
constexpr std::int32_t kContentsOnlyFlag = 1;

// Smallest stream sizes of list items, for the count checks.
constexpr qint64 kRangeBytes = 16;
// A 4-byte index and an 8-byte double, as WriteSizes writes them.
constexpr qint64 kSizeItemBytes = 4 + 8;
// Column, row and the length of the text; an empty text adds nothing more, so 12 bytes is the
// least a value can take.
constexpr qint64 kValueItemBytes = 4 + 4 + 4;
// The layer tag, the range and the shortest payload, which is the one byte of a lock flag: 18
// bytes. A list of 1,000 formats therefore needs at least 18,000 bytes of stream. These minimums
// must not exceed what the writer can produce, or valid files would be refused.
constexpr qint64 kFormatItemBytes = 1 + kRangeBytes + 1;
// The range, the sides, the style and a colour, which takes 5 bytes (a flag and four bytes of
// RGBA) even when it is not valid.
constexpr qint64 kBorderItemBytes = kRangeBytes + 1 + 1 + 5;
constexpr qint64 kStringBytes = 4;

// Never returns, so the checks below can call it as a statement and go on as if the value were
// good.
[[noreturn]] void Corrupt(const QString &what)
{
    throw EVexDataCorrupt(QStringLiteral("Corrupt sheet file: %1").arg(what));
}

// ---- Writing ------------------------------------------------------------------

void WriteStr(QIODevice &s, const QString &text)
{
    // The length stored is that of the UTF-8 bytes, not of the QString's characters; Str()
    // reverses this.
    WriteStreamStrBytes(s, text.toUtf8());
}

void WriteBool(QIODevice &s, bool value)
{
    // Exactly 0 or 1, since Bool() treats a larger byte as corruption.
    WriteStreamByte(s, value ? 1 : 0);
}

void WriteColor(QIODevice &s, const QColor &color)
{
    // The flag keeps "no colour set" apart from a real colour such as transparent black, whose
    // RGBA value is also 0. The four bytes follow in both cases, so a colour has a fixed size.
    WriteBool(s, color.isValid());
    WriteStreamInt32(s, static_cast<std::int32_t>(color.isValid() ? color.rgba() : 0u));
}

void WriteRange(QIODevice &s, const TCellRange &r)
{
    WriteStreamInt32(s, r.Col1);
    WriteStreamInt32(s, r.Row1);
    WriteStreamInt32(s, r.Col2);
    WriteStreamInt32(s, r.Row2);
}

void WriteFont(QIODevice &s, const QFont &font)
{
    // Uses Qt's own textual font description, which Font() hands back to QFont::fromString.
    WriteStr(s, font.toString());
}

void WriteCellType(QIODevice &s, const TCellType &t)
{
    // Kind and alignment are stored as the numbers of their enumerators, so reordering either enum
    // would change the meaning of existing files.
    WriteStreamByte(s, static_cast<std::uint8_t>(t.Kind));
    WriteStreamByte(s, static_cast<std::uint8_t>(t.Align));
    WriteStreamInt32(s, t.MaxLength);
    WriteStreamInt32(s, t.Decimals);
    WriteStreamDouble(s, t.Min);
    WriteStreamDouble(s, t.Max);
    WriteBool(s, t.ShowSeconds);
    WriteBool(s, t.Editable);
    WriteStreamInt32(s, static_cast<std::int32_t>(t.Items.size()));
    for (const QString &item : t.Items)
        WriteStr(s, item);
}

void WriteSizes(QIODevice &s, const std::map<int, double> &sizes)
{
    // A count and then the pairs in ascending index order, which is the order of the map.
    WriteStreamInt32(s, static_cast<std::int32_t>(sizes.size()));
    for (const auto &[index, size] : sizes) {
        WriteStreamInt32(s, index);
        WriteStreamDouble(s, size);
    }
}

// ---- Reading ------------------------------------------------------------------

class TSheetReader
{
public:
    // Keeps only a reference, so the stream must outlive the reader. Each call takes its bytes
    // from the current position, which makes the order of calls the file format itself.
    explicit TSheetReader(QIODevice &s) : m_s(s) {}

    std::int32_t Int() { return ReadStreamInt32(m_s); }
    // The text passed in only names the field in the error message.
    std::int32_t NonNegative(const char *what)
    {
        const std::int32_t v = Int();
        if (v < 0)
            Corrupt(QStringLiteral("negative %1").arg(QLatin1String(what)));
        return v;
    }
    double Double(const char *what)
    {
        const double v = ReadStreamDouble(m_s);
        // Refuses NaN and both infinities, which the raw eight bytes can express; later
        // comparisons such as the one in Size() could not catch a NaN.
        if (!std::isfinite(v))
            Corrupt(QStringLiteral("%1 is not a number").arg(QLatin1String(what)));
        return v;
    }
    double Size(const char *what)
    {
        const double v = Double(what);
        if (v < 0)
            Corrupt(QStringLiteral("negative %1").arg(QLatin1String(what)));
        return v;
    }
    bool Bool()
    {
        const std::uint8_t b = ReadStreamByte(m_s);
        // A byte other than 0 or 1 usually means that reading has got out of step with the layout,
        // so it is refused instead of being taken as true.
        if (b > 1)
            Corrupt(QStringLiteral("flag byte %1").arg(b));
        return b == 1;
    }
    // Accepts 0 up to and including last. Callers pass the highest enumerator, so one added behind
    // it is refused until the call names the new one.
    std::uint8_t Enum(std::uint8_t last, const char *what)
    {
        const std::uint8_t b = ReadStreamByte(m_s);
        if (b > last)
            Corrupt(QStringLiteral("%1 %2 is out of range").arg(QLatin1String(what)).arg(b));
        return b;
    }
    QString Str() { return QString::fromUtf8(ReadStreamStrBytes(m_s)); }
    // The smallest item size lets the count be checked against the stream's size before callers
    // reserve memory for that many items.
    std::int32_t Count(qint64 minItemBytes) { return ReadStreamCount(m_s, minItemBytes); }
    QColor Color()
    {
        const bool valid = Bool();
        // Read even when the flag says the colour is not valid; skipping the four bytes would
        // shift everything after it.
        const auto rgba = static_cast<QRgb>(Int());
        return valid ? QColor::fromRgba(rgba) : QColor();
    }
    TCellRange Range()
    {
        TCellRange r;
        r.Col1 = Int();
        r.Row1 = Int();
        r.Col2 = Int();
        r.Row2 = Int();
        // Index 0 is allowed because formats and borders may cover header cells. Negative values
        // are not, so a block with the whole-row or whole-column mark cannot be read with this
        // method; the selection block is read field by field for that reason.
        if (r.Col1 < 0 || r.Row1 < 0 || r.Col2 < r.Col1 || r.Row2 < r.Row1)
            Corrupt(QStringLiteral("a block of cells is malformed"));
        return r;
    }
    QFont Font()
    {
        QFont f;
        // fromString reports failure instead of throwing, so the result has to be turned into an
        // error here.
        if (!f.fromString(Str()))
            Corrupt(QStringLiteral("a font description cannot be read"));
        return f;
    }
    TCellType CellType()
    {
        // Reads the fields in the order WriteCellType writes them. Both enum limits name the last
        // enumerator accepted.
        TCellType t;
        t.Kind = static_cast<TCellKind>(Enum(static_cast<std::uint8_t>(TCellKind::ComboBox), "cell kind"));
        t.Align = static_cast<TCellAlign>(Enum(static_cast<std::uint8_t>(TCellAlign::Right), "alignment"));
        t.MaxLength = NonNegative("text length");
        t.Decimals = Int();
        if (t.Decimals < 0 || t.Decimals > 15)
            Corrupt(QStringLiteral("decimals %1 are out of range").arg(t.Decimals));
        t.Min = Double("minimum");
        t.Max = Double("maximum");
        t.ShowSeconds = Bool();
        t.Editable = Bool();
        // Each item takes at least its 4-byte length, so the count is bounded before the list is
        // reserved.
        const std::int32_t items = Count(kStringBytes);
        t.Items.reserve(items);
        for (std::int32_t i = 0; i < items; ++i)
            t.Items.append(Str());
        return t;
    }
    std::map<int, double> Sizes(int first, const char *what)
    {
        std::map<int, double> sizes;
        const std::int32_t n = Count(kSizeItemBytes);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t index = Int();
            // The callers pass 0 as the first index, which lets the header column and header row
            // have sizes of their own.
            if (index < first)
                Corrupt(QStringLiteral("%1 of index %2").arg(QLatin1String(what)).arg(index));
            // If an index occurs twice, the later size replaces the earlier one.
            sizes[index] = Size(what);
        }
        return sizes;
    }

private:
    QIODevice &m_s;
};

void CheckCell(const TSheetSnapshot &s, int col, int row, const char *what)
{
    // The row limit depends on the mode, so VirtualMode, MaxCols and both row counts must already
    // be in the snapshot. Index 0 is the header and the limits are inclusive: with MaxCols 5,
    // columns 0 to 5 pass and 6 is refused.
    const int maxRows = s.VirtualMode ? s.VirtualMaxRows : s.MaxRows;
    if (col < 0 || row < 0 || col > s.MaxCols || row > maxRows)
        Corrupt(QStringLiteral("%1 (%2, %3) lies outside the sheet").arg(QLatin1String(what)).arg(col).arg(row));
}

// Keeps the painting of a sheet suspended for a scope.
class TUpdateBracket
{
public:
    // The destructor ends the update even when a setter throws half way. Copying is disabled
    // because a copy would call EndUpdate a second time for one BeginUpdate.
    explicit TUpdateBracket(TSheetModel &model) : m_model(model) { m_model.BeginUpdate(); }
    ~TUpdateBracket() { m_model.EndUpdate(); }
    TUpdateBracket(const TUpdateBracket &) = delete;
    TUpdateBracket &operator=(const TUpdateBracket &) = delete;

private:
    TSheetModel &m_model;
};

// Turns one format layer into a list of writes, each paired with its stamp so that the layers can
// be merged afterwards. The value's type selects the member to fill; the tag is still needed
// because background and text colours are both QColor.
template <class T>
void AddWrites(std::vector<std::pair<std::uint64_t, TSheetFormatWrite>> &all, const TSheetLayer<T> &layer,
               TSheetFormatWrite::TLayer tag)
{
    for (const auto &e : layer.Entries()) {
        TSheetFormatWrite w;
        w.Layer = tag;
        w.Range = e.Range;
        if constexpr (std::is_same_v<T, TCellType>)
            w.CellType = e.Value;
        else if constexpr (std::is_same_v<T, QFont>)
            w.CellFont = e.Value;
        else if constexpr (std::is_same_v<T, QColor>)
            w.Color = e.Value;
        else
            w.Locked = e.Value;
        // The stamp only serves the sorting in CaptureSheet and is not part of the snapshot; in
        // the file the order of the list takes its place.
        all.emplace_back(e.Stamp, std::move(w));
    }
}

} // namespace

// ---- Capture and apply ------------------------------------------------------------

TSheetSnapshot CaptureSheet(const TSheetModel &m, bool contentsOnly)
{
    TSheetSnapshot s;
    s.ContentsOnly = contentsOnly;
    s.MaxCols = m.MaxCols();
    // The plain and the virtual row count are kept separately, whichever is in effect, so a
    // restored sheet can leave virtual mode with its own row count.
    s.MaxRows = m.PlainMaxRows();
    s.VirtualMaxRows = m.VirtualMaxRows();
    s.VirtualMode = m.VirtualMode();
    s.VirtualRows = m.VirtualRows();
    s.VirtualOverlap = m.VirtualOverlap();
    s.VirtualScrollBuffer = m.VirtualScrollBuffer();
    s.Protect = m.Protect();
    s.EditModePermanent = m.EditModePermanent();
    s.ProcessTab = m.ProcessTab();
    s.EditModeReplace = m.EditModeReplace();
    s.AllowMultiBlocks = m.AllowMultiBlocks();
    s.AllowCellOverflow = m.AllowCellOverflow();
    s.EnterAction = m.EditEnterAction();
    s.SelBlockOptions = m.SelBlockOptions();
    s.Format = m.Format();
    s.DefaultFont = m.DefaultFont();
    s.ShadowColor = m.ShadowColor();
    s.ShadowText = m.ShadowText();
    s.ShadowDark = m.ShadowDark();
    s.ShadowLight = m.ShadowLight();
    s.GrayAreaBack = m.GrayAreaBack();
    s.GrayAreaFore = m.GrayAreaFore();
    s.GridColor = m.GridColor();
    s.GridType = m.GridType();
    s.ColHeaderDisplay = m.ColHeaderDisplay();
    s.RowHeaderDisplay = m.RowHeaderDisplay();
    s.DefaultColWidth = m.DefaultColWidth();
    s.DefaultRowHeight = m.DefaultRowHeight();
    s.RowHeightFollowsFont = m.RowHeightFollowsFont();
    s.ColWidths = m.ColWidthOverrides();
    s.RowHeights = m.RowHeightOverrides();
    s.FrozenCols = m.FrozenCols();
    s.FrozenRows = m.FrozenRows();
    s.ActiveCol = m.ActiveCol();
    s.ActiveRow = m.ActiveRow();
    s.LeftCol = m.LeftCol();
    s.TopRow = m.TopRow();
    s.HasSelectBlock = m.HasSelectBlock();
    // Without a selection a default range is stored; the file has the four numbers in either case.
    s.SelectBlock = m.HasSelectBlock() ? m.SelectBlock() : TCellRange{};

    // The rows of a virtual sheet are its owner's; only header cells are kept.
    const TCellRange contents = s.VirtualMode ? TCellRange{0, 0, kSheetMaxIndex, 0}
                                              : TCellRange{0, 0, kSheetMaxIndex, kSheetMaxIndex};
    // The range starts at column 0 and row 0, so header texts that were set are captured along
    // with the data.
    m.ForEachCell(contents, [&s](int col, int row, const QString &value) {
        s.Values.push_back(TSheetCellValue{col, row, value});
    });
    // A contents-only snapshot still has the settings, sizes, colours and selection collected
    // above; it lacks the cell formats, borders and merged cells.
    if (contentsOnly)
        return s;

    std::vector<std::pair<std::uint64_t, TSheetFormatWrite>> all;
    AddWrites(all, m.TypeLayer(), TSheetFormatWrite::Type);
    AddWrites(all, m.FontLayer(), TSheetFormatWrite::Font);
    AddWrites(all, m.BackColorLayer(), TSheetFormatWrite::BackColor);
    AddWrites(all, m.ForeColorLayer(), TSheetFormatWrite::ForeColor);
    AddWrites(all, m.LockLayer(), TSheetFormatWrite::Lock);
    // Merges the layers into the order in which the formats were made. Equal stamps keep the order
    // of the calls above: Type with stamp 5, Font with 3 and Lock with 5 come out as Font, Type,
    // Lock.
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[stamp, w] : all) {
        // Single-cell formats of a virtual sheet's rows go with the rows.
        const bool bufferCell = s.VirtualMode && w.Range.Row1 > 0 && w.Range.Row1 == w.Range.Row2 &&
                                w.Range.Col1 == w.Range.Col2;
        // In virtual mode a format on (3, 7) alone is dropped, while one on (3, 7)-(4, 7) or on
        // the header cell (3, 0) is kept. The test must come before the move, which empties the
        // entry.
        if (!bufferCell)
            s.Formats.push_back(std::move(w));
    }
    s.Borders = m.Borders();
    s.Spans = m.CellSpans();
    return s;
}

void ApplySheet(TSheetModel &m, const TSheetSnapshot &s)
{
    // Held to the end of the function, so the half-restored states in between are not painted.
    TUpdateBracket bracket(m);
    // The old state goes first: a running edit is ended and virtual mode switched off before
    // everything is cleared. Whatever the snapshot lacks is therefore gone afterwards; a
    // contents-only snapshot does not keep the model's former formats.
    m.CancelEdit();
    m.SetVirtualMode(false);
    m.ClearSelectBlock();
    m.Clear(kSheetAll, kSheetAll);

    m.SetDefaultFont(s.DefaultFont);
    m.SetFormat(s.Format);
    m.SetProtect(s.Protect);
    m.SetEditModePermanent(s.EditModePermanent);
    m.SetProcessTab(s.ProcessTab);
    m.SetEditModeReplace(s.EditModeReplace);
    m.SetAllowMultiBlocks(s.AllowMultiBlocks);
    m.SetAllowCellOverflow(s.AllowCellOverflow);
    m.SetEditEnterAction(s.EnterAction);
    m.SetSelBlockOptions(s.SelBlockOptions);
    m.SetShadowColors(s.ShadowColor, s.ShadowText, s.ShadowDark, s.ShadowLight);
    m.SetGrayAreaColors(s.GrayAreaBack, s.GrayAreaFore);
    m.SetGridColor(s.GridColor);
    m.SetGridType(s.GridType);
    m.SetColHeaderDisplay(s.ColHeaderDisplay);
    m.SetRowHeaderDisplay(s.RowHeaderDisplay);

    // The sheet gets its size before the sizes, formats and values below, which refer to cells by
    // index.
    m.SetMaxCols(s.MaxCols);
    m.SetMaxRows(s.MaxRows);
    // Virtual mode itself comes on last, when the sheet is complete.
    m.SetVirtualMaxRows(s.VirtualMaxRows);

    // Sizes: setting all data columns or rows drops their single sizes; the
    // header column and row lose theirs unless the file has one.
    m.SetColWidth(kSheetAll, s.DefaultColWidth);
    m.ResetColWidth(0);
    // When heights follow the font, the stored default height is not applied; setting it would fix
    // a height for all rows.
    if (s.RowHeightFollowsFont)
        m.ResetRowHeights();
    else
        m.SetRowHeight(kSheetAll, s.DefaultRowHeight);
    m.ResetRowHeight(0);
    for (const auto &[col, width] : s.ColWidths)
        m.SetColWidth(col, width);
    for (const auto &[row, height] : s.RowHeights)
        m.SetRowHeight(row, height);
    m.SetFreeze(s.FrozenCols, s.FrozenRows);

    // Formats are replayed in the order they were made. Colours come first:
    // a block whose colours were reset to the defaults can only be written by
    // clearing it, which also resets its other formats and contents - those
    // are written afterwards, each layer in its own order, which gives the
    // same result as replaying all layers interleaved because the layers do
    // not depend on one another.
    for (const TSheetFormatWrite &w : s.Formats) {
        // This pass writes colours only; the switch further down handles the other layers and
        // skips these two.
        if (w.Layer != TSheetFormatWrite::BackColor && w.Layer != TSheetFormatWrite::ForeColor)
            continue;
        const TCellRange &r = w.Range;
        if (!w.Color.isValid())
            m.ClearRange(r.Col1, r.Row1, r.Col2, r.Row2);
        else if (w.Layer == TSheetFormatWrite::BackColor)
            m.SetColorRange(r.Col1, r.Row1, r.Col2, r.Row2, w.Color, QColor());
        else
            m.SetColorRange(r.Col1, r.Row1, r.Col2, r.Row2, QColor(), w.Color);
    }
    // Contents go in while every cell is still a plain text cell, so that the
    // stored value text is kept as it is whatever kind the cell has later.
    const TCellType plain = TCellType::Text();
    for (const TSheetCellValue &v : s.Values) {
        // A text longer than a plain text cell takes is written under a text type of exactly its
        // own length, and the plain type is then put back so that the widened one does not stay.
        // Header cells, with column or row 0, are written directly.
        if (v.Col > 0 && v.Row > 0 && v.Value.size() > plain.MaxLength) {
            m.SetCellType(v.Col, v.Row, TCellType::Text(static_cast<int>(v.Value.size())));
            m.SetValue(v.Col, v.Row, v.Value);
            m.SetCellType(v.Col, v.Row, plain);
        } else {
            m.SetValue(v.Col, v.Row, v.Value);
        }
    }
    for (const TSheetFormatWrite &w : s.Formats) {
        const TCellRange &r = w.Range;
        // Entries run in the captured order, so where two blocks of one layer overlap, the one
        // made later is written later and prevails.
        switch (w.Layer) {
        case TSheetFormatWrite::Type: m.SetCellTypeRange(r.Col1, r.Row1, r.Col2, r.Row2, w.CellType); break;
        case TSheetFormatWrite::Font: m.SetFontRange(r.Col1, r.Row1, r.Col2, r.Row2, w.CellFont); break;
        case TSheetFormatWrite::Lock: m.SetLockRange(r.Col1, r.Row1, r.Col2, r.Row2, w.Locked); break;
        case TSheetFormatWrite::BackColor:
        case TSheetFormatWrite::ForeColor: break;
        }
    }
    for (const TBorder &b : s.Borders)
        m.SetBorderRange(b.Range.Col1, b.Range.Row1, b.Range.Col2, b.Range.Row2, b.Sides, b.Style, b.Color);

    // The buffer settings go in before the mode is switched on, so the mode starts with the right
    // row counts.
    m.SetVirtualBuffer(s.VirtualRows, s.VirtualOverlap);
    m.SetVirtualScrollBuffer(s.VirtualScrollBuffer);
    m.SetVirtualMode(s.VirtualMode);
    // The reader checked them by the same rule against the row count now in effect.
    const bool spansSet = m.SetCellSpans(s.Spans);
    // Only checked in debug builds. A snapshot built by hand instead of by the reader must bring
    // spans that fit the sheet and do not overlap.
    Q_ASSERT(spansSet);
    Q_UNUSED(spansSet);
    // Set after virtual mode, because the highest valid row depends on which row count is in
    // effect.
    m.SetActiveCell(s.ActiveCol, s.ActiveRow);
    if (s.HasSelectBlock)
        m.SetSelectBlock(s.SelectBlock);
    m.SetTopLeft(s.LeftCol, s.TopRow);
}

// ---- Bytes ----------------------------------------------------------------------

QByteArray WriteSheetBytes(const TSheetSnapshot &s)
{
    // The buffer writes into this array through a pointer, so the array is declared first and
    // outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QIODevice &o = buffer;
    WriteStreamBytes(o, kSheetMarker.constData(), kSheetMarker.size());
    WriteStreamInt32(o, kSheetFileVersion);
    // The flags take a whole 32-bit field although one bit is used; the reader refuses bits it
    // does not know.
    WriteStreamInt32(o, s.ContentsOnly ? kContentsOnlyFlag : 0);

    WriteStreamInt32(o, s.MaxCols);
    WriteStreamInt32(o, s.MaxRows);
    WriteStreamInt32(o, s.VirtualMaxRows);
    WriteBool(o, s.VirtualMode);
    WriteStreamInt32(o, s.VirtualRows);
    WriteStreamInt32(o, s.VirtualOverlap);
    WriteBool(o, s.VirtualScrollBuffer);

    WriteBool(o, s.Protect);
    WriteBool(o, s.EditModePermanent);
    WriteBool(o, s.ProcessTab);
    WriteBool(o, s.EditModeReplace);
    WriteBool(o, s.AllowMultiBlocks);
    WriteBool(o, s.AllowCellOverflow);
    WriteStreamByte(o, static_cast<std::uint8_t>(s.EnterAction));
    WriteStreamInt32(o, s.SelBlockOptions);

    // One UTF-16 code unit, widened to 32 bits; the reader accepts 1 to 0xFFFF.
    WriteStreamInt32(o, s.Format.DecimalSeparator.unicode());
    WriteStr(o, s.Format.ShortDateFormat);
    WriteStr(o, s.Format.LongTimeFormat);
    WriteStr(o, s.Format.ShortTimeFormat);
    WriteStr(o, s.Format.AmString);
    WriteStr(o, s.Format.PmString);
    WriteFont(o, s.DefaultFont);

    for (const QColor &c : {s.ShadowColor, s.ShadowText, s.ShadowDark, s.ShadowLight, s.GrayAreaBack, s.GrayAreaFore,
                            s.GridColor})
        WriteColor(o, c);
    WriteStreamByte(o, static_cast<std::uint8_t>(s.GridType));
    WriteStreamByte(o, static_cast<std::uint8_t>(s.ColHeaderDisplay));
    WriteStreamByte(o, static_cast<std::uint8_t>(s.RowHeaderDisplay));

    WriteStreamDouble(o, s.DefaultColWidth);
    WriteStreamDouble(o, s.DefaultRowHeight);
    WriteBool(o, s.RowHeightFollowsFont);
    WriteStreamInt32(o, s.FrozenCols);
    WriteStreamInt32(o, s.FrozenRows);
    WriteStreamInt32(o, s.ActiveCol);
    WriteStreamInt32(o, s.ActiveRow);
    WriteStreamInt32(o, s.LeftCol);
    WriteStreamInt32(o, s.TopRow);
    WriteBool(o, s.HasSelectBlock);
    // A selection block may hold -1 for whole rows or columns.
    WriteStreamInt32(o, s.SelectBlock.Col1);
    WriteStreamInt32(o, s.SelectBlock.Row1);
    WriteStreamInt32(o, s.SelectBlock.Col2);
    WriteStreamInt32(o, s.SelectBlock.Row2);

    WriteSizes(o, s.ColWidths);
    WriteSizes(o, s.RowHeights);
    // Written even when there are no merged cells, since this layout always includes the list; the
    // reader expects it from version 2 on.
    WriteStreamInt32(o, static_cast<std::int32_t>(s.Spans.size()));
    for (const TCellRange &span : s.Spans)
        WriteRange(o, span);

    WriteStreamInt32(o, static_cast<std::int32_t>(s.Values.size()));
    for (const TSheetCellValue &v : s.Values) {
        WriteStreamInt32(o, v.Col);
        WriteStreamInt32(o, v.Row);
        WriteStr(o, v.Value);
    }
    WriteStreamInt32(o, static_cast<std::int32_t>(s.Formats.size()));
    for (const TSheetFormatWrite &w : s.Formats) {
        // The enumerator's number is the tag in the file and decides which payload follows, so the
        // numbers of the layers must stay as they are.
        WriteStreamByte(o, w.Layer);
        WriteRange(o, w.Range);
        switch (w.Layer) {
        case TSheetFormatWrite::Type: WriteCellType(o, w.CellType); break;
        case TSheetFormatWrite::Font: WriteFont(o, w.CellFont); break;
        case TSheetFormatWrite::BackColor:
        case TSheetFormatWrite::ForeColor: WriteColor(o, w.Color); break;
        case TSheetFormatWrite::Lock: WriteBool(o, w.Locked); break;
        }
    }
    WriteStreamInt32(o, static_cast<std::int32_t>(s.Borders.size()));
    for (const TBorder &b : s.Borders) {
        WriteRange(o, b.Range);
        WriteStreamByte(o, b.Sides);
        WriteStreamByte(o, static_cast<std::uint8_t>(b.Style));
        WriteColor(o, b.Color);
    }
    return bytes;
}

namespace {

// Reads the sheet from the stream's position to its end; the stream's size
// bounds every count and length.
TSheetSnapshot ReadSheetStream(QIODevice &stream)
{
    // A stream shorter than the marker gives fewer bytes and fails the same comparison. Data of
    // another kind get an exception of their own, apart from damaged sheet files.
    if (stream.read(kSheetMarker.size()) != kSheetMarker)
        throw ENotSheetFile(QStringLiteral("The data are not a sheet file (the sheet file marker is missing)."));
    TSheetReader in(stream);
    TSheetSnapshot s;
    try {
        const std::int32_t version = in.Int();
        // Older versions are still read; the parts that differ are guarded by the version further
        // down.
        if (version < 1 || version > kSheetFileVersion)
            throw EVexDataCorrupt(
                QStringLiteral("The sheet file has format version %1, which this program cannot read.").arg(version));
        const std::int32_t flags = in.Int();
        // With flags 3, clearing bit 1 leaves 2, so the file is refused rather than read with a
        // meaning that is not known here.
        if (flags & ~kContentsOnlyFlag)
            Corrupt(QStringLiteral("unknown flags %1").arg(flags));
        s.ContentsOnly = (flags & kContentsOnlyFlag) != 0;

        s.MaxCols = in.NonNegative("column count");
        s.MaxRows = in.NonNegative("row count");
        s.VirtualMaxRows = in.NonNegative("virtual row count");
        s.VirtualMode = in.Bool();
        // Each of these rows is fetched from the sheet's owner at once.
        s.VirtualRows = std::min(in.NonNegative("virtual buffer"), kSheetFileMaxFetchRows);
        // A larger number is lowered to the limit instead of being refused, so such a file still
        // loads; the frozen rows below are treated alike.
        s.VirtualOverlap = std::min(in.NonNegative("virtual overlap"), kSheetFileMaxFetchRows);
        s.VirtualScrollBuffer = in.Bool();

        s.Protect = in.Bool();
        s.EditModePermanent = in.Bool();
        s.ProcessTab = in.Bool();
        s.EditModeReplace = in.Bool();
        s.AllowMultiBlocks = in.Bool();
        s.AllowCellOverflow = in.Bool();
        s.EnterAction = static_cast<TEnterAction>(in.Enum(static_cast<std::uint8_t>(TEnterAction::NextRow), "Enter action"));
        s.SelBlockOptions = in.Int();

        const std::int32_t sep = in.Int();
        if (sep <= 0 || sep > 0xFFFF)
            Corrupt(QStringLiteral("decimal separator %1").arg(sep));
        s.Format.DecimalSeparator = QChar(static_cast<char16_t>(sep));
        s.Format.ShortDateFormat = in.Str();
        s.Format.LongTimeFormat = in.Str();
        s.Format.ShortTimeFormat = in.Str();
        s.Format.AmString = in.Str();
        s.Format.PmString = in.Str();
        s.DefaultFont = in.Font();

        for (QColor *c : {&s.ShadowColor, &s.ShadowText, &s.ShadowDark, &s.ShadowLight, &s.GrayAreaBack,
                          &s.GrayAreaFore, &s.GridColor})
            *c = in.Color();
        // The limit is the combination of all the grid flags, the largest value a valid set can
        // have.
        s.GridType = in.Enum(glHorizontal | glVertical | glSolid, "grid type");
        s.ColHeaderDisplay = static_cast<THeaderDisplay>(in.Enum(static_cast<std::uint8_t>(THeaderDisplay::Letters), "header mode"));
        s.RowHeaderDisplay = static_cast<THeaderDisplay>(in.Enum(static_cast<std::uint8_t>(THeaderDisplay::Letters), "header mode"));

        s.DefaultColWidth = in.Size("column width");
        s.DefaultRowHeight = in.Size("row height");
        s.RowHeightFollowsFont = in.Bool();
        s.FrozenCols = in.NonNegative("frozen columns");
        s.FrozenRows = std::min(in.NonNegative("frozen rows"), kSheetFileMaxFetchRows);
        s.ActiveCol = in.Int();
        s.ActiveRow = in.Int();
        s.LeftCol = in.Int();
        s.TopRow = in.Int();
        s.HasSelectBlock = in.Bool();
        s.SelectBlock.Col1 = in.Int();
        s.SelectBlock.Row1 = in.Int();
        s.SelectBlock.Col2 = in.Int();
        s.SelectBlock.Row2 = in.Int();
        if (s.HasSelectBlock) {
            const TCellRange &b = s.SelectBlock;
            // Tells whether one pair of ends is malformed. Whole rows or columns need the mark at
            // both ends: (kSheetAll, kSheetAll) passes and (kSheetAll, 5) does not. Otherwise 2 to
            // 4 passes, while 0 to 4 (a header) and 4 to 2 (reversed) are refused.
            auto bad = [](int a, int z) { return a == kSheetAll ? z != kSheetAll : (a < 1 || z < a); };
            if (bad(b.Col1, b.Col2) || bad(b.Row1, b.Row2))
                Corrupt(QStringLiteral("the selection block is malformed"));
        }
        // The same choice as in CheckCell; it serves the active cell and the merged cells.
        const int maxRows = s.VirtualMode ? s.VirtualMaxRows : s.MaxRows;
        // The max with 1 allows for a sheet without rows or columns: with MaxCols 0 the active
        // column must still be 1.
        if (s.ActiveCol < 1 || s.ActiveRow < 1 || s.ActiveCol > std::max(1, s.MaxCols) ||
            s.ActiveRow > std::max(1, maxRows))
            Corrupt(QStringLiteral("the active cell lies outside the sheet"));

        s.ColWidths = in.Sizes(0, "column width");
        s.RowHeights = in.Sizes(0, "row height");
        // Version 1 has no list of merged cells. Reading one there would take the count of the
        // values for the count of the spans.
        if (version >= 2) {
            const std::int32_t spans = in.Count(kRangeBytes);
            s.Spans.reserve(spans);
            for (std::int32_t i = 0; i < spans; ++i) {
                const TCellRange span = in.Range();
                if (!IsValidCellSpan(span, s.MaxCols, maxRows))
                    Corrupt(QStringLiteral("merged cells (%1, %2)-(%3, %4) are no block of data cells of the sheet")
                                .arg(span.Col1)
                                .arg(span.Row1)
                                .arg(span.Col2)
                                .arg(span.Row2));
                s.Spans.append(span);
            }
            // Overlap is tested once over the whole list, after each span has passed its own
            // check. ApplySheet relies on both checks.
            if (CellSpansOverlap(s.Spans))
                Corrupt(QStringLiteral("merged cells overlap"));
        }

        const std::int32_t values = in.Count(kValueItemBytes);
        s.Values.reserve(static_cast<size_t>(values));
        for (std::int32_t i = 0; i < values; ++i) {
            TSheetCellValue v;
            v.Col = in.Int();
            v.Row = in.Int();
            // Checked before the text is read, against the sheet size read above.
            CheckCell(s, v.Col, v.Row, "a cell");
            v.Value = in.Str();
            s.Values.push_back(std::move(v));
        }
        const std::int32_t formats = in.Count(kFormatItemBytes);
        s.Formats.reserve(static_cast<size_t>(formats));
        for (std::int32_t i = 0; i < formats; ++i) {
            TSheetFormatWrite w;
            w.Layer = static_cast<TSheetFormatWrite::TLayer>(in.Enum(TSheetFormatWrite::Lock, "format kind"));
            w.Range = in.Range();
            // Each layer must consume exactly the payload that WriteSheetBytes writes for it, or
            // the next entry would start at the wrong byte.
            switch (w.Layer) {
            case TSheetFormatWrite::Type: w.CellType = in.CellType(); break;
            case TSheetFormatWrite::Font: w.CellFont = in.Font(); break;
            case TSheetFormatWrite::BackColor:
            case TSheetFormatWrite::ForeColor: w.Color = in.Color(); break;
            case TSheetFormatWrite::Lock: w.Locked = in.Bool(); break;
            }
            s.Formats.push_back(std::move(w));
        }
        const std::int32_t borders = in.Count(kBorderItemBytes);
        s.Borders.reserve(static_cast<size_t>(borders));
        for (std::int32_t i = 0; i < borders; ++i) {
            TBorder b;
            b.Range = in.Range();
            b.Sides = in.Enum(bsLeft | bsRight | bsTop | bsBottom | bsOutline, "border sides");
            b.Style = static_cast<TBorderStyle>(in.Enum(static_cast<std::uint8_t>(TBorderStyle::DashDotDot), "border style"));
            b.Color = in.Color();
            s.Borders.push_back(b);
        }
        // Left-over bytes mean that the data and the layout do not agree, so a sheet that seems
        // complete is refused as well.
        if (!stream.atEnd())
            Corrupt(QStringLiteral("%1 bytes follow the sheet").arg(stream.bytesAvailable()));
    } catch (const EStreamError &) {
        // The stream routines report missing data in their own exception type; callers get the
        // same error as for other damage.
        Corrupt(QStringLiteral("the file ends early"));
    }
    return s;
}

} // namespace

// Only parses and checks; no model is involved, so the data can be examined before anything is
// replaced.
TSheetSnapshot ReadSheetBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadSheetStream(buffer);
}

QByteArray SaveSheetToBytes(const TSheetModel &model, bool contentsOnly)
{
    return WriteSheetBytes(CaptureSheet(model, contentsOnly));
}

void LoadSheetFromBytes(TSheetModel &model, const QByteArray &bytes)
{
    // The argument is evaluated first, so an exception from the reader leaves the model unchanged.
    ApplySheet(model, ReadSheetBytes(bytes));
}

void WriteFileReplacing(const QString &fileName, const QByteArray &bytes)
{
    try {
        TDRVFileStream file(fileName, fmCreate);
        // Cleared so that a value left by an earlier call is not reported as the reason for this
        // failure.
        errno = 0;
        // Catches a partial write as well as the -1 that QIODevice returns on error.
        if (file.device().write(bytes) != bytes.size()) {
            // Saved at once, because the calls that follow may change errno. When it is 0, the
            // device's own error text is used instead.
            const int code = errno;
            const QString reason = code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file.device().errorString();
            file.Discard();
            throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason), code);
        }
        // Reached only when all the bytes were accepted; the failure branch discards the file and
        // throws.
        file.Commit();
    } catch (const EFOpenError &e) {
        // Failures to open and to write reach the caller as one exception type.
        throw EInOutError(e.message(), e.code());
    }
}

void SaveSheetToFile(const TSheetModel &model, const QString &fileName, bool contentsOnly)
{
    // The bytes are complete before the file is opened, so an error while capturing the sheet does
    // not touch the file on disk.
    WriteFileReplacing(fileName, SaveSheetToBytes(model, contentsOnly));
}

void LoadSheetFromFile(TSheetModel &model, const QString &fileName)
{
    // Declared outside the try block so that the file is closed before the model is changed, and
    // so that errors from ApplySheet are not taken for open errors.
    TSheetSnapshot snapshot;
    try {
        // Regular files only, read as far as their size: a named pipe or a
        // device is refused instead of blocking or feeding the reader without end.
        TDRVFileStream file(fileName, fmOpenRead);
        snapshot = ReadSheetStream(file.device());
    } catch (const EFOpenError &e) {
        throw EInOutError(e.message(), e.code());
    }
    ApplySheet(model, snapshot);
}
