#pragma once

#include "values/DRVFont.h"
#include "values/DynArrays.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TDRVBaseChart;

// The saved state of a chart as text, one entry per field of its blocks
// (reserved fields included), keyed by the field's name; doubles by their
// bits, so that NaN payloads, infinities and -0 count. Two charts hold the
// same saved state when their dumps are equal.
using TChartDump = std::map<std::string, std::string>;

TChartDump DumpChart(const TDRVBaseChart &Chart);

// The text forms the dump uses, for building the expected dump of a block.
std::string DumpInt(std::int64_t Value);
std::string DumpDouble(double Value);
std::string DumpString(const QString &Value);
std::string DumpStrings(const QStringList &Value);
std::string DumpFont(const TDRVFont &Value);
std::string DumpDoubles(const TDRVDynArrayDouble &Value);
std::string DumpInts(const TDRVDynArrayInt &Value);
std::string DumpTable(const TDRV2dDynArrayDouble &Value);
// An extended value by its 10 stored bytes.
std::string DumpExtended(long double Value);
// One subgroup of a histogram, and the list of them with its grand mean.
std::string DumpSubStat(double MeanAngle, double ConfInt95, double ConfInt99, double R, const QString &Label,
                        long double WeightedRScaled, long double WeightedR, long double WeightedMeanAngle,
                        bool KappaTooSmall, double EllipseX, double EllipseY);
std::string DumpSubStatsList(const std::vector<std::string> &Items, double GrandMeanAngle, double GrandR);

// The entries that differ, for failure messages.
std::string DumpDifferences(const TChartDump &Expected, const TChartDump &Actual);
