#include "operations/DataSetTypeChange.h"

#include "dataset/VexDataSet.h"
#include "variables/VariableFactory.h"
#include "variables/VexCircular.h"
#include "variables/VexLunar.h"

#include "interaction/MessageDialogs.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

// The ordered pairs (from, to) of incompatible conversions.
constexpr std::array<std::pair<TVexVarType, TVexVarType>, 41> IncompatiblePairs = {{
    {vtTime, vtDayOfWeek}, {vtTime, vtMonthOfYear}, {vtTime, vtDayOfYear}, {vtTime, vtWeekOfYear},
    {vtTime, vtDate}, {vtTime, vtLunar}, {vtTime, vtCompass},
    {vtDayOfWeek, vtTime}, {vtDayOfWeek, vtCompass}, {vtDayOfWeek, vtMonthOfYear},
    {vtDayOfWeek, vtWeekOfYear}, {vtDayOfWeek, vtDayOfYear},
    {vtMonthOfYear, vtTime}, {vtMonthOfYear, vtCompass}, {vtMonthOfYear, vtDayOfWeek},
    {vtDayOfYear, vtTime}, {vtDayOfYear, vtCompass},
    {vtWeekOfYear, vtTime}, {vtWeekOfYear, vtCompass}, {vtWeekOfYear, vtDayOfWeek},
    {vtDate, vtTime}, {vtDate, vtCompass}, {vtDate, vtAngles}, {vtDate, vtAxial},
    {vtDate, vtCircProport}, {vtDate, vtCircPercent},
    {vtLunar, vtTime}, {vtLunar, vtCompass},
    {vtCompass, vtDayOfWeek}, {vtCompass, vtMonthOfYear}, {vtCompass, vtDayOfYear},
    {vtCompass, vtWeekOfYear}, {vtCompass, vtDate}, {vtCompass, vtTime}, {vtCompass, vtLunar},
    {vtAngles, vtDate}, {vtAxial, vtDate}, {vtCircProport, vtDate}, {vtCircPercent, vtDate},
    {vtLinear, vtDate}, {vtLinear, vtLunar},
}};

bool TakesGrouping(int Type)
{
    return (Type >= vtAngles && Type <= vtTime) || Type == vtLunar;
}

QString GroupingQuestionContinuous(const QString &Name)
{
    return QStringLiteral("Confirm data grouping\r\n\r\nThe data in variable \"%1\" appear to be continuous, not "
                          "grouped. \r\n\r\nAre you sure you want to declare these data grouped?")
        .arg(Name);
}

QString GroupingQuestionMisfit(const QString &Name, const QString &Width, const QString &Better)
{
    return QStringLiteral("Confirm data grouping\r\n\r\nThe data in variable \"%1\" do not appear to fit the "
                          "requested group width of %2. A value of %3 seems to be a better fit. \r\n\r\nChange "
                          "the group width to %3?")
        .arg(Name, Width, Better);
}

// The grouping of a new circular variable as the type change asks for it.
void ApplyGrouping(TVexCircular &V, bool Grouped, double Width)
{
    if (!Grouped) {
        V.SetGroupWidth(0);
    } else {
        const double estimate = V.EstimateGroupWidth();
        double width = Width;
        if (estimate == 0) {
            if (TaskMessageDlg(GroupingQuestionContinuous(V.GetName()), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
                width = 0;
        }
        V.SetGroupWidth(width);
        if (V.HasGroupWidthMisfit(-1)) {
            const FormatSettings &fs = V.Formats();
            const QString question =
                GroupingQuestionMisfit(V.GetName(), FormatGeneral(width, fs), FormatGeneral(estimate, fs));
            if (TaskMessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes)
                V.SetGroupWidth(estimate);
        }
    }
    V.SetGroupingConfirmed(true);
}

} // namespace

bool IsIncompatibleConversion(TVexVarType From, TVexVarType To)
{
    for (const auto &[from, to] : IncompatiblePairs) {
        if (from == From && to == To)
            return true;
    }
    return false;
}

QString IncompatibleConversionText(TVexVarType From, TVexVarType To)
{
    return QStringLiteral("Invalid data conversion\r\n\r\nWarning - you are attempting to convert between two "
                          "incompatible data types ('%1' and '%2'). The results may not make sense. Choose "
                          "Edit|Undo if the results are not acceptable.")
        .arg(VarTypeName(From), VarTypeName(To));
}

double WidthDividingCircle(double Width)
{
    if (Width == 0 || ModFloat(360, Width) == 0)
        return Width;
    return 360 / std::nearbyint(360 / Width);
}

void TVex2Dat::ChangeVarType(int Index, int NewType, bool WarnIncompatible, bool Grouped, double GroupWidth,
                             int TimeZone)
{
    TVexVariable *old = GetVariable(Index);
    if (!old)
        throw EVexInvalidVarAccess(QStringLiteral("Variable %1 does not exist").arg(Index));
    // -1 keeps the grouping; a width beyond two circles, or another negative
    // one, names no class of the circle and would divide by zero below.
    if (GroupWidth != -1 && !(GroupWidth >= 0 && GroupWidth <= MaxChangeGroupWidth))
        throw EVexInvalidVarAccess(QStringLiteral("Invalid group width (%1)").arg(GroupWidth));

    if (WarnIncompatible && !old->AllMissing() && IsVarTypeCode(NewType)
        && IsIncompatibleConversion(old->GetVarType(), static_cast<TVexVarType>(NewType)))
        MessageDlgShowAgain(IncompatibleConversionText(old->GetVarType(), static_cast<TVexVarType>(NewType)),
                            QString::fromLatin1(TypeConvCompatKey), TMsgDlgType::mtWarning, mbOK);

    std::unique_ptr<TVexVariable> replacement = CreateVariable(NewType, this, old->GetName(), 20, m_services);
    if (!replacement)
        throw EVexUnknownVariableType(QStringLiteral("An unknown variable type has been encountered."));
    replacement->Assign(*old);

    if (TakesGrouping(NewType) && GroupWidth != -1) {
        if (auto *circular = dynamic_cast<TVexCircular *>(replacement.get()))
            ApplyGrouping(*circular, Grouped, WidthDividingCircle(GroupWidth));
    }
    if (auto *lunar = dynamic_cast<TVexLunar *>(replacement.get())) {
        if (TimeZone == 100) {
            lunar->SetTimeZone(m_lunarTimeZone);
        } else {
            lunar->SetTimeZone(TimeZone);
            m_lunarTimeZone = TimeZone;
        }
    }

    // The old variable goes; whatever pointed at it now points at its
    // replacement, so that no reference is left dangling.
    TVexVariable *fresh = replacement.get();
    m_variables[static_cast<size_t>(Index - 1)] = std::move(replacement);
    for (TVexVariable **reference : {&m_selectedVariable, &m_secondVariable, &m_weightVariable}) {
        if (*reference == old)
            *reference = fresh;
    }
    // Only numeric variables pair as vectors.
    if (!dynamic_cast<TVexFloat *>(fresh)) {
        for (const auto &v : m_variables) {
            if (auto *numeric = dynamic_cast<TVexFloat *>(v.get()); numeric && numeric->GetPairIndex() == Index)
                numeric->SetPairIndex(0);
        }
    }
}

void TVex2Dat::TransformVariables(int Index, int Kind, bool AddOne)
{
    auto transform = [&](TVexVariable *v) {
        if (auto *numeric = dynamic_cast<TVexFloat *>(v))
            numeric->Transform(Kind, AddOne);
    };
    if (Index >= 1) {
        TVexVariable *v = GetVariable(Index);
        if (v && (v->GetVarType() == vtAngles || v->GetVarType() == vtAxial || v->GetVarType() == vtLinear))
            transform(v);
        return;
    }
    if (Index == 0)
        return;
    for (const auto &v : m_variables) {
        const TVexVarType type = v->GetVarType();
        if (type == vtLinear || ((type == vtAngles || type == vtAxial) && Kind == 1))
            transform(v.get());
    }
}
