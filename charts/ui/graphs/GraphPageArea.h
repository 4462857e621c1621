#pragma once

#include "documents/PageParking.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

// The page area of the graphs window: one sheet per page, the current one
// filling the area. Only the current sheet sits in the layout and is shown;
// the others wait, hidden, in small holders, because Qt walks a widget's
// siblings whenever it raises or repaints it, and QStackedWidget switches the
// updates of every page off and on again at each change of page, so that a
// window of n pages paid n for every page added. The calls are those of
// QStackedWidget; a removed sheet is not deleted.
class TGraphPageArea : public QWidget
{
    Q_OBJECT
public:
    explicit TGraphPageArea(QWidget *parent = nullptr);

    // An index outside 0..count() appends. The first sheet becomes the
    // current one; one inserted at or before the current one moves the
    // current index.
    int insertWidget(int index, QWidget *sheet);
    int addWidget(QWidget *sheet) { return insertWidget(count(), sheet); }
    // Removing the current sheet makes the one now at its index current (or
    // the new last).
    void removeWidget(QWidget *sheet);
    int count() const { return int(m_sheets.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QWidget *currentWidget() const { return widget(m_current); }
    // Null when index is not a page.
    QWidget *widget(int index) const;
    // -1 for a widget that is no sheet here.
    int indexOf(const QWidget *sheet) const;

private:
    void showSheet(int index);

    QVBoxLayout *m_layout;
    TPageParking m_parking; // every page but the current one
    std::vector<QWidget *> m_sheets; // owned by this area (the current one) or a holder
    QWidget *m_shown = nullptr;
    int m_current = -1;
};
