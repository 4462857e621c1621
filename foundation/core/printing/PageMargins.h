#pragma once

#include <QString>

// Page margins of a document window, in inches.
struct TPageMargins
{
    double Left = 1;
    double Right = 1;
    double Top = 1;
    double Bottom = 1;

    bool operator==(const TPageMargins &) const = default;
};

// "Left,Right,Top,Bottom", each with 2 decimals and "." as decimal point
// (FloatToCompactStr), as the "_PageMarg" setting holds them.
QString MarginsToText(const TPageMargins &Margins);
// Reads that text back with "." as decimal point whatever the locale, since
// the writer always uses "."; an item that is not a number, or a missing
// one, reads as 1 inch.
TPageMargins MarginsFromText(const QString &Text);
