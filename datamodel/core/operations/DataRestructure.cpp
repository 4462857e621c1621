// Changes of the data set's layout: consolidating variables into one with a
// subgroup variable and back, raw data to frequency tables and back, and X/Y
// coordinates to vectors. Each builds its new variables apart and changes
// the data set only when they are complete.
#include "dataset/VexDataSet.h"

#include "operations/StoredValues.h"
#include "variables/VariableFactory.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include "base/MissingMarkers.h"
#include "interaction/MessageDialogs.h"
#include "values/CircularUnits.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

const char *const MixedTypesMessage =
    "Problem consolidating data\r\n\r\nTo consolidate the data into subgrouping format all variables must be of the "
    "same type. This file has different types of data. Please convert all circular variables to the same type and "
    "remove all non-circular ones";
const char *const NotFrequencyTablesMessage = "Data does not appear to be of frequency tables";
const char *const TooManyCasesMessage =
    "Too many cases\r\n\r\nThe frequencies in variable \"%1\" add up to %2 cases, more than the %3 cases a data set "
    "can hold. Please check the frequencies and try again";

const char *const ConsolidatedTooLongMessage =
    "Too many cases\r\n\r\nThe variables hold %1 values together, more than the %2 cases a data set can hold";

using TMadeVariables = std::vector<std::unique_ptr<TVexVariable>>;

bool IsTextKind(const TVexVariable &V)
{
    return V.GetVarType() == vtLabel || V.GetVarType() == vtSubgroup;
}

bool IsCircularCode(int Type)
{
    return (Type >= vtAngles && Type <= vtCompass) || Type == vtLunar;
}

std::unique_ptr<TVexVariable> NewVariable(TVex2Dat &Owner, int Type, const QString &Name, std::int32_t Capacity)
{
    std::unique_ptr<TVexVariable> v = CreateVariable(Type, &Owner, Name, Capacity, Owner.VariableServices());
    if (!v)
        throw EVexUnknownVariableType(QStringLiteral("Unknown variable type %1").arg(Type));
    return v;
}

// Case I of From appended to To, a variable of the same type: numbers as they
// are stored (no trip through the user's units, which would make a
// proportion drift or, read in user units and stored raw, shrink it by the
// scale factor), labels and subgroups by their text.
void AppendCase(TVexVariable &To, const TVexVariable &From, std::int32_t I)
{
    if (IsTextKind(From))
        To.AppendString(From.GetAsString(I));
    else
        To.AppendFloat(dynamic_cast<const TVexFloat &>(From).GetRawValue(I));
}

// The same stored at case At of To; labels and subgroups through their text
// setter, which every kind has (numbers only have the raw one).
void StoreCase(TVexVariable &To, std::int32_t At, const TVexVariable &From, std::int32_t I)
{
    if (IsTextKind(From))
        To.SetAsString(At, From.GetAsString(I));
    else
        dynamic_cast<TVexFloat &>(To).SetRawValue(At, dynamic_cast<const TVexFloat &>(From).GetRawValue(I));
}

// The stored values of cases I and J are one value: numbers compared exactly
// as stored, labels as texts without case (as the sort orders them).
bool SameValue(const TVexVariable &V, std::int32_t I, std::int32_t J)
{
    if (V.GetVarType() == vtSubgroup)
        return V.GetAsInteger(I) == V.GetAsInteger(J);
    if (IsTextKind(V))
        return V.GetAsString(I).compare(V.GetAsString(J), Qt::CaseInsensitive) == 0;
    const auto &numeric = dynamic_cast<const TVexFloat &>(V);
    return std::equal_to<double>()(numeric.GetRawValue(I), numeric.GetRawValue(J));
}

// Every variable Count cases long, the new ones missing.
void PadTo(TMadeVariables &Made, std::int32_t Count)
{
    for (auto &v : Made) {
        v->Resize(v->GetCount(), -1);
        v->Resize(Count, Count);
    }
}

TVexGroup *FirstSubgroupVariable(const TVex2Dat &Data)
{
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        TVexVariable *v = Data.GetVariable(i);
        if (v->GetVarType() == vtSubgroup)
            return dynamic_cast<TVexGroup *>(v);
    }
    return nullptr;
}

} // namespace

void TVex2Dat::ConsolidateToSubgroups()
{
    const int count = GetVariableCount();
    if (count < 2)
        return;
    if (!AllSameType()) {
        ShowErrorMessage(QString::fromLatin1(MixedTypesMessage), 0, true);
        return;
    }
    std::int64_t values = 0;
    for (const auto &v : m_variables) {
        for (std::int32_t i = 1; i <= v->GetCount(); ++i)
            values += v->IsMissingOrBlank(i) ? 0 : 1;
    }
    if (values > MaxCaseCount) {
        ShowErrorMessage(QString::fromLatin1(ConsolidatedTooLongMessage).arg(values).arg(MaxCaseCount), 0, true);
        return;
    }
    const auto total = std::int32_t(values);
    std::unique_ptr<TVexVariable> data = NewVariable(*this, m_variables.front()->GetVarType(), QStringLiteral("Data"), total);
    std::unique_ptr<TVexVariable> made = NewVariable(*this, vtSubgroup, QStringLiteral("Group"), total);
    auto &group = dynamic_cast<TVexGroup &>(*made);
    std::int32_t a = 0;
    for (const auto &v : m_variables) {
        // The variable's name is looked up (or added) once, at its first
        // value; its other values take the same label position.
        std::int32_t label = 0;
        bool labelKnown = false;
        for (std::int32_t i = 1; i <= v->GetCount(); ++i) {
            if (v->IsMissingOrBlank(i))
                continue;
            ++a;
            StoreCase(*data, a, *v, i);
            if (labelKnown) {
                group.SetLabelIndex(a, label);
            } else {
                group.SetAsString(a, v->GetName());
                label = group.GetLabelIndex(a);
                labelKnown = true;
            }
        }
    }
    InsertVariable(std::move(data), -1);
    InsertVariable(std::move(made), -1);
    DeleteVariables(1, count);
}

void TVex2Dat::SeparateSubgroups()
{
    TVexGroup *g = FirstSubgroupVariable(*this);
    if (!g)
        return;
    const int count = GetVariableCount();
    const int labels = g->GetLabelCount();
    // A blank group cell names no subgroup, just as a missing one: both go to
    // "No group" (dropping them would lose the variable's values).
    bool noGroup = false;
    for (std::int32_t i = 1; i <= g->GetCount() && !noGroup; ++i)
        noGroup = g->IsMissingOrBlank(i);
    TMadeVariables made;
    for (const auto &v : m_variables) {
        if (v.get() == g)
            continue;
        const size_t first = made.size();
        for (int k = 0; k < labels; ++k)
            made.push_back(NewVariable(*this, v->GetVarType(), v->GetName() + QLatin1Char('-') + g->GetLabel(k), 0));
        if (noGroup)
            made.push_back(NewVariable(*this, v->GetVarType(), v->GetName() + QStringLiteral("-No group"), 0));
        for (std::int32_t i = 1; i <= v->GetCount(); ++i) {
            if (v->IsMissingOrBlank(i))
                continue;
            size_t slot;
            if (i > g->GetCount() || g->IsMissingOrBlank(i)) {
                if (!noGroup)
                    continue;
                slot = first + size_t(labels);
            } else {
                slot = first + size_t(g->GetLabelIndex(i));
            }
            AppendCase(*made[slot], *v, i);
        }
    }
    for (auto &v : made)
        InsertVariable(std::move(v), -1);
    DeleteVariables(1, count);
    EqualizeVariableLengths(false);
    ClearSubgroup();
}

void TVex2Dat::ConvertToFrequencyTables()
{
    const int count = GetVariableCount();
    if (count == 0)
        return;
    const std::int32_t n = GetCaseCount();
    const TVexGroup *g = FirstSubgroupVariable(*this);
    TMadeVariables made;
    for (const auto &v : m_variables) {
        if (v.get() == g || v->LastDataRow() <= 0)
            continue;
        TVex2Dat scratch;
        scratch.SetVariableServices(m_services);
        scratch.InsertVariable(StoredValues::RawCopy(*v, scratch, QStringLiteral("Data")), -1);
        if (g)
            scratch.InsertVariable(StoredValues::RawCopy(*g, scratch, QStringLiteral("Group")), -1);
        scratch.SortCases(1, g ? 2 : 0, true, true, -1, -1);
        const TVexVariable &sorted = *scratch.GetVariable(1);
        const auto *sortedGroup = g ? dynamic_cast<const TVexGroup *>(scratch.GetVariable(2)) : nullptr;

        const QString name = v->GetName();
        std::unique_ptr<TVexVariable> values = NewVariable(*this, v->GetVarType(), name, 0);
        std::unique_ptr<TVexVariable> freqs = NewVariable(*this, vtLinear, QStringLiteral("Freq. (%1)").arg(name), 0);
        std::unique_ptr<TVexVariable> groups;
        if (g)
            groups = NewVariable(*this, vtSubgroup, QStringLiteral("Group (%1)").arg(name), 0);
        std::int32_t runStart = 0;
        std::int32_t runLength = 0;
        auto flush = [&] {
            if (runLength == 0)
                return;
            AppendCase(*values, sorted, runStart);
            freqs->AppendFloat(runLength);
            if (groups)
                groups->AppendString(sortedGroup->GetAsString(runStart));
        };
        for (std::int32_t k = 1; k <= sorted.GetCount(); ++k) {
            if (sorted.IsMissingOrBlank(k))
                continue;
            const bool sameRun = runLength > 0 && SameValue(sorted, runStart, k) &&
                                 (!sortedGroup || sortedGroup->GetLabelIndex(k) == sortedGroup->GetLabelIndex(runStart));
            if (sameRun) {
                ++runLength;
                continue;
            }
            flush();
            runStart = k;
            runLength = 1;
        }
        flush();
        made.push_back(std::move(values));
        made.push_back(std::move(freqs));
        if (groups)
            made.push_back(std::move(groups));
    }
    std::int32_t longest = n;
    for (const auto &m : made)
        longest = std::max(longest, m->GetCount());
    PadTo(made, longest);
    for (auto &m : made)
        InsertVariable(std::move(m), -1);
    DeleteVariables(1, count);
}

void TVex2Dat::AnalyzeFrequencyLayout(TFreqLayout &Layout) const
{
    Layout = TFreqLayout();
    const int count = GetVariableCount();
    if (count < 2)
        return;
    Layout.Valid = true;
    auto examine = [&](int p, bool third) {
        switch (GetVariable(p)->GetVarType()) {
        case vtLinear:
            Layout.FreqPos = p;
            if (!third)
                Layout.ValuePos = 3 - p;
            break;
        case vtSubgroup:
            Layout.GroupPos = p;
            break;
        default:
            Layout.ValuePos = p;
            break;
        }
    };
    if (count > 2)
        examine(3, true);
    examine(1, false);
    examine(2, false);
    Layout.HasGroup = Layout.GroupPos != 0;
    Layout.GroupSize = Layout.HasGroup ? 3 : 2;
    if (Layout.FreqPos == 0 || count % Layout.GroupSize != 0) {
        Layout.Valid = false;
        return;
    }
    for (int t = 0; t < count / Layout.GroupSize; ++t) {
        const auto *f = dynamic_cast<const TVexFloat *>(GetVariable(Layout.FreqPos + t * Layout.GroupSize));
        if (!f || f->GetVarType() != vtLinear || f->GetMinValue() < 0) {
            Layout.Valid = false;
            return;
        }
    }
}

void TVex2Dat::ExpandFrequencyTables()
{
    const int count = GetVariableCount();
    if (count < 2)
        return;
    TFreqLayout layout;
    AnalyzeFrequencyLayout(layout);
    if (!layout.Valid) {
        ShowErrorMessage(QString::fromLatin1(NotFrequencyTablesMessage), 0, true);
        return;
    }
    struct TTable
    {
        const TVexVariable *Value;
        const TVexFloat *Freq;
        const TVexVariable *Group;
    };
    std::vector<TTable> tables;
    for (int b = 0; b < count; b += layout.GroupSize) {
        tables.push_back({GetVariable(b + layout.ValuePos),
                          dynamic_cast<const TVexFloat *>(GetVariable(b + layout.FreqPos)),
                          layout.HasGroup ? GetVariable(b + layout.GroupPos) : nullptr});
    }
    auto usable = [](const TTable &t, std::int32_t e) {
        return e <= t.Freq->GetCount() && !t.Value->IsMissingOrBlank(e) && !t.Freq->IsMissingOrBlank(e);
    };
    // Every total is checked before anything is made: one mistyped frequency
    // (1e9) would otherwise ask for a billion cases.
    std::int32_t longest = GetCaseCount();
    std::vector<std::int32_t> totals;
    for (const TTable &t : tables) {
        double total = 0;
        for (std::int32_t e = 1; e <= t.Value->GetCount(); ++e) {
            if (usable(t, e))
                total += std::nearbyint(t.Freq->GetRawValue(e));
        }
        if (!(total <= double(MaxCaseCount))) {
            ShowErrorMessage(QString::fromLatin1(TooManyCasesMessage)
                                 .arg(t.Freq->GetName(), QString::number(total, 'f', 0))
                                 .arg(MaxCaseCount),
                             0, true);
            return;
        }
        totals.push_back(std::int32_t(total));
        longest = std::max(longest, std::int32_t(total));
    }
    TMadeVariables made;
    for (size_t k = 0; k < tables.size(); ++k) {
        const TTable &t = tables[k];
        const QString name = t.Value->GetName();
        std::unique_ptr<TVexVariable> values = NewVariable(*this, t.Value->GetVarType(), name, totals[k]);
        std::unique_ptr<TVexVariable> groups;
        if (t.Group)
            groups = NewVariable(*this, vtSubgroup, QStringLiteral("Group (%1)").arg(name), totals[k]);
        for (std::int32_t e = 1; e <= t.Value->GetCount(); ++e) {
            if (!usable(t, e))
                continue;
            const auto copies = std::int32_t(std::nearbyint(t.Freq->GetRawValue(e)));
            const QString groupText = t.Group ? t.Group->GetAsString(e) : QString();
            for (std::int32_t c = 0; c < copies; ++c) {
                AppendCase(*values, *t.Value, e);
                if (groups)
                    groups->AppendString(groupText);
            }
        }
        made.push_back(std::move(values));
        if (groups)
            made.push_back(std::move(groups));
    }
    PadTo(made, longest);
    for (auto &m : made)
        InsertVariable(std::move(m), -1);
    DeleteVariables(1, count);
}

void TVex2Dat::ConvertXYToVectors(const TVexVariable *BeginX, const TVexVariable *BeginY, const TVexVariable *EndX,
                                  const TVexVariable *EndY)
{
    if (!BeginX || !BeginY || !EndX || !EndY)
        return;
    const std::int32_t cases = BeginX->GetCount();
    std::unique_ptr<TVexVariable> angle = NewVariable(*this, vtAngles, QStringLiteral("Angle"), 0);
    std::unique_ptr<TVexVariable> length = NewVariable(*this, vtLinear, QStringLiteral("Length"), 0);
    angle->Resize(cases, cases);
    length->Resize(cases, cases);
    const std::int32_t n = std::min(GetCaseCount(), cases);
    const std::array<const TVexVariable *, 4> coordinates = {BeginX, BeginY, EndX, EndY};
    for (std::int32_t i = 1; i <= n; ++i) {
        const bool complete = std::none_of(coordinates.begin(), coordinates.end(), [i](const TVexVariable *v) {
            return i > v->GetCount() || v->IsMissingOrBlank(i);
        });
        if (!complete)
            continue;
        double azimuth = 0;
        double distance = 0;
        XYToAzimuthDistance(azimuth, distance, BeginX->GetAsFloat(i), BeginY->GetAsFloat(i), EndX->GetAsFloat(i),
                            EndY->GetAsFloat(i));
        dynamic_cast<TVexFloat &>(*angle).SetRawValue(i, azimuth);
        dynamic_cast<TVexFloat &>(*length).SetRawValue(i, distance);
    }
    InsertVariable(std::move(angle), -1);
    InsertVariable(std::move(length), -1);
}

bool TVex2Dat::AllSameType() const
{
    return std::all_of(m_variables.begin(), m_variables.end(),
                       [&](const auto &v) { return v->GetVarType() == m_variables.front()->GetVarType(); });
}

bool TVex2Dat::AllCircularSameType() const
{
    int first = 0;
    for (const auto &v : m_variables) {
        const int type = v->GetVarType();
        if (!IsCircularCode(type))
            continue;
        if (first == 0)
            first = type;
        else if (type != first)
            return false;
    }
    return true;
}

bool TVex2Dat::HasSubgroupVariable() const
{
    return FirstSubgroupVariable(*this) != nullptr;
}

bool TVex2Dat::IsSubgroupedLayout() const
{
    const TVexGroup *g = FirstSubgroupVariable(*this);
    if (!g)
        return false;
    int type = -1;
    for (const auto &v : m_variables) {
        if (v.get() == g)
            continue;
        if (type == -1)
            type = v->GetVarType();
        else if (v->GetVarType() != type)
            return false;
    }
    return true;
}
