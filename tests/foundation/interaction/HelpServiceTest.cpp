#include "interaction/HelpLinks.h"
#include "interaction/HelpService.h"

#include "ScriptedUserInterface.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A help tree of two pages, the second named for a context with an anchor.
class HelpServiceTest : public ::testing::Test
{
protected:
    HelpServiceTest()
    {
        folder.writeFile("index.html", "<html><a href=\"topic.html#part\">topic</a></html>");
        folder.writeFile("topic.html", "<html><h2 id=\"part\">Part</h2></html>");
        folder.writeFile("style.css", "body {}");
        folder.writeFile("contexts.txt", "# pages\n700 topic.html#part\n");
        HelpService().SetHelpFolder(folder.path());
    }
    ~HelpServiceTest() override
    {
        HelpService().SetHelpFolder(QString());
        HelpService().SetViewer(nullptr);
        HelpService().SetOpener(nullptr);
        HelpService().SetDesktopProgram(QStringLiteral("xdg-open"));
    }

    // Runs events until every desktop opener the service started has ended.
    static void WaitForOpeners()
    {
        const QDeadlineTimer deadline(30000);
        while (!QCoreApplication::instance()->findChildren<QProcess *>().isEmpty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QThread::msleep(10);
        }
    }

    TScriptedHost host;
    TTempFolder folder;
};

} // namespace

// Help pages go to the program's viewer at their anchor, outside addresses
// to the desktop; neither goes the other way.
TEST_F(HelpServiceTest, PagesGoToTheViewerAndOutsideAddressesToTheDesktop)
{
    QList<QUrl> viewed, opened;
    HelpService().SetViewer([&](const QUrl &url) {
        viewed << url;
        return true;
    });
    HelpService().SetOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });

    EXPECT_TRUE(HelpService().ShowContext(700));
    EXPECT_TRUE(HelpService().ShowContents());
    const QUrl web(QStringLiteral("https://example.org/vexlor"));
    EXPECT_TRUE(HelpService().ShowWebPage(web));

    QUrl topic = QUrl::fromLocalFile(folder.filePath("topic.html"));
    topic.setFragment(QStringLiteral("part"));
    EXPECT_EQ(viewed, (QList<QUrl>{topic, QUrl::fromLocalFile(folder.filePath("index.html"))}));
    EXPECT_EQ(opened, QList<QUrl>{web});
    EXPECT_TRUE(host.ui().messageTexts().isEmpty());
}

// An outside address the desktop cannot open is told to the user, whether
// the opener does not start or starts and ends in failure (xdg-open without
// a browser); an opener that succeeds says nothing.
TEST_F(HelpServiceTest, AnAddressNoBrowserOpensIsToldToTheUser)
{
    const QUrl web(QStringLiteral("https://example.org/vexlor"));
    // The address on a line of its own, the message's last.
    const QString told = QStringLiteral("No web browser could be opened.\r\n\r\nPlease visit this address in a "
                                        "web browser:\r\nhttps://example.org/vexlor");
    struct Case
    {
        const char *name;
        QString program;
        bool started;
        bool toldAddress;
    };
    const Case cases[] = {
        {"opener ends in failure", QStringLiteral("false"), true, true},
        {"opener does not start", folder.filePath("no-such-opener"), false, true},
        {"opener succeeds", QStringLiteral("true"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.ui().clearMessages();
        HelpService().SetDesktopProgram(c.program);
        EXPECT_EQ(HelpService().ShowWebPage(web), c.started);
        WaitForOpeners();
        EXPECT_EQ(host.ui().messageTexts(), c.toldAddress ? QStringList{told} : QStringList{});
    }
}

// The links of a page: other pages and anchors stay in the help, web and
// mail addresses go outside, anything else (a missing page, a style sheet,
// another scheme) leads nowhere.
TEST_F(HelpServiceTest, LinksOfAPageResolveToPagesOutsideAddressesOrNothing)
{
    const QUrl index = QUrl::fromLocalFile(folder.filePath("index.html"));
    auto page = [&](const char *name, const char *anchor) {
        QUrl url = QUrl::fromLocalFile(folder.filePath(QString::fromLatin1(name)));
        if (*anchor)
            url.setFragment(QString::fromLatin1(anchor));
        return url;
    };
    struct Case
    {
        const char *link;
        THelpLinkKind kind;
        QUrl url;
    };
    const Case cases[] = {
        {"topic.html", THelpLinkKind::Page, page("topic.html", "")},
        {"topic.html#part", THelpLinkKind::Page, page("topic.html", "part")},
        {"#top", THelpLinkKind::Page, page("index.html", "top")},
        {"https://example.org/a#b", THelpLinkKind::Outside, QUrl(QStringLiteral("https://example.org/a#b"))},
        {"mailto:help@example.org", THelpLinkKind::Outside, QUrl(QStringLiteral("mailto:help@example.org"))},
        {"missing.html", THelpLinkKind::Missing, page("missing.html", "")},
        {"style.css", THelpLinkKind::Missing, page("style.css", "")},
        {"javascript:alert(1)", THelpLinkKind::Missing, QUrl(QStringLiteral("javascript:alert(1)"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const THelpLink link = ResolveHelpLink(index, QUrl(QString::fromLatin1(c.link)));
        EXPECT_EQ(link.Kind, c.kind);
        EXPECT_EQ(link.Url, c.url);
    }
}
