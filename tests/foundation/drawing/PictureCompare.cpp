/*
 * Reduces drawn pictures to one-bit masks and scores how far two masks overlap, so that a
 * comparison goes by where something was drawn and not by its colour. DrawnMask gives index 1 to a
 * drawn pixel and 0 to background, and MaskIoU counts these indices. Saving a PNG and the font map
 * are separate helpers that share no state with the masks.
 */
#include "PictureCompare.h"

#include <QDir>

QImage DrawnMask(const QImage &image, QColor background)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage mask(rgb.size(), QImage::Format_Mono);
    // A new QImage starts with undefined pixels, and the loop below writes only the ones.
    mask.fill(0);
    // The top byte is forced to 255 here and for every pixel read, so only red, green and blue
    // decide.
    const QRgb back = background.rgb() | 0xFF000000u;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((line[x] | 0xFF000000u) != back)
                mask.setPixel(x, y, 1);
    }
    return mask;
}

double MaskIoU(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    long long both = 0;
    long long either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = a.pixelIndex(x, y) != 0;
            const bool inB = b.pixelIndex(x, y) != 0;
            both += inA && inB;
            either += inA || inB;
        }
    // With 30 pixels set in both and 40 in either the result is 0.75. Two blank masks would divide
    // by zero, hence the separate case.
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

QString SavePictureForReview(const QImage &image, const QString &name)
{
    const QString folder = QStringLiteral(VEX_TEST_OUTPUT_DIR "/drawing");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

const QByteArray LiberationFontMap = "/Helvetica (LiberationSans-Regular.ttf) ;\n"
                                     "/Helvetica-Bold (LiberationSans-Bold.ttf) ;\n"
                                     "/Helvetica-Oblique (LiberationSans-Italic.ttf) ;\n"
                                     "/Helvetica-BoldOblique (LiberationSans-BoldItalic.ttf) ;\n"
                                     "/Times-Roman (LiberationSerif-Regular.ttf) ;\n"
                                     "/Times-Bold (LiberationSerif-Bold.ttf) ;\n"
                                     "/Times-Italic (LiberationSerif-Italic.ttf) ;\n"
                                     "/Times-BoldItalic (LiberationSerif-BoldItalic.ttf) ;\n"
                                     "/Courier (LiberationMono-Regular.ttf) ;\n"
                                     "/Courier-Bold (LiberationMono-Bold.ttf) ;\n"
                                     "/Courier-Oblique (LiberationMono-Italic.ttf) ;\n"
                                     "/Courier-BoldOblique (LiberationMono-BoldItalic.ttf) ;\n";
