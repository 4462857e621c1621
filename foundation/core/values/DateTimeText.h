#pragma once

#include "values/FormatSettings.h"

#include <QDate>
#include <QString>
#include <QTime>

// Dates and times written with a format of FormatSettings (Qt notation) and the
// day, month and AM/PM names of those settings rather than of any Qt locale.
//
// Format letters: d dd ddd dddd (day, with short and long day names), M MM MMM
// MMMM (month), yy yyyy (year), h hh (hour, 12-hour when an AP/ap/A/a
// designator is in the format), H HH (24-hour), m mm, s ss, z zzz (ms), AP/A
// (designator as in the settings, upper-cased), ap/a (lower-cased); text in
// single quotes is copied, '' is a quote. A format with day, month or year
// fields gives an empty text for a date that is invalid or outside the years
// 1 to 9999, one with clock fields an empty text for an invalid time.
QString FormatDateTimeText(const QString &format, const QDate &date, const QTime &time, const FormatSettings &fs);

// A date serial in the short date format; the time part of a serial in the
// long time format.
QString DateSerialToStr(double serial, const FormatSettings &fs);
QString TimeSerialToStr(double serial, const FormatSettings &fs);
