#include "interaction/HelpService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString HelpTree = QStringLiteral(VEX_SOURCE_DIR "/share/vexlor/help");

QString ReadText(const QString &File)
{
    QFile file(File);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every help context the program's sources name, with the file that names
// it: the named constants of the help contexts (dialogs' pages, windows'
// F1, the first start, the controls), and the numbers given directly to
// SetHelpContext, SetTag and ShowContext.
std::map<int, QString> ContextsInSources()
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"re(constexpr\s+int\s+\w*Help\w*\s*=\s*(\d+)\s*;)re")),
        QRegularExpression(QStringLiteral(R"re(SetHelpContext\(\s*[^,()]+,\s*(\d+)\s*\))re")),
        QRegularExpression(QStringLiteral(R"re(\b(?:SetTag|ShowContext)\(\s*(\d+)\s*\))re")),
    };
    std::map<int, QString> found;
    for (const char *folder : {"foundation", "datamodel", "stats", "sheets", "charts", "shell"}) {
        QDirIterator it(QStringLiteral(VEX_SOURCE_DIR "/") + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString text = ReadText(file);
            for (const QRegularExpression &pattern : patterns)
                for (const QRegularExpressionMatch &m : pattern.globalMatch(text))
                    found.emplace(m.captured(1).toInt(), QDir(QStringLiteral(VEX_SOURCE_DIR)).relativeFilePath(file));
        }
    }
    return found;
}

// The ids a page defines, for its anchors.
QSet<QString> IdsOf(const QString &Text)
{
    static const QRegularExpression id(QStringLiteral(R"re(\bid="([^"]+)")re"));
    QSet<QString> ids;
    for (const QRegularExpressionMatch &m : id.globalMatch(Text))
        ids.insert(m.captured(1));
    return ids;
}

QStringList HelpPageFiles()
{
    QStringList pages;
    QDirIterator it(HelpTree, {"*.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    return pages;
}

class HelpPages : public ::testing::Test
{
protected:
    HelpPages() { HelpService().SetHelpFolder(HelpTree); }
    ~HelpPages() override { HelpService().SetHelpFolder(QString()); }
};

} // namespace

// Every help context of the sources opens a page of the help tree, at an
// anchor the page has; the scan itself must see the contexts it is known to
// hold, so that a broken pattern cannot pass by finding nothing.
TEST_F(HelpPages, EveryContextInTheSourcesHasItsPage)
{
    const std::map<int, QString> contexts = ContextsInSources();
    // The first start, the frame's F1, the Stats dialog, a graph dialog's page
    // and a sheet dialog's Help button.
    for (int known : {2, 65004, 601, 266001, 46000})
        EXPECT_TRUE(contexts.count(known)) << known;
    EXPECT_GE(contexts.size(), 40u);

    ASSERT_TRUE(HelpService().IsInstalled());
    for (const auto &[context, file] : contexts) {
        SCOPED_TRACE(QStringLiteral("context %1 of %2").arg(context).arg(file).toStdString());
        const QString page = HelpService().PageFor(context);
        ASSERT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
        const QString anchor = HelpService().UrlFor(context).fragment();
        if (!anchor.isEmpty()) {
            EXPECT_TRUE(IdsOf(ReadText(page)).contains(anchor)) << anchor.toStdString();
        }
    }
}

// The first start greets a new user with the getting-started page, not with
// the contents.
TEST_F(HelpPages, FirstStartOpensTheGettingStartedPage)
{
    // shell/ui/frame/VexFrame.cpp: FirstRunHelpContext.
    EXPECT_EQ(QFileInfo(HelpService().PageFor(2)).fileName(), QStringLiteral("getting-started.html"));
    QUrl opened;
    HelpService().SetOpener([&](const QUrl &Url) {
        opened = Url;
        return true;
    });
    EXPECT_TRUE(HelpService().ShowContext(2));
    HelpService().SetOpener({});
    EXPECT_TRUE(opened.isLocalFile());
    EXPECT_EQ(QFileInfo(opened.toLocalFile()).fileName(), QStringLiteral("getting-started.html"));
}

// Every link and image inside the pages resolves to a file of the tree and
// an anchor it has; the pages use no script, and each is reachable from the
// contents page.
TEST_F(HelpPages, EveryLinkResolvesAndEveryPageIsReachable)
{
    static const QRegularExpression link(QStringLiteral(R"re(\b(?:href|src)="([^"]*)")re"));
    const QStringList pages = HelpPageFiles();
    ASSERT_GE(pages.size(), 30);
    QSet<QString> linked;
    for (const QString &page : pages) {
        SCOPED_TRACE(QFileInfo(page).fileName().toStdString());
        const QString text = ReadText(page);
        EXPECT_FALSE(text.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        EXPECT_TRUE(text.startsWith(QStringLiteral("<!DOCTYPE html>")));
        for (const QRegularExpressionMatch &m : link.globalMatch(text)) {
            const QString target = m.captured(1);
            if (target.startsWith(QStringLiteral("https://")) || target.startsWith(QStringLiteral("http://")))
                continue;
            SCOPED_TRACE(target.toStdString());
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            const QString anchor = target.section(QLatin1Char('#'), 1);
            const QString path = file.isEmpty() ? page : QFileInfo(page).dir().absoluteFilePath(file);
            ASSERT_TRUE(QFileInfo(path).isFile());
            linked.insert(QFileInfo(path).canonicalFilePath());
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(IdsOf(ReadText(path)).contains(anchor));
            }
        }
    }
    // Reachable from the contents: every page is linked from some page, and
    // the contents page lists them all.
    const QString index = ReadText(QDir(HelpTree).filePath(QStringLiteral("index.html")));
    for (const QString &page : pages) {
        const QString name = QFileInfo(page).fileName();
        if (name != QStringLiteral("index.html")) {
            EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1\"").arg(name))) << name.toStdString();
        }
    }
}

// The pages of the analyses and of the graphs give their formulas and name
// their sources, each source a work the references page lists.
TEST_F(HelpPages, AnalysisAndGraphPagesNameTheirFormulasAndSources)
{
    static const QRegularExpression source(QStringLiteral(R"re(<p class="source">(.*?)</p>)re"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString references = ReadText(QDir(HelpTree).filePath(QStringLiteral("references.html")));
    for (const char *name : {"basic-statistics.html", "one-sample-tests.html", "multisample-tests.html",
                             "correlations.html", "second-order.html", "histograms.html",
                             "two-variable-histograms.html", "circular-linear-plots.html", "raw-data-plots.html",
                             "distribution-plots.html", "two-sample-plots.html"}) {
        SCOPED_TRACE(name);
        const QString text = ReadText(QDir(HelpTree).filePath(QLatin1String(name)));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("class=\"formula\"")));
        int sources = 0;
        for (const QRegularExpressionMatch &m : source.globalMatch(text)) {
            ++sources;
            // The first author of each work cited, as the references list it.
            QString works = m.captured(1);
            works.replace(QRegularExpression(QStringLiteral("&[a-z]+;")), QStringLiteral(" "));
            for (const QString &work : works.split(QLatin1Char(';'))) {
                const QString author = work.simplified().section(QLatin1Char(' '), 0, 0);
                EXPECT_TRUE(references.contains(author + QLatin1Char(','))) << work.toStdString();
            }
        }
        EXPECT_GT(sources, 0);
    }
}
