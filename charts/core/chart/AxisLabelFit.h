#pragma once

#include "values/FormatSettings.h"

#include <QStringList>

#include <functional>

// Tick labels of a horizontal axis made to fit side by side. The labels
// stand centred on ticks Pitch pixels apart; two neighbours fit when half of
// each, and Gap pixels between them, lie within their ticks' distance.
// When they do not, the long day and month names of Formats become their
// short names; when they still do not, every second (third, ...) label is
// left out, the first kept. The list keeps its length, so that every label
// keeps its tick; TextWidth measures a text in the axis font.
QStringList FitAxisLabels(const QStringList &Labels, double Pitch, int Gap,
                          const std::function<int(const QString &)> &TextWidth, const FormatSettings &Formats);

// Whether the labels fit as they stand (by the rule above).
bool AxisLabelsFit(const QStringList &Labels, double Pitch, int Gap,
                   const std::function<int(const QString &)> &TextWidth);
