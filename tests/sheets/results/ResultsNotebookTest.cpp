/*
 * Drives the paged notebook of the results window and its strip of tabs with mouse, wheel and
 * context-menu events, and checks that captions, pages and the current index stay in step.
 * Notebook and strip each report a current index, so the page operations compare both after a
 * change. Positions come from tabRect, which moves with the scrolling, and tabAt turns them back
 * into an index. The last test looks at the strip inside a whole results window with few and with
 * many pages.
 */
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "results/PageTabStrip.h"
#include "results/ResultsNotebook.h"
#include "results/ResultsWin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The name doubles as the object name, which lets a test tell which page sits at an index after
// pages have moved. The label is returned without a parent; callers pass it straight to the
// notebook and keep no pointer to it.
QWidget *NewPage(const QString &name)
{
    auto *page = new QLabel(name);
    page->setObjectName(name);
    return page;
}

// A notebook of labelled pages, wide enough for a handful of tabs.
class ResultsNotebookTest : public ::testing::Test
{
protected:
    ResultsNotebookTest()
    {
        notebook.resize(480, 200);
        notebook.show();
    }

    // Numbering starts at 0 on each call, so a second call repeats captions: AddPages(2) followed
    // by AddPages(198) gives 200 pages, two of them named "Statistics 0".
    void AddPages(int n)
    {
        for (int i = 0; i < n; ++i)
            notebook.addTab(NewPage(QStringLiteral("p%1").arg(i)), QStringLiteral("Statistics %1").arg(i));
    }

    // The part of the strip that shows tabs (not under the scroll buttons).
    QRect TabArea() const
    {
        TPageTabStrip *strip = notebook.tabBar();
        // QRect's right edge is inclusive, hence the extra 1 below: a strip 480 wide with buttons
        // 20 wide keeps the columns 0 to 439 for tabs.
        QRect area = strip->rect();
        if (strip->scrollButtonsVisible())
            area.setRight(strip->width() - 1 - 2 * strip->style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth));
        return area;
    }

    TResultsNotebook notebook;
};

// One operation on a notebook that starts with pages A, B and C and the first one current; the
// lists and the index are the state expected afterwards.
struct TPageCase
{
    const char *name;
    std::function<void(TResultsNotebook &)> act;
    QStringList texts;
    QStringList pages;
    // -1 when no page is left.
    int current;
};

TEST(ResultsNotebookPages, PageOperationsKeepTextsPagesAndCurrentIndex)
{
    const QStringList three{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QStringList threePages{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const std::vector<TPageCase> cases = {
        {"first page becomes current", [](TResultsNotebook &) {}, three, threePages, 0},
        {"insert before current moves it",
         [](TResultsNotebook &nb) {
             // B is current at 1; X takes that index and pushes B to 2, so the index must move for
             // the same page to stay current.
             nb.setCurrentIndex(1);
             EXPECT_EQ(nb.insertTab(1, NewPage(QStringLiteral("x")), QStringLiteral("X")), 1);
         },
         {"A", "X", "B", "C"}, {"a", "x", "b", "c"}, 2},
        {"insert after current leaves it",
         [](TResultsNotebook &nb) { nb.insertTab(2, NewPage(QStringLiteral("x")), QStringLiteral("X")); },
         {"A", "B", "X", "C"}, {"a", "b", "x", "c"}, 0},
        {"insert out of range appends",
         [](TResultsNotebook &nb) {
             EXPECT_EQ(nb.insertTab(99, NewPage(QStringLiteral("x")), QStringLiteral("X")), 3);
         },
         {"A", "B", "C", "X"}, {"a", "b", "c", "x"}, 0},
        {"remove current chooses the one to its right",
         [](TResultsNotebook &nb) {
             // C slides from 2 to 1 when B goes, so the index stays 1 but stands for another page.
             nb.setCurrentIndex(1);
             nb.removeTab(1);
         },
         {"A", "C"}, {"a", "c"}, 1},
        {"remove current last chooses the new last",
         [](TResultsNotebook &nb) {
             // Nothing lies to the right of index 2, so the choice falls back to 1.
             nb.setCurrentIndex(2);
             nb.removeTab(2);
         },
         {"A", "B"}, {"a", "b"}, 1},
        {"remove before current moves it",
         [](TResultsNotebook &nb) {
             nb.setCurrentIndex(2);
             nb.removeTab(0);
         },
         {"B", "C"}, {"b", "c"}, 1},
        {"remove every page leaves none current",
         [](TResultsNotebook &nb) {
             while (nb.count() > 0)
                 nb.removeTab(0);
         },
         {}, {}, -1},
        {"remove out of range does nothing", [](TResultsNotebook &nb) { nb.removeTab(3); }, three, threePages,
         0},
        {"rename keeps the others and the current",
         [](TResultsNotebook &nb) {
             nb.setCurrentIndex(2);
             nb.setTabText(1, QStringLiteral("A much longer caption than before"));
         },
         {"A", "A much longer caption than before", "C"}, threePages, 2},
    };
    for (const TPageCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh notebook per case, so that no case sees the pages or the index another one left.
        // It is not shown, which is why the visibility check below asks isVisibleTo rather than
        // isVisible.
        auto nb = std::make_unique<TResultsNotebook>();
        nb->resize(480, 200);
        for (int i = 0; i < 3; ++i)
            nb->addTab(NewPage(threePages[i]), three[i]);
        c.act(*nb);
        QStringList texts, pages;
        for (int i = 0; i < nb->count(); ++i) {
            texts << nb->tabText(i);
            pages << nb->widget(i)->objectName();
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(nb->tabBar()->count(), nb->count());
        EXPECT_EQ(nb->currentIndex(), c.current);
        EXPECT_EQ(nb->tabBar()->currentIndex(), c.current);
        EXPECT_EQ(nb->currentWidget(), nb->widget(c.current));
        // Only the current page is shown.
        for (int i = 0; i < nb->count(); ++i)
            EXPECT_EQ(nb->widget(i)->isVisibleTo(nb.get()), i == c.current) << i;
    }
}

TEST_F(ResultsNotebookTest, ClickingATabSelectsItsPage)
{
    AddPages(3);
    TPageTabStrip *strip = notebook.tabBar();
    ASSERT_FALSE(strip->scrollButtonsVisible());
    QSignalSpy changed(&notebook, &TResultsNotebook::currentChanged);
    // Page 0 is current at first, so this order makes each click a change; starting with 0 would
    // click the tab already chosen. It ends on 1, the index expected after the click past the
    // tabs.
    for (int i : {2, 0, 1}) {
        SCOPED_TRACE(i);
        const QPoint centre = strip->tabRect(i).center();
        EXPECT_EQ(strip->tabAt(centre), i);
        QTest::mouseClick(strip, Qt::LeftButton, {}, centre);
        EXPECT_EQ(notebook.currentIndex(), i);
        EXPECT_EQ(notebook.currentWidget(), notebook.widget(i));
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_EQ(changed.takeLast().at(0).toInt(), i);
    }
    // Past the last tab there is none, and a click there changes nothing.
    const QPoint beyond(strip->tabRect(2).right() + 5, strip->height() / 2);
    EXPECT_EQ(strip->tabAt(beyond), -1);
    QTest::mouseClick(strip, Qt::LeftButton, {}, beyond);
    EXPECT_EQ(notebook.currentIndex(), 1);
}

// The results window shows its popup menu for a right-click on the tabs; the
// click must reach it and must not choose the tab.
TEST_F(ResultsNotebookTest, RightClickOnATabRequestsTheMenuWithoutSelecting)
{
    AddPages(3);
    TPageTabStrip *strip = notebook.tabBar();
    // With this policy the widget turns a context-menu event into the signal the spy listens for.
    strip->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy menu(strip, &QWidget::customContextMenuRequested);
    const QPoint centre = strip->tabRect(2).center();
    QTest::mousePress(strip, Qt::RightButton, {}, centre);
    QTest::mouseRelease(strip, Qt::RightButton, {}, centre);
    // The window system follows a right-click with this event.
    QContextMenuEvent request(QContextMenuEvent::Mouse, centre, strip->mapToGlobal(centre));
    QApplication::sendEvent(strip, &request);
    EXPECT_EQ(notebook.currentIndex(), 0);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(strip->tabAt(menu.at(0).at(0).toPoint()), 2);
}

TEST_F(ResultsNotebookTest, ManyTabsScrollAndKeepTheCurrentOneInView)
{
    AddPages(2);
    EXPECT_FALSE(notebook.tabBar()->scrollButtonsVisible());
    AddPages(198);
    TPageTabStrip *strip = notebook.tabBar();
    EXPECT_TRUE(strip->scrollButtonsVisible());
    // The jumps go to both ends and the middle, so the row has to scroll left as well as right.
    for (int i : {199, 0, 120, 57, 199, 1}) {
        SCOPED_TRACE(i);
        notebook.setCurrentIndex(i);
        EXPECT_TRUE(TabArea().contains(strip->tabRect(i))) << strip->tabRect(i).x();
        EXPECT_EQ(strip->tabAt(strip->tabRect(i).center()), i);
    }
    // Renaming a tab before the current one to something much wider still
    // finds the tabs at their new places.
    notebook.setTabText(0, QString(60, QLatin1Char('W')));
    notebook.setCurrentIndex(2);
    EXPECT_TRUE(TabArea().contains(strip->tabRect(2)));
    EXPECT_EQ(strip->tabAt(strip->tabRect(2).center()), 2);
    // Removing tabs until they fit takes the buttons away again.
    while (notebook.count() > 2)
        notebook.removeTab(notebook.count() - 1);
    // Tab 0 still has its 60 letters here and has to become short again before two tabs can fit.
    notebook.setTabText(0, QStringLiteral("A"));
    EXPECT_FALSE(strip->scrollButtonsVisible());
    EXPECT_EQ(strip->tabRect(0).x(), 0);
}

TEST_F(ResultsNotebookTest, WheelScrollsTheRowWithoutChangingThePage)
{
    AddPages(100);
    TPageTabStrip *strip = notebook.tabBar();
    ASSERT_EQ(strip->tabRect(0).x(), 0);
    const QPoint at = strip->tabRect(0).center();
    // An angle of -120 is one notch of a usual wheel, turned towards the user; the pixel delta is
    // left empty.
    QWheelEvent down(at, strip->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip, &down);
    EXPECT_LT(strip->tabRect(0).x(), 0);
    EXPECT_EQ(notebook.currentIndex(), 0);
}

// A results window of many pages: the tab of the page just written is in view.
TEST(ResultsWindowTabs, LastOfManyPagesIsInView)
{
    TScopedAppSettings settings;
    TScriptedHost host;
    for (int pages : {3, 50}) {
        SCOPED_TRACE(pages);
        // The window is a plain pointer freed by Destroy at the end of the round; the checks
        // between are EXPECTs, since a failed ASSERT would return and skip that.
        TResultsWin *window = TDRVForm::Create<TResultsWin>(nullptr, 0, 1, QStringLiteral("Wind"));
        window->resize(640, 360);
        // The window is created with one page, so the loop adds pages - 1. The kinds run through 1
        // to 8: i = 7 gives 8 and i = 8 gives 1 again.
        for (int i = 1; i < pages; ++i)
            window->AddPage(1 + i % 8, -1, QStringLiteral("Run %1").arg(i));
        // Showing the window turns to its first page.
        window->show();
        window->SetActivePage(pages - 1);
        const QImage image = window->grab().toImage();
        if (const QByteArray dir = qgetenv("VEX_RESULTS_TABS_GRAB"); !dir.isEmpty())
            image.save(QStringLiteral("%1/results-%2.png").arg(QString::fromLocal8Bit(dir)).arg(pages));
        TPageTabStrip *strip = window->Notebook->tabBar();
        EXPECT_EQ(strip->count(), pages);
        EXPECT_EQ(strip->currentIndex(), pages - 1);
        EXPECT_EQ(strip->scrollButtonsVisible(), pages > 3);
        const QRect tab = strip->tabRect(pages - 1);
        EXPECT_EQ(strip->tabAt(tab.center()), pages - 1);
        EXPECT_GE(tab.x(), 0);
        TDRVForm::Destroy(window);
    }
}

} // namespace
