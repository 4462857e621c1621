#pragma once

#include <QString>
#include <QStringList>

class TVex2Dat;

// The subgrouping dialog's list and first choice, without the dialog.
struct TSubgroupChoice
{
    QStringList Items;      // every variable in order, by name or type name and number
    int Selected = 0;       // list position from 0
    bool Grouping = false;  // the data set has a subgrouping
    int DateSummary = 2;    // the dialog's default: "&Month of the Year"
};

// The list, with the subgrouping's source selected (and its date summary)
// when there is one, else the first variable that is not circular (the
// first when all are).
TSubgroupChoice InitialSubgroupChoice(const TVex2Dat &Data);
