/*
 * Small text helpers: splitting at a separator, dropping spaces, testing for digits, and stepping
 * a number or a trailing letter label. SplitAtChar and IncrementLabel rewrite their argument,
 * while the others return a new string. The two stepping routines report failure by exception.
 */
#include "TextRoutines.h"

#include "NumberText.h"
#include "VexExceptions.h"

#include <limits>

// Takes one piece off the front per call: "a,b" returns "a" and leaves "b". Without a separator
// the whole text is the last piece.
QString SplitAtChar(QString &text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    QString head = text.left(at);
    text.remove(0, at + 1);
    return head;
}

QString RemoveSpaces(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    return s;
}

QString TrimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

namespace {
bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

bool HasDigit(const QString &text)
{
    for (const QChar c : text) {
        if (IsAsciiDigit(c))
            return true;
    }
    return false;
}

// Steps the first run of digits and keeps the text around it: "Item 009" with 1 gives "Item 010",
// and "99" grows to "100".
QString IncrementNumberInText(const QString &text, int delta)
{
    qsizetype begin = 0;
    while (begin < text.size() && !IsAsciiDigit(text.at(begin)))
        ++begin;
    qsizetype end = begin;
    while (end < text.size() && IsAsciiDigit(text.at(end)))
        ++end;
    const QString run = text.mid(begin, end - begin);
    int value = 0;
    if (run.isEmpty() || !TryStrToInt(run, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(run));
    // Widened before adding, so the range test sees the true sum instead of an overflowed int.
    const long long sum = static_cast<long long>(value) + delta;
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min())
        throw ERangeError(QStringLiteral("Range check error"));
    // Zero-padded to the former width, the sign (if any) before the zeros.
    const long long magnitude = sum < 0 ? -sum : sum;
    QString digits = QString::number(magnitude).rightJustified(run.size(), QLatin1Char('0'));
    if (sum < 0)
        digits.prepend(QLatin1Char('-'));
    return text.left(begin) + digits + text.mid(end);
}

void IncrementLabel(QString &text, int delta)
{
    if (text.isEmpty())
        throw ERangeError(QStringLiteral("Range check error"));
    // The first character of the whole text picks the case of the run.
    const bool upper = text.at(0).isUpper();
    const char16_t first = upper ? u'A' : u'a';
    const char16_t last = upper ? u'Z' : u'z';
    qsizetype runStart = text.size();
    while (runStart > 0 && text.at(runStart - 1).unicode() >= first && text.at(runStart - 1).unicode() <= last)
        --runStart;
    // The run as a bijective base-26 number (A = 1 ... Z = 26, AA = 27).
    long long value = 0;
    // Low enough that value * 26 + 26, and then delta, still fit in a long long.
    constexpr long long Limit = std::numeric_limits<long long>::max() / 32;
    for (qsizetype i = runStart; i < text.size(); ++i) {
        if (value > Limit)
            throw ERangeError(QStringLiteral("Range check error"));
        value = value * 26 + (text.at(i).unicode() - first + 1);
    }
    value += delta;
    if (value < 1)
        throw ERangeError(QStringLiteral("Range check error"));
    QString letters;
    // Taking 1 off before each division suits digits that run from 1 to 26: "AZ" is 52, and 53
    // gives A, then B in front, so "BA".
    while (value > 0) {
        const long long digit = (value - 1) % 26;
        letters.prepend(QChar(static_cast<char16_t>(first + digit)));
        value = (value - 1) / 26;
    }
    text = text.left(runStart) + letters;
}
