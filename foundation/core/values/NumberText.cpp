#include "values/NumberText.h"

#include "base/VexExceptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

namespace {

// Enough digits of a double's exact decimal expansion to round it at any
// position in the first 19 (every fixed and 15-digit form); a rounding further
// out asks for more, and ties are confirmed on the exact expansion.
constexpr int BaseDigits = 24;
// No double has more significant digits than 767 in its exact decimal expansion,
// so this many digits are the exact value.
constexpr int ExactDigits = 770;

// Digits of ax (> 0, finite) rounded to precision + 1 significant digits (ties
// to even, on the exact value); exponent in the 0.d1d2... convention.
void ScientificDigits(double ax, int precision, std::string &digits, int &exponent)
{
    std::array<char, ExactDigits + 32> buf; // to_chars fills what it reports
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::scientific,
                                   precision);
    const std::string_view s(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
    const size_t ePos = s.find('e');
    digits.clear();
    for (const char c : s.substr(0, ePos)) {
        if (c != '.')
            digits.push_back(c);
    }
    int e = 0;
    size_t i = ePos + 1;
    const bool negativeExponent = s[i] == '-';
    if (s[i] == '-' || s[i] == '+')
        ++i;
    for (; i < s.size(); ++i)
        e = e * 10 + (s[i] - '0');
    exponent = (negativeExponent ? -e : e) + 1;
}

// The digits after `keep` are "5" followed only by zeros: a tie, or an
// approximation of one that must be settled on the exact expansion.
bool LooksLikeTie(const std::string &digits, int keep)
{
    const auto k = static_cast<size_t>(keep);
    if (k >= digits.size() || digits[k] != '5')
        return false;
    return std::all_of(digits.begin() + keep + 1, digits.end(), [](char c) { return c == '0'; });
}

// Adds one unit in the last place of the digits 0.d1d2...dn x 10^exponent.
void RoundUpLastDigit(std::string &digits, int &exponent)
{
    auto i = static_cast<std::ptrdiff_t>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
        --i;
    }
    if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++exponent;
    } else {
        ++digits[static_cast<size_t>(i)];
    }
}

// Whether adding one unit in the last place of 0.d1d2...dn x 10^exponent
// gives a value beyond the double range, whose text would read as an overflow.
// Only values of 1E308 and more can.
bool RoundingUpOverflows(const std::string &digits, int exponent)
{
    if (exponent <= std::numeric_limits<double>::max_exponent10)
        return false;
    std::string up = digits;
    RoundUpLastDigit(up, exponent);
    const std::string text = "0." + up + "e" + std::to_string(exponent);
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    return res.ec == std::errc::result_out_of_range;
}

template<typename KeepOf>
TDecimalDigits RoundDigits(double x, KeepOf keepOf)
{
    TDecimalDigits r;
    if (x == 0 || !std::isfinite(x)) // exact zero has no digits
        return r;
    const double ax = std::fabs(x);
    std::string d;
    int e = 0;
    int precision = BaseDigits;
    ScientificDigits(ax, precision, d, e);
    int keep = keepOf(e);
    if (keep > precision - 5) {
        precision = std::min(keep + 5, ExactDigits);
        ScientificDigits(ax, precision, d, e);
        keep = keepOf(e);
    }
    if (keep >= 0 && precision < ExactDigits && LooksLikeTie(d, keep)) {
        precision = ExactDigits;
        ScientificDigits(ax, precision, d, e);
        keep = keepOf(e);
    }
    if (keep < 0)
        return r;
    if (static_cast<size_t>(keep) < d.size()) {
        const bool up = d[static_cast<size_t>(keep)] >= '5';
        d.resize(static_cast<size_t>(keep));
        // Past the largest double the digits are cut toward zero instead, so
        // that the text still reads back.
        if (up && !RoundingUpOverflows(d, e))
            RoundUpLastDigit(d, e);
    }
    while (!d.empty() && d.back() == '0')
        d.pop_back();
    if (d.empty())
        return r;
    r.negative = x < 0;
    r.digits = std::move(d);
    r.exponent = e;
    return r;
}

QString NonFinite(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

char DigitAt(const TDecimalDigits &r, int i)
{
    return i >= 0 && static_cast<size_t>(i) < r.digits.size() ? r.digits[static_cast<size_t>(i)] : '0';
}

// Fixed notation of rounded digits with `decimals` places.
QString FixedText(const TDecimalDigits &r, int decimals, QChar separator)
{
    QString s;
    s.reserve(std::max(r.exponent, 1) + decimals + 2);
    if (r.negative)
        s += QLatin1Char('-');
    if (r.exponent <= 0 || r.isZero()) {
        s += QLatin1Char('0');
    } else {
        for (int i = 0; i < r.exponent; ++i)
            s += QLatin1Char(DigitAt(r, i));
    }
    if (decimals > 0) {
        s += separator;
        const int start = r.isZero() ? 0 : r.exponent;
        for (int i = 0; i < decimals; ++i)
            s += r.isZero() ? QLatin1Char('0') : QLatin1Char(DigitAt(r, start + i));
    }
    return s;
}

// d.ddd with `mantissaDigits` digits (at least the digits present when 0).
QString MantissaText(const TDecimalDigits &r, int mantissaDigits, QChar separator)
{
    QString s;
    if (r.negative)
        s += QLatin1Char('-');
    const int count = mantissaDigits > 0 ? mantissaDigits : std::max<int>(1, static_cast<int>(r.digits.size()));
    s += QLatin1Char(DigitAt(r, 0));
    if (count > 1) {
        s += separator;
        for (int i = 1; i < count; ++i)
            s += QLatin1Char(DigitAt(r, i));
    }
    return s;
}

int ClampPrecision(int p)
{
    return std::clamp(p, 1, 18);
}

} // namespace

TDecimalDigits RoundToSignificantDigits(double x, int significant)
{
    const int sig = std::max(1, significant);
    return RoundDigits(x, [sig](int) { return sig; });
}

TDecimalDigits RoundToFixedDigits(double x, int decimals, int maxSignificant)
{
    return RoundDigits(x, [decimals, maxSignificant](int e) { return std::min(e + decimals, maxSignificant); });
}

QString FormatGeneral(double x, const FormatSettings &fs, int precision)
{
    if (!std::isfinite(x))
        return NonFinite(x);
    precision = ClampPrecision(precision);
    const TDecimalDigits r = RoundToSignificantDigits(x, precision);
    if (r.isZero())
        return QStringLiteral("0");
    if (r.exponent > precision || r.exponent < -3) {
        const int e = r.exponent - 1;
        return MantissaText(r, 0, fs.DecimalSeparator) + QLatin1Char('E') + QString::number(e);
    }
    const int decimals = std::max(0, static_cast<int>(r.digits.size()) - r.exponent);
    return FixedText(r, decimals, fs.DecimalSeparator);
}

QString FormatFixed(double x, int decimals, const FormatSettings &fs)
{
    if (!std::isfinite(x))
        return NonFinite(x);
    decimals = std::max(0, decimals);
    constexpr int FixedPrecision = 18;
    const TDecimalDigits r = RoundToFixedDigits(x, decimals, FixedPrecision);
    if (r.exponent > FixedPrecision)
        return FormatGeneral(x, fs);
    return FixedText(r, decimals, fs.DecimalSeparator);
}

QString FormatExponent(double x, int digits, const FormatSettings &fs)
{
    if (!std::isfinite(x))
        return NonFinite(x);
    digits = ClampPrecision(digits);
    const TDecimalDigits r = RoundToSignificantDigits(x, digits);
    const int e = r.isZero() ? 0 : r.exponent - 1;
    return MantissaText(r, digits, fs.DecimalSeparator) + (e < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
           + QString::number(std::abs(e));
}

QString FormatShortest(double x, const FormatSettings &fs)
{
    if (!std::isfinite(x))
        return NonFinite(x);
    if (x == 0) // exact: either zero reads back equal to the other
        return QStringLiteral("0");
    // to_chars without a precision gives the shortest digits that read back
    // exactly, the nearest of them when several do.
    std::array<char, 64> buf;
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x), std::chars_format::scientific);
    const std::string_view s(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
    const size_t ePos = s.find('e');
    TDecimalDigits r;
    r.negative = x < 0;
    for (const char c : s.substr(0, ePos)) {
        if (c != '.')
            r.digits.push_back(c);
    }
    while (!r.digits.empty() && r.digits.back() == '0')
        r.digits.pop_back();
    int e = 0;
    std::from_chars(s.data() + ePos + (s[ePos + 1] == '+' ? 2 : 1), s.data() + s.size(), e);
    r.exponent = e + 1;
    // The general form's layout, with the 15 digits of its fixed range.
    constexpr int FixedDigits = 15;
    if (r.exponent > FixedDigits || r.exponent < -3)
        return MantissaText(r, 0, fs.DecimalSeparator) + QLatin1Char('E') + QString::number(r.exponent - 1);
    const int decimals = std::max(0, static_cast<int>(r.digits.size()) - r.exponent);
    return FixedText(r, decimals, fs.DecimalSeparator);
}

QString FloatToCompactStr(int n, double x)
{
    if (!std::isfinite(x))
        return NonFinite(x);
    const double ax = std::fabs(x);
    if (ax > 1000000.0 || (x != 0 && ax < 0.000001)) {
        // The run time's default real-to-text form: 15 significant digits and a
        // signed four-digit exponent.
        const TDecimalDigits r = RoundToSignificantDigits(x, 15);
        const int e = r.exponent - 1;
        return MantissaText(r, 15, QLatin1Char('.')) + (e < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
               + QStringLiteral("%1").arg(std::abs(e), 4, 10, QLatin1Char('0'));
    }
    n = std::max(0, n);
    return FixedText(RoundToFixedDigits(x, n), n, QLatin1Char('.'));
}

QString FormatFloatDigits(int n, double x, const FormatSettings &fs)
{
    if (n <= 0)
        return FormatGeneral(RoundToDecimals(3, x), fs);
    if (std::fabs(x) > static_cast<double>(Power10(2 * n)))
        return FormatExponent(x, n, fs);
    return FormatFixed(x, n, fs);
}

QString FormatResultValue(int n, bool zeroAsLessThan, double x, const FormatSettings &fs)
{
    if (zeroAsLessThan && IsZeroValue(x))
        return QStringLiteral("< 1E-12");
    const double ax = std::fabs(x);
    // The bounds are the correctly rounded doubles of 10^-n and 10^2n, so that a
    // value typed as 0.001 counts as reaching 10^-3.
    const double low = std::pow(10.0, -n);
    const double high = std::pow(10.0, 2 * n);
    if ((ax >= low && ax <= high) || x == 0) // exact zero, as documented
        return FormatGeneral(RoundToDecimals(n, x), fs);
    return FormatExponent(x, n, fs);
}

namespace {

// Reads a number from text[begin, end) with the given decimal separator.
bool ParseNumber(const QString &text, QChar decimal, bool allowTrailingBlanks, double &value)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text.at(i) == QLatin1Char(' '))
        ++i;
    if (allowTrailingBlanks) {
        while (end > i && text.at(end - 1) == QLatin1Char(' '))
            --end;
    }
    bool negative = false;
    if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    std::string ascii;
    int mantissaDigits = 0;
    bool seenDecimal = false;
    // Decimal exponent of the first non-zero digit, for telling overflow from underflow.
    long long leadExponent = 0;
    bool seenNonZero = false;
    int integerDigits = 0;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ascii.push_back(static_cast<char>(c.unicode()));
            ++mantissaDigits;
            if (!seenDecimal)
                ++integerDigits;
            if (!seenNonZero && c != QLatin1Char('0')) {
                seenNonZero = true;
                leadExponent = seenDecimal ? -(mantissaDigits - integerDigits) : 0;
            }
        } else if (c == decimal && !seenDecimal) {
            seenDecimal = true;
            ascii.push_back('.');
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (seenNonZero && leadExponent == 0) {
        // Count the integer digits after the first non-zero one.
        int lead = 0;
        bool nz = false;
        for (const char ch : ascii) {
            if (ch == '.')
                break;
            if (ch != '0')
                nz = true;
            if (nz)
                ++lead;
        }
        leadExponent = lead - 1;
    }
    long long exponent = 0;
    if (i < end && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
            negativeExponent = text.at(i) == QLatin1Char('-');
            ++i;
        }
        int exponentDigits = 0;
        for (; i < end && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
            if (exponent < 100000000)
                exponent = exponent * 10 + (text.at(i).unicode() - '0');
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
        if (negativeExponent)
            exponent = -exponent;
        ascii += 'e';
        ascii += std::to_string(exponent);
    }
    if (i != end)
        return false;
    if (!seenNonZero) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (ascii.front() == '.')
        ascii.insert(ascii.begin(), '0');
    double v = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v, std::chars_format::general);
    if (res.ptr != ascii.data() + ascii.size() && res.ec == std::errc())
        return false;
    if (res.ec == std::errc::result_out_of_range) {
        if (leadExponent + exponent > 0)
            return false; // beyond the double range
        v = 0;            // below the smallest double
    } else if (res.ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

} // namespace

bool TryStrToFloat(const QString &text, double &value, const FormatSettings &fs)
{
    return ParseNumber(text, fs.DecimalSeparator, true, value);
}

double StrToFloat(const QString &text, const FormatSettings &fs)
{
    double v = 0;
    if (!TryStrToFloat(text, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

double StrToFloatDefault(const QString &text, double def)
{
    double v = 0;
    return ParseNumber(text, QLatin1Char('.'), false, v) ? v : def;
}

bool IsNumeric(const QString &text, const FormatSettings &fs)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
                             || c == QLatin1Char('-') || c == QLatin1Char('E') || c == QLatin1Char('e')
                             || c == fs.ThousandSeparator || c == fs.DecimalSeparator;
        if (!allowed)
            return false;
    }
    double v = 0;
    return TryStrToFloat(text, v, fs);
}

bool TryStrToInt(const QString &text, int &value)
{
    qsizetype i = 0;
    const qsizetype end = text.size();
    while (i < end && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == end)
        return false;
    long long v = 0;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const QString &text)
{
    int v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}
