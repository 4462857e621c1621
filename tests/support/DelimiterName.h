#pragma once

#include <QChar>
#include <QString>

// A field delimiter as a test report names it: "tab", "blank", or the
// character in apostrophes.
inline QString DelimiterName(QChar Delimiter)
{
    if (Delimiter == QLatin1Char('\t'))
        return QStringLiteral("tab");
    if (Delimiter == QLatin1Char(' '))
        return QStringLiteral("blank");
    return QLatin1Char('\'') + Delimiter + QLatin1Char('\'');
}
