#pragma once

#include "hist/DRVHistChart.h"
#include "PinnedFormats.h"

#include <QStringList>

#include <cstdint>
#include <random>
#include <vector>

// Data for the histogram tests: the angles of tests/oracle/hist_class_counts.R,
// x_i = (7919 i mod 36000) / 100 for i = 1..Count (exactly the doubles R
// computes), and seeded clustered samples for the pictures.
inline std::vector<double> OracleAngles(int Count = 200)
{
    std::vector<double> x;
    for (int i = 1; i <= Count; ++i)
        x.push_back(double((7919LL * i) % 36000) / 100);
    return x;
}

// Three clusters about 40, 150 and 260 degrees, group i mod 3 about its own
// centre, from a fixed seed (mt19937's output is fixed by the standard).
inline void SeededSample(int Count, std::vector<double> &Angles, std::vector<std::int32_t> &Groups)
{
    std::mt19937 rng(20261217u);
    auto uniform = [&] { return double(rng()) / 4294967296.0; };
    Angles.clear();
    Groups.clear();
    const double centres[3] = {40, 150, 260};
    for (int i = 0; i < Count; ++i) {
        const int g = i % 3;
        // The sum of four uniforms: a bell of half-width about 60 degrees.
        const double spread = (uniform() + uniform() + uniform() + uniform() - 2) * 60;
        double a = centres[g] + spread;
        a -= 360 * std::floor(a / 360);
        Angles.push_back(a);
        Groups.push_back(g);
    }
}

// A chart set up as the graphs window's builder leaves it: data, options,
// frequencies computed, drawing still off.
inline void FillHistChart(TDRVHistChart &Chart, THistType Kind, const std::vector<double> &Angles,
                          const std::vector<std::int32_t> &Groups = {}, const QStringList &Names = {})
{
    Chart.SetFormats(PinnedFormats::English());
    Chart.SetHistType(Kind);
    const int groups = Groups.empty() ? -1 : int(Names.size());
    Chart.SetData(Angles, {}, {}, Groups, Names.isEmpty() ? nullptr : &Names, int(Angles.size()), groups);
    Chart.SetNumGroups(Groups.empty() ? 1 : int(Names.size()));
    if (!InHistTypes(StackedHistTypes, Kind))
        Chart.SetDataGroupCount(0);
    Chart.SetXLabels({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
    Chart.ComputeFrequencies();
}
