#include "VariableTestSupport.h"

#include "variables/VexAngles.h"
#include "variables/VexCalendarKinds.h"
#include "variables/VexFloat.h"

#include "base/MissingMarkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

class VexFloatTest : public VariableTest
{
};

TEST_F(VexFloatTest, WritingBeyondCountTurnsTheBlankRowsBetweenIntoMissing)
{
    TVexFloat v(nullptr, QString(), 4, services());
    EXPECT_EQ(v.GetName(), QStringLiteral("Linear"));
    v.SetRawValue(3, 2.5);
    EXPECT_EQ(v.GetCount(), 3);
    EXPECT_TRUE(v.IsMissing(1));
    EXPECT_TRUE(v.IsMissing(2));
    EXPECT_EQ(v.GetRawValue(3), 2.5);
    EXPECT_TRUE(v.IsBlank(4));
    // SetBlank writes in place: no growth, no change of Count.
    v.SetBlank(4);
    EXPECT_EQ(v.GetCount(), 3);
}

TEST_F(VexFloatTest, FileTokensAreReadInTheDotNotation)
{
    const struct
    {
        const char *token;
        std::optional<double> value; // nullopt: missing
    } cases[] = {
        {"1,5", 1.5}, {"1.5", 1.5}, {".", std::nullopt}, {"-0.25", -0.25}, {"1e3", 1000}, {" 7 ", 7},
    };
    for (const auto &fixture : PinnedFormats::All()) {
        TPinnedServices pinnedHere(fixture.settings);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(fixture.name) + " " + c.token);
            TVexFloat v(nullptr, QString(), 1, pinnedHere.get());
            v.SetFileText(1, QString::fromLatin1(c.token));
            if (c.value)
                EXPECT_EQ(v.GetRawValue(1), *c.value);
            else
                EXPECT_TRUE(v.IsMissing(1));
        }
    }
}

TEST_F(VexFloatTest, FileTokenThatIsNoNumberNamesItself)
{
    const struct
    {
        const char *token;
        const char *named;
    } cases[] = {
        {"abc", "abc"}, {"inf", "inf"}, {"nan", "nan"}, {"1,000.5", "1.000.5"}, {"1.5.", "1.5."}, {"0x10", "0x10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        TVexFloat v(nullptr, QString(), 1, services());
        try {
            v.SetFileText(1, QString::fromLatin1(c.token));
            FAIL() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(QLatin1String(c.named)));
        }
        EXPECT_EQ(v.GetCount(), 0);
    }
}

// The decimals' text when it reads back to the stored double; else the
// shortest text that does (a save must not round the data).
TEST_F(VexFloatTest, FileTextHasTheVariablesDecimalsWhenExactAndADotInEveryLocale)
{
    const struct
    {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {2, 3, "2.000"},   {-0.5, 3, "-0.500"}, {0, 0, "0"},       {0.125, 2, "0.125"},
        {-0.0001, 2, "-0.0001"}, {1234567.891, 1, "1234567.891"}, {1e20, 3, "1E20"}, {MissingValue, 3, "."},
        {BlankValue, 3, "."}, {double(MissingInt), 3, "."},
    };
    for (const auto &fixture : PinnedFormats::All()) {
        TPinnedServices pinnedHere(fixture.settings);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(fixture.name) + " " + c.text);
            TVexFloat v(nullptr, QString(), 2, pinnedHere.get());
            v.SetDecimals(c.decimals);
            FillValues(v, {c.value, 1});
            EXPECT_EQ(v.GetFileText(1), QString::fromLatin1(c.text));
        }
    }
}

TEST_F(VexFloatTest, FilterKeepsValuesByExactComparison)
{
    TVexFloat v(nullptr, QString(), 5, services());
    FillValues(v, {9, 10, 12, std::nullopt, BlankValue});
    v.SetFilterValueRaw(10);
    const struct
    {
        TFilterOp op;
        bool out[3]; // 9, 10, 12
    } cases[] = {
        {foNone, {false, false, false}},        {foEqual, {true, false, true}},
        {foNotEqual, {false, true, false}},     {foGreater, {true, true, false}},
        {foLess, {false, true, true}},          {foGreaterEqual, {true, false, false}},
        {foLessEqual, {false, false, true}},    {foContains, {false, false, false}},
        {foNotContains, {false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.op));
        v.SetFilterOp(c.op);
        for (std::int32_t i = 1; i <= 3; ++i)
            EXPECT_EQ(v.IsFilteredOut(i), c.out[i - 1]) << i;
        EXPECT_TRUE(v.IsFilteredOut(4));
        EXPECT_TRUE(v.IsFilteredOut(5));
    }
}

TEST_F(VexFloatTest, TextsFollowTheLocale)
{
    const struct
    {
        const char *fixture;
        const char *asString;   // Decimals 2, 15 significant digits
        const char *cell;       // %g
        const char *display;    // editor decimals 1
        const char *filterText; // general form
    } cases[] = {
        {"English", "1234.57", "1234.5678", "1234.6", "0.25"},
        {"CommaDecimal", "1234,57", "1234,5678", "1234,6", "0,25"},
    };
    for (const auto &fixture : PinnedFormats::All()) {
        const auto &c = std::string(fixture.name) == cases[0].fixture ? cases[0] : cases[1];
        SCOPED_TRACE(fixture.name);
        TPinnedServices pinnedHere(fixture.settings, TPinnedServices::PinnedNow, 1, true);
        TVexFloat v(nullptr, QString(), 3, pinnedHere.get());
        v.SetDecimals(2);
        FillValues(v, {1234.5678, std::nullopt, BlankValue});
        v.SetFilterValueRaw(0.25);
        EXPECT_EQ(v.GetAsString(1), QString::fromLatin1(c.asString));
        EXPECT_EQ(v.GetCellText(1), QString::fromLatin1(c.cell));
        EXPECT_EQ(v.GetDisplayText(1), QString::fromLatin1(c.display));
        EXPECT_EQ(v.GetFilterValueText(), QString::fromLatin1(c.filterText));
        for (std::int32_t i = 2; i <= 3; ++i) {
            EXPECT_EQ(v.GetAsString(i), QString());
            EXPECT_EQ(v.GetCellText(i), QString());
            EXPECT_EQ(v.GetDisplayText(i), QString());
        }
    }
}

TEST_F(VexFloatTest, GeneralAndFifteenDigitForms)
{
    TVexFloat v(nullptr, QString(), 4, services());
    v.SetDecimals(10);
    FillValues(v, {1e20, 0.1, 123456.1234567891234, 2.0 / 3.0});
    EXPECT_EQ(v.GetCellText(1), QStringLiteral("1E20"));
    EXPECT_EQ(v.GetCellText(2), QStringLiteral("0.1"));
    // 15 significant digits, then zeros.
    EXPECT_EQ(v.GetAsString(3), QStringLiteral("123456.1234567890"));
    EXPECT_EQ(v.GetCellText(4), QStringLiteral("0.666666666666667"));
    EXPECT_EQ(v.GetAsString(1), QStringLiteral("1E20"));
}

TEST_F(VexFloatTest, TypedTextIsReadInTheLocaleOrStoredMissing)
{
    const struct
    {
        const char *text;
        std::optional<double> english;
        std::optional<double> comma;
    } cases[] = {
        {"1.5", 1.5, std::nullopt},       {"1,5", std::nullopt, 1.5}, {"-3", -3, -3},
        {"1,000", std::nullopt, 1}, {"", std::nullopt, std::nullopt}, {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt}, {"2e2", 200, 200},
    };
    for (const auto &fixture : PinnedFormats::All()) {
        TPinnedServices pinnedHere(fixture.settings);
        const bool english = std::string(fixture.name) == "English";
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(fixture.name) + " " + c.text);
            TVexFloat v(nullptr, QString(), 1, pinnedHere.get());
            v.SetAsString(1, QString::fromLatin1(c.text));
            const std::optional<double> expected = english ? c.english : c.comma;
            if (expected)
                EXPECT_EQ(v.GetRawValue(1), *expected);
            else
                EXPECT_TRUE(v.IsMissing(1));
        }
    }
}

TEST_F(VexFloatTest, IntegerFormRoundsHalfToEven)
{
    TVexFloat v(nullptr, QString(), 6, services());
    FillValues(v, {2.5, 3.5, -2.5, 7.49, std::nullopt, 3e10});
    EXPECT_EQ(v.GetAsInteger(1), 2);
    EXPECT_EQ(v.GetAsInteger(2), 4);
    EXPECT_EQ(v.GetAsInteger(3), -2);
    EXPECT_EQ(v.GetAsInteger(4), 7);
    EXPECT_THROW(v.GetAsInteger(5), EMathError);
    EXPECT_THROW(v.GetAsInteger(6), EMathError);
    v.SetAsInteger(1, 12);
    EXPECT_EQ(v.GetRawValue(1), 12);
}

TEST_F(VexFloatTest, VariantAccess)
{
    TVexFloat v(nullptr, QString(), 2, services());
    v.SetAsVariant(1, QStringLiteral("2.5"));
    EXPECT_EQ(v.GetRawValue(1), 2.5);
    v.SetAsVariant(2, std::int32_t(4));
    EXPECT_EQ(std::get<double>(v.GetAsVariant(2)), 4);
    EXPECT_THROW(v.SetAsVariant(1, QStringLiteral("x")), EConvertError);
    v.SetFilterValue(QStringLiteral("7"));
    EXPECT_EQ(v.GetFilterValueRaw(), 7);
    EXPECT_EQ(std::get<double>(v.GetFilterValue()), 7);
}

TEST_F(VexFloatTest, ScaledKindsConvertBetweenStoredAndUserUnits)
{
    TVexCircProport p(nullptr, QString(), 4, services());
    p.SetAsFloat(1, 0.25);
    EXPECT_EQ(p.GetRawValue(1), 90);
    EXPECT_EQ(p.GetAsFloat(1), 0.25);
    p.SetAsFloat(2, MissingValue); // markers are never scaled
    EXPECT_TRUE(p.IsMissing(2));
    EXPECT_EQ(p.GetAsFloat(2), MissingValue);
    p.SetAsVariant(3, 0.5);
    EXPECT_EQ(p.GetRawValue(3), 180);
    p.SetAsVariant(4, BlankValue);
    EXPECT_TRUE(p.IsBlank(4));
    p.AppendFloat(45); // appends are unscaled
    EXPECT_EQ(p.GetRawValue(5), 45);
    p.SetFileText(1, QStringLiteral("0,5"));
    EXPECT_EQ(p.GetRawValue(1), 180);
    p.SetFilterValueRaw(90);
    EXPECT_EQ(p.GetFilterValueText(), QStringLiteral("0.25"));
}

TEST_F(VexFloatTest, SummariesSkipMissingAndBlankCases)
{
    TVexFloat v(nullptr, QString(), 6, services());
    FillValues(v, {1, std::nullopt, 3, BlankValue, 3});
    EXPECT_EQ(v.GetMaxValue(), 3);
    EXPECT_EQ(v.GetMinValue(), 1);
    EXPECT_EQ(v.GetSum(), 7);
    EXPECT_EQ(v.GetDistinctValues(), (std::vector<double>{1, 3}));

    TVexFloat none(nullptr, QString(), 2, services());
    FillValues(none, {std::nullopt});
    EXPECT_EQ(none.GetMaxValue(), -3.4e38);
    EXPECT_EQ(none.GetMinValue(), 3.4e38);
    EXPECT_EQ(none.GetSum(), 0);
    EXPECT_EQ(none.GetMean(), NotComputedValue);
    EXPECT_EQ(none.GetStdDev(), NotComputedValue);
}

TEST_F(VexFloatTest, MeanAndSampleDeviation)
{
    TVexFloat v(nullptr, QString(), 3, services());
    FillValues(v, {1, std::nullopt, 3});
    EXPECT_EQ(v.GetMean(), 2);
    EXPECT_DOUBLE_EQ(v.GetStdDev(), std::sqrt(2.0));
    EXPECT_EQ(v.ComputeMeanSD(), 2);
    EXPECT_EQ(v.GetMeanCache(), 2);

    TVexFloat one(nullptr, QString(), 1, services());
    FillValues(one, {5});
    EXPECT_EQ(one.GetMean(), 5);
    // One value has no sample deviation (n - 1 = 0): not a NaN.
    EXPECT_EQ(one.GetStdDev(), NotComputedValue);
    EXPECT_EQ(one.ComputeMeanSD(), 1);
    EXPECT_EQ(one.GetSDCache(), NotComputedValue);
}

TEST_F(VexFloatTest, AssigningTextsConvertsTheNumbersAndWarnsOnce)
{
    TTextVariableStub labels(services(), QStringLiteral("Tags"));
    labels.setCases({QStringLiteral("12"), QStringLiteral("abc"), QString(), std::nullopt, QStringLiteral("<blank>"),
                     QStringLiteral("2.5")});
    TVexFloat v(nullptr, QString(), 0, services());
    v.Assign(labels);
    EXPECT_EQ(v.GetName(), QStringLiteral("Tags"));
    ASSERT_EQ(v.GetCount(), 6);
    EXPECT_EQ(v.GetRawValue(1), 12);
    EXPECT_TRUE(v.IsMissing(2));
    EXPECT_TRUE(v.IsMissing(3));
    EXPECT_TRUE(v.IsMissing(4));
    EXPECT_TRUE(v.IsBlank(5)); // blank stays blank, not turned missing by the later write
    EXPECT_EQ(v.GetRawValue(6), 2.5);
    ASSERT_EQ(host.ui().messages().size(), 1);
    const TMessageRequest &warning = host.ui().messages()[0];
    EXPECT_EQ(warning.text, QStringLiteral("Error converting data\r\n\r\nSome data in variable 'Tags' could not be "
                                           "converted to valid numbers. These have been replaced with missing "
                                           "values. Choose Edit|Undo if this is not acceptable. "));
    EXPECT_EQ(warning.iniKey, QStringLiteral("TypeConvMissing"));
    EXPECT_EQ(warning.type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(warning.offerDontShowAgain);
}

TEST_F(VexFloatTest, SilencedConversionWarningIsNotShown)
{
    settings.store().WriteBool(QStringLiteral("Dialogs"), QStringLiteral("TypeConvMissing"), false);
    TTextVariableStub labels(services());
    labels.setCases({QStringLiteral("abc")});
    TVexFloat v(nullptr, QString(), 0, services());
    v.Assign(labels);
    EXPECT_TRUE(v.IsMissing(1));
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(VexFloatTest, FilterOfAnotherKindThatIsNoNumberEndsTheFilter)
{
    TTextVariableStub labels(services());
    labels.setCases({QStringLiteral("1")});
    labels.SetFilterOp(foContains);
    labels.SetFilterValue(QStringLiteral("cat"));
    TVexFloat v(nullptr, QString(), 0, services());
    v.Assign(labels);
    EXPECT_EQ(v.GetFilterOp(), foNone);
    EXPECT_EQ(v.GetRawValue(1), 1);
}

TEST_F(VexFloatTest, AssigningANumericKindCopiesTheStoreWhole)
{
    TVexFloat source(nullptr, QStringLiteral("Src"), 7, services());
    FillValues(source, {1, std::nullopt, BlankValue, 4});
    source.SetPairIndex(3);
    TVexFloat v(nullptr, QString(), 0, services());
    v.Assign(source);
    EXPECT_EQ(v.GetCapacity(), 7);
    EXPECT_EQ(v.GetCount(), 4);
    EXPECT_TRUE(v.IsMissing(2));
    EXPECT_TRUE(v.IsBlank(3));
    EXPECT_EQ(v.GetRawValue(4), 4);
    EXPECT_EQ(v.GetPairIndex(), 3);
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(VexFloatTest, AssigningProportionsTakesTheUserUnits)
{
    TVexCircProport p(nullptr, QString(), 2, services());
    p.SetAsString(1, QStringLiteral("0.25"));
    p.SetAsString(2, QStringLiteral("1"));
    TVexFloat v(nullptr, QString(), 0, services());
    v.Assign(p);
    EXPECT_EQ(v.GetRawValue(1), 0.25);
    EXPECT_EQ(v.GetRawValue(2), 1);
    EXPECT_EQ(v.GetName(), QStringLiteral("Circ. Proportional"));
}

TEST_F(VexFloatTest, WeekdayAndMonthSourcesGiveTheirNumbers)
{
    // Sources holding the centre angles of Wednesday and of March.
    TVexDOW weekdays(nullptr, QString(), 0, services());
    FillValues(weekdays, {360.0 / 7 * 3 - 360.0 / 14, std::nullopt});
    TVexFloat v(nullptr, QString(), 0, services());
    v.Assign(weekdays);
    EXPECT_EQ(v.GetRawValue(1), 3);
    EXPECT_TRUE(v.IsMissing(2));

    TVexMOY months(nullptr, QString(), 0, services());
    FillValues(months, {75});
    TVexFloat w(nullptr, QString(), 0, services());
    w.Assign(months);
    EXPECT_EQ(w.GetRawValue(1), 3);
}

TEST_F(VexFloatTest, PairedVariableIsFoundThroughTheOwner)
{
    TListOwner owner;
    TVexAngles direction(&owner, QString(), 0, services());
    TVexFloat length(&owner, QString(), 0, services());
    TTextVariableStub text(services());
    owner.Variables = {&direction, &length, &text};
    direction.SetPairedVariable(&length);
    EXPECT_EQ(direction.GetPairIndex(), 2);
    EXPECT_EQ(direction.GetPairedVariable(), &length);
    direction.SetPairedVariable(nullptr);
    EXPECT_EQ(direction.GetPairedVariable(), nullptr);
    direction.SetPairIndex(3);
    EXPECT_THROW(direction.GetPairedVariable(), EInvalidCast);
    direction.SetPairIndex(9);
    EXPECT_THROW(direction.GetPairedVariable(), ERangeError);
}

} // namespace
