#include "variables/VariableFactory.h"

#include "variables/VexAngles.h"
#include "variables/VexCalendarKinds.h"
#include "variables/VexCompass.h"
#include "variables/VexDate.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"
#include "variables/VexLabel.h"
#include "variables/VexLunar.h"
#include "variables/VexTime.h"
#include "variables/VexYearNumbers.h"

namespace {

template <typename Kind>
std::unique_ptr<TVexVariable> Make(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                                   const TVariableServices *Services)
{
    return std::make_unique<Kind>(Owner, Name, Capacity, Services);
}

} // namespace

const std::array<TVariableClassEntry, VarTypeCount> &VariableClassTable()
{
    static const std::array<TVariableClassEntry, VarTypeCount> table = {{
        {vtUnknown, "", nullptr},
        {vtAngles, "TVexAngles", &Make<TVexAngles>},
        {vtAxial, "TVexAxial", &Make<TVexAxial>},
        {vtCircProport, "TVexCircProport", &Make<TVexCircProport>},
        {vtCircPercent, "TVexCircPercent", &Make<TVexCircPercent>},
        {vtTime, "TVexTime", &Make<TVexTime>},
        {vtDayOfWeek, "TVexDOW", &Make<TVexDOW>},
        {vtMonthOfYear, "TVexMOY", &Make<TVexMOY>},
        {vtWeekOfYear, "TVexWOY", &Make<TVexWOY>},
        {vtDayOfYear, "TVexDOY", &Make<TVexDOY>},
        {vtCompass, "TVexCompass", &Make<TVexCompass>},
        {vtDate, "TVexDate", &Make<TVexDate>},
        {vtLinear, "TVexFloat", &Make<TVexFloat>},
        {vtLabel, "TVexLabel", &Make<TVexLabel>},
        {vtSubgroup, "TVexGroup", &Make<TVexGroup>},
        {vtLunar, "TVexLunar", &Make<TVexLunar>},
    }};
    return table;
}

std::unique_ptr<TVexVariable> CreateVariable(int TypeCode, TVexVariableOwner *Owner, const QString &Name,
                                             std::int32_t Capacity, const TVariableServices *Services)
{
    if (TypeCode < 1 || TypeCode >= VarTypeCount)
        return nullptr;
    const TVariableClassEntry &entry = VariableClassTable()[size_t(TypeCode)];
    return entry.Create ? entry.Create(Owner, Name, Capacity, Services) : nullptr;
}

std::unique_ptr<TVexVariable> CreateVariableOfClass(const QString &ClassName, TVexVariableOwner *Owner,
                                                    const QString &Name, std::int32_t Capacity,
                                                    const TVariableServices *Services)
{
    if (ClassName.isEmpty())
        return nullptr;
    for (const TVariableClassEntry &entry : VariableClassTable()) {
        if (ClassName == QLatin1String(entry.ClassName))
            return entry.Create ? entry.Create(Owner, Name, Capacity, Services) : nullptr;
    }
    return nullptr;
}
