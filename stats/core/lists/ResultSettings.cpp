/*
 * Reads two display choices from the application settings and falls back to a default when there
 * is no store or a stored value does not convert. Nothing is cached, so a caller that needs one
 * steady value must keep it.
 */
#include "lists/ResultSettings.h"

#include "base/VexExceptions.h"
#include "documents/DocumentSettings.h"
#include "settings/AppSettings.h"

#include <QString>

namespace {

const QString ResultsWinKey = QStringLiteral("TResultsWin");
const QString ShowSecondsSuffix = QStringLiteral("ShowSeconds");

} // namespace

int ResultDecimals()
{
    const TDRVIniFile *settings = AppSettings();
    if (!settings)
        return DefaultDecimals;
    try {
        return settings->ReadInteger(SettingsNames::WindowsInfoSection, ResultsWinKey + DocumentKeys::Decimals,
                                     DefaultDecimals);
    } catch (const EConvertError &) {
        // A damaged value must not keep results from being shown.
        return DefaultDecimals;
    }
}

bool ResultShowSeconds()
{
    const TDRVIniFile *settings = AppSettings();
    if (!settings)
        return false;
    try {
        return settings->ReadBool(SettingsNames::WindowsInfoSection, ResultsWinKey + ShowSecondsSuffix, false);
    } catch (const EConvertError &) {
        // An unreadable value counts as the default, off, so that the exception does not reach the
        // caller.
        return false;
    }
}
