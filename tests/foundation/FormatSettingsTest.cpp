/*
 * Checks three independent helpers. Format settings are built from fixed locales, from pinned
 * fixtures and from the system. Angle differences are measured around the circle. Redrawing is
 * switched off and on for a widget, directly or through a registered MDI window whose pointer is
 * global state.
 */
#include "CircularAssert.h"
#include "FormatSettings.h"
#include "PinnedFormats.h"
#include "RedrawControl.h"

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
    // Day names count from 1 for Sunday, so Monday is 2, as the German check below confirms.
    EXPECT_EQ(us.LongDayName(1), QStringLiteral("Sunday"));
    EXPECT_EQ(us.ShortMonthName(12), QStringLiteral("Dec"));
    // In Qt time formats 't' stands for the time zone, which must not be left in the long format.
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

TEST(FormatSettings, PinnedFixturesDiffer)
{
    const FormatSettings en = PinnedFormats::English();
    const FormatSettings comma = PinnedFormats::CommaDecimal();
    EXPECT_EQ(en.DecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(comma.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(comma.ThousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(en.DateOrder, TDateOrder::MDY);
    EXPECT_EQ(comma.DateOrder, TDateOrder::DMY);
    // The order is stored as a field and can also be derived from the format text; the two must
    // agree.
    EXPECT_EQ(FormatSettings::DateOrderOf(en.ShortDateFormat), en.DateOrder);
    EXPECT_EQ(FormatSettings::DateOrderOf(comma.ShortDateFormat), comma.DateOrder);
    for (const FormatSettings *fs : {&en, &comma}) {
        for (int d = 1; d <= 7; ++d)
            EXPECT_FALSE(fs->LongDayName(d).isEmpty());
        for (int m = 1; m <= 12; ++m)
            EXPECT_FALSE(fs->LongMonthName(m).isEmpty());
    }
    // The system settings are read once and can be reloaded.
    const FormatSettings &sys = FormatSettings::System();
    EXPECT_FALSE(sys.DecimalSeparator.isNull());
    FormatSettings::ReloadSystem();
    // Reloading refills the same object, so references taken earlier stay valid.
    EXPECT_EQ(&FormatSettings::System(), &sys);
}

TEST(CircularAssert, DifferenceIsTakenOnTheCircle)
{
    // The plain difference is 359.8, but across zero it is only 0.2. Full turns drop out (720
    // equals 0), and 180 is the largest possible distance.
    EXPECT_NEAR(CircularDistanceDegrees(359.9, 0.1), 0.2, 1e-12);
    EXPECT_NEAR(CircularDistanceDegrees(0, 720), 0, 1e-12);
    EXPECT_NEAR(CircularDistanceDegrees(10, 190), 180, 1e-12);
    EXPECT_ANGLE_NEAR(359.95, 0.0, 0.1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A tolerance of 360 exceeds any distance on the circle, so only the NaN or infinity can cause
    // the refusal. Comparisons with NaN are false, so a check that merely looked for "too far
    // apart" would let it pass.
    EXPECT_FALSE(AnglesNearFormat("a", "b", "t", nan, 0, 360));
    EXPECT_FALSE(AnglesNearFormat("a", "b", "t", 0, nan, 360));
    EXPECT_FALSE(AnglesNearFormat("a", "b", "t", 0, 0, nan));
    EXPECT_FALSE(AnglesNearFormat("a", "b", "t", std::numeric_limits<double>::infinity(), 0, 360));
    EXPECT_FALSE(AnglesNearFormat("a", "b", "t", 10, 20, 5));
}

TEST(RedrawControl, OffAndOnAroundABurst)
{
    QWidget window;
    // Declared after its parent and so destroyed first; otherwise the parent would try to delete
    // an object on the stack.
    QWidget child(&window);
    RedrawOff(&window);
    EXPECT_FALSE(window.updatesEnabled());
    // Only the parent was switched off; Qt passes the state on to its children.
    EXPECT_FALSE(child.updatesEnabled());
    RedrawOn(&window, true);
    EXPECT_TRUE(window.updatesEnabled());
    EXPECT_TRUE(child.updatesEnabled());

    // Without a registered MDI area nothing happens; with one it is the target.
    SetMDIClientWindow(nullptr);
    MDIRedrawOff();
    SetMDIClientWindow(&window);
    MDIRedrawOff();
    EXPECT_FALSE(window.updatesEnabled());
    MDIRedrawOn();
    EXPECT_TRUE(window.updatesEnabled());
    // Clears the global pointer before the window it names goes out of scope.
    SetMDIClientWindow(nullptr);
    RedrawOff(nullptr);
    RedrawOn(nullptr, false);
}

} // namespace
