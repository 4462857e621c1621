#pragma once

#include <QChar>
#include <QString>

// Fields of delimited text after RFC 4180: a field is written bare unless it
// holds the separator, the quote character, CR or LF; then it is enclosed in
// quotes with each quote inside doubled. Records end with CR LF.
namespace DelimitedText {

inline const QLatin1String LineEnd("\r\n");

bool NeedsQuotes(const QString &Field, QChar Separator, QChar Quote);
// Appends Field to Line, quoted when it needs to be.
void AppendField(QString &Line, const QString &Field, QChar Separator, QChar Quote = QLatin1Char('"'));

// A text that a spreadsheet would evaluate as a formula: its first character
// after any leading apostrophes is =, +, - or @. Such a text is written with
// one more leading apostrophe, as spreadsheets mark a text, so that opening
// the file runs nothing; a reader drops that one apostrophe again (texts that
// began with apostrophes keep theirs, so the round trip is exact).
bool LooksLikeFormula(const QString &Text);
QString MarkedText(const QString &Text);
// Text without the mark MarkedText adds; false (Text unchanged) when it has none.
bool DropTextMark(QString &Text);

} // namespace DelimitedText
