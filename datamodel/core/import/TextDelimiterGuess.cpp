#include "import/TextDelimiterGuess.h"

#include "import/TableHead.h"
#include "import/TextImport.h"
#include "storage/FileStream.h"
#include "text/WideText.h"

#include <QFile>

#include <memory>

namespace {

// The bytes read from a file; a first line longer than this is not searched further.
constexpr qint64 HeadBytes = 1 << 20;

// The delimiters a line is read for, in this order.
constexpr char Delimiters[] = {'\t', ';', ',', ' '};

// The first delimiter Line holds; a comma when it holds none (Found false).
QChar LineDelimiter(const QString &Line, bool *Found = nullptr)
{
    for (const char c : Delimiters)
        if (Line.contains(QLatin1Char(c))) {
            if (Found)
                *Found = true;
            return QLatin1Char(c);
        }
    if (Found)
        *Found = false;
    return QLatin1Char(',');
}

qsizetype FieldCount(const QString &Line, QChar Delimiter)
{
    return SplitTextRecord(Line, Delimiter, Delimiter == QLatin1Char(' ')).size();
}

// The first line is split by its delimiter, and the line after it has as
// many fields (or the first line is the only one).
bool FirstLineStartsRows(const QStringList &Lines)
{
    if (Lines.size() < 2)
        return true;
    const QChar delimiter = LineDelimiter(Lines[0]);
    const qsizetype fields = FieldCount(Lines[0], delimiter);
    return fields > 1 && fields == FieldCount(Lines[1], delimiter);
}

} // namespace

QChar GuessTextDelimiter(const QStringList &Lines, const FormatSettings &Formats)
{
    if (Lines.isEmpty())
        return QLatin1Char(',');
    if (FirstLineStartsRows(Lines))
        return LineDelimiter(Lines[0]);
    for (const char c : Delimiters)
        if (CountTextTitleLines(Lines, QLatin1Char(c), Formats) > 0)
            return QLatin1Char(c);
    // The first line does not start the rows, nor is it a title above names:
    // the rows start at the second line when it and the third agree (the
    // words of "Rainfall by year" above names such as 2024 do not split the
    // table at blanks).
    if (Lines.size() > 2 && FirstLineStartsRows(Lines.mid(1)))
        return LineDelimiter(Lines[1]);
    bool found = false;
    const QChar first = LineDelimiter(Lines[0], &found);
    return found ? first : LineDelimiter(Lines[1]);
}

QChar GuessFileDelimiter(const QString &FileName, const FormatSettings &Formats)
{
    // Opened without waiting, a regular file only: a named pipe would block
    // the open until someone writes to it.
    std::unique_ptr<QFile> file;
    try {
        file = OpenForReading(FileName);
    } catch (const EFOpenError &) {
        return QLatin1Char(',');
    }
    // UTF-16 text is searched as characters: its bytes hold a tab or a comma
    // in many a letter (U+0109 is the bytes 09 01).
    QStringList lines = WideText::DecodeHead(file->read(HeadBytes)).split(QLatin1Char('\n'));
    // The last line may be cut short; it is left out unless it is the only one.
    if (lines.size() > 1 && !file->atEnd())
        lines.removeLast();
    if (lines.size() > TitleRuleRows)
        lines.resize(TitleRuleRows);
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return GuessTextDelimiter(lines, Formats);
}
