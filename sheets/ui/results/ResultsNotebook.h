#pragma once

#include "documents/PageParking.h"
#include "results/PageTabStrip.h"

#include <QString>
#include <QWidget>

#include <vector>

class QVBoxLayout;

// The pages of the results window: one row of tabs with scroll buttons over
// the current page. Only the current page sits in the layout and is shown;
// the others wait, hidden, in small holders, because Qt walks a widget's
// siblings whenever it raises or repaints it (a scroll area raises its
// scroll bars after every change of range), and a page among thousands of
// siblings made each such event cost n. (QTabWidget's stacked layout switches the
// updates of every page off and on again at each change of page, so that a
// window of n pages pays n for every page added; QTabBar likewise lays out
// every tab at each insertion, hence a tab strip of our own.) The calls are
// those of QTabWidget; a removed page is not deleted.
class TResultsNotebook : public QWidget
{
    Q_OBJECT
public:
    explicit TResultsNotebook(QWidget *parent = nullptr);

    int addTab(QWidget *page, const QString &text);
    int insertTab(int index, QWidget *page, const QString &text);
    void removeTab(int index);
    int count() const { return int(m_pages.size()); }
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget *currentWidget() const;
    // Null when index is not a page.
    QWidget *widget(int index) const;
    QString tabText(int index) const;
    void setTabText(int index, const QString &text);
    // For the context menu on the tabs and tabAt().
    TPageTabStrip *tabBar() const { return m_tabBar; }

signals:
    void currentChanged(int index);

private:
    void showPage(int index);

    TPageTabStrip *m_tabBar;
    QWidget *m_area;
    QVBoxLayout *m_areaLayout;
    TPageParking m_parking; // every page but the current one
    std::vector<QWidget *> m_pages; // owned by m_area (the current page) or a holder
    QWidget *m_shown = nullptr;
};
