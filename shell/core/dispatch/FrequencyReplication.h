#pragma once

#include <cstdint>
#include <memory>

class TVex2Dat;
class TVexFloat;
class TVexTempGroup;
class TVexVariable;

// Frequency mode: each case of a variable counts as many times as its
// frequency says, by appending it that often to a replicated variable.

// A frequency rounded to the nearest integer, ties to even (0.5 gives 0,
// 2.5 gives 2); values beyond any data set's size saturate instead of
// wrapping, NaN gives 0.
std::int64_t RoundedFrequency(double Value);

// How many cases the replication of Item by Freq makes: the rounded
// frequencies above 0 of the cases where neither value is missing or blank,
// added up in 64 bits (saturating), so that the size can be refused before
// anything is allocated.
std::int64_t ExpandedCaseCount(const TVexVariable &Item, const TVexVariable &Freq);

// Raises the silent abort, after the data set's size message, when Count
// cases do not fit a data set. Changes nothing.
void CheckExpandedSize(const TVex2Dat &DataSet, std::int64_t Count);

// The replicated cases of one variable.
struct TReplicatedCases
{
    // A variable of Item's class and name, no owner.
    std::unique_ptr<TVexVariable> Variable;
    // "temp": the subgroup texts of the replicated cases, on the working data
    // set with the subgrouping's source as its source; nil without a subgrouping.
    std::unique_ptr<TVexTempGroup> Group;
};

// Replicates Item (a TVexFloat descendant) by Freq; with Subgrouping (of
// Owner) each case's subgroup text goes with it. Check the size first.
TReplicatedCases ReplicateCases(const TVexFloat &Item, const TVexVariable &Freq, const TVexTempGroup *Subgrouping,
                                TVex2Dat *Owner);

// The two-variable form: a temporary data set of Item and Second (their types
// and names), the first paired with the second, each kept case appended as
// often as its frequency says; with Subgrouping, Group receives the texts.
struct TReplicatedPairs
{
    std::unique_ptr<TVex2Dat> DataSet;
    std::unique_ptr<TVexTempGroup> Group;
};
TReplicatedPairs ReplicatePairs(const TVexFloat &Item, const TVexFloat &Second, const TVexVariable &Freq,
                                const TVexTempGroup *Subgrouping, TVex2Dat *Owner);
