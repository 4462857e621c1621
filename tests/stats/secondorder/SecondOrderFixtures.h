#pragma once

#include "variables/VexAngles.h"
#include "variables/VexFloat.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

// A direction in degrees and a length.
struct TVectorCase {
    double Theta;
    double Length;
};

// fisherB18 of R package circular 0.4.95 (Fisher 1993, appendix B.18): wind
// direction (degrees) and ozone concentration, 19 cases.
inline const std::vector<TVectorCase> FisherB18 = {
    {327, 28},  {91, 85.2}, {88, 80.5}, {305, 4.7}, {344, 45.9}, {270, 12.7}, {67, 72.5},
    {21, 56.6}, {281, 31.5}, {8, 112},  {204, 20},  {86, 72.5},  {333, 16},   {18, 45.9},
    {57, 32.6}, {6, 56.6},  {11, 52.6}, {27, 91.8}, {84, 55.2}};

// fisherB20 of R package circular 0.4.95 (Fisher 1993, appendix B.20):
// direction (degrees) and distance moved by blue periwinkles, 31 cases.
inline const std::vector<TVectorCase> FisherB20 = {
    {67, 107}, {66, 46}, {74, 33},  {61, 67},  {58, 122}, {60, 69}, {100, 43}, {89, 30},
    {171, 12}, {166, 25}, {98, 37}, {60, 69},  {197, 5},  {98, 83}, {86, 68},  {123, 36},
    {165, 21}, {133, 1}, {101, 71}, {105, 60}, {71, 71},  {84, 71}, {75, 57},  {98, 53},
    {83, 38},  {71, 70}, {74, 7},   {91, 48},  {38, 7},   {200, 21}, {56, 27}};

// The direction of (x, y) in degrees, [0, 360).
inline double DirectionDegrees(double y, double x)
{
    const double a = std::atan2(y, x) * 180 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

// A directions variable and a lengths variable holding Cases in order.
struct TVectorVariables {
    std::unique_ptr<TVexAngles> Directions;
    std::unique_ptr<TVexFloat> Lengths;
};

inline TVectorVariables MakeVectors(const std::vector<TVectorCase> &Cases, bool Axial = false)
{
    TVectorVariables v;
    if (Axial)
        v.Directions = std::make_unique<TVexAxial>(nullptr, QStringLiteral("Dir"));
    else
        v.Directions = std::make_unique<TVexAngles>(nullptr, QStringLiteral("Dir"));
    v.Lengths = std::make_unique<TVexFloat>(nullptr, QStringLiteral("Len"));
    for (const TVectorCase &c : Cases) {
        v.Directions->AppendFloat(c.Theta);
        v.Lengths->AppendFloat(c.Length);
    }
    return v;
}
