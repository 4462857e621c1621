#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens the program's help: local HTML pages named by context number
// ("<context>.html" in the help folder, "index.html" for the contents), or
// says that help is not installed.
class THelpService
{
public:
    using TOpener = std::function<bool(const QUrl &)>;

    // The folder of the help pages; by default "share/vexlor/help" beside the
    // program's folder.
    QString HelpFolder() const;
    void SetHelpFolder(const QString &folder);
    // Opens a page; by default the desktop's browser (tests record instead).
    void SetOpener(TOpener opener);

    // The page of a context number (0 or less: the contents page).
    QString PageFor(int context) const;
    // Opens the page of context; when it does not exist, shows "Help is not
    // installed." and answers false.
    bool ShowContext(int context);
    bool ShowContents() { return ShowContext(0); }
    // Opens a web address in the browser; when none opens it, says so with
    // the address, so that the user can visit it another way.
    bool ShowWebPage(const QUrl &url);

private:
    QString m_folder;
    TOpener m_opener;
};

THelpService &HelpService();
