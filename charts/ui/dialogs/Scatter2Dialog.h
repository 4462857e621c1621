/*
 * Holds the choices for a scatterplot or Q-Q plot in public controls and hands them out as one
 * TScatterGraphOptions. Inside the class the control states travel as a single TScatterControls
 * value, returned by ReadControls and taken by ShowControls.
 */
#pragma once

#include "dialogs/BaseNewGrDialog.h"
#include "options/ScatterChoices.h"

class QDoubleSpinBox;
class TRadioGroup;

// "Two Sample Plots": a scatterplot of two variables or a Q-Q plot of two samples.
class TScatter2Dialog : public TBaseNewGrDialog
{
    Q_OBJECT
public:
    static constexpr int MainPageHelp = 60000;
    static constexpr int AxesPageHelp = 60001;

    explicit TScatter2Dialog(QWidget *parent = nullptr);

    // Returned by value, because the graph editor destroys the dialog before it applies the
    // options.
    TScatterGraphOptions Options() const;

    TRadioGroup *GraphType;
    QCheckBox *SubgrSinglePlot, *ReverseXY, *Scale360, *IncludeDegree;
    QComboBox *DeciPlacesX, *DeciPlacesY, *NumGridLinesX, *NumGridLinesY;
    QSpinBox *XLabRot, *YLabRot;
    QDoubleSpinBox *MinX, *MaxX, *MinY, *MaxY;
    QCheckBox *LogScaleX, *LogScaleY, *ManScaleX, *ManScaleY;

    void GraphTypeClick();
    void ManScaleClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void GroupOptClick() override;

private:
    TScatterControls ReadControls() const;
    void ShowControls(const TScatterControls &c);
    QLabel *LabelOf(QWidget *control) const;

    bool m_applying = false;
};
