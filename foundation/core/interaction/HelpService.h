#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens the program's help: local HTML pages chosen by context number, or
// says that help is not installed. The help folder's "contexts.txt" names
// the page of each context ("<number> <page>[#<anchor>]" a line, "#"
// comments); a context it does not name has the page "<context>.html", and
// the contents are "index.html".
class THelpService
{
public:
    using TOpener = std::function<bool(const QUrl &)>;

    // The folder of the help pages; by default "share/vexlor/help" beside the
    // program's folder or under the install prefix, whichever exists.
    QString HelpFolder() const;
    void SetHelpFolder(const QString &folder);
    // Opens a page; by default the desktop's browser (tests record instead).
    void SetOpener(TOpener opener);

    // The help is installed: its contents page exists.
    bool IsInstalled() const;
    // The page file of a context number (0 or less: the contents page).
    QString PageFor(int context) const;
    // The address of that page, with the anchor the contexts list gives.
    QUrl UrlFor(int context) const;
    // Opens the page of context; when it does not exist, shows "Help is not
    // installed." and answers false.
    bool ShowContext(int context);
    bool ShowContents() { return ShowContext(0); }
    // Opens a web address in the browser; when none opens it, says so with
    // the address, so that the user can visit it another way.
    bool ShowWebPage(const QUrl &url);

private:
    // The page (and anchor) that contexts.txt gives for context; empty when none.
    QString MappedPage(int context) const;

    QString m_folder;
    TOpener m_opener;
};

// The file naming the pages of the help contexts, in the help folder.
inline constexpr char HelpContextsFile[] = "contexts.txt";

THelpService &HelpService();
