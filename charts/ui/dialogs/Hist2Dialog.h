#pragma once

#include "dialogs/HistDialog.h"
#include "options/Hist2Selection.h"

class QListWidget;
class QPushButton;
class TCheckListBox;

// "Two-Variable Histograms": histograms of one circular variable stacked
// by segments of a second, numeric variable. The variable list takes one
// circular variable; the second list and the segment boundaries are added.
class THist2Dialog : public THistDialog
{
    Q_OBJECT
public:
    static constexpr int MainPageHelp = 59000;
    static constexpr int OptPageHelp = 59001;
    static constexpr int SelectPageHelp = 59002;
    inline static const QString SegBoundsName = QStringLiteral("SegBoundListbox_Items");

    explicit THist2Dialog(QWidget *parent = nullptr);

    THist2GraphOptions Options() const;
    const THist2SelectionModel &Hist2Model() const;
    const TSegmentBounds &Bounds() const { return m_bounds; }

    // Main page.
    QRadioButton *StackRose2, *StackCirc2, *StepCirc2, *StackLinear2;
    // Options page.
    QGroupBox *SegmentsGroup;
    QRadioButton *AutoSeg, *ManualSeg, *UniqueSegments;
    QCheckBox *LogSegments, *ExcludeZeros;
    QSpinBox *NumSegs;
    QLabel *NumSegsLabel, *NewBoundLabel;
    QDoubleSpinBox *NewBound;
    QPushButton *AddBound, *RemoveBound;
    QListWidget *SegBoundListbox;
    // Select page.
    TCheckListBox *Var2;

    void AddBoundClick();
    void RemoveBoundClick();
    void AutoSegClick();

protected:
    THist2Dialog(THistDialogKind kind, QWidget *parent);

    void FormShow() override;
    void FormClose() override;
    void GroupOptClick() override;
    THist2SelectionModel &Hist2Model();
    void ReadHist2Options(THist2GraphOptions &o) const;

private:
    void ShowVar2();
    void ShowBounds();

    TSegmentBounds m_bounds;
};
