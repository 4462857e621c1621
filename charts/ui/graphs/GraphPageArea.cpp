#include "graphs/GraphPageArea.h"

#include <QVBoxLayout>

#include <algorithm>

TGraphPageArea::TGraphPageArea(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_parked(new QWidget(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_parked->hide();
}

int TGraphPageArea::insertWidget(int index, QWidget *sheet)
{
    if (index < 0 || index > count())
        index = count();
    park(sheet);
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
        park(sheet);
        m_shown = nullptr;
    }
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

void TGraphPageArea::park(QWidget *sheet)
{
    // Qt walks a widget's siblings (and its ancestors' siblings) when it
    // raises or repaints it, so no holder takes more than a few dozen sheets.
    constexpr qsizetype kSheetsPerHolder = 64;
    QWidget *holder = nullptr;
    if (m_roomyHolder && m_roomyHolder->children().size() < kSheetsPerHolder)
        holder = m_roomyHolder;
    for (QObject *child : m_parked->children()) {
        if (holder)
            break;
        auto *candidate = qobject_cast<QWidget *>(child);
        if (candidate && candidate->children().size() < kSheetsPerHolder)
            holder = candidate;
    }
    if (!holder)
        holder = new QWidget(m_parked);
    m_roomyHolder = holder;
    sheet->hide();
    sheet->setParent(holder);
}

void TGraphPageArea::showSheet(int index)
{
    QWidget *sheet = widget(index);
    if (sheet == m_shown)
        return;
    if (m_shown) {
        m_layout->removeWidget(m_shown);
        park(m_shown);
    }
    m_shown = sheet;
    if (sheet) {
        sheet->setParent(this);
        m_layout->addWidget(sheet);
        sheet->show();
    }
}
