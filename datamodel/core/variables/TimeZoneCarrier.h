#pragma once

#include <cstdint>

// A variable whose dates are read in a time zone of its own (lunar dates):
// conversions from it ask it for the zone.
class TTimeZoneCarrier
{
public:
    // Minutes east of UTC.
    virtual std::int32_t GetTimeZone() const = 0;

protected:
    ~TTimeZoneCarrier() = default;
};
