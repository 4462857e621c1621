#pragma once

#include <QString>

// The optional warnings ("TypeConvMissing") that a conversion of one kind
// into another shows once when some cases became missing; "%1" takes the
// source variable's name.
namespace ConversionWarnings {

// Numbers outside the range of the circle (also numbers outside a weekday's
// or month's range, which the system reports in the same words).
extern const QString OutsideCircle;
extern const QString Dates;
extern const QString Weekdays;
extern const QString Months;
extern const QString Weeks;
extern const QString DaysOfYear;
extern const QString CompassDirections;

} // namespace ConversionWarnings
