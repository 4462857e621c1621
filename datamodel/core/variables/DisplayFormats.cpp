#include "variables/DisplayFormats.h"

#include <functional>
#include <vector>

namespace {

struct TFormatToken
{
    enum Kind { Field, Quoted, Literal };
    Kind kind = Literal;
    QString text;
};

// Fields are runs of one letter; quoted text runs to its closing quote ('' is
// a quote); everything else is literal.
std::vector<TFormatToken> Tokenize(const QString &format)
{
    std::vector<TFormatToken> tokens;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format.at(i);
        qsizetype j = i + 1;
        TFormatToken::Kind kind = TFormatToken::Literal;
        if (c == QLatin1Char('\'')) {
            kind = TFormatToken::Quoted;
            while (j < n) {
                if (format.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && format.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
        } else if (c.isLetter()) {
            kind = TFormatToken::Field;
            while (j < n && format.at(j) == c)
                ++j;
        } else {
            while (j < n && format.at(j) != QLatin1Char('\'') && !format.at(j).isLetter())
                ++j;
        }
        tokens.push_back({kind, format.mid(i, j - i)});
        i = j;
    }
    return tokens;
}

QString Join(const std::vector<TFormatToken> &tokens)
{
    QString s;
    for (const TFormatToken &t : tokens)
        s += t.text;
    return s;
}

// Removes every field whose letter is one of letters, with the literal
// separator before it (or after it when it comes first).
QString RemoveFields(const QString &format, QLatin1String letters)
{
    std::vector<TFormatToken> tokens = Tokenize(format);
    for (size_t k = 0; k < tokens.size();) {
        const TFormatToken &t = tokens[k];
        if (t.kind != TFormatToken::Field || !letters.contains(t.text.at(0))) {
            ++k;
            continue;
        }
        if (k > 0 && tokens[k - 1].kind == TFormatToken::Literal) {
            tokens.erase(tokens.begin() + std::ptrdiff_t(k) - 1, tokens.begin() + std::ptrdiff_t(k) + 1);
            --k;
        } else if (k + 1 < tokens.size() && tokens[k + 1].kind == TFormatToken::Literal) {
            tokens.erase(tokens.begin() + std::ptrdiff_t(k), tokens.begin() + std::ptrdiff_t(k) + 2);
        } else {
            tokens.erase(tokens.begin() + std::ptrdiff_t(k));
        }
    }
    return Join(tokens).trimmed();
}

} // namespace

QString TimeFormatWithoutZone(const QString &Format)
{
    return RemoveFields(Format, QLatin1String("t"));
}

QString TimeFormatWithoutSeconds(const QString &Format)
{
    return RemoveFields(Format, QLatin1String("sz"));
}

QString DateFormatWithoutMonthNames(const QString &Format)
{
    std::vector<TFormatToken> tokens = Tokenize(Format);
    for (TFormatToken &t : tokens) {
        if (t.kind == TFormatToken::Field && t.text.at(0) == QLatin1Char('M') && t.text.size() >= 3)
            t.text = QStringLiteral("MM");
    }
    return Join(tokens);
}

QString LongTimeDisplayFormat(const FormatSettings &fs, bool ShowSeconds)
{
    const QString format = TimeFormatWithoutZone(fs.LongTimeFormat);
    return ShowSeconds ? format : TimeFormatWithoutSeconds(format);
}
