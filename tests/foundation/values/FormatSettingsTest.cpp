/*
 * Checks the settings that steer number and date texts: how they are read from a QLocale, reloaded
 * in place, and given four-digit years so that dates read back in the right century. Fixed locales
 * keep the expected values independent of the machine. Two further groups cover the circular
 * comparison used by other tests, which takes the shorter way round, and the switching of widget
 * repainting, where the MDI calls act on a window registered beforehand.
 */
#include "CircularAssert.h"
#include "values/DateTimeSerial.h"
#include "values/DateTimeText.h"
#include "values/FormatSettings.h"
#include "PinnedFormats.h"
#include "interaction/RedrawControl.h"
#include "values/TypedTimeDate.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FormatSettings, FromLocaleReadsSeparatorsOrderAndNames)
{
    // Qt's own locale data (CLDR), independent of the machine's settings.
    const FormatSettings us = FormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.DecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(us.ThousandSeparator, QLatin1Char(','));
    EXPECT_EQ(us.DateOrder, TDateOrder::MDY);
    EXPECT_EQ(us.DateSeparator, QLatin1Char('/'));
    EXPECT_EQ(us.TimeSeparator, QLatin1Char(':'));
    EXPECT_TRUE(us.UsesAmPm());
    // Day names are numbered from Sunday = 1, so Monday is 2 in the German check below.
    EXPECT_EQ(us.LongDayName(1), QStringLiteral("Sunday"));
    EXPECT_EQ(us.ShortMonthName(12), QStringLiteral("Dec"));
    // In Qt's format syntax "t" is the time zone, which must not end up in a clock text.
    EXPECT_FALSE(us.LongTimeFormat.contains(QLatin1Char('t')));

    const FormatSettings de = FormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(de.ThousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(de.DateOrder, TDateOrder::DMY);
    EXPECT_EQ(de.DateSeparator, QLatin1Char('.'));
    EXPECT_FALSE(de.UsesAmPm());
    EXPECT_EQ(de.LongDayName(2), QStringLiteral("Montag"));

    const FormatSettings iso = FormatSettings::FromLocale(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(iso.DateOrder, TDateOrder::YMD);
    EXPECT_EQ(iso.DateSeparator, QLatin1Char('-'));
}

TEST(FormatSettings, SystemSettingsAreReadOnceAndReloaded)
{
    const FormatSettings &sys = FormatSettings::System();
    EXPECT_FALSE(sys.DecimalSeparator.isNull());
    FormatSettings::ReloadSystem();
    // The reload has to fill the same object: references such as sys, taken earlier, stay valid
    // and see the new values.
    EXPECT_EQ(&FormatSettings::System(), &sys);
}

TEST(FormatSettings, TwoDigitYearFieldsAreWidenedToFour)
{
    struct Case { const char *format; const char *widened; };
    // Two or three year letters become four, and four stay four.
    const Case cases[] = {
        {"M/d/yy", "M/d/yyyy"},
        {"dd.MM.yy", "dd.MM.yyyy"},
        {"yy-MM-dd", "yyyy-MM-dd"},
        {"d/M/yyyy", "d/M/yyyy"},
        {"dd.MM.yyy", "dd.MM.yyyy"},
        // Quoted text is copied as it stands; a lone "y" is no field.
        {"d MMM yy 'yy'", "d MMM yyyy 'yy'"},
        {"'It''s' yy", "'It''s' yyyy"},
        {"d y", "d y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatSettings::WithFourDigitYears(QString::fromLatin1(c.format)), QString::fromLatin1(c.widened));
    }
}

TEST(FormatSettings, ShortDatesOfRealLocalesReadBackInTheirCentury)
{
    // Qt writes en_US as "M/d/yy" and de_DE as "dd.MM.yy": a date written with
    // two digits would come back within a hundred years of today.
    for (const auto &[name, fs] : PinnedFormats::RealLocales()) {
        SCOPED_TRACE(name);
        // No window of a hundred years holds both 1800 and 2100, so two-digit years could not
        // bring back all of these dates.
        for (const QDate &d : {QDate(1800, 1, 1), QDate(1899, 12, 31), QDate(1960, 3, 1), QDate(2049, 12, 31),
                               QDate(2080, 7, 4), QDate(2100, 2, 28)}) {
            const double serial = DateTimeSerial::FromDate(d);
            const QString text = DateSerialToStr(serial, fs);
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(StrToDateOrMissing(text, fs), serial);
        }
    }
}

TEST(CircularAssert, DifferenceIsTakenOnTheCircle)
{
    // The plain difference is 359.8; the short way across 0 is 0.2.
    EXPECT_NEAR(CircularDistanceDegrees(359.9, 0.1), 0.2, 1e-12);
    EXPECT_NEAR(CircularDistanceDegrees(0, 720), 0, 1e-12);
    EXPECT_NEAR(CircularDistanceDegrees(10, 190), 180, 1e-12);
    EXPECT_ANGLE_NEAR(359.95, 0.0, 0.1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Two angles are at most 180 apart, so a tolerance of 360 accepts any finite pair. A failure
    // here can only come from the NaN or the infinity.
    EXPECT_FALSE(AnglesNearFormat("a", "b", "t", nan, 0, 360));
    EXPECT_FALSE(AnglesNearFormat("a", "b", "t", 0, nan, 360));
    EXPECT_FALSE(AnglesNearFormat("a", "b", "t", 0, 0, nan));
    EXPECT_FALSE(AnglesNearFormat("a", "b", "t", std::numeric_limits<double>::infinity(), 0, 360));
    EXPECT_FALSE(AnglesNearFormat("a", "b", "t", 10, 20, 5));
}

TEST(RedrawControl, OffAndOnAroundABurst)
{
    // Qt needs a QApplication before the first QWidget is built, so the test program must have
    // created one.
    QWidget window;
    QWidget child(&window);
    RedrawOff(&window);
    EXPECT_FALSE(window.updatesEnabled());
    // Qt passes the disabled state on to child widgets, so one call on the window covers them.
    EXPECT_FALSE(child.updatesEnabled());
    RedrawOn(&window, true);
    EXPECT_TRUE(window.updatesEnabled());
    EXPECT_TRUE(child.updatesEnabled());

    // Without a registered MDI area nothing happens; with one it is the target.
    SetMDIClientWindow(nullptr);
    // With no target registered, this call has to return without touching a widget.
    MDIRedrawOff();
    SetMDIClientWindow(&window);
    MDIRedrawOff();
    EXPECT_FALSE(window.updatesEnabled());
    MDIRedrawOn();
    EXPECT_TRUE(window.updatesEnabled());
    // The window lives only in this test, so the registration is cleared before the pointer would
    // dangle.
    SetMDIClientWindow(nullptr);
    // Null widgets are accepted by both calls.
    RedrawOff(nullptr);
    RedrawOn(nullptr, false);
}

} // namespace
