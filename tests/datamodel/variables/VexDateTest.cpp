#include "VariableTestSupport.h"

#include "variables/VariableFactory.h"
#include "variables/VexAngles.h"
#include "variables/VexDate.h"

#include "base/MissingMarkers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Date serials (days since 1899-12-30) from Python:
// date(y, m, d).toordinal() - 693594.
constexpr double Feb29of2024 = 45351;
constexpr double Jan1of2001 = 36892;

class VexDateTest : public VariableTest
{
};

TEST_F(VexDateTest, NewDateVariable)
{
    TVexDate d(nullptr, QString(), 2, services());
    EXPECT_EQ(d.GetName(), QStringLiteral("Date"));
    EXPECT_EQ(d.GetVarType(), vtDate);
    d.SetAsDateTime(1, Feb29of2024 + 0.5);
    EXPECT_EQ(d.GetAsDateTime(1), Feb29of2024 + 0.5);
}

TEST_F(VexDateTest, IsoTokensAreReadByTheirColumns)
{
    const struct
    {
        const char *token;
        std::optional<double> serial; // nullopt: the ISO date error
    } cases[] = {
        {"2024-02-29", Feb29of2024}, {"2024/02/29", Feb29of2024}, {"2001-01-01xyz", Jan1of2001},
        {"2024-02-30", std::nullopt}, {"2023-02-29", std::nullopt}, {"24-02-29", std::nullopt},
        {"2024-2-29", std::nullopt},  {"0000-01-01", std::nullopt}, {"abcd-ef-gh", std::nullopt},
        {"2024", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        TVexDate d(nullptr, QString(), 1, services());
        if (c.serial) {
            d.SetFileText(1, QString::fromLatin1(c.token));
            EXPECT_EQ(d.GetRawValue(1), *c.serial);
            continue;
        }
        try {
            d.SetFileText(1, QString::fromLatin1(c.token));
            FAIL() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid ISO date (should be in the format yyyy-mm-dd)")
                                       .arg(QLatin1String(c.token)));
        }
        EXPECT_EQ(d.GetCount(), 0);
    }
    TVexDate d(nullptr, QString(), 1, services());
    d.SetFileText(1, QStringLiteral("."));
    EXPECT_TRUE(d.IsMissing(1));
}

// One range of dates for every reader and writer: the years 1 to 9999. A
// date of the years 1 to 99 that a reader stores is shown, written to the
// data file and typed back as the same date, by date and lunar variables
// alike, instead of being shown empty and saved as missing.
TEST_F(VexDateTest, DatesOfTheYearsOneToNinetyNineAreShownWrittenAndReadBack)
{
    const struct
    {
        const char *iso;
        // Python: date(y, m, d).toordinal() - 693594
        double serial;
        const char *typed; // the pinned English short date, M/d/yyyy
        const char *cell;  // MMDDYYYY
    } cases[] = {
        {"0001-01-01", -693593, "1/1/0001", "01010001"},
        {"0050-06-15", -675531, "6/15/0050", "06150050"},
        {"0099-12-31", -657435, "12/31/0099", "12310099"},
        {"0100-01-01", -657434, "1/1/0100", "01010100"},
        {"9999-12-31", 2958465, "12/31/9999", "12319999"},
    };
    for (const TVexVarType type : {vtDate, vtLunar}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.iso) + (type == vtDate ? " date" : " lunar"));
            const auto read = CreateVariable(type, nullptr, QString(), 0, services());
            auto &v = dynamic_cast<TVexFloat &>(*read);
            v.SetFileText(1, QString::fromLatin1(c.iso));
            EXPECT_EQ(v.GetRawValue(1), c.serial);
            EXPECT_TRUE(DateText::IsValidDateTime(c.serial));
            EXPECT_EQ(v.GetFileText(1), QString::fromLatin1(c.iso));
            EXPECT_EQ(v.GetAsString(1), QString::fromLatin1(c.typed));
            EXPECT_EQ(v.GetDisplayText(1), QString::fromLatin1(c.typed));
            EXPECT_EQ(v.GetCellText(1), QString::fromLatin1(c.cell));
            const auto typed = CreateVariable(type, nullptr, QString(), 0, services());
            typed->SetAsString(1, QString::fromLatin1(c.typed));
            EXPECT_EQ(dynamic_cast<TVexFloat &>(*typed).GetRawValue(1), c.serial);
        }
    }
    // Python: date(1, 1, 1).toordinal() - 693594 - 1, the day before year 1.
    EXPECT_FALSE(DateText::IsValidDateTime(-693594));
    EXPECT_FALSE(DateText::IsValidDateTime(2958466));
}

TEST_F(VexDateTest, FileTextIsDotForEveryCaseWithoutADate)
{
    // A blank case, a stored MissingInt and a serial beyond 9999 must not
    // make the date encoder fail the whole save.
    TVexDate d(nullptr, QString(), 6, services());
    FillValues(d, {Feb29of2024, std::nullopt, BlankValue, double(MissingInt), 1e12, -700000});
    EXPECT_EQ(d.GetFileText(1), QStringLiteral("2024-02-29"));
    for (std::int32_t i = 2; i <= 6; ++i)
        EXPECT_EQ(d.GetFileText(i), QStringLiteral(".")) << i;
}

TEST_F(VexDateTest, TextsFollowTheLocale)
{
    const struct
    {
        const char *fixture;
        const char *asString;
        const char *display;
    } cases[] = {
        {"English", "2/29/2024", "02/29/2024"},
        {"CommaDecimal", "29.2.2024", "29.02.2024"},
    };
    for (size_t k = 0; k < 2; ++k) {
        const auto fixture = PinnedFormats::All()[k];
        SCOPED_TRACE(fixture.name);
        FormatSettings formats = fixture.settings;
        TPinnedServices pinnedHere(formats);
        TVexDate d(nullptr, QString(), 3, pinnedHere.get());
        FillValues(d, {Feb29of2024 + 0.75, std::nullopt, BlankValue});
        d.SetFilterValueRaw(Feb29of2024);
        EXPECT_EQ(d.GetAsString(1), QString::fromLatin1(cases[k].asString));
        EXPECT_EQ(d.GetCellText(1), QStringLiteral("02292024"));
        EXPECT_EQ(d.GetFilterValueText(), QString::fromLatin1(cases[k].asString));
        for (std::int32_t i = 2; i <= 3; ++i) {
            EXPECT_EQ(d.GetAsString(i), QString());
            EXPECT_EQ(d.GetCellText(i), QString());
            EXPECT_EQ(d.GetDisplayText(i), QString());
        }
        // Display with months as numbers, even when the format names them.
        pinnedHere.formats().ShortDateFormat = k == 0 ? QStringLiteral("MMM/dd/yyyy") : QStringLiteral("dd.MMMM.yyyy");
        EXPECT_EQ(d.GetDisplayText(1), QString::fromLatin1(cases[k].display));
        EXPECT_EQ(pinnedHere.formats().ShortDateFormat.count(QLatin1Char('M')), k == 0 ? 3 : 4);
    }
}

TEST_F(VexDateTest, InvalidFilterDateRaises)
{
    TVexDate d(nullptr, QString(), 1, services());
    d.SetFilterValueRaw(1e12);
    try {
        d.GetFilterValueText();
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1000000000000' is not a valid date and time"));
    }
}

TEST_F(VexDateTest, TypedDatesAreReadInTheLocale)
{
    const struct
    {
        const char *text;
        std::optional<double> english;
        std::optional<double> comma;
    } cases[] = {
        {"2/29/2024", Feb29of2024, std::nullopt},
        {"29.2.2024", std::nullopt, Feb29of2024},
        // Two-digit years are placed around the pinned year 2025.
        {"2/29/24", Feb29of2024, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"xyz", std::nullopt, std::nullopt},
        {"2/30/2024", std::nullopt, std::nullopt},
    };
    for (const auto &fixture : PinnedFormats::All()) {
        TPinnedServices pinnedHere(fixture.settings);
        const bool english = std::string(fixture.name) == "English";
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(fixture.name) + " " + c.text);
            TVexDate d(nullptr, QString(), 1, pinnedHere.get());
            d.SetAsString(1, QString::fromLatin1(c.text));
            const std::optional<double> expected = english ? c.english : c.comma;
            if (expected)
                EXPECT_EQ(d.GetRawValue(1), *expected);
            else
                EXPECT_TRUE(d.IsMissing(1));
        }
    }
}

TEST_F(VexDateTest, NumbersBecomeDatesOrYears)
{
    TVexFloat numbers(nullptr, QStringLiteral("Years"), 0, services());
    // -693594 is 0000-12-31, the day before year 1; -657435 is 0099-12-31.
    FillValues(numbers, {2001, 1000.5, 45351, 3e6, -693594, std::nullopt, 999, 3000, -657435});
    TVexDate d(nullptr, QString(), 0, services());
    d.Assign(numbers);
    // A whole number 1000..3000 is a year, others are serials.
    EXPECT_EQ(d.GetRawValue(1), Jan1of2001);
    EXPECT_EQ(d.GetRawValue(2), 1000.5);
    EXPECT_EQ(d.GetRawValue(3), Feb29of2024);
    EXPECT_TRUE(d.IsMissing(4));
    EXPECT_TRUE(d.IsMissing(5));
    EXPECT_TRUE(d.IsMissing(6));
    EXPECT_EQ(d.GetRawValue(7), 999);
    // Python: date(3000, 1, 1).toordinal() - 693594
    EXPECT_EQ(d.GetRawValue(8), 401769);
    EXPECT_EQ(d.GetRawValue(9), -657435);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              QStringLiteral("Error converting data\r\n\r\nSome data in variable 'Years' could not be converted to "
                             "valid dates. These have been replaced with missing values. Choose Edit|Undo if this is "
                             "not acceptable. \r\n\r\nAlso check that the date settings in the Windows Control Panel "
                             "(Regional Settings) match those used in this file."));
}

TEST_F(VexDateTest, TextsAreReadAsTypedDates)
{
    TTextVariableStub labels(services(), QStringLiteral("When"));
    labels.setCases({QStringLiteral("2/29/2024"), QStringLiteral("abc"), QStringLiteral("<blank>")});
    TVexDate d(nullptr, QString(), 0, services());
    d.Assign(labels);
    EXPECT_EQ(d.GetRawValue(1), Feb29of2024);
    EXPECT_TRUE(d.IsMissing(2));
    EXPECT_TRUE(d.IsBlank(3));
    EXPECT_EQ(host.ui().messages().size(), 1);
}

TEST_F(VexDateTest, CalendarKindsGiveDatesOfThePinnedYear)
{
    // The pinned clock stands at Wednesday 12 March 2025. Serials from Python
    // date.toordinal() - 693594.
    const struct
    {
        const char *name;
        TVexVarType type;
        int number;
        double serial;
    } cases[] = {
        {"Monday of this week", vtDayOfWeek, 1, 45726},
        {"Sunday of this week", vtDayOfWeek, 7, 45732},
        {"1 February", vtMonthOfYear, 2, 45689},
        {"Monday of ISO week 1 of 2025", vtWeekOfYear, 1, 45656},
        {"Monday of ISO week 11", vtWeekOfYear, 11, 45726},
        {"day 60 of 2025", vtDayOfYear, 60, 45717},
        {"day 1", vtDayOfYear, 1, 45658},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = CreateVariable(c.type, nullptr, QString(), 0, services());
        source->SetAsInteger(1, c.number);
        source->SetMissing(2);
        TVexDate d(nullptr, QString(), 0, services());
        d.Assign(*source);
        EXPECT_EQ(d.GetRawValue(1), c.serial);
        EXPECT_TRUE(d.IsMissing(2));
    }
}

TEST_F(VexDateTest, DatesAreCopiedWhole)
{
    TVexDate source(nullptr, QStringLiteral("Born"), 5, services());
    FillValues(source, {Feb29of2024 + 0.25, BlankValue});
    TVexDate d(nullptr, QString(), 0, services());
    d.Assign(source);
    EXPECT_EQ(d.GetCapacity(), 5);
    EXPECT_EQ(d.GetRawValue(1), Feb29of2024 + 0.25);
    EXPECT_TRUE(d.IsBlank(2));

    // A date read as a linear variable keeps its serial.
    TVexFloat linear(nullptr, QString(), 0, services());
    linear.Assign(source);
    EXPECT_EQ(linear.GetRawValue(1), Feb29of2024 + 0.25);
}

} // namespace
