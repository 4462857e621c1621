#pragma once

#include "interaction/BaseDialog.h"

class QCheckBox;
class QSpinBox;

// "Data Format": the decimal places of a sheet window's numbers and whether
// its times show seconds.
class TDataFormat : public TBaseRBDialog
{
    Q_OBJECT
public:
    explicit TDataFormat(QWidget *parent = nullptr);

    QSpinBox *DecimalEdit = nullptr;
    QCheckBox *InclSeconds = nullptr;
};
