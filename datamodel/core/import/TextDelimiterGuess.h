#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The delimiter the import preview offers for a text file, from its first
// lines. A line is read for the first of tab, semicolon, comma and blank that
// it holds (comma when it holds none). That line is the first one, unless the
// first line is a title: a line with fewer fields than the line below it, where
// the lines from that one on agree on their fields (a title may hold the
// delimiter, quoted or not, or only blanks; there may be several title lines).
// Files whose first line has as many fields as the second keep the first
// line's delimiter.
QChar GuessTextDelimiter(const QStringList &Lines);

// The delimiter of the file's first lines (UTF-16 and UTF-32 read as such,
// other bytes one character each); comma for a file that is no regular file
// or cannot be read (a named pipe would block the open until someone writes
// to it).
QChar GuessFileDelimiter(const QString &FileName);
