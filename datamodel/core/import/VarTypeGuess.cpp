/*
 * Picks a circular type for plain number and text columns from their values alone. The data set
 * pass visits each variable in turn, sends Linear ones through a range check that may ask the
 * user, and Label ones through five text tests, then applies a type that differs from the current
 * one. The text tests share one accumulator, so a list of strings and a stored variable are judged
 * by the same rules.
 */
#include "import/VarTypeGuess.h"

#include "dataset/VexDataSet.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "prefs/EntryChecks.h"
#include "values/NumberText.h"
#include "variables/VarTypes.h"
#include "variables/VexVariable.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// A whole short or long name of the list (any case), or a beginning of one of
// at least three letters.
template<size_t N>
bool IsNameOrLongBeginning(const QString &Text, const std::array<QString, N> &Short,
                           const std::array<QString, N> &Long)
{
    const QString t = Text.trimmed();
    for (size_t i = 0; i < N; ++i)
        if (t.compare(Short[i], Qt::CaseInsensitive) == 0 || t.compare(Long[i], Qt::CaseInsensitive) == 0)
            return true;
    // Nothing here checks that the text begins a name: callers must run the validity test first,
    // and this only adds the length limit.
    return t.size() >= 3;
}

int GuessLinearType(TVexVariable &V, int Index, const TVarTypeQuestion &Ask)
{
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    bool allWhole = true;
    bool seen = false;
    for (std::int32_t j = 1; j <= V.GetCount(); ++j) {
        if (V.IsMissingOrBlank(j))
            continue;
        const double x = V.GetAsFloat(j);
        // Written as a negated range so that NaN fails it too; one such value settles the column
        // as Linear.
        if (!(x >= 0 && x <= 360))
            return vtLinear;
        seen = true;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        allWhole = allWhole && x == std::trunc(x); // exact: whole numbers
    }
    // With no values hi is still minus infinity, and the hi <= 7 branch below would ask about days
    // of the week.
    if (!seen)
        return vtLinear;
    // Without a callback every question counts as No.
    const auto ask = [&](const QString &Message) {
        return Ask && Ask(Message.arg(Index).arg(V.GetName()));
    };
    using namespace VarTypeGuessTexts;
    int type = vtLinear;
    if (!allWhole) {
        if (hi <= 1) {
            if (ask(Proportional))
                type = vtCircProport;
        } else if (hi <= 100) {
            if (ask(Percentage))
                type = vtCircPercent;
        }
    } else if (lo < 1) {
        // A whole-number column holding 0 cannot be days, months or weeks, which count from 1, so
        // no question is asked.
        type = vtAngles;
    } else if (hi <= 7) {
        if (ask(DaysOfWeek))
            type = vtDayOfWeek;
    } else if (hi <= 12) {
        if (ask(MonthsOfYear))
            type = vtMonthOfYear;
    } else if (hi > 53) {
        type = vtAngles;
    } else if (ask(WeeksOfYear)) {
        type = vtWeekOfYear;
    }
    // Catches refused questions and fractions above 100: 3 and 12 refused as months become Angles,
    // while 0.2 and 0.9 refused as proportions stay Linear. A refusal does not lead on to the next
    // wider question.
    if (type == vtLinear && hi > 1)
        type = vtAngles;
    return type;
}

// The five tests of a label column, each true while every text seen passes.
struct TLabelTests
{
    bool Numeric = true, Angle = true, Day = true, Month = true, Compass = true;
    bool Any = false;

    // Takes one text; false once no test can pass any more.
    bool Add(const QString &Text, const FormatSettings &Formats)
    {
        // Each test is skipped once it has failed, so a single unfitting text rules its type out
        // for good.
        Any = true;
        Numeric = Numeric && IsNumeric(Text, Formats);
        Angle = Angle && IsValidAngleText(Text, Formats);
        Day = Day && IsGuessedDayName(Text, Formats);
        Month = Month && IsGuessedMonthName(Text, Formats);
        Compass = Compass && IsValidCompassText(Text);
        return Numeric || Angle || Day || Month || Compass;
    }

    // A later test overrides an earlier one.
    int Type() const
    {
        // The flags start out true, so without a text seen the chain below would end in vtCompass.
        if (!Any)
            return vtLabel;
        int type = vtLabel;
        if (Numeric)
            type = vtLinear;
        if (Angle)
            type = vtAngles;
        if (Day)
            type = vtDayOfWeek;
        if (Month)
            type = vtMonthOfYear;
        if (Compass)
            type = vtCompass;
        return type;
    }
};

int GuessLabelVariableType(const TVexVariable &V, const FormatSettings &Formats)
{
    // Cases up to 80 % of the count; a variable of one case is not tested.
    TLabelTests tests;
    const std::int32_t count = V.GetCount();
    // Blank cases use up their share: of 10 cases the first 8 are looked at, blank or not. For a
    // count of 1 the ratio is already 1, so the variable stays a Label.
    for (std::int32_t j = 1; j <= count && double(j) / count <= 0.8; ++j)
        if (!V.IsMissingOrBlank(j) && !tests.Add(V.GetAsString(j), Formats))
            break;
    return tests.Type();
}

} // namespace

bool IsGuessedDayName(const QString &Text, const FormatSettings &Formats)
{
    return IsValidDayNameText(Text, Formats)
           && IsNameOrLongBeginning(Text, Formats.ShortDayNames, Formats.LongDayNames);
}

bool IsGuessedMonthName(const QString &Text, const FormatSettings &Formats)
{
    return IsValidMonthNameText(Text, Formats)
           && IsNameOrLongBeginning(Text, Formats.ShortMonthNames, Formats.LongMonthNames);
}

// Unlike the variable form, this looks at the whole list, with no 80 % cut and no skipping of
// blanks.
int GuessLabelType(const QStringList &Texts, const FormatSettings &Formats)
{
    TLabelTests tests;
    for (const QString &t : Texts)
        if (!tests.Add(t, Formats))
            break;
    return tests.Type();
}

void GuessVariableTypes(TVex2Dat &Data, const FormatSettings &Formats, const TVarTypeQuestion &Ask)
{
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        if (StatusCtrls) {
            StatusCtrls->PushMessage(VarTypeGuessTexts::Checking.arg(i));
            StatusCtrls->PopMessage();
        }
        TVexVariable *v = Data.GetVariable(i);
        // Variables of other types keep this value and so never reach the type change.
        int type = v->GetVarType();
        if (type == vtLinear)
            type = GuessLinearType(*v, i, Ask);
        else if (type == vtLabel)
            type = GuessLabelVariableType(*v, Formats);
        if (type != v->GetVarType())
            Data.ChangeVarType(i, type, false, false, -1, 100);
    }
}

bool AskSuggestVarType(const QString &Message)
{
    TTaskMessageOptions options;
    // All the questions share this one key.
    options.IniKey = VarTypeGuessTexts::SuggestVarTypeKey;
    options.ShowAgain = true;
    return TaskMessageDlg(Message, TMsgDlgType::mtConfirmation, mbYesNo, options) == mrYes;
}
