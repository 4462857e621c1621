#pragma once

#include "values/FormatSettings.h"

#include <QString>

// The date and time formats (Qt notation, FormatSettings) in the forms the
// variables show. Text in single quotes is never touched.

// The format without a time-zone field ("t") and the blank before it.
QString TimeFormatWithoutZone(const QString &Format);
// The format without its seconds ("s", "ss") and fractions ("z", "zzz"),
// each with the separator before it: "h:mm:ss AP" becomes "h:mm AP", and a
// 12-hour format keeps its AM/PM designator.
QString TimeFormatWithoutSeconds(const QString &Format);
// Months by number: every "MMMM" and "MMM" becomes "MM".
QString DateFormatWithoutMonthNames(const QString &Format);

// The long time format of fs without a time-zone field, with or without seconds.
QString LongTimeDisplayFormat(const FormatSettings &fs, bool ShowSeconds);
