/*
 * Creates histogram charts from a class name: a fixed table pairs each name with a factory
 * function, and the lookup compares names case-sensitively, so a new class needs a row and a
 * larger array size.
 */
#include "hist/VexHistChart.h"

namespace {

template <typename T>
std::unique_ptr<TDRVHistChart> Make()
{
    return std::make_unique<T>();
}

} // namespace

const std::array<THistChartClassEntry, 2> &HistChartClassTable()
{
    static const std::array<THistChartClassEntry, 2> table = {{
        {"TDRVHistChart", &Make<TDRVHistChart>},
        {"TVexHistChart", &Make<TVexHistChart>},
    }};
    return table;
}

std::unique_ptr<TDRVHistChart> CreateHistChartOfClass(const QString &ClassName)
{
    for (const THistChartClassEntry &entry : HistChartClassTable())
        if (ClassName == QLatin1String(entry.ClassName))
            return entry.Create();
    return nullptr;
}
