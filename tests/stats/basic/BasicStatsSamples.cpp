/*
 * Defines constant angle samples in degrees and turns a list of numbers into an angle or axial
 * variable that the statistics tests can analyse. The samples are plain vectors; MakeAngles gives
 * them case numbers, missing and blank markers and a group width, and hands the finished variable
 * over to the caller.
 */
#include "BasicStatsSamples.h"

#include "base/MissingMarkers.h"

namespace Samples {
const std::vector<double> Zar = {45, 55, 81, 96, 110, 117, 132, 154};
const std::vector<double> FisherB7 = {
    330, 290, 60,  200, 200, 180, 280, 220, 190, 180, 180, 160, 280, 180, 170, 190, 180, 140, 150, 150,
    160, 200, 190, 250, 180, 30,  200, 180, 200, 350, 200, 180, 120, 200, 210, 130, 30,  210, 200, 230,
    180, 160, 210, 190, 180, 230, 50,  150, 210, 180, 190, 210, 220, 200, 60,  260, 110, 180, 220, 170,
    10,  220, 180, 210, 170, 90,  160, 180, 170, 200, 160, 180, 120, 150, 300, 190, 220, 160, 70,  190,
    110, 270, 180, 200, 180, 140, 360, 150, 160, 170, 140, 40,  300, 80,  210, 200, 170, 200, 210, 190};
const std::vector<double> FisherB11 = {0,  1,  3,   3,   8,   13,  16,  18,  30,  31,  43,
                                       45, 147, 298, 329, 332, 335, 340, 350, 354, 356, 357};
const std::vector<double> FisherB12 = {85, 135, 135, 140, 145, 150, 150, 150, 160, 285, 200, 210, 220, 225, 270};
} // namespace Samples

std::unique_ptr<TVexAngles> MakeAngles(const std::vector<double> &Values, bool Axial, double GroupWidth,
                                       const QString &Name)
{
    const QString name = !Name.isEmpty() ? Name : Axial ? QStringLiteral("Axes") : QStringLiteral("Angles");
    // The axial pointer converts to the base pointer here, so callers hold either kind through the
    // same type.
    std::unique_ptr<TVexAngles> v =
        Axial ? std::make_unique<TVexAxial>(nullptr, name) : std::make_unique<TVexAngles>(nullptr, name);
    const std::int32_t n = std::int32_t(Values.size());
    // Every case first, so that Count is n before any marker is written.
    for (std::int32_t i = 1; i <= n; ++i)
        v->SetRawValue(i, 0);
    // Cases count from 1 and the vector from 0: {10, MissingValue} gives case 1 the angle 10 and
    // marks case 2 missing.
    for (std::int32_t i = 1; i <= n; ++i) {
        const double x = Values[size_t(i - 1)];
        // Exact comparisons with the markers as given.
        if (x == MissingValue)
            v->SetMissing(i);
        else if (x == BlankValue)
            v->SetBlank(i);
        else
            v->SetRawValue(i, x);
    }
    v->SetGroupWidth(GroupWidth);
    return v;
}
