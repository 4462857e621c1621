#pragma once

#include "dispatch/DispatchSupport.h"

#include <cstdint>

class TCorrDialog;
class TPairTestDialog;
class TSecondStatsDialog;
class TStatDialog;
struct TPairTestOptions;

// The Analyses commands after their dialog closed with OK: each prepares the
// working data set, builds the statistics for every chosen variable,
// subgroup and pair, writes them on a new results page and puts the data set
// back (TDispatchScope), whatever way it ends.
void RunBasicStats(const TStatDialog &Dialog, const TPlaceWindow &Place);
void RunMultisampleTests(const TPairTestDialog &Dialog, const TPlaceWindow &Place);
void RunCorrelations(const TCorrDialog &Dialog, const TPlaceWindow &Place);
void RunSecondOrderStats(const TSecondStatsDialog &Dialog, const TPlaceWindow &Place);

// The results page kind of the chosen multisample test.
std::uint8_t PairTestPageKind(const TPairTestOptions &Options);
