#include "drawing/EmfWriter.h"

#include "base/VexExceptions.h"
#include "storage/FileStream.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

// Record layouts and values from the published enhanced metafile format
// ([MS-EMF]); every field is little-endian and every record a multiple of
// four bytes long.
namespace EmfFormat {

enum TRecordType : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_EOF = 14,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_LINETO = 54,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
};

constexpr std::uint32_t HeaderSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t HeaderVersion = 0x00010000;
// The header with both of its extensions (pixel format, micrometres); the
// description follows it.
constexpr std::uint32_t HeaderFixedSize = 108;

// Stock objects, selected by these indices without being created.
constexpr std::uint32_t StockBlackPen = 0x80000007;
constexpr std::uint32_t StockNullPen = 0x80000008;

constexpr std::uint32_t BrushSolid = 0;
constexpr std::uint32_t BrushNull = 1;
constexpr std::uint32_t BrushHatched = 2;

constexpr std::uint32_t PolyFillAlternate = 1;
constexpr std::uint32_t GraphicsModeCompatible = 1;

constexpr std::int32_t WeightNormal = 400;
constexpr std::int32_t WeightBold = 700;
constexpr std::uint8_t DefaultCharSet = 1;
constexpr int FaceNameChars = 32;    // with its terminating zero
constexpr int FullNameChars = 64;
constexpr int StyleNameChars = 32;

// The reference device of the header: 1920 x 1440 pixels on 508 x 381 mm,
// exactly 96 pixels per inch, which the frame is measured at.
constexpr std::int32_t ReferenceDpi = 96;
constexpr std::int32_t DevicePixelsX = 1920;
constexpr std::int32_t DevicePixelsY = 1440;
constexpr std::int32_t DeviceMillimetresX = DevicePixelsX * 254 / (ReferenceDpi * 10);
constexpr std::int32_t DeviceMillimetresY = DevicePixelsY * 254 / (ReferenceDpi * 10);
static_assert(DeviceMillimetresX * ReferenceDpi * 10 == DevicePixelsX * 254);
static_assert(DeviceMillimetresY * ReferenceDpi * 10 == DevicePixelsY * 254);

// Application and picture name, each ending in a zero, and a closing zero.
constexpr char16_t Description[] = u"Vexlor\0Vexlor\0";
constexpr std::uint32_t DescriptionChars = sizeof(Description) / sizeof(char16_t);

// Appends records to a metafile's bytes.
class TEmfStream
{
public:
    QByteArray Bytes;
    std::uint32_t Records = 0;

    void U8(std::uint8_t value) { Bytes.append(static_cast<char>(value)); }
    void U16(std::uint16_t value)
    {
        char raw[2];
        qToLittleEndian(value, raw);
        Bytes.append(raw, 2);
    }
    void U32(std::uint32_t value)
    {
        char raw[4];
        qToLittleEndian(value, raw);
        Bytes.append(raw, 4);
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    void F32(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void Point(QPoint p)
    {
        I32(p.x());
        I32(p.y());
    }
    void Rect(int left, int top, int right, int bottom)
    {
        I32(left);
        I32(top);
        I32(right);
        I32(bottom);
    }
    void Zeros(qsizetype count) { Bytes.append(count, '\0'); }
    // Makes room for count more bytes and returns where they start.
    char *Grow(qsizetype count)
    {
        const qsizetype at = Bytes.size();
        Bytes.resize(at + count);
        return Bytes.data() + at;
    }
    void Pad() { Zeros((4 - Bytes.size() % 4) % 4); }

    // Starts a record; its size is written by End.
    qsizetype Begin(TRecordType type)
    {
        const qsizetype start = Bytes.size();
        U32(type);
        U32(0);
        return start;
    }
    void End(qsizetype start)
    {
        Pad();
        const qsizetype size = Bytes.size() - start;
        if (size > std::numeric_limits<std::uint32_t>::max())
            throw EStreamError(QStringLiteral("The picture is too large for an enhanced metafile."));
        PatchU32(start + 4, static_cast<std::uint32_t>(size));
        ++Records;
    }
    void PatchU32(qsizetype at, std::uint32_t value) { qToLittleEndian(value, Bytes.data() + at); }
    void PatchU16(qsizetype at, std::uint16_t value) { qToLittleEndian(value, Bytes.data() + at); }

    void Simple(TRecordType type)
    {
        End(Begin(type));
    }
    void WithU32(TRecordType type, std::uint32_t value)
    {
        const qsizetype start = Begin(type);
        U32(value);
        End(start);
    }
};

// The inclusive bounding rectangle of points.
struct TBounds
{
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
};

TBounds BoundsOf(const QPoint *points, std::uint32_t count)
{
    if (count == 0)
        return TBounds();
    TBounds b{points[0].x(), points[0].y(), points[0].x(), points[0].y()};
    for (std::uint32_t i = 1; i < count; ++i) {
        b.Left = std::min(b.Left, points[i].x());
        b.Top = std::min(b.Top, points[i].y());
        b.Right = std::max(b.Right, points[i].x());
        b.Bottom = std::max(b.Bottom, points[i].y());
    }
    return b;
}

bool FitsIn16Bits(const TBounds &b)
{
    constexpr int lo = std::numeric_limits<std::int16_t>::min();
    constexpr int hi = std::numeric_limits<std::int16_t>::max();
    return b.Left >= lo && b.Top >= lo && b.Right <= hi && b.Bottom <= hi;
}

// A colour value as a COLORREF: system colours (their codes or the
// complements of them) resolved in the default palette, as the players draw
// them.
std::uint32_t ColorRef(TColor value)
{
    const QColor color = WinColorToQColor(value, QPalette());
    if (color.isValid())
        return static_cast<std::uint32_t>(QColorToWinColor(color));
    return static_cast<std::uint32_t>(value) & 0x00FFFFFFu;
}

// UTF-16 code units of a name in a fixed field, cut to leave the closing zero.
void FixedName(TEmfStream &out, const QString &name, int chars)
{
    const qsizetype used = std::min<qsizetype>(name.size(), chars - 1);
    for (qsizetype i = 0; i < used; ++i)
        out.U16(name[i].unicode());
    out.Zeros(2 * (chars - used));
}

class TEmfRecorder
{
public:
    explicit TEmfRecorder(const TDisplayList &list) : FList(list) {}
    QByteArray Write();

private:
    void Header();
    void Eof();
    void Play(const TDrawRecord &record);

    std::uint32_t AllocateHandle();
    // Selects a newly created object in place of the one held in slot, which
    // is then deleted.
    void Replace(std::uint32_t &slot, std::uint32_t created);
    void SelectPen(const TCanvasPen &pen);
    void SelectBrush(const TCanvasBrush &brush);
    void SelectFont(const TCanvasFont &font);
    void SetRop2(std::uint32_t mode);

    void MoveTo(QPoint p);
    void Poly(TRecordType type16, TRecordType type32, const QPoint *points, std::uint32_t count);
    void BoxRecord(TRecordType type, int left, int top, int right, int bottom);
    void RoundRect(const QPoint *points);
    void Arc(const QPoint *points);
    void FillRect(const QPoint *points);
    void BezierPath(const QPoint *points, std::uint32_t count, bool fill);
    void Text(QPoint at, const QString &text);
    std::vector<std::uint32_t> AdvanceWidths(const QString &text) const;

    const TDisplayList &FList;
    TEmfStream FOut;
    std::vector<bool> FHandleUsed{true}; // index 0 is the metafile itself
    std::uint32_t FPenHandle = 0;
    std::uint32_t FBrushHandle = 0;
    std::uint32_t FFontHandle = 0;
    std::optional<TCanvasFont> FFont;
    std::optional<std::uint32_t> FTextColor;
    std::uint32_t FRop2 = R2_COPYPEN;
    std::optional<QPoint> FCurrentPosition;
};

QByteArray TEmfRecorder::Write()
{
    Header();
    // Written once, so that no reader falls back to a winding rule of its own.
    FOut.WithU32(EMR_SETPOLYFILLMODE, PolyFillAlternate);
    for (const TDrawRecord &record : FList.Records)
        Play(record);
    Eof();

    const qsizetype size = FOut.Bytes.size();
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw EStreamError(QStringLiteral("The picture is too large for an enhanced metafile."));
    // The header's byte, record and handle counts (offsets 48, 52 and 56).
    FOut.PatchU32(48, static_cast<std::uint32_t>(size));
    FOut.PatchU32(52, FOut.Records);
    FOut.PatchU16(56, static_cast<std::uint16_t>(FHandleUsed.size()));
    return std::move(FOut.Bytes);
}

void TEmfRecorder::Header()
{
    const qsizetype start = FOut.Begin(EMR_HEADER);
    // Bounds: the picture in device pixels, inclusive.
    FOut.Rect(0, 0, FList.Width - 1, FList.Height - 1);
    // Frame: the picture's size in 0.01 mm at 96 pixels per inch.
    const auto hundredthsOfMm = [](int pixels) {
        return static_cast<std::int32_t>(std::lround(static_cast<double>(pixels) * 2540.0 / ReferenceDpi));
    };
    FOut.Rect(0, 0, hundredthsOfMm(FList.Width), hundredthsOfMm(FList.Height));
    FOut.U32(HeaderSignature);
    FOut.U32(HeaderVersion);
    FOut.U32(0); // bytes, patched
    FOut.U32(0); // records, patched
    FOut.U16(0); // handles, patched
    FOut.U16(0); // reserved
    FOut.U32(DescriptionChars);
    FOut.U32(HeaderFixedSize);
    FOut.U32(0); // palette entries
    FOut.I32(DevicePixelsX);
    FOut.I32(DevicePixelsY);
    FOut.I32(DeviceMillimetresX);
    FOut.I32(DeviceMillimetresY);
    FOut.U32(0); // pixel format size
    FOut.U32(0); // pixel format offset
    FOut.U32(0); // no OpenGL records
    FOut.I32(DeviceMillimetresX * 1000);
    FOut.I32(DeviceMillimetresY * 1000);
    Q_ASSERT(FOut.Bytes.size() - start == HeaderFixedSize);
    for (char16_t c : Description)
        FOut.U16(c);
    FOut.End(start);
}

void TEmfRecorder::Eof()
{
    const qsizetype start = FOut.Begin(EMR_EOF);
    FOut.U32(0);  // palette entries
    FOut.U32(16); // where they would start
    FOut.U32(20); // this record's size, repeated
    FOut.End(start);
}

std::uint32_t TEmfRecorder::AllocateHandle()
{
    const auto free = std::find(FHandleUsed.begin(), FHandleUsed.end(), false);
    const auto index = static_cast<std::uint32_t>(free - FHandleUsed.begin());
    if (free == FHandleUsed.end())
        FHandleUsed.push_back(true);
    else
        *free = true;
    return index;
}

void TEmfRecorder::Replace(std::uint32_t &slot, std::uint32_t created)
{
    FOut.WithU32(EMR_SELECTOBJECT, created);
    if (slot != 0) {
        FOut.WithU32(EMR_DELETEOBJECT, slot);
        FHandleUsed[slot] = false;
    }
    slot = created;
}

void TEmfRecorder::SelectPen(const TCanvasPen &pen)
{
    const std::uint32_t handle = AllocateHandle();
    const qsizetype start = FOut.Begin(EMR_CREATEPEN);
    FOut.U32(handle);
    FOut.U32(pen.Style);
    FOut.I32(std::max(0, pen.Width));
    FOut.I32(0);
    FOut.U32(ColorRef(pen.Color));
    FOut.End(start);
    Replace(FPenHandle, handle);
}

void TEmfRecorder::SelectBrush(const TCanvasBrush &brush)
{
    const std::uint32_t handle = AllocateHandle();
    const qsizetype start = FOut.Begin(EMR_CREATEBRUSHINDIRECT);
    FOut.U32(handle);
    if (IsHatchStyle(brush.Style)) {
        FOut.U32(BrushHatched);
        FOut.U32(ColorRef(brush.Color));
        FOut.U32(static_cast<std::uint32_t>(BrushHatchIndex(brush.Style)));
    } else {
        FOut.U32(brush.Style == bsClear ? BrushNull : BrushSolid);
        FOut.U32(ColorRef(brush.Color));
        FOut.U32(0);
    }
    FOut.End(start);
    Replace(FBrushHandle, handle);
}

void TEmfRecorder::SelectFont(const TCanvasFont &font)
{
    const std::uint32_t handle = AllocateHandle();
    const qsizetype start = FOut.Begin(EMR_EXTCREATEFONTINDIRECTW);
    FOut.U32(handle);
    // The logical font: a negative height asks for that character height in
    // pixels, as the charts measured it.
    FOut.I32(-FontPixelHeight(font.Font.Size, FList.PixelsPerInch));
    FOut.I32(0);
    FOut.I32(font.Escapement);
    FOut.I32(font.Orientation);
    FOut.I32((font.Font.Style & fsBold) ? WeightBold : WeightNormal);
    FOut.U8((font.Font.Style & fsItalic) ? 1 : 0);
    FOut.U8((font.Font.Style & fsUnderline) ? 1 : 0);
    FOut.U8((font.Font.Style & fsStrikeOut) ? 1 : 0);
    FOut.U8(DefaultCharSet);
    FOut.Zeros(4); // output and clip precision, quality, pitch and family: defaults
    FixedName(FOut, font.Font.Name, FaceNameChars);
    // The panose extension of the logical font: full and style name, then
    // version, style size, match, reserved, vendor, culture and the
    // ten-byte panose number (all zero: any), padded to four bytes.
    FixedName(FOut, font.Font.Name, FullNameChars);
    FixedName(FOut, QString(), StyleNameChars);
    FOut.Zeros(6 * 4 + 10 + 2);
    FOut.End(start);
    Replace(FFontHandle, handle);

    FFont = font;
    const std::uint32_t color = ColorRef(font.Font.Color);
    if (FTextColor != color) {
        FOut.WithU32(EMR_SETTEXTCOLOR, color);
        FTextColor = color;
    }
}

void TEmfRecorder::SetRop2(std::uint32_t mode)
{
    FOut.WithU32(EMR_SETROP2, mode);
    FRop2 = mode;
}

void TEmfRecorder::MoveTo(QPoint p)
{
    if (FCurrentPosition == p)
        return;
    const qsizetype start = FOut.Begin(EMR_MOVETOEX);
    FOut.Point(p);
    FOut.End(start);
    FCurrentPosition = p;
}

// The record of a shape's points, written in one piece: the charts write a
// record like this for every symbol, so it is the one that must be fast.
void TEmfRecorder::Poly(TRecordType type16, TRecordType type32, const QPoint *points, std::uint32_t count)
{
    const TBounds b = BoundsOf(points, count);
    const bool small = FitsIn16Bits(b);
    // Type, size, bounds and count, then the points; a multiple of four.
    const std::uint64_t size = 28ull + (small ? 4ull : 8ull) * count;
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw EStreamError(QStringLiteral("The picture is too large for an enhanced metafile."));
    char *out = FOut.Grow(static_cast<qsizetype>(size));
    const auto put32 = [&out](std::int32_t value) {
        qToLittleEndian(value, out);
        out += 4;
    };
    const auto put16 = [&out](int value) {
        qToLittleEndian(static_cast<std::int16_t>(value), out);
        out += 2;
    };
    put32(static_cast<std::int32_t>(small ? type16 : type32));
    put32(static_cast<std::int32_t>(size));
    put32(b.Left);
    put32(b.Top);
    put32(b.Right);
    put32(b.Bottom);
    put32(static_cast<std::int32_t>(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        if (small) {
            put16(points[i].x());
            put16(points[i].y());
        } else {
            put32(points[i].x());
            put32(points[i].y());
        }
    }
    ++FOut.Records;
}

void TEmfRecorder::BoxRecord(TRecordType type, int left, int top, int right, int bottom)
{
    const qsizetype start = FOut.Begin(type);
    FOut.Rect(left, top, right, bottom);
    FOut.End(start);
}

void TEmfRecorder::RoundRect(const QPoint *points)
{
    const qsizetype start = FOut.Begin(EMR_ROUNDRECT);
    FOut.Rect(points[0].x(), points[0].y(), points[1].x(), points[1].y());
    FOut.Point(points[2]);
    FOut.End(start);
}

void TEmfRecorder::Arc(const QPoint *points)
{
    const qsizetype start = FOut.Begin(EMR_ARC);
    FOut.Rect(points[0].x(), points[0].y(), points[1].x(), points[1].y());
    FOut.Point(points[2]);
    FOut.Point(points[3]);
    FOut.End(start);
}

// A filled rectangle without an outline covers the pixels from its left and
// top edges up to, not including, its right and bottom edges. A metafile has
// no such record short of a region or a blit, so it becomes a rectangle drawn
// with the null pen, which leaves out one more column and row than the
// outlined one: hence the edges one further out. Filling ignores the raster
// operation, which the rectangle would not.
void TEmfRecorder::FillRect(const QPoint *points)
{
    const int left = std::min(points[0].x(), points[1].x());
    const int right = std::max(points[0].x(), points[1].x());
    const int top = std::min(points[0].y(), points[1].y());
    const int bottom = std::max(points[0].y(), points[1].y());
    if (left == right || top == bottom)
        return;
    const std::uint32_t rop2 = FRop2;
    if (rop2 != R2_COPYPEN)
        SetRop2(R2_COPYPEN);
    FOut.WithU32(EMR_SELECTOBJECT, StockNullPen);
    BoxRecord(EMR_RECTANGLE, left, top, right + 1, bottom + 1);
    FOut.WithU32(EMR_SELECTOBJECT, FPenHandle != 0 ? FPenHandle : StockBlackPen);
    if (rop2 != R2_COPYPEN)
        SetRop2(rop2);
}

void TEmfRecorder::BezierPath(const QPoint *points, std::uint32_t count, bool fill)
{
    FOut.Simple(EMR_BEGINPATH);
    Poly(EMR_POLYBEZIER16, EMR_POLYBEZIER, points, count);
    FOut.Simple(EMR_CLOSEFIGURE);
    FOut.Simple(EMR_ENDPATH);
    const TBounds b = BoundsOf(points, count);
    const qsizetype start = FOut.Begin(fill ? EMR_STROKEANDFILLPATH : EMR_STROKEPATH);
    FOut.Rect(b.Left, b.Top, b.Right, b.Bottom);
    FOut.End(start);
}

// Each character's advance in whole pixels, taken as differences of the
// rounded advances of the growing text so that the rounding does not add up
// along a line (and kerning is kept). The second half of a surrogate pair
// advances nothing; its first half carries the character's advance.
std::vector<std::uint32_t> TEmfRecorder::AdvanceWidths(const QString &text) const
{
    std::vector<std::uint32_t> widths(static_cast<std::size_t>(text.size()), 0);
    if (!FFont)
        return widths;
    const QFontMetricsF metrics(CanvasQFont(*FFont, FList.PixelsPerInch));
    long previous = 0;
    qsizetype charStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            continue;
        const long reached = std::lround(metrics.horizontalAdvance(text.left(i + 1)));
        widths[static_cast<std::size_t>(charStart)] = static_cast<std::uint32_t>(std::max(0L, reached - previous));
        previous = std::max(previous, reached);
        charStart = i + 1;
    }
    return widths;
}

void TEmfRecorder::Text(QPoint at, const QString &text)
{
    if (text.isEmpty())
        return;
    const auto chars = static_cast<std::uint32_t>(text.size());
    // Fixed part: record header 8, bounds 16, graphics mode and scales 12,
    // then reference point 8, count 4, string offset 4, options 4,
    // rectangle 16 and advances offset 4.
    constexpr std::uint32_t fixedSize = 76;
    const std::uint64_t stringBytes = (2ull * chars + 3) / 4 * 4;
    if (fixedSize + stringBytes + 4ull * chars > std::numeric_limits<std::uint32_t>::max())
        throw EStreamError(QStringLiteral("The picture is too large for an enhanced metafile."));

    const qsizetype start = FOut.Begin(EMR_EXTTEXTOUTW);
    FOut.Rect(0, 0, -1, -1); // bounds: left to the reader
    FOut.U32(GraphicsModeCompatible);
    // Page units (pixels at the reference resolution) in 0.01 mm.
    FOut.F32(static_cast<float>(2540.0 / ReferenceDpi));
    FOut.F32(static_cast<float>(2540.0 / ReferenceDpi));
    FOut.Point(at);
    FOut.U32(chars);
    FOut.U32(fixedSize);
    FOut.U32(0); // options: neither clipped nor filled
    FOut.Rect(0, 0, -1, -1);
    FOut.U32(static_cast<std::uint32_t>(fixedSize + stringBytes));
    for (const QChar c : text)
        FOut.U16(c.unicode());
    FOut.Pad();
    for (const std::uint32_t width : AdvanceWidths(text))
        FOut.U32(width);
    FOut.End(start);
}

void TEmfRecorder::Play(const TDrawRecord &record)
{
    const QPoint *points = FList.PointsOf(record);
    switch (record.Op) {
    case TDrawOp::Pen:
        SelectPen(FList.Pens[record.First]);
        break;
    case TDrawOp::Brush:
        SelectBrush(FList.Brushes[record.First]);
        break;
    case TDrawOp::Font:
        SelectFont(FList.Fonts[record.First]);
        break;
    case TDrawOp::BkMode:
        FOut.WithU32(EMR_SETBKMODE, record.First);
        break;
    case TDrawOp::BkColor:
        FOut.WithU32(EMR_SETBKCOLOR, ColorRef(static_cast<TColor>(record.First)));
        break;
    case TDrawOp::TextAlign:
        FOut.WithU32(EMR_SETTEXTALIGN, record.First);
        break;
    case TDrawOp::Rop2:
        SetRop2(record.First);
        break;
    case TDrawOp::Line: {
        MoveTo(points[0]);
        const qsizetype start = FOut.Begin(EMR_LINETO);
        FOut.Point(points[1]);
        FOut.End(start);
        FCurrentPosition = points[1];
        break;
    }
    case TDrawOp::Polyline:
        Poly(EMR_POLYLINE16, EMR_POLYLINE, points, record.Count);
        break;
    case TDrawOp::Polygon:
        Poly(EMR_POLYGON16, EMR_POLYGON, points, record.Count);
        break;
    case TDrawOp::Rectangle:
        BoxRecord(EMR_RECTANGLE, points[0].x(), points[0].y(), points[1].x(), points[1].y());
        break;
    case TDrawOp::FillRect:
        FillRect(points);
        break;
    case TDrawOp::RoundRect:
        RoundRect(points);
        break;
    case TDrawOp::Ellipse:
        BoxRecord(EMR_ELLIPSE, points[0].x(), points[0].y(), points[1].x(), points[1].y());
        break;
    case TDrawOp::Arc:
        Arc(points);
        break;
    case TDrawOp::BezierPath:
        BezierPath(points, record.Count, record.Flags & 1);
        break;
    case TDrawOp::Text:
        Text(points[0], FList.Texts[record.Count]);
        break;
    }
}

} // namespace EmfFormat

QByteArray TEmfWriter::Write(const TDisplayList &List)
{
    return EmfFormat::TEmfRecorder(List).Write();
}

void TEmfWriter::SaveToFile(const TDisplayList &List, const QString &FileName)
{
    const QByteArray bytes = Write(List);
    TDRVFileStream out(FileName, fmCreate);
    WriteAll(out, bytes.constData(), bytes.size(), FileName);
    out.Commit();
}
