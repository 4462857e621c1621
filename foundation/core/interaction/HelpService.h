#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens the program's help: local HTML pages chosen by context number, or
// says that help is not installed. The help folder's "contexts.txt" names
// the page of each context ("<number> <page>[#<anchor>]" a line, "#"
// comments); a context it does not name has the page "<context>.html", and
// the contents are "index.html".
//
// The pages go to the help viewer, the program's own help window, which the
// user interface installs at start; only outside addresses (and the pages,
// while no viewer is installed) go to the desktop's opener.
class THelpService
{
public:
    using TOpener = std::function<bool(const QUrl &)>;

    // The folder of the help pages; by default "share/vexlor/help" beside the
    // program's folder or under the install prefix, whichever exists.
    QString HelpFolder() const;
    void SetHelpFolder(const QString &folder);
    // Shows a help page with its anchor; none: the desktop's opener shows it.
    void SetViewer(TOpener viewer);
    bool HasViewer() const { return bool(m_viewer); }
    // Opens an address on the desktop; by default the desktop program below
    // (tests record instead).
    void SetOpener(TOpener opener);
    // The program that opens an address on the desktop ("xdg-open"); it is
    // started without a shell, the address its only argument.
    QString DesktopProgram() const { return m_desktopProgram; }
    void SetDesktopProgram(const QString &program) { m_desktopProgram = program; }

    // The help is installed: its contents page exists.
    bool IsInstalled() const;
    // The page file of a context number (0 or less: the contents page).
    QString PageFor(int context) const;
    // The address of that page, with the anchor the contexts list gives.
    QUrl UrlFor(int context) const;
    // The address of the contents page.
    QUrl ContentsUrl() const { return UrlFor(0); }
    // Opens the page of context; when it does not exist, shows "Help is not
    // installed." and answers false.
    bool ShowContext(int context);
    bool ShowContents() { return ShowContext(0); }
    // Opens a web address on the desktop; when no browser opens it, whether
    // the opener does not start or ends in failure, says so with the address,
    // so that the user can visit it another way.
    bool ShowWebPage(const QUrl &url);

private:
    // The page (and anchor) that contexts.txt gives for context; empty when none.
    QString MappedPage(int context) const;
    // Hands url to the desktop program; a failure, at once or when it ends,
    // is told with the address.
    bool OpenOnDesktop(const QUrl &url);

    QString m_folder;
    TOpener m_viewer;
    TOpener m_opener;
    QString m_desktopProgram = QStringLiteral("xdg-open");
};

// The file naming the pages of the help contexts, in the help folder.
inline constexpr char HelpContextsFile[] = "contexts.txt";

THelpService &HelpService();

// What the user is told when no browser opens url: the address on a line of
// its own, the message's last.
QString NoBrowserMessage(const QUrl &url);
