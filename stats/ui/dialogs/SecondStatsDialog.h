#pragma once

#include "dialogs/BaseNewSelDialog.h"
#include "options/AnalysisOptions.h"

class QCheckBox;
class QLabel;

// "Second Order Statistics": analyses of samples of mean vectors, each held
// as a mean direction (the circular variables, "Means") and a vector length
// (the linear variables of the r list).
class TSecondStatsDialog : public TBaseNewSelDialog
{
    Q_OBJECT
public:
    static constexpr int MainPageHelp = 440000;

    explicit TSecondStatsDialog(QWidget *parent = nullptr);

    TSecondStatsOptions Options() const;

    QLabel *Label1;
    QCheckBox *GrandMeanAng, *GrandR, *ConfInt, *Hotellings1Samp, *Moores1, *Hotellings2Samp, *Mardia2samp,
        *HotellingsPairedSamp, *Moores;

protected:
    void FormShow() override;
};
