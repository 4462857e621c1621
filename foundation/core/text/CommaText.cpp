/*
 * Turns a string list into one comma-separated line and back. Both directions share IsBlank, so
 * the writer quotes the items that the reader would otherwise split. The reader makes a single
 * pass with one index, taking an item and then at most one comma per round.
 */
#include "text/CommaText.h"

namespace {

constexpr QChar Quote = u'"';
constexpr QChar Comma = u',';

bool IsBlank(QChar c)
{
    return c.unicode() <= u' ';
}

bool NeedsQuotes(const QString &item)
{
    for (QChar c : item) {
        if (IsBlank(c) || c == Quote || c == Comma)
            return true;
    }
    return false;
}

} // namespace

QString ListToCommaText(const QStringList &list)
{
    // A single empty item must not read back as an empty list.
    if (list.size() == 1 && list.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    parts.reserve(list.size());
    for (const QString &item : list) {
        if (NeedsQuotes(item)) {
            QString quoted = item;
            // The item a"b is written as "a""b".
            quoted.replace(Quote, QStringLiteral("\"\""));
            parts << Quote + quoted + Quote;
        } else {
            parts << item;
        }
    }
    return parts.join(Comma);
}

QStringList CommaTextToList(const QString &text)
{
    QStringList list;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == Quote) {
            // Quoted item: doubled quotes stand for one; ends at the closing quote.
            ++i;
            // Commas and blanks are plain text in here. Without a closing quote the item runs to
            // the end of the text.
            while (i < n) {
                if (text[i] == Quote) {
                    if (i + 1 < n && text[i + 1] == Quote) {
                        item += Quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            // May take nothing: at a comma the item is empty, which keeps a,,b at three items, and
            // the comma step below then moves i on.
            while (i < n && !IsBlank(text[i]) && text[i] != Comma)
                ++i;
            item = text.mid(start, i - start);
        }
        list << item;
        skipBlanks();
        if (i < n && text[i] == Comma) {
            // The loop ends after this comma, so without the extra item "a," would read back as
            // one item.
            if (i + 1 == n)
                list << QString(); // a trailing comma ends with an empty item
            ++i;
            skipBlanks();
        }
    }
    return list;
}
