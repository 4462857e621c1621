#include "import/TextDelimiterGuess.h"

#include "import/TableHead.h"
#include "import/TextImport.h"
#include "storage/FileStream.h"
#include "text/WideText.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

// The bytes read from a file; a first line longer than this is not searched further.
constexpr qint64 HeadBytes = 1 << 20;
// The lines of the file's head whose rows the guess reads.
constexpr qsizetype HeadLines = 40;

// The delimiters a line is read for, in this order (the first wins a tie).
constexpr char Delimiters[] = {'\t', ';', ',', ' '};

const QChar Comma = QLatin1Char(',');
const QChar Semicolon = QLatin1Char(';');
const QChar Blank = QLatin1Char(' ');
const QChar Tab = QLatin1Char('\t');

// How the rows of a text's head, below its titles, split under one delimiter.
struct TRowSplit
{
    QChar Delimiter;
    // The rows (records that are not blank) below the titles.
    QStringList Rows;
    // The fields of each row; where every row below the first ends in the
    // delimiter, once or twice, the empty fields after it are none (a
    // delimiter that ends every row adds no column).
    std::vector<qsizetype> Fields;
    // The number of fields, two or more, that most rows split into; 0 when
    // no row splits.
    qsizetype Width = 0;
    // The rows that split into Width fields.
    int Agreeing = 0;
    // The first row splits into one field fewer (R's names row over a table
    // with row names): it agrees, but is not counted among the rows.
    bool ShortNames = false;
    // The fields of the agreeing rows that read as numbers, dates or truth values.
    int Typed = 0;
    // The rows that split as a writer splits a table's rows: into two
    // fields or more, none after the first beginning with a blank (a comma
    // of prose: "North, bay").
    int TableRows = 0;

    // Most rows split alike: a few that do not (a comment, a short row, a
    // row of one text) or that do where the rest do not (a text holding the
    // delimiter) do not decide. Half the rows suffice, but for the blank,
    // which lies between the words of texts.
    bool Agree() const
    {
        const qsizetype rows = qsizetype(Rows.size()) - (ShortNames ? 1 : 0);
        return Agreeing > 0 && (Delimiter == Blank ? 2 * Agreeing > rows : 2 * Agreeing >= rows);
    }
    // The rows that agree, the names row one short among them.
    int Agreed() const { return Agreeing + (ShortNames ? 1 : 0); }
    // Some row holds the delimiter outside quotes.
    bool SplitsARow() const
    {
        return std::any_of(Fields.begin(), Fields.end(), [](qsizetype n) { return n >= 2; });
    }
};

// Fields after the first begin with a blank.
bool FieldAfterTheFirstBeginsWithABlank(const QList<TTextField> &Fields)
{
    return std::any_of(Fields.begin() + std::min<qsizetype>(1, Fields.size()), Fields.end(),
                       [](const TTextField &Field) { return !Field.Quoted && Field.Text.startsWith(Blank); });
}

// The field count most rows have (two or more; the greater of two as
// common), 0 when none splits.
qsizetype CommonWidth(const std::vector<qsizetype> &Fields)
{
    std::map<qsizetype, int> rows;
    for (const qsizetype n : Fields)
        if (n >= 2)
            ++rows[n];
    qsizetype width = 0;
    int most = 0;
    for (const auto &[n, count] : rows)
        if (count >= most) {
            width = n;
            most = count;
        }
    return width;
}

// The fields of Record under Delimiter as the guess counts them: under the
// blank, blanks before a row's first word and after its last are no field.
QList<TTextField> FieldsOf(const QString &Record, QChar Delimiter)
{
    if (Delimiter != Blank)
        return SplitTextRecord(Record, Delimiter, false);
    QList<TTextField> row = SplitTextRecord(Record, Delimiter, true);
    row.removeIf([](const TTextField &Field) { return !Field.Quoted && Field.Text.isEmpty(); });
    return row;
}

// A field that is no quoted field holds a quote, or text follows a field's
// closing quote: the delimiter cut a quoted text.
bool CutsAQuote(const QList<TTextField> &Row)
{
    return std::any_of(Row.begin(), Row.end(), [](const TTextField &Field) {
        return Field.Quoted ? Field.TextAfterQuote : Field.Text.contains(QLatin1Char('"'));
    });
}

// Record holds Delimiter only inside quoted texts: its fields under
// Delimiter cut a quoted text that the fields of another delimiter keep
// whole ("1" "South, bay" 10 at the comma). Quotes that every delimiter cuts
// are characters of the texts (6" gauge).
bool DelimiterOnlyInsideQuotes(const QString &Record, const QList<TTextField> &Row, QChar Delimiter)
{
    if (Row.size() < 2 || !CutsAQuote(Row))
        return false;
    return std::any_of(std::begin(Delimiters), std::end(Delimiters), [&](char Other) {
        return QLatin1Char(Other) != Delimiter && !CutsAQuote(FieldsOf(Record, QLatin1Char(Other)));
    });
}

// The unquoted empty fields (blanks at most) that end Row, its first field
// apart.
qsizetype EmptyFieldsAtTheEnd(const QList<TTextField> &Row)
{
    qsizetype n = 0;
    for (auto field = Row.crbegin(); n + 1 < Row.size() && !field->Quoted && field->Text.trimmed().isEmpty(); ++field)
        ++n;
    return n;
}

// The delimiters that end every row below the first (the first alone where
// there is no other): the empty fields at the end that all of them have and
// that the first row does not name ("a,b,c" over "1,2," names an empty
// column).
qsizetype TrailingDelimiters(const std::vector<QList<TTextField>> &Rows)
{
    if (Rows.empty())
        return 0;
    if (Rows.size() == 1)
        return EmptyFieldsAtTheEnd(Rows.front());
    const qsizetype named = Rows.front().size() - EmptyFieldsAtTheEnd(Rows.front());
    qsizetype trailing = std::numeric_limits<qsizetype>::max();
    for (size_t i = 1; i < Rows.size(); ++i)
        trailing = std::min({trailing, EmptyFieldsAtTheEnd(Rows[i]), std::max<qsizetype>(0, Rows[i].size() - named)});
    return trailing;
}

// Every row below the first begins with a field of digits alone (R's row
// names 1, 2, ..., quoted or not).
bool RowsBeginWithNumerals(const std::vector<QList<TTextField>> &Rows)
{
    return Rows.size() > 1 && std::all_of(Rows.begin() + 1, Rows.end(), [](const QList<TTextField> &Row) {
               return !Row.isEmpty() && IsNumeral(Row.front().Text.trimmed());
           });
}

TRowSplit SplitUnder(const QStringList &Lines, QChar Delimiter, const FormatSettings &Formats)
{
    const bool blank = Delimiter == Blank;
    const QStringList records = JoinTextRecords(Lines, Delimiter);
    const int titles = CountTextTitleLines(records, Delimiter, Formats);
    TRowSplit split;
    split.Delimiter = Delimiter;
    std::vector<QList<TTextField>> fields;
    for (qsizetype i = titles; i < records.size(); ++i) {
        if (records[i].trimmed().isEmpty())
            continue;
        split.Rows << records[i];
        QList<TTextField> row = FieldsOf(records[i], Delimiter);
        if (DelimiterOnlyInsideQuotes(records[i], row, Delimiter))
            row = {TTextField{records[i], false}};
        fields.push_back(std::move(row));
    }
    // The empty fields that the delimiter ending every row makes (a blank
    // after it or not, once or twice) add no column; the names row agrees
    // with or without them.
    const qsizetype trailing = blank ? 0 : TrailingDelimiters(fields);
    for (QList<TTextField> &row : fields) {
        row.resize(row.size() - std::min(trailing, EmptyFieldsAtTheEnd(row)));
        split.Fields.push_back(row.size());
        split.TableRows += row.size() >= 2 && (blank || !FieldAfterTheFirstBeginsWithABlank(row)) ? 1 : 0;
    }
    split.Width = CommonWidth(split.Fields);
    if (split.Width == 0)
        return split;
    TTextCellReader cells(Formats);
    // The first row agrees with the rows below: as many fields, or one
    // fewer over R's row names, with or without its own empty fields at the end.
    const auto agreesWithTheRows = [&](qsizetype Fields) {
        return Fields == split.Width || (Fields == split.Width - 1 && RowsBeginWithNumerals(fields));
    };
    const bool firstRowAgrees = agreesWithTheRows(split.Fields.front())
                                || agreesWithTheRows(split.Fields.front() - EmptyFieldsAtTheEnd(fields.front()));
    for (size_t i = 0; i < fields.size(); ++i) {
        int typed = 0;
        bool quoted = false;
        for (const TTextField &field : fields[i]) {
            typed += !field.Quoted && !field.Text.trimmed().isEmpty() && !cells.BareText(field.Text) ? 1 : 0;
            quoted = quoted || field.Quoted;
        }
        if (i == 0 && split.Fields[i] == split.Width - 1) {
            split.ShortNames = true;
        } else if (split.Fields[i] == split.Width) {
            // Below the first row, prose does not agree: texts cut where the
            // delimiter stands before a blank ("Ridge; cape", "Birch, bay")
            // unless the first row agrees with them (a "; " table), and under
            // the blank a row of bare words alone ("Lake side").
            if (i > 0 && (blank ? typed == 0 && !quoted
                                : !firstRowAgrees && FieldAfterTheFirstBeginsWithABlank(fields[i])))
                continue;
            ++split.Agreeing;
        } else {
            continue;
        }
        split.Typed += typed;
    }
    return split;
}

// Text is a number with a decimal comma ("-3,05"): digits, one comma, digits.
bool IsDecimalCommaNumber(QStringView Text)
{
    if (Text.startsWith(u'-') || Text.startsWith(u'+'))
        Text = Text.mid(1);
    const qsizetype comma = Text.indexOf(Comma);
    const auto digits = [](QStringView Part) {
        return !Part.isEmpty() && std::all_of(Part.begin(), Part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    return comma > 0 && digits(Text.left(comma)) && digits(Text.mid(comma + 1));
}

// The rows, read at the comma, are one column of numbers with a decimal
// comma under a names row of one field (or one name holding a comma before
// a blank, "Change, m"): every comma of the rows below the names stands in a
// number with a decimal comma (the words of a row cut at blanks, tabs and
// semicolons), some row holds one, and the rows are no table whose first
// column is R's row numbers (some row holds no comma, or the parts before
// the commas are not 1, 2, ... in order).
bool IsDecimalCommaColumn(const TRowSplit &AtComma)
{
    const QStringList &rows = AtComma.Rows;
    if (rows.size() < 2
        || (AtComma.Fields.front() != 1 && !FieldAfterTheFirstBeginsWithABlank(FieldsOf(rows.front(), Comma))))
        return false;
    bool commaFound = false, rowNumbers = true;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (!rows[i].contains(Comma)) {
            rowNumbers = false;
            continue;
        }
        commaFound = true;
        for (const QStringView word : QStringView(rows[i]).tokenize(QChar(u' ')))
            for (const QStringView part : word.tokenize(QChar(u'\t')))
                for (const QStringView number : part.tokenize(Semicolon))
                    if (number.contains(Comma) && !IsDecimalCommaNumber(number))
                        return false;
        const QStringView first = QStringView(rows[i]).left(rows[i].indexOf(Comma)).trimmed();
        rowNumbers = rowNumbers && first == QString::number(i);
    }
    return commaFound && !rowNumbers;
}

} // namespace

QChar GuessTextDelimiter(const QStringList &Lines, const FormatSettings &Formats)
{
    std::vector<TRowSplit> splits;
    for (const char c : Delimiters)
        splits.push_back(SplitUnder(Lines, QLatin1Char(c), Formats));
    const TRowSplit &atComma = splits[2];
    const bool decimalCommas = IsDecimalCommaColumn(atComma);
    const auto candidate = [&](const TRowSplit &Split) {
        return Split.Delimiter != Blank && Split.Agree() && !(Split.Delimiter == Comma && decimalCommas);
    };
    // The delimiter under which the most rows agree. Where as many agree
    // under two: the one under which more rows split as a writer splits them
    // (not "Smith; J.,Penguin" at the semicolon); then the tab, which texts
    // hardly hold; then the one whose fields read as numbers more often (a
    // semicolon in the texts of a comma file, the decimal commas of a
    // semicolon file); then the first.
    const auto better = [](const TRowSplit &A, const TRowSplit &B) {
        if (A.Agreed() != B.Agreed())
            return A.Agreed() > B.Agreed();
        if (A.TableRows != B.TableRows)
            return A.TableRows > B.TableRows;
        if ((A.Delimiter == Tab) != (B.Delimiter == Tab))
            return A.Delimiter == Tab;
        return A.Typed > B.Typed;
    };
    const TRowSplit *best = nullptr;
    for (const TRowSplit &split : splits)
        if (candidate(split) && (!best || better(split, *best)))
            best = &split;
    if (best)
        return best->Delimiter;
    // The blank lies between the words of texts: it is the delimiter only
    // where no other one makes the rows agree.
    if (splits.back().Agree())
        return Blank;
    // A list with a remark beside a value splits at the comma, as a
    // spreadsheet writes it.
    if (!decimalCommas && atComma.TableRows > 0)
        return Comma;
    // Else the file is one column and its texts stay whole: comma unless it
    // splits a row ("North, bay"); a column of decimal commas is read as a
    // semicolon file is; else the first delimiter that splits none.
    if (!atComma.SplitsARow())
        return Comma;
    if (decimalCommas && !splits[1].SplitsARow())
        return Semicolon;
    for (const TRowSplit &split : splits)
        if (!split.SplitsARow())
            return split.Delimiter;
    return Comma;
}

namespace {

// The lines of Text, cut where the text reader cuts them: at CR LF, LF and a lone CR.
QStringList CutLines(const QString &Text, qsizetype MaxLines)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size() && lines.size() < MaxLines; ++i) {
        const QChar c = Text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines << Text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (lines.size() < MaxLines)
        lines << Text.mid(start);
    return lines;
}

} // namespace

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
    const QString head = WideText::DecodeHead(file->read(HeadBytes));
    // One line more than the guess reads: the last line may be cut short; it
    // is left out unless it is the only one.
    QStringList lines = CutLines(head, HeadLines + 1);
    if (lines.size() > 1 && (lines.size() > HeadLines || !file->atEnd()))
        lines.removeLast();
    while (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return GuessTextDelimiter(lines, Formats);
}
