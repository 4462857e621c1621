#pragma once

#include "interaction/BaseDialog.h"

#include <array>

class QComboBox;
class TVexVariable;

// "Convert X/Y Coordinates to Circular Vector": the start and end point's
// coordinate variables. A variable chosen for two boxes is let through only
// when the user confirms it.
class TConvertXYDialog : public TBaseBBDialog
{
    Q_OBJECT
public:
    explicit TConvertXYDialog(QWidget *parent = nullptr);

    // The chosen variables: Start X, Start Y, End X, End Y (nil for none).
    std::array<const TVexVariable *, 4> Chosen() const;

    QComboBox *BeginX;
    QComboBox *BeginY;
    QComboBox *EndX;
    QComboBox *EndY;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
};
