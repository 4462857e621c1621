#include "import/TextDelimiterGuess.h"

#include "import/TableHead.h"
#include "import/TextImport.h"
#include "storage/FileStream.h"
#include "text/WideText.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The bytes read from a file; a first line longer than this is not searched further.
constexpr qint64 HeadBytes = 1 << 20;
// The lines of the file's head whose rows the guess reads.
constexpr qsizetype HeadLines = 40;

// The delimiters a line is read for, in this order.
constexpr char Delimiters[] = {'\t', ';', ',', ' '};
constexpr size_t CommaIndex = 2;
static_assert(Delimiters[CommaIndex] == ',');

// How the rows of a text's head split under one delimiter.
enum class TSplit {
    // Every row below the titles splits into two fields or more.
    Alike,
    // So do the rows below the names, and the names row holds one field
    // fewer than the row below it (R's names of a table with row names).
    AlikeBelowShortNames,
    // Some rows do not split.
    Partly,
};

struct TSplitCount
{
    TSplit Split = TSplit::Partly;
    // The rows below the titles that split as a table's rows do: into two
    // fields or more, no text after a closing quote, no field after the
    // first beginning with a blank (a comma of prose: "North, bay").
    int TableRows = 0;
    // The rows below the titles that hold the delimiter outside quotes.
    int SplitRows = 0;
};

// Fields after the first begin with a blank.
bool FieldAfterTheFirstBeginsWithABlank(const QString &Record, QChar Delimiter)
{
    const QList<TTextField> fields = SplitTextRecord(Record, Delimiter, false);
    return std::any_of(fields.begin() + std::min<qsizetype>(1, fields.size()), fields.end(), [](const TTextField &Field) {
        return !Field.Quoted && Field.Text.startsWith(QLatin1Char(' '));
    });
}

TSplitCount SplitUnder(const QStringList &Lines, QChar Delimiter, const FormatSettings &Formats)
{
    const bool blank = Delimiter == QLatin1Char(' ');
    const QStringList records = JoinTextRecords(Lines, Delimiter);
    const int titles = CountTextTitleLines(records, Delimiter, Formats);
    TSplitCount count;
    // Each row's fields; a row whose quotes enclose no fields of Delimiter
    // (text after a closing quote) splits into none.
    std::vector<qsizetype> fields;
    for (qsizetype i = titles; i < records.size(); ++i) {
        if (records[i].trimmed().isEmpty())
            continue;
        fields.push_back(CountCleanFields(records[i], Delimiter, blank));
        count.SplitRows += SplitTextRecord(records[i], Delimiter, blank).size() >= 2 ? 1 : 0;
        count.TableRows +=
            fields.back() >= 2 && (blank || !FieldAfterTheFirstBeginsWithABlank(records[i], Delimiter)) ? 1 : 0;
    }
    if (fields.empty() || !std::all_of(fields.begin() + 1, fields.end(), [](qsizetype n) { return n >= 2; }))
        return count;
    if (fields.front() >= 2)
        count.Split = TSplit::Alike;
    else if (fields.size() > 1 && fields.front() >= 1 && fields.front() == fields[1] - 1)
        count.Split = TSplit::AlikeBelowShortNames;
    return count;
}

} // namespace

QChar GuessTextDelimiter(const QStringList &Lines, const FormatSettings &Formats)
{
    std::vector<TSplitCount> splits;
    for (const char c : Delimiters)
        splits.push_back(SplitUnder(Lines, QLatin1Char(c), Formats));
    for (const TSplit want : {TSplit::Alike, TSplit::AlikeBelowShortNames})
        for (size_t i = 0; i < splits.size(); ++i)
            if (splits[i].Split == want)
                return QLatin1Char(Delimiters[i]);
    // No delimiter splits every row. A list with a remark beside one value
    // splits at the delimiter that splits the most rows as a table's rows
    // (not the blank: blanks lie between the words of texts).
    size_t best = 0;
    for (size_t i = 1; i < splits.size(); ++i)
        if (Delimiters[i] != ' ' && splits[i].TableRows > splits[best].TableRows)
            best = i;
    if (splits[best].TableRows > 0)
        return QLatin1Char(Delimiters[best]);
    // Else the texts stay whole ("North, bay" in a list of texts): comma
    // unless it splits a row, else the first delimiter that splits none.
    if (splits[CommaIndex].SplitRows == 0)
        return QLatin1Char(',');
    for (size_t i = 0; i < splits.size(); ++i)
        if (splits[i].SplitRows == 0)
            return QLatin1Char(Delimiters[i]);
    return QLatin1Char(',');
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
    if (lines.size() > HeadLines)
        lines.resize(HeadLines);
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return GuessTextDelimiter(lines, Formats);
}
