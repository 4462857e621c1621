#include "secondorder/MooreRanks.h"

#include "base/MissingMarkers.h"

#include <algorithm>
#include <cmath>

double MooreRStar(const std::vector<TRankedVector> &Vectors)
{
    if (Vectors.empty())
        return NotComputedValue;
    // Ranked by (length, position): the order of a stable sort by length,
    // with the speed of an unstable one on small keys.
    struct TKey {
        double Length;
        std::size_t Position;
    };
    std::vector<TKey> keys(Vectors.size());
    for (std::size_t i = 0; i < Vectors.size(); ++i)
        keys[i] = {Vectors[i].Length, i};
    std::sort(keys.begin(), keys.end(), [](const TKey &a, const TKey &b) {
        return a.Length < b.Length || (!(b.Length < a.Length) && a.Position < b.Position);
    });
    double C = 0;
    double S = 0;
    double rank = 0;
    for (const TKey &key : keys) {
        rank += 1;
        C += rank * Vectors[key.Position].UnitX;
        S += rank * Vectors[key.Position].UnitY;
    }
    const auto n = static_cast<double>(Vectors.size());
    return std::hypot(C / n, S / n) / std::sqrt(n);
}
