#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TDRVIniFile;
struct FormatSettings;

// Values of the update check, kept in the section the caller names (the
// program passes "Vexlor").
namespace UpdateKeys {
inline const QString Section = QStringLiteral("Vexlor");
// Date of the last check, ISO 8601 ("2026-12-17").
inline const QString LastUpdateCheck = QStringLiteral("LastUpdateCheck");
// Index into UpdateFrequencyNames (default 1, "Monthly").
inline const QString UpdateCheckFreq = QStringLiteral("UpdateCheckFreq");
// The next due check asks the user first (default true).
inline const QString FirstUpdateCheck = QStringLiteral("FirstUpdateCheck");
// Where the update information, the maker's download page and the public key
// of the installers' signatures come from; compiled-in defaults below.
inline const QString UpdateInfoAddress = QStringLiteral("UpdateInfoAddress");
inline const QString DownloadPageAddress = QStringLiteral("DownloadPageAddress");
inline const QString UpdatePublicKey = QStringLiteral("UpdatePublicKey");
} // namespace UpdateKeys

namespace UpdateDefaults {
inline constexpr int CheckFreq = 1;
inline const QString InfoAddress = QStringLiteral("https://www.dravikon.com/vexlor/update.txt");
inline const QString DownloadPage = QStringLiteral("https://www.dravikon.com/vexlor/download.html");
// The maker's Ed25519 public key (SubjectPublicKeyInfo, base64 of the DER).
inline const QString PublicKey = QStringLiteral("MCowBQYDK2VwAyEAholh6dVdw1QFUPi76uzhRFyuqiM8GslWEiZdhqKKB9s=");
} // namespace UpdateDefaults

// "Weekly", "Monthly", "Quarterly", "Yearly", "Never".
extern const QStringList UpdateFrequencyNames;
// The period of a frequency index in days; 0 for "Never" and any other value.
int UpdateCheckPeriodDays(int Freq);

// "UpdateCheckFreq"; its default also for a text that is not a number.
int ReadCheckFreq(const TDRVIniFile &Store, const QString &Section);

// The stored value or its compiled-in default (also for an empty value).
QString UpdateInfoAddress(const TDRVIniFile &Store, const QString &Section);
QString DownloadPageAddress(const TDRVIniFile &Store, const QString &Section);
QString UpdatePublicKey(const TDRVIniFile &Store, const QString &Section);

// Reads a stored date: ISO 8601 first, then the short date of Format (a
// settings file may hold either form); an invalid date when neither reads it.
QDate ReadCheckDate(const QString &Text, const FormatSettings &Format);
void WriteCheckDate(TDRVIniFile &Store, const QString &Section, const QDate &Date);

// What the start-up check does.
enum class TStartupCheck {
    FirstStart, // nothing stored yet: the date was written, no check
    NotDue,     // the period has not passed (or checks are off)
    Ask,        // the first due check: ask the user before checking
    Check,      // a due check: fetch silently
};

// Decides the start-up check on Today and makes its writes: the first start
// writes Today and "FirstUpdateCheck" true; an unreadable date is rewritten
// as Today (so the period starts again instead of never ending); the first
// due check sets "FirstUpdateCheck" false. A check is due when more whole
// days than the period lie between the last check and Today.
TStartupCheck PlanStartupCheck(TDRVIniFile &Store, const QString &Section, const QDate &Today,
                               const FormatSettings &Format);
