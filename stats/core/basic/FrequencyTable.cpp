#include "basic/FrequencyTable.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "values/CircularUnits.h"
#include "values/NumberRoutines.h"
#include "variables/VexCircular.h"

#include <cmath>

namespace {

EVexError EmptyTableError()
{
    return EVexError(QStringLiteral("A problem has occurred creating the frequency table; all elements are 0"));
}

// Nearest integer, ties to even.
std::int32_t RoundClasses(double x)
{
    return std::int32_t(std::nearbyint(x));
}

void AddCount(std::vector<double> &Row, std::int32_t Class)
{
    if (Class < 0 || Class >= std::int32_t(Row.size()))
        throw ERangeError(QStringLiteral("Frequency table class out of range (class is %1, max is %2)")
                              .arg(Class)
                              .arg(std::int32_t(Row.size()) - 1));
    Row[size_t(Class)] += 1;
}

} // namespace

void BuildFrequencyTable(std::int32_t NGroups, bool BothDirections, bool Axial, double ClassWidth, TFreqTable &Table,
                         const TVexCircular *Variable, const std::vector<double> &Values,
                         const std::vector<std::int32_t> &GroupIndex, std::int32_t SelectedGroup, double Offset,
                         bool SkipExcluded)
{
    const double w = ClassWidth;
    const std::int32_t k = RoundClasses((BothDirections ? 720.0 : 360.0) / w);
    const std::int32_t k360 = RoundClasses(360 / w);
    const std::int32_t k180 = RoundClasses(180 / w);
    Table.assign(size_t(std::max<std::int32_t>(NGroups, 1)), std::vector<double>(size_t(std::max(k, 0)), 0.0));

    const std::int32_t m = Variable ? Variable->GetCount() : std::int32_t(Values.size());
    if (m < 1)
        throw EmptyTableError();

    constexpr std::int32_t ExcludedGroup = ExcludedInt + 1;
    constexpr std::int32_t MissingGroup = MissingInt + 1;
    bool counted = false;
    for (std::int32_t t = 1; t <= m; ++t) {
        double v = Variable ? Variable->GetAngle(t) : Values[size_t(t - 1)];
        std::int32_t g = GroupIndex.empty() ? -1 : GroupIndex[size_t(t - 1)] + 1;
        // Exact comparisons with the markers as stored. A blank case is no
        // observation: it must not be counted in the first class.
        if ((SkipExcluded && g == ExcludedGroup) || v == MissingValue || v == BlankValue || g == MissingGroup
            || (NGroups <= 1 && g != SelectedGroup))
            continue;
        if (Axial)
            v = DoubleAngle(v) / 2;
        if (g == ExcludedGroup)
            g = 1;
        const std::int32_t row = NGroups < 2 ? 0 : (g == -1 ? NGroups - 1 : g - 1);
        if (row < 0 || row >= std::int32_t(Table.size()))
            throw ERangeError(QStringLiteral("Frequency table group out of range (group is %1)").arg(g));
        std::vector<double> &counts = Table[size_t(row)];

        std::int32_t b = 0;
        if (v > 0 && v < 360)
            b = std::int32_t(std::trunc((ModFloat(360, v + Offset) + w) / w)) - 1;
        AddCount(counts, b);
        if (BothDirections)
            AddCount(counts, b + k360);
        if (Axial) {
            // The opposite end of the axis, half a circle on; with an offset it
            // may lie past the full circle and wraps to its start.
            const std::int32_t opposite = k360 > 0 ? (b + k180) % k360 : b + k180;
            AddCount(counts, opposite);
            if (BothDirections)
                AddCount(counts, opposite + k360);
        }
        counted = true;
    }
    if (!counted)
        throw EmptyTableError();
}
