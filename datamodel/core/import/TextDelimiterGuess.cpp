#include "import/TextDelimiterGuess.h"

#include "import/TextImport.h"
#include "text/WideText.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Title lines looked past at most, and the lines read from a file for them.
constexpr qsizetype MaxTitleLines = 5;
// The bytes read from a file; a first line longer than this is not searched further.
constexpr qint64 HeadBytes = 1 << 20;

QChar LineDelimiter(const QString &Line)
{
    for (const char c : {'\t', ';', ',', ' '})
        if (Line.contains(QLatin1Char(c)))
            return QLatin1Char(c);
    return QLatin1Char(',');
}

qsizetype FieldCount(const QString &Line, QChar Delimiter)
{
    return SplitTextRecord(Line, Delimiter, Delimiter == QLatin1Char(' ')).size();
}

// Line First is split by its delimiter, and the line after it has as many
// fields (or First is the last line).
bool StartsRows(const QStringList &Lines, qsizetype First)
{
    if (First + 1 >= Lines.size())
        return true;
    const QChar delimiter = LineDelimiter(Lines[First]);
    const qsizetype fields = FieldCount(Lines[First], delimiter);
    return fields > 1 && fields == FieldCount(Lines[First + 1], delimiter);
}

} // namespace

QChar GuessTextDelimiter(const QStringList &Lines)
{
    if (Lines.isEmpty())
        return QLatin1Char(',');
    if (StartsRows(Lines, 0))
        return LineDelimiter(Lines[0]);
    for (qsizetype first = 1; first <= MaxTitleLines && first < Lines.size(); ++first) {
        if (!StartsRows(Lines, first))
            continue;
        const QChar delimiter = LineDelimiter(Lines[first]);
        const qsizetype fields = FieldCount(Lines[first], delimiter);
        bool titles = true;
        for (qsizetype k = 0; k < first && titles; ++k)
            titles = FieldCount(Lines[k], delimiter) < fields;
        if (titles)
            return delimiter;
    }
    return LineDelimiter(Lines[0]);
}

QChar GuessFileDelimiter(const QString &FileName)
{
    QFile file(FileName);
    if (!QFileInfo(FileName).isFile() || !file.open(QIODevice::ReadOnly))
        return QLatin1Char(',');
    // UTF-16 text is searched as characters: its bytes hold a tab or a comma
    // in many a letter (U+0109 is the bytes 09 01).
    QStringList lines = WideText::DecodeHead(file.read(HeadBytes)).split(QLatin1Char('\n'));
    // The last line may be cut short; it is left out unless it is the only one.
    if (lines.size() > 1 && !file.atEnd())
        lines.removeLast();
    if (lines.size() > MaxTitleLines + 2)
        lines.resize(MaxTitleLines + 2);
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return GuessTextDelimiter(lines);
}
