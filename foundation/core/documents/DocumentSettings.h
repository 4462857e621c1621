#pragma once

#include "values/DRVFont.h"

#include <QString>
#include <QStringList>

// Settings of a document window class, kept in section "WindowsInfo" under
// value names that begin with the class's settings key K: K itself holds the
// placement, K + one of the suffixes below the rest.
namespace DocumentKeys {
inline const QString Decimals = QStringLiteral("_Deci");
inline const QString Printer = QStringLiteral("_Printer");
inline const QString PageMargins = QStringLiteral("_PageMarg");
inline const QString PrintBorder = QStringLiteral("_PrintBorder");
inline const QString Font = QStringLiteral("_Font");
// Root value of the window colour.
inline const QString ThemeColor = QStringLiteral("ThemeColor");
// "WindowsInfo" value of the page setup dialog's unit choice.
inline const QString UseCentimetres = QStringLiteral("UseCent");
} // namespace DocumentKeys

// Longest settings key of a window class.
inline constexpr int MaxSettingsKeyLength = 80;
// Decimals of a window class with none stored.
inline constexpr int DefaultDecimals = 3;

// Raised while a desktop is restored: document windows then neither load
// their stored settings on show nor save placement or printer as they change.
extern bool DesktopLoading;
// Raised while a desktop file is written (the frame then leaves the recent-
// file list alone).
extern bool DesktopSaving;

// The printer a window class last used: "index,name".
struct TStoredPrinter
{
    // -1: the default printer.
    int Index = -1;
    QString Name;
};

// Reads the "_Printer" text: the index is the integer before the first comma
// and the name the rest. An empty text or an index that is not an integer
// means the default printer, and so does every negative index (not only -1),
// so that no negative index can reach the printer list.
TStoredPrinter ParseStoredPrinter(const QString &Text);
QString StoredPrinterText(int Index, const QString &Name);

// The printer to select for a stored one among the installed Names with the
// default at DefaultIndex: the default for index -1 and for an index beyond
// the list; the stored index when its printer still bears the stored name
// (case-sensitive); otherwise the first printer of that name, or the default
// when none has it.
int ChooseStoredPrinter(const TStoredPrinter &Stored, const QStringList &Names, int DefaultIndex);

// "_Font" text: name, size in points and style number (bold 1, italic 2,
// underline 4, strike-out 8), joined by commas.
QString FontSettingText(const TDRVFont &Font);
// Applies a "_Font" text: name := first item, size := second (10 when not an
// integer), style := third (0 when not an integer); an empty text leaves the
// font untouched.
void ApplyFontSetting(const QString &Text, TDRVFont &Font);
