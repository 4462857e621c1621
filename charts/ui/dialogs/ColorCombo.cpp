/*
 * Offers a fixed list of colours and a last entry that opens a colour chooser, with m_color
 * holding the choice. A pick goes through ItemActivated to SetSelected, which stores a new colour,
 * lets ShowColor rebuild the rows and select the right one, and then emits ColorChanged.
 */
#include "dialogs/ColorCombo.h"

#include "drawing/ChartNames.h"
#include "interaction/UserInterface.h"

#include <QPixmap>

namespace {

// The item data of "Custom…".
constexpr int CustomItem = -1;

QIcon Swatch(TColor color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(WinColorToQColor(color, QPalette()));
    return QIcon(pixmap);
}

} // namespace

const std::vector<TColor> &TColorCombo::NamedColors()
{
    // The sixteen basic colours and MoneyGreen, SkyBlue, Cream, MedGray.
    static const std::vector<TColor> colors = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
        0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,
    };
    return colors;
}

TColorCombo::TColorCombo(QWidget *parent)
    : QComboBox(parent)
{
    for (TColor c : NamedColors())
        addItem(Swatch(c), ColorToNameNoPrefix(c), c);
    addItem(tr("Custom\u2026"), CustomItem);
    connect(this, &QComboBox::activated, this, [this](int index) { ItemActivated(index); });
    ShowColor();
}

void TColorCombo::SetSelected(int color)
{
    if (color == m_color)
        return;
    m_color = color;
    ShowColor();
    emit ColorChanged(m_color);
}

void TColorCombo::ItemActivated(int index)
{
    if (m_showing)
        return;
    const int value = itemData(index).toInt();
    // Tested by position, since a custom item may stand before this last row; a cancelled chooser
    // needs ShowColor to put the box back on the current colour.
    if (index == count() - 1) {
        int chosen = m_color;
        if (UserInterface().chooseColor(chosen))
            SetSelected(chosen);
        else
            ShowColor();
        return;
    }
    SetSelected(value);
}

void TColorCombo::ShowColor()
{
    m_showing = true;
    // A custom colour has its own item before "Custom…".
    const int named = int(NamedColors().size());
    // 20 named rows and "Custom…" make 21, so a count of 22 means an earlier custom colour is
    // still at row 20.
    if (count() > named + 1)
        removeItem(named);
    int index = findData(m_color);
    if (index < 0 || index >= named) {
        insertItem(named, Swatch(m_color), ColorToNameNoPrefix(m_color), m_color);
        index = named;
    }
    setCurrentIndex(index);
    m_showing = false;
}
