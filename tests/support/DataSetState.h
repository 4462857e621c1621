#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class TVex2Dat;

// The whole-state comparison of data sets, without GoogleTest, so that the
// tests and the fuzz harnesses share one comparison.

// The whole state of a data set, as lines of "what: value" in a fixed order:
// title, file name, read-only flag, lunar time zone, case count, the filter
// variable and whether the filter is on, the variables the dialogs remember;
// per variable its class, type, name, count, decimals, selection flag,
// filter, vector pair, grouping, time zone and every case (missing, blank,
// the stored double's bits, the label text, the subgroup position and its
// label); the subgrouping with its source, date summary, labels and cases.
// Rows beyond a variable's count and the caches are left out. The modified
// count is kept apart, so that a test can state what it expects of it.
struct TDataSetState
{
    QStringList Lines;
    std::int32_t ModifiedCount = 0;

    bool operator==(const TDataSetState &Other) const = default;
};
TDataSetState DataSetState(const TVex2Dat &Data);
// Empty when the states are equal; else the first lines that differ (and
// the modified counts when they do), for a failure message.
QString DataSetStateDifference(const TDataSetState &Expected, const TDataSetState &Actual);
