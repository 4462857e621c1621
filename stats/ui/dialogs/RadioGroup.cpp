/*
 * Lays out one radio button per item and keeps the choice in a QButtonGroup, where each button's
 * id is its item index. ItemIndex, SetItemIndex and Button all work through those ids, and
 * ItemIndexChanged follows from the group's toggle signal.
 */
#include "dialogs/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(title, parent)
    , m_buttons(new QButtonGroup(this))
{
    auto *layout = new QGridLayout(this);
    // Rounds up and fills column by column: 5 items in 2 columns give (5 + 1) / 2 = 3, so items 0
    // to 2 stand in the first column and 3 and 4 in the second.
    const int perColumn = (int(items.size()) + columns - 1) / std::max(columns, 1);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_buttons->addButton(button, i);
        layout->addWidget(button, i % std::max(perColumn, 1), i / std::max(perColumn, 1));
    }
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit ItemIndexChanged(id);
    });
}

int TRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    // An index that names no item (an unreadable stored value) changes nothing.
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton *checked = m_buttons->checkedButton(); checked && index == -1) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // the moment. The toggle handler passes on checked buttons only, hence the explicit signal
        // for -1.
        m_buttons->setExclusive(false);
        checked->setChecked(false);
        m_buttons->setExclusive(true);
        emit ItemIndexChanged(-1);
    }
}

QRadioButton *TRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton *>(m_buttons->button(index));
}

int TRadioGroup::Count() const
{
    return int(m_buttons->buttons().size());
}
