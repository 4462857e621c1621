#pragma once

#include "graphs/GraphExport.h"
#include "interaction/BaseDialog.h"

class QLabel;
class QPushButton;

// "Confirm File Replace" of the graphs window's export: Yes, Yes to All, No,
// No to All and Cancel. The caller puts the question into Label1 and may
// disable the two "to All" buttons (a single file).
class TOverwriteAllDialog : public TBaseDialog
{
    Q_OBJECT
public:
    explicit TOverwriteAllDialog(QWidget *parent = nullptr);

    // Shows the dialog modally and answers the button pressed (Cancel when
    // it is closed otherwise).
    TOverwriteAnswer Ask(const QString &Question, bool AllChoices);

    QLabel *Label1;
    QPushButton *YesBtn;
    QPushButton *YesAllBtn;
    QPushButton *NoBtn;
    QPushButton *NoAllBtn;
    QPushButton *CancelBtn;
};
