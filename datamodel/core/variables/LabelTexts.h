#pragma once

#include "variables/VarTypes.h"

#include "values/FormatSettings.h"

#include <QString>
#include <QStringList>

// The texts of subgroup and label variables: how they are cleaned, ordered,
// looked up and filtered.
namespace LabelText {

// Text made fit to stand between double quotes on one line of a data file:
// double quotes become single quotes, and CR, LF and tab become blanks (the
// file's reader ends a quoted token at CR or LF and drops tabs).
QString Clean(const QString &Text);

// The user locale's order of texts with case ignored (case folded, then
// compared by the locale); texts the locale cannot tell apart are ordered
// ordinally, so that 0 means exactly "equal but for case". Lookups, sorting
// and filtering all use this one comparison, so that a sorted label list
// maps every label back to itself.
int Compare(const QString &A, const QString &B);
// Two texts are the same but for case exactly when their case keys are equal
// (the case-folded texts), so a hash of the keys finds what this compares.
QString CaseKey(const QString &Text);
bool SameIgnoringCase(const QString &A, const QString &B);

// The filter of a text kind: true when Text fails the comparison Op with
// FilterText (compared as above; "contains" on the upper-cased texts).
bool IsFilteredOut(TFilterOp Op, const QString &Text, const QString &FilterText);

} // namespace LabelText

// The two orders of a subgroup's labels, as comparisons of entries A and B
// of List (negative, 0, positive): by text as above, or by the numbers the
// labels hold (read in the notation of fs).
int CompareLabelsText(const QStringList &List, int A, int B);
int CompareLabelsNumeric(const QStringList &List, int A, int B, const FormatSettings &fs);
// List is not empty and every entry is a number in the notation of fs.
bool AllLabelsNumeric(const QStringList &List, const FormatSettings &fs);
