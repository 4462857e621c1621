#pragma once

#include <QString>

#include <array>

// Program-wide start-up strings.
inline const QString VersionText = QStringLiteral("Version 4.02");
// The system's file filter text, "|"-separated pairs of caption and pattern.
inline const QString DataFileFilter =
    QStringLiteral("Data files (*.vex)|*.vex|Desktop files (*.vdk)|*.vdk|All files (*.*)|*.*");
inline const QString ProductName = QStringLiteral("Vexlor");

// The theme names, in the order of the preferences dialog's combo.
inline constexpr int ThemeCount = 15;
extern const std::array<QString, ThemeCount> ThemeNames;

// The ThemeNames index of an application style numbered 0..15 (Office 2003
// Blue, Silver, Olive, Classic, Office 2007 Luna, Obsidian, Windows XP, Whidbey,
// Custom, Office 2007 Silver, Windows Vista, Windows 7, Terminal, Office 2010
// Blue, Silver, Black); the custom style and any unknown number give 8.
int StyleToThemeIndex(int style);
