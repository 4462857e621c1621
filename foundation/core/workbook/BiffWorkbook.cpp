#include "workbook/BiffWorkbook.h"

#include "storage/FileStream.h"
#include "workbook/CompoundFile.h"
#include "workbook/WorkbookLimits.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numeric>

// Records after [MS-XLS] (BIFF8). The workbook globals hold what every reader
// expects before the sheets: the code page (UTF-16), the window, five fonts
// (Excel skips font index 4), the number formats, the 15 style XFs Excel
// requires followed by the default cell XF (15) and one cell XF per number
// format, the Normal style, one BOUNDSHEET per sheet with the stream offset of
// its BOF, and the shared strings (SST, continued in CONTINUE records, with
// the EXTSST index). Each sheet is BOF, DIMENSIONS, its cells in row order
// (NUMBER, LABELSST, BLANK), WINDOW2, EOF.

namespace {

enum : std::uint16_t {
    rtEof = 0x000A,
    rtDateMode = 0x0022,
    rtFont = 0x0031,
    rtContinue = 0x003C,
    rtWindow1 = 0x003D,
    rtCodePage = 0x0042,
    rtBoundSheet = 0x0085,
    rtXf = 0x00E0,
    rtSst = 0x00FC,
    rtLabelSst = 0x00FD,
    rtExtSst = 0x00FF,
    rtColInfo = 0x007D,
    rtDimensions = 0x0200,
    rtBlank = 0x0201,
    rtNumber = 0x0203,
    rtWindow2 = 0x023E,
    rtStyle = 0x0293,
    rtFormat = 0x041E,
    rtBof = 0x0809,
};

constexpr int MaxRecordData = 8224;
constexpr int FirstCustomFormat = 164;
constexpr int StyleXfCount = 15;
constexpr std::uint32_t CodePageUtf16 = 1200;

class TBytes
{
public:
    QByteArray Data;
    void U8(std::uint8_t v) { Data.append(char(v)); }
    void U16(std::uint16_t v) { Put(v); }
    void U32(std::uint32_t v) { Put(v); }
    void F64(double v) { Put(v); }
    // UTF-16 code units of Text.
    void Chars(const QString &Text, qsizetype From = 0, qsizetype Count = -1)
    {
        const qsizetype n = Count < 0 ? Text.size() - From : Count;
        for (qsizetype i = From; i < From + n; ++i)
            U16(Text.at(i).unicode());
    }
    // A string with an 8-bit (Short) or 16-bit length, uncompressed.
    void ShortString(const QString &Text)
    {
        U8(std::uint8_t(Text.size()));
        U8(1);
        Chars(Text);
    }
    void LongString(const QString &Text)
    {
        U16(std::uint16_t(Text.size()));
        U8(1);
        Chars(Text);
    }

private:
    template <class T> void Put(T v)
    {
        char x[sizeof(T)];
        qToLittleEndian(v, x);
        Data.append(x, sizeof(T));
    }
};

void Record(QByteArray &Out, std::uint16_t Type, const QByteArray &Data)
{
    Q_ASSERT(Data.size() <= MaxRecordData);
    TBytes head;
    head.U16(Type);
    head.U16(std::uint16_t(Data.size()));
    Out += head.Data;
    Out += Data;
}

QByteArray Bof(std::uint16_t Kind)
{
    TBytes b;
    b.U16(0x0600); // BIFF8
    b.U16(Kind);   // 0x0005 workbook globals, 0x0010 worksheet
    b.U16(0x0DBB); // build
    b.U16(0x07CC); // year
    b.U32(0);
    b.U32(0x00000006); // lowest version that can read the file
    return b.Data;
}

QByteArray Xf(std::uint16_t Format, bool Style)
{
    TBytes b;
    b.U16(0);      // font 0
    b.U16(Format);
    b.U16(Style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent, a cell XF has style XF 0
    b.U8(0x20);    // bottom aligned
    b.U8(0);
    // Which attributes the XF sets: a cell XF with a number format sets the format.
    b.U16(Style ? 0xF400 : (Format ? 0x0400 : 0));
    b.U32(0);      // no borders
    b.U32(0);
    b.U16(0x20C0); // default pattern colours
    return b.Data;
}

} // namespace

int TBiffWorkbook::AddSheet(const QString &Name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    const bool bad = Name.isEmpty() || Name.size() > 31 ||
                     std::any_of(Name.begin(), Name.end(), [](QChar c) { return forbidden.contains(c); }) ||
                     std::any_of(m_sheets.begin(), m_sheets.end(), [&Name](const TSheet &s) {
                         return s.Name.compare(Name, Qt::CaseInsensitive) == 0;
                     });
    if (bad)
        throw ERangeError(QStringLiteral("Invalid sheet name \"%1\"").arg(Name));
    m_sheets.push_back({Name, {}, {}});
    return int(m_sheets.size()) - 1;
}

int TBiffWorkbook::AddNumberFormat(const QString &Code)
{
    qsizetype i = m_formats.indexOf(Code);
    if (i < 0) {
        m_formats.append(Code);
        i = m_formats.size() - 1;
    }
    return GeneralStyle + 1 + int(i);
}

void TBiffWorkbook::CheckCell(int Sheet, int Col, int Row) const
{
    if (Sheet < 0 || Sheet >= SheetCount())
        throw ERangeError(QStringLiteral("Sheet %1 does not exist").arg(Sheet));
    WorkbookLimits::CheckCellInSheet(Col, Row, WorkbookLimits::Excel97Rows, WorkbookLimits::Excel97Columns,
                                     "Excel 97");
}

void TBiffWorkbook::SetNumber(int Sheet, int Col, int Row, double Value, int Style)
{
    CheckCell(Sheet, Col, Row);
    if (!std::isfinite(Value))
        throw ERangeError(QStringLiteral("A workbook cell cannot hold a value that is not a number"));
    if (Style != GeneralStyle && (Style <= GeneralStyle || Style > GeneralStyle + m_formats.size()))
        throw ERangeError(QStringLiteral("Unknown cell style %1").arg(Style));
    m_sheets[size_t(Sheet)].Cells.push_back(
        {std::uint32_t(Row), std::uint16_t(Col), std::uint16_t(Style), TCell::NumberCell, 0, Value});
}

void TBiffWorkbook::SetColumnWidth(int Sheet, int Col, double Width)
{
    CheckCell(Sheet, Col, 0);
    if (!(Width >= 0 && Width <= 255))
        throw ERangeError(QStringLiteral("Column width %1 is outside 0 to 255").arg(Width));
    m_sheets[size_t(Sheet)].ColWidths[Col] = Width;
}

void TBiffWorkbook::SetText(int Sheet, int Col, int Row, const QString &Text)
{
    CheckCell(Sheet, Col, Row);
    if (Text.size() > WorkbookLimits::CellTextLength)
        throw EWorkbookLimit(QStringLiteral("The text of cell (column %1, row %2) has %3 characters; a workbook "
                                            "cell holds at most %4")
                                 .arg(Col + 1)
                                 .arg(Row + 1)
                                 .arg(Text.size())
                                 .arg(WorkbookLimits::CellTextLength));
    if (Text.isEmpty()) {
        m_sheets[size_t(Sheet)].Cells.push_back(
            {std::uint32_t(Row), std::uint16_t(Col), GeneralStyle, TCell::BlankCell, 0, 0.0});
        return;
    }
    auto it = m_stringIndex.constFind(Text);
    if (it == m_stringIndex.constEnd()) {
        it = m_stringIndex.insert(Text, std::uint32_t(m_strings.size()));
        m_strings.append(Text);
    }
    m_sheets[size_t(Sheet)].Cells.push_back(
        {std::uint32_t(Row), std::uint16_t(Col), GeneralStyle, TCell::TextCell, it.value(), 0.0});
}

QByteArray TBiffWorkbook::SheetStream(const TSheet &Sheet, bool First, std::uint32_t &TextCells) const
{
    // Row order, and the last write of a cell set twice.
    std::vector<std::uint32_t> order(Sheet.Cells.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&Sheet](std::uint32_t a, std::uint32_t b) {
        const TCell &x = Sheet.Cells[a];
        const TCell &y = Sheet.Cells[b];
        return x.Row != y.Row ? x.Row < y.Row : x.Col < y.Col;
    });
    std::vector<std::uint32_t> cells;
    cells.reserve(order.size());
    for (std::uint32_t i : order) {
        const TCell &c = Sheet.Cells[i];
        if (!cells.empty() && Sheet.Cells[cells.back()].Row == c.Row && Sheet.Cells[cells.back()].Col == c.Col)
            cells.back() = i;
        else
            cells.push_back(i);
    }

    QByteArray out;
    Record(out, rtBof, Bof(0x0010));
    TBytes dim;
    if (cells.empty()) {
        dim.U32(0), dim.U32(0), dim.U16(0), dim.U16(0);
    } else {
        std::uint16_t lastCol = 0;
        for (std::uint32_t i : cells)
            lastCol = std::max(lastCol, Sheet.Cells[i].Col);
        std::uint16_t firstCol = lastCol;
        for (std::uint32_t i : cells)
            firstCol = std::min(firstCol, Sheet.Cells[i].Col);
        dim.U32(Sheet.Cells[cells.front()].Row);
        dim.U32(Sheet.Cells[cells.back()].Row + 1);
        dim.U16(firstCol);
        dim.U16(std::uint16_t(lastCol + 1));
    }
    dim.U16(0);
    // Column widths (COLINFO) come before the dimensions.
    for (const auto &[col, width] : Sheet.ColWidths) {
        TBytes info;
        info.U16(std::uint16_t(col)), info.U16(std::uint16_t(col));
        info.U16(std::uint16_t(std::lround(width * 256)));
        info.U16(GeneralStyle), info.U16(0), info.U16(0);
        Record(out, rtColInfo, info.Data);
    }
    Record(out, rtDimensions, dim.Data);

    out.reserve(out.size() + qsizetype(cells.size()) * 20 + 64);
    for (std::uint32_t i : cells) {
        const TCell &c = Sheet.Cells[i];
        TBytes b;
        b.U16(std::uint16_t(c.Row));
        b.U16(c.Col);
        b.U16(c.Xf);
        switch (c.Kind) {
        case TCell::TextCell:
            b.U32(c.Sst);
            Record(out, rtLabelSst, b.Data);
            ++TextCells;
            break;
        case TCell::NumberCell:
            b.F64(c.Number);
            Record(out, rtNumber, b.Data);
            break;
        case TCell::BlankCell:
            Record(out, rtBlank, b.Data);
            break;
        }
    }

    TBytes win;
    win.U16(First ? 0x06B6 : 0x00B6); // gridlines, headers, zeros, outline; the first sheet selected
    win.U16(0), win.U16(0);           // top row, left column
    win.U16(0x40), win.U16(0);        // gridline colour: automatic
    win.U16(0), win.U16(0), win.U32(0);
    Record(out, rtWindow2, win.Data);
    Record(out, rtEof, {});
    return out;
}

void TBiffWorkbook::AppendSst(QByteArray &Out, std::uint32_t TextCells) const
{
    const qsizetype unique = m_strings.size();
    // EXTSST: the position of every Bucket-th string; at most 1024 entries keep
    // the record within its size limit.
    const qsizetype bucket = std::max<qsizetype>(8, (unique + 1023) / 1024);
    TBytes ext;
    ext.U16(std::uint16_t(bucket));

    TBytes rec;
    rec.U32(TextCells);
    rec.U32(std::uint32_t(unique));
    std::uint16_t type = rtSst;
    auto flush = [&] {
        Record(Out, type, rec.Data);
        rec.Data.clear();
        type = rtContinue;
    };
    for (qsizetype s = 0; s < unique; ++s) {
        const QString &text = m_strings.at(s);
        // A string's header and its first character stay in one record.
        if (rec.Data.size() + 3 + (text.isEmpty() ? 0 : 4) > MaxRecordData)
            flush();
        if (s % bucket == 0) {
            ext.U32(std::uint32_t(Out.size() + 4 + rec.Data.size())); // stream offset of the string
            ext.U16(std::uint16_t(4 + rec.Data.size()));             // its offset in the record
            ext.U16(0);
        }
        // Texts of Latin-1 characters are written compressed, one byte a
        // character, as Excel writes them; others as UTF-16.
        const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
        const qsizetype width = wide ? 2 : 1;
        rec.U16(std::uint16_t(text.size()));
        rec.U8(wide ? 1 : 0);
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype room = (MaxRecordData - rec.Data.size()) / width;
            if (room == 0) {
                // The rest continues in a new record that repeats the
                // string's option flags.
                flush();
                rec.U8(wide ? 1 : 0);
                room = (MaxRecordData - 1) / width;
            }
            qsizetype n = std::min(room, text.size() - done);
            // A surrogate pair stays in one record, which readers decode apart.
            if (done + n < text.size() && text.at(done + n - 1).isHighSurrogate())
                --n;
            if (n == 0) {
                flush();
                rec.U8(wide ? 1 : 0);
                continue;
            }
            if (wide)
                rec.Chars(text, done, n);
            else
                for (qsizetype i = done; i < done + n; ++i)
                    rec.U8(std::uint8_t(text.at(i).unicode()));
            done += n;
        }
    }
    flush();
    Record(Out, rtExtSst, ext.Data);
}

QByteArray TBiffWorkbook::WorkbookStream() const
{
    std::uint32_t textCells = 0;
    std::vector<QByteArray> sheets;
    for (size_t i = 0; i < m_sheets.size(); ++i)
        sheets.push_back(SheetStream(m_sheets[i], i == 0, textCells));

    QByteArray out;
    Record(out, rtBof, Bof(0x0005));
    TBytes cp;
    cp.U16(CodePageUtf16);
    Record(out, rtCodePage, cp.Data);
    TBytes win;
    win.U16(0), win.U16(0), win.U16(0x3A5C), win.U16(0x23BE);
    win.U16(0x0038);                 // horizontal and vertical scroll bars, sheet tabs
    win.U16(0), win.U16(0), win.U16(1), win.U16(0x0258);
    Record(out, rtWindow1, win.Data);
    TBytes mode;
    mode.U16(0); // 1900 date system
    Record(out, rtDateMode, mode.Data);
    for (int f = 0; f < 5; ++f) {
        TBytes font;
        font.U16(200);    // 10 points, in twips
        font.U16(0);
        font.U16(0x7FFF); // automatic colour
        font.U16(400);    // normal weight
        font.U16(0), font.U8(0), font.U8(0), font.U8(0), font.U8(0);
        font.ShortString(QStringLiteral("Arial"));
        Record(out, rtFont, font.Data);
    }
    for (qsizetype f = 0; f < m_formats.size(); ++f) {
        TBytes fmt;
        fmt.U16(std::uint16_t(FirstCustomFormat + f));
        fmt.LongString(m_formats.at(f));
        Record(out, rtFormat, fmt.Data);
    }
    for (int x = 0; x < StyleXfCount; ++x)
        Record(out, rtXf, Xf(0, true));
    Record(out, rtXf, Xf(0, false));
    for (qsizetype f = 0; f < m_formats.size(); ++f)
        Record(out, rtXf, Xf(std::uint16_t(FirstCustomFormat + f), false));
    TBytes style;
    style.U16(0x8000); // built-in style of XF 0
    style.U8(0);       // Normal
    style.U8(0xFF);
    Record(out, rtStyle, style.Data);

    std::vector<qsizetype> offsetAt;
    for (const TSheet &sheet : m_sheets) {
        TBytes b;
        b.U32(0); // the sheet's stream offset, set below
        b.U8(0);  // visible
        b.U8(0);  // worksheet
        b.ShortString(sheet.Name);
        offsetAt.push_back(out.size() + 4);
        Record(out, rtBoundSheet, b.Data);
    }
    AppendSst(out, textCells);
    Record(out, rtEof, {});

    for (size_t i = 0; i < sheets.size(); ++i) {
        qToLittleEndian(std::uint32_t(out.size()), out.data() + offsetAt[i]);
        out += sheets[i];
    }
    return out;
}

void TBiffWorkbook::Write(QIODevice &Device, const QString &FileName) const
{
    TCompoundFileWriter file;
    file.AddStream(QStringLiteral("Workbook"), WorkbookStream());
    file.Write(Device, FileName);
}

void TBiffWorkbook::SaveToFile(const QString &FileName) const
{
    TDRVFileStream stream(FileName, fmCreate);
    Write(stream, FileName);
    stream.Commit();
}
