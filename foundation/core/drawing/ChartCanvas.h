#pragma once

#include "values/DRVFont.h"
#include "values/WinColor.h"

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

// The drawing surface of the charts. A chart draws once on a TChartCanvas,
// which records what it is asked to draw as a display list in device pixels
// (Y grows downwards); players then draw the list on any QPainter device or
// write it as an enhanced or a plain Windows metafile. The canvas keeps the
// drawing state of a Windows device context (pen, brush, font, background
// mode and colour, text alignment, raster operation) and records a state
// change only when a drawing call needs it and the state differs from the
// one last recorded. How a record is drawn (which edges a rectangle covers,
// how hatches and raster operations look) is the players' business.

// Pen styles in the order of the stored values.
enum TPenStyle : std::uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
};

// Brush styles in the order of the stored values; a hatched style's
// Windows hatch index is the style minus 2.
enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross,
};

constexpr int BrushHatchIndex(TBrushStyle style) { return static_cast<int>(style) - 2; }
constexpr bool IsHatchStyle(TBrushStyle style) { return style >= bsHorizontal; }

// Background modes with their Windows values.
enum TBkMode : std::uint8_t {
    bkTransparent = 1,
    bkOpaque = 2,
};

// Text alignment flags with their Windows values: one horizontal choice
// (left, right, centre) or'ed with one vertical (top, bottom, baseline).
enum TTextAlignFlag : std::uint32_t {
    taLeft = 0,
    taRight = 2,
    taCenter = 6,
    taTop = 0,
    taBottom = 8,
    taBaseline = 24,
};
constexpr std::uint32_t TextAlignHorizontalMask = 6;
constexpr std::uint32_t TextAlignVerticalMask = 24;

// Raster operations (binary, with their Windows values) that the charts use.
enum TRop2 : std::uint8_t {
    R2_NOT = 6,       // the inverse of what is under the pen
    R2_COPYPEN = 13,  // the pen's colour
};

// A rectangle by its edges, as the charts compute them. Right and Bottom are
// the edges as given; whether a player covers them is the player's rule.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect &) const = default;
};

struct TCanvasPen
{
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;

    bool operator==(const TCanvasPen &) const = default;
};

struct TCanvasBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;

    bool operator==(const TCanvasBrush &) const = default;
};

// A font in points (Font.Size) with its escapement and orientation in tenths
// of a degree, anticlockwise. It is drawn at the canvas's pixels per inch:
// its height in pixels is MulDiv(Size, PixelsPerInch, 72).
struct TCanvasFont
{
    TDRVFont Font;
    int Escapement = 0;
    int Orientation = 0;

    bool operator==(const TCanvasFont &) const = default;
};

enum class TDrawOp : std::uint8_t {
    // State. First holds the table index (pen, brush, font) or the value.
    Pen,
    Brush,
    Font,
    BkMode,
    BkColor,
    TextAlign,
    Rop2,
    // Shapes. First is the index of the first point in Points, Count the
    // number of points.
    Line,       // 2 points: from, to (the end point itself is not drawn)
    Polyline,   // Count points, not closed
    Polygon,    // Count points, closed and filled with the brush
    Rectangle,  // 2 points: (Left, Top), (Right, Bottom)
    FillRect,   // 2 points: filled with the brush, no outline
    RoundRect,  // 3 points: (Left, Top), (Right, Bottom), (corner width, corner height)
    Ellipse,    // 2 points: the bounding rectangle
    Arc,        // 4 points: the bounding rectangle, the start and the end
                // radial points; drawn anticlockwise from start to end
    BezierPath, // 3n + 1 points of a closed poly-Bezier path; Flags 1 when
                // it is filled with the brush as well as stroked
    // Text. First is the index of its reference point in Points, Count the
    // index of its text in Texts.
    Text,
};

struct TDrawRecord
{
    TDrawOp Op = TDrawOp::Pen;
    std::uint8_t Flags = 0;
    std::uint32_t First = 0;
    std::uint32_t Count = 0;

    bool operator==(const TDrawRecord &) const = default;
};

// What a canvas recorded. Width and Height are the size of the picture
// (the render size); PixelsPerInch the resolution its fonts were measured at.
struct TDisplayList
{
    int Width = 0;
    int Height = 0;
    int PixelsPerInch = 96;
    std::vector<TDrawRecord> Records;
    std::vector<QPoint> Points;
    std::vector<TCanvasPen> Pens;
    std::vector<TCanvasBrush> Brushes;
    std::vector<TCanvasFont> Fonts;
    std::vector<QString> Texts;

    void Clear();
    bool IsEmpty() const { return Records.empty(); }
    // Bytes held by the list's storage (capacity, not size).
    std::size_t MemoryBytes() const;
    // The points of a shape or text record.
    const QPoint *PointsOf(const TDrawRecord &record) const { return Points.data() + record.First; }
};

// Pixel height of a font of the given point size at a resolution: the
// Windows MulDiv, rounded half away from zero.
int FontPixelHeight(int points, int pixelsPerInch);
// The QFont a player or a measurement uses for a canvas font at a
// resolution: face, style and pixel height; escapement is the player's.
QFont CanvasQFont(const TCanvasFont &font, int pixelsPerInch);

class TChartCanvas
{
public:
    explicit TChartCanvas(int pixelsPerInch = 96);

    // The picture's size, carried by the list to the players.
    void SetSize(int width, int height);
    int PixelsPerInch() const { return FList.PixelsPerInch; }
    // Changes the resolution that fonts are measured and drawn at.
    void SetPixelsPerInch(int pixelsPerInch);

    // State. Setting the brush also sets the background the way the
    // class library's canvas does when it selects a brush: a solid brush
    // makes the background opaque in the brush colour, any other style makes
    // it transparent in the complement of the brush colour. SetBkMode and
    // SetBkColor afterwards change that until the brush is set again.
    const TCanvasPen &Pen() const { return FPen; }
    void SetPen(const TCanvasPen &pen) { FPen = pen; }
    void SetPenColor(TColor color) { FPen.Color = color; }
    void SetPenStyle(TPenStyle style) { FPen.Style = style; }
    void SetPenWidth(int width) { FPen.Width = width; }
    const TCanvasBrush &Brush() const { return FBrush; }
    void SetBrush(const TCanvasBrush &brush);
    void SetBrushColor(TColor color);
    void SetBrushStyle(TBrushStyle style);
    const TCanvasFont &Font() const { return FFont; }
    void SetFont(const TCanvasFont &font) { FFont = font; }
    TBkMode BkMode() const { return FBkMode; }
    void SetBkMode(TBkMode mode) { FBkMode = mode; }
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor color) { FBkColor = color; }
    std::uint32_t TextAlign() const { return FTextAlign; }
    void SetTextAlign(std::uint32_t align) { FTextAlign = align; }
    TRop2 Rop2() const { return FRop2; }
    void SetRop2(TRop2 mode) { FRop2 = mode; }

    // Drawing, in device pixels.
    QPoint PenPos() const { return FPenPos; }
    void MoveTo(int x, int y) { FPenPos = QPoint(x, y); }
    void LineTo(int x, int y);
    void Polyline(const QPoint *points, int count);
    void Polygon(const QPoint *points, int count);
    void Rectangle(const TRect &rect);
    void FillRect(const TRect &rect);
    void RoundRect(const TRect &rect, int cornerWidth, int cornerHeight);
    void Ellipse(const TRect &rect);
    void Arc(const TRect &rect, QPoint start, QPoint end);
    // A closed poly-Bezier path (3n + 1 points): stroked, and filled as well
    // when fill is true.
    void BezierPath(const QPoint *points, int count, bool fill);
    // Text at (x, y) as the text alignment places it, turned by the font's
    // escapement.
    void TextOut(int x, int y, const QString &text);
    // Single-line text placed in a rectangle by flags (TTextRectFlag); an
    // "&" is a prefix character as in a menu caption: "&&" draws one "&",
    // a single "&" is dropped. Recorded as text at its computed place.
    void TextRect(const TRect &rect, const QString &text, unsigned flags);

    // Measurements of the current font at the canvas's resolution.
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    QSize TextExtent(const QString &text) const;

    const TDisplayList &List() const { return FList; }
    // Hands the list over and starts an empty one at the same resolution.
    TDisplayList TakeList();

private:
    void RealizeState(bool needsPen, bool needsBrush, bool needsFont);
    std::uint32_t AddPoints(const QPoint *points, int count);
    void AddShape(TDrawOp op, const QPoint *points, int count, std::uint8_t flags = 0);
    void AddState(TDrawOp op, std::uint32_t value);

    TDisplayList FList;
    TCanvasPen FPen;
    TCanvasBrush FBrush;
    TCanvasFont FFont;
    TBkMode FBkMode = bkOpaque;
    TColor FBkColor = clWhite;
    std::uint32_t FTextAlign = taLeft | taTop;
    TRop2 FRop2 = R2_COPYPEN;
    QPoint FPenPos;

    // The state last written to the list; nothing is written before the
    // first drawing call.
    bool FRecordedAny = false;
    TCanvasPen FRecordedPen;
    TCanvasBrush FRecordedBrush;
    TCanvasFont FRecordedFont;
    TBkMode FRecordedBkMode = bkOpaque;
    TColor FRecordedBkColor = clWhite;
    std::uint32_t FRecordedTextAlign = taLeft | taTop;
    TRop2 FRecordedRop2 = R2_COPYPEN;
};

// Placement flags of TChartCanvas::TextRect.
enum TTextRectFlag : unsigned {
    trLeft = 0,
    trCenter = 1,
    trRight = 2,
    trTop = 0,
    trVCenter = 4,
    trBottom = 8,
};
