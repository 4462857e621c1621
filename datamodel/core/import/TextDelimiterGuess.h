#pragma once

#include "values/FormatSettings.h"

#include <QChar>
#include <QString>
#include <QStringList>

// The delimiter the import preview offers for a text file, from its first
// lines: the first of tab, semicolon, comma and blank under which the rows
// below the titles (the title rule of TableHead.h, asked under that
// delimiter) each split into two fields or more, with quotes respected; else
// the first under which they do so below a names row one field short (R's
// names of a table with row names). A row that holds the delimiter only
// inside its quotes does not split, nor one where text follows a closing
// quote ("2"\t"South, bay" at the comma): so a comma inside a text, or the
// decimal commas of a semicolon file, do not make the comma the delimiter.
// When no delimiter splits every row: the one, other than the blank, that
// splits the most rows as a writer splits a table's (no field after the
// first beginning with a blank: a remark beside a list); when none does, the
// texts stay whole: comma unless it splits a row ("North, bay"), else the
// first of tab, semicolon and blank that splits none. Formats type the
// fields as the text import does.
QChar GuessTextDelimiter(const QStringList &Lines, const FormatSettings &Formats);

// The delimiter of the file's first lines (UTF-16 and UTF-32 read as such,
// other bytes one character each); comma for a file that is no regular file
// or cannot be read (a named pipe would block the open until someone writes
// to it).
QChar GuessFileDelimiter(const QString &FileName, const FormatSettings &Formats);
