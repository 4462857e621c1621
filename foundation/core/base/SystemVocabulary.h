#pragma once

#include <QString>

#include <array>

// Small fixed tables shared across the system.

// The optional warnings a user can switch off with a show-again box: the key is
// the value name under section "Dialogs" of the settings store
// (SettingsNames::DialogsSection), the caption is
// what the preferences dialog lists.
inline constexpr int WarningCount = 8;
extern const std::array<QString, WarningCount> WarningKeys;
extern const std::array<QString, WarningCount> WarningCaptions;

// Index of each warning in the two tables above.
enum TWarningIndex {
    wiTypeConvCompat = 0,
    wiTypeConvMissing = 1,
    wiFreqEditWarning = 2,
    wiDesktopNotSaved = 3,
    wiConsolidateVer1 = 4,
    wiMaxPreview = 5,
    wiCloseWinWarn = 6,
    wiSuggestVarType = 7,
};

extern const std::array<QString, 3> DistributionNames;

// The kinds of result page, 0..11.
inline constexpr int ResultKindCount = 12;
extern const std::array<QString, ResultKindCount> ResultKindNames;
// The name of a result kind; raises ERangeError outside 0..11.
QString GetResultKindName(int kind);
