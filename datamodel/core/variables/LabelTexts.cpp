#include "variables/LabelTexts.h"

#include "variables/VexVariable.h"

#include "prefs/EntryChecks.h"
#include "values/NumberText.h"

namespace LabelText {

QString Clean(const QString &Text)
{
    return TVexVariable::CleanName(Text);
}

int Compare(const QString &A, const QString &B)
{
    const QString a = A.toCaseFolded();
    const QString b = B.toCaseFolded();
    const int byLocale = QString::localeAwareCompare(a, b);
    return byLocale != 0 ? byLocale : QString::compare(a, b);
}

QString CaseKey(const QString &Text)
{
    return Text.toCaseFolded();
}

bool SameIgnoringCase(const QString &A, const QString &B)
{
    return CaseKey(A) == CaseKey(B);
}

bool IsFilteredOut(TFilterOp Op, const QString &Text, const QString &FilterText)
{
    switch (Op) {
    case foEqual:
        return Compare(Text, FilterText) != 0;
    case foNotEqual:
        return Compare(Text, FilterText) == 0;
    case foGreater:
        return !(Compare(Text, FilterText) > 0);
    case foLess:
        return !(Compare(Text, FilterText) < 0);
    case foGreaterEqual:
        return !(Compare(Text, FilterText) >= 0);
    case foLessEqual:
        return !(Compare(Text, FilterText) <= 0);
    case foContains:
        return !Text.toUpper().contains(FilterText.toUpper());
    case foNotContains:
        return Text.toUpper().contains(FilterText.toUpper());
    default:
        return false;
    }
}

} // namespace LabelText

int CompareLabelsText(const QStringList &List, int A, int B)
{
    return LabelText::Compare(List.at(A), List.at(B));
}

int CompareLabelsNumeric(const QStringList &List, int A, int B, const FormatSettings &fs)
{
    const double a = StrToFloat(List.at(A), fs);
    const double b = StrToFloat(List.at(B), fs);
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool AllLabelsNumeric(const QStringList &List, const FormatSettings &fs)
{
    if (List.isEmpty())
        return false;
    for (const QString &label : List) {
        if (!IsFloatText(label, fs))
            return false;
    }
    return true;
}
