// Circular-linear plots of many pairs: the marks drawn are those that show.
//
// A plot of 10^6 pairs has far fewer pixels than marks. A mark that a later
// mark of the same series covers wholly changes nothing in the picture, so it
// is left out of the drawing, and the picture stays the one the full drawing
// gives: symbols and arrows whose recorded geometry is the same as a later
// one's, and bars and wedges that a later bar or wedge at the same angle (to a
// pixel on the rim) reaches beyond. Marks are drawn in the cases' order, so a
// later mark of another series still lies over an earlier one.

#include "hist/DRVHistChart.h"

#include "chart/ChartPixels.h"

#include "interaction/StatusCtrls.h"
#include "values/NumberRoutines.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

namespace {

// Marks between two looks at the user's Cancel and the progress bar.
constexpr std::size_t ProgressEvery = 1 << 15;

// A symbol or arrow as the integers it is recorded with.
using TMarkKey = std::array<int, 9>;

struct TMarkKeyHash
{
    std::size_t operator()(const TMarkKey &Key) const
    {
        std::uint64_t h = 1469598103934665603ull;
        for (const int v : Key)
            h = (h ^ std::uint32_t(v)) * 1099511628211ull;
        return std::size_t(h ^ (h >> 29));
    }
};

} // namespace

std::vector<char> TDRVHistChart::VisibleCircLinMarks(const std::vector<TCircLinMark> &Marks) const
{
    std::vector<char> visible(Marks.size(), 0);
    const double R = std::max(1, FOuterRadiusPx);
    if (FHistType == htCircLinBar || FHistType == htCircLinWedge) {
        // Bars and wedges all stand on the same base: one reaching as far or
        // farther at the same angle covers another. The key is the series and
        // the angle as a pixel on the rim; the value the farthest reach of the
        // later marks there.
        const double rimPerDegree = R * std::numbers::pi / 180;
        std::unordered_map<std::uint64_t, int> reach;
        reach.reserve(std::min<std::size_t>(Marks.size(), 1 << 16));
        for (std::size_t i = Marks.size(); i-- > 0;) {
            const TCircLinMark &mark = Marks[i];
            if (!mark.Drawn)
                continue;
            if (!(mark.Length >= 0) || !std::isfinite(mark.ScreenAngle)) {
                // Marks pointing inwards have no such cover.
                visible[i] = 1;
                continue;
            }
            const auto rim = std::uint32_t(std::llround(ModFloat(360, mark.ScreenAngle) * rimPerDegree));
            const std::uint64_t key = (std::uint64_t(std::uint32_t(mark.Series)) << 32) | rim;
            const int length = PixelRound(std::min(mark.Length, 1e7));
            const auto [at, added] = reach.try_emplace(key, length);
            if (added || length > at->second) {
                at->second = length;
                visible[i] = 1;
            }
        }
        return visible;
    }

    std::unordered_set<TMarkKey, TMarkKeyHash> later;
    later.reserve(std::min<std::size_t>(Marks.size(), 1 << 18));
    const QPoint c = Centre();
    for (std::size_t i = Marks.size(); i-- > 0;) {
        const TCircLinMark &mark = Marks[i];
        if (!mark.Drawn)
            continue;
        const double a = mark.ScreenAngle;
        const QPoint tip = Polar(a, mark.Length);
        TMarkKey key{mark.Series, tip.x(), tip.y(), 0, 0, 0, 0, 0, 0};
        if (FHistType == htCircLinArrow) {
            // The points DrawArrow records for a shaft from the centre.
            int head = 2 * FArrowPx;
            if (VarArrowhead())
                head = PixelRound((mark.Length / R * 0.75 + 0.25) * head);
            const QPoint shaftEnd = tip + (Polar(a + 180, head) - c);
            const QPoint left = tip + (Polar(a + 160, head) - c);
            const QPoint right = tip + (Polar(a - 160, head) - c);
            key = {mark.Series, tip.x(), tip.y(), shaftEnd.x(), shaftEnd.y(), left.x(), left.y(), right.x(), right.y()};
        } else if (RotateSymbols()) {
            // A turn that moves no corner of the symbol by half a pixel.
            key[3] = int(std::llround(ModFloat(360, a) * std::numbers::pi / 180 * 2 * std::max(1, FSymbolPx)));
        }
        if (later.insert(key).second)
            visible[i] = 1;
    }
    return visible;
}

void TDRVHistChart::DrawCircLinCases(TChartCanvas &Canvas, double w)
{
    const std::size_t n = std::size_t(std::max(0, FClasses));
    std::vector<TCircLinMark> marks(n);
    for (std::size_t m = 0; m < n; ++m)
        marks[m] = CircLinMark(int(m));
    const std::vector<char> visible = VisibleCircLinMarks(marks);
    for (std::size_t m = 0; m < n; ++m) {
        if (visible[m])
            DrawCircLinCase(Canvas, marks[m], w);
        if ((m + 1) % ProgressEvery == 0)
            ShowOperationStep(double(m + 1) / double(n));
    }
}
