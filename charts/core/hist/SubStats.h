#pragma once

#include "lists/OwnedList.h"

#include <QString>

#include <cstdint>
#include <memory>

// The half-axes of the standard-deviation ellipse of a weighted mean vector.
struct TEllipseAxes
{
    double X = 0;
    double Y = 0;
};

// The statistics of one subgroup that a histogram's overlays draw. Angles in
// degrees; MeanAngle is NotComputedValue when the subgroup has no mean.
class TSubStats
{
public:
    TSubStats(TEllipseAxes Ellipse, double MeanAngle, double ConfInt95, double ConfInt99, double R,
              long double WeightedRScaled, long double WeightedR, long double WeightedMeanAngle,
              const QString &Label, bool KappaTooSmall);

    void SetLabel(const QString &S) { Label = S; }

    double MeanAngle;
    double ConfInt95;
    double ConfInt99;
    // Mean vector length, 0..1.
    double R;
    // "No group" for the cases without a subgroup value.
    QString Label;
    // The weighted mean vector: its length scaled to 0..1, its length in the
    // weighting variable's units and its direction.
    long double WeightedRScaled;
    long double WeightedR;
    long double WeightedMeanAngle;
    bool KappaTooSmall;
    double EllipseX;
    double EllipseY;
};

// The subgroups' statistics of a histogram with their second-order grand mean;
// owns its items, numbered from 1.
class TSubStatsList
{
public:
    std::int32_t Count() const { return FItems.Count(); }
    // Slots held (grown by 10 whenever full).
    std::int32_t SlotCount() const { return FItems.SlotCount(); }
    // Appends Item and takes it over.
    TSubStats &Add(std::unique_ptr<TSubStats> Item) { return FItems.Add(std::move(Item)); }
    // Frees item I and closes the gap; an I above Count is ignored.
    void Delete(std::int32_t I) { FItems.Delete(I); }
    // Frees the items from the last to the first.
    void Clear();
    // Raises ERangeError outside 1 .. Count.
    TSubStats &Items(std::int32_t I) { return FItems.GetItem(I); }
    const TSubStats &Items(std::int32_t I) const { return FItems.GetItem(I); }

    // Mean direction (degrees) and mean vector length of the subgroup means.
    double GrandMeanAngle = 0;
    double GrandR = 0;

private:
    TOwnedList<TSubStats> FItems;
};
