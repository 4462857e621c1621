#include "multisample/SampleDirections.h"

#include "basic/VexBasicStats.h"

#include "values/NumberRoutines.h"
#include "variables/VexCircular.h"

#include <algorithm>
#include <cstdint>

std::vector<double> SampleDirections(const TVexBasicStats &Sample)
{
    const TVexCircular &cases = Sample.SampleVar();
    const double circle = Sample.IsAxial() ? 180 : 360;
    const std::int32_t n = cases.GetCount();
    std::vector<double> directions;
    directions.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (std::int32_t i = 1; i <= n; ++i) {
        const double a = cases.GetAngle(i);
        directions.push_back(a >= 0 && a < circle ? a : ModFloat(circle, a));
    }
    return directions;
}
