/*
 * Declares a dialog with one line of text, which callers reach through DataTItle.
 */
#pragma once

#include "interaction/BaseDialog.h"

class QLineEdit;

// The data file's title, edited.
class TDataTitleDlg : public TBaseBBDialog
{
    Q_OBJECT
public:
    explicit TDataTitleDlg(QWidget *parent = nullptr);

    QLineEdit *DataTItle;

protected:
    void FormShow() override;
};
