/*
 * Checks the page history on its own and then the wizard that navigates with it. The history is a
 * path of page indexes: Start begins it with one page, moving forward adds to it, and Back drops
 * its last entry. The fixture builds a four-page dialog whose enter hooks record the pages
 * reached, so that tests can compare the whole route. Buttons are checked through their own state,
 * mostly without showing the dialog.
 */
#include "interaction/Wizard.h"

#include "ModalAnswer.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct HistoryStep
{
    const char *name;
    QList<int> pushes; // pages reached going forward after Start(0)
    int backs;         // then this many Back calls
    int expectedCurrent;
    // Result of the last Back only: the page returned to, or -1 if there was none, in which case
    // the current page stays. For pushes 2 and 5 with four backs the results are 2, 0, -1 and -1.
    int lastBackResult;
};

// Back returns along the path taken: page indexes skipped going forward are
// not visited going back.
const HistoryStep HistorySteps[] = {
    {"back along a path with a jump", {2, 5, 9}, 1, 5, 5},
    {"two backs", {2, 5, 9}, 2, 2, 2},
    {"back to the start", {2, 5, 9}, 3, 0, 0},
    {"back beyond the start stays", {2, 5}, 4, 0, -1},
    {"back with no path moved", {}, 1, 0, -1},
    {"a page visited twice", {1, 2, 1, 3}, 2, 2, 2},
};

TEST(WizardHistory, BackFollowsThePathTaken)
{
    for (const HistoryStep &step : HistorySteps) {
        SCOPED_TRACE(step.name);
        TWizardHistory history;
        history.Start(0);
        for (int page : step.pushes)
            history.Push(page);
        int result = 0;
        for (int i = 0; i < step.backs; ++i)
            result = history.Back();
        EXPECT_EQ(history.Current(), step.expectedCurrent);
        EXPECT_EQ(result, step.lastBackResult);
    }
}

// Until Start is called there is no path, and each query gives -1. ToFirst cuts the path 3, 4, 7
// down to its first page, so no later Back can reach 4 or 7.
TEST(WizardHistory, EmptyAndToFirst)
{
    TWizardHistory history;
    EXPECT_EQ(history.Current(), -1);
    EXPECT_EQ(history.Back(), -1);
    EXPECT_EQ(history.ToFirst(), -1);
    history.Start(3);
    history.Push(4);
    history.Push(7);
    EXPECT_EQ(history.ToFirst(), 3);
    EXPECT_EQ(history.Pages(), QList<int>{3});
}

// Four pages; page 0 jumps to page 2 while its flag is set.
struct WizardFixture : ::testing::Test
{
    TWizardDialog dialog;
    // Bound to the dialog's wizard, so dialog has to be declared first.
    TWizard &wizard = *dialog.Wizard;
    bool jump = true;
    QStringList entered;

    WizardFixture()
    {
        for (const char *name : {"First", "Second", "Third", "Last"}) {
            TWizardPage *page = wizard.AddPage(QString::fromLatin1(name));
            page->OnEnterPage = [this, page] { entered << page->objectName(); };
        }
        wizard.Page(0)->SetHeader(QStringLiteral("Welcome"));
        // Reads jump when Next is pressed, so a test can change the route after construction.
        // FollowOrder leads to the page with the next index.
        wizard.Page(0)->OnNextButtonClick = [this] { return jump ? 2 : TWizard::FollowOrder; };
        dialog.initialize();
    }
    // isHidden tells whether the button itself was hidden. isVisible would be false for all
    // buttons while the dialog is not shown.
    bool shown(TWizardButtonKind kind) const { return !wizard.Button(kind)->isHidden(); }
    bool enabled(TWizardButtonKind kind) const { return wizard.Button(kind)->isEnabled(); }
};

TEST_F(WizardFixture, NextHookPicksThePageAndBackReturnsAlongThePath)
{
    wizard.Start(0);
    EXPECT_FALSE(enabled(wbBack));
    EXPECT_TRUE(enabled(wbNext));
    wizard.Next();
    EXPECT_EQ(wizard.ActivePageIndex(), 2);
    EXPECT_TRUE(enabled(wbBack));
    wizard.Next();
    EXPECT_EQ(wizard.ActivePageIndex(), 3);
    EXPECT_FALSE(enabled(wbNext)) << "no page after the last";
    wizard.Back();
    wizard.Back();
    EXPECT_EQ(wizard.ActivePageIndex(), 0) << "the skipped page is not visited";
    jump = false;
    wizard.Next();
    EXPECT_EQ(wizard.ActivePageIndex(), 1);
    // Pages reached by Back are entered like those reached by Next, so Third and First appear
    // twice.
    EXPECT_EQ(entered, (QStringList{"First", "Third", "Last", "Third", "First", "Second"}));
    EXPECT_TRUE(wizard.Page(0)->HasHeader());
    EXPECT_FALSE(wizard.Page(1)->HasHeader());
}

TEST_F(WizardFixture, BackHookCanStayOrPickAPage)
{
    wizard.Start(0);
    wizard.SetActivePage(1);
    wizard.SetActivePage(2);
    wizard.SetActivePage(3);
    wizard.Page(3)->OnBackButtonClick = [] { return TWizard::StayOnPage; };
    wizard.Back();
    EXPECT_EQ(wizard.ActivePageIndex(), 3);
    // The path was 0, 1, 2, 3. Going back to page 1 cuts it at that page instead of adding a
    // further entry, leaving 0, 1.
    wizard.Page(3)->OnBackButtonClick = [] { return 1; };
    wizard.Back();
    EXPECT_EQ(wizard.ActivePageIndex(), 1);
    EXPECT_EQ(wizard.History().Pages(), (QList<int>{0, 1}));
}

TEST_F(WizardFixture, PageButtonSetsFollowTheActivePage)
{
    wizard.SetDefaultVisibleButtons(wbBack | wbNext | wbFinish | wbCancel);
    // Page 3 gets its own set without Next, while the other pages use the default set.
    wizard.SetVisibleButtons(3, wbBack | wbFinish | wbCancel);
    wizard.SetButtonEnabled(1, wbNext, false);
    wizard.Start(0);
    EXPECT_FALSE(shown(wbToStart));
    EXPECT_FALSE(shown(wbHelp));
    EXPECT_TRUE(shown(wbNext));
    jump = false;
    wizard.Next();
    EXPECT_FALSE(enabled(wbNext)) << "disabled for this page";
    wizard.SetButtonEnabled(1, wbNext, true);
    EXPECT_TRUE(enabled(wbNext)) << "a change on the active page shows at once";
    wizard.ToLast();
    EXPECT_FALSE(shown(wbNext));
    EXPECT_TRUE(shown(wbFinish));
    EXPECT_TRUE(shown(wbBack));
    // ToLast jumped from page 1 to page 3, so Back returns to 1 and does not stop at 2.
    wizard.Back();
    EXPECT_EQ(wizard.ActivePageIndex(), 1);
    EXPECT_TRUE(shown(wbNext));
}

TEST_F(WizardFixture, FinishAcceptsAndCancelAsksItsHook)
{
    // The answer is arranged before exec(), which blocks until the dialog closes.
    AnswerModalDialog<TWizardDialog>("wizard", [](TWizardDialog &d) {
        d.Wizard->Next();
        d.Wizard->Button(wbFinish)->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Next followed the jump from page 0 to page 2, so Finish accepts from a page that is not the
    // last.
    EXPECT_EQ(wizard.ActivePageIndex(), 2);

    int asked = 0;
    // False keeps the dialog open. The first click gives 1 > 1 and is refused, the second 2 > 1
    // and closes it.
    wizard.OnCancelButtonClick = [&asked] { return ++asked > 1; };
    AnswerModalDialog<TWizardDialog>("wizard", [](TWizardDialog &d) {
        EXPECT_EQ(d.Wizard->ActivePageIndex(), 0) << "each show starts on the first page";
        d.Wizard->Button(wbCancel)->click();
        EXPECT_TRUE(d.isVisible()) << "the hook kept it open";
        d.Wizard->Button(wbCancel)->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(asked, 2);
}

TEST_F(WizardFixture, WatermarkTakesTheColour)
{
    // Page 0 is left without a watermark to show that visibility is set per page.
    wizard.Page(1)->SetWatermarkVisible(true);
    wizard.SetWatermarkColor(QColor(10, 20, 30));
    const QWidget *mark = wizard.Page(1)->findChild<QWidget *>(QStringLiteral("Watermark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_TRUE(wizard.Page(1)->WatermarkVisible());
    EXPECT_FALSE(wizard.Page(0)->WatermarkVisible());
}

} // namespace
