#include "variables/VexCircular.h"

#include "variables/ConversionWarnings.h"

#include "values/CircularUnits.h"
#include "prefs/EntryChecks.h"
#include "base/MissingMarkers.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"
#include "storage/StreamRoutines.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The smallest group width taken as evidence of grouping, in degrees.
constexpr double MinDetectedGroupWidth = 10;

// Source when it is a linear variable whose stored doubles an angle variable
// would store unchanged, case for case: each case missing (MissingValue),
// blank, or a number 0..360, and every row beyond Count blank. Null otherwise.
const TVexFloat *LinearAnglesAsStored(const TVexVariable &Source)
{
    const auto *linear = dynamic_cast<const TVexFloat *>(&Source);
    if (!linear || Source.GetVarType() != vtLinear || linear->IsScaled())
        return nullptr;
    const double *rows = linear->Values().Data();
    const std::int32_t count = Source.GetCount();
    const std::int32_t capacity = Source.GetCapacity();
    for (std::int32_t i = 0; i < capacity; ++i) {
        const double x = rows[i];
        // Exact comparisons with the markers.
        if (x == BlankValue ||
            (i < count && (x == MissingValue || (x >= 0 && x <= 360 && x != double(MissingInt)))))
            continue;
        return nullptr;
    }
    return linear;
}

} // namespace

TVexCircular::TVexCircular(TVexVarType Type, TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                           const TVariableServices *Services)
    : TVexFloat(Type, Owner, Name, Capacity, Services)
{
    SetRangeMax(360);
}

bool TVexCircular::IsInvalidAngle(double Value)
{
    if (SameDouble(Value, MissingValue) || SameDouble(Value, BlankValue) || SameDouble(Value, MissingInt)
        || SameDouble(Value, BlankInt))
        return false;
    return Value > 360 || !(Value >= 0);
}

bool TVexCircular::IsValidRawValue(double Value) const
{
    return !IsInvalidAngle(Value);
}

void TVexCircular::SetRawValue(std::int32_t I, double Value)
{
    if (!TVexCircular::IsValidRawValue(Value))
        throw EConvertError(QStringLiteral("An invalid angle (%1) was encountered in procedure %2")
                                .arg(FormatGeneral(Value, VariableText::FileFormats()), QStringLiteral("SetDat")));
    TVexFloat::SetRawValue(I, Value);
}

double TVexCircular::GetAngle(std::int32_t I) const
{
    return GetRawValue(I);
}

double TVexCircular::GetGroupWidth() const
{
    return m_groupWidth;
}

double TVexCircular::GetAsDateTime(std::int32_t I) const
{
    return AngleToTime(GetRawValue(I));
}

void TVexCircular::SetAsDateTime(std::int32_t I, double Value)
{
    const double angle = TimeToAngle(Value);
    // Exact comparison with the marker TimeToAngle passes through.
    if (IsValidAngle(angle) || angle == MissingValue)
        SetRawValue(I, angle);
    else
        SetMissing(I);
}

void TVexCircular::SetAsString(std::int32_t I, const QString &Text)
{
    double x = 0;
    // The number is checked as typed, in the kind's own units: a proportion
    // above 1 must store missing, not meet the angle check after scaling.
    if (!TryStrToFloat(Text, x, Formats()) || !(x >= 0 && x <= GetRangeMax())) {
        SetRawValue(I, MissingValue);
        return;
    }
    SetRawValue(I, IsScaled() ? x * GetScaleFactor() : x);
}

double TVexCircular::GetMean() const
{
    return NotComputedValue;
}

double TVexCircular::GetStdDev() const
{
    return NotComputedValue;
}

std::int32_t TVexCircular::GetNumberOfGroups() const
{
    const double width = GetGroupWidth();
    if (width == 0)
        return 0;
    const double groups = std::nearbyint((m_axial ? 180.0 : 360.0) / width);
    if (!(groups >= double(std::numeric_limits<std::int32_t>::min())
          && groups <= double(std::numeric_limits<std::int32_t>::max())))
        throw ERangeError(QStringLiteral("Range check error"));
    return static_cast<std::int32_t>(groups);
}

bool TVexCircular::DetectGrouping()
{
    if (IsGrouped() || m_groupingConfirmed)
        return false;
    const double width = EstimateGroupWidth();
    if (width <= 0)
        return false;
    m_groupWidth = width;
    return true;
}

double TVexCircular::EstimateGroupWidth() const
{
    const TVexVarType type = GetVarType();
    if (type < vtAngles || type > vtTime)
        return 0;
    std::vector<double> distinct;
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (IsMissingOrBlank(i))
            continue;
        const double x = GetRawValue(i);
        // Exact comparison: distinct stored values.
        if (std::find(distinct.begin(), distinct.end(), x) != distinct.end())
            continue;
        if (int(distinct.size()) == MaxDistinctForGrouping)
            return 0;
        distinct.push_back(x);
    }
    if (distinct.size() < 2)
        return 0;
    std::sort(distinct.begin(), distinct.end());
    double smallest = 1e307;
    for (size_t k = 1; k < distinct.size(); ++k)
        smallest = std::min(smallest, distinct[k] - distinct[k - 1]);
    if (smallest < MinDetectedGroupWidth)
        return 0;
    // The gap from the largest value round to the smallest is not looked at.
    for (size_t k = 1; k < distinct.size(); ++k) {
        if (ModFloat(smallest, distinct[k] - distinct[k - 1]) != 0)
            return 0;
    }
    return smallest;
}

bool TVexCircular::AllWithinHalfCircle() const
{
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (!IsMissingOrBlank(i) && GetAngle(i) > 180)
            return false;
    }
    return true;
}

bool TVexCircular::HasGroupWidthMisfit(double Width) const
{
    if (Width == -1)
        Width = GetGroupWidth();
    if (Width == 0 || GetCount() < 2)
        return false;
    for (std::int32_t i = 1; i < GetCount(); ++i) {
        if (IsMissingOrBlank(i) || IsMissingOrBlank(i + 1))
            continue;
        if (ModFloat(Width, GetRawValue(i + 1) - GetRawValue(i)) != 0)
            return true;
    }
    return false;
}

bool TVexCircular::StoreForeignAngle(std::int32_t I, double Value)
{
    if (Value >= -180 && Value < 0) {
        SetRawValue(I, Value + 360);
        return true;
    }
    if (!(Value >= -180 && Value <= 360)) {
        SetMissing(I);
        return false;
    }
    SetRawValue(I, Value);
    return true;
}

bool TVexCircular::StoreAngleOrMissing(std::int32_t I, double Angle)
{
    // Exact comparison with the marker the conversions return.
    if (Angle == MissingValue) {
        SetMissing(I);
        return false;
    }
    SetRawValue(I, Angle);
    return true;
}

void TVexCircular::Assign(const TVexVariable &Source)
{
    const auto *circular = dynamic_cast<const TVexCircular *>(&Source);
    const TVexVarType own = GetVarType();
    if (circular && ((own >= vtAngles && own <= vtTime) || own == vtLunar)) {
        m_groupWidth = circular->GetGroupWidth();
        m_groupingConfirmed = circular->GetGroupingConfirmed();
    }
    if (!m_valuesAssigned) {
        m_valuesAssigned = true;
        const TVexVarType code = Source.GetVarType();
        if (circular && (code == vtWeekOfYear || code == vtDayOfYear || code == vtLunar)) {
            // Week and day 0, and a serial that is no date, have no angle.
            const int failures = ConvertCasesOrMissing(Source, [&](std::int32_t i) {
                SetRawValue(i, circular->GetAngle(i));
                return true;
            });
            if (failures > 0)
                WarnConversion(ConversionWarnings::OutsideCircle, Source);
        } else if (circular) {
            CopyValues(*circular);
        } else if (const TVexFloat *linear =
                       own == vtAngles ? LinearAnglesAsStored(Source) : nullptr) {
            // The values as they are, without converting them one by one.
            CopyValues(*linear);
        } else {
            const int failures =
                ConvertCases(Source, [&](std::int32_t i) { return StoreForeignAngle(i, Source.GetAsFloat(i)); });
            if (failures > 0)
                WarnConversion(ConversionWarnings::OutsideCircle, Source);
        }
    }
    TVexFloat::Assign(Source);
}

void TVexCircular::SaveToStream(QIODevice &Stream) const
{
    TVexFloat::SaveToStream(Stream);
    WriteStreamDouble(Stream, m_groupWidth);
}

TVexCircular::TCircularRecord TVexCircular::ReadCircularRecord(QIODevice &Stream) const
{
    TCircularRecord record;
    record.Base = ReadStreamRecord(Stream);
    record.GroupWidth = ReadStreamDouble(Stream);
    if (!std::isfinite(record.GroupWidth) || record.GroupWidth < 0 || record.GroupWidth > 360)
        throw EVexDataCorrupt(QStringLiteral("Corrupt stream: a group width of %1 degrees")
                                  .arg(FormatGeneral(record.GroupWidth, VariableText::FileFormats())));
    return record;
}

void TVexCircular::ApplyCircularRecord(TCircularRecord &Record)
{
    ApplyStreamRecord(Record.Base);
    m_groupWidth = Record.GroupWidth;
    m_groupingConfirmed = Record.GroupWidth != 0;
}

void TVexCircular::LoadFromStream(QIODevice &Stream)
{
    TCircularRecord record = ReadCircularRecord(Stream);
    ApplyCircularRecord(record);
}

QString TVexCircular::UnitNumberFileText(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QStringLiteral(".");
    return QString::number(GetAsInteger(I));
}
