#pragma once

#include "DataSetState.h"

#include <QString>

// The channels through which a data set leaves the program and comes back.
enum class TRoundTripChannel { Stream, DataFile, Clipboard };

// The lines of a data set state (DataSetState.h) that Channel carries, each
// as the channel carries it; what a channel omits by design is left out on
// both sides (RoundTripChannels.cpp says why for each).
QStringList CarriedLines(TRoundTripChannel Channel, const TDataSetState &State);

// Empty when After holds everything of Before that Channel carries; else
// the lines that differ.
QString RoundTripDifference(TRoundTripChannel Channel, const TDataSetState &Before, const TDataSetState &After);
