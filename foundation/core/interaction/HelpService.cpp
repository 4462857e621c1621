/*
 * Maps a help context number to a local page and hands its address to the viewer, the opener or
 * the desktop program, in that order of preference. ShowContext checks that the page file exists
 * before it builds the address. Web addresses skip the viewer. The contexts list is read anew at
 * each lookup, so a changed help folder or list takes effect without a restart.
 */
#include "interaction/HelpService.h"

#include "interaction/CommandGuard.h"
#include "interaction/MessageDialogs.h"
#include "storage/ProgramData.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

namespace {
inline constexpr char ContentsPage[] = "index.html";

void TellAddress(const QUrl &url)
{
    ShowInfoMessage(NoBrowserMessage(url));
}
} // namespace

QString NoBrowserMessage(const QUrl &url)
{
    // The address stands on a line of its own, which the message box keeps
    // whole: broken after "https://", it could not be copied or read at once.
    return QCoreApplication::translate("THelpService",
                                       "No web browser could be opened.\r\n\r\nPlease visit this address in a web "
                                       "browser:\r\n%1")
        .arg(url.toString());
}

THelpService &HelpService()
{
    static THelpService service;
    return service;
}

QString THelpService::HelpFolder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    return ProgramDataFolder(QStringLiteral("help"));
}

void THelpService::SetHelpFolder(const QString &folder)
{
    m_folder = folder;
}

void THelpService::SetViewer(TOpener viewer)
{
    m_viewer = std::move(viewer);
}

void THelpService::SetOpener(TOpener opener)
{
    m_opener = std::move(opener);
}

bool THelpService::IsInstalled() const
{
    return QFileInfo(QDir(HelpFolder()).filePath(QString::fromLatin1(ContentsPage))).isFile();
}

QString THelpService::MappedPage(int context) const
{
    QFile file(QDir(HelpFolder()).filePath(QString::fromLatin1(HelpContextsFile)));
    // A list that cannot be opened counts as one without entries, and PageFor falls back to the
    // numbered page.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    // Numbers are compared as text: a line starting "012" does not match context 12.
    const QString wanted = QString::number(context);
    while (!in.atEnd()) {
        // For "12   print.html#margins" the fields are "12" and "print.html#margins". A comment
        // line starting with "#" never matches, as its first field is no number. The first
        // matching line wins.
        const QStringList fields = in.readLine().simplified().split(QLatin1Char(' '));
        if (fields.size() >= 2 && fields[0] == wanted)
            return fields[1];
    }
    return {};
}

QString THelpService::PageFor(int context) const
{
    QString name = context > 0 ? MappedPage(context) : QString();
    if (name.isEmpty())
        name = context > 0 ? QString::number(context) + QStringLiteral(".html") : QString::fromLatin1(ContentsPage);
    // The anchor is cut off because callers test this path as a file: "print.html#margins" gives
    // "print.html". UrlFor puts the anchor back.
    return QDir(HelpFolder()).filePath(name.section(QLatin1Char('#'), 0, 0));
}

QUrl THelpService::UrlFor(int context) const
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(PageFor(context)).absoluteFilePath());
    const QString anchor = context > 0 ? MappedPage(context).section(QLatin1Char('#'), 1) : QString();
    // Set as a fragment, not as part of the path, where "#" would be encoded as a file name
    // character.
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

bool THelpService::ShowContext(int context)
{
    if (!QFileInfo(PageFor(context)).isFile()) {
        ShowInfoMessage(QCoreApplication::translate("THelpService", "Help is not installed."));
        return false;
    }
    const QUrl url = UrlFor(context);
    if (m_viewer)
        return m_viewer(url);
    return m_opener ? m_opener(url) : OpenOnDesktop(url);
}

bool THelpService::ShowWebPage(const QUrl &url)
{
    // OpenOnDesktop tells the user about a failure itself; returning here avoids a second message.
    // An installed opener only answers false, so the message for it follows below.
    if (!m_opener)
        return OpenOnDesktop(url);
    if (m_opener(url))
        return true;
    TellAddress(url);
    return false;
}

bool THelpService::OpenOnDesktop(const QUrl &url)
{
    // The opener starting is not enough: xdg-open starts without a browser
    // to hand the address to and then ends in failure, so its end is watched.
    // Owned by the application until it ends.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(m_desktopProgram);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The url is captured by value since this runs after the function has returned. It is called
    // from Qt's event dispatch, hence RunCommand around the message.
    QObject::connect(process, &QProcess::finished, process, [process, url](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0)
            RunCommand([&] { TellAddress(url); });
    });
    process->start();
    // A process that fails to start does not emit finished, so the handler above cannot free it or
    // tell the user; both happen here.
    if (!process->waitForStarted()) {
        delete process;
        TellAddress(url);
        return false;
    }
    // True means only that the program started; a later failure reaches the user through the
    // finished handler.
    return true;
}
