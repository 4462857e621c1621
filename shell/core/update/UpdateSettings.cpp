/*
 * Reads the update settings from the store and decides at program start whether a check is due.
 * PlanStartupCheck is the centre: it combines the stored date, the period behind the frequency
 * index and the ask-first flag into one answer, and writes back what the next start needs. It
 * stores no date for Ask or Check, so a check stays due on later starts until WriteCheckDate
 * records a new one.
 */
#include "update/UpdateSettings.h"

#include "base/VexExceptions.h"
#include "settings/DRVIniFile.h"
#include "values/FormatSettings.h"

// The position is the stored index, and UpdateCheckPeriodDays maps the same positions to days, so
// the order must change in both together.
const QStringList UpdateFrequencyNames = {
    QStringLiteral("Weekly"), QStringLiteral("Monthly"), QStringLiteral("Quarterly"),
    QStringLiteral("Yearly"), QStringLiteral("Never"),
};

int UpdateCheckPeriodDays(int Freq)
{
    switch (Freq) {
    case 0: return 7;
    case 1: return 30;
    case 2: return 91;
    case 3: return 365;
    default: return 0;
    }
}

namespace {

QString ReadOr(const TDRVIniFile &Store, const QString &Section, const QString &Key, const QString &Default)
{
    // A value of blanks alone counts as empty, and a stored value comes back without its outer
    // blanks.
    const QString value = Store.ReadString(Section, Key, QString()).trimmed();
    return value.isEmpty() ? Default : value;
}

} // namespace

int ReadCheckFreq(const TDRVIniFile &Store, const QString &Section)
{
    try {
        // A number outside the list, such as 9, is returned as it is; UpdateCheckPeriodDays turns
        // it into 0, which means no checks.
        return Store.ReadInteger(Section, UpdateKeys::UpdateCheckFreq, UpdateDefaults::CheckFreq);
    } catch (const EConvertError &) {
        return UpdateDefaults::CheckFreq;
    }
}

QString UpdateInfoAddress(const TDRVIniFile &Store, const QString &Section)
{
    return ReadOr(Store, Section, UpdateKeys::UpdateInfoAddress, UpdateDefaults::InfoAddress);
}

QString DownloadPageAddress(const TDRVIniFile &Store, const QString &Section)
{
    return ReadOr(Store, Section, UpdateKeys::DownloadPageAddress, UpdateDefaults::DownloadPage);
}

QString UpdatePublicKey(const TDRVIniFile &Store, const QString &Section)
{
    return ReadOr(Store, Section, UpdateKeys::UpdatePublicKey, UpdateDefaults::PublicKey);
}

QDate ReadCheckDate(const QString &Text, const FormatSettings &Format)
{
    const QString text = Text.trimmed();
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(text, Format.ShortDateFormat);
    return date;
}

void WriteCheckDate(TDRVIniFile &Store, const QString &Section, const QDate &Date)
{
    Store.WriteString(Section, UpdateKeys::LastUpdateCheck, Date.toString(Qt::ISODate));
}

TStartupCheck PlanStartupCheck(TDRVIniFile &Store, const QString &Section, const QDate &Today,
                               const FormatSettings &Format)
{
    const QString stored = Store.ReadString(Section, UpdateKeys::LastUpdateCheck, QString());
    if (stored.trimmed().isEmpty()) {
        WriteCheckDate(Store, Section, Today);
        Store.WriteBool(Section, UpdateKeys::FirstUpdateCheck, true);
        return TStartupCheck::FirstStart;
    }
    QDate last = ReadCheckDate(stored, Format);
    if (!last.isValid()) {
        last = Today;
        WriteCheckDate(Store, Section, Today);
    }
    const int period = UpdateCheckPeriodDays(ReadCheckFreq(Store, Section));
    // The period itself is not enough: with 7 days and a last check on 1 March, 8 March is not due
    // and 9 March is.
    if (period == 0 || last.daysTo(Today) <= period)
        return TStartupCheck::NotDue;
    if (Store.ReadBool(Section, UpdateKeys::FirstUpdateCheck, true)) {
        // The flag is cleared before the user has answered, so the question comes once whatever
        // the answer; the next due start returns Check.
        Store.WriteBool(Section, UpdateKeys::FirstUpdateCheck, false);
        return TStartupCheck::Ask;
    }
    return TStartupCheck::Check;
}
