/*
 * Keeps all sheets in one vector, with just the current one in the layout. Every change to the
 * vector or to m_current ends in showSheet, which swaps sheets if the wanted one differs from
 * m_shown.
 */
#include "graphs/GraphPageArea.h"

#include <QVBoxLayout>

#include <algorithm>

TGraphPageArea::TGraphPageArea(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_parking(this)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

int TGraphPageArea::insertWidget(int index, QWidget *sheet)
{
    if (index < 0 || index > count())
        index = count();
    m_parking.Park(sheet);
    m_sheets.insert(m_sheets.begin() + index, sheet);
    if (m_current < 0)
        m_current = 0;
    else if (index <= m_current)
        ++m_current;
    showSheet(m_current);
    return index;
}

void TGraphPageArea::removeWidget(QWidget *sheet)
{
    const int index = indexOf(sheet);
    if (index < 0)
        return;
    m_sheets.erase(m_sheets.begin() + index);
    if (sheet == m_shown) {
        m_layout->removeWidget(sheet);
        m_parking.Park(sheet);
        // Keeps showSheet from parking the removed sheet a second time.
        m_shown = nullptr;
    }
    // With three pages and the last one current, removing page 0 or page 2 gives 1. Removing the
    // only page gives -1, and nothing is shown.
    if (index < m_current || m_current >= count())
        --m_current;
    showSheet(m_current);
}

void TGraphPageArea::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_current = index;
    showSheet(index);
}

QWidget *TGraphPageArea::widget(int index) const
{
    return index >= 0 && index < count() ? m_sheets[size_t(index)] : nullptr;
}

int TGraphPageArea::indexOf(const QWidget *sheet) const
{
    const auto at = std::find(m_sheets.begin(), m_sheets.end(), sheet);
    return at == m_sheets.end() ? -1 : int(at - m_sheets.begin());
}

void TGraphPageArea::showSheet(int index)
{
    QWidget *sheet = widget(index);
    if (sheet == m_shown)
        return;
    if (m_shown) {
        m_layout->removeWidget(m_shown);
        m_parking.Park(m_shown);
    }
    m_shown = sheet;
    if (sheet) {
        sheet->setParent(this);
        m_layout->addWidget(sheet);
        // Needed because setParent hides a widget.
        sheet->show();
    }
}
