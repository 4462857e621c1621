#include "import/TextImport.h"

#include "base/VexExceptions.h"
#include "import/TableHead.h"
#include "storage/FileStream.h"
#include "text/Text8Codec.h"
#include "text/WideText.h"
#include "values/DateTimeSerial.h"
#include "values/NumberText.h"
#include "values/TypedTimeDate.h"
#include "workbook/CellSheet.h"
#include "workbook/DelimitedText.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

const QChar Quote = QLatin1Char('"');
const QChar Blank = QLatin1Char(' ');
const QChar Apostrophe = QLatin1Char('\'');

// The first character of the field beginning at Pos that is not a blank (a
// blank delimiter is no blank here: it ends the field).
qsizetype SkipLeadingBlanks(const QString &Text, qsizetype Pos, QChar Delimiter)
{
    if (Delimiter == Blank)
        return Pos;
    while (Pos < Text.size() && Text.at(Pos) == Blank)
        ++Pos;
    return Pos;
}

const QChar Backslash = QLatin1Char('\\');

// The character at Pos ends a quoted field when its quote stands before it:
// the delimiter, a line end or the end of the text.
bool EndsQuotedField(const QString &Text, qsizetype Pos, QChar Delimiter)
{
    if (Pos >= Text.size())
        return true;
    const QChar c = Text.at(Pos);
    return c == Delimiter || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Reads a quoted field whose text begins at From: a doubled quote stands for
// one quote, and so does a quote after a backslash, as R's write.table
// writes a quote of a text (\"). A backslash before a quote that ends the
// field where it stands (the delimiter, a line end or the end follows it)
// escapes it only when the next quote of the line that no backslash
// precedes ends the field too ("6\" gauge" 20 under blanks); otherwise the
// text ends in the backslash ("C:\dir\",5). Before a doubled quote with
// more text after it (\""x), the backslash is a character of its own.
class TQuotedFieldScan
{
public:
    TQuotedFieldScan(const QString &Text, QChar Delimiter)
        : m_text(Text), m_delimiter(Delimiter)
    {
    }

    // The position just after the closing quote, -1 when none follows; the
    // field's text is appended to Out when given.
    qsizetype Close(qsizetype From, QString *Out = nullptr)
    {
        const qsizetype n = m_text.size();
        for (qsizetype k = From; k < n; ++k) {
            const QChar c = m_text.at(k);
            if (c == Backslash && k + 1 < n && m_text.at(k + 1) == Quote && Escapes(k + 1)) {
                if (Out)
                    *Out += Quote;
                ++k;
                continue;
            }
            if (c == Quote) {
                if (k + 1 >= n || m_text.at(k + 1) != Quote)
                    return k + 1;
                ++k; // the second of a doubled quote
            }
            if (Out)
                *Out += c;
        }
        return -1;
    }

private:
    // The quote at Q, after a backslash, is a quote of the text.
    bool Escapes(qsizetype Q)
    {
        if (!EndsQuotedField(m_text, Q + 1, m_delimiter)) {
            if (m_text.at(Q + 1) != Quote)
                return true;
            return EndsQuotedField(m_text, Q + 2, m_delimiter); // \"" then the end of the field: R's
        }
        // The next quote of the line without a backslash before it; found
        // once for every escape before it (a line of many stays linear).
        if (Q + 1 >= m_searchedTo) {
            m_nextPlain = -1;
            qsizetype p = Q + 1;
            for (; p < m_text.size(); ++p) {
                const QChar c = m_text.at(p);
                if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                    break;
                if (c == Quote && m_text.at(p - 1) != Backslash) {
                    m_nextPlain = p;
                    break;
                }
            }
            m_searchedTo = p;
        }
        return m_nextPlain > Q && EndsQuotedField(m_text, m_nextPlain + 1, m_delimiter);
    }

    const QString &m_text;
    QChar m_delimiter;
    qsizetype m_nextPlain = -1;
    qsizetype m_searchedTo = -1;
};

// The position just after the quote that closes a quoted field whose text
// begins at From; -1 when no closing quote follows.
qsizetype FindClosingQuoteFrom(const QString &Text, qsizetype From, QChar Delimiter)
{
    return TQuotedFieldScan(Text, Delimiter).Close(From);
}

// The same for the quote opening at Open.
qsizetype FindClosingQuote(const QString &Text, qsizetype Open, QChar Delimiter)
{
    return FindClosingQuoteFrom(Text, Open + 1, Delimiter);
}

// The end (position of the delimiter, or the text's size) of the field that
// begins at Pos.
qsizetype FieldEnd(const QString &Text, qsizetype Pos, QChar Delimiter)
{
    const qsizetype start = SkipLeadingBlanks(Text, Pos, Delimiter);
    qsizetype from = Pos;
    if (start < Text.size() && Text.at(start) == Quote) {
        const qsizetype close = FindClosingQuote(Text, start, Delimiter);
        if (close >= 0)
            from = close;
    }
    const qsizetype d = Text.indexOf(Delimiter, from);
    return d < 0 ? Text.size() : d;
}

// The field Text[Pos, End) with its quotes resolved.
// Borrowed: an unquoted field refers to Text's characters instead of copying
// them (Text must outlive it).
TTextField ResolveField(const QString &Text, qsizetype Pos, qsizetype End, QChar Delimiter, bool Borrowed = false)
{
    const qsizetype start = SkipLeadingBlanks(Text, Pos, Delimiter);
    if (start < End && Text.at(start) == Quote) {
        QString text;
        const qsizetype close = TQuotedFieldScan(Text, Delimiter).Close(start + 1, &text);
        if (close >= 0 && close <= End) {
            TTextField field;
            field.Quoted = true;
            field.Text = std::move(text);
            const QStringView after = QStringView(Text).mid(close, End - close);
            field.Text += after;
            field.TextAfterQuote = !after.trimmed().isEmpty();
            return field;
        }
    }
    if (Borrowed)
        return TTextField{QString::fromRawData(Text.constData() + Pos, End - Pos), false};
    return TTextField{Text.mid(Pos, End - Pos), false};
}

bool IsTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

// The trimmed text refers to Text's characters (Text must outlive it).
QString TrimControls(const QString &Text)
{
    qsizetype b = 0, e = Text.size();
    while (b < e && IsTrimmed(Text.at(b)))
        ++b;
    while (e > b && IsTrimmed(Text.at(e - 1)))
        --e;
    return b == 0 && e == Text.size() ? Text : QString::fromRawData(Text.constData() + b, e - b);
}

// Reads up to MaxDigits decimal digits at Pos; false when there is none.
bool ReadDigits(QStringView Text, qsizetype &Pos, int MaxDigits, int &Value, int &Digits)
{
    Value = 0;
    Digits = 0;
    while (Pos < Text.size() && Digits < MaxDigits && Text.at(Pos).isDigit() && Text.at(Pos).unicode() < 128) {
        Value = Value * 10 + (Text.at(Pos).unicode() - '0');
        ++Pos;
        ++Digits;
    }
    return Digits > 0;
}

bool IsTimeSeparator(QChar c, const FormatSettings &Fs)
{
    return c == Fs.TimeSeparator || c == QLatin1Char(':');
}

// A time of day (hours and minutes at least) from Pos to the end of Text.
bool ReadTime(QStringView Text, qsizetype Pos, const FormatSettings &Fs, double &Fraction)
{
    int h = 0, m = 0, s = 0, ms = 0, digits = 0;
    if (!ReadDigits(Text, Pos, 2, h, digits))
        return false;
    if (Pos >= Text.size() || !IsTimeSeparator(Text.at(Pos), Fs))
        return false;
    ++Pos;
    if (!ReadDigits(Text, Pos, 2, m, digits) || digits != 2)
        return false;
    if (Pos < Text.size() && IsTimeSeparator(Text.at(Pos), Fs)) {
        ++Pos;
        if (!ReadDigits(Text, Pos, 2, s, digits) || digits != 2)
            return false;
        if (Pos < Text.size() && (Text.at(Pos) == QLatin1Char('.') || Text.at(Pos) == QLatin1Char(','))) {
            ++Pos;
            if (!ReadDigits(Text, Pos, 3, ms, digits))
                return false;
            for (; digits < 3; ++digits)
                ms *= 10;
        }
    }
    const QStringView rest = Text.mid(Pos).trimmed();
    if (!rest.isEmpty()) {
        const auto is = [&](const QString &word, const char *fallback) {
            return (!word.isEmpty() && rest.compare(word, Qt::CaseInsensitive) == 0)
                   || rest.compare(QLatin1String(fallback), Qt::CaseInsensitive) == 0;
        };
        const bool pm = is(Fs.TimePMString, "PM");
        if (!pm && !is(Fs.TimeAMString, "AM"))
            return false;
        if (h < 1 || h > 12)
            return false;
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23 || m > 59 || s > 59)
        return false;
    Fraction = DateTimeSerial::FromTime(QTime(h, m, s, ms));
    return true;
}

bool MakeDate(int Year, int Month, int Day, double &Serial)
{
    const QDate date(Year, Month, Day);
    if (!date.isValid() || Year < 1 || Year > 9999)
        return false;
    Serial = DateTimeSerial::FromDate(date);
    return true;
}

// An optional time after a date: "T" (ISO) or blanks, then the time.
bool ReadTimeAfterDate(QStringView Text, qsizetype Pos, bool Iso, const FormatSettings &Fs, double &Fraction)
{
    Fraction = 0;
    if (Pos >= Text.size())
        return true;
    if (Iso && Text.at(Pos) == QLatin1Char('T'))
        return ReadTime(Text, Pos + 1, Fs, Fraction);
    if (Text.at(Pos) != Blank)
        return false;
    while (Pos < Text.size() && Text.at(Pos) == Blank)
        ++Pos;
    return ReadTime(Text, Pos, Fs, Fraction);
}

bool ReadIsoDateTime(QStringView Text, double &Serial, const FormatSettings &Fs)
{
    qsizetype pos = 0;
    int y = 0, m = 0, d = 0, digits = 0;
    if (!ReadDigits(Text, pos, 4, y, digits) || digits != 4 || pos >= Text.size() || Text.at(pos) != QLatin1Char('-'))
        return false;
    ++pos;
    if (!ReadDigits(Text, pos, 2, m, digits) || pos >= Text.size() || Text.at(pos) != QLatin1Char('-'))
        return false;
    ++pos;
    if (!ReadDigits(Text, pos, 2, d, digits))
        return false;
    double date = 0, time = 0;
    if (!MakeDate(y, m, d, date) || !ReadTimeAfterDate(Text, pos, true, Fs, time))
        return false;
    Serial = date + time;
    return true;
}

bool ReadLocaleDateTime(QStringView Text, double &Serial, const FormatSettings &Fs)
{
    qsizetype pos = 0;
    int parts[3] = {0, 0, 0};
    int yearDigits = 0;
    bool twoParts = false;
    const int yearPart = Fs.DateOrder == TDateOrder::YMD ? 0 : 2;
    for (int i = 0; i < 3; ++i) {
        int digits = 0;
        if (!ReadDigits(Text, pos, i == yearPart ? 4 : 2, parts[i], digits))
            return false;
        if (i == yearPart)
            yearDigits = digits;
        if (i < 2) {
            if (pos >= Text.size() || Text.at(pos) != Fs.DateSeparator) {
                // Day and month alone ("3/15") are a date of the current year.
                twoParts = i == 1;
                if (!twoParts)
                    return false;
                break;
            }
            ++pos;
        }
    }
    const int thisYear = QDate::currentDate().year();
    int y = 0, m = 0, d = 0;
    if (twoParts) {
        y = thisYear;
        if (Fs.DateOrder == TDateOrder::DMY)
            d = parts[0], m = parts[1];
        else
            m = parts[0], d = parts[1];
    } else {
        switch (Fs.DateOrder) {
        case TDateOrder::MDY: m = parts[0], d = parts[1], y = parts[2]; break;
        case TDateOrder::DMY: d = parts[0], m = parts[1], y = parts[2]; break;
        case TDateOrder::YMD: y = parts[0], m = parts[1], d = parts[2]; break;
        }
        if (yearDigits <= 2)
            y = PlaceTwoDigitYear(y, thisYear);
    }
    double date = 0, time = 0;
    if (!MakeDate(y, m, d, date) || !ReadTimeAfterDate(Text, pos, false, Fs, time))
        return false;
    Serial = date + time;
    return true;
}

} // namespace

int FindUnquotedDelimiter(QChar Delimiter, const QString &Text)
{
    if (Text.isEmpty())
        return -1;
    const qsizetype end = FieldEnd(Text, 0, Delimiter);
    return end < Text.size() ? int(end) + 1 : -1;
}

void TakeQuotedField(QString &Text, QChar Delimiter, bool MergeRepeated, QString &Field)
{
    const int p = FindUnquotedDelimiter(Delimiter, Text);
    if (p < 1) {
        Field = Text;
        Text.clear();
        return;
    }
    Field = Text.left(p - 1);
    qsizetype next = p;
    if (MergeRepeated && next < Text.size() && Text.at(next) == Delimiter) {
        qsizetype run = next;
        while (run < Text.size() && Text.at(run) == Delimiter)
            ++run;
        if (run < Text.size())
            next = run;
    }
    Text.remove(0, next);
}

TTextField UnquoteField(const QString &Raw)
{
    // No delimiter can end the field: the whole text is one field.
    return ResolveField(Raw, 0, Raw.size(), QChar(0xFFFF));
}

namespace {

// Calls Visit with each field of Record in turn.
template<typename F>
void ForEachField(const QString &Record, QChar Delimiter, bool MergeRepeated, bool Borrowed, F &&Visit)
{
    if (Record.isEmpty())
        return;
    // Without a quote every field ends at the next delimiter: one scan, no
    // search started per field.
    const bool plain = !Record.contains(Quote);
    const QChar *const chars = Record.constData();
    qsizetype pos = 0;
    for (;;) {
        qsizetype end = pos;
        if (plain)
            while (end < Record.size() && chars[end] != Delimiter)
                ++end;
        else
            end = FieldEnd(Record, pos, Delimiter);
        Visit(ResolveField(Record, pos, end, Delimiter, Borrowed));
        if (end >= Record.size())
            break;
        pos = end + 1;
        if (MergeRepeated)
            while (pos < Record.size() && Record.at(pos) == Delimiter)
                ++pos;
        if (pos >= Record.size()) {
            Visit(TTextField{}); // a record ending in a delimiter has an empty last field
            break;
        }
    }
}

} // namespace

QList<TTextField> SplitTextRecord(const QString &Record, QChar Delimiter, bool MergeRepeated)
{
    QList<TTextField> fields;
    ForEachField(Record, Delimiter, MergeRepeated, false, [&](TTextField &&Field) { fields.append(std::move(Field)); });
    return fields;
}

bool TryTextToDateTime(const QString &Text, double &Serial, const FormatSettings &Formats)
{
    const QStringView t = QStringView(Text).trimmed();
    if (t.isEmpty() || !t.at(0).isDigit())
        return false;
    if (ReadIsoDateTime(t, Serial, Formats) || ReadLocaleDateTime(t, Serial, Formats))
        return true;
    double fraction = 0;
    if (ReadTime(t, 0, Formats, fraction)) {
        Serial = fraction;
        return true;
    }
    return false;
}

TTextCellReader::TTextCellReader(const FormatSettings &Formats)
    : m_formats(Formats), m_other(Formats)
{
    m_other.DecimalSeparator = Formats.DecimalSeparator == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    m_other.ThousandSeparator = Formats.DecimalSeparator;
}

namespace {

// A plain decimal number ("-12.375": an optional minus, at most 15 digits and
// at most one Decimal) read straight: a mantissa below 2^53 divided by an
// exact power of ten is the correctly rounded value (Clinger 1990), the value
// the general reader gives. False for every other text.
bool ReadPlainDecimal(const QString &Text, QChar Decimal, double &Value)
{
    static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const QChar *p = Text.constData();
    const QChar *const end = p + Text.size();
    const bool negative = p < end && *p == QLatin1Char('-');
    if (negative)
        ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fraction = -1; // digits after the decimal separator; -1 before it
    for (; p < end; ++p) {
        const char16_t c = p->unicode();
        if (c >= u'0' && c <= u'9') {
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + (c - u'0');
            if (fraction >= 0)
                ++fraction;
        } else if (*p == Decimal && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    const double magnitude = fraction > 0 ? double(mantissa) / PowersOfTen[fraction] : double(mantissa);
    Value = negative ? -magnitude : magnitude;
    return true;
}

// Text holds a character no number has, with either decimal separator.
bool CannotBeNumber(const QString &Text, QChar Decimal, QChar OtherDecimal)
{
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'e' || u == u'E' || u == u'+' || u == u'-' || u == u' '
              || c == Decimal || c == OtherDecimal))
            return true;
    }
    return false;
}

// The text of a trimmed bare field written with apostrophes: enclosed in
// them ('text'), or marked so that spreadsheets do not evaluate it ('=A1,
// '-x; looked for only then, as DropTextMark makes a string of its own).
std::optional<QString> ApostropheText(const QString &Trimmed)
{
    if (Trimmed.size() >= 2 && Trimmed.front() == Apostrophe && Trimmed.back() == Apostrophe)
        return Trimmed.mid(1, Trimmed.size() - 2);
    if (Trimmed.front() == Apostrophe) {
        if (QString text = Trimmed; DelimitedText::DropTextMark(text))
            return text;
    }
    return std::nullopt;
}

// The boolean of the words TRUE and FALSE, in any case.
std::optional<bool> BooleanWord(const QString &Trimmed)
{
    if (Trimmed.size() == 4 && Trimmed.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (Trimmed.size() == 5 && Trimmed.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

} // namespace

bool TTextCellReader::ReadNumber(const QString &Text, double &Value)
{
    if (ReadPlainDecimal(Text, Current().DecimalSeparator, Value))
        return true;
    if (CannotBeNumber(Text, m_formats.DecimalSeparator, m_other.DecimalSeparator))
        return false;
    if (TryStrToFloat(Text, Value, Current()))
        return true;
    // The other decimal separator stays in force until a field needs this one again.
    if (!TryStrToFloat(Text, Value, m_switched ? m_formats : m_other))
        return false;
    m_switched = !m_switched;
    return true;
}

void TTextCellReader::PutText(TCellSheet &Sheet, std::uint32_t Row, std::uint32_t Col, const QString &Text)
{
    if (m_textSheet != &Sheet) {
        m_texts.clear();
        m_textSheet = &Sheet;
    }
    if (const auto it = m_texts.constFind(Text); it != m_texts.cend() && *it < Sheet.TextCount()) {
        Sheet.SetTextIndex(Row, Col, *it);
        return;
    }
    const std::uint32_t index = Sheet.AddText(Text);
    // A copy of its own: Text may borrow a record's characters.
    if (m_texts.size() < MaxSharedTexts)
        m_texts.insert(QString(Text.constData(), Text.size()), index);
    Sheet.SetTextIndex(Row, Col, index);
}

bool TTextCellReader::PutField(TCellSheet &Sheet, std::uint32_t Row, std::uint32_t Col, const TTextField &Field)
{
    if (Field.Quoted) {
        if (Field.Text.isEmpty())
            return false;
        QString text = Field.Text;
        if (text.startsWith(Apostrophe))
            DelimitedText::DropTextMark(text);
        PutText(Sheet, Row, Col, text);
        return true;
    }
    const QString t = TrimControls(Field.Text);
    if (t.isEmpty())
        return false;
    if (const std::optional<QString> text = ApostropheText(t)) {
        PutText(Sheet, Row, Col, *text);
        return true;
    }
    if (const std::optional<bool> truth = BooleanWord(t)) {
        Sheet.SetBoolean(Row, Col, *truth);
        return true;
    }
    double value = 0;
    if (ReadNumber(t, value)) {
        Sheet.SetNumber(Row, Col, value);
        return true;
    }
    if (TryTextToDateTime(t, value, m_formats)) {
        Sheet.SetNumber(Row, Col, value, TCellValueKind::DateTime);
        return true;
    }
    PutText(Sheet, Row, Col, t);
    return true;
}

int TTextCellReader::PutRecord(TCellSheet &Sheet, std::uint32_t Row, std::uint32_t Col, const QString &Record,
                               QChar Delimiter, bool MergeRepeated)
{
    constexpr std::uint64_t MaxIndex = std::numeric_limits<std::int32_t>::max();
    int written = 0;
    std::uint64_t col = Col;
    std::uint64_t lastWritten = 0, lastQuoted = 0;
    // The fields borrow the record's characters.
    ForEachField(Record, Delimiter, MergeRepeated, true, [&](const TTextField &Field) {
        if (col >= MaxIndex)
            throw ERangeError(QStringLiteral("Error reading file\r\n\r\nA line of the file has too many fields."));
        if (PutField(Sheet, Row, std::uint32_t(col), Field)) {
            ++written;
            lastWritten = col;
        }
        if (Field.Quoted)
            lastQuoted = col;
        ++col;
    });
    if (written == 0)
        return 0;
    // Empty fields after the last value are fields too (R counts them: its
    // names row one short of such rows stands over row names). A quoted one
    // is an empty text, as R writes it (""): an empty text cell marks it, a
    // column of them is a column of the table. An unquoted one (an empty text
    // that R writes without quotes) is marked by a blank cell, outside the
    // used area, so that a delimiter ending every line adds no column; the
    // blank's trailing run is no field.
    if (lastQuoted > lastWritten)
        PutText(Sheet, Row, std::uint32_t(lastQuoted), QString());
    if (const std::uint64_t last = col - 1; Delimiter != Blank && last > std::max(lastWritten, lastQuoted))
        Sheet.SetNumber(Row, std::uint32_t(last), 0.0, TCellValueKind::Blank);
    return written;
}

std::optional<QString> TTextCellReader::BareText(const QString &Field)
{
    const QString t = TrimControls(Field);
    if (t.isEmpty())
        return std::nullopt;
    if (std::optional<QString> text = ApostropheText(t))
        return text;
    double value = 0;
    if (BooleanWord(t) || ReadNumber(t, value) || TryTextToDateTime(t, value, m_formats))
        return std::nullopt;
    // A copy of its own: t may borrow Field's characters.
    return QString(t.constData(), t.size());
}

// ---- Records -------------------------------------------------------------------

namespace TextRecords {

// One physical line and the line end that closed it (empty at the end of the file).
struct TPhysicalLine
{
    QString Text;
    QString End;
    // A quoted field still open at the end of this line closes in no later
    // line: a record that began earlier and was open here never closed, and
    // from here on every such record reads the same lines in the same state.
    bool NeverCloses = false;
};

// Where a line leaves the quote state of a record: inside a quoted field or not.
bool EndsInsideQuotes(const QString &Line, QChar Delimiter, bool InsideAtStart)
{
    if (!InsideAtStart && !Line.contains(Quote))
        return false;
    qsizetype pos = 0;
    const qsizetype n = Line.size();
    if (InsideAtStart) {
        // Continue the open field: find its close.
        const qsizetype close = FindClosingQuoteFrom(Line, 0, Delimiter);
        if (close < 0)
            return true;
        const qsizetype d = Line.indexOf(Delimiter, close);
        if (d < 0)
            return false;
        pos = d + 1;
    }
    while (pos <= n) {
        const qsizetype start = SkipLeadingBlanks(Line, pos, Delimiter);
        if (start < n && Line.at(start) == Quote) {
            const qsizetype close = FindClosingQuote(Line, start, Delimiter);
            if (close < 0)
                return true;
            pos = close;
        }
        const qsizetype d = Line.indexOf(Delimiter, pos);
        if (d < 0)
            return false;
        pos = d + 1;
    }
    return false;
}

// Joins physical lines into records; lines that were read ahead for a quoted
// field that never closed are handed out again.
class TRecordAssembler
{
public:
    explicit TRecordAssembler(QChar Delimiter)
        : m_delimiter(Delimiter)
    {
    }
    virtual ~TRecordAssembler() = default;

    bool Next(QString &Record)
    {
        TPhysicalLine first;
        if (!Take(first))
            return false;
        if (first.NeverCloses || !EndsInsideQuotes(first.Text, m_delimiter, false)) {
            Record = std::move(first.Text);
            return true;
        }
        std::vector<TPhysicalLine> joined;
        qint64 chars = first.Text.size();
        joined.push_back(std::move(first));
        for (;;) {
            TPhysicalLine line;
            if (!Take(line) || chars + line.Text.size() > TTextRecordReader::MaxQuotedChars) {
                // The quote never closes: it was an ordinary character. The
                // lines read ahead are read again, each knowing that a quote
                // open at its end never closes (so that a file whose every
                // line opens a quote is read in one pass, not one a line).
                if (!line.Text.isEmpty() || !line.End.isEmpty())
                    m_back.push_front(std::move(line));
                for (auto it = joined.rbegin(); it != joined.rend() - 1; ++it) {
                    it->NeverCloses = true;
                    m_back.push_front(std::move(*it));
                }
                Record = std::move(joined.front().Text);
                return true;
            }
            chars += line.Text.size() + 2;
            const bool open = EndsInsideQuotes(line.Text, m_delimiter, true);
            joined.push_back(std::move(line));
            if (!open)
                break;
        }
        Record.clear();
        for (size_t i = 0; i < joined.size(); ++i) {
            Record += joined[i].Text;
            if (i + 1 < joined.size())
                Record += joined[i].End;
        }
        return true;
    }

    qint64 LinesTaken() const { return m_taken; }

protected:
    virtual bool ReadLine(TPhysicalLine &Line) = 0;

private:
    bool Take(TPhysicalLine &Line)
    {
        if (!m_back.empty()) {
            Line = std::move(m_back.front());
            m_back.pop_front();
        } else if (!ReadLine(Line)) {
            return false;
        }
        ++m_taken;
        return true;
    }

    QChar m_delimiter;
    std::deque<TPhysicalLine> m_back;
    qint64 m_taken = 0;
};

class TListAssembler : public TRecordAssembler
{
public:
    TListAssembler(const QStringList &Lines, QChar Delimiter)
        : TRecordAssembler(Delimiter), m_lines(Lines)
    {
    }

protected:
    bool ReadLine(TPhysicalLine &Line) override
    {
        if (m_next >= m_lines.size())
            return false;
        Line.Text = m_lines.at(m_next++);
        Line.End = QStringLiteral("\r\n");
        return true;
    }

private:
    const QStringList &m_lines;
    qsizetype m_next = 0;
};

} // namespace TextRecords

QStringList JoinTextRecords(const QStringList &Lines, QChar Delimiter)
{
    TextRecords::TListAssembler records(Lines, Delimiter);
    QStringList joined;
    QString record;
    while (records.Next(record)) {
        if (TextRecords::EndsInsideQuotes(record, Delimiter, false))
            break;
        joined.append(std::move(record));
    }
    return joined;
}

namespace {

// The line end as a text, without a new string per line.
QString LineEnd(const char *End, qsizetype Length)
{
    static const QString CrLf = QStringLiteral("\r\n"), Lf = QStringLiteral("\n"), Cr = QStringLiteral("\r");
    if (Length == 2)
        return CrLf;
    if (Length == 1)
        return *End == '\n' ? Lf : Cr;
    return {};
}

} // namespace

struct TTextRecordReader::TImpl : TextRecords::TRecordAssembler
{
    TImpl(const QString &FileName, QChar Delimiter)
        : TextRecords::TRecordAssembler(Delimiter), Name(FileName), File(OpenForReading(FileName))
    {
        FileSize = File->size();
    }

    // Fills the buffer; false at the end of the file.
    bool Fill()
    {
        if (Eof)
            return false;
        if (Start > 0) {
            Buffer.remove(0, Start);
            Start = 0;
        }
        QByteArray chunk = ReadChunk(*File, ChunkSize, Name);
        if (chunk.isEmpty()) {
            Eof = true;
            // A unit the end of the file cuts short is a character that cannot be read.
            if (Wide) {
                const QByteArray rest = Wide->Finish().toUtf8();
                Buffer += rest;
                return !rest.isEmpty();
            }
            return false;
        }
        const bool first = Read == 0;
        Read += chunk.size();
        if (first)
            TakeWideEncoding(chunk);
        if (Wide) {
            Buffer += Wide->Decode(chunk).toUtf8();
        } else {
            WideText::PassOverNuls(chunk);
            Buffer += chunk;
        }
        return true;
    }

    // UTF-16 and UTF-32 (little or big endian) are known by the byte-order
    // mark, which goes, or by their wide line ends and delimiters
    // (WideText::EncodingOf); their text is read on as UTF-8, so that lines
    // end at the same bytes.
    void TakeWideEncoding(QByteArray &Chunk)
    {
        const std::optional<WideText::TEncoding> wide = WideText::EncodingOf(Chunk);
        if (!wide)
            return;
        Chunk.remove(0, wide->MarkBytes);
        Wide = std::make_unique<WideText::TDecoder>(wide->Encoding);
    }

    bool ReadLine(TextRecords::TPhysicalLine &Line) override
    {
        qsizetype scan = Start;
        for (;;) {
            const char *data = Buffer.constData();
            const qsizetype n = Buffer.size();
            // The first LF, then the first CR before it.
            qsizetype k = n;
            if (scan < n) {
                const void *lf = std::memchr(data + scan, '\n', size_t(n - scan));
                k = lf ? static_cast<const char *>(lf) - data : n;
                if (const void *cr = std::memchr(data + scan, '\r', size_t(k - scan)))
                    k = static_cast<const char *>(cr) - data;
            }
            // A CR at the end of the buffer may be the first half of CR LF.
            if (k < n && (data[k] == '\n' || k + 1 < n || Eof)) {
                const qsizetype endLength = data[k] == '\r' && k + 1 < n && data[k + 1] == '\n' ? 2 : 1;
                Emit(Line, k, endLength);
                return true;
            }
            if (k >= n && Eof) {
                if (Start >= n)
                    return false;
                Emit(Line, n, 0);
                return true;
            }
            if (k - Start > MaxLineBytes)
                throw EVexDataCorrupt(
                    QStringLiteral("Error reading file\r\n\r\nA line of the file %1 is longer than %2 bytes.")
                        .arg(Name)
                        .arg(MaxLineBytes));
            scan = k - Start; // relative: Fill moves the buffer
            Fill();
            scan += Start;
        }
    }

    void Emit(TextRecords::TPhysicalLine &Line, qsizetype End, qsizetype EndLength)
    {
        QByteArray bytes = QByteArray::fromRawData(Buffer.constData() + Start, End - Start);
        if (FirstLine && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.mid(3);
        FirstLine = false;
        // Plain ASCII, the common line, decodes alike either way.
        const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (c & 0x80) == 0; });
        Line.Text = ascii ? QString::fromLatin1(bytes) : Text8::Decode(bytes);
        Line.End = LineEnd(Buffer.constData() + End, EndLength);
        Start = End + EndLength;
    }

    static constexpr qint64 ChunkSize = 1 << 20;
    QString Name;
    std::unique_ptr<QFile> File;
    // Set for a UTF-16 or UTF-32 file: Buffer then holds its text as UTF-8.
    std::unique_ptr<WideText::TDecoder> Wide;
    QByteArray Buffer;
    qsizetype Start = 0;
    qint64 FileSize = 0;
    qint64 Read = 0;
    bool Eof = false;
    bool FirstLine = true;
};

TTextRecordReader::TTextRecordReader(const QString &FileName, QChar Delimiter)
    : m_impl(new TImpl(FileName, Delimiter))
{
}

TTextRecordReader::~TTextRecordReader()
{
    delete m_impl;
}

bool TTextRecordReader::Next(QString &Record)
{
    return m_impl->Next(Record);
}

qint64 TTextRecordReader::Size() const
{
    return m_impl->FileSize;
}

qint64 TTextRecordReader::LinesTaken() const
{
    return m_impl->LinesTaken();
}

qint64 TTextRecordReader::Position() const
{
    // UTF-16 and UTF-32 files: the buffer holds fewer bytes than were read for it, so
    // this is an estimate, exact at the end of the file.
    return std::clamp<qint64>(m_impl->Read - (m_impl->Buffer.size() - m_impl->Start), 0, m_impl->FileSize);
}

// ---- Sheets --------------------------------------------------------------------

namespace {

qsizetype CountNonEmptyFields(const QString &Record, QChar Delimiter, bool MergeRepeated)
{
    qsizetype fields = 0;
    ForEachField(Record, Delimiter, MergeRepeated, true,
                 [&](const TTextField &Field) { fields += Field.Text.isEmpty() ? 0 : 1; });
    return fields;
}

// Progress: the bytes read so far and the total, for a first estimate of the
// cells to come; empty for a list of lines.
using TReadProgress = std::function<std::pair<qint64, qint64>()>;

template<typename TNext>
int WriteRecords(TNext &&NextRecord, TCellSheet &Sheet, bool MergeRepeated, QChar Delimiter,
                 std::uint32_t StartRow, std::uint32_t StartColumn, const FormatSettings &Formats,
                 const TReadProgress &Progress = {})
{
    // After this many records the store is given room for the whole file.
    constexpr std::uint32_t EstimateAfter = 1000;
    constexpr std::uint32_t MaxIndex = std::numeric_limits<std::int32_t>::max();
    TTextCellReader cells(Formats);
    // The title lines of a blank-separated text come in whole, one text each:
    // their words are no fields of the table below (the title rule of
    // TableHead.h, which the delimiter guess and the names guess ask too).
    QStringList head;
    qsizetype titles = 0;
    if (Delimiter == Blank) {
        QString line;
        while (head.size() < TitleRuleRows && NextRecord(line))
            head.append(line);
        titles = CountTextTitleLines(head, Delimiter, Formats);
    }
    qsizetype headRead = 0;
    const auto next = [&](QString &Record) {
        if (headRead < head.size()) {
            Record = std::move(head[headRead++]);
            return true;
        }
        return NextRecord(Record);
    };
    int written = 0;
    std::uint32_t row = StartRow;
    QString record;
    while (next(record)) {
        if (row > MaxIndex)
            throw ERangeError(QStringLiteral("Error reading file\r\n\r\nThe file has more than %1 lines.").arg(MaxIndex));
        if (row - StartRow < titles && CountNonEmptyFields(record, Delimiter, MergeRepeated) > 1) {
            written += cells.PutField(Sheet, row++, StartColumn, TTextField{TrimControls(record), true}) ? 1 : 0;
            continue;
        }
        written += cells.PutRecord(Sheet, row, StartColumn, record, Delimiter, MergeRepeated);
        ++row;
        if (Progress && row - StartRow == EstimateAfter) {
            const auto [read, total] = Progress();
            if (read > 0 && total > read)
                Sheet.Reserve(std::int64_t(double(Sheet.CellCount()) * double(total) / double(read) * 1.05));
        }
    }
    return written;
}

} // namespace

int ImportTextLines(const QStringList &Lines, TCellSheet &Sheet, bool MergeRepeated, QChar Delimiter,
                    std::uint32_t StartRow, std::uint32_t StartColumn, const FormatSettings &Formats)
{
    TextRecords::TListAssembler records(Lines, Delimiter);
    return WriteRecords([&](QString &Record) { return records.Next(Record); }, Sheet, MergeRepeated, Delimiter,
                        StartRow, StartColumn, Formats);
}

bool ImportTextFile(TCellSheet &Sheet, std::uint32_t StartColumn, bool MergeRepeated, QChar Delimiter,
                    const QString &FileName, std::uint32_t StartRow, const FormatSettings &Formats)
{
    Sheet.Clear();
    TTextRecordReader reader(FileName, Delimiter);
    return WriteRecords([&](QString &Record) { return reader.Next(Record); }, Sheet, MergeRepeated, Delimiter,
                        StartRow, StartColumn, Formats,
                        [&] { return std::make_pair(reader.Position(), reader.Size()); })
           > 0;
}
