#include "drawing/WmfWriter.h"

#include "storage/FileStream.h"
#include "text/CodePages.h"
#include "text/Text8Codec.h"

#include <QList>
#include <QPainterPath>
#include <QPalette>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// Record layouts and values from the published Windows Metafile Format
// document. Every number in the file is little-endian; sizes are counted in
// 16-bit words.
namespace WmfFormat {

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7u;
constexpr std::uint16_t UnitsPerInch = 96;
constexpr std::uint16_t MemoryMetafile = 1;
constexpr std::uint16_t HeaderWords = 9;
constexpr std::uint16_t Version300 = 0x0300;
constexpr int PlaceableHeaderBytes = 22;

enum TFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SETBKMODE = 0x0102,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_ROUNDRECT = 0x061C,
    META_ARC = 0x0817,
};

constexpr std::uint16_t PS_NULL = 5;
constexpr std::uint16_t BS_SOLID = 0;
constexpr std::uint16_t BS_NULL = 1;
constexpr std::uint16_t BS_HATCHED = 2;
constexpr std::uint16_t ALTERNATE = 1;
constexpr std::int16_t FW_NORMAL = 400;
constexpr std::int16_t FW_BOLD = 700;
constexpr std::uint8_t ANSI_CHARSET = 0;

// A font's character set names the code page in which a text record's bytes
// are read: the Windows character sets and their code pages.
struct TCharsetPage
{
    std::uint8_t Charset;
    int CodePage;
};
constexpr TCharsetPage CharsetPages[] = {
    {ANSI_CHARSET, 1252}, {238, 1250} /* EASTEUROPE */, {204, 1251} /* RUSSIAN */, {161, 1253} /* GREEK */,
    {162, 1254} /* TURKISH */, {177, 1255} /* HEBREW */, {178, 1256} /* ARABIC */, {186, 1257} /* BALTIC */,
    {163, 1258} /* VIETNAMESE */, {222, 874} /* THAI */,
};
// LF_FACESIZE: the face name field, its terminating zero included.
constexpr int FaceNameBytes = 32;
// Point counts and string lengths are signed 16-bit fields.
constexpr int MaxCount = std::numeric_limits<std::int16_t>::max();

} // namespace WmfFormat

namespace {

using namespace WmfFormat;

// Coordinates are signed 16-bit in a WMF file; the list's 32-bit
// coordinates beyond that range are clamped to its ends, so a shape that
// reaches far outside the picture is cut at the edge of the coordinate space
// instead of wrapping round to the other side.
std::int16_t Clamp16(int value)
{
    return static_cast<std::int16_t>(
        std::clamp(value, int(std::numeric_limits<std::int16_t>::min()), int(std::numeric_limits<std::int16_t>::max())));
}

// A COLORREF (0x00BBGGRR) for a colour value: system colours as the default
// palette gives them; a value that names no colour is black.
std::uint32_t ColorRefOf(TColor value)
{
    const QPalette palette;
    const TColor rgb = ColorToRGB(value, palette);
    if (rgb >= 0 && rgb <= 0xFFFFFF)
        return static_cast<std::uint32_t>(rgb);
    // The complement of a system colour code names that colour too.
    const QColor color = WinColorToQColor(value, palette);
    return color.isValid() ? static_cast<std::uint32_t>(QColorToWinColor(color)) : 0u;
}

// Records as they are written, with the header's figures kept on the way.
class TWmfRecords
{
public:
    void Begin(std::uint16_t function, std::uint32_t parameterWords)
    {
        const std::uint32_t words = 3 + parameterWords;
        FMaxRecordWords = std::max(FMaxRecordWords, words);
        Dword(words);
        Word(function);
    }
    void Word(std::uint16_t value)
    {
        FBytes.append(static_cast<char>(value & 0xFF));
        FBytes.append(static_cast<char>(value >> 8));
    }
    void Short(std::int16_t value) { Word(static_cast<std::uint16_t>(value)); }
    void Coord(int value) { Short(Clamp16(value)); }
    void Dword(std::uint32_t value)
    {
        Word(static_cast<std::uint16_t>(value & 0xFFFF));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    void Byte(std::uint8_t value) { FBytes.append(static_cast<char>(value)); }
    // Bytes in a field of fieldBytes, cut or padded with zeros to fit.
    void Bytes(const QByteArray &bytes, int fieldBytes)
    {
        FBytes.append(bytes.left(fieldBytes));
        FBytes.append(QByteArray(fieldBytes - std::min<int>(fieldBytes, bytes.size()), '\0'));
    }

    // A record of 16-bit parameters, in file order.
    void Simple(std::uint16_t function, std::initializer_list<int> parameters)
    {
        Begin(function, static_cast<std::uint32_t>(parameters.size()));
        for (const int p : parameters)
            Coord(p);
    }
    void ColorRecord(std::uint16_t function, TColor color)
    {
        Begin(function, 2);
        Dword(ColorRefOf(color));
    }

    const QByteArray &Data() const { return FBytes; }
    std::uint32_t MaxRecordWords() const { return FMaxRecordWords; }

private:
    QByteArray FBytes;
    std::uint32_t FMaxRecordWords = 0;
};

// The player's object table: a new object takes the lowest free index, a
// deleted one frees its index.
class TWmfObjectTable
{
public:
    int Create()
    {
        const auto free = std::find(FUsed.begin(), FUsed.end(), false);
        const auto index = static_cast<int>(free - FUsed.begin());
        if (free == FUsed.end())
            FUsed.push_back(true);
        else
            *free = true;
        return index;
    }
    void Delete(int index) { FUsed[static_cast<std::size_t>(index)] = false; }
    // The most objects in use at once: the header's number of objects.
    int Size() const { return static_cast<int>(FUsed.size()); }

private:
    std::vector<bool> FUsed;
};

class TWmfListWriter
{
public:
    explicit TWmfListWriter(const TDisplayList &list) : FList(list) {}
    QByteArray Write();

private:
    void WriteRecord(const TDrawRecord &record);
    void ReplaceObject(int &current, int created);
    void CreatePen(std::uint16_t style, int width, TColor color);
    void CreateBrush(const TCanvasBrush &brush);
    void CreateFont(const TCanvasFont &font, std::uint8_t charset);
    void SelectCharset(std::uint8_t charset);
    void SelectPen(int slot);
    void UseCurrentPen() { SelectPen(FCurrentPen); }
    void PointsRecord(std::uint16_t function, const QPoint *points, int count);
    void Polyline(const QPoint *points, int count);
    void Polygon(const QPoint *points, int count);
    void Line(const QPoint *points);
    void FillRect(const QPoint *points);
    void SetRop2(std::uint16_t mode);
    void BezierPath(const QPoint *points, int count, bool fill);
    void Text(QPoint at, const QString &text);

    const TDisplayList &FList;
    TWmfRecords FOut;
    TWmfObjectTable FObjects;
    int FCurrentPen = -1;  // the list's pen, -1 before the first
    int FSelectedPen = -1; // the pen selected in the file
    int FNullPen = -1;
    int FCurrentBrush = -1;
    int FCurrentFont = -1;
    const TCanvasFont *FFont = nullptr; // the list's font, null before the first
    std::uint8_t FCharset = ANSI_CHARSET; // the character set of the font selected
    bool FTextColorSet = false;
    std::uint32_t FTextColor = 0;
    bool FPositionKnown = false;
    QPoint FPosition;
    std::uint16_t FRop2 = R2_COPYPEN;
};

void TWmfListWriter::ReplaceObject(int &current, int created)
{
    FOut.Simple(META_SELECTOBJECT, {created});
    // Deleted only once deselected, as a device context cannot delete what
    // it has selected; its index is then free for the next object.
    if (current >= 0) {
        FOut.Simple(META_DELETEOBJECT, {current});
        FObjects.Delete(current);
    }
    current = created;
}

void TWmfListWriter::CreatePen(std::uint16_t style, int width, TColor color)
{
    FOut.Begin(META_CREATEPENINDIRECT, 5);
    FOut.Word(style);
    // The width is a point whose y is not used.
    FOut.Coord(std::max(0, width));
    FOut.Short(0);
    FOut.Dword(ColorRefOf(color));
}

void TWmfListWriter::CreateBrush(const TCanvasBrush &brush)
{
    FOut.Begin(META_CREATEBRUSHINDIRECT, 4);
    if (IsHatchStyle(brush.Style))
        FOut.Word(BS_HATCHED);
    else
        FOut.Word(brush.Style == bsClear ? BS_NULL : BS_SOLID);
    FOut.Dword(ColorRefOf(brush.Color));
    FOut.Word(IsHatchStyle(brush.Style) ? static_cast<std::uint16_t>(BrushHatchIndex(brush.Style)) : 0);
}

void TWmfListWriter::CreateFont(const TCanvasFont &font, std::uint8_t charset)
{
    FOut.Begin(META_CREATEFONTINDIRECT, 9 + FaceNameBytes / 2);
    // A negative height asks for the character height without the internal
    // leading, which is what a size in points means.
    FOut.Coord(-FontPixelHeight(font.Font.Size, FList.PixelsPerInch));
    FOut.Short(0);
    FOut.Coord(font.Escapement);
    FOut.Coord(font.Orientation);
    FOut.Short((font.Font.Style & fsBold) ? FW_BOLD : FW_NORMAL);
    FOut.Byte((font.Font.Style & fsItalic) ? 1 : 0);
    FOut.Byte((font.Font.Style & fsUnderline) ? 1 : 0);
    FOut.Byte((font.Font.Style & fsStrikeOut) ? 1 : 0);
    FOut.Byte(charset);
    // Output precision, clip precision, quality, pitch and family: defaults.
    for (int i = 0; i < 4; ++i)
        FOut.Byte(0);
    FOut.Bytes(Text8::ToWindows1252(font.Font.Name).left(FaceNameBytes - 1), FaceNameBytes);
}

void TWmfListWriter::SelectPen(int slot)
{
    if (slot >= 0 && slot != FSelectedPen) {
        FOut.Simple(META_SELECTOBJECT, {slot});
        FSelectedPen = slot;
    }
}

void TWmfListWriter::PointsRecord(std::uint16_t function, const QPoint *points, int count)
{
    FOut.Begin(function, 1 + 2 * static_cast<std::uint32_t>(count));
    FOut.Short(static_cast<std::int16_t>(count));
    for (int i = 0; i < count; ++i) {
        FOut.Coord(points[i].x());
        FOut.Coord(points[i].y());
    }
}

void TWmfListWriter::Polyline(const QPoint *points, int count)
{
    UseCurrentPen();
    // A longer line goes out in pieces that share their end points.
    for (int first = 0; first < count - 1; first += MaxCount - 1)
        PointsRecord(META_POLYLINE, points + first, std::min(MaxCount, count - first));
}

void TWmfListWriter::Polygon(const QPoint *points, int count)
{
    UseCurrentPen();
    if (count <= MaxCount) {
        PointsRecord(META_POLYGON, points, count);
        return;
    }
    // The count field holds no more points: every k-th point is kept, which
    // at this density leaves the outline as it looks.
    std::vector<QPoint> kept;
    const int step = (count + MaxCount - 1) / MaxCount;
    for (int i = 0; i < count; i += step)
        kept.push_back(points[i]);
    PointsRecord(META_POLYGON, kept.data(), static_cast<int>(kept.size()));
}

void TWmfListWriter::Line(const QPoint *points)
{
    UseCurrentPen();
    if (!FPositionKnown || FPosition != points[0])
        FOut.Simple(META_MOVETO, {points[0].y(), points[0].x()});
    FOut.Simple(META_LINETO, {points[1].y(), points[1].x()});
    FPosition = points[1];
    FPositionKnown = true;
}

void TWmfListWriter::FillRect(const QPoint *points)
{
    const int left = std::min(points[0].x(), points[1].x());
    const int right = std::max(points[0].x(), points[1].x());
    const int top = std::min(points[0].y(), points[1].y());
    const int bottom = std::max(points[0].y(), points[1].y());
    if (left == right || top == bottom)
        return;
    // A rectangle without a pen covers one pixel less each way than the one
    // given (its pen would have drawn the right and bottom edges); drawn one
    // larger it covers Left..Right-1 and Top..Bottom-1, as a filled rectangle.
    if (FNullPen < 0) {
        FNullPen = FObjects.Create();
        CreatePen(PS_NULL, 0, clBlack);
    }
    SelectPen(FNullPen);
    // Filling ignores the raster operation, which the rectangle would not.
    const std::uint16_t rop2 = FRop2;
    if (rop2 != R2_COPYPEN)
        SetRop2(R2_COPYPEN);
    FOut.Simple(META_RECTANGLE, {bottom + 1, right + 1, top, left});
    if (rop2 != R2_COPYPEN)
        SetRop2(rop2);
}

void TWmfListWriter::SetRop2(std::uint16_t mode)
{
    FOut.Simple(META_SETROP2, {mode});
    FRop2 = mode;
}

void TWmfListWriter::BezierPath(const QPoint *points, int count, bool fill)
{
    QPainterPath path(points[0]);
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    path.closeSubpath();
    std::vector<QPoint> flat;
    for (const QPolygonF &polygon : path.toSubpathPolygons())
        for (const QPointF &p : polygon) {
            const QPoint q(static_cast<int>(std::lrint(p.x())), static_cast<int>(std::lrint(p.y())));
            if (flat.empty() || flat.back() != q)
                flat.push_back(q);
        }
    if (flat.size() < 2)
        return;
    if (fill) {
        Polygon(flat.data(), static_cast<int>(flat.size()));
        return;
    }
    if (flat.back() != flat.front())
        flat.push_back(flat.front());
    Polyline(flat.data(), static_cast<int>(flat.size()));
}

// The list's font again with another character set, selected in place of
// the font in use.
void TWmfListWriter::SelectCharset(std::uint8_t charset)
{
    if (charset == FCharset)
        return;
    static const TCanvasFont defaultFont;
    const int slot = FObjects.Create();
    CreateFont(FFont ? *FFont : defaultFont, charset);
    ReplaceObject(FCurrentFont, slot);
    FCharset = charset;
}

// The character set whose code page holds the most of text's characters,
// Windows-1252 first, so that a reader shows Greek, Cyrillic or Central
// European letters as themselves; characters none holds are written as "?".
const TCharsetPage &CharsetFor(const QString &text)
{
    const TCharsetPage *best = &CharsetPages[0];
    qsizetype bestLost = -1;
    const QList<uint> characters = text.toUcs4();
    for (const TCharsetPage &page : CharsetPages) {
        qsizetype lost = 0;
        for (const uint c : characters)
            if (CodePages::ByteOf(c, page.CodePage) < 0)
                ++lost;
        if (bestLost < 0 || lost < bestLost) {
            best = &page;
            bestLost = lost;
        }
        if (lost == 0)
            break;
    }
    return *best;
}

void TWmfListWriter::Text(QPoint at, const QString &text)
{
    const TCharsetPage &page = CharsetFor(text);
    QByteArray bytes = CodePages::Encode(text, page.CodePage);
    if (bytes.isEmpty())
        return;
    SelectCharset(page.Charset);
    bytes.truncate(MaxCount);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    const std::uint32_t stringWords = (length + 1) / 2;
    FOut.Begin(META_TEXTOUT, 1 + stringWords + 2);
    FOut.Short(static_cast<std::int16_t>(length));
    FOut.Bytes(bytes, static_cast<int>(2 * stringWords));
    FOut.Coord(at.y());
    FOut.Coord(at.x());
}

void TWmfListWriter::WriteRecord(const TDrawRecord &record)
{
    const QPoint *p = record.Op >= TDrawOp::Line ? FList.PointsOf(record) : nullptr;
    const int count = static_cast<int>(record.Count);
    switch (record.Op) {
    case TDrawOp::Pen: {
        const TCanvasPen &pen = FList.Pens[record.First];
        const int slot = FObjects.Create();
        CreatePen(static_cast<std::uint16_t>(pen.Style), pen.Width, pen.Color);
        ReplaceObject(FCurrentPen, slot);
        FSelectedPen = slot;
        break;
    }
    case TDrawOp::Brush: {
        const int slot = FObjects.Create();
        CreateBrush(FList.Brushes[record.First]);
        ReplaceObject(FCurrentBrush, slot);
        break;
    }
    case TDrawOp::Font: {
        const TCanvasFont &font = FList.Fonts[record.First];
        const int slot = FObjects.Create();
        CreateFont(font, ANSI_CHARSET);
        ReplaceObject(FCurrentFont, slot);
        FFont = &font;
        FCharset = ANSI_CHARSET;
        const std::uint32_t color = ColorRefOf(font.Font.Color);
        if (!FTextColorSet || color != FTextColor) {
            FOut.ColorRecord(META_SETTEXTCOLOR, font.Font.Color);
            FTextColor = color;
            FTextColorSet = true;
        }
        break;
    }
    case TDrawOp::BkMode:
        FOut.Simple(META_SETBKMODE, {static_cast<int>(record.First)});
        break;
    case TDrawOp::BkColor:
        FOut.ColorRecord(META_SETBKCOLOR, static_cast<TColor>(record.First));
        break;
    case TDrawOp::TextAlign:
        FOut.Simple(META_SETTEXTALIGN, {static_cast<int>(record.First)});
        break;
    case TDrawOp::Rop2:
        SetRop2(static_cast<std::uint16_t>(record.First));
        break;
    case TDrawOp::Line:
        Line(p);
        break;
    case TDrawOp::Polyline:
        Polyline(p, count);
        break;
    case TDrawOp::Polygon:
        Polygon(p, count);
        break;
    case TDrawOp::Rectangle:
        UseCurrentPen();
        FOut.Simple(META_RECTANGLE, {p[1].y(), p[1].x(), p[0].y(), p[0].x()});
        break;
    case TDrawOp::FillRect:
        FillRect(p);
        break;
    case TDrawOp::RoundRect:
        UseCurrentPen();
        FOut.Simple(META_ROUNDRECT, {p[2].y(), p[2].x(), p[1].y(), p[1].x(), p[0].y(), p[0].x()});
        break;
    case TDrawOp::Ellipse:
        UseCurrentPen();
        FOut.Simple(META_ELLIPSE, {p[1].y(), p[1].x(), p[0].y(), p[0].x()});
        break;
    case TDrawOp::Arc:
        UseCurrentPen();
        // End point first, then start point, then the rectangle bottom-up:
        // the parameters are stored in the reverse of the call's order.
        FOut.Simple(META_ARC, {p[3].y(), p[3].x(), p[2].y(), p[2].x(), p[1].y(), p[1].x(), p[0].y(), p[0].x()});
        break;
    case TDrawOp::BezierPath:
        BezierPath(p, count, (record.Flags & 1) != 0);
        break;
    case TDrawOp::Text:
        Text(FList.Points[record.First], FList.Texts[record.Count]);
        break;
    }
}

QByteArray TWmfListWriter::Write()
{
    const int width = std::max(1, FList.Width);
    const int height = std::max(1, FList.Height);
    FOut.Simple(META_SETWINDOWORG, {0, 0});
    FOut.Simple(META_SETWINDOWEXT, {height, width});
    FOut.Simple(META_SETPOLYFILLMODE, {ALTERNATE});
    for (const TDrawRecord &record : FList.Records)
        WriteRecord(record);
    FOut.Begin(META_EOF, 0);

    TWmfRecords head;
    // Placeable header: key, metafile handle (0 in a file), bounding box in
    // units of 1/96 inch, units per inch, reserved, checksum of the ten
    // words before it.
    head.Dword(PlaceableKey);
    head.Short(0);
    head.Short(0);
    head.Short(0);
    head.Coord(width);
    head.Coord(height);
    head.Word(UnitsPerInch);
    head.Dword(0);
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(head.Data()[2 * i])
                                               | (static_cast<std::uint8_t>(head.Data()[2 * i + 1]) << 8));
    head.Word(checksum);
    // Metafile header: sizes in words, the file size counting this header
    // and every record but not the placeable header.
    const auto fileWords = static_cast<std::uint32_t>(HeaderWords + FOut.Data().size() / 2);
    head.Word(MemoryMetafile);
    head.Word(HeaderWords);
    head.Word(Version300);
    head.Dword(fileWords);
    head.Word(static_cast<std::uint16_t>(FObjects.Size()));
    head.Dword(FOut.MaxRecordWords());
    head.Word(0);
    return head.Data() + FOut.Data();
}

} // namespace

QByteArray TWmfWriter::Write(const TDisplayList &List)
{
    return TWmfListWriter(List).Write();
}

void TWmfWriter::SaveToFile(const TDisplayList &List, const QString &FileName)
{
    const QByteArray bytes = Write(List);
    TDRVFileStream out(FileName, fmCreate);
    WriteAll(out, bytes.constData(), bytes.size(), FileName);
    out.Commit();
}
