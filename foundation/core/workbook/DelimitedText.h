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

} // namespace DelimitedText
