#pragma once

#include "values/FormatSettings.h"
#include "values/NumberRoutines.h"

#include <QString>

#include <string>

// Numbers to text and back.
//
// Every formatter rounds the exact decimal value of the double half away from
// zero: 0.125 at 2 decimals is "0.13" (0.125 is exact in binary), while 1.005 at
// 2 decimals is "1.00" (the double 1.005 is 1.00499999999999989...). Non-finite
// values are written "NAN", "INF" and "-INF". A value that rounds to zero is
// written without a minus sign.

// The decimal digits of a double after rounding half away from zero.
// Value = (negative ? -1 : 1) * 0.d1d2d3... * 10^exponent (digits has no
// trailing zeros; it is empty for zero).
struct TDecimalDigits
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
    bool isZero() const { return digits.empty(); }
};

// Every rounding stays within the double range: where rounding up would pass
// the largest double (DBL_MAX to 15 digits is 1.79769313486232E308, which no
// reader takes), the digits are cut toward zero instead (1.79769313486231E308).

// x rounded to `significant` significant digits (>= 1).
TDecimalDigits RoundToSignificantDigits(double x, int significant);
// x rounded to `decimals` digits after the decimal point, but to no more than
// `maxSignificant` significant digits.
TDecimalDigits RoundToFixedDigits(double x, int decimals, int maxSignificant = 767);

// General form with up to `precision` (15) significant digits: fixed notation
// for 0.0001 <= |x| < 10^precision (after rounding), trailing zeros dropped;
// else exponent notation "1.5E20", "1E-5" (no plus sign, no leading zeros).
QString FormatGeneral(double x, const FormatSettings &fs, int precision = 15);
// Fixed notation with `decimals` decimals (no thousands separators), rounded to
// at most 18 significant digits; values of 1E18 and more take the general form.
QString FormatFixed(double x, int decimals, const FormatSettings &fs);
// Exponent notation with `digits` significant digits: "2.00E+6", "4.00E-4".
QString FormatExponent(double x, int digits, const FormatSettings &fs);
// The fewest significant digits (at most 17) that read back (TryStrToFloat)
// to exactly x, laid out like FormatGeneral: "0.00012", "0.1",
// "123456.78901234567", "1.2345678901234567E20", "5E-324".
QString FormatShortest(double x, const FormatSettings &fs);

// Fixed notation with n decimals, or the 15-digit exponent form
// "1.23456700000000E+0006" when |x| > 1,000,000 or 0 < |x| < 0.000001. Always
// "." as decimal point, never blanks, independent of the locale.
QString FloatToCompactStr(int n, double x);
// n > 0: fixed with n decimals, or exponent with n significant digits when
// |x| > 10^(2n). n = 0: general form of x rounded to 3 decimals.
QString FormatFloatDigits(int n, double x, const FormatSettings &fs);
// "< 1E-12" for zero (within 1e-12) when zeroAsLessThan; else the general form of
// RoundToDecimals(n, x) when 10^-n <= |x| <= 10^(2n) or x = 0; else exponent
// notation with n significant digits.
QString FormatResultValue(int n, bool zeroAsLessThan, double x, const FormatSettings &fs);

// Strict reading of a number in the notation of fs: optional blanks around it,
// an optional sign, digits with at most one decimal separator (at least one
// digit), an optional exponent "E"/"e" with optional sign and digits. Refuses
// thousands separators, "inf", "nan", hexadecimal and values beyond the double
// range; a value below the smallest double reads as 0.
bool TryStrToFloat(const QString &text, double &value, const FormatSettings &fs);
// As TryStrToFloat; raises EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const QString &text, const FormatSettings &fs);
// The locale-free reader ("." decimal point, leading blanks allowed, nothing
// after the number), or def when the text is not entirely a number.
double StrToFloatDefault(const QString &text, double def);
// True when every character is "+", "-", a digit, "E", "e", or the thousands or
// decimal separator of fs, and the text then reads as a number (TryStrToFloat);
// false for an empty text.
bool IsNumeric(const QString &text, const FormatSettings &fs);

// Strict reading of a 32-bit integer: optional leading blanks, an optional sign,
// decimal digits, nothing after them.
bool TryStrToInt(const QString &text, int &value);
// As TryStrToInt; raises EConvertError "'%s' is not a valid integer value".
int StrToInt(const QString &text);
