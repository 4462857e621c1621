#include "text/TextRoutines.h"

#include "values/NumberText.h"
#include "base/VexExceptions.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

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
    const bool upper = text.at(0).isUpper();
    const char16_t first = upper ? u'A' : u'a';
    const char16_t last = upper ? u'Z' : u'z';
    qsizetype runStart = text.size();
    while (runStart > 0 && text.at(runStart - 1).unicode() >= first && text.at(runStart - 1).unicode() <= last)
        --runStart;
    // The run as bijective base-26 digits (A = 1 ... Z = 26), most significant
    // first. The step is added digit by digit, so a run of any length works.
    std::vector<int> digits;
    for (qsizetype i = runStart; i < text.size(); ++i)
        digits.push_back(text.at(i).unicode() - first + 1);
    long long carry = delta;
    for (auto d = digits.rbegin(); d != digits.rend() && carry != 0; ++d) {
        const long long v = *d + carry;
        const long long digit = ((v - 1) % 26 + 26) % 26 + 1;
        *d = static_cast<int>(digit);
        carry = (v - digit) / 26;
    }
    std::vector<int> prefix;
    if (carry > 0) {
        // Carried past the first letter: new leading letters (Z + 1 is AA).
        for (; carry > 0; carry = (carry - prefix.back()) / 26)
            prefix.push_back(static_cast<int>((carry - 1) % 26 + 1));
        std::reverse(prefix.begin(), prefix.end());
    } else if (carry < 0) {
        // Borrowed past the first letter: the value is carry * 26^L plus the
        // digits, so leading digits fold into the borrow until it cancels
        // (AA - 1 is Z). A fold below -1 leaves the value below 1, below "A".
        size_t top = 0;
        for (;;) {
            if (top == digits.size())
                throw ERangeError(QStringLiteral("Range check error"));
            const long long folded = carry * 26 + digits[top++];
            if (folded == 0)
                break;
            if (folded < -1)
                throw ERangeError(QStringLiteral("Range check error"));
            carry = folded;
        }
        digits.erase(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(top));
        if (digits.empty())
            throw ERangeError(QStringLiteral("Range check error"));
    }
    QString letters;
    for (const int d : prefix)
        letters += QChar(static_cast<char16_t>(first + d - 1));
    for (const int d : digits)
        letters += QChar(static_cast<char16_t>(first + d - 1));
    text = text.left(runStart) + letters;
}
