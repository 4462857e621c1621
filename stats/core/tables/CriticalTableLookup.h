#pragma once

#include "tables/CriticalTables.h"

#include "base/MissingMarkers.h"

#include <cmath>
#include <cstddef>

// The lookup shared by the critical-value tables: a row chosen by its key with
// harmonic interpolation between rows, and the walk over the levels.

// The critical values for key x among the rows first..last (ascending keys) of
// table. Above the last key the last row holds; otherwise r is the last row
// whose key is at most x (the first row when none is) and rows r and r + 1 are
// interpolated on c / key:
//   g = (c/k_r - c/x) / (c/k_r - c/k_r+1),  v = v_r+1 + (1 - g) (v_r - v_r+1),
// which extrapolates from the first two rows below the first key. A key of
// exactly k_r uses row r as it stands. A key that is not positive (c / x
// undefined) takes the first row.
template <typename Table, typename KeyOf, typename ValuesOfRow>
auto CriticalRowByKey(const Table &table, std::size_t first, std::size_t last, double x, double c,
                      KeyOf keyOf, ValuesOfRow valuesOf)
{
    if (x > keyOf(table[last]))
        return valuesOf(table[last]);
    if (!(x > 0))
        return valuesOf(table[first]);
    std::size_t r = last;
    while (r > first && keyOf(table[r]) > x)
        --r;
    // Exact comparison: the keys are whole sizes or tabled concentrations.
    if (keyOf(table[r]) == x || r == last)
        return valuesOf(table[r]);
    const double kr = keyOf(table[r]);
    const double kNext = keyOf(table[r + 1]);
    const double g = (c / kr - c / x) / (c / kr - c / kNext);
    auto values = valuesOf(table[r]);
    const auto next = valuesOf(table[r + 1]);
    for (std::size_t j = 0; j < values.size(); ++j)
        values[j] = next[j] + (1 - g) * (values[j] - next[j]);
    return values;
}

// Which end of a row of critical values holds the most extreme level.
enum class TLevelWalk { FromLast, FromFirst };

// The text of the most extreme level whose critical value the statistic reaches
// (statistic >= value); texts[0] when it reaches none. The critical value at
// 0-based position j belongs to texts[j + 1]. A statistic that was not
// computed gives NotComputedText.
template <typename Values, typename Texts>
QString PLevelText(const Values &values, double statistic, TLevelWalk walk, const Texts &texts)
{
    // Exact comparison with the marker a result that was not computed holds.
    if (std::isnan(statistic) || statistic == NotComputedValue)
        return NotComputedText;
    const std::size_t count = values.size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t j = walk == TLevelWalk::FromLast ? count - 1 - step : step;
        if (statistic >= values[j])
            return texts[j + 1];
    }
    return texts[0];
}
