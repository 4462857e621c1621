// The grid's conversion layer under real locales (Qt's own data by name, never
// the process locale) and under short date formats with two-digit years: what
// a cell shows reads back as the same value, and cells read dates and numbers
// as the kernel's readers do in every dialog.
#include "values/DateTimeSerial.h"
#include "base/MissingMarkers.h"
#include "PinnedFormats.h"
#include "gridio/SheetClipboard.h"
#include "grid/SheetModel.h"
#include "grid/SheetValues.h"
#include "values/TypedTimeDate.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Reference year for two-digit years, so that the tables do not age.
constexpr int ReferenceYear = 2024;

struct TNamedFormat
{
    std::string name;
    TSheetFormat format;
};

// A sheet format filled straight from Qt's locale data, as a caller may set it:
// en_US and de_DE keep their two-digit years ("M/d/yy", "dd.MM.yy").
TSheetFormat RawLocaleFormat(const char *name)
{
    const QLocale locale(QString::fromLatin1(name));
    TSheetFormat f;
    f.DecimalSeparator = locale.decimalPoint().at(0);
    f.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    // Qt's long time format ends in the time zone ("t"), which cells do not show.
    f.LongTimeFormat = locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
    f.ShortTimeFormat = locale.timeFormat(QLocale::ShortFormat);
    f.AmString = locale.amText();
    f.PmString = locale.pmText();
    return f;
}

// Every real locale twice: from its format settings and raw from Qt.
std::vector<TNamedFormat> SheetFormats()
{
    std::vector<TNamedFormat> all;
    for (const auto &[name, fs] : PinnedFormats::RealLocales()) {
        all.push_back({std::string(name), TSheetFormat::FromSettings(fs)});
        all.push_back({std::string(name) + " raw", RawLocaleFormat(name)});
    }
    return all;
}

const QDate kDates[] = {QDate(1, 1, 1),     QDate(1800, 1, 1),  QDate(1899, 12, 31), QDate(1960, 3, 1),
                        QDate(2049, 12, 31), QDate(2080, 7, 4), QDate(2100, 2, 28),  QDate(9999, 12, 31)};

TEST(SheetValues, ShownDatesReadBackAsTheSameDay)
{
    const TCellType date = TCellType::Date();
    for (const TNamedFormat &f : SheetFormats()) {
        SCOPED_TRACE(f.name);
        for (const QDate &d : kDates) {
            const QString value = SheetValues::DateValueText(d);
            const QString shown = SheetValues::ToDisplay(date, f.format, value);
            SCOPED_TRACE(shown.toStdString());
            EXPECT_TRUE(shown.contains(QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'))));
            EXPECT_EQ(SheetValues::FromDisplay(date, f.format, shown, ReferenceYear).value_or(QString()).toStdString(),
                      value.toStdString());
            EXPECT_EQ(SheetValues::FromDisplay(date, f.format, shown).value_or(QString()).toStdString(),
                      value.toStdString());
        }
    }
}

struct TKindCase
{
    const char *locale;
    TCellType type;
    const char *written; // typed or pasted
    const char *value;   // stored value text ("" = refused)
    const char *shown;   // shown afterwards
};

const TCellType kNumber = TCellType::Number(2, -1e306, 1e306);

TEST(SheetValues, EveryKindUnderRealLocalesAndTwoDigitYearFormats)
{
    // Two-digit years fall within [ReferenceYear - 50, ReferenceYear + 49]. The
    // narrow no-break space U+202F is fr_FR's thousands separator.
    const TKindCase cases[] = {
        {"en_US", TCellType::Date(), "3/1/60", "03012060", "3/1/2060"},
        {"en_US", TCellType::Date(), "7/4/80", "07041980", "7/4/1980"},
        {"en_US", TCellType::Date(), "12/31/49", "12312049", "12/31/2049"},
        {"en_US", TCellType::Date(), "3/1/1960", "03011960", "3/1/1960"},
        {"en_US", TCellType::Date(), "12/31/1899", "12311899", "12/31/1899"},
        {"en_US", TCellType::Date(), "2/30/2024", "", ""},
        {"de_DE", TCellType::Date(), "01.03.60", "03012060", "01.03.2060"},
        {"de_DE", TCellType::Date(), "1.3.1960", "03011960", "01.03.1960"},
        {"de_DE", TCellType::Date(), "31.12.1899", "12311899", "31.12.1899"},
        {"en_GB", TCellType::Date(), "31/12/49", "12312049", "31/12/2049"},
        {"fr_FR", TCellType::Date(), "04/07/2080", "07042080", "04/07/2080"},
        {"en_US", TCellType::Time(true), "1:05 PM", "130500", "1:05:00 PM"},
        {"en_US", TCellType::Time(false), "13:05:09", "130509", "1:05 PM"},
        {"de_DE", TCellType::Time(true), "13:05:09", "130509", "13:05:09"},
        {"en_GB", TCellType::Time(false), "0730", "073000", "07:30"},
        {"en_US", kNumber, "1234.5", "1234.5", "1234.50"},
        {"en_US", kNumber, "1,234.5", "", ""},
        {"en_US", kNumber, "1,234", "", ""},
        {"en_US", kNumber, "1234,5", "", ""},
        {"de_DE", kNumber, "1234,5", "1234.5", "1234,50"},
        {"de_DE", kNumber, "-1,5E3", "-1500", "-1500,00"},
        {"de_DE", kNumber, "1.234", "", ""},
        {"de_DE", kNumber, "1.234,5", "", ""},
        {"de_DE", kNumber, "12.5", "", ""},
        {"fr_FR", kNumber, "1234,5", "1234.5", "1234,50"},
        {"fr_FR", kNumber, "1\u202f234,5", "", ""},
        {"fr_FR", kNumber, "1234.5", "", ""},
        {"en_US", TCellType::Count(), "1234", "1234", "1234"},
        {"en_US", TCellType::Count(), "1,234", "", ""},
        {"de_DE", TCellType::Count(), "1.234", "", ""},
        {"fr_FR", TCellType::Count(), "1\u202f234", "", ""},
    };
    for (const TKindCase &c : cases) {
        const TSheetFormat format = RawLocaleFormat(c.locale);
        const QString written = QString::fromUtf8(c.written);
        SCOPED_TRACE(testing::Message() << c.locale << " '" << c.written << "'");
        const auto value = SheetValues::FromDisplay(c.type, format, written, ReferenceYear);
        EXPECT_EQ(value.value_or(QString()).toStdString(), c.value);
        if (value) {
            EXPECT_EQ(SheetValues::ToDisplay(c.type, format, *value).toStdString(), c.shown);
        }
    }
}

TEST(SheetValues, ShownNumbersReadBackAtEveryMagnitude)
{
    constexpr double max = std::numeric_limits<double>::max();
    const double values[] = {0,    -0.001, 0.1,  1234567.25, 1e15, -1e20, 1e300, max,
                             -max, std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min()};
    for (const TNamedFormat &f : SheetFormats()) {
        SCOPED_TRACE(f.name);
        for (const int decimals : {0, 2, 15}) {
            const TCellType type = TCellType::Number(decimals, -max, max);
            for (const double x : values) {
                const auto value = SheetValues::FromValue(type, QString::number(x, 'g', 17));
                ASSERT_TRUE(value);
                const QString shown = SheetValues::ToDisplay(type, f.format, *value);
                SCOPED_TRACE(shown.toStdString());
                // F2 then Enter takes the shown text back without a change of what is shown.
                const auto back = SheetValues::FromDisplay(type, f.format, shown);
                ASSERT_TRUE(back);
                EXPECT_TRUE(SheetValues::IsInRange(type, *back));
                EXPECT_EQ(SheetValues::ToDisplay(type, f.format, *back).toStdString(), shown.toStdString());
            }
        }
    }
}

class SheetDateCellTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        model.SetMaxCols(4);
        model.SetMaxRows(4);
        model.SetFormat(RawLocaleFormat(GetParam()));
        model.SetCellTypeRange(1, 1, 2, 1, TCellType::Date());
    }
    TSheetModel model;
};

TEST_P(SheetDateCellTest, EditWithoutTypingAndCopyPasteKeepTheDay)
{
    for (const QDate &d : kDates) {
        const QString value = SheetValues::DateValueText(d);
        SCOPED_TRACE(value.toStdString());
        model.SetValue(1, 1, value);
        model.SetActiveCell(1, 1);
        model.SetEditMode(true);  // F2
        model.SetEditMode(false); // Enter
        EXPECT_EQ(model.GetValue(1, 1).toStdString(), value.toStdString());

        model.ClearData(2, 1);
        PasteSheetText(model, 2, 1, SheetBlockText(model, TCellRange{1, 1, 1, 1}));
        EXPECT_EQ(model.GetValue(2, 1).toStdString(), value.toStdString());
    }
}

TEST_P(SheetDateCellTest, CellsPlaceTwoDigitYearsAsTheDialogsDo)
{
    // A dialog reads with the format settings of the same locale.
    const FormatSettings fs = FormatSettings::FromLocale(QLocale(QString::fromLatin1(GetParam())));
    const QString sep(fs.DateSeparator);
    for (int yy = 0; yy < 100; ++yy) {
        // The first of March in the locale's order, the year with two digits.
        const QString year = QStringLiteral("%1").arg(yy, 2, 10, QLatin1Char('0'));
        const bool monthFirst = fs.DateOrder == TDateOrder::MDY;
        const QString text = (monthFirst ? QStringLiteral("3") : QStringLiteral("1")) + sep
                             + (monthFirst ? QStringLiteral("1") : QStringLiteral("3")) + sep + year;
        SCOPED_TRACE(text.toStdString());
        const double dialog = StrToDateOrMissing(text, fs);
        ASSERT_NE(dialog, MissingValue);
        EXPECT_TRUE(model.CommitEntry(1, 1, text));
        EXPECT_EQ(model.GetValue(1, 1).toStdString(),
                  SheetValues::DateValueText(DateTimeSerial::ToDate(dialog)).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(RealLocales, SheetDateCellTest, ::testing::Values("en_US", "de_DE", "en_GB", "fr_FR"),
                         [](const ::testing::TestParamInfo<const char *> &locale) {
                             return std::string(locale.param);
                         });

} // namespace
