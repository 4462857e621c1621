/*
 * Spells a whole number by cutting it into groups of three digits from the lowest up and putting
 * each group's words in front of those already made. The words come from tables indexed by digit,
 * with empty entries where nothing is spoken.
 */
#include "text/NumberWords.h"

#include <array>

namespace {

const std::array<QString, 10> Units = {QString(),           QStringLiteral("One"),  QStringLiteral("Two"),
                                       QStringLiteral("Three"), QStringLiteral("Four"), QStringLiteral("Five"),
                                       QStringLiteral("Six"),   QStringLiteral("Seven"), QStringLiteral("Eight"),
                                       QStringLiteral("Nine")};
const std::array<QString, 10> Teens = {QStringLiteral("Ten"),       QStringLiteral("Eleven"),
                                       QStringLiteral("Twelve"),    QStringLiteral("Thirteen"),
                                       QStringLiteral("Fourteen"),  QStringLiteral("Fifteen"),
                                       QStringLiteral("Sixteen"),   QStringLiteral("Seventeen"),
                                       QStringLiteral("Eighteen"),  QStringLiteral("Nineteen")};
// Index n / 10 for n = 20..99.
const std::array<QString, 10> Tens = {QString(),               QString(),
                                      QStringLiteral("Twenty"),  QStringLiteral("Thirty"),
                                      QStringLiteral("Forty"),   QStringLiteral("Fifty"),
                                      QStringLiteral("Sixty"),   QStringLiteral("Seventy"),
                                      QStringLiteral("Eighty"),  QStringLiteral("Ninety")};
// Scale of the groups of three digits from the lowest.
const std::array<QString, 4> Scales = {QString(), QStringLiteral("Thousand"), QStringLiteral("Million"),
                                       QStringLiteral("Billion")};

// Takes n from 0 to 99, and 0 gives an empty string through Units[0]. 42 joins Tens[4] and
// Units[2] into "Forty-Two", 17 takes Teens[7], "Seventeen", and 40 has no unit digit and stays
// "Forty".
QString TwoDigitWords(int n)
{
    if (n >= 20)
        return n % 10 != 0 ? Tens[size_t(n / 10)] + QLatin1Char('-') + Units[size_t(n % 10)] : Tens[size_t(n / 10)];
    if (n >= 10)
        return Teens[size_t(n - 10)];
    return Units[size_t(n)];
}

} // namespace

QString NumberToWords(int N)
{
    if (N < 1)
        return QStringLiteral(" Zero");
    QString words;
    int remaining = N;
    // Four groups cover every positive 32-bit int: the largest, 2147483647, has 2 in the Billion
    // group.
    for (size_t group = 0; remaining > 0 && group < Scales.size(); ++group) {
        const int value = remaining % 1000;
        remaining /= 1000;
        // A group of zeros adds neither digits nor its scale word, so 1000000 gives " One Million"
        // without a "Thousand".
        if (value == 0)
            continue;
        QString part;
        // The hundreds digit is spoken only when the group has three digits.
        if (value >= 100)
            part += QLatin1Char(' ') + Units[size_t(value / 100)] + QStringLiteral(" Hundred");
        part += QLatin1Char(' ') + TwoDigitWords(value % 100);
        part += QLatin1Char(' ') + Scales[group];
        // Groups come lowest first, so prepending puts the highest in front. For 12345 the first
        // round makes " Three Hundred Forty-Five " and the second puts " Twelve Thousand" before
        // it.
        words.prepend(part);
    }
    return words;
}
