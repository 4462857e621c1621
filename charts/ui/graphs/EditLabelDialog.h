#pragma once

#include "interaction/BaseDialog.h"

class QLabel;
class QLineEdit;

// Renames a page of the graphs window: "Edit label: " and the caption.
class TEditLabelDialog : public TBaseBBDialog
{
    Q_OBJECT
public:
    explicit TEditLabelDialog(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;

protected:
    void FormShow() override;
};
