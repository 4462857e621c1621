/*
 * Lays out, paints and scrolls a single row of tabs. Positions are kept in content coordinates,
 * measured from the first tab's left edge; m_offset turns them into widget coordinates. m_tabs and
 * m_left have one entry per tab and grow and shrink together. Insertion and removal correct the
 * edges first, then the current index, then call updateScrollButtons, which settles the width left
 * for tabs and clamps the offset; ensureVisible relies on both. currentChanged goes out last, so a
 * slot finds the strip consistent. m_current is -1 exactly when there are no tabs.
 */
#include "results/PageTabStrip.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

// One notch of a mouse wheel, in the units of QWheelEvent::angleDelta.
constexpr int kWheelNotch = 120;

} // namespace

TPageTabStrip::TPageTabStrip(QWidget *parent)
    : QWidget(parent)
    , m_leftButton(new QToolButton(this))
    , m_rightButton(new QToolButton(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QToolButton *button : {m_leftButton, m_rightButton}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
    }
    m_leftButton->setArrowType(Qt::LeftArrow);
    m_rightButton->setArrowType(Qt::RightArrow);
    connect(m_leftButton, &QToolButton::clicked, this, [this] { scrollByTab(-1); });
    connect(m_rightButton, &QToolButton::clicked, this, [this] { scrollByTab(1); });
    remeasureAll();
}

int TPageTabStrip::insertTab(int index, const QString &text)
{
    if (index < 0 || index > count())
        index = count();
    m_tabs.insert(m_tabs.begin() + index, TTab{text, measure(text)});
    // The 0 is a placeholder that keeps m_left as long as m_tabs; updateEdgesFrom then computes
    // this edge and those to its right.
    m_left.insert(m_left.begin() + index, 0);
    updateEdgesFrom(index);
    // Inserting at or left of the current tab keeps the same tab current under a higher number, so
    // no signal is sent: with tab 2 current, an insertion at 2 makes it 3.
    const bool first = m_current < 0;
    if (first)
        m_current = index;
    else if (index <= m_current)
        ++m_current;
    updateScrollButtons();
    // A tab appended beyond the right edge changes nothing in view.
    if (m_left[size_t(index)] < m_offset + tabAreaWidth())
        update();
    updateGeometry();
    if (first) {
        ensureVisible(m_current);
        emit currentChanged(m_current);
    }
    return index;
}

void TPageTabStrip::removeTab(int index)
{
    if (index < 0 || index >= count())
        return;
    m_tabs.erase(m_tabs.begin() + index);
    m_left.erase(m_left.begin() + index);
    updateEdgesFrom(index);
    // count() is already the reduced number below. Of four tabs, removing current tab 3 gives
    // min(3, 2) = 2; removing the sole tab gives min(0, -1) = -1. The signal is sent even when the
    // number stays the same, since another tab now stands there.
    const bool currentGone = index == m_current;
    if (currentGone)
        m_current = std::min(index, count() - 1);
    else if (index < m_current)
        --m_current;
    updateScrollButtons();
    update();
    updateGeometry();
    if (currentGone) {
        if (m_current >= 0)
            ensureVisible(m_current);
        emit currentChanged(m_current);
    }
}

void TPageTabStrip::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    ensureVisible(index);
    update();
    emit currentChanged(index);
}

QString TPageTabStrip::tabText(int index) const
{
    return index >= 0 && index < count() ? m_tabs[size_t(index)].text : QString();
}

void TPageTabStrip::setTabText(int index, const QString &text)
{
    if (index < 0 || index >= count())
        return;
    TTab &tab = m_tabs[size_t(index)];
    tab.text = text;
    tab.width = measure(text);
    updateEdgesFrom(index + 1);
    updateScrollButtons();
    update();
    updateGeometry();
}

QRect TPageTabStrip::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return {m_left[size_t(index)] - m_offset, 0, m_tabs[size_t(index)].width, height()};
}

int TPageTabStrip::tabAt(const QPoint &pos) const
{
    if (pos.x() < 0 || pos.x() >= tabAreaWidth() || pos.y() < 0 || pos.y() >= height())
        return -1;
    return tabAtContentX(pos.x() + m_offset);
}

QSize TPageTabStrip::sizeHint() const
{
    return {std::max(totalWidth(), minimumSizeHint().width()), m_tabHeight};
}

// Room for the two scroll buttons and one more button's width of tabs.
QSize TPageTabStrip::minimumSizeHint() const
{
    const int button = style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this);
    return {3 * button, m_tabHeight};
}

void TPageTabStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int area = tabAreaWidth();

    QStyleOptionTabBarBase base;
    base.initFrom(this);
    base.shape = QTabBar::RoundedNorth;
    base.documentMode = true;
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    base.rect = QRect(0, height() - overlap, width(), overlap);
    base.tabBarRect = QRect(0, 0, area, height());
    base.selectedTabRect = tabRect(m_current);
    style()->drawPrimitive(QStyle::PE_FrameTabBarBase, &base, &painter, this);

    if (m_tabs.empty())
        return;
    painter.setClipRect(0, 0, area, height());
    // Only the tabs in view; the current one last, as it overlaps its neighbours.
    QStyleOptionTab option;
    // With left edges 0, 60, 130 and 210, an offset of 70 and an area of 100, painting starts at
    // tab 1, cut off at the left, and stops before tab 3, as 210 is not less than 170.
    for (int i = std::max(0, tabAtContentX(m_offset)); i < count() && m_left[size_t(i)] < m_offset + area; ++i) {
        if (i == m_current)
            continue;
        initTabOption(option, i);
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    }
    if (m_current >= 0 && tabRect(m_current).intersects(QRect(0, 0, area, height()))) {
        initTabOption(option, m_current);
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
    }
}

void TPageTabStrip::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go on to the context menu, as with QTabBar.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int index = tabAt(event->position().toPoint());
    if (index >= 0)
        setCurrentIndex(index);
    event->accept();
}

void TPageTabStrip::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // A positive delta moves the view left. Multiplying before dividing keeps small touchpad
    // steps: with tabs 24 high, a notch of 120 moves the row 72 pixels and a step of 15 still
    // moves it 9.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (!m_overflow || delta == 0) {
        event->ignore();
        return;
    }
    // A notch moves the row by about three tab heights.
    setOffset(m_offset - delta * 3 * m_tabHeight / kWheelNotch);
    event->accept();
}

void TPageTabStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateScrollButtons();
    if (m_current >= 0)
        ensureVisible(m_current);
}

void TPageTabStrip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        remeasureAll();
        updateScrollButtons();
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

int TPageTabStrip::measure(const QString &text) const
{
    // The size QTabBar gives a tab without icon or buttons.
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.documentMode = true;
    option.text = text;
    const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QFontMetrics metrics = fontMetrics();
    const QSize contents(metrics.size(Qt::TextShowMnemonic, text).width() + hspace, metrics.height() + vspace);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this).width();
}

void TPageTabStrip::remeasureAll()
{
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.documentMode = true;
    const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QSize contents(0, fontMetrics().height() + vspace);
    m_tabHeight = style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this).height();
    for (TTab &tab : m_tabs)
        tab.width = measure(tab.text);
    updateEdgesFrom(0);
}

// Needs the edge before `from` to be right already. Widths 60, 70 and 80 give the edges 0, 60 and
// 130; a `from` equal to the number of tabs changes nothing.
void TPageTabStrip::updateEdgesFrom(int from)
{
    for (size_t i = size_t(std::max(from, 0)); i < m_tabs.size(); ++i)
        m_left[i] = i == 0 ? 0 : m_left[i - 1] + m_tabs[i - 1].width;
}

int TPageTabStrip::totalWidth() const
{
    return m_tabs.empty() ? 0 : m_left.back() + m_tabs.back().width;
}

int TPageTabStrip::tabAreaWidth() const
{
    if (!m_overflow)
        return width();
    return std::max(0, width() - 2 * style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this));
}

int TPageTabStrip::tabAtContentX(int x) const
{
    if (x < 0 || x >= totalWidth())
        return -1;
    // upper_bound finds the first edge right of x, and the tab before it holds x. With edges 0, 60
    // and 130, x = 59 gives tab 0 and x = 60 gives tab 1.
    return int(std::upper_bound(m_left.begin(), m_left.end(), x) - m_left.begin()) - 1;
}

// The furthest offset puts the last tab's right edge at the end of the area: 500 of tabs in an
// area of 300 allow 0 to 200. The buttons are refreshed even when the offset stays, since the
// widths may have changed.
void TPageTabStrip::setOffset(int offset)
{
    offset = std::clamp(offset, 0, std::max(0, totalWidth() - tabAreaWidth()));
    if (offset != m_offset) {
        m_offset = offset;
        update();
    }
    m_leftButton->setEnabled(m_offset > 0);
    m_rightButton->setEnabled(m_offset + tabAreaWidth() < totalWidth());
}

// The index must be that of a tab; it is not checked here. A tab already in view moves nothing.
// One from 130 to 210, in an area of 100 at offset 0, gives offset 110, which puts its right edge
// at the area's end.
void TPageTabStrip::ensureVisible(int index)
{
    const int left = m_left[size_t(index)];
    const int right = left + m_tabs[size_t(index)].width;
    if (left < m_offset)
        setOffset(left);
    else if (right > m_offset + tabAreaWidth())
        setOffset(right - tabAreaWidth());
}

// With edges 0, 60 and 130 and an offset of 70, left goes to 60, which completes the cut-off tab,
// and right goes to 130, or as far as setOffset's limit allows.
void TPageTabStrip::scrollByTab(int direction)
{
    if (m_tabs.empty())
        return;
    if (direction < 0) {
        // To the last tab that starts left of the view.
        const auto before = std::lower_bound(m_left.begin(), m_left.end(), m_offset);
        if (before != m_left.begin())
            setOffset(*(before - 1));
    } else {
        // The first tab in view leaves it.
        const int first = tabAtContentX(m_offset);
        if (first >= 0 && first + 1 < count())
            setOffset(m_left[size_t(first) + 1]);
    }
}

void TPageTabStrip::updateScrollButtons()
{
    // Compared with the full width, not with tabAreaWidth, which itself depends on m_overflow:
    // otherwise showing the buttons could change the answer.
    const bool overflow = totalWidth() > width();
    if (overflow != m_overflow) {
        m_overflow = overflow;
        m_leftButton->setVisible(overflow);
        m_rightButton->setVisible(overflow);
        update();
    }
    if (m_overflow) {
        const int button = style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this);
        m_leftButton->setGeometry(width() - 2 * button, 0, button, height());
        m_rightButton->setGeometry(width() - button, 0, button, height());
    }
    // Clamps again and refreshes the buttons: a wider strip or fewer tabs can leave the old offset
    // beyond the new limit.
    setOffset(m_offset);
}

void TPageTabStrip::initTabOption(QStyleOptionTab &option, int index) const
{
    option.initFrom(this);
    // initFrom describes the whole strip; with its hover state kept, the style would draw all tabs
    // as hovered.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.rect = tabRect(index);
    option.text = m_tabs[size_t(index)].text;
    option.shape = QTabBar::RoundedNorth;
    option.documentMode = true;
    option.row = 0;
    const int last = count() - 1;
    if (last == 0)
        option.position = QStyleOptionTab::OnlyOneTab;
    else if (index == 0)
        option.position = QStyleOptionTab::Beginning;
    else if (index == last)
        option.position = QStyleOptionTab::End;
    else
        option.position = QStyleOptionTab::Middle;
    if (index == m_current)
        option.state |= QStyle::State_Selected;
    if (m_current == index - 1)
        option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (m_current == index + 1)
        option.selectedPosition = QStyleOptionTab::NextIsSelected;
    else
        option.selectedPosition = QStyleOptionTab::NotAdjacent;
}
