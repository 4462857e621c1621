#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class QStyleOptionTab;
class QToolButton;

// One row of tabs, painted with the style's own tab elements, with two
// scroll buttons at the right end when the tabs do not fit. Each tab's width
// is measured once, when its text is set, and the left edges are kept as
// running sums, so that adding a tab at the end costs the same however many
// tabs there are and painting touches only the tabs in view. (QTabBar lays
// out every tab at each insertion.) The current tab is brought into view when
// it is chosen; clicking a tab chooses it; the wheel scrolls.
class TPageTabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TPageTabStrip(QWidget *parent = nullptr);

    // An index outside 0..count() appends. The first tab becomes the current
    // one; a tab inserted at or before the current one moves the current index.
    int insertTab(int index, const QString &text);
    int addTab(const QString &text) { return insertTab(count(), text); }
    // Removing the current tab chooses the one to its right (or the new last).
    void removeTab(int index);
    int count() const { return int(m_tabs.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QString tabText(int index) const;
    void setTabText(int index, const QString &text);
    // In widget coordinates, scrolled: it may lie outside the strip. Empty
    // for an index that is not a tab.
    QRect tabRect(int index) const;
    // -1 where there is no tab (past the last, under the scroll buttons).
    int tabAt(const QPoint &pos) const;
    bool scrollButtonsVisible() const { return m_overflow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct TTab
    {
        QString text;
        int width = 0;
    };

    int measure(const QString &text) const;
    void remeasureAll();
    // Left edges from tab `from` on (each the sum of the widths before it).
    void updateEdgesFrom(int from);
    int totalWidth() const;
    // The width the tabs may use: the whole strip, less the buttons when shown.
    int tabAreaWidth() const;
    // Index of the tab containing content position x (content coordinates).
    int tabAtContentX(int x) const;
    void setOffset(int offset);
    void ensureVisible(int index);
    void scrollByTab(int direction);
    void updateScrollButtons();
    void initTabOption(QStyleOptionTab &option, int index) const;

    std::vector<TTab> m_tabs;
    std::vector<int> m_left; // left edge of each tab in content coordinates
    int m_current = -1;
    int m_offset = 0; // content x shown at the strip's left edge
    int m_tabHeight = 0;
    bool m_overflow = false;
    QToolButton *m_leftButton;
    QToolButton *m_rightButton;
};
