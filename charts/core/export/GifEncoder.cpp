/*
 * Encodes an image as a one-frame GIF in memory through giflib. The pixels are first turned into
 * palette indexes, exactly where the colours allow it and otherwise by a fixed colour cube; both
 * ways fill the same TGifIndexed, so the writing after them does not care which one ran. giflib
 * then hands its output piece by piece to GifAppendToArray, which collects it in the result.
 */
#include "export/GifEncoder.h"

#include <gif_lib.h>

#include <unordered_map>
#include <vector>

namespace {

constexpr int GifMaxColours = 256;
constexpr int CubeLevels = 6;

int GifAppendToArray(GifFileType *gif, const GifByteType *data, int length)
{
    // UserData is the pointer given to EGifOpen, here the result array. giflib takes a returned
    // count other than length as a failed write.
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// The nearest of the levels 0, 51, ..., 255.
int GifCubeLevel(int channel)
{
    // Gives the level's number 0 to 5, not its value; adding 127 rounds to the nearest. Channel
    // 100 gives 627 / 255 = 2, the level 102; 25 gives 0 and 26 gives 1.
    return (channel * (CubeLevels - 1) + 127) / 255;
}

struct TGifIndexed
{
    std::vector<GifColorType> Palette;
    std::vector<GifPixelType> Pixels; // row by row
    bool Quantised = false;
};

TGifIndexed GifIndexExactly(const QImage &rgb)
{
    TGifIndexed out;
    out.Pixels.resize(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
    std::unordered_map<QRgb, GifPixelType> index;
    size_t k = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x, ++k) {
            // The alpha byte is masked off, so that pixels differing only there share one palette
            // entry.
            const QRgb colour = line[x] & RGB_MASK;
            auto found = index.find(colour);
            if (found == index.end()) {
                // The 257th colour ends the attempt. The empty palette returned is a clear sign of
                // it, as an image with pixels has at least one colour.
                if (out.Palette.size() == GifMaxColours)
                    return {};
                // A colour's index is its place in Palette, so it must be taken before the
                // push_back below. The largest is 255, which fits a pixel byte.
                found = index.emplace(colour, static_cast<GifPixelType>(out.Palette.size())).first;
                out.Palette.push_back(GifColorType{static_cast<GifByteType>(qRed(colour)),
                                                   static_cast<GifByteType>(qGreen(colour)),
                                                   static_cast<GifByteType>(qBlue(colour))});
            }
            out.Pixels[k] = found->second;
        }
    }
    return out;
}

TGifIndexed GifIndexByCube(const QImage &rgb)
{
    TGifIndexed out;
    out.Quantised = true;
    // Blue runs fastest and red slowest; the index computed for each pixel below relies on this
    // order. Red 255, green 0, blue 51 are levels 5, 0, 1 and give (5 * 6 + 0) * 6 + 1 = 181.
    for (int r = 0; r < CubeLevels; ++r)
        for (int g = 0; g < CubeLevels; ++g)
            for (int b = 0; b < CubeLevels; ++b)
                out.Palette.push_back(GifColorType{static_cast<GifByteType>(r * 51), static_cast<GifByteType>(g * 51),
                                                   static_cast<GifByteType>(b * 51)});
    out.Pixels.reserve(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x];
            out.Pixels.push_back(static_cast<GifPixelType>(
                (GifCubeLevel(qRed(c)) * CubeLevels + GifCubeLevel(qGreen(c))) * CubeLevels + GifCubeLevel(qBlue(c))));
        }
    }
    return out;
}

} // namespace

QByteArray EncodeGif(const QImage &Image, bool *Quantised, QString *Error)
{
    const auto fail = [Error](const QString &reason) {
        if (Error)
            *Error = reason;
        return QByteArray();
    };
    if (Image.isNull())
        return fail(QStringLiteral("The image is empty."));
    // Both indexing functions read the scan lines as 32-bit QRgb values, which this format
    // guarantees.
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
    TGifIndexed indexed = GifIndexExactly(rgb);
    if (indexed.Palette.empty())
        indexed = GifIndexByCube(rgb);
    if (Quantised)
        *Quantised = indexed.Quantised;

    // A GIF colour table holds a power of two entries, at least two.
    int bits = 1;
    // Five colours give 3 bits and a table of 8; the 216 of the cube give 8 bits and 256. The
    // unused entries are filled with black.
    while ((1 << bits) < static_cast<int>(indexed.Palette.size()))
        ++bits;
    indexed.Palette.resize(size_t{1} << bits, GifColorType{0, 0, 0});
    ColorMapObject *map = GifMakeMapObject(1 << bits, indexed.Palette.data());
    if (!map)
        return fail(QString::fromLatin1(GifErrorString(E_GIF_ERR_NOT_ENOUGH_MEM)));

    QByteArray bytes;
    int code = 0;
    GifFileType *gif = EGifOpen(&bytes, GifAppendToArray, &code);
    if (!gif) {
        GifFreeMapObject(map);
        return fail(QString::fromLatin1(GifErrorString(code)));
    }
    // The image gets no colour map of its own and so uses the screen's. giflib keeps its own copy
    // of map, which therefore has to be freed here on each path.
    bool ok = EGifPutScreenDesc(gif, rgb.width(), rgb.height(), bits, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, rgb.width(), rgb.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < rgb.height(); ++y)
        ok = EGifPutLine(gif, indexed.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgb.width()),
                         rgb.width())
            == GIF_OK;
    // Read before EGifCloseFile, which frees gif.
    const int failure = ok ? 0 : gif->Error;
    GifFreeMapObject(map);
    // The close stands first in the condition so that it runs after a failed write as well. It
    // also writes the end of the file into bytes, and its own error counts only when nothing
    // failed earlier.
    if (EGifCloseFile(gif, &code) != GIF_OK && ok)
        return fail(QString::fromLatin1(GifErrorString(code)));
    if (!ok)
        return fail(QString::fromLatin1(GifErrorString(failure)));
    return bytes;
}
