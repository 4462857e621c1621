#include "variables/VexGroup.h"

#include "variables/CalendarText.h"
#include "variables/LabelTexts.h"
#include "variables/VexCalendarKinds.h"
#include "variables/VexYearNumbers.h"

#include "base/MissingMarkers.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"
#include "storage/StreamRoutines.h"
#include "variables/StreamTexts.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

const std::array<QString, DateSummaryCount> DateSummaryNames = {
    QString(), QStringLiteral("DOW"), QStringLiteral("MOY"), QStringLiteral("WOY"), QStringLiteral("DOY"),
};

namespace {

// The most labels the lookup makes room for before a variable's texts are
// taken over.
constexpr qsizetype MaxReservedLabels = 65536;

bool IsIndexMarker(std::int32_t Index)
{
    return Index == MissingInt || Index == BlankInt;
}

QStringList NumberLabels(int Last)
{
    QStringList labels;
    for (int n = 1; n <= Last; ++n)
        labels << QString::number(n);
    return labels;
}

// The labels a calendar kind starts a subgroup variable with, in calendar
// order; nothing for other kinds. The names are those the source shows.
std::optional<QStringList> CalendarLabels(const TVexVariable &Source)
{
    QStringList labels;
    if (dynamic_cast<const TVexDOW *>(&Source)) {
        for (int day = 1; day <= 7; ++day)
            labels << CalendarText::LongWeekdayName(day, Source.Formats());
    } else if (dynamic_cast<const TVexMOY *>(&Source)) {
        for (int month = 1; month <= 12; ++month)
            labels << CalendarText::LongMonthName(month, Source.Formats());
    } else if (dynamic_cast<const TVexDOY *>(&Source)) {
        labels = NumberLabels(365);
    } else if (dynamic_cast<const TVexWOY *>(&Source)) {
        labels = NumberLabels(52);
    } else {
        return std::nullopt;
    }
    return labels;
}

} // namespace

TVexGroup::TVexGroup(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                     const TVariableServices *Services)
    : TVexVariable(vtSubgroup, Owner, Name, Services), m_indices(Capacity)
{
    std::fill_n(m_indices.Data(), Capacity, BlankInt);
}

// ---- Storage ---------------------------------------------------------------

void TVexGroup::SetLabelIndex(std::int32_t I, std::int32_t Index)
{
    GrowFor(I);
    m_indices.SetItem(I, Index);
    const std::int32_t count = GetCount();
    if (I > count) {
        std::int32_t *rows = m_indices.Data();
        for (std::int32_t j = count + 1; j < I; ++j) {
            if (rows[j - 1] == BlankInt)
                rows[j - 1] = MissingInt;
        }
        SetCount(I);
    }
    SetAllMissingDirty(true);
}

void TVexGroup::StoreMissingMarker(std::int32_t I)
{
    m_indices.SetItem(I, MissingInt);
}

void TVexGroup::StoreIndexOrMissing(std::int32_t I, std::int32_t Index)
{
    // A position that names no label would show as an empty text and count
    // as a subgroup of its own; it is missing instead.
    if (IsIndexMarker(Index) || (Index >= 0 && Index < m_labels.size()))
        SetLabelIndex(I, Index);
    else
        SetLabelIndex(I, MissingInt);
}

void TVexGroup::SetMissing(std::int32_t I)
{
    SetLabelIndex(I, MissingInt);
}

void TVexGroup::SetBlank(std::int32_t I)
{
    m_indices.SetItem(I, BlankInt);
    SetAllMissingDirty(true);
}

bool TVexGroup::IsMissing(std::int32_t I) const
{
    return m_indices.GetItem(I) == MissingInt;
}

bool TVexGroup::IsBlank(std::int32_t I) const
{
    return m_indices.GetItem(I) == BlankInt;
}

// ---- Labels ----------------------------------------------------------------

QString TVexGroup::GetLabel(std::int32_t Index) const
{
    return Index >= 0 && Index < m_labels.size() ? m_labels[Index] : QString();
}

int TVexGroup::IndexOfLabel(const QString &Text) const
{
    return int(m_labels.lastIndexOf(Text));
}

void TVexGroup::ForgetLabelLookup() const
{
    m_labelLookup.clear();
    m_lookupCount = 0;
}

void TVexGroup::UpdateLabelLookup() const
{
    if (m_lookupCount > m_labels.size())
        ForgetLabelLookup();
    for (; m_lookupCount < m_labels.size(); ++m_lookupCount) {
        // The first of several labels equal but for case keeps the key.
        int &slot = m_labelLookup[LabelText::CaseKey(m_labels[m_lookupCount])];
        if (slot == 0)
            slot = int(m_lookupCount) + 1;
    }
}

int TVexGroup::FindLabel(const QString &Text) const
{
    UpdateLabelLookup();
    return m_labelLookup.value(LabelText::CaseKey(Text)) - 1;
}

int TVexGroup::FindOrAddLabel(const QString &Label, const QString &Key)
{
    UpdateLabelLookup();
    // One look-up whether the key is there or not: a new slot holds 0.
    int &slot = m_labelLookup[Key];
    if (slot == 0) {
        m_labels << Label;
        m_lookupCount = m_labels.size();
        slot = int(m_lookupCount);
    }
    return slot - 1;
}

void TVexGroup::RemoveUnusedLabels()
{
    const int labelCount = int(m_labels.size());
    std::vector<bool> used(size_t(labelCount), false);
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        const std::int32_t index = m_indices.GetItem(i);
        if (index >= 0 && index < labelCount)
            used[size_t(index)] = true;
    }
    std::vector<std::int32_t> newPosition(size_t(labelCount), -1);
    QStringList kept;
    for (int k = 0; k < labelCount; ++k) {
        if (used[size_t(k)]) {
            newPosition[size_t(k)] = std::int32_t(kept.size());
            kept << m_labels[k];
        }
    }
    if (kept.size() == labelCount)
        return;
    // Rows beyond Count that still name a deleted label are left blank.
    std::int32_t *rows = m_indices.Data();
    for (std::int32_t i = 0; i < GetCapacity(); ++i) {
        if (rows[i] >= 0 && rows[i] < labelCount)
            rows[i] = newPosition[size_t(rows[i])] >= 0 ? newPosition[size_t(rows[i])] : BlankInt;
    }
    m_labels = kept;
    ForgetLabelLookup();
    SetAllMissingDirty(true);
}

void TVexGroup::SortWithIndex(THugeLongIntArray *Perm, std::int32_t First, std::int32_t Last, bool Ascending)
{
    const int labelCount = int(m_labels.size());
    const bool numeric = AllLabelsNumeric(m_labels, Formats());
    std::vector<int> order(static_cast<size_t>(labelCount));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return (numeric ? CompareLabelsNumeric(m_labels, a, b, Formats()) : CompareLabelsText(m_labels, a, b)) < 0;
    });
    // Each label goes where its own entry went, never to another label that
    // equals it but for case: labels "a" and "A" stay two subgroups.
    std::vector<std::int32_t> newPosition(static_cast<size_t>(labelCount));
    QStringList sorted;
    for (int k = 0; k < labelCount; ++k) {
        newPosition[size_t(order[size_t(k)])] = k;
        sorted << m_labels[order[size_t(k)]];
    }
    std::int32_t *rows = m_indices.Data();
    for (std::int32_t i = 0; i < GetCapacity(); ++i) {
        if (rows[i] >= 0 && rows[i] < labelCount)
            rows[i] = newPosition[size_t(rows[i])];
    }
    m_labels = sorted;
    ForgetLabelLookup();
    TVexVariable::SortWithIndex(Perm, First, Last, Ascending);
}

// ---- Filter ----------------------------------------------------------------

bool TVexGroup::IsFilteredOut(std::int32_t I) const
{
    return LabelText::IsFilteredOut(GetFilterOp(), GetAsString(I), m_filterText);
}

TVexVariant TVexGroup::GetFilterValue() const
{
    return m_filterText;
}

void TVexGroup::SetFilterValue(const TVexVariant &Value)
{
    m_filterText = VariantToText(Value, Formats());
}

QString TVexGroup::GetFilterValueText() const
{
    return m_filterText;
}

// ---- Texts and numbers -----------------------------------------------------

QString TVexGroup::GetFileText(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QStringLiteral(".");
    return QString::number(m_indices.GetItem(I));
}

void TVexGroup::SetFileText(std::int32_t I, const QString &Token)
{
    CheckToken(Token);
    if (Token == QLatin1String(".")) {
        SetMissing(I);
        return;
    }
    const int index = StrToInt(Token);
    if (index < 0 || index >= m_labels.size())
        SetMissing(I);
    else
        SetLabelIndex(I, index);
}

double TVexGroup::GetAsFloat(std::int32_t I) const
{
    if (IsMissing(I))
        return MissingValue;
    if (IsBlank(I))
        return BlankValue;
    double x = 0;
    return TryStrToFloat(GetLabel(m_indices.GetItem(I)), x, Formats()) ? x : NonNumericValue;
}

void TVexGroup::SetAsFloat(std::int32_t I, double Value)
{
    if (SameDouble(Value, MissingValue) || SameDouble(Value, MissingInt)) {
        SetLabelIndex(I, MissingInt);
        return;
    }
    if (SameDouble(Value, BlankValue) || SameDouble(Value, BlankInt)) {
        SetLabelIndex(I, BlankInt);
        return;
    }
    // Rounding a value beyond the integers (or NaN) would overflow; it names no label.
    const double rounded = std::nearbyint(Value);
    if (!(rounded >= 0 && rounded < double(m_labels.size()))) {
        SetLabelIndex(I, MissingInt);
        return;
    }
    SetLabelIndex(I, std::int32_t(rounded));
}

std::int32_t TVexGroup::GetAsInteger(std::int32_t I) const
{
    return m_indices.GetItem(I);
}

void TVexGroup::SetAsInteger(std::int32_t I, std::int32_t Value)
{
    StoreIndexOrMissing(I, Value);
}

QString TVexGroup::GetAsString(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return GetLabel(m_indices.GetItem(I));
}

void TVexGroup::SetAsString(std::int32_t I, const QString &Text)
{
    if (Text.isEmpty()) {
        ClearValue(I);
        return;
    }
    const QString label = LabelText::Clean(Text);
    SetLabelIndex(I, FindOrAddLabel(label, LabelText::CaseKey(label)));
}

TVexVariant TVexGroup::GetAsVariant(std::int32_t I) const
{
    return GetAsString(I);
}

void TVexGroup::SetAsVariant(std::int32_t I, const TVexVariant &Value)
{
    SetAsString(I, VariantToText(Value, Formats()));
}

QString TVexGroup::GetCellText(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return QString::number(m_indices.GetItem(I) + 1);
}

QString TVexGroup::GetDisplayText(std::int32_t I) const
{
    return GetAsString(I);
}

std::int32_t TVexGroup::AppendFloat(double Value)
{
    const std::int32_t i = GetCount() + 1;
    SetAsFloat(i, Value);
    return i;
}

std::int32_t TVexGroup::AppendInteger(std::int32_t Value)
{
    const std::int32_t i = GetCount() + 1;
    SetAsInteger(i, Value);
    return i;
}

std::int32_t TVexGroup::AppendString(const QString &Text)
{
    const std::int32_t i = GetCount() + 1;
    SetAsString(i, Text);
    return i;
}

// ---- Stream ----------------------------------------------------------------

void TVexGroup::SaveToStream(QIODevice &Stream) const
{
    TVexVariable::SaveToStream(Stream);
    WriteStreamStrings(Stream, m_labels);
}

void TVexGroup::LoadFromStream(QIODevice &Stream)
{
    TStreamRecord record = ReadStreamRecord(Stream);
    QStringList labels;
    ReadStreamTexts(Stream, labels);
    const auto &indices = static_cast<const THugeIntArray &>(*record.Store);
    for (std::int32_t i = 1; i <= record.Count; ++i) {
        const std::int32_t index = indices.GetItem(i);
        if (!IsIndexMarker(index) && (index < 0 || index >= labels.size()))
            throw EVexDataCorrupt(
                QStringLiteral("Corrupt stream: case %1 names subgroup %2 of %3").arg(i).arg(index).arg(labels.size()));
    }
    ApplyStreamRecord(record);
    m_labels = labels;
    ForgetLabelLookup();
}

// ---- Assignment ------------------------------------------------------------

void TVexGroup::TakeTexts(const TVexVariable &Source)
{
    Resize(Source.GetCapacity(), -1);
    std::fill_n(m_indices.Data(), GetCapacity(), BlankInt);
    SetCount(0);
    // Every case may bring a label of its own: room for them at once (up to
    // a bound, so that a few labels over many cases cost little memory).
    m_labelLookup.reserve(std::min<qsizetype>(Source.GetCount(), MaxReservedLabels));
    for (std::int32_t i = 1; i <= Source.GetCount(); ++i)
        SetAsString(i, Source.GetAsString(i));
    SetCount(Source.GetCount());
    SetAllMissingDirty(true);
}

void TVexGroup::Assign(const TVexVariable &Source)
{
    m_valuesAssigned = true;
    if (const auto *group = dynamic_cast<const TVexGroup *>(&Source)) {
        m_indices.Assign(group->m_indices);
        m_labels = group->m_labels;
        ForgetLabelLookup();
        SetCount(group->GetCount());
        SetAllMissingDirty(true);
    } else {
        if (std::optional<QStringList> labels = CalendarLabels(Source)) {
            m_labels = *labels;
            ForgetLabelLookup();
        }
        TakeTexts(Source);
    }
    TVexVariable::Assign(Source);
}

// ---- Subgrouping -----------------------------------------------------------

void TVexTempGroup::Assign(const TVexVariable &Source)
{
    TVexGroup::Assign(Source);
    if (const auto *temp = dynamic_cast<const TVexTempGroup *>(&Source))
        m_sourceIndex = temp->GetSourceIndex();
    else
        m_sourceIndex = std::max(0, Source.GetIndex());
}

TVexVariable *TVexTempGroup::GetSourceVariable() const
{
    const TVexVariableOwner *owner = GetOwner();
    if (!owner || m_sourceIndex < 1 || m_sourceIndex > owner->VariableCount())
        return nullptr;
    return owner->VariableAt(m_sourceIndex);
}

void TVexTempGroup::SetSourceVariable(const TVexVariable *V)
{
    const TVexVariableOwner *owner = GetOwner();
    if (!owner)
        return;
    for (int i = 1; i <= owner->VariableCount(); ++i) {
        if (owner->VariableAt(i) == V) {
            m_sourceIndex = i;
            return;
        }
    }
}
