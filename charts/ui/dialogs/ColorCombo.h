#pragma once

#include "values/WinColor.h"

#include <QComboBox>

// A colour box: the twenty named colours of the charts, each with a swatch,
// and "Custom…", which asks for any colour through the user-interface seam
// (the colour dialog in the program, a scripted answer in tests). The chosen
// colour is the "selected" property (0x00BBGGRR), stored as "Selected".
class TColorCombo : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int selected READ Selected WRITE SetSelected NOTIFY ColorChanged USER true)
public:
    explicit TColorCombo(QWidget *parent = nullptr);

    TColor Selected() const { return m_color; }
    // A colour outside the named ones is shown as a custom item.
    void SetSelected(int color);

    // The named colours, in their order (Black, Maroon, ..., MedGray).
    static const std::vector<TColor> &NamedColors();

signals:
    // The user or the program chose another colour.
    void ColorChanged(int color);

private:
    void ItemActivated(int index);
    void ShowColor();

    TColor m_color = clBlack;
    bool m_showing = false;
};
