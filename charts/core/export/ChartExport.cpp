/*
 * Turns a recorded display list into a chart file. SaveChartToFile picks the path by format: the
 * two metafile writers take the list itself, while the raster formats first have RenderChartImage
 * play it onto an image, encode that image in memory and only then open the target file. The
 * encoders report failure by an empty byte array and a reason, which SaveChartToFile turns into an
 * exception.
 */
#include "export/ChartExport.h"

#include "drawing/CanvasPlayer.h"
#include "drawing/EmfWriter.h"
#include "drawing/WmfWriter.h"
#include "export/GifEncoder.h"
#include "storage/FileStream.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

namespace {

constexpr int ChartJpegQuality = 90;

QByteArray EncodeWithQt(const QImage &image, const char *format, int quality, QString &error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // Fails for a null image too, so a list of zero width or height ends in the caller's
    // exception.
    if (!writer.write(image)) {
        error = writer.errorString();
        return {};
    }
    return bytes;
}

void SaveChartBytes(const QByteArray &bytes, const QString &fileName)
{
    TDRVFileStream out(fileName, fmCreate);
    WriteAll(out, bytes.constData(), bytes.size(), fileName);
    // Reached only when WriteAll has not thrown, so a partly written file is never committed.
    out.Commit();
}

} // namespace

QImage RenderChartImage(const TDisplayList &List, TColor Background, bool TextAntialiasing)
{
    QImage image(qMax(0, List.Width), qMax(0, List.Height), QImage::Format_RGB32);
    // A width or height of zero gives a null image, which a QPainter cannot draw on.
    if (image.isNull())
        return image;
    const QColor background = WinColorToQColor(Background, QGuiApplication::palette());
    image.fill(background.isValid() ? background : QColor(Qt::white));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, TextAntialiasing);
    PlayDisplayList(List, painter);
    return image;
}

QString SaveChartToFile(const TDisplayList &List, TColor Background, const QString &FileName, int Format)
{
    QString error;
    QByteArray bytes;
    switch (Format) {
    case cffEmf:
        TEmfWriter::SaveToFile(List, FileName);
        return FileName;
    case cffWmf: {
        // The name can differ from the one asked for ("rose.emf" becomes "rose.wmf"), hence
        // wmfName is what the caller gets back.
        const QString wmfName = ChangeFileExt(FileName, QStringLiteral(".wmf"));
        TWmfWriter::SaveToFile(List, wmfName);
        return wmfName;
    }
    case cffBmp:
        // Quality -1 leaves the choice to Qt's image handler.
        bytes = EncodeWithQt(RenderChartImage(List, Background), "bmp", -1, error);
        break;
    case cffPng:
        bytes = EncodeWithQt(RenderChartImage(List, Background), "png", -1, error);
        break;
    case cffJpeg:
        bytes = EncodeWithQt(RenderChartImage(List, Background), "jpeg", ChartJpegQuality, error);
        break;
    case cffGif:
        bytes = EncodeGif(RenderChartImage(List, Background, false), nullptr, &error);
        break;
    default:
        Q_ASSERT_X(false, "SaveChartToFile", "unknown chart file format");
        return QString();
    }
    // Nothing is created when the image cannot be encoded.
    if (bytes.isEmpty())
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, error), 0);
    SaveChartBytes(bytes, FileName);
    return FileName;
}
