#pragma once

#include <QString>
#include <QStringList>

// The comma-separated form in which string lists are kept in the settings
// (the class library's "comma text"): items joined by ",", an item quoted with
// '"' (inner quotes doubled) when it holds a blank, a control character, a
// quote or a comma. Reading splits at commas and at unquoted blanks, skips
// blanks around items, and keeps empty items between commas.

QString ListToCommaText(const QStringList &list);
QStringList CommaTextToList(const QString &text);
