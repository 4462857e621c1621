#include "interaction/HelpWindow.h"

#include "interaction/HelpService.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// A help tree: contents linking a page at an anchor, a page linking back,
// a web address and a page that is not there.
class HelpWindowTest : public ::testing::Test
{
protected:
    HelpWindowTest()
    {
        folder.writeFile("index.html", "<html><head><title>Contents</title></head><body>"
                                       "<a href=\"topic.html#part\">topic</a></body></html>");
        folder.writeFile("topic.html", "<html><head><title>Topic</title></head><body>"
                                       "<p>Circular mean and circular median.</p><h2 id=\"part\">Part</h2>"
                                       "<a href=\"index.html\">contents</a> <a href=\"https://example.org/\">web</a>"
                                       " <a href=\"gone.html\">gone</a></body></html>");
        folder.writeFile("contexts.txt", "700 topic.html#part\n");
        HelpService().SetHelpFolder(folder.path());
        HelpService().SetOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    ~HelpWindowTest() override
    {
        RemoveHelpWindow();
        HelpService().SetOpener(nullptr);
        HelpService().SetHelpFolder(QString());
    }

    QUrl Page(const char *name, const QString &anchor = QString()) const
    {
        QUrl url = QUrl::fromLocalFile(folder.filePath(QString::fromLatin1(name)));
        if (!anchor.isEmpty())
            url.setFragment(anchor);
        return url;
    }

    TScriptedHost host;
    TTempFolder folder;
    QList<QUrl> opened;
};

} // namespace

// Installed, the window shows the help's pages at their anchors instead of
// the desktop; it is made once and shown again for the next page.
TEST_F(HelpWindowTest, HelpPagesOpenInTheProgramsOwnWindow)
{
    InstallHelpWindow();
    EXPECT_TRUE(HelpService().HasViewer());
    ASSERT_TRUE(HelpService().ShowContext(700));
    THelpWindow *window = HelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Source(), Page("topic.html", QStringLiteral("part")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Topic"));

    ASSERT_TRUE(HelpService().ShowContents());
    EXPECT_EQ(HelpWindow(), window);
    EXPECT_EQ(window->Source(), Page("index.html"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(host.ui().messageTexts().isEmpty());

    RemoveHelpWindow();
    EXPECT_FALSE(HelpService().HasViewer());
    EXPECT_EQ(HelpWindow(), nullptr);
}

// While a modal dialog is open, the help window is that dialog's own window,
// so that the dialog does not block it; the page stays open after the dialog
// closes and is destroyed.
TEST_F(HelpWindowTest, HelpOfAModalDialogBelongsToTheDialogWhileItIsOpen)
{
    InstallHelpWindow();
    ASSERT_TRUE(HelpService().ShowContents());
    {
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        ASSERT_TRUE(HelpService().ShowContext(700));
        ASSERT_NE(HelpWindow(), nullptr);
        EXPECT_EQ(HelpWindow()->parentWidget(), &dialog);
        EXPECT_TRUE(HelpWindow()->isWindow());
        EXPECT_TRUE(HelpWindow()->isVisible());
        dialog.hide();
    }
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->parentWidget(), nullptr);
    EXPECT_TRUE(HelpWindow()->isVisible());
    EXPECT_EQ(HelpWindow()->Source(), Page("topic.html", QStringLiteral("part")));
}

// Links between pages stay in the window with Back and Forward; Contents
// returns to the contents; web addresses go to the desktop and a missing
// page is told on the status line, the page shown kept.
TEST_F(HelpWindowTest, LinksBackForwardAndContents)
{
    THelpWindow window;
    ASSERT_TRUE(window.ShowPage(Page("index.html")));
    EXPECT_FALSE(window.BackAction()->isEnabled());

    window.FollowLink(QUrl(QStringLiteral("topic.html#part")));
    EXPECT_EQ(window.Source(), Page("topic.html", QStringLiteral("part")));
    EXPECT_TRUE(window.BackAction()->isEnabled());

    window.FollowLink(QUrl(QStringLiteral("https://example.org/")));
    window.FollowLink(QUrl(QStringLiteral("gone.html")));
    EXPECT_EQ(window.Source(), Page("topic.html", QStringLiteral("part")));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});
    EXPECT_TRUE(window.StatusText().contains(QStringLiteral("gone.html")));

    window.BackAction()->trigger();
    EXPECT_EQ(window.Source(), Page("index.html"));
    EXPECT_TRUE(window.ForwardAction()->isEnabled());
    window.ForwardAction()->trigger();
    EXPECT_EQ(window.Source(), Page("topic.html", QStringLiteral("part")));

    window.ContentsAction()->trigger();
    EXPECT_EQ(window.Source(), Page("index.html"));
    EXPECT_FALSE(window.ShowPage(Page("gone.html")));
    EXPECT_EQ(window.Source(), Page("index.html"));
}

// Find selects each place of the text in turn, from the top again after the
// last, and says when the page has none.
TEST_F(HelpWindowTest, FindWalksThePlacesOfTheTextAndWraps)
{
    THelpWindow window;
    ASSERT_TRUE(window.ShowPage(Page("topic.html")));
    QTextCursor top = window.Browser()->textCursor();
    top.movePosition(QTextCursor::Start);
    window.Browser()->setTextCursor(top);

    QList<int> starts;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(window.FindNext(QStringLiteral("circular")));
        EXPECT_EQ(window.Browser()->textCursor().selectedText().toLower(), QStringLiteral("circular"));
        starts << window.Browser()->textCursor().selectionStart();
    }
    EXPECT_LT(starts[0], starts[1]);
    EXPECT_EQ(starts[2], starts[0]);

    EXPECT_FALSE(window.FindNext(QStringLiteral("von Mises")));
    EXPECT_TRUE(window.StatusText().contains(QStringLiteral("von Mises")));
}

// Escape closes the help window, from the page and from the Find box; while
// the window belongs to a modal dialog, the dialog stays open.
TEST_F(HelpWindowTest, EscapeClosesTheHelpWindow)
{
    InstallHelpWindow();
    struct TCase
    {
        const char *Name;
        bool BesideDialog;
        bool FromFind;
    };
    const TCase cases[] = {
        {"page", false, false},
        {"find box", false, true},
        {"page beside a modal dialog", true, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QDialog dialog;
        if (c.BesideDialog) {
            dialog.setModal(true);
            dialog.show();
        }
        ASSERT_TRUE(HelpService().ShowContext(700));
        THelpWindow *window = HelpWindow();
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window);
        QWidget *target = c.FromFind ? static_cast<QWidget *>(window->FindEdit()) : window->Browser();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(dialog.isVisible(), c.BesideDialog);
        dialog.hide();
    }
}
