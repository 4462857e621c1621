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

[[noreturn]] void RaiseClassOutOfRange(std::int32_t Class, std::size_t Classes)
{
    throw ERangeError(QStringLiteral("Frequency table class out of range (class is %1, max is %2)")
                          .arg(Class)
                          .arg(std::int32_t(Classes) - 1));
}

// Inlined into the counting loop: the message is built out of line.
inline void AddCount(std::vector<double> &Row, std::int32_t Class)
{
    if (Class < 0 || Class >= std::int32_t(Row.size())) [[unlikely]]
        RaiseClassOutOfRange(Class, Row.size());
    Row[size_t(Class)] += 1;
}

// ModFloat(360, x) without a library call where it is a subtraction at most:
// below 720 the remainder is x or x - 360, both exact (Sterbenz), as fmod's.
double Mod360(double x)
{
    if (x >= 0 && x < 360)
        return x;
    if (x >= 360 && x < 720)
        return x - 360;
    return ModFloat(360, x);
}

// The table's classes and rows as BuildFrequencyTable describes them.
struct TClassing
{
    std::int32_t NGroups;
    bool BothDirections;
    bool Axial;
    double Width;
    double Offset;
    bool SkipExcluded;
    std::int32_t SelectedGroup;
    std::int32_t K360;
    std::int32_t K180;
};

// The class of angle V: (V + Offset) modulo 360 in [b w, (b + 1) w); 0, 360
// and anything outside them in class 0.
inline std::int32_t ClassOf(const TClassing &C, double V)
{
    if (!(V > 0 && V < 360))
        return 0;
    const double q = (Mod360(V + C.Offset) + C.Width) / C.Width;
    // The conversion truncates as trunc does, for every quotient it can hold.
    return (q >= 0 && q < 2147483647.0 ? std::int32_t(q) : std::int32_t(std::trunc(q))) - 1;
}

// The common source alone, plain values without groups and not axial, into
// Row: as CountCases counts them, with whole-number counts kept in four
// banks that the cases take in turn, so that a run of cases in one class
// does not wait on the previous count of that class.
bool CountPlainValues(const TClassing &C, std::vector<double> &Row, const std::vector<double> &Values)
{
    constexpr std::size_t Banks = 4;
    const std::size_t classes = Row.size();
    std::vector<std::int64_t> counts(Banks * classes, 0);
    const std::int32_t both = C.BothDirections ? C.K360 : 0;
    const std::size_t n = Values.size();
    std::size_t counted = 0;
    for (std::size_t t = 0; t < n; ++t) {
        const double v = Values[t];
        // Exact comparisons with the markers as stored.
        if (v == MissingValue || v == BlankValue)
            continue;
        const std::int32_t b = ClassOf(C, v);
        if (b < 0 || b >= std::int32_t(classes)) [[unlikely]]
            RaiseClassOutOfRange(b, classes);
        if (b + both >= std::int32_t(classes)) [[unlikely]]
            RaiseClassOutOfRange(b + both, classes);
        std::int64_t *bank = counts.data() + (counted++ % Banks) * classes;
        ++bank[b];
        if (C.BothDirections)
            ++bank[b + both];
    }
    for (std::size_t c = 0; c < classes; ++c)
        for (std::size_t k = 0; k < Banks; ++k)
            Row[c] += double(counts[k * classes + c]);
    return counted > 0;
}

// Counts cases 1..M into Table; ValueAt(t) gives case t's angle and GroupAt(t)
// its 1-based group (-1 without group indices). One body for every source,
// each compiled without the look-ups it does not need. True when some case
// was counted.
template <typename TValueAt, typename TGroupAt>
bool CountCases(const TClassing &C, TFreqTable &Table, std::int32_t M, TValueAt ValueAt, TGroupAt GroupAt)
{
    constexpr std::int32_t ExcludedGroup = ExcludedInt + 1;
    constexpr std::int32_t MissingGroup = MissingInt + 1;
    bool counted = false;
    for (std::int32_t t = 1; t <= M; ++t) {
        double v = ValueAt(t);
        std::int32_t g = GroupAt(t);
        // Exact comparisons with the markers as stored. A blank case is no
        // observation: it must not be counted in the first class.
        if ((C.SkipExcluded && g == ExcludedGroup) || v == MissingValue || v == BlankValue || g == MissingGroup
            || (C.NGroups <= 1 && g != C.SelectedGroup))
            continue;
        if (C.Axial)
            v = DoubleAngle(v) / 2;
        if (g == ExcludedGroup)
            g = 1;
        const std::int32_t row = C.NGroups < 2 ? 0 : (g == -1 ? C.NGroups - 1 : g - 1);
        if (row < 0 || row >= std::int32_t(Table.size()))
            throw ERangeError(QStringLiteral("Frequency table group out of range (group is %1)").arg(g));
        std::vector<double> &counts = Table[size_t(row)];

        const std::int32_t b = ClassOf(C, v);
        AddCount(counts, b);
        if (C.BothDirections)
            AddCount(counts, b + C.K360);
        if (C.Axial) {
            // The opposite end of the axis, half a circle on; with an offset it
            // may lie past the full circle and wraps to its start.
            const std::int32_t opposite = C.K360 > 0 ? (b + C.K180) % C.K360 : b + C.K180;
            AddCount(counts, opposite);
            if (C.BothDirections)
                AddCount(counts, opposite + C.K360);
        }
        counted = true;
    }
    return counted;
}

} // namespace

void BuildFrequencyTable(std::int32_t NGroups, bool BothDirections, bool Axial, double ClassWidth, TFreqTable &Table,
                         const TVexCircular *Variable, const std::vector<double> &Values,
                         const std::vector<std::int32_t> &GroupIndex, std::int32_t SelectedGroup, double Offset,
                         bool SkipExcluded)
{
    const double w = ClassWidth;
    const std::int32_t k = RoundClasses((BothDirections ? 720.0 : 360.0) / w);
    const TClassing c{NGroups, BothDirections, Axial, w, Offset, SkipExcluded, SelectedGroup,
                      RoundClasses(360 / w), RoundClasses(180 / w)};
    Table.assign(size_t(std::max<std::int32_t>(NGroups, 1)), std::vector<double>(size_t(std::max(k, 0)), 0.0));

    const std::int32_t m = Variable ? Variable->GetCount() : std::int32_t(Values.size());
    if (m < 1)
        throw EmptyTableError();

    const auto noGroup = [](std::int32_t) { return std::int32_t(-1); };
    const auto groupAt = [&](std::int32_t t) { return GroupIndex[size_t(t - 1)] + 1; };
    const auto valueAt = [&](std::int32_t t) { return Values[size_t(t - 1)]; };
    const auto angleAt = [&](std::int32_t t) { return Variable->GetAngle(t); };
    bool counted = false;
    if (Variable != nullptr)
        counted = GroupIndex.empty() ? CountCases(c, Table, m, angleAt, noGroup)
                                     : CountCases(c, Table, m, angleAt, groupAt);
    else if (GroupIndex.empty() && !Axial && (NGroups >= 2 || SelectedGroup == -1))
        counted = CountPlainValues(c, Table[size_t(NGroups < 2 ? 0 : NGroups - 1)], Values);
    else
        counted = GroupIndex.empty() ? CountCases(c, Table, m, valueAt, noGroup)
                                     : CountCases(c, Table, m, valueAt, groupAt);
    if (!counted)
        throw EmptyTableError();
}
