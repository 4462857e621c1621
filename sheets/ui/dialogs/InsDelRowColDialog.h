#pragma once

#include "interaction/BaseDialog.h"

class QLabel;
class QSpinBox;
class TRadioGroup;

// "Insert Rows/Columns" or, made with the delete flag, "Delete
// Rows/Columns": what to insert or delete, where, and how many. The count
// is kept as "NumAdd_Value".
class TInsDelRowColDlg : public TBaseRBDialog
{
    Q_OBJECT
public:
    explicit TInsDelRowColDlg(bool Delete, QWidget *parent = nullptr);

    bool IsColumns() const;
    bool AtEnd() const;
    int Count() const;

    TRadioGroup *InsertType;
    TRadioGroup *InsertWhere;
    QSpinBox *NumAdd;
    QLabel *SpinLabel;
};
