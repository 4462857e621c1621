/*
 * Resolves a help link against its page and sorts it by scheme first, then by whether a local HTML
 * file exists.
 */
#include "interaction/HelpLinks.h"

#include <QFileInfo>
#include <QStringList>

namespace {

bool IsOutsideScheme(const QString &scheme)
{
    static const QStringList outside{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                     QStringLiteral("ftp")};
    return outside.contains(scheme, Qt::CaseInsensitive);
}

bool IsHtmlFile(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    return info.isFile() && (suffix == QStringLiteral("html") || suffix == QStringLiteral("htm"));
}

} // namespace

THelpLink ResolveHelpLink(const QUrl &current, const QUrl &link)
{
    // An anchor alone, such as "#top", is relative too and resolves to the current page.
    const QUrl url = link.isRelative() ? current.resolved(link) : link;
    if (IsOutsideScheme(url.scheme()))
        return {THelpLinkKind::Outside, url};
    // toLocalFile leaves the anchor out, so "a.html#top" is tested as "a.html".
    if (url.isLocalFile() && IsHtmlFile(url.toLocalFile()))
        return {THelpLinkKind::Page, url};
    return {THelpLinkKind::Missing, url};
}
