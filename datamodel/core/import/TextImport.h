#pragma once

#include "values/FormatSettings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class TCellSheet;

// Delimited text read into a sheet of typed cells.
//
// Fields: a double quote opens a quoted field only as the field's first
// non-blank character; inside it delimiters and line breaks are ordinary
// (records may span lines, as RFC 4180 and spreadsheets write them), a
// doubled quote stands for one quote, and so does a quote after a backslash
// (\", as R's write.table writes a quote of a text) unless the delimiter, a
// line end or the end of the text follows that quote: it then closes the
// field, whose text ends in the backslash. Text after the closing quote up to
// the delimiter is kept. A quote anywhere else is an ordinary character
// (O'Brien,5,6 is three fields), and so is an opening quote that no closing
// quote follows: a stray quote must not swallow the rest of the file.
//
// Cells: a quoted field is a string; otherwise the trimmed field is a string
// without its quotes when it begins and ends with an apostrophe, without its
// leading apostrophe when that apostrophe marks a text beginning like a
// formula ('=x, '-x: DelimitedText::DropTextMark; quoted fields too), a boolean for
// the words TRUE and FALSE (any case), a number with the decimal separator in
// force (switched between "." and "," when a field reads only with the other
// one; the switch stays for the next fields), a date-time in the settings'
// numeric date and time formats or in ISO 8601 (2024-03-15, 2024-03-15T08:30),
// else a string. Empty fields write nothing but count a column (empty fields
// at the end of a record mark how far it reaches: TTextCellReader::PutRecord).

// One field of a record, quotes resolved.
struct TTextField
{
    QString Text;
    // The field was enclosed in double quotes (its text is never trimmed or typed).
    bool Quoted = false;
    // Text other than blanks follows the closing quote (and is kept in Text).
    bool TextAfterQuote = false;
};

// The 1-based position in Text of the first Delimiter outside quotes; -1 when
// there is none or Text is empty.
int FindUnquotedDelimiter(QChar Delimiter, const QString &Text);
// Cuts the first field off Text, as it stands (quotes kept); with
// MergeRepeated a run of delimiters after it goes too (only the first when the
// run reaches the end of the text). Without a delimiter the whole of Text is
// the field and Text becomes empty.
void TakeQuotedField(QString &Text, QChar Delimiter, bool MergeRepeated, QString &Field);
// A field as TakeQuotedField cuts it, quotes resolved.
TTextField UnquoteField(const QString &Raw);
// The fields of one record (which may hold line breaks inside quotes).
QList<TTextField> SplitTextRecord(const QString &Record, QChar Delimiter, bool MergeRepeated);

// Turns fields into typed cells; keeps the decimal separator in force from one
// field to the next (a private copy of the settings: nothing process-wide
// changes).
class TTextCellReader
{
public:
    explicit TTextCellReader(const FormatSettings &Formats);
    // Writes Field at (Row, Col); false when it wrote nothing (empty field).
    bool PutField(TCellSheet &Sheet, std::uint32_t Row, std::uint32_t Col, const TTextField &Field);
    // Writes the fields of Record into row Row from column Col on; returns the
    // non-empty fields written. A record that holds a value and ends in empty
    // fields reaches the last one's column: a quoted one ("", an empty text as
    // R writes it) is marked by an empty text there, which imports as no
    // value; an unquoted one (not under the blank delimiter) by a blank cell,
    // which the used area leaves out. A record of more fields than a sheet
    // has columns raises ERangeError.
    int PutRecord(TCellSheet &Sheet, std::uint32_t Row, std::uint32_t Col, const QString &Record, QChar Delimiter,
                  bool MergeRepeated);
    QChar DecimalSeparator() const { return Current().DecimalSeparator; }
    // The string an unquoted field reads as; none when it reads as a number,
    // a boolean, a date-time or nothing. A writer quotes a text whose bare
    // field would not read back as that text.
    std::optional<QString> BareText(const QString &Field);

private:
    bool ReadNumber(const QString &Text, double &Value);
    // Writes a string cell; a text met before in the same sheet takes the
    // same text index (the first MaxSharedTexts distinct texts only).
    void PutText(TCellSheet &Sheet, std::uint32_t Row, std::uint32_t Col, const QString &Text);
    const FormatSettings &Current() const { return m_switched ? m_other : m_formats; }

    FormatSettings m_formats;
    // m_formats with "." and "," exchanged as decimal and thousands separators.
    FormatSettings m_other;
    bool m_switched = false;
    static constexpr qsizetype MaxSharedTexts = 4096;
    const TCellSheet *m_textSheet = nullptr;
    QHash<QString, std::uint32_t> m_texts;
};

// A date-time in the numeric date and time formats of Formats (date in its
// order and separator with a two- or four-digit year, or day and month alone
// in the order's sequence for a date of the current year, optionally followed by
// a time; or a time alone: hours and minutes, optional seconds and
// milliseconds, optional AM/PM designator) or in ISO 8601 (yyyy-mm-dd,
// optionally followed by "T" or a blank and a time). Serial: days since
// 1899-12-30 with the time of day as fraction.
bool TryTextToDateTime(const QString &Text, double &Serial, const FormatSettings &Formats);

// Reads a file's records one at a time: physical lines end at CR LF, LF or
// CR and are decoded one by one (UTF-8 when valid with a multi-byte sequence,
// else Windows-1252, NUL bytes passed over; a UTF-8 byte-order mark is
// dropped; a file that WideText::EncodingOf finds to be UTF-16 or UTF-32,
// little or big endian, by its byte-order mark or its wide line ends and
// delimiters, is read in that encoding, a unit the end of the file cuts short
// as U+FFFD); a line that ends inside an open quote continues with the next.
// Never holds more than one record in memory.
class TTextRecordReader
{
public:
    // The longest physical line taken; a longer one is a corrupt file.
    static constexpr qint64 MaxLineBytes = 64 * 1024 * 1024;
    // The longest run of lines one quoted field may join; beyond it (and at
    // the end of the file) the opening quote is taken as an ordinary character.
    static constexpr qint64 MaxQuotedChars = 1024 * 1024;

    // Opens FileName; a file that cannot be opened raises EFOpenError.
    TTextRecordReader(const QString &FileName, QChar Delimiter);
    ~TTextRecordReader();
    TTextRecordReader(const TTextRecordReader &) = delete;
    TTextRecordReader &operator=(const TTextRecordReader &) = delete;

    // The next record (line breaks inside quotes kept as they stand in the
    // file); false at the end of the file.
    bool Next(QString &Record);
    // The file's size and the bytes read so far (for progress).
    qint64 Size() const;
    qint64 Position() const;
    // The physical lines taken so far, a line read ahead for a quoted field
    // and taken again counted each time: the work of joining lines.
    qint64 LinesTaken() const;

private:
    struct TImpl;
    TImpl *m_impl;
};

// The records of Lines, the first lines of a file, as TTextRecordReader joins
// them under Delimiter (a line that ends inside a quoted field continues with
// the next); up to the first record whose quote the lines do not close.
QStringList JoinTextRecords(const QStringList &Lines, QChar Delimiter);

// Writes Lines into Sheet from (StartRow, StartColumn), each line one record
// (a record is not continued across items); returns the number of non-empty
// fields written. Under the blank delimiter the title lines above the names
// (CountTextTitleLines of TableHead.h) are written whole, one text each.
int ImportTextLines(const QStringList &Lines, TCellSheet &Sheet, bool MergeRepeated, QChar Delimiter,
                    std::uint32_t StartRow, std::uint32_t StartColumn, const FormatSettings &Formats);
// Reads FileName into Sheet (cleared first) from (StartRow, StartColumn),
// title lines as ImportTextLines writes them; true when at least one
// non-empty field was written. A file that cannot be
// opened raises EFOpenError; one beyond the sheet's bounds ERangeError.
bool ImportTextFile(TCellSheet &Sheet, std::uint32_t StartColumn, bool MergeRepeated, QChar Delimiter,
                    const QString &FileName, std::uint32_t StartRow, const FormatSettings &Formats);
