/*
 * Checks the time zone list in two ways. The fixture's tests swap a small hand-made list into the
 * shared slot that TimeZoneList() reads, so order, offsets and lookups have fixed answers; the
 * previous list goes back in TearDown. The system tests build a list from the platform's zone
 * database, or change the process's TZ variable and restore it afterwards.
 */
#include "cycles/TimeZoneList.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Installs a list for the life of a test and puts the previous one back.
class TimeZoneListTest : public ::testing::Test
{
protected:
    // Call it once per test: a second call would overwrite m_previous with the first test list,
    // and TearDown would then put that one back.
    void install(std::vector<TTimeZoneItem> items)
    {
        m_previous = SetTimeZoneList(std::make_unique<TDRVTimeZoneList>(std::move(items)));
    }
    void TearDown() override { SetTimeZoneList(std::move(m_previous)); }

private:
    std::unique_ptr<TDRVTimeZoneList> m_previous;
};

TEST_F(TimeZoneListTest, OrderedByBiasWestFirstThenByName)
{
    // Bias is in minutes and has the opposite sign of the UTC offset, so New York's 300 sorts
    // first and Kolkata's -330 last. The input is out of order on purpose.
    install({{QStringLiteral("(UTC+01:00) Europe/Berlin"), {}, -60},
             {QStringLiteral("(UTC-05:00) America/New_York"), {}, 300},
             {QStringLiteral("(UTC+01:00) Africa/Lagos"), {}, -60},
             {QStringLiteral("(UTC) Etc/UTC"), {}, 0},
             {QStringLiteral("(UTC+05:30) Asia/Kolkata"), {}, -330}});
    EXPECT_EQ(TimeZoneList().DisplayNames(),
              (QStringList{"(UTC-05:00) America/New_York", "(UTC) Etc/UTC", "(UTC+01:00) Africa/Lagos",
                           "(UTC+01:00) Europe/Berlin", "(UTC+05:30) Asia/Kolkata"}));
    EXPECT_EQ(TimeZoneList().GetUTCOffset(0), -300);
    EXPECT_EQ(TimeZoneList().GetUTCOffset(3), 60);
    EXPECT_EQ(TimeZoneList().GetUTCOffset(4), 330);
    // An index outside the list gives 0, the same answer as for UTC.
    EXPECT_EQ(TimeZoneList().GetUTCOffset(-1), 0);
    EXPECT_EQ(TimeZoneList().GetUTCOffset(5), 0);
    EXPECT_EQ(TimeZoneList().IndexOf(QStringLiteral("(UTC+01:00) Europe/Berlin")), 3);
    EXPECT_EQ(TimeZoneList().IndexOf(QStringLiteral("Berlin")), -1);
}

TEST_F(TimeZoneListTest, CurrentZoneNameIsEmptyWhenTheListLacksIt)
{
    install({});
    EXPECT_EQ(GetCurrentTimeZoneName(), QString());
    EXPECT_EQ(TimeZoneList().Count(), 0);
}

// The platform's zones: the region zones of the database and UTC, sorted, with
// offsets that agree with the zone database.
TEST(TimeZoneListSystem, FromTheZoneDatabase)
{
    const std::unique_ptr<TDRVTimeZoneList> list = TDRVTimeZoneList::FromSystem();
    ASSERT_GT(list->Count(), 300);
    for (int i = 0; i < list->Count(); ++i) {
        const TTimeZoneItem &item = list->Item(i);
        SCOPED_TRACE(item.DisplayName.toStdString());
        if (i > 0) {
            const TTimeZoneItem &before = list->Item(i - 1);
            // The strict comparison of names also rejects duplicates: two equal neighbours fail.
            EXPECT_TRUE(before.Bias > item.Bias || (before.Bias == item.Bias && before.DisplayName < item.DisplayName));
        }
        EXPECT_EQ(item.DisplayName, TimeZoneDisplayName(item.ZoneId));
    }
    struct Case
    {
        const char *name;
        int offset;
    };
    for (const Case &c : {Case{"(UTC+01:00) Europe/Berlin", 60}, Case{"(UTC+05:30) Asia/Kolkata", 330},
                          Case{"(UTC+05:45) Asia/Kathmandu", 345}, Case{"(UTC-05:00) America/New_York", -300},
                          Case{"(UTC+00:00) UTC", 0}}) {
        const int index = list->IndexOf(QString::fromLatin1(c.name));
        // Stops here on a missing name, as GetUTCOffset(-1) is 0 and would pass for UTC.
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(list->GetUTCOffset(index), c.offset) << c.name;
    }
    // The same zones in the same order every time.
    EXPECT_EQ(TDRVTimeZoneList::FromSystem()->DisplayNames(), list->DisplayNames());
}

// The system's zone, also when it is named by an alias the list does not hold.
TEST(TimeZoneListSystem, CurrentZoneName)
{
    const QByteArray savedTz = qgetenv("TZ");
    // qgetenv returns an empty array both for an unset and for an empty TZ, so the difference is
    // kept separately.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    struct Case
    {
        const char *tz;
        const char *name;
    };
    for (const Case &c : {Case{"Europe/Berlin", "(UTC+01:00) Europe/Berlin"}, Case{"Etc/UTC", "(UTC+00:00) UTC"},
                          Case{"Asia/Calcutta", "(UTC+05:30) Asia/Kolkata"}}) {
        qputenv("TZ", c.tz);
        // EXPECT lets the loop go on after a mismatch, so the restoring code below is still
        // reached.
        EXPECT_EQ(GetCurrentTimeZoneName(), QString::fromLatin1(c.name)) << c.tz;
    }
    if (hadTz)
        qputenv("TZ", savedTz);
    else
        qunsetenv("TZ");
}

} // namespace
