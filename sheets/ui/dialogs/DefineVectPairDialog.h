#pragma once

#include "dialogrules/VectorPairList.h"
#include "interaction/BaseDialog.h"

class QComboBox;
class QListWidget;
class QPushButton;

// "Define Pair of Variables as Vector (Circular & Linear)": pairs a circular
// variable with a linear one; the caller applies Pairs() to the data set.
class TDefineVectPairDialog : public TBaseBBDialog
{
    Q_OBJECT
public:
    explicit TDefineVectPairDialog(QWidget *parent = nullptr);

    const std::vector<TVectorPairList::Pair> &Pairs() const { return m_list.Pairs(); }

    QComboBox *Angle;
    QComboBox *Length;
    QListWidget *ListBox1;
    QPushButton *AddBtn;
    QPushButton *RemoveBtn;

protected:
    void FormShow() override;

private:
    void ShowLists();
    void UpdateBtns();
    void AddBtnClick();
    void RemoveBtnClick();

    TVectorPairList m_list;
};
