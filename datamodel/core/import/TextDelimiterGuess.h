#pragma once

#include "values/FormatSettings.h"

#include <QChar>
#include <QString>
#include <QStringList>

// The delimiter the import preview offers for a text file, from its first
// lines: the one of tab, semicolon and comma under which the rows below the
// titles (the title rule of TableHead.h, asked under that delimiter) agree,
// most of them splitting into the same number of fields, two or more, with
// quotes respected (a first row of one field fewer agrees: R's names of a
// table with row names). A few rows that do not split where the rest do (a
// comment, a short row, a row of one text) or that split where the rest do
// not (a text holding the delimiter) do not decide. A delimiter that ends
// every row below the first, once or twice, adds no column, and the first
// row agrees with or without it. Rows cut where the delimiter stands before
// a blank are prose ("Ridge; cape") unless the first row agrees with them (as
// many fields, or one fewer over R's row numbers): a table is one whether or
// not a blank follows its delimiter. Where the rows agree under two, the one
// under which more of them agree, then the one under which more rows split
// as a writer splits them (no field after the first beginning with a blank),
// then the tab, then the one whose fields read as numbers more often (the
// decimal commas of a semicolon file), then the first. The blank
// is taken only when no other delimiter makes the rows agree. When none
// does: the comma where it splits a row as a writer splits a table's (no
// field after the first beginning with a blank: a remark beside a list);
// else the file is one column and its texts stay whole: comma unless it
// splits a row ("North, bay"), else the first delimiter that splits none.
// A names row of one field over one column of numbers with a decimal comma
// ("45,5" / "90", not R's row numbers 1, 2, ... before the commas) is not cut
// at the comma: it reads as a semicolon file does. Formats type the fields
// as the text import does.
QChar GuessTextDelimiter(const QStringList &Lines, const FormatSettings &Formats);

// The delimiter of the file's first lines, cut where the text reader cuts
// them (CR LF, LF, a lone CR; line breaks inside quotes join lines), UTF-16
// and UTF-32 read as such, other bytes one character each; comma for a file
// that is no regular file or cannot be read (a named pipe would block the
// open until someone writes to it).
QChar GuessFileDelimiter(const QString &FileName, const FormatSettings &Formats);
