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
        if (c == Quote)
            Line += Quote;
        Line += c;
    }
    Line += Quote;
}

} // namespace DelimitedText
