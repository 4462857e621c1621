#include "drawing/CanvasPlayer.h"
#include "drawing/ChartCanvas.h"
#include "drawing/DrawHelpers.h"
#include "drawing/EmfWriter.h"
#include "drawing/WmfWriter.h"

#include "ExternalTool.h"
#include "PictureCompare.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 240;

// A small chart-like picture with every kind of record the charts write:
// lines, a polyline, a polygon, rectangles, an ellipse, a turned ellipse (a
// Bezier path), a hatch on an opaque background, a filled rectangle, upright
// and turned text, and an inverting line across a bar of its own colour.
TDisplayList RecordTestPicture(bool withGreenBar = true)
{
    TChartCanvas canvas;
    canvas.SetSize(PictureWidth, PictureHeight);
    // The background, as the charts paint it; it also gives the drawing the
    // picture's extent for readers that size the picture by what is drawn.
    canvas.SetBrush(TCanvasBrush{clWhite, bsSolid});
    canvas.FillRect(TRect{0, 0, PictureWidth, PictureHeight});

    // Axes.
    canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
    canvas.MoveTo(30, 10);
    canvas.LineTo(30, 200);
    canvas.LineTo(310, 200);

    // A red polyline of width 2.
    canvas.SetPen(TCanvasPen{0x0000FF, psSolid, 2});
    const QPoint zigzag[] = {{40, 180}, {70, 120}, {100, 160}, {130, 60}, {160, 100}};
    canvas.Polyline(zigzag, 5);

    // A blue triangle with a black outline.
    canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
    canvas.SetBrush(TCanvasBrush{0xFF0000, bsSolid});
    const QPoint triangle[] = {{180, 20}, {230, 20}, {205, 70}};
    canvas.Polygon(triangle, 3);

    // A green bar and a yellow ellipse.
    canvas.SetBrush(TCanvasBrush{0x00C000, bsSolid});
    if (withGreenBar)
        canvas.Rectangle(TRect{40, 20, 70, 90});
    canvas.SetBrush(TCanvasBrush{0x00FFFF, bsSolid});
    canvas.Ellipse(TRect{250, 20, 310, 60});

    // A magenta ellipse turned by 30 degrees.
    canvas.SetBrush(TCanvasBrush{0xFF00FF, bsSolid});
    DrawRotatedEllipse(canvas, TRect{240, 80, 310, 120}, 30);

    // A black diagonal cross hatch on an opaque cyan background.
    canvas.SetBrush(TCanvasBrush{clBlack, bsDiagCross});
    canvas.SetBkMode(bkOpaque);
    canvas.SetBkColor(0xFFFF00);
    canvas.Rectangle(TRect{180, 130, 240, 190});

    // An orange filled rectangle without outline, and a black bar with an
    // inverting line across it that shows white on the bar.
    canvas.SetBrush(TCanvasBrush{0x0080FF, bsSolid});
    canvas.FillRect(TRect{250, 130, 300, 160});
    canvas.SetBrush(TCanvasBrush{clBlack, bsSolid});
    canvas.FillRect(TRect{250, 170, 300, 190});
    canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
    canvas.SetRop2(R2_NOT);
    canvas.MoveTo(245, 180);
    canvas.LineTo(305, 180);
    canvas.SetRop2(R2_COPYPEN);

    // Upright and turned text.
    TCanvasFont font;
    font.Font.Name = QStringLiteral("Liberation Sans");
    font.Font.Size = 12;
    canvas.SetFont(font);
    canvas.SetBrush(TCanvasBrush{clWhite, bsClear});
    canvas.TextOut(60, 205, QStringLiteral("Vexlor 1234"));
    DrawRotatedText(canvas, QStringLiteral("Angle"), 8, 150, 90);
    return canvas.TakeList();
}

QImage PlayToImage(const TDisplayList &list)
{
    QImage image(list.Width, list.Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayDisplayList(list, painter);
    painter.end();
    return image;
}

// Where a written file is kept beside the pictures, for a person to open
// with other readers.
QString ReviewFilePath(const QString &name)
{
    const QString folder = QStringLiteral(VEX_TEST_OUTPUT_DIR "/drawing");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

bool HaveTool(const char *name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// The SVG file rasterised by rsvg-convert at its own size, unscaled, on a
// white page of the given size; a null image when it fails.
QImage RasteriseSvg(const QString &svgFile, int width, int height)
{
    const TToolResult r = RunExternalTool(QStringLiteral("rsvg-convert"),
                                          {QStringLiteral("--page-width"), QString::number(width),
                                           QStringLiteral("--page-height"), QString::number(height),
                                           QStringLiteral("-b"), QStringLiteral("white"), svgFile});
    if (r.ExitCode != 0)
        return {};
    return QImage::fromData(r.Out, "PNG").convertToFormat(QImage::Format_RGB32);
}

// Where two masks differ: red where only the first is drawn, blue where only
// the second, grey where both.
QImage MaskDifference(const QImage &first, const QImage &second)
{
    QImage image(first.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const bool a = first.pixelIndex(x, y) != 0;
            const bool b = second.pixelIndex(x, y) != 0;
            if (a || b)
                image.setPixel(x, y,
                               a && b ? qRgb(190, 190, 190)
                               : a    ? qRgb(255, 0, 0)
                                      : qRgb(0, 0, 255));
        }
    return image;
}

// The mask of pixels drawn in a picture: any channel darker than white by
// more than a quarter, so that a pixel an antialiasing reader half covers
// counts as drawn, as a person sees it.
QImage InkMask(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage mask(rgb.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x];
            if (std::max({255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)}) > 64)
                mask.setPixel(x, y, 1);
        }
    }
    return mask;
}

bool NearMask(const QImage &mask, int x, int y)
{
    for (int yy = std::max(0, y - 1); yy <= std::min(mask.height() - 1, y + 1); ++yy)
        for (int xx = std::max(0, x - 1); xx <= std::min(mask.width() - 1, x + 1); ++xx)
            if (mask.pixelIndex(xx, yy) != 0)
                return true;
    return false;
}

// Intersection over union of two masks of equal size with one pixel of
// tolerance: a pixel of the union agrees when both masks have it, or when
// the mask that lacks it has a pixel next to it. The outside readers draw a
// rectangle's right and bottom edges that the Windows rules leave out, and
// stroke a one-pixel line on the boundary between two pixels (half covering
// both) where our player fills one of them; a shape that is missing, of the
// wrong size or misplaced by two pixels or more still counts against.
double TolerantMaskIoU(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    long long agree = 0;
    long long either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = a.pixelIndex(x, y) != 0;
            const bool inB = b.pixelIndex(x, y) != 0;
            if (!inA && !inB)
                continue;
            ++either;
            agree += (inA && inB) || (inA && NearMask(b, x, y)) || (inB && NearMask(a, x, y));
        }
    return either == 0 ? 1.0 : static_cast<double>(agree) / static_cast<double>(either);
}

// Little-endian fields of a written file; a field past the end of the file
// is a test failure and reads as zero.
template <class T> T FieldAt(const QByteArray &bytes, qsizetype at)
{
    if (at < 0 || at + static_cast<qsizetype>(sizeof(T)) > bytes.size()) {
        ADD_FAILURE() << "a field at " << at << " lies past the end of the file (" << bytes.size()
                      << " bytes)";
        return T(0);
    }
    return qFromLittleEndian<T>(bytes.constData() + at);
}
std::uint32_t U32At(const QByteArray &bytes, qsizetype at)
{
    return FieldAt<std::uint32_t>(bytes, at);
}
std::int32_t I32At(const QByteArray &bytes, qsizetype at)
{
    return FieldAt<std::int32_t>(bytes, at);
}
std::uint16_t U16At(const QByteArray &bytes, qsizetype at)
{
    return FieldAt<std::uint16_t>(bytes, at);
}
std::int16_t I16At(const QByteArray &bytes, qsizetype at)
{
    return FieldAt<std::int16_t>(bytes, at);
}

// ---------------------------------------------------------------- EMF

// Record types and header offsets of the enhanced metafile format, from
// Microsoft's [MS-EMF] (the RecordType enumeration, EMR_HEADER).
constexpr std::uint32_t EMR_HEADER = 1;
constexpr std::uint32_t EMR_POLYBEZIER = 2;
constexpr std::uint32_t EMR_POLYGON = 3;
constexpr std::uint32_t EMR_POLYLINE = 4;
constexpr std::uint32_t EMR_EOF = 14;
constexpr std::uint32_t EMR_SETROP2 = 20;
constexpr std::uint32_t EMR_SELECTOBJECT = 37;
constexpr std::uint32_t EMR_CREATEPEN = 38;
constexpr std::uint32_t EMR_CREATEBRUSHINDIRECT = 39;
constexpr std::uint32_t EMR_DELETEOBJECT = 40;
constexpr std::uint32_t EMR_RECTANGLE = 43;
constexpr std::uint32_t EMR_LINETO = 54;
constexpr std::uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr std::uint32_t EMR_EXTTEXTOUTW = 84;
constexpr std::uint32_t EMR_POLYBEZIER16 = 85;
constexpr std::uint32_t EMR_POLYGON16 = 86;
constexpr std::uint32_t EMR_POLYLINE16 = 87;

struct TEmfRecord
{
    std::uint32_t Type = 0;
    qsizetype Offset = 0;
    std::uint32_t Size = 0;
};

// The records found by walking the file from its start by each record's size;
// a walk that does not end exactly at the EOF record at the end of the file
// is a test failure.
std::vector<TEmfRecord> WalkEmf(const QByteArray &file)
{
    std::vector<TEmfRecord> records;
    qsizetype at = 0;
    while (at + 8 <= file.size()) {
        const TEmfRecord r{U32At(file, at), at, U32At(file, at + 4)};
        EXPECT_GE(r.Size, 8u) << "record at " << at;
        EXPECT_EQ(r.Size % 4, 0u) << "record at " << at;
        if (r.Size < 8 || at + r.Size > file.size()) {
            ADD_FAILURE() << "record at " << at << " runs past the end";
            return records;
        }
        records.push_back(r);
        at += r.Size;
        if (r.Type == EMR_EOF)
            break;
    }
    EXPECT_EQ(at, file.size()) << "the walk ends before the end of the file";
    EXPECT_TRUE(!records.empty() && records.back().Type == EMR_EOF);
    return records;
}

} // namespace

TEST(MetafileWriters, ToleranceOfTheComparisonStillTellsMisdrawnPicturesApart)
{
    // The comparison the outside readers' pictures must pass, applied to our
    // own picture drawn wrongly: it must fail each of these.
    const QImage reference = PlayToImage(RecordTestPicture());
    const QImage referenceMask = InkMask(reference);
    struct TCase
    {
        const char *Name;
        QImage Picture;
    };
    QImage shifted(reference.size(), QImage::Format_RGB32);
    shifted.fill(Qt::white);
    QPainter painter(&shifted);
    painter.drawImage(QPoint(3, 2), reference);
    painter.end();
    const TCase cases[] = {
        {"moved by (3, 2) pixels", shifted},
        {"the green bar missing", PlayToImage(RecordTestPicture(false))},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const double iou = TolerantMaskIoU(referenceMask, InkMask(c.Picture));
        EXPECT_LT(iou, 0.9);
        RecordProperty(c.Name, QString::number(iou, 'f', 4).toStdString());
    }
    EXPECT_EQ(TolerantMaskIoU(referenceMask, referenceMask), 1.0);
}

TEST(EmfWriter, HeaderCountsAndObjectHandlesHold)
{
    const TDisplayList list = RecordTestPicture();
    const QByteArray file = TEmfWriter::Write(list);
    const std::vector<TEmfRecord> records = WalkEmf(file);
    ASSERT_FALSE(records.empty());
    ASSERT_EQ(records.front().Type, EMR_HEADER);

    // [MS-EMF] Header object: Bounds at 8, Frame at 24, the signature
    // 0x464D4520 (" EMF") at 40, version 0x10000 at 44, Bytes at 48, Records
    // at 52, Handles (16 bits) at 56, description count and offset at 60, 64.
    EXPECT_EQ(U32At(file, 40), 0x464D4520u);
    EXPECT_EQ(U32At(file, 44), 0x00010000u);
    EXPECT_EQ(U32At(file, 48), static_cast<std::uint32_t>(file.size()));
    EXPECT_EQ(U32At(file, 52), static_cast<std::uint32_t>(records.size()));
    const std::uint16_t handles = U16At(file, 56);
    // Bounds: the picture's pixels, inclusive.
    EXPECT_EQ(I32At(file, 8), 0);
    EXPECT_EQ(I32At(file, 16), PictureWidth - 1);
    EXPECT_EQ(I32At(file, 20), PictureHeight - 1);
    // Frame in 0.01 mm at 96 dpi: 320 px = 320 / 96 in = 8466.67 (0.01 mm).
    EXPECT_EQ(I32At(file, 32), 8467);
    EXPECT_EQ(I32At(file, 36), 6350);
    const std::uint32_t descriptionChars = U32At(file, 60);
    const std::uint32_t descriptionOffset = U32At(file, 64);
    EXPECT_EQ(descriptionChars, 15u);
    ASSERT_LE(descriptionOffset + 2 * descriptionChars, records.front().Size);
    const QByteArray description = file.mid(descriptionOffset, 2 * descriptionChars);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(description.constData()),
                                 descriptionChars),
              QStringView(u"Vexlor\0Vexlor\0\0", 15).toString());

    // Every object selected or deleted was created before and not deleted
    // since (or is a stock object), every index lies within the handle table,
    // and no object is created into an index in use.
    std::set<std::uint32_t> live;
    for (const TEmfRecord &r : records) {
        const std::uint32_t index = r.Size >= 12 ? U32At(file, r.Offset + 8) : 0;
        switch (r.Type) {
        case EMR_CREATEPEN:
        case EMR_CREATEBRUSHINDIRECT:
        case EMR_EXTCREATEFONTINDIRECTW:
            EXPECT_GT(index, 0u);
            EXPECT_LT(index, handles);
            EXPECT_TRUE(live.insert(index).second) << "index " << index << " created twice";
            break;
        case EMR_SELECTOBJECT:
            EXPECT_TRUE((index & 0x80000000u) != 0 || live.count(index)) << "selects " << index;
            break;
        case EMR_DELETEOBJECT:
            EXPECT_EQ(live.erase(index), 1u) << "deletes " << index;
            break;
        default:
            break;
        }
    }
    // [MS-EMF] LogFontPanose object: the font record holds the 320-byte
    // logical font after its index, 332 bytes in all.
    for (const TEmfRecord &r : records) {
        if (r.Type == EMR_EXTCREATEFONTINDIRECTW) {
            EXPECT_EQ(r.Size, 332u);
        }
    }
}

TEST(EmfWriter, CoordinatesBeyond16BitsSwitchTo32BitRecords)
{
    struct TCase
    {
        const char *Name;
        TDrawOp Op;
        int FarX;
        std::uint32_t Expected;
    };
    // The 16-bit records hold -32768..32767.
    const TCase cases[] = {
        {"polyline in range", TDrawOp::Polyline, 32767, EMR_POLYLINE16},
        {"polyline past 32767", TDrawOp::Polyline, 32768, EMR_POLYLINE},
        {"polygon in range", TDrawOp::Polygon, -32768, EMR_POLYGON16},
        {"polygon past -32768", TDrawOp::Polygon, -32769, EMR_POLYGON},
        {"Bezier path in range", TDrawOp::BezierPath, 32767, EMR_POLYBEZIER16},
        {"Bezier path past 32767", TDrawOp::BezierPath, 100000, EMR_POLYBEZIER},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TChartCanvas canvas;
        canvas.SetSize(100, 100);
        const QPoint points[] = {{10, 10}, {c.FarX, 20}, {50, 90}, {10, 10}};
        if (c.Op == TDrawOp::Polyline)
            canvas.Polyline(points, 4);
        else if (c.Op == TDrawOp::Polygon)
            canvas.Polygon(points, 4);
        else
            canvas.BezierPath(points, 4, true);
        const QByteArray file = TEmfWriter::Write(canvas.List());
        const std::vector<TEmfRecord> records = WalkEmf(file);
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const TEmfRecord &r) { return r.Type == c.Expected; });
        ASSERT_NE(found, records.end()) << "no record of type " << c.Expected;
        // Bounds (16 bytes), count, then the points as 16- or 32-bit pairs.
        const qsizetype at = found->Offset + 8;
        EXPECT_EQ(I32At(file, at), std::min(10, c.FarX));
        EXPECT_EQ(I32At(file, at + 8), std::max(50, c.FarX));
        EXPECT_EQ(U32At(file, at + 16), 4u);
        const bool wide =
            c.Expected == EMR_POLYLINE || c.Expected == EMR_POLYGON || c.Expected == EMR_POLYBEZIER;
        const int farX = wide ? I32At(file, at + 20 + 8) : I16At(file, at + 20 + 4);
        EXPECT_EQ(farX, c.FarX);
        EXPECT_EQ(found->Size, 8u + 20u + (wide ? 32u : 16u));
    }
}

TEST(EmfWriter, TextIsUtf16WithOneAdvancePerCharacter)
{
    TChartCanvas canvas;
    canvas.SetSize(200, 50);
    TCanvasFont font;
    font.Font.Name = QStringLiteral("Liberation Sans");
    font.Font.Size = 10;
    font.Escapement = 450;
    canvas.SetFont(font);
    canvas.TextOut(20, 30, QStringLiteral("5 €"));
    const QByteArray file = TEmfWriter::Write(canvas.List());
    const std::vector<TEmfRecord> records = WalkEmf(file);

    for (const TEmfRecord &r : records) {
        if (r.Type == EMR_EXTCREATEFONTINDIRECTW) {
            ASSERT_GE(r.Size, 12u + 92u);
            // [MS-EMF] LogFont object: Height, Width, Escapement at 12, 16, 20;
            // 10 pt at 96 dpi is MulDiv(10, 96, 72) = 13 pixels, asked for as
            // a character height (negative).
            EXPECT_EQ(I32At(file, r.Offset + 12), -13);
            EXPECT_EQ(I32At(file, r.Offset + 20), 450);
            EXPECT_EQ(QString::fromUtf16(
                          reinterpret_cast<const char16_t *>(file.constData() + r.Offset + 40), 15),
                      QStringLiteral("Liberation Sans"));
        }
    }
    const auto text = std::find_if(records.begin(), records.end(),
                                   [](const TEmfRecord &r) { return r.Type == EMR_EXTTEXTOUTW; });
    ASSERT_NE(text, records.end());
    // [MS-EMF] EMR_EXTTEXTOUTW and its EmrText object: reference point at
    // 36, character count at 44, string offset at 48, advances offset at 72
    // (offsets from the record's start).
    const qsizetype at = text->Offset;
    EXPECT_EQ(I32At(file, at + 36), 20);
    EXPECT_EQ(I32At(file, at + 40), 30);
    ASSERT_EQ(U32At(file, at + 44), 3u);
    const std::uint32_t stringOffset = U32At(file, at + 48);
    EXPECT_EQ(U16At(file, at + stringOffset + 4), 0x20AC);
    const std::uint32_t dxOffset = U32At(file, at + 72);
    ASSERT_LE(dxOffset + 12, text->Size);
    int total = 0;
    for (int i = 0; i < 3; ++i)
        total += static_cast<int>(U32At(file, at + dxOffset + 4 * i));
    EXPECT_EQ(total, canvas.TextWidth(QStringLiteral("5 €")));
}

TEST(EmfWriter, OutsideReaderDrawsWhatThePlayerDraws)
{
    if (!HaveTool("emf2svg-conv") || !HaveTool("rsvg-convert"))
        GTEST_SKIP() << "emf2svg-conv or rsvg-convert is not installed";
    const TDisplayList list = RecordTestPicture();
    const QImage reference = PlayToImage(list);
    SavePictureForReview(reference, QStringLiteral("metafile_reference"));

    const TTempFolder folder;
    const QString emf = ReviewFilePath(QStringLiteral("metafile_picture.emf"));
    TEmfWriter::SaveToFile(list, emf);
    // The header's byte count (offset 48) is the size of the saved file.
    const QByteArray saved = TTempFolder::readFile(emf);
    ASSERT_GE(saved.size(), 88);
    EXPECT_EQ(U32At(saved, 48), static_cast<std::uint32_t>(QFileInfo(emf).size()));
    const QString svg = folder.filePath(QStringLiteral("picture.svg"));
    const TToolResult converted = RunExternalTool(
        QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
    ASSERT_EQ(converted.ExitCode, 0) << converted.Err.constData();
    ASSERT_GT(QFile(svg).size(), 0);
    const QImage drawn = RasteriseSvg(svg, list.Width, list.Height);
    ASSERT_FALSE(drawn.isNull());
    SavePictureForReview(drawn, QStringLiteral("metafile_emf2svg"));

    const QImage referenceMask = InkMask(reference);
    const QImage drawnMask = InkMask(drawn);
    SavePictureForReview(MaskDifference(referenceMask, drawnMask),
                         QStringLiteral("metafile_emf2svg_difference"));
    const double iou = TolerantMaskIoU(referenceMask, drawnMask);
    EXPECT_GE(iou, 0.9);
    RecordProperty("EmfMaskIoU", QString::number(iou, 'f', 4).toStdString());
}

// ---------------------------------------------------------------- WMF

namespace {

// Function codes of the Windows metafile format, from Microsoft's [MS-WMF]
// (the RecordType enumeration).
constexpr std::uint16_t META_EOF = 0x0000;
constexpr std::uint16_t META_SETROP2 = 0x0104;
constexpr std::uint16_t META_SELECTOBJECT = 0x012D;
constexpr std::uint16_t META_DELETEOBJECT = 0x01F0;
constexpr std::uint16_t META_LINETO = 0x0213;
constexpr std::uint16_t META_RECTANGLE = 0x041B;
constexpr std::uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr std::uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr std::uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr std::uint16_t META_POLYGON = 0x0324;
constexpr std::uint16_t META_POLYLINE = 0x0325;
constexpr std::uint16_t META_TEXTOUT = 0x0521;
constexpr qsizetype PlaceableBytes = 22;
constexpr qsizetype MetaHeaderBytes = 18;

struct TWmfRecord
{
    std::uint16_t Function = 0;
    qsizetype Offset = 0;
    std::uint32_t Words = 0;
};

// The records after the placeable and the metafile header, walked by each
// record's size in words up to META_EOF, which must end the file.
std::vector<TWmfRecord> WalkWmf(const QByteArray &file)
{
    std::vector<TWmfRecord> records;
    qsizetype at = PlaceableBytes + MetaHeaderBytes;
    while (at + 6 <= file.size()) {
        const TWmfRecord r{U16At(file, at + 4), at, U32At(file, at)};
        if (r.Words < 3 || at + 2 * static_cast<qsizetype>(r.Words) > file.size()) {
            ADD_FAILURE() << "record at " << at << " has a bad size " << r.Words;
            return records;
        }
        records.push_back(r);
        at += 2 * static_cast<qsizetype>(r.Words);
        if (r.Function == META_EOF)
            break;
    }
    EXPECT_EQ(at, file.size()) << "the walk ends before the end of the file";
    EXPECT_TRUE(!records.empty() && records.back().Function == META_EOF);
    return records;
}

} // namespace

TEST(WmfWriter, PlaceableHeaderAndObjectTableHold)
{
    const TDisplayList list = RecordTestPicture();
    const QByteArray file = TWmfWriter::Write(list);
    ASSERT_GT(file.size(), PlaceableBytes + MetaHeaderBytes);

    // [MS-WMF] META_PLACEABLE: the key 0x9AC6CDD7, a zero handle, the
    // bounding box, units per inch, and at 20 the checksum, the XOR of the ten
    // 16-bit words before it.
    EXPECT_EQ(U32At(file, 0), 0x9AC6CDD7u);
    EXPECT_EQ(I16At(file, 6), 0);
    EXPECT_EQ(I16At(file, 8), 0);
    EXPECT_EQ(I16At(file, 10), PictureWidth);
    EXPECT_EQ(I16At(file, 12), PictureHeight);
    EXPECT_EQ(U16At(file, 14), 96);
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= U16At(file, 2 * i);
    EXPECT_EQ(U16At(file, 20), checksum);

    // [MS-WMF] META_HEADER: type 1 (in memory), 9 words, version
    // 0x0300, the size in words of the header and records, the number of
    // objects, the largest record in words, no members.
    const qsizetype h = PlaceableBytes;
    EXPECT_EQ(U16At(file, h), 1);
    EXPECT_EQ(U16At(file, h + 2), 9);
    EXPECT_EQ(U16At(file, h + 4), 0x0300);
    const std::uint32_t sizeWords =
        U16At(file, h + 6) | (static_cast<std::uint32_t>(U16At(file, h + 8)) << 16);
    EXPECT_EQ(2 * static_cast<qsizetype>(sizeWords) + PlaceableBytes, file.size());
    const std::uint16_t objects = U16At(file, h + 10);
    const std::uint32_t maxRecord = U32At(file, h + 12);

    // [MS-WMF], object table rules: a created object takes the lowest free
    // index of the object table and a deleted one frees it; selecting or
    // deleting an index that holds nothing is an error.
    const std::vector<TWmfRecord> records = WalkWmf(file);
    std::uint32_t largest = 0;
    std::vector<bool> table;
    for (const TWmfRecord &r : records) {
        largest = std::max(largest, r.Words);
        switch (r.Function) {
        case META_CREATEPENINDIRECT:
        case META_CREATEBRUSHINDIRECT:
        case META_CREATEFONTINDIRECT: {
            const auto free = std::find(table.begin(), table.end(), false);
            if (free == table.end())
                table.push_back(true);
            else
                *free = true;
            break;
        }
        case META_SELECTOBJECT:
        case META_DELETEOBJECT: {
            const std::uint16_t index = U16At(file, r.Offset + 6);
            ASSERT_LT(index, table.size());
            EXPECT_TRUE(table[index]) << "index " << index << " holds no object";
            if (r.Function == META_DELETEOBJECT)
                table[index] = false;
            break;
        }
        default:
            break;
        }
    }
    EXPECT_EQ(objects, table.size());
    EXPECT_EQ(maxRecord, largest);
    // The inverting line keeps its raster operation.
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const TWmfRecord &r) {
        return r.Function == META_SETROP2 && U16At(file, r.Offset + 6) == R2_NOT;
    }));
}

TEST(WmfWriter, TextIsWindows1252)
{
    struct TCase
    {
        const char *Name;
        QString Text;
        QByteArray Bytes;
    };
    // Windows-1252 code page table (unicode.org, MAPPINGS/VENDORS/MICSFT/
    // WINDOWS/CP1252.TXT): U+20AC -> 0x80, U+2014 -> 0x97, U+00E9 -> 0xE9.
    const TCase cases[] = {
        {"euro", QStringLiteral("€ 5"), QByteArray("\x80 5")},
        {"em dash, odd length", QStringLiteral("a—é"), QByteArray("a\x97\xE9")},
        {"plain", QStringLiteral("N"), QByteArray("N")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TChartCanvas canvas;
        canvas.SetSize(100, 40);
        canvas.TextOut(7, 11, c.Text);
        const QByteArray file = TWmfWriter::Write(canvas.List());
        const std::vector<TWmfRecord> records = WalkWmf(file);
        const auto text = std::find_if(records.begin(), records.end(), [](const TWmfRecord &r) {
            return r.Function == META_TEXTOUT;
        });
        ASSERT_NE(text, records.end());
        // [MS-WMF] META_TEXTOUT: length, the string padded to a
        // whole word, then y and x.
        const qsizetype at = text->Offset + 6;
        const int length = I16At(file, at);
        ASSERT_EQ(length, c.Bytes.size());
        EXPECT_EQ(file.mid(at + 2, length), c.Bytes);
        const qsizetype padded = (length + 1) / 2 * 2;
        EXPECT_EQ(I16At(file, at + 2 + padded), 11);
        EXPECT_EQ(I16At(file, at + 4 + padded), 7);
        EXPECT_EQ(text->Words, 3u + 1u + padded / 2 + 2u);
    }
}

// A text record's bytes are read in the code page of the font's character
// set: a text outside Windows-1252 is written in the Windows character set
// that holds its letters, with the font made again in that set, so that a
// reader shows "Ω" and "Привет" rather than "?".
TEST(WmfWriter, TextOutsideWindows1252TakesTheCharacterSetOfItsLetters)
{
    struct TText
    {
        QString Text;
        std::uint8_t Charset; // of the font in use when it is written
        QByteArray Bytes;
    };
    struct TCase
    {
        const char *Name;
        std::vector<TText> Texts;
        int Fonts; // font records in all
    };
    // The bytes: Python 3's codecs, e.g. 'Ω = 5'.encode('cp1253'); the
    // character sets: GREEK_CHARSET 161, RUSSIAN_CHARSET 204,
    // EASTEUROPE_CHARSET 238 ([MS-WMF] CharacterSet enumeration).
    const TCase cases[] = {
        {"Latin stays ANSI", {{QStringLiteral("Süd"), 0, QByteArray::fromHex("53fc64")}}, 1},
        {"Greek", {{QStringLiteral("Ω = 5"), 161, QByteArray::fromHex("d9203d2035")}}, 2},
        {"Cyrillic", {{QStringLiteral("Привет"), 204, QByteArray::fromHex("cff0e8e2e5f2")}}, 2},
        {"Central European", {{QStringLiteral("Łódź"), 238, QByteArray::fromHex("a3f3649f")}}, 2},
        {"back to ANSI, then Greek twice",
         {{QStringLiteral("Ω"), 161, QByteArray::fromHex("d9")},
          {QStringLiteral("N"), 0, QByteArray("N")},
          {QStringLiteral("α"), 161, QByteArray::fromHex("e1")},
          {QStringLiteral("β"), 161, QByteArray::fromHex("e2")}},
         4},
        // The set that holds the most letters wins; the others are "?".
        {"mixed scripts", {{QStringLiteral("ΩΔ Ж"), 161, QByteArray::fromHex("d9c4203f")}}, 2},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TChartCanvas canvas;
        canvas.SetSize(100, 40);
        TCanvasFont font;
        font.Font.Name = QStringLiteral("Liberation Sans");
        font.Font.Size = 12;
        canvas.SetFont(font);
        for (const TText &t : c.Texts)
            canvas.TextOut(7, 11, t.Text);
        const QByteArray file = TWmfWriter::Write(canvas.List());
        int fonts = 0;
        int charset = -1;
        size_t next = 0;
        for (const TWmfRecord &r : WalkWmf(file)) {
            if (r.Function == META_CREATEFONTINDIRECT) {
                ++fonts;
                // [MS-WMF] Font object: height, width, escapement, orientation,
                // weight (16 bits each), italic, underline, strike-out, charset.
                charset = quint8(file[r.Offset + 6 + 13]);
                EXPECT_EQ(file.mid(r.Offset + 6 + 18, 16), QByteArray("Liberation Sans\0", 16));
            } else if (r.Function == META_TEXTOUT) {
                ASSERT_LT(next, c.Texts.size());
                const TText &t = c.Texts[next++];
                SCOPED_TRACE(t.Text.toStdString());
                EXPECT_EQ(charset, t.Charset);
                const int length = I16At(file, r.Offset + 6);
                EXPECT_EQ(file.mid(r.Offset + 8, length), t.Bytes);
            }
        }
        EXPECT_EQ(next, c.Texts.size());
        EXPECT_EQ(fonts, c.Fonts);
    }
    // Every text on a line of its own, for a person to open with a reader
    // that honours the character set (LibreOffice does; libwmf does not).
    TChartCanvas canvas;
    canvas.SetSize(240, 200);
    TCanvasFont font;
    font.Font.Name = QStringLiteral("Liberation Sans");
    font.Font.Size = 12;
    canvas.SetFont(font);
    int y = 4;
    for (const TCase &c : cases)
        for (const TText &t : c.Texts) {
            canvas.TextOut(4, y, t.Text);
            y += 18;
        }
    TWmfWriter::SaveToFile(canvas.List(), ReviewFilePath(QStringLiteral("metafile_charsets.wmf")));
}

TEST(WmfWriter, CoordinatesBeyond16BitsAreClampedNotWrapped)
{
    // A line reaching far outside the picture keeps its direction: its far
    // end is cut at the edge of the 16-bit coordinate space rather than
    // wrapping round to the other side (40000 would wrap to -25536).
    TChartCanvas canvas;
    canvas.SetSize(100, 100);
    const QPoint points[] = {{10, 10}, {40000, -40000}, {50, 90}};
    canvas.Polyline(points, 3);
    const QByteArray file = TWmfWriter::Write(canvas.List());
    const std::vector<TWmfRecord> records = WalkWmf(file);
    const auto line = std::find_if(records.begin(), records.end(),
                                   [](const TWmfRecord &r) { return r.Function == META_POLYLINE; });
    ASSERT_NE(line, records.end());
    ASSERT_EQ(I16At(file, line->Offset + 6), 3);
    EXPECT_EQ(I16At(file, line->Offset + 12), 32767);
    EXPECT_EQ(I16At(file, line->Offset + 14), -32768);
    EXPECT_EQ(I16At(file, line->Offset + 16), 50);
}

TEST(WmfWriter, BezierPathsAreFlattenedToPolygons)
{
    TChartCanvas canvas;
    canvas.SetSize(200, 200);
    canvas.SetBrush(TCanvasBrush{0x00FF00, bsSolid});
    DrawRotatedEllipse(canvas, TRect{20, 40, 180, 160}, 30);
    canvas.SetBrush(TCanvasBrush{0x00FF00, bsClear});
    DrawRotatedEllipse(canvas, TRect{20, 40, 180, 160}, 60);
    const QByteArray file = TWmfWriter::Write(canvas.List());
    const std::vector<TWmfRecord> records = WalkWmf(file);
    std::vector<std::uint16_t> shapes;
    for (const TWmfRecord &r : records) {
        if (r.Function == META_POLYGON || r.Function == META_POLYLINE) {
            shapes.push_back(r.Function);
            // Enough points to look round, all within the ellipse's circle
            // about (99, 99) of radius 80 (half the longer side), give or take
            // a pixel of rounding.
            const int count = I16At(file, r.Offset + 6);
            EXPECT_GE(count, 16);
            for (int i = 0; i < count; ++i) {
                const int x = I16At(file, r.Offset + 8 + 4 * i);
                const int y = I16At(file, r.Offset + 10 + 4 * i);
                EXPECT_LE(std::hypot(x - 99.5, y - 99.5), 81.0) << x << "," << y;
            }
        }
    }
    // The filled path becomes a polygon, the open one a closed polyline.
    EXPECT_EQ(shapes, (std::vector<std::uint16_t>{META_POLYGON, META_POLYLINE}));
}

TEST(WmfWriter, OutsideReadersDrawWhatThePlayerDraws)
{
    if (!HaveTool("wmf2gd") || !HaveTool("wmf2svg") || !HaveTool("rsvg-convert"))
        GTEST_SKIP() << "libwmf-bin's wmf2gd and wmf2svg or rsvg-convert are not installed";
    const TDisplayList list = RecordTestPicture();
    const QImage reference = PlayToImage(list);

    const TTempFolder folder;
    const QString wmf = ReviewFilePath(QStringLiteral("metafile_picture.wmf"));
    TWmfWriter::SaveToFile(list, wmf);

    // libwmf draws text only with the standard PostScript fonts, which it
    // looks up in a Ghostscript font map; without one both programs stop
    // ("failed to load *any* font"). Here they are mapped to the Liberation
    // fonts, which have the same metrics.
    const QString fonts = QStringLiteral("/usr/share/fonts/truetype/liberation/");
    if (!QFile::exists(fonts + QStringLiteral("LiberationSans-Regular.ttf")))
        GTEST_SKIP() << "fonts-liberation is not installed";
    QByteArray fontMap;
    const char *const faces[][2] = {
        {"Times-Roman", "LiberationSerif-Regular"},
        {"Times-Italic", "LiberationSerif-Italic"},
        {"Times-Bold", "LiberationSerif-Bold"},
        {"Times-BoldItalic", "LiberationSerif-BoldItalic"},
        {"Helvetica", "LiberationSans-Regular"},
        {"Helvetica-Oblique", "LiberationSans-Italic"},
        {"Helvetica-Bold", "LiberationSans-Bold"},
        {"Helvetica-BoldOblique", "LiberationSans-BoldItalic"},
        {"Courier", "LiberationMono-Regular"},
        {"Courier-Oblique", "LiberationMono-Italic"},
        {"Courier-Bold", "LiberationMono-Bold"},
        {"Courier-BoldOblique", "LiberationMono-BoldItalic"},
    };
    for (const auto &face : faces)
        fontMap += QByteArray("/") + face[0] + " (" + fonts.toUtf8() + face[1] + ".ttf) ;\n";
    const QString fontMapOption =
        QStringLiteral("--wmf-gs-fontmap=") + folder.writeFile(QStringLiteral("Fontmap"), fontMap);

    const QString png = folder.filePath(QStringLiteral("picture.png"));
    const TToolResult gd =
        RunExternalTool(QStringLiteral("wmf2gd"), {fontMapOption, QStringLiteral("-o"), png, wmf});
    EXPECT_EQ(gd.ExitCode, 0) << gd.Err.constData();
    const QImage gdImage(png);
    EXPECT_FALSE(gdImage.isNull());
    if (!gdImage.isNull())
        SavePictureForReview(gdImage, QStringLiteral("metafile_wmf2gd"));

    const QString svg = folder.filePath(QStringLiteral("picture.svg"));
    const TToolResult converted =
        RunExternalTool(QStringLiteral("wmf2svg"), {fontMapOption, QStringLiteral("-o"), svg, wmf});
    ASSERT_EQ(converted.ExitCode, 0) << converted.Err.constData();
    ASSERT_GT(QFile(svg).size(), 0);
    // wmf2svg writes a polyline without "fill:none", and SVG fills what has
    // no fill given in black: the line's fill is taken out before drawing.
    QByteArray svgText = TTempFolder::readFile(svg);
    svgText.replace("<polyline ", "<polyline fill=\"none\" ");
    const QString fixedSvg = folder.writeFile(QStringLiteral("picture-lines.svg"), svgText);
    const QImage drawn = RasteriseSvg(fixedSvg, list.Width, list.Height);
    ASSERT_FALSE(drawn.isNull());
    SavePictureForReview(drawn, QStringLiteral("metafile_wmf2svg"));

    const QImage referenceMask = InkMask(reference);
    const QImage drawnMask = InkMask(drawn);
    SavePictureForReview(MaskDifference(referenceMask, drawnMask),
                         QStringLiteral("metafile_wmf2svg_difference"));
    const double iou = TolerantMaskIoU(referenceMask, drawnMask);
    EXPECT_GE(iou, 0.9);
    RecordProperty("WmfMaskIoU", QString::number(iou, 'f', 4).toStdString());
}

// A filled rectangle ignores the raster operation (it is a pattern copy), so
// in a metafile, where it becomes a rectangle without a pen, the writers set
// the copying operation around it and the inverting one back afterwards.
TEST(MetafileWriters, FilledRectanglesIgnoreTheInvertingRasterOperation)
{
    TChartCanvas canvas;
    canvas.SetSize(100, 100);
    canvas.SetRop2(R2_NOT);
    canvas.MoveTo(0, 50);
    canvas.LineTo(100, 50);
    canvas.FillRect(TRect{10, 10, 40, 40});
    canvas.LineTo(0, 0);
    const std::vector<std::string> expected = {"rop 6",     "line",  "rop 13",
                                               "rectangle", "rop 6", "line"};

    std::vector<std::string> emfSteps;
    const QByteArray emf = TEmfWriter::Write(canvas.List());
    for (const TEmfRecord &r : WalkEmf(emf)) {
        if (r.Type == EMR_SETROP2)
            emfSteps.push_back("rop " + std::to_string(U32At(emf, r.Offset + 8)));
        else if (r.Type == EMR_LINETO)
            emfSteps.push_back("line");
        else if (r.Type == EMR_RECTANGLE)
            emfSteps.push_back("rectangle");
    }
    EXPECT_EQ(emfSteps, expected);

    std::vector<std::string> wmfSteps;
    const QByteArray wmf = TWmfWriter::Write(canvas.List());
    for (const TWmfRecord &r : WalkWmf(wmf)) {
        if (r.Function == META_SETROP2)
            wmfSteps.push_back("rop " + std::to_string(U16At(wmf, r.Offset + 6)));
        else if (r.Function == META_LINETO)
            wmfSteps.push_back("line");
        else if (r.Function == META_RECTANGLE)
            wmfSteps.push_back("rectangle");
    }
    EXPECT_EQ(wmfSteps, expected);
}
