/*
 * Checks the spelling of numbers in words, the preferences, the styler's change signal and
 * comma-separated lists. The preference tests write raw values into the store of a
 * TScopedAppSettings and read them through TGlobalPrefs, whose getters see what was written after
 * it was built. The global time zone list is swapped for a known one where a result depends on it,
 * and has to be put back before the test ends.
 */
#include "settings/AppSettings.h"
#include "prefs/AppStyler.h"
#include "text/CommaText.h"
#include "prefs/GlobalPrefs.h"
#include "text/NumberWords.h"
#include "ScopedAppSettings.h"
#include "cycles/TimeZoneList.h"
#include "base/VexExceptions.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Holds the values of the preferences dialog; the theme colour is stored outside it.
const QString Section = QStringLiteral("VexPreferences");

// The blanks are part of the result: a leading one in every row, and at the end one, two ("One
// Hundred") or none ("One Thousand", "Zero"). A caller that needs bare words has to trim. Negative
// numbers are spelt as zero.
TEST(NumberWords, SpellsWholeNumbers)
{
    struct Case
    {
        int n;
        const char *words;
    };
    // The number is spelt in groups of three digits, and an empty group is passed over: 2000001
    // has no thousands to name. The last row is the largest 32-bit int, 2 / 147 / 483 / 647.
    for (const Case &c : {Case{0, " Zero"}, Case{-5, " Zero"}, Case{7, " Seven "}, Case{18, " Eighteen "},
                          Case{21, " Twenty-One "}, Case{40, " Forty "}, Case{100, " One Hundred  "},
                          Case{123, " One Hundred Twenty-Three "}, Case{1000, " One Thousand"},
                          Case{1005, " One Thousand Five "}, Case{2000001, " Two Million One "},
                          Case{2147483647, " Two Billion One Hundred Forty-Seven Million Four Hundred Eighty-Three "
                                           "Thousand Six Hundred Forty-Seven "}}) {
        EXPECT_EQ(NumberToWords(c.n), QString::fromLatin1(c.words)) << c.n;
    }
}

// The teens are spelt right in every message that spells a number.
TEST(NumberWords, EighteenIsSpeltRight)
{
    EXPECT_EQ(NumberToWords(18).trimmed().toLower(), QStringLiteral("eighteen"));
    EXPECT_EQ(NumberToWords(518).trimmed(), QStringLiteral("Five Hundred Eighteen"));
}

TEST(GlobalPrefs, DefaultsOfAnEmptyStore)
{
    TScopedAppSettings settings;
    TGlobalPrefs prefs;
    EXPECT_TRUE(prefs.GetCreateBAKFiles());
    EXPECT_TRUE(prefs.GetGridDataEditor());
    EXPECT_FALSE(prefs.GetGridResWin());
    EXPECT_FALSE(prefs.GetGroupVer1());
    EXPECT_FALSE(prefs.GetAutoRestore());
    EXPECT_EQ(prefs.GetRecentFilesCount(), 7);
    EXPECT_EQ(prefs.GetThemeColor(), clBtnFace);
}

TEST(GlobalPrefs, ReadsWhatTheDialogStored)
{
    TScopedAppSettings settings;
    TDRVIniFile &store = settings.store();
    // Built before the values are written, so the getters below must go to the store when called
    // and not rely on what it held at construction.
    TGlobalPrefs prefs;
    store.WriteInteger(Section, QStringLiteral("CreateBAKFiles_Checked"), 0);
    store.WriteInteger(Section, QStringLiteral("GridResWin_Checked"), 1);
    // Written as text, yet read back as a number.
    store.WriteString(Section, QStringLiteral("RecentFiles_Value"), QStringLiteral("12"));
    EXPECT_FALSE(prefs.GetCreateBAKFiles());
    EXPECT_TRUE(prefs.GetGridResWin());
    EXPECT_EQ(prefs.GetRecentFilesCount(), 12);
    prefs.SetGroupVer1(true);
    prefs.SetAutoRestore(true);
    // Reading the text itself shows that a set flag is stored as "1", not as "true".
    EXPECT_EQ(store.ReadString(Section, QStringLiteral("GroupVer1_Checked"), QString()), QStringLiteral("1"));
    EXPECT_EQ(store.ReadString(Section, QStringLiteral("AutoRestore_Checked"), QString()), QStringLiteral("1"));
    EXPECT_TRUE(prefs.GetGroupVer1());
    prefs.SetThemeColor(0x00FF8000);
    EXPECT_EQ(store.ReadInteger(QString(), QStringLiteral("ThemeColor"), 0), 0x00FF8000);
    EXPECT_EQ(prefs.GetThemeColor(), 0x00FF8000);
}

// The recent-file count is read with its default unless it is a number the
// preferences dialog offers (0 to 20): a damaged or huge count neither stops
// the start nor makes it read two thousand million entries.
TEST(GlobalPrefs, RecentFilesCountOutsideTheDialogsRangeIsTheDefault)
{
    TScopedAppSettings settings;
    TDRVIniFile &store = settings.store();
    TGlobalPrefs prefs;
    EXPECT_EQ(prefs.GetRecentFilesCount(), 7);
    const struct {
        const char *text;
        int expected;
    } cases[] = {{"0", 0},     {"20", 20},        {"seven", 7}, {"", 7},
                 {"-1", 7},    {"21", 7},         {"2000000000", 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Written as a string so that texts that are no number can be stored as well. 20 is the
        // last count accepted and 21 the first replaced by 7.
        store.WriteString(Section, QStringLiteral("RecentFiles_Value"), QLatin1String(c.text));
        EXPECT_EQ(prefs.GetRecentFilesCount(), c.expected);
    }
}

TEST(GlobalPrefs, ThemeIndexIsStoredOnFirstRead)
{
    TScopedAppSettings settings;
    CreateAppStylerModule();
    // The index 8 expected below is derived from this starting style, as the store is still empty.
    EXPECT_EQ(AppStylerModule()->AdvAppStyler1->Style(), tsOffice2010Silver);
    TGlobalPrefs prefs;
    EXPECT_EQ(prefs.GetThemeIndex(), 8);
    // The default of -1 would show if the getter had only worked out the index without storing it.
    EXPECT_EQ(settings.store().ReadInteger(Section, QStringLiteral("ThemeCombo_ItemIndex"), -1), 8);
    // The stored index wins over the style from now on.
    AppStylerModule()->AdvAppStyler1->SetStyle(tsOffice2003Blue);
    EXPECT_EQ(prefs.GetThemeIndex(), 8);
    FreeAppStylerModule();
}

// The store writes flags as 0 and 1; a hand-edited file may say "true".
// No flag may stop a command over that.
TEST(GlobalPrefs, HandEditedFlagsReadAsTheirBooleanOrTheDefault)
{
    TScopedAppSettings settings;
    TGlobalPrefs prefs;
    // Default stands for a text that is not understood, where the flag's own default has to be
    // returned.
    enum Expected { False, True, Default };
    const struct
    {
        const char *text;
        Expected expected;
    } texts[] = {
        {"1", True}, {"0", False}, {"true", True}, {"False", False}, {"yes", True},
        {"NO", False}, {"on", True}, {"off", False}, {"ja", Default}, {"", Default}, {"1e3", Default},
    };
    const struct
    {
        const char *name;
        bool defaultValue;
        // The getter to call for this key, so that one loop can serve all the flags.
        bool (TGlobalPrefs::*get)() const;
    } flags[] = {
        {"CreateBAKFiles_Checked", true, &TGlobalPrefs::GetCreateBAKFiles},
        {"GridDataEditor_Checked", true, &TGlobalPrefs::GetGridDataEditor},
        {"GridResWin_Checked", false, &TGlobalPrefs::GetGridResWin},
        {"GroupVer1_Checked", false, &TGlobalPrefs::GetGroupVer1},
        {"AutoRestore_Checked", false, &TGlobalPrefs::GetAutoRestore},
    };
    for (const auto &flag : flags) {
        // Every text is tried on every flag. An unreadable one such as "ja" must give true for
        // CreateBAKFiles and false for GridResWin, which shows that the fallback belongs to the
        // flag.
        for (const auto &t : texts) {
            SCOPED_TRACE(std::string(flag.name) + " = " + t.text);
            settings.store().WriteString(Section, QString::fromLatin1(flag.name), QString::fromLatin1(t.text));
            const bool expected = t.expected == Default ? flag.defaultValue : t.expected == True;
            EXPECT_EQ((prefs.*flag.get)(), expected);
        }
    }
}

// Only an index of a known theme is used; anything else is replaced by the
// current style's theme (8, Office 2010 Silver, at start).
TEST(GlobalPrefs, ThemeIndexOutsideTheThemesFallsBackToTheStylesTheme)
{
    TScopedAppSettings settings;
    TGlobalPrefs prefs;
    const struct
    {
        // 14 is the highest index accepted and 15 the first refused. "Terminal" is no number at
        // all and is treated in the same way.
        const char *stored;
        int expected;
    } cases[] = {
        {"0", 0}, {"14", 14}, {"15", 8}, {"99", 8}, {"-1", 8}, {"-7", 8}, {"2147483647", 8}, {"Terminal", 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        settings.store().WriteString(Section, QStringLiteral("ThemeCombo_ItemIndex"), QString::fromLatin1(c.stored));
        EXPECT_EQ(prefs.GetThemeIndex(), c.expected);
        // The getter also repairs the store: after a read of "99" the stored index is 8.
        EXPECT_EQ(settings.store().ReadInteger(Section, QStringLiteral("ThemeCombo_ItemIndex"), -1), c.expected);
    }
}

TEST(GlobalPrefs, UnreadableNumbersGiveTheirDefaults)
{
    TScopedAppSettings settings;
    // SetTimeZoneList hands back the list in use until now; the test owns it until it is returned
    // at the end.
    std::unique_ptr<TDRVTimeZoneList> previous = SetTimeZoneList(std::make_unique<TDRVTimeZoneList>(
        std::vector<TTimeZoneItem>{{QStringLiteral("(UTC-05:00) America/New_York"), {}, 300}}));
    TGlobalPrefs prefs;
    settings.store().WriteString(QString(), QStringLiteral("ThemeColor"), QStringLiteral("silver"));
    // An unreadable index counts as a missing one, so the current zone is looked up in the list
    // instead.
    settings.store().WriteString(Section, QStringLiteral("TimeZoneCombo_ItemIndex"), QStringLiteral("New York"));
    EXPECT_EQ(prefs.GetThemeColor(), clBtnFace);
    // The current zone is not in this list: index -1, offset 0.
    EXPECT_EQ(prefs.GetTimeZone(), 0);
    SetTimeZoneList(std::move(previous));
}

TEST(GlobalPrefs, StylerAnnouncesChanges)
{
    // A module of its own, apart from the global one, so no other test sees the change of style.
    TAppStylerModule module;
    // The spy records only signals sent after it is connected, so it has to come before the first
    // SetStyle.
    QSignalSpy spy(module.AdvAppStyler1, &TAppStyler::styleChanged);
    // The module starts with this style, so setting it again must not send the signal.
    module.AdvAppStyler1->SetStyle(tsOffice2010Silver); // no change
    module.AdvAppStyler1->SetStyle(tsWindows7);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<TTMSStyle>(), tsWindows7);
}

TEST(GlobalPrefs, TimeZoneIsTheOffsetOfTheStoredOrCurrentZone)
{
    TScopedAppSettings settings;
    std::unique_ptr<TDRVTimeZoneList> previous = SetTimeZoneList(std::make_unique<TDRVTimeZoneList>(
        std::vector<TTimeZoneItem>{{QStringLiteral("(UTC-05:00) America/New_York"), {}, 300},
                                   {QStringLiteral("(UTC+05:30) Asia/Kolkata"), {}, -330}}));
    TGlobalPrefs prefs;
    // The current zone is not in this list: index -1, offset 0.
    EXPECT_EQ(prefs.GetTimeZone(), 0);
    settings.store().WriteInteger(Section, QStringLiteral("TimeZoneCombo_ItemIndex"), 1);
    // The list holds minutes to be added to local time to reach UTC, and GetTimeZone turns the
    // sign: the item's -330 for UTC+05:30 gives 330.
    EXPECT_EQ(prefs.GetTimeZone(), 330);
    settings.store().WriteInteger(Section, QStringLiteral("TimeZoneCombo_ItemIndex"), 0);
    EXPECT_EQ(prefs.GetTimeZone(), -300);
    // The system's zone list: the default is the current zone.
    SetTimeZoneList(TDRVTimeZoneList::FromSystem());
    // Without the key the getter falls back to the current zone, now looked up in a list that can
    // contain it.
    settings.store().DeleteKey(Section, QStringLiteral("TimeZoneCombo_ItemIndex"));
    // The expected value is worked out from the machine's own zone, so the test holds wherever it
    // runs.
    const int current = TimeZoneList().IndexOf(GetCurrentTimeZoneName());
    EXPECT_EQ(prefs.GetTimeZone(), TimeZoneList().GetUTCOffset(current));
    SetTimeZoneList(std::move(previous));
}

TEST(CommaText, RoundTripsAndReadsLikeTheClassLibrary)
{
    // Covers each reason for quoting: a blank, a quote, which is also doubled, and a comma. The
    // empty items at both ends need no quotes, as the commas already mark them.
    const QStringList list{"", "a b", "q\"x", "c,d", "plain", ""};
    EXPECT_EQ(ListToCommaText(list), QStringLiteral(",\"a b\",\"q\"\"x\",\"c,d\",plain,"));
    EXPECT_EQ(CommaTextToList(ListToCommaText(list)), list);
    EXPECT_EQ(CommaTextToList(QString()), QStringList());
    // A single empty item has to be written as a pair of quotes, because empty text already stands
    // for a list without items.
    EXPECT_EQ(CommaTextToList(QStringLiteral("\"\"")), QStringList{QString()});
    EXPECT_EQ(ListToCommaText(QStringList{QString()}), QStringLiteral("\"\""));
    // Unquoted blanks separate items; blanks around commas are skipped.
    EXPECT_EQ(CommaTextToList(QStringLiteral(" a b , c")), (QStringList{"a", "b", "c"}));
}

} // namespace
