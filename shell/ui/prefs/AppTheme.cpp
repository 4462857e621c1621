/*
 * Applies a theme to the styler module, the Qt style and the palette, and then settles the stored
 * theme colour, which depends on whether VexPreferences is set.
 */
#include "prefs/AppTheme.h"

#include "prefs/ThemePresets.h"

#include "base/ProgramStrings.h"
#include "prefs/AppStyler.h"
#include "prefs/GlobalPrefs.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

TVexPreferences *VexPreferences = nullptr;

void SetAppTheme(int Index)
{
    if (IsThemeIndex(Index)) {
        if (TAppStylerModule *module = AppStylerModule())
            module->AdvAppStyler1->SetStyle(ThemeIndexToStyle(Index));
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            // Fusion is set only once; later theme changes need just the new palette.
            if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
                QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(ThemePalette(Index));
        }
    }
    TGlobalPrefs *prefs = GlobalPrefs();
    if (!prefs)
        return;
    if (VexPreferences) {
        // The colour follows the style really in force, so an invalid Index yields the current
        // theme's colour.
        const TTMSStyle style = AppStylerModule() ? AppStylerModule()->AdvAppStyler1->Style() : ThemeIndexToStyle(Index);
        prefs->SetThemeColor(ThemeColorTo(StyleToThemeIndex(style)));
    } else {
        prefs->SetThemeColor(prefs->GetThemeColor());
    }
}
