/*
 * Turns the wizard's answers into a list of typed, named variables and works out which page
 * follows which. One type code is picked for all the circular columns; the total and the list are
 * then worked out by matching branches over the grouping and the data organisation, so a change to
 * one needs the same change in the other. Names come from memo lines by number, and a missing line
 * gives an empty name. No state is kept between calls. Check the total first, because building the
 * list reserves room for all of it.
 */
#include "newfile/NewFileRules.h"

#include "variables/VarTypes.h"

#include <algorithm>

namespace {

const QString FreqPrefix = QStringLiteral("Freq. - ");
const QString GroupsPrefix = QStringLiteral("Groups - ");

// First and Last are memo line numbers, both included. When First is above Last nothing is added,
// which NewFileVariables relies on for an empty remainder.
void AppendNamed(std::vector<TNewVariable> &Out, int Type, const QStringList &Labels, std::int64_t First,
                 std::int64_t Last)
{
    for (std::int64_t i = First; i <= Last; ++i)
        Out.push_back({Type, MemoLine(Labels, i)});
}

} // namespace

QStringList MemoLines(const QString &Text)
{
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only one final break is dropped: "a\n\n" gives "a" and an empty line, while "\n" alone gives
    // no lines at all.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // split would turn an empty text into a list of one empty string.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

QString MemoLine(const QStringList &Lines, std::int64_t Number)
{
    // Compared in 64 bits before the cast, so a column count far beyond the labels typed simply
    // yields empty names.
    if (Number < 1 || Number > Lines.size())
        return QString();
    return Lines.at(static_cast<qsizetype>(Number - 1));
}

int NewFileVarType(const TNewFileAnswers &Answers)
{
    switch (Answers.PrimaryDataType) {
    case pdAngles:
        return vtAngles;
    case pdAxial:
        return vtAxial;
    case pdCompass:
        return vtCompass;
    case pdTime:
        return vtTime;
    case pdDates:
        switch (Answers.DateType) {
        case deFullDates:
            return Answers.LunarVar ? vtLunar : vtDate;
        case deDayOfWeek:
            return vtDayOfWeek;
        case deMonthOfYear:
            return vtMonthOfYear;
        case deWeekOfYear:
            return vtWeekOfYear;
        case deDayOfYear:
            return vtDayOfYear;
        default:
            return vtAngles;
        }
    case pdProportion:
        return vtCircProport;
    case pdPercentage:
        return vtCircPercent;
    default:
        return vtAngles;
    }
}

std::int64_t NewFileVariableTotal(const TNewFileAnswers &Answers)
{
    // Frequency data ignore DataOrg and NumGroupVar: 4 pairs make 8 variables, or 12 with a group
    // column for each pair.
    if (Answers.Grouping == ngFreq)
        return Answers.NumFreqPairs * (Answers.InclFreqGroup ? 3 : 2);
    std::int64_t total = 0;
    switch (Answers.DataOrg) {
    case doCircularOnly:
        total = Answers.NumCols;
        break;
    case doVector:
        total = Answers.NumDataColsLin + Answers.NumLinVar;
        break;
    case doComplex:
        total = Answers.NumVars;
        break;
    default:
        break;
    }
    if (Answers.Grouping == ngSubgrouped)
        total += Answers.NumGroupVar;
    return total;
}

std::vector<TNewVariable> NewFileVariables(const TNewFileAnswers &Answers)
{
    const int type = NewFileVarType(Answers);
    std::vector<TNewVariable> out;
    // The max keeps a negative total from turning into a huge unsigned size.
    out.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, NewFileVariableTotal(Answers))));
    if (Answers.Grouping == ngFreq) {
        for (std::int64_t i = 1; i <= Answers.NumFreqPairs; ++i) {
            const QString name = MemoLine(Answers.FreqColLabels, i);
            out.push_back({type, name});
            out.push_back({vtLinear, FreqPrefix + name});
            if (Answers.InclFreqGroup)
                out.push_back({vtSubgroup, GroupsPrefix + name});
        }
        return out;
    }
    switch (Answers.DataOrg) {
    case doCircularOnly:
        AppendNamed(out, type, Answers.ColLabels, 1, Answers.NumCols);
        break;
    case doVector: {
        // Circular and linear columns alternate while both last, then the longer kind goes on
        // alone: 2 circular and 4 linear give C1 L1 C2 L2 L3 L4.
        const std::int64_t pairs = std::min(Answers.NumLinVar, Answers.NumDataColsLin);
        for (std::int64_t i = 1; i <= pairs; ++i) {
            out.push_back({type, MemoLine(Answers.DataColLabelsLin, i)});
            out.push_back({vtLinear, MemoLine(Answers.LinLabels, i)});
        }
        // With equal counts the else branch runs from pairs + 1 to pairs and adds nothing.
        if (Answers.NumLinVar > Answers.NumDataColsLin)
            AppendNamed(out, vtLinear, Answers.LinLabels, pairs + 1, Answers.NumLinVar);
        else
            AppendNamed(out, type, Answers.DataColLabelsLin, pairs + 1, Answers.NumDataColsLin);
        break;
    }
    case doComplex:
        for (std::int64_t i = 0; i < Answers.NumVars; ++i)
            out.push_back({type, QString()});
        break;
    default:
        break;
    }
    if (Answers.Grouping == ngSubgrouped)
        AppendNamed(out, vtSubgroup, Answers.GroupLabels, 1, Answers.NumGroupVar);
    return out;
}

int NewFileWizNextPage(int Page, const TNewFileAnswers &Answers)
{
    switch (Page) {
    case StartPage:
        return Answers.PrimaryDataType == pdDates ? DatePage : SubgroupsPage;
    case DatePage:
        return SubgroupsPage;
    case SubgroupsPage:
        if (Answers.Grouping == ngSubgrouped)
            return NameGroupsPage;
        // Frequency data bypass CircVectPage, in keeping with the early return on ngFreq in the
        // total and the list.
        return Answers.Grouping == ngFreq ? FreqPage : CircVectPage;
    case NameGroupsPage:
        return CircVectPage;
    case CircVectPage:
        if (Answers.DataOrg == doVector)
            return NameCircVectPage;
        return Answers.DataOrg == doComplex ? FinishComplexPage : NameCircPage;
    case NameCircPage:
    case FreqPage:
    case NameCircVectPage:
        return FinishPage;
    // The finish pages land here and lead to themselves, as does an unknown number.
    default:
        return Page;
    }
}

bool IsNewFileFinishPage(int Page)
{
    return Page == FinishPage || Page == FinishComplexPage;
}
