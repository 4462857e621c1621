/*
 * Builds fixed format settings in code, so that expected texts in tests do not depend on the
 * machine. English() and CommaDecimal() fill each field by hand and disagree on purpose in
 * separators, date order, clock and names; All() pairs them with labels. RealLocales() instead
 * asks Qt for the settings of four named locales.
 */
#include "PinnedFormats.h"

namespace PinnedFormats {

FormatSettings English()
{
    FormatSettings f;
    f.DecimalSeparator = QLatin1Char('.');
    f.ThousandSeparator = QLatin1Char(',');
    f.DateSeparator = QLatin1Char('/');
    // With month first, 3/4 means March 4; in CommaDecimal() 3.4. means 3 April. Keep this in step
    // with the order of the letters in ShortDateFormat.
    f.DateOrder = TDateOrder::MDY;
    f.ShortDateFormat = QStringLiteral("M/d/yyyy");
    f.LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    f.TimeSeparator = QLatin1Char(':');
    f.ShortTimeFormat = QStringLiteral("h:mm AP");
    f.LongTimeFormat = QStringLiteral("h:mm:ss AP");
    f.TimeAMString = QStringLiteral("AM");
    f.TimePMString = QStringLiteral("PM");
    // Both day lists, here and in CommaDecimal(), begin with Sunday at index 0, whereas Qt's
    // dayOfWeek() counts Monday as 1 and Sunday as 7.
    f.ShortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                       QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                       QStringLiteral("Sat")};
    f.LongDayNames = {QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                      QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                      QStringLiteral("Saturday")};
    f.ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                         QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                         QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                         QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    f.LongMonthNames = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return f;
}

FormatSettings CommaDecimal()
{
    FormatSettings f;
    // The two separators are those of English() swapped, so "1.234" is over a thousand here but a
    // little more than one there. Code that ignores its settings therefore gives a wrong number
    // under one of the two.
    f.DecimalSeparator = QLatin1Char(',');
    f.ThousandSeparator = QLatin1Char('.');
    f.DateSeparator = QLatin1Char('.');
    f.DateOrder = TDateOrder::DMY;
    f.ShortDateFormat = QStringLiteral("d.M.yyyy");
    f.LongDateFormat = QStringLiteral("dddd, d. MMMM yyyy");
    f.TimeSeparator = QLatin1Char(':');
    // Five past two in the afternoon is 14:05 here and 2:05 PM in English().
    f.ShortTimeFormat = QStringLiteral("HH:mm");
    f.LongTimeFormat = QStringLiteral("HH:mm:ss");
    f.TimeAMString = QString();
    f.TimePMString = QString();
    f.ShortDayNames = {QStringLiteral("So"), QStringLiteral("Mo"), QStringLiteral("Di"),
                       QStringLiteral("Mi"), QStringLiteral("Do"), QStringLiteral("Fr"),
                       QStringLiteral("Sa")};
    f.LongDayNames = {QStringLiteral("Sonntag"),  QStringLiteral("Montag"),  QStringLiteral("Dienstag"),
                      QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                      QStringLiteral("Samstag")};
    // The March names are the only ones here with a letter beyond ASCII. fromUtf8 reads the bytes
    // of the narrow literal, so the compiler must encode such literals as UTF-8.
    f.ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QString::fromUtf8("M\u00e4r"),
                         QStringLiteral("Apr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                         QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                         QStringLiteral("Okt"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    f.LongMonthNames = {QStringLiteral("Januar"),    QStringLiteral("Februar"),  QString::fromUtf8("M\u00e4rz"),
                        QStringLiteral("April"),     QStringLiteral("Mai"),      QStringLiteral("Juni"),
                        QStringLiteral("Juli"),      QStringLiteral("August"),   QStringLiteral("September"),
                        QStringLiteral("Oktober"),   QStringLiteral("November"), QStringLiteral("Dezember")};
    return f;
}

std::vector<Named> All()
{
    // The labels are string literals, which live as long as the program, so a copied Named keeps a
    // valid name pointer.
    return {{"English", English()}, {"CommaDecimal", CommaDecimal()}};
}

std::vector<Named> RealLocales()
{
    std::vector<Named> all;
    // The locale is named explicitly, so neither the environment nor QLocale::setDefault changes
    // the result. QLocale falls back to the C locale for a name it does not know, without an
    // error, so check the spelling of an added one.
    for (const char *name : {"en_US", "de_DE", "en_GB", "fr_FR"})
        all.push_back({name, FormatSettings::FromLocale(QLocale(QString::fromLatin1(name)))});
    return all;
}

} // namespace PinnedFormats
