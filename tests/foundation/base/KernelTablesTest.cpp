/*
 * Pins constants, name tables and small text helpers that other code addresses by value or by
 * index. The calendar lists are global and change with each build, so that test builds, checks,
 * rebuilds and finally clears them. The clipboard tests split text into rows and columns, first
 * from a given string and then from the real clipboard.
 */
#include "values/CalendarNames.h"
#include "text/ClipboardText.h"
#include "base/MissingMarkers.h"
#include "PinnedFormats.h"
#include "base/ProgramStrings.h"
#include "base/SystemVocabulary.h"
#include "base/VexExceptions.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(MissingMarkers, ValuesAreTheStoredOnes)
{
    // Stores compare markers by exact equality, and files hold these bit patterns.
    EXPECT_EQ(MissingValue, 3.4e38);
    // Among the doubles, blank and non-numeric are separate markers; among the integers they share
    // one value and cannot be told apart.
    EXPECT_EQ(BlankValue, 1.7e38);
    EXPECT_EQ(NonNumericValue, 1.1333333333333334e38);
    EXPECT_EQ(MissingInt, 2147483646);
    EXPECT_EQ(BlankInt, 2147483645);
    EXPECT_EQ(NonNumericInt, BlankInt);
    EXPECT_EQ(ExcludedInt, 2147483637);
    EXPECT_EQ(NotComputedValue, -999);
    EXPECT_EQ(GroupedInvalidValue, -998);
    EXPECT_EQ(MaxDistinctForGrouping, 36);
}

TEST(SystemVocabulary, TablesInOrder)
{
    EXPECT_EQ(WarningKeys[wiTypeConvMissing], QStringLiteral("TypeConvMissing"));
    EXPECT_EQ(WarningKeys[wiSuggestVarType], QStringLiteral("SuggestVarType"));
    EXPECT_EQ(WarningCaptions[wiConsolidateVer1], QStringLiteral("Prompt to consolidate Vexlor ver. 1 files"));
    EXPECT_EQ(DistributionNames[1], QStringLiteral("von Mises"));
    EXPECT_EQ(GetResultKindName(0), QStringLiteral("Unknown"));
    EXPECT_EQ(GetResultKindName(5), QString::fromUtf8("Watson's U\u00b2"));
    EXPECT_EQ(GetResultKindName(11), QStringLiteral("Moore's paired test"));
    // Valid kinds run from 0 to 11; one step outside at either end raises an error instead of
    // reading past the table.
    EXPECT_THROW(GetResultKindName(12), ERangeError);
    EXPECT_THROW(GetResultKindName(-1), ERangeError);
}

TEST(ProgramStrings, ThemeOfEachStyle)
{
    EXPECT_EQ(ThemeNames[8], QStringLiteral("Office 2010 Silver"));
    EXPECT_EQ(ThemeNames[14], QStringLiteral("Terminal"));
    // style -> theme index, from the table of styles 0..15; custom (8) and 2010 Silver (14) give 8.
    const int expected[16] = {0, 1, 2, 3, 4, 5, 10, 11, 8, 6, 12, 13, 14, 7, 8, 9};
    for (int style = 0; style < 16; ++style)
        EXPECT_EQ(StyleToThemeIndex(style), expected[style]) << style;
    // An unknown style falls back to theme 8 without an exception, unlike an unknown result kind.
    EXPECT_EQ(StyleToThemeIndex(99), 8);
    EXPECT_EQ(VersionText, QStringLiteral("Version 4.02"));
}

TEST(CalendarNames, MondayFirstListsWithLeadingTab)
{
    BuildCalendarNameLists(PinnedFormats::English());
    // These arrays count from 1 for Monday, while the format settings count from 1 for Sunday, so
    // Sunday moves from the first place to the seventh.
    EXPECT_EQ(LongDayNamesMon[1], QStringLiteral("Monday"));
    EXPECT_EQ(LongDayNamesMon[7], QStringLiteral("Sunday"));
    EXPECT_EQ(ShortDayNamesMon[6], QStringLiteral("Sat"));
    EXPECT_EQ(ShortDayList, QStringLiteral("\tMon\tTue\tWed\tThu\tFri\tSat\tSun"));
    // The leading tab yields an empty first part, so twelve months give 13 parts and the index
    // equals the month number: part 12 is "Dec".
    EXPECT_EQ(LongMonthList.split(QLatin1Char('\t')).size(), 13);
    EXPECT_TRUE(LongMonthList.split(QLatin1Char('\t')).first().isEmpty());
    EXPECT_EQ(ShortMonthList.split(QLatin1Char('\t'))[12], QStringLiteral("Dec"));

    // A second build replaces the lists; the comparison below would fail if the German names were
    // appended to the English ones.
    BuildCalendarNameLists(PinnedFormats::CommaDecimal());
    EXPECT_EQ(LongDayList, QStringLiteral("\tMontag\tDienstag\tMittwoch\tDonnerstag\tFreitag\tSamstag\tSonntag"));
    EXPECT_EQ(LongMonthList.split(QLatin1Char('\t'))[3], QString::fromUtf8("M\u00e4rz"));

    ClearCalendarNameLists();
    EXPECT_TRUE(LongDayList.isEmpty());
    EXPECT_TRUE(LongDayNamesMon[1].isEmpty());
}

TEST(ClipboardText, RowsAndColumnsOfTheText)
{
    // Starts at -1 so that an output left unset would be noticed.
    int rows = -1, cols = -1;
    QStringList list;
    SplitRowsCols(QStringLiteral("a\tb\r\nc\td"), rows, cols, list);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 2);
    SplitRowsCols(QStringLiteral("a\tb\tc\r\n\r\nx\n"), rows, cols, list);
    EXPECT_EQ(rows, 3); // the empty middle line counts; the final line end adds none
    // The first line has three fields; the shorter lines after it do not lower the count.
    EXPECT_EQ(cols, 3);
    // The rows of the earlier call are gone, and no carriage return is left in the lines.
    EXPECT_EQ(list, (QStringList{QStringLiteral("a\tb\tc"), QString(), QStringLiteral("x")}));
    SplitRowsCols(QString(), rows, cols, list);
    // Empty text has no rows at all, not one empty row.
    EXPECT_EQ(rows, 0);
}

TEST(ClipboardText, ReadsTheClipboard)
{
    // Overwrites the contents of the real clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc\td"));
    QString block;
    ASSERT_TRUE(CopyClipboardText(block));
    EXPECT_EQ(block, QStringLiteral("a\tb\r\nc\td"));
    int rows = -1, cols = -1;
    QStringList list;
    GetClipboardRowsCols(rows, cols, &list);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 2);
    try {
        GetClipboardRowsCols(rows, cols, nullptr);
        // Reached only if no exception came; it ends the test as failed.
        FAIL();
    } catch (const EVexError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("GetClipboardRowsCols received a nil stringlist"));
    }
}

} // namespace
