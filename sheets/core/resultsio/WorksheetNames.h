#pragma once

#include <QString>
#include <QStringList>

// Names of the worksheets an export of results pages writes. Each page's
// worksheet is named by its caption followed by its number (i + 1), or by the
// caption alone when the active page is exported by itself. Captions are long
// and edited by the user, and a workbook with a name Excel refuses is invalid
// (libxlsxwriter will not write it), so every name is made one Excel takes:
// - "[", "]", ":", "*", "?", "/", "\", control characters and the
//   noncharacters U+FFFE and U+FFFF (which XML cannot carry) become "_", and
//   an apostrophe at either end becomes "_";
// - the caption is shortened (never inside a surrogate pair) so that caption
//   and number fit in 31 characters;
// - a name already given (ignoring case) gets "~2", "~3", ... in front of the
//   number, the caption shortened again to make room;
// - an empty name becomes "Sheet" with the number.
namespace WorksheetNames {

inline constexpr int MaxLength = 31;

// One name per caption; Numbered: caption followed by its position from 1.
QStringList Make(const QStringList &Captions, bool Numbered);

// Whether Excel takes the name: 1 to 31 characters, none of the refused
// characters, no apostrophe at either end.
bool IsValid(const QString &Name);

} // namespace WorksheetNames
