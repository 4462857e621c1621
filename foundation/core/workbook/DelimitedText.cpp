/*
 * Quotes single fields of delimited text and adds or removes the apostrophe that marks
 * formula-like text. The two are separate steps, so a field has to be marked before AppendField
 * puts quotes around it.
 */
#include "workbook/DelimitedText.h"

namespace DelimitedText {

bool NeedsQuotes(const QString &Field, QChar Separator, QChar Quote)
{
    for (QChar c : Field)
        if (c == Separator || c == Quote || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

void AppendField(QString &Line, const QString &Field, QChar Separator, QChar Quote)
{
    if (!NeedsQuotes(Field, Separator, Quote)) {
        Line += Field;
        return;
    }
    Line += Quote;
    for (QChar c : Field) {
        // With " as the quote, a"b is written as "a""b".
        if (c == Quote)
            Line += Quote;
        Line += c;
    }
    Line += Quote;
}

namespace {

const QChar Apostrophe = QLatin1Char('\'');

} // namespace

bool LooksLikeFormula(const QString &Text)
{
    qsizetype k = 0;
    while (k < Text.size() && Text.at(k) == Apostrophe)
        ++k;
    if (k >= Text.size())
        return false;
    const QChar c = Text.at(k);
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@');
}

QString MarkedText(const QString &Text)
{
    return LooksLikeFormula(Text) ? Apostrophe + Text : Text;
}

bool DropTextMark(QString &Text)
{
    // '=1 loses its apostrophe, but 'abc keeps it, since MarkedText would not have added one
    // there.
    if (Text.size() < 2 || Text.front() != Apostrophe || !LooksLikeFormula(Text))
        return false;
    Text.remove(0, 1);
    return true;
}

} // namespace DelimitedText
