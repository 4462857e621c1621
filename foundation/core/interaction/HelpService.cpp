#include "interaction/HelpService.h"

#include "interaction/MessageDialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {
inline constexpr char ContentsPage[] = "index.html";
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
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vexlor/help"));
}

void THelpService::SetHelpFolder(const QString &folder)
{
    m_folder = folder;
}

void THelpService::SetOpener(TOpener opener)
{
    m_opener = std::move(opener);
}

QString THelpService::PageFor(int context) const
{
    const QString name = context > 0 ? QString::number(context) + QStringLiteral(".html")
                                     : QString::fromLatin1(ContentsPage);
    return QDir(HelpFolder()).filePath(name);
}

bool THelpService::ShowContext(int context)
{
    const QString page = PageFor(context);
    if (!QFileInfo(page).isFile()) {
        ShowInfoMessage(QCoreApplication::translate("THelpService", "Help is not installed."));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
    return m_opener ? m_opener(url) : QDesktopServices::openUrl(url);
}

bool THelpService::ShowWebPage(const QUrl &url)
{
    if (m_opener ? m_opener(url) : QDesktopServices::openUrl(url))
        return true;
    ShowInfoMessage(QCoreApplication::translate("THelpService",
                                                "No web browser could be opened.\r\n\r\nPlease visit %1 in a web "
                                                "browser.")
                        .arg(url.toString()));
    return false;
}
