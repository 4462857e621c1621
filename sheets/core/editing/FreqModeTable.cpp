#include "editing/FreqModeTable.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "editing/EditorCellCodec.h"
#include "values/CircularUnits.h"
#include "values/NumberText.h"
#include "values/TypedTimeDate.h"
#include "variables/VariableFactory.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Fewer distinct values than this may be grouped data.
constexpr std::size_t MaxGroupedRecords = 36;
// Class widths up to this are taken for measurement precision, not grouping.
constexpr double MinClassWidth = 10;

const char *const TooManyCasesMessage =
    "Too many cases\r\n\r\nThe frequencies add up to %1 cases, more than the %2 cases a data set can hold. "
    "Please check the frequencies and try again";

bool IsTextKind(const TVexVariable &V)
{
    return V.GetVarType() == vtLabel || V.GetVarType() == vtSubgroup;
}

bool IsWholeMultiple(double D, double Step)
{
    // Exact on purpose: the steps between typed class values are whole
    // multiples exactly or not at all.
    return std::fmod(D, Step) == 0.0;
}

// The class width the records' values suggest for a variable of VarType.
double DetectWidth(const std::vector<TFreqRec> &Records, int VarType, const FormatSettings &Fs)
{
    if (VarType < vtAngles || VarType > vtTime)
        return 0;
    if (Records.size() < 2 || Records.size() >= MaxGroupedRecords)
        return 0;
    std::vector<double> values;
    values.reserve(Records.size());
    for (const TFreqRec &rec : Records) {
        const double x = FreqValueToNumber(rec.ValueText, VarType, Fs);
        if (x == MissingValue)
            return 0;
        values.push_back(x);
    }
    std::stable_sort(values.begin(), values.end());
    double smallest = 360.1;
    bool regular = true;
    double previous = 0;
    for (std::size_t k = 1; k < values.size(); ++k) {
        const double d = values[k] - values[k - 1];
        if (k > 1 && d != 0.0 && d != previous && !IsWholeMultiple(d, 10) && !IsWholeMultiple(d, 15))
            regular = false;
        if (d != 0.0 && d < smallest)
            smallest = d;
        previous = d;
    }
    return regular && smallest > MinClassWidth ? smallest : 0;
}

} // namespace

double FreqValueToNumber(const QString &ValueText, int VarType, const FormatSettings &Fs)
{
    if (VarType == vtTime) {
        const double t = StrToTimeOrMissing(ValueText, Fs);
        return t == MissingValue ? MissingValue : TimeToAngle(t);
    }
    double x = 0;
    return TryStrToFloat(ValueText.trimmed(), x, Fs) ? x : MissingValue;
}

std::vector<TFreqRun> TFreqModeTable::BuildRuns(const TVexVariable &V)
{
    std::unique_ptr<TVexVariable> scratch =
        CreateVariableOfClass(QString::fromLatin1(V.ClassName()), nullptr, V.GetName(), 20, &V.Services());
    if (!scratch)
        throw EVexError(QStringLiteral("Unknown var type in TFreqModeEdit.SetData"));
    scratch->Assign(V);
    scratch->DeleteMissingRows();
    scratch->SortValues();

    const bool text = IsTextKind(*scratch);
    const auto *numbers = dynamic_cast<const TVexFloat *>(scratch.get());
    const bool shown = CellTextIsShownText(scratch->GetVarType());
    std::vector<TFreqRun> runs;
    const std::int32_t count = scratch->GetCount();
    std::int32_t start = 1;
    while (start <= count) {
        std::int32_t end = start;
        if (text) {
            const QString first = scratch->GetAsString(start);
            while (end < count && scratch->GetAsString(end + 1) == first)
                ++end;
        } else if (numbers) {
            // Stored values compared exactly, as the sort ordered them.
            const double first = numbers->GetRawValue(start);
            while (end < count && numbers->GetRawValue(end + 1) == first)
                ++end;
        } else {
            const QString first = scratch->GetCellText(start);
            while (end < count && scratch->GetCellText(end + 1) == first)
                ++end;
        }
        TFreqRun run;
        run.CellText = text ? scratch->GetAsString(start) : scratch->GetCellText(start);
        run.AsShownText = !text && shown;
        run.Count = end - start + 1;
        runs.push_back(run);
        start = end + 1;
    }
    return runs;
}

std::int64_t TFreqModeTable::TotalCount() const
{
    std::int64_t total = 0;
    for (const TFreqRec &rec : Records) {
        if (rec.Count > 0)
            total += rec.Count;
    }
    return total;
}

bool TFreqModeTable::TotalFits() const
{
    return TotalCount() <= TVex2Dat::MaxCaseCount;
}

QString TFreqModeTable::TooManyCasesText() const
{
    return QCoreApplication::translate("TFreqModeEdit", TooManyCasesMessage)
        .arg(TotalCount())
        .arg(TVex2Dat::MaxCaseCount);
}

void TFreqModeTable::CheckTotalCount() const
{
    if (!TotalFits())
        throw EVexError(TooManyCasesText());
}

void TFreqModeTable::StoreData(TVex2Dat &Data, int Index) const
{
    CheckTotalCount();
    TVexVariable *v = Data.GetVariable(Index);
    if (!v)
        throw EVexInvalidVarAccess(QStringLiteral("There is no variable %1 in the data set").arg(Index));
    const auto total = std::int32_t(TotalCount());
    const std::int32_t formerCount = Data.GetCaseCount();
    if (formerCount < total)
        Data.InsertRows(formerCount + 1, total - formerCount);
    v = Data.GetVariable(Index);
    std::int32_t c = 1;
    for (const TFreqRec &rec : Records) {
        for (std::int64_t k = 0; k < rec.Count; ++k)
            v->SetAsString(c++, rec.ValueText);
    }
    for (std::int32_t i = total + 1; i <= formerCount; ++i)
        v->ClearValue(i);

    // Only the circular kinds measured in degrees and times have class
    // widths; date texts (lunar variables) are no numbers.
    auto *circular = dynamic_cast<TVexCircular *>(v);
    if (circular && v->GetVarType() >= vtAngles && v->GetVarType() <= vtTime && !circular->GetGroupingConfirmed()) {
        const double width = DetectWidth(Records, v->GetVarType(), v->Formats());
        if (width > 0)
            circular->SetGroupWidth(width);
    }
}

double TFreqModeTable::DetectGroupWidth(const FormatSettings &Fs) const
{
    return DetectWidth(Records, m_varType, Fs);
}
