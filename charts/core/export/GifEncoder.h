#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Encodes an image as a GIF (giflib; Qt only reads GIF). An image of at most
// 256 colours gets an exact palette of its own colours, so it reads back
// pixel for pixel; one of more colours is reduced to the fixed palette of
// 6 x 6 x 6 levels (0, 51, ..., 255 per channel, each pixel to the nearest
// level), and Quantised says so. Alpha is ignored. Gives an empty array, and
// the reason in Error, when the image is empty or giflib fails.
QByteArray EncodeGif(const QImage &Image, bool *Quantised = nullptr, QString *Error = nullptr);
