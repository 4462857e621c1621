/*
 * Builds the conversion warnings once, during static initialisation, mostly by setting a noun into
 * one shared sentence; '%1' stays in the finished texts for the code that shows them to fill in.
 */
#include "variables/ConversionWarnings.h"

namespace ConversionWarnings {

namespace {

// What is joined with + because arg would replace '%1', the place kept for the variable's name. It
// must be Latin-1 text that reads on after "valid", as in "valid dates".
QString CouldNotConvert(const char *What)
{
    return QStringLiteral("Error converting data\r\n\r\nSome data in variable '%1' could not be converted to valid ")
           + QLatin1String(What)
           + QStringLiteral(". These have been replaced with missing values. Choose Edit|Undo if this is not "
                            "acceptable. ");
}

} // namespace

const QString OutsideCircle = QStringLiteral(
    "Error converting data\r\n\r\nSome data in variable '%1' are outside the range (0-360) allowed for circular "
    "data. These have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ");
const QString Dates = CouldNotConvert("dates")
                      + QStringLiteral("\r\n\r\nAlso check that the date settings in the Windows Control Panel "
                                       "(Regional Settings) match those used in this file.");
const QString Weekdays = CouldNotConvert("days of the week");
const QString Months = CouldNotConvert("months of the year");
const QString Weeks = CouldNotConvert("weeks of the year");
const QString DaysOfYear = CouldNotConvert("days of the year");
const QString CompassDirections = CouldNotConvert("compass directions");

} // namespace ConversionWarnings
