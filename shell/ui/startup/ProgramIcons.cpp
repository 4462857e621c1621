#include "startup/ProgramIcons.h"

#include <QApplication>
#include <QStandardPaths>

const QString FallbackIconTheme = QStringLiteral("Adwaita");

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/vexlor/vexlor.svg"));
}

void InstallProgramIcons()
{
    QApplication::setWindowIcon(ProgramIcon());
    // Without a desktop session Qt reports no theme, or only the bare
    // "hicolor" base theme, which holds no action icons.
    const QString hicolor = QStringLiteral("hicolor");
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == hicolor)
        QIcon::setThemeName(FallbackIconTheme);
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == hicolor)
        QIcon::setFallbackThemeName(FallbackIconTheme);
    // Platforms without a desktop theme (offscreen) search only the resources;
    // the themes live in the XDG data folders' "icons" (/usr/share/icons).
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList installed =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    for (const QString &folder : installed)
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
}
