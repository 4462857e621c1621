#pragma once

#include "values/FormatSettings.h"

#include <QChar>
#include <QString>
#include <QStringList>

// The delimiter the import preview offers for a text file, from its first
// lines. A line is read for the first of tab, semicolon, comma and blank that
// it holds (comma when it holds none). The first line decides when the line
// below it has as many fields under its delimiter. Otherwise the first lines
// may be titles above the names: the first of tab, semicolon, comma and blank
// under which the title rule of TableHead.h finds them decides (a title may
// hold the delimiter, quoted or not, or only blanks; there may be several
// title lines). Without titles, the line below the first decides when it and
// the line after it agree on their fields (a line of words above names that
// hold a number, such as 2024), or when the first line holds no delimiter (a
// single name, as R writes the names of one variable); else the first line
// decides. Formats type the fields as
// the text import does.
QChar GuessTextDelimiter(const QStringList &Lines, const FormatSettings &Formats);

// The delimiter of the file's first lines (UTF-16 and UTF-32 read as such,
// other bytes one character each); comma for a file that is no regular file
// or cannot be read (a named pipe would block the open until someone writes
// to it).
QChar GuessFileDelimiter(const QString &FileName, const FormatSettings &Formats);
