/*
 * Keeps the pages in step with the tab strip and puts the current one into the layout. m_pages has
 * the strip's order, so a page is added to it or taken from it before the strip is told: the
 * strip's currentChanged runs showPage, which looks the index up in m_pages. Calls that may change
 * the current page also end in showPage themselves, which does nothing when that page is already
 * shown.
 */
#include "results/ResultsNotebook.h"

#include <QVBoxLayout>

TResultsNotebook::TResultsNotebook(QWidget *parent)
    : QWidget(parent)
    , m_tabBar(new TPageTabStrip(this))
    , m_area(new QWidget(this))
    , m_areaLayout(new QVBoxLayout(m_area))
    , m_parking(this)
{
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabBar);
    layout->addWidget(m_area, 1);
    connect(m_tabBar, &TPageTabStrip::currentChanged, this, [this](int index) { showPage(index); });
}

int TResultsNotebook::addTab(QWidget *page, const QString &text)
{
    return insertTab(count(), page, text);
}

int TResultsNotebook::insertTab(int index, QWidget *page, const QString &text)
{
    if (index < 0 || index > count())
        index = count();
    page->hide();
    m_parking.Park(page);
    m_pages.insert(m_pages.begin() + index, page);
    // The first tab becomes the current one (and signals it); a tab inserted
    // before the current one only moves the current index.
    index = m_tabBar->insertTab(index, text);
    showPage(m_tabBar->currentIndex());
    return index;
}

void TResultsNotebook::removeTab(int index)
{
    if (index < 0 || index >= count())
        return;
    QWidget *page = m_pages[size_t(index)];
    m_pages.erase(m_pages.begin() + index);
    // Clearing m_shown here keeps showPage from parking the removed page a second time. The page
    // is left in a holder for the caller to deal with.
    if (page == m_shown) {
        m_areaLayout->removeWidget(page);
        m_parking.Park(page);
        m_shown = nullptr;
    }
    m_tabBar->removeTab(index);
    showPage(m_tabBar->currentIndex());
}

int TResultsNotebook::currentIndex() const
{
    return m_tabBar->currentIndex();
}

void TResultsNotebook::setCurrentIndex(int index)
{
    m_tabBar->setCurrentIndex(index);
    showPage(m_tabBar->currentIndex());
}

QWidget *TResultsNotebook::currentWidget() const
{
    return widget(currentIndex());
}

QWidget *TResultsNotebook::widget(int index) const
{
    return index >= 0 && index < count() ? m_pages[size_t(index)] : nullptr;
}

QString TResultsNotebook::tabText(int index) const
{
    return m_tabBar->tabText(index);
}

void TResultsNotebook::setTabText(int index, const QString &text)
{
    m_tabBar->setTabText(index, text);
}

// Compares pages, not indexes, so a call whose index moved but whose page did not sends no signal.
void TResultsNotebook::showPage(int index)
{
    QWidget *page = widget(index);
    if (page == m_shown)
        return;
    if (m_shown) {
        m_areaLayout->removeWidget(m_shown);
        m_parking.Park(m_shown);
    }
    m_shown = page;
    if (page) {
        page->setParent(m_area);
        m_areaLayout->addWidget(page);
        page->show();
    }
    emit currentChanged(index);
}
