#pragma once

#include "interaction/BaseDialog.h"

class QListWidget;

// "Select time zone": the program's time-zone list, opening on the zone of
// the preferences (or the computer's own zone).
class TTimeZoneDlg : public TBaseBBDialog
{
    Q_OBJECT
public:
    explicit TTimeZoneDlg(QWidget *parent = nullptr);

    // The chosen item of the program's time-zone list, -1 for none.
    int ChosenIndex() const;
    // Minutes east of UTC of the chosen zone (0 for none).
    int ChosenUTCOffset() const;

    QListWidget *TimeZoneCombo;

protected:
    void FormCreate() override;
};
