/*
 * Holds the theme names and maps an application style number to an index into them. Reordering the
 * names means changing the map as well.
 */
#include "base/ProgramStrings.h"

const std::array<QString, ThemeCount> ThemeNames = {
    QStringLiteral("Office 2003 Blue"),    QStringLiteral("Office 2003 Silver"),
    QStringLiteral("Office 2003 Olive"),   QStringLiteral("Office 2003 Classic"),
    QStringLiteral("Office 2007 Luna"),    QStringLiteral("Office 2007 Obsidian"),
    QStringLiteral("Office 2007 Silver"),  QStringLiteral("Office 2010 Blue"),
    QStringLiteral("Office 2010 Silver"),  QStringLiteral("Office 2010 Black"),
    QStringLiteral("Windows XP"),          QStringLiteral("Whidbey"),
    QStringLiteral("Windows Vista"),       QStringLiteral("Windows 7"),
    QStringLiteral("Terminal"),
};

int StyleToThemeIndex(int style)
{
    // Indexed by style number; -1 marks the styles that fall to the default.
    static constexpr std::array<int, 16> Map = {0, 1, 2, 3, 4, 5, 10, 11, -1, 6, 12, 13, 14, 7, -1, 9};
    constexpr int DefaultTheme = 8;
    // The range tests come first, so Map is never read outside its bounds. Style 6 gives 10
    // (Windows XP), while style 8 holds -1 and gives 8.
    if (style < 0 || style >= static_cast<int>(Map.size()) || Map[static_cast<size_t>(style)] < 0)
        return DefaultTheme;
    return Map[static_cast<size_t>(style)];
}
