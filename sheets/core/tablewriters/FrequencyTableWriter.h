#pragma once

#include "basic/FrequencyTable.h"
#include "variables/VarTypes.h"

#include <QString>
#include <QStringList>

class TResultsOutput;
class TVex2Dat;

// The frequency-table page of a histogram, written for the graphs window.
// Freqs holds [group][class] counts, GroupNames one name per group. With more
// than one group a full table over all groups comes first, then one table per
// group; each lists its classes (the first half circle for axial data), the
// count and the percentage of the table's total ("*****" for a total of 0),
// and the total. WithHeader begins with the analysis header and the graph
// title; otherwise with an empty row and the variable (Title). CentredClasses
// centres the classes on 0, one class width apart; SquareValues squares the
// counts (the chart's square-root scale). A table without any group or class
// writes its header lines only. DataSet is the data set of the header; may be
// nil.
void WriteFrequencyTable(TResultsOutput &Output, const TFreqTable &Freqs,
                         const QStringList &GroupNames, TVexVarType VarType, const QString &Title,
                         bool WithHeader, bool CentredClasses, bool SquareValues,
                         const TVex2Dat *DataSet);
