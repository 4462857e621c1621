#pragma once

#include <QString>
#include <QStringList>

// Tab-separated text as spreadsheets put it on the clipboard: records end at
// CR LF, LF or CR, fields are separated by tabs, and a field that begins with
// a double quote runs to its closing quote, tabs and line breaks included
// ("" inside it stands for one quote; text after the closing quote up to the
// next tab is taken as it stands). A quote anywhere else is an ordinary
// character, and so is an opening quote that no closing quote follows in
// the rest of the text: pasting one stray quote must not merge every later
// line into one cell. Text without quotes splits exactly as at every tab and
// line break.

// The records of Text, each as its raw text (quotes and the line breaks
// inside quoted fields kept, the record's own line end dropped); a final line
// end adds no empty record, an empty line gives an empty record.
QStringList SplitPastedRecords(const QString &Text);

// The fields of one record, quotes resolved. A line break outside quotes is
// taken as an ordinary character (a record has none of its own).
QStringList SplitPastedFields(const QString &Record);

// The records of Text, their number, and the number of fields of the first
// record (1 when there is none): the shape of a paste.
void SplitPastedRowsCols(const QString &Text, int &Rows, int &Cols, QStringList &Records);

// The same for the clipboard's text; false, and nothing changed, when the
// clipboard holds no text.
bool GetPastedRowsCols(int &Rows, int &Cols, QStringList &Records);
