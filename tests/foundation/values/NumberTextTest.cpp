#include "values/NumberText.h"
#include "PinnedFormats.h"
#include "base/VexExceptions.h"

#include <QFile>
#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The English text of a number with the separator of fs in place of ".".
QString Local(const char *englishText, const FormatSettings &fs)
{
    QString s = QString::fromLatin1(englishText);
    s.replace(QLatin1Char('.'), fs.DecimalSeparator);
    return s;
}

// Source of every expected value in the two oracle tests: tests/oracle/round_half_up.py
// (Python decimal module, ROUND_HALF_UP on Decimal(float), i.e. the exact double).
TEST(NumberTextOracle, FixedRoundingMatchesDecimalHalfUp)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/round_half_up.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    const FormatSettings english = PinnedFormats::English();
    int checked = 0;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char(' '));
        if (f.size() != 4 || f[0] != QLatin1String("F"))
            continue;
        const double x = std::strtod(f[1].toLatin1().constData(), nullptr);
        const int decimals = f[2].toInt();
        SCOPED_TRACE(testing::Message() << f[1].toStdString() << " at " << decimals << " decimals");
        EXPECT_EQ(FormatFixed(x, decimals, english).toStdString(), f[3].toStdString());
        // The compact form's fixed branch takes the same digits (inside its range).
        const double ax = std::fabs(x);
        if (ax <= 1e6 && (ax >= 1e-6 || x == 0)) {
            EXPECT_EQ(FloatToCompactStr(decimals, x).toStdString(), f[3].toStdString());
        }
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST(NumberTextOracle, SignificantRoundingMatchesDecimalHalfUp)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/round_half_up.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    int checked = 0;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char(' '));
        if (f.size() != 5 || f[0] != QLatin1String("S"))
            continue;
        const double x = std::strtod(f[1].toLatin1().constData(), nullptr);
        const int digits = f[2].toInt();
        SCOPED_TRACE(testing::Message() << f[1].toStdString() << " to " << digits << " digits");
        const TDecimalDigits r = RoundToSignificantDigits(x, digits);
        if (f[3] == QLatin1String("0")) {
            EXPECT_TRUE(r.isZero());
        } else {
            EXPECT_EQ(r.digits, f[3].toStdString());
            EXPECT_EQ(r.exponent, f[4].toInt());
            EXPECT_EQ(r.negative, x < 0);
        }
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST(FormatFixed, RoundsTheDecimalValueHalfAwayFromZero)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        struct Case { double x; int n; const char *expected; };
        const Case cases[] = {
            {0.125, 2, "0.13"}, {2.8125, 3, "2.813"}, {-0.125, 2, "-0.13"}, {1.005, 2, "1.00"},
            {0.5, 0, "1"}, {-0.5, 0, "-1"}, {2.5, 0, "3"}, {9.995, 2, "9.99"}, {99.95, 1, "100.0"},
            {-0.001, 2, "0.00"}, {0, 3, "0.000"}, {1234567.125, 2, "1234567.13"}, {123, 0, "123"},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.x);
            EXPECT_EQ(FormatFixed(c.x, c.n, fs), Local(c.expected, fs));
        }
        // Never thousands separators.
        EXPECT_FALSE(FormatFixed(1234567.5, 1, fs).contains(fs.ThousandSeparator));
    }
}

TEST(FormatGeneral, FifteenDigitsAndPlainExponents)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        struct Case { double x; const char *expected; };
        const Case cases[] = {
            {0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {0.1 + 0.2, "0.3"}, {1e20, "1E20"}, {1e-5, "1E-5"},
            {0.0001, "0.0001"}, {1.5e-7, "1.5E-7"}, {123456789012345.0, "123456789012345"},
            {1e15, "1E15"}, {1234567890123456.0, "1.23456789012346E15"}, {-1e-300, "-1E-300"},
            {2.0 / 3, "0.666666666666667"}, {100, "100"}, {3.4e38, "3.4E38"},
            // 15 significant digits, the 16th an exact tie: away from zero, not to even.
            {1234567890123445.0, "1.23456789012345E15"},
            // The double 0.1234567890123455 is 0.12345678901234549695...: below the tie.
            {0.1234567890123455, "0.123456789012345"},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.x);
            EXPECT_EQ(FormatGeneral(c.x, fs), Local(c.expected, fs));
        }
        EXPECT_EQ(FormatGeneral(NaN, fs), QStringLiteral("NAN"));
        EXPECT_EQ(FormatGeneral(Inf, fs), QStringLiteral("INF"));
        EXPECT_EQ(FormatGeneral(-Inf, fs), QStringLiteral("-INF"));
    }
}

TEST(FormatExponent, SignificantDigitsAndSignedExponent)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FormatExponent(2000000, 3, fs), Local("2.00E+6", fs));
        EXPECT_EQ(FormatExponent(0.0004, 3, fs), Local("4.00E-4", fs));
        EXPECT_EQ(FormatExponent(-12345, 2, fs), Local("-1.2E+4", fs));
        EXPECT_EQ(FormatExponent(9.995, 3, fs), Local("9.99E+0", fs));
        EXPECT_EQ(FormatExponent(99.95, 3, fs), Local("1.00E+2", fs));
        EXPECT_EQ(FormatExponent(0, 3, fs), Local("0.00E+0", fs));
    }
}

TEST(FormatResultValue, RangesAndZeroAsLessThan)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FormatResultValue(3, false, 0.5, fs), Local("0.5", fs));
        EXPECT_EQ(FormatResultValue(3, false, 0.0004, fs), Local("4.00E-4", fs));
        EXPECT_EQ(FormatResultValue(3, false, 2000000, fs), Local("2.00E+6", fs));
        EXPECT_EQ(FormatResultValue(3, true, 0, fs), QStringLiteral("< 1E-12"));
        EXPECT_EQ(FormatResultValue(3, true, 1e-13, fs), QStringLiteral("< 1E-12"));
        EXPECT_EQ(FormatResultValue(3, false, 0, fs), QStringLiteral("0"));
        // Rounded to 3 decimals ties-to-even on the scaled value, then the general form.
        EXPECT_EQ(FormatResultValue(3, false, 12.34567, fs), Local("12.346", fs));
        EXPECT_EQ(FormatResultValue(3, false, -0.1234, fs), Local("-0.123", fs));
        // The bounds themselves take the general form.
        EXPECT_EQ(FormatResultValue(3, false, 0.001, fs), Local("0.001", fs));
        EXPECT_EQ(FormatResultValue(3, false, 1e6, fs), QStringLiteral("1000000"));
    }
}

TEST(FormatFloatDigits, FixedExponentAndGeneral)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FormatFloatDigits(2, 3.14159, fs), Local("3.14", fs));
        EXPECT_EQ(FormatFloatDigits(1, 45, fs), Local("45.0", fs));
        // Above 10^(2n) = 100 at n = 1: exponent notation with one digit.
        EXPECT_EQ(FormatFloatDigits(1, 360, fs), QStringLiteral("4E+2"));
        EXPECT_EQ(FormatFloatDigits(2, 10000, fs), Local("10000.00", fs));
        EXPECT_EQ(FormatFloatDigits(2, 10001, fs), Local("1.0E+4", fs));
        EXPECT_EQ(FormatFloatDigits(0, 22.5, fs), Local("22.5", fs));
        EXPECT_EQ(FormatFloatDigits(0, 1.0 / 3, fs), Local("0.333", fs));
    }
}

TEST(FloatToCompactStr, LocaleFreeFixedAndLongExponent)
{
    struct Case { int n; double x; const char *expected; };
    const Case cases[] = {
        {2, 3.14159, "3.14"}, {2, 1234567, "1.23456700000000E+0006"}, {4, 359.99995, "360.0000"},
        {2, -1234567, "-1.23456700000000E+0006"}, {2, 1e-7, "1.00000000000000E-0007"},
        {2, 1000000, "1000000.00"}, {2, 0, "0.00"}, {0, 7.5, "8"}, {3, 0.0005, "0.001"},
        {2, 3.4e38, "3.40000000000000E+0038"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FloatToCompactStr(c.n, c.x), QString::fromLatin1(c.expected));
    }
}

TEST(StrictNumberReading, AcceptsPlainNumbersInTheLocalNotation)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        struct Case { const char *text; double expected; };
        const Case cases[] = {
            {"1.5", 1.5}, {"-1.5", -1.5}, {"+2", 2}, {".5", 0.5}, {"5.", 5}, {"1E3", 1000},
            {"1.5e-3", 0.0015}, {"  42  ", 42}, {"0", 0}, {"1e-400", 0}, {"00012", 12},
        };
        for (const Case &c : cases) {
            const QString text = Local(c.text, fs);
            SCOPED_TRACE(text.toStdString());
            double v = -1;
            ASSERT_TRUE(TryStrToFloat(text, v, fs));
            EXPECT_DOUBLE_EQ(v, c.expected);
            EXPECT_DOUBLE_EQ(StrToFloat(text, fs), c.expected);
        }
    }
}

TEST(StrictNumberReading, RefusesInfNanThousandsAndJunk)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        const QString thousands = QStringLiteral("1") + fs.ThousandSeparator + QStringLiteral("000");
        const QString other = QStringLiteral("1") + (fs.DecimalSeparator == QLatin1Char('.') ? QLatin1Char(',')
                                                                                           : QLatin1Char('.'))
                              + QStringLiteral("5");
        for (const QString &text : {QStringLiteral("inf"), QStringLiteral("-INF"), QStringLiteral("nan"),
                                    QStringLiteral("infinity"), thousands, other, QString(), QStringLiteral(" "),
                                    QStringLiteral("."), QStringLiteral("-"), QStringLiteral("1e"),
                                    QStringLiteral("1e+"), QStringLiteral("0x10"), QStringLiteral("1 2"),
                                    QStringLiteral("12abc"), QStringLiteral("1e400"), QStringLiteral("\t1"),
                                    QStringLiteral("1.2.3")}) {
            SCOPED_TRACE(text.toStdString());
            double v = 7;
            EXPECT_FALSE(TryStrToFloat(text, v, fs));
            EXPECT_EQ(v, 7);
            EXPECT_THROW(StrToFloat(text, fs), EConvertError);
        }
    }
    try {
        StrToFloat(QStringLiteral("abc"), PinnedFormats::English());
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' is not a valid floating point value"));
    }
}

TEST(StrictNumberReading, FormattedValuesReadBack)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        for (const double x : {0.1, -123.456, 1e20, 1e-5, 3.4e38, 1.7e38, 2.0 / 3, -7e-300}) {
            SCOPED_TRACE(x);
            const double back = StrToFloat(FormatGeneral(x, fs), fs);
            // 15 significant digits: relative error below 5e-15.
            EXPECT_NEAR(back, x, std::fabs(x) * 5e-15);
        }
        // The markers survive the round trip exactly (15 digits spell them exactly).
        EXPECT_EQ(StrToFloat(FormatGeneral(3.4e38, fs), fs), 3.4e38);
    }
}

// Source: tests/oracle/double_limits.py (Python decimal, ROUND_HALF_UP on the
// exact double, ROUND_DOWN where that would pass the largest double; the value
// read back is Python's float() of the text).
TEST(NumberTextOracle, TextsAtTheLimitsOfTheRangeReadBack)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/double_limits.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    int checked = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 4);
        const double x = std::strtod(f[0].toLatin1().constData(), nullptr);
        const int digits = f[1].toInt();
        const double back = std::strtod(f[3].toLatin1().constData(), nullptr);
        for (const auto &[name, fs] : PinnedFormats::All()) {
            SCOPED_TRACE(testing::Message() << name << " " << f[0].toStdString() << " to " << digits << " digits");
            const QString expected = Local(f[2].toLatin1().constData(), fs);
            const QString text = digits == 15 ? FormatGeneral(x, fs) : FormatExponent(x, digits, fs);
            EXPECT_EQ(text.toStdString(), expected.toStdString());
            double v = 0;
            ASSERT_TRUE(TryStrToFloat(text, v, fs));
            EXPECT_EQ(v, back); // exact: the double nearest to the text
        }
        ++checked;
    }
    EXPECT_EQ(checked, 18);
    // The compact form takes the same 15 digits; its reader is the locale-free one.
    const double max = std::numeric_limits<double>::max();
    EXPECT_EQ(FloatToCompactStr(2, max), QStringLiteral("1.79769313486231E+0308"));
    EXPECT_EQ(FloatToCompactStr(2, -max), QStringLiteral("-1.79769313486231E+0308"));
    EXPECT_TRUE(std::isfinite(StrToFloatDefault(FloatToCompactStr(2, max), Inf)));
    // Large fixed values take the general form and so read back too.
    EXPECT_EQ(FormatFixed(max, 2, PinnedFormats::English()), QStringLiteral("1.79769313486231E308"));
}

// Source: tests/oracle/shortest_float_text.py (Python's repr(), the fewest
// digits that read back, laid out in the general form's "1E20" style).
TEST(NumberTextOracle, ShortestTextIsReprInTheGeneralLayoutAndReadsBack)
{
    QFile file(QStringLiteral(VEX_TEST_ORACLE_DIR "/shortest_float_text.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    int checked = 0;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        if (f.size() != 3 || f[0] != QLatin1String("shortest"))
            continue;
        const double x = std::strtod(f[1].toLatin1().constData(), nullptr);
        for (const auto &[name, fs] : PinnedFormats::All()) {
            SCOPED_TRACE(testing::Message() << name << " " << f[1].toStdString());
            const QString text = FormatShortest(x, fs);
            EXPECT_EQ(text.toStdString(), Local(f[2].toLatin1().constData(), fs).toStdString());
            double back = 1;
            ASSERT_TRUE(TryStrToFloat(text, back, fs));
            EXPECT_EQ(back, x); // exact: the text must give the double back
        }
        ++checked;
    }
    EXPECT_EQ(checked, 21);
    EXPECT_EQ(FormatShortest(NaN, PinnedFormats::English()), QStringLiteral("NAN"));
    EXPECT_EQ(FormatShortest(-Inf, PinnedFormats::English()), QStringLiteral("-INF"));
}

// No text with fewer significant digits reads back: the general form with one
// digit less gives another double.
TEST(FormatShortest, NoShorterTextReadsBack)
{
    const FormatSettings english = PinnedFormats::English();
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 2000; ++i) {
        // xorshift64 bits as a finite double of any magnitude
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double x = std::bit_cast<double>(state);
        if (!std::isfinite(x) || x == 0)
            continue;
        SCOPED_TRACE(x);
        const QString text = FormatShortest(x, english);
        double back = 0;
        ASSERT_TRUE(TryStrToFloat(text, back, english));
        ASSERT_EQ(back, x);
        // The significant digits of the text: its mantissa without the
        // point, leading and trailing zeros.
        QString mantissa = text.section(QLatin1Char('E'), 0, 0).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
        while (mantissa.startsWith(QLatin1Char('0')))
            mantissa.remove(0, 1);
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        const int digits = int(mantissa.size());
        EXPECT_LE(digits, 17);
        if (digits > 1) {
            double shorter = 0;
            ASSERT_TRUE(TryStrToFloat(FormatGeneral(x, english, digits - 1), shorter, english));
            EXPECT_NE(shorter, x);
        }
    }
}

TEST(StrToFloatDefault, LocaleFreeOrDefault)
{
    EXPECT_EQ(StrToFloatDefault(QStringLiteral("2.5"), -1), 2.5);
    EXPECT_EQ(StrToFloatDefault(QStringLiteral(" 2.5"), -1), 2.5);
    EXPECT_EQ(StrToFloatDefault(QStringLiteral("2,5"), -1), -1);
    EXPECT_EQ(StrToFloatDefault(QStringLiteral("2.5x"), -1), -1);
    EXPECT_EQ(StrToFloatDefault(QStringLiteral("inf"), -1), -1);
    EXPECT_EQ(StrToFloatDefault(QString(), -1), -1);
}

TEST(IsNumeric, CharacterSetThenLocalConversion)
{
    for (const auto &[name, fs] : PinnedFormats::All()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsNumeric(Local("1.5", fs), fs));
        EXPECT_TRUE(IsNumeric(QStringLiteral("-3E2"), fs));
        EXPECT_FALSE(IsNumeric(QString(), fs));
        EXPECT_FALSE(IsNumeric(QStringLiteral(" 1"), fs)); // a blank is not in the set
        EXPECT_FALSE(IsNumeric(QStringLiteral("1") + fs.ThousandSeparator + QStringLiteral("000"), fs));
        EXPECT_FALSE(IsNumeric(QStringLiteral("4.02b"), fs));
        EXPECT_FALSE(IsNumeric(QStringLiteral("E"), fs));
    }
}

TEST(StrictIntegerReading, SignDigitsAndRange)
{
    int v = 0;
    EXPECT_TRUE(TryStrToInt(QStringLiteral("42"), v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(TryStrToInt(QStringLiteral(" -7"), v));
    EXPECT_EQ(v, -7);
    EXPECT_TRUE(TryStrToInt(QStringLiteral("-2147483648"), v));
    EXPECT_EQ(v, std::numeric_limits<int>::min());
    for (const char *bad : {"", "-", "2147483648", "12a", "1 ", "1.0", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(TryStrToInt(QString::fromLatin1(bad), v));
    }
    try {
        StrToInt(QStringLiteral("x1"));
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x1' is not a valid integer value"));
    }
}

} // namespace
