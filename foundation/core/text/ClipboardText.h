#pragma once

#include <QString>
#include <QStringList>

// The clipboard's plain text, as the paste commands read it.

// When the clipboard holds text: a copy of it and true; otherwise false.
bool CopyClipboardText(QString &block);

// The lines of a text block as a string list takes them (a line ends at CR LF,
// LF or CR; a final line end adds no empty line), the number of lines, and the
// number of tabs in the first line plus one.
void SplitRowsCols(const QString &text, int &rows, int &cols, QStringList &list);

// When the clipboard holds text: list receives its lines, rows the number of
// lines and cols the number of tabs in the first line plus one; otherwise rows
// and cols are left as they were. A null list raises EVexError
// "GetClipboardRowsCols received a nil stringlist".
void GetClipboardRowsCols(int &rows, int &cols, QStringList *list);
