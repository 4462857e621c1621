/*
 * Turns page margins into one line of text and back, with both directions relying on the same
 * order of the four items.
 */
#include "printing/PageMargins.h"

#include "values/NumberText.h"

#include <QStringList>

QString MarginsToText(const TPageMargins &Margins)
{
    return QStringList{FloatToCompactStr(2, Margins.Left), FloatToCompactStr(2, Margins.Right),
                       FloatToCompactStr(2, Margins.Top), FloatToCompactStr(2, Margins.Bottom)}
        .join(QLatin1Char(','));
}

TPageMargins MarginsFromText(const QString &Text)
{
    // Items count by position: "2,,0.5" gives left 2, right 1, top 0.5 and bottom 1.
    const QStringList items = Text.split(QLatin1Char(','));
    const auto item = [&items](int i) {
        return i < items.size() ? StrToFloatDefault(items.at(i).trimmed(), 1) : 1.0;
    };
    TPageMargins m;
    m.Left = item(0);
    m.Right = item(1);
    m.Top = item(2);
    m.Bottom = item(3);
    return m;
}
