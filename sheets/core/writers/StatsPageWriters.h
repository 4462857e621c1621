#pragma once

#include "lists/StatsList.h"

struct TSecondStatsOptions;
struct TStatOptions;
class TResultsOutput;
class TVex2Dat;

// The pages of one-sample results. Each writer brackets its work (update
// mode, "Displaying results...") and closes the bracket on every path. Every
// value row is written under the condition of its label row, so the values of
// a sample always stand beside their labels.

// The "Basic statistics" page of the Stats command: one column per sample,
// the rows chosen by Options, and the second-order block over the samples'
// means when the list holds more than one sample and the mean is asked for
// (computed here through List.ComputeSecondOrder). DataSet is the data set the
// samples come from (header, lunar time zones, vector pairs); may be nil.
void WriteBasicStats(TResultsOutput &Output, const TStatOptions &Options, TStatsList &List,
                     const TVex2Dat *DataSet);

// The "Second order statistics" page: one column per one-sample result of
// List and, when List2 holds results, the two-sample block below it.
void WriteSecondOrderStats(TResultsOutput &Output, const TSecondStatsOptions &Options,
                           const T2ndOrderStatsList &List, const T2ndOrder2SampStatsList &List2,
                           const TVex2Dat *DataSet);
