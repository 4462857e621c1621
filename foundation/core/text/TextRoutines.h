#pragma once

#include <QString>
#include <QStringList>

// Splitting, cleaning and stepping of short texts.

// Returns the text before the first separator and leaves in text what follows
// it; with no separator returns all of text and leaves it empty.
QString SplitAtChar(QString &text, QChar separator);
// Every blank deleted.
QString RemoveSpaces(const QString &text);
// Leading and trailing blanks removed (blanks only, not tabs).
QString TrimSpaces(const QString &text);
// A decimal digit 0-9 occurs.
bool HasDigit(const QString &text);

// The first run of digits read as an integer, delta added, and written back
// zero-padded to the run's former width ("Var09" + 1 is "Var10"). Raises
// EConvertError when the text has no digits or the run is not a 32-bit integer.
QString IncrementNumberInText(const QString &text, int delta);

// The next alphabetic label: the case of the first character selects A..Z or
// a..z, and the trailing run of letters of that case counts as a number written
// with the letters as digits 1..26 (A, B, ..., Z, AA, AB, ...); delta is added
// to it. Z + 1 is AA, AZ + 1 is BA, Y + 3 is AB. Raises ERangeError for an empty
// text or a step below "A".
void IncrementLabel(QString &text, int delta);

// The list is missing or index lies outside 0..Count-1.
template<typename List>
bool InvalidListIndex(const List *list, qsizetype index)
{
    return list == nullptr || index < 0 || index >= list->size();
}
inline bool InvalidStringsIndex(const QStringList *list, qsizetype index)
{
    return InvalidListIndex(list, index);
}
