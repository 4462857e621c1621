#pragma once

#include "interaction/BaseDialog.h"

class QComboBox;
class QGroupBox;
class QRadioButton;
class TRadioGroup;
class TVex2Dat;
class TVexVariable;

// "Select Subgrouping Variable": none, or a variable (dates summarised as
// chosen).
class TSetGroup : public TBaseBBDialog
{
    Q_OBJECT
public:
    // Data: the data set whose variables are listed (not owned).
    explicit TSetGroup(TVex2Dat &Data, QWidget *parent = nullptr);

    // The variable of the selected item; nil when none is selected.
    TVexVariable *GetSelectedVariable() const;

    QGroupBox *GroupBy;
    QRadioButton *NoGrouping;
    QRadioButton *Grouping;
    QComboBox *GroupVar;
    TRadioGroup *SummType;

    void GroupOptClick();

protected:
    void FormShow() override;

private:
    TVex2Dat &m_data;
    bool m_loading = false;
};
