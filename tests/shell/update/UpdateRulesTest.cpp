// The update check's rules without a network: the information file, versions,
// download names, the schedule and the proxy list.
#include "update/ProxySettings.h"
#include "update/UpdateInfo.h"
#include "update/UpdateSettings.h"

#include "ScopedAppSettings.h"
#include "TempFolder.h"
#include "values/FormatSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The version comes from the first line and the address from the third, while the second is passed
// over. Everything from the fourth line on becomes notes, without the carriage returns and without
// an empty note for the final line break.
TEST(UpdateInfo, ParsesTheThreeKeyedLinesAndKeepsTheNotes)
{
    TUpdateInfo info;
    ASSERT_TRUE(ParseUpdateInfo(SplitInfoLines(QStringLiteral(
        "NewVer: 4.1 0\r\nunused\r\nDownload:https://example.org/b/setup 4.exe\r\nFixes:\r\n- one\r\n")), info));
    // The blanks of the version go; the address keeps its blank.
    EXPECT_EQ(info.NewVersion, QStringLiteral("4.10"));
    EXPECT_EQ(info.DownloadAddress, QStringLiteral("https://example.org/b/setup 4.exe"));
    EXPECT_EQ(info.ReleaseNotes, (QStringList{QStringLiteral("Fixes:"), QStringLiteral("- one")}));
}

// Keys match only in their exact case, and the third line has to be present and carry its key. An
// address alone on that line is not enough.
TEST(UpdateInfo, MalformedFilesFail)
{
    const struct { const char *name; const char *text; } cases[] = {
        {"key in small letters", "newver: 4.1\nx\nDownload:a\n"},
        {"download key missing", "NewVer:4.1\nx\nhttp://a/b\n"},
        {"two lines", "NewVer:4.1\nx\n"},
        {"empty", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TUpdateInfo info;
        EXPECT_FALSE(ParseUpdateInfo(SplitInfoLines(QString::fromUtf8(c.text)), info));
    }
}

// Two plain numbers compare by value, not part by part: 4.02 is below 4.1, though 2 is above 1.
// Comparing them as text would get 9.5 and 10.0 wrong, since "9" sorts after "1". One side that is
// no number turns the whole comparison to text. There 4.1a is below 4.1B only because case is
// ignored; by character code "B" comes before "a".
TEST(UpdateInfo, VersionsReadWithAPointAndTextIgnoringCase)
{
    const struct { const char *a; const char *b; bool lower; } cases[] = {
        {"4.02", "4.1", true},   // both numbers
        {"4.1", "4.02", false},
        {"9.5", "10.0", true},   // a decimal comma in the locale changes nothing
        {"10.0", "9.5", false},
        {"4.1", "4.10", false},  // the same number
        {"4.10", "4.1", false},
        {"4.02", "4.1b", true},  // text: compared as text
        {"4.1B", "4.1b", false}, // case ignored
        {"4.1b", "4.1B", false},
        {"4.1a", "4.1B", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(VersionIsLower(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.lower);
    }
}

// The name is what follows the last slash, or the whole text when there is none. The check then
// refuses an empty name, the two folder names, control characters and backslashes. A leading dot
// passes here; it is MadeDownloadName, tested next, that takes it off.
TEST(UpdateInfo, DownloadNamesAreTheLastComponentAndRefusedWhenUnsafe)
{
    EXPECT_EQ(DownloadFileNameOf(QStringLiteral("http://host/a/b/setup.exe")), QStringLiteral("setup.exe"));
    EXPECT_EQ(DownloadFileNameOf(QStringLiteral("setup.exe")), QStringLiteral("setup.exe"));
    const struct { const char *name; bool safe; } cases[] = {
        {"setup.exe", true}, {"", false}, {".", false}, {"..", false},
        {"set\nup.exe", false}, {"set\x01up", false}, {"a\\b", false}, {".hidden", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafeDownloadName(QString::fromLatin1(c.name)), c.safe);
    }
}

TEST(UpdateInfo, SavedNamesKeepLettersDigitsDotsAndDashesAndNeverHide)
{
    // Each run of other characters becomes one dash, then dots and dashes at the start are
    // dropped. In "set up (new).exe" the blank and the bracket together give a single dash, while
    // the closing bracket gives the one before ".exe". When nothing is left, as with "...", the
    // name is "update". The literal with \xef is split because the "c" of "code" would otherwise
    // be read as part of the hex escape.
    const struct { const char *name; const char *made; } cases[] = {
        {"vexlor-setup.sh", "vexlor-setup.sh"},
        {".profile", "profile"},
        {"..bashrc", "bashrc"},
        {"-rf", "rf"},
        {".-.x", "x"},
        {"set up (new).exe", "set-up-new-.exe"},
        {"\xdc" "n" "\xef" "code.exe", "n-code.exe"},
        {"...", "update"},
        {"$(id)", "id"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MadeDownloadName(QString::fromLatin1(c.name)), QString::fromLatin1(c.made));
    }
    // Length is capped as well: 300 letters come back as 100.
    EXPECT_EQ(MadeDownloadName(QString(300, QLatin1Char('a'))), QString(100, QLatin1Char('a')));
}

// Checks both outcomes of PlaceDownload in each folder: on success the content is at the new name,
// on failure an error text is set, and in both cases the temporary file is gone.
TEST(UpdateInfo, PlacingADownloadNeverReplacesOrFollowsALink)
{
    TTempFolder source;
    TTempFolder target;
    // Another file system where there is one (a copy instead of a link).
    QTemporaryDir shm(QStringLiteral("/dev/shm/vexlor-test-XXXXXX"));
    QStringList folders{target.path()};
    // Where this folder can't be made, the test still runs with the ordinary one alone.
    if (shm.isValid())
        folders << shm.path();
    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString temp = source.writeFile(QStringLiteral("~DRV1.tmp"), "installer");
        const QString placed = QDir(folder).filePath(QStringLiteral("setup.sh"));
        QString error;
        ASSERT_TRUE(PlaceDownload(temp, placed, error)) << error.toStdString();
        EXPECT_EQ(TTempFolder::readFile(placed), QByteArray("installer"));
        EXPECT_FALSE(QFileInfo::exists(temp));

        // An existing file stays; a planted link is not followed.
        const QString victim = source.writeFile(QStringLiteral("victim"), "mine");
        const QString link = QDir(folder).filePath(QStringLiteral("link.sh"));
        // Asserted, because without the link the refusal below would prove nothing about links.
        ASSERT_TRUE(QFile::link(victim, link));
        const QString dangling = QDir(folder).filePath(QStringLiteral("dangling.sh"));
        // The link's target doesn't exist, so a check that follows links would call the name free,
        // and writing through it would create "made-by-link" in the source folder.
        ASSERT_TRUE(QFile::link(source.filePath(QStringLiteral("made-by-link")), dangling));
        // The three taken names are a regular file, a link to an existing file and a link to
        // nothing. Each attempt needs a new temporary file, since the refused one is removed.
        for (const QString &taken : {placed, link, dangling}) {
            SCOPED_TRACE(taken.toStdString());
            const QString again = source.writeFile(QStringLiteral("~DRV2.tmp"), "other");
            EXPECT_FALSE(PlaceDownload(again, taken, error));
            EXPECT_FALSE(error.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(again));
        }
        // A refusal must leave everything as it was: the placed file, the file behind the link,
        // and the missing target of the dangling link.
        EXPECT_EQ(TTempFolder::readFile(placed), QByteArray("installer"));
        EXPECT_EQ(TTempFolder::readFile(victim), QByteArray("mine"));
        EXPECT_FALSE(QFileInfo::exists(source.filePath(QStringLiteral("made-by-link"))));
        QFile::remove(placed);
        QFile::remove(link);
        QFile::remove(dangling);
    }
}

// Only the last suffix counts, so "tar.gz" is split before "gz". A name without a dot, or with
// just a leading one as in ".profile", gets the number at its end.
TEST(UpdateInfo, NumberGoesBeforeTheLastSuffix)
{
    const struct { const char *name; const char *numbered; } cases[] = {
        {"setup.exe", "setup(1).exe"},
        {"vexlor-4.1.tar.gz", "vexlor-4.1.tar(1).gz"},
        {"install.sh", "install(1).sh"},
        {"RunMe", "RunMe(1)"},
        {".profile", ".profile(1)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NumberedDownloadName(QString::fromLatin1(c.name), 1), QString::fromLatin1(c.numbered));
    }
}

// Numbers are tried upward until a name is free. With the plain name and (1) present the result is
// (2); once "setup(2).exe.part" exists, (2) is passed over too and the result is (3).
TEST(UpdateInfo, TakenNamesAreNumberedOnward)
{
    TTempFolder folder;
    folder.writeFile(QStringLiteral("setup.exe"), "a");
    folder.writeFile(QStringLiteral("setup(1).exe"), "b");
    EXPECT_EQ(UniqueDownloadPath(folder.path(), QStringLiteral("setup.exe")), folder.filePath(QStringLiteral("setup(2).exe")));
    // A partial download of the same name counts as taken.
    folder.writeFile(QStringLiteral("setup(2).exe.part"), "c");
    EXPECT_EQ(UniqueDownloadPath(folder.path(), QStringLiteral("setup.exe")), folder.filePath(QStringLiteral("setup(3).exe")));
}

// Shared ground for the schedule tests. GoogleTest builds a new fixture for each test, so each
// starts from its own settings object, and the fixed current day keeps the results independent of
// the clock.
class UpdateSchedule : public ::testing::Test
{
protected:
    TScopedAppSettings settings;
    // Refers into the member above and must stay declared after it, because members are
    // initialised in declaration order.
    TDRVIniFile &store = settings.store();
    const QString section = UpdateKeys::Section;
    const QDate today{2026, 12, 17};
    // German short dates, as a settings file may hold them under that locale.
    FormatSettings german = [] {
        FormatSettings fs = FormatSettings::Invariant();
        fs.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        return fs;
    }();

    // Not a mere query: planning can write the check date or clear the first-check flag in the
    // store, so two calls in a row may give different answers.
    TStartupCheck Plan() { return PlanStartupCheck(store, section, today, german); }
};

// With nothing stored, the period starts today. The date is written in ISO form whatever the
// locale, and the flag is set so that the first due check asks the user.
TEST_F(UpdateSchedule, FirstStartWritesTheDateAndChecksNothing)
{
    EXPECT_EQ(Plan(), TStartupCheck::FirstStart);
    EXPECT_EQ(store.ReadString(section, UpdateKeys::LastUpdateCheck, QString()), QStringLiteral("2026-12-17"));
    EXPECT_TRUE(store.ReadBool(section, UpdateKeys::FirstUpdateCheck, false));
}

// The comparison is strict: a monthly check is not due after 30 days but is after 31. Frequency 4
// means never, and a number outside the known ones, such as 7, behaves the same even after 5000
// days.
TEST_F(UpdateSchedule, DueOnlyWhenMoreDaysThanThePeriodHavePassed)
{
    const struct { const char *name; int freq; int daysAgo; bool due; } cases[] = {
        {"monthly, 30 days", 1, 30, false},
        {"monthly, 31 days", 1, 31, true},
        {"weekly, 8 days", 0, 8, true},
        {"quarterly, 91 days", 2, 91, false},
        {"yearly, 366 days", 3, 366, true},
        {"never", 4, 5000, false},
        {"unknown frequency", 7, 5000, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so each sets all three values again. The flag has to be false
        // here, or a due check would come back as Ask instead of Check.
        store.WriteBool(section, UpdateKeys::FirstUpdateCheck, false);
        store.WriteInteger(section, UpdateKeys::UpdateCheckFreq, c.freq);
        WriteCheckDate(store, section, today.addDays(-c.daysAgo));
        EXPECT_EQ(Plan(), c.due ? TStartupCheck::Check : TStartupCheck::NotDue);
    }
}

TEST_F(UpdateSchedule, TheFirstDueCheckAsksOnce)
{
    // No frequency is stored, so this also relies on the default period being shorter than 40
    // days.
    WriteCheckDate(store, section, today.addDays(-40));
    store.WriteBool(section, UpdateKeys::FirstUpdateCheck, true);
    EXPECT_EQ(Plan(), TStartupCheck::Ask);
    EXPECT_FALSE(store.ReadBool(section, UpdateKeys::FirstUpdateCheck, true));
    // Asking cleared the flag but left the check date alone; had the date moved to today, this
    // second call would give NotDue.
    EXPECT_EQ(Plan(), TStartupCheck::Check);
}

// The first-check flag is off throughout, so a due date shows as Check and not as Ask.
TEST_F(UpdateSchedule, LocaleDatesAreReadAndUnreadableOnesRestartThePeriod)
{
    store.WriteBool(section, UpdateKeys::FirstUpdateCheck, false);
    // Not ISO, so it is read through the German short date format: day 1 of month 11, which is 46
    // days back and past the period.
    store.WriteString(section, UpdateKeys::LastUpdateCheck, QStringLiteral("01.11.2026"));
    EXPECT_EQ(Plan(), TStartupCheck::Check);

    // Written under another date format: not due today, but the date is
    // rewritten so that the period ends instead of never.
    store.WriteString(section, UpdateKeys::LastUpdateCheck, QStringLiteral("11/01/2026 x"));
    EXPECT_EQ(Plan(), TStartupCheck::NotDue);
    EXPECT_EQ(store.ReadString(section, UpdateKeys::LastUpdateCheck, QString()), QStringLiteral("2026-12-17"));
    // Calls the planner directly because Plan() is tied to the fixed day. Counted from the
    // rewritten date, 31 days later the check is due again.
    EXPECT_EQ(PlanStartupCheck(store, section, today.addDays(31), german), TStartupCheck::Check);
}

// An absent key gives the built-in value, and a stored one takes its place.
TEST(UpdateSettingsDefaults, AddressesAndKeyFallBackToTheBuiltInOnes)
{
    TScopedAppSettings settings;
    TDRVIniFile &store = settings.store();
    EXPECT_EQ(UpdateInfoAddress(store, UpdateKeys::Section), UpdateDefaults::InfoAddress);
    EXPECT_EQ(UpdatePublicKey(store, UpdateKeys::Section), UpdateDefaults::PublicKey);
    store.WriteString(UpdateKeys::Section, UpdateKeys::UpdateInfoAddress, QStringLiteral("http://127.0.0.1/u.txt"));
    EXPECT_EQ(UpdateInfoAddress(store, UpdateKeys::Section), QStringLiteral("http://127.0.0.1/u.txt"));
    // Text that is no number falls back to 1, which is "Monthly" in the list below. The stored
    // number is the position in that list, so changing the order would change what existing
    // settings mean.
    store.WriteString(UpdateKeys::Section, UpdateKeys::UpdateCheckFreq, QStringLiteral("often"));
    EXPECT_EQ(ReadCheckFreq(store, UpdateKeys::Section), 1);
    EXPECT_EQ(UpdateFrequencyNames,
              (QStringList{"Weekly", "Monthly", "Quarterly", "Yearly", "Never"}));
}

TEST(ProxySettings, SchemeEntriesAndBareHosts)
{
    // An entry without a scheme, like "proxy:3128", serves the scheme asked for. The two faulty
    // entries differ: with no port at all the host comes back empty, with an unreadable port the
    // host is kept, and the port is 0 in both.
    const struct { const char *list; const char *scheme; const char *host; int port; } cases[] = {
        {"http=proxy:8080;https=other:443", "http", "proxy", 8080},
        {"http=proxy:8080;https=other:443", "https", "other", 443},
        {"proxy:3128", "http", "proxy", 3128},
        {"http=proxy", "http", "", 0}, // a host without a port: no proxy
        {"http=proxy:abc", "http", "proxy", 0},
        {"", "http", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.scheme);
        // Start values that no case expects show that both outputs are written even when there is
        // no proxy.
        QString host = QStringLiteral("stale");
        int port = -1;
        ProxyForSchemeIn(QString::fromLatin1(c.list), QString::fromLatin1(c.scheme), host, port);
        EXPECT_EQ(host, QString::fromLatin1(c.host));
        EXPECT_EQ(port, c.port);
    }
}

// no_proxy names the hosts that go direct: each entry matches itself and its
// subdomains, "*" every host (the convention of curl and wget).
TEST(ProxySettings, NoProxyHostsGoDirect)
{
    // The upper-case variable name is read too. The entries cover the accepted spellings: a plain
    // name, a blank after the comma, a leading dot, a leading "*." and a port, which is ignored
    // when matching.
    const QStringList environment = {QStringLiteral("https_proxy=proxy:8080"),
                                     QStringLiteral("NO_PROXY=localhost, .example.org,*.intra.net,10.0.0.1:443")};
    const struct
    {
        const char *host;
        bool direct;
    } cases[] = {
        {"localhost", true},       {"example.org", true},     {"www.example.org", true},
        {"badexample.org", false}, {"db.intra.net", true},    {"10.0.0.1", true},
        {"vexlor.example", false}, {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(NoProxyForIn(environment, QString::fromLatin1(c.host)), c.direct);
    }
    EXPECT_TRUE(NoProxyForIn({QStringLiteral("no_proxy=*")}, QStringLiteral("anything.net")));
    // Without the variable no host goes direct, not even localhost.
    EXPECT_FALSE(NoProxyForIn({QStringLiteral("PATH=/bin")}, QStringLiteral("localhost")));
}

// Variable names count in either case, and the scheme prefix and the closing slash of a value are
// dropped. The result has the "scheme=host:port" form, joined by semicolons, that ProxyForSchemeIn
// takes apart.
TEST(ProxySettings, ListComesFromTheProxyVariables)
{
    EXPECT_EQ(ProxyListFromEnvironment({QStringLiteral("http_proxy=http://proxy:8080/"),
                                        QStringLiteral("HTTPS_PROXY=other:443"),
                                        QStringLiteral("PATH=/bin")}),
              QStringLiteral("http=proxy:8080;https=other:443"));
    // Other variables add nothing, so without a proxy variable the list is empty, which
    // ProxyForSchemeIn reads as no proxy.
    EXPECT_EQ(ProxyListFromEnvironment({QStringLiteral("PATH=/bin")}), QString());
}

} // namespace
