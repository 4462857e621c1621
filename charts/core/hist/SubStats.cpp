/*
 * Sets up one subgroup's statistics from the constructor's arguments and empties the list that
 * owns such items.
 */
#include "hist/SubStats.h"

TSubStats::TSubStats(TEllipseAxes Ellipse, double MeanAngle_, double ConfInt95_, double ConfInt99_, double R_,
                     long double WeightedRScaled_, long double WeightedR_, long double WeightedMeanAngle_,
                     const QString &Label_, bool KappaTooSmall_)
    : MeanAngle(MeanAngle_)
    , ConfInt95(ConfInt95_)
    , ConfInt99(ConfInt99_)
    , R(R_)
    , Label(Label_)
    , WeightedRScaled(WeightedRScaled_)
    , WeightedR(WeightedR_)
    , WeightedMeanAngle(WeightedMeanAngle_)
    , KappaTooSmall(KappaTooSmall_)
    , EllipseX(Ellipse.X)
    , EllipseY(Ellipse.Y)
{
}

void TSubStatsList::Clear()
{
    // Counting down keeps the remaining numbers valid; going up, deleting item 1 would move item 2
    // into its place and skip it.
    for (std::int32_t i = Count(); i >= 1; --i)
        FItems.Delete(i);
}
