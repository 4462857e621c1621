#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

#include <array>

// Order of day, month and year in the short date format.
enum class TDateOrder { MDY, DMY, YMD };

// The number, date and time conventions of a locale, held as an explicit value.
// Routines that format or read locale-dependent text take one of these; the
// program fills one from the system locale at start (System()) and tests pin
// their own. Nothing here ever changes a process-wide locale.
//
// Date and time format strings use Qt's notation (QDate::toString): "d", "dd",
// "M", "MM", "MMM", "MMMM", "yy", "yyyy", "h", "hh", "H", "HH", "mm", "ss",
// "AP"/"ap" for the AM/PM designator.
struct FormatSettings
{
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');

    QChar DateSeparator = QLatin1Char('/');
    TDateOrder DateOrder = TDateOrder::MDY;
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");

    QChar TimeSeparator = QLatin1Char(':');
    QString ShortTimeFormat = QStringLiteral("h:mm AP");
    QString LongTimeFormat = QStringLiteral("h:mm:ss AP");
    // Empty for a locale that writes times on a 24-hour clock without designators.
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");

    // Index 0 is Sunday, 6 Saturday (the locale's own day numbering, from Sunday).
    std::array<QString, 7> ShortDayNames;
    std::array<QString, 7> LongDayNames;
    // Index 0 is January.
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;

    // Day d numbered from Sunday = 1 (1..7); month m from January = 1 (1..12).
    const QString &ShortDayName(int d) const { return ShortDayNames.at(static_cast<size_t>(d - 1)); }
    const QString &LongDayName(int d) const { return LongDayNames.at(static_cast<size_t>(d - 1)); }
    const QString &ShortMonthName(int m) const { return ShortMonthNames.at(static_cast<size_t>(m - 1)); }
    const QString &LongMonthName(int m) const { return LongMonthNames.at(static_cast<size_t>(m - 1)); }

    bool operator==(const FormatSettings &) const = default;

    // True when the long time format shows an AM/PM designator (12-hour clock).
    bool UsesAmPm() const;
    // True when a format has an unquoted designator letter ("AP", "ap", "A", "a").
    static bool FormatShowsDesignator(const QString &format);

    // The conventions of a Qt locale. Dates are written with four-digit years
    // even where the locale's own formats have two: a two-digit year read back
    // lands in a window of a hundred years, which would move any date outside it.
    static FormatSettings FromLocale(const QLocale &locale);
    // The conventions of the system locale, read once and kept until ReloadSystem().
    static const FormatSettings &System();
    // Reads the system locale again (after a change of the system settings).
    static void ReloadSystem();
    // The date order implied by a short date format: the first of d, M or y wins.
    static TDateOrder DateOrderOf(const QString &shortDateFormat);
    // The character between the first two fields of a date format, or fallback.
    static QChar DateSeparatorOf(const QString &format, QChar fallback = QLatin1Char('/'));
    // The character between the hour and the minutes of a time format, or ":".
    static QChar TimeSeparatorOf(const QString &format);
    // The format with every unquoted two-digit year field ("yy") widened to
    // four digits, so that a date written with it names its century.
    static QString WithFourDigitYears(const QString &format);
    // Locale-free conventions: "." decimal, "," thousands, M/d/yyyy, English names,
    // "hh:mm:ss" long time. Used for files and as the base of test fixtures.
    static FormatSettings Invariant();
};
