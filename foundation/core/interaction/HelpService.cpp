#include "interaction/HelpService.h"

#include "interaction/MessageDialogs.h"
#include "storage/ProgramData.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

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
    return ProgramDataFolder(QStringLiteral("help"));
}

void THelpService::SetHelpFolder(const QString &folder)
{
    m_folder = folder;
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
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    const QString wanted = QString::number(context);
    while (!in.atEnd()) {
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
    return QDir(HelpFolder()).filePath(name.section(QLatin1Char('#'), 0, 0));
}

QUrl THelpService::UrlFor(int context) const
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(PageFor(context)).absoluteFilePath());
    const QString anchor = context > 0 ? MappedPage(context).section(QLatin1Char('#'), 1) : QString();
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
