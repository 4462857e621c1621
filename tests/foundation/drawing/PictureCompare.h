#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

// Comparisons of drawn pictures, for the players' tests.

// The pixels of image that differ from background, as a one-bit mask of the
// image's size (set where something was drawn).
QImage DrawnMask(const QImage &image, QColor background = Qt::white);
// Intersection over union of two masks of equal size; 1 when both are empty.
double MaskIoU(const QImage &a, const QImage &b);
// Writes image as <VEX_TEST_OUTPUT_DIR>/drawing/<name>.png for a person to
// look at; returns the path written.
QString SavePictureForReview(const QImage &image, const QString &name);
// A font map in Ghostscript's notation that lends libwmf (wmf2gd, wmf2svg)
// the metric-compatible Liberation fonts for the standard PostScript names:
// it finds no font of its own on a machine without Ghostscript's fonts.
extern const QByteArray LiberationFontMap;
