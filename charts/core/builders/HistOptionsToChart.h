#pragma once

#include "options/GraphOptions.h"
#include "options/HistChoices.h"
#include "values/FormatSettings.h"

#include <QStringList>

class TDRVBaseChart;
class TDRVHistChart;
class TVexHistChart;

// The graphs window's copying of a graph dialog's choices into the chart of
// its current page, apart from the window so that it is tested without one.

// The settings every graph dialog shares: titles, boxes, fonts, colours,
// lines, patterns and symbols.
void ApplyCommonOptions(TDRVBaseChart &Chart, const TGraphCommonOptions &Options);

// The histogram family's settings: plot kind, statistics overlay, class width,
// axes, and the angle labels made for the chart's variable type (which the
// builder sets first, with DaysInYear, WeeksInYear, CycleLength and
// FixedClassWidth). Ends with ApplyCommonOptions. Dialog names the dialog the
// options came from; Formats gives the time texts and day and month names.
void ApplyHistOptions(TVexHistChart &Chart, const THistGraphOptions &Options, THistDialogKind Dialog,
                      const FormatSettings &Formats);
void ApplyHistOptions(TVexHistChart &Chart, const THistGraphOptions &Options, const FormatSettings &Formats);
void ApplyHistOptions(TVexHistChart &Chart, const THist2GraphOptions &Options, const FormatSettings &Formats);
void ApplyHistOptions(TVexHistChart &Chart, const TCircLinGraphOptions &Options, const FormatSettings &Formats);
void ApplyHistOptions(TVexHistChart &Chart, const TRawGraphOptions &Options, const FormatSettings &Formats);

// The frequency scale: automatic, or the manual maximum (a percentage of the
// frequency total with PercentScale); run after the frequencies are computed.
void ApplyHistScale(TDRVHistChart &Chart, const THistGraphOptions &Options);

// The statistics overlay the choices ask for.
TStatsOverlay HistStatsOverlay(const THistGraphOptions &Options, THistDialogKind Dialog);

// A label angle control's value as the chart's label rotation.
int LabelRotationOf(int Value);

// The angle labels of a histogram, with the axis title they default to and
// what they set on the chart; MakeHistAngleLabels fills it from the chart's
// state after the kind and options are set.
struct THistAngleLabels
{
    QStringList Labels;
    // The X-axis title an empty title becomes (empty: none).
    QString DefaultTitle;
};
THistAngleLabels MakeHistAngleLabels(TVexHistChart &Chart, const THistGraphOptions &Options,
                                     const FormatSettings &Formats);

// The abbreviation of compass point 1..16 and the name of lunar phase 1..8,
// from the program's objects (their defaults before those exist).
QString CompassPointLabel(int Point);
QString LunarPhaseLabel(int Phase);

// The texts the hour labels of time charts are written with: whole hours as
// t:00, fractions with their minutes, both in the short time format.
QString HourLabelText(double Hours, const FormatSettings &Formats);
// The label of the end of the day, 24:00: the 23:00 text with its "23"
// replaced by "24", or "24:00" when a 12-hour text holds no "23".
QString EndOfDayLabelText(const FormatSettings &Formats);
