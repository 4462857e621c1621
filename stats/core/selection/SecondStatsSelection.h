#pragma once

#include "selection/VarSelectionModel.h"

// Raised at program start and again when the desktop's close-all frees the
// data set; cleared by the first fill of the second-order dialog's r list.
extern bool SecondStatsFirstShow;

// The selection page of the second-order dialog: the variable list holds the
// mean directions ("Means"), and the lower list, with check boxes and shown
// whatever the "Raw"/"Frequency" choice, the linear variables holding the
// mean vector lengths.
class TSecondStatsSelectionModel : public TVarSelectionModel
{
public:
    // Each linear variable with data, checked by its Selected flag; on the
    // first fill after start-up the first as many as there are mean
    // variables are checked instead.
    void FillFreqList() override;
    // The inherited query, then each r item's check goes to its variable's
    // Selected flag.
    QString CloseQuery(bool Accepted) override;

protected:
    void SelTypeClick() override;
};
