#include "VariableTestSupport.h"

#include "variables/VexAngles.h"
#include "variables/VexCompass.h"

#include "base/MissingMarkers.h"
#include "cycles/CompassPoints.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

class VexCompassTest : public VariableTest
{
};

TEST_F(VexCompassTest, TextsAreAbbreviationsOrSnappedAngles)
{
    const struct
    {
        const char *fixture;
        const char *text;
        std::optional<double> angle; // nullopt: missing
        const char *shown;
    } cases[] = {
        {"English", "ne", 45, "NE"},        {"English", "NNW", 337.5, "NNW"}, {"English", "50", 45, "NE"},
        {"English", "400", std::nullopt, ""}, {"English", "-10", std::nullopt, ""}, {"English", "abc", std::nullopt, ""},
        {"English", "", std::nullopt, ""},    {"English", "359", 0, "N"},       {"English", "11.25", 22.5, "NNE"},
        {"CommaDecimal", "11,25", 22.5, "NNE"}, {"CommaDecimal", "sw", 225, "SW"}, {"CommaDecimal", "NNO", std::nullopt, ""},
    };
    for (const auto &fixture : PinnedFormats::All()) {
        TPinnedServices pinnedHere(fixture.settings);
        for (const auto &c : cases) {
            if (QLatin1String(c.fixture) != QLatin1String(fixture.name))
                continue;
            SCOPED_TRACE(std::string(fixture.name) + " '" + c.text + "'");
            TVexCompass v(nullptr, QString(), 0, pinnedHere.get());
            v.SetAsString(1, QString::fromLatin1(c.text));
            EXPECT_EQ(v.GetAsString(1), QString::fromLatin1(c.shown));
            EXPECT_EQ(v.GetDisplayText(1), QString::fromLatin1(c.shown));
            if (c.angle)
                EXPECT_EQ(v.GetRawValue(1), *c.angle);
            else
                EXPECT_TRUE(v.IsMissing(1));
        }
    }
}

TEST_F(VexCompassTest, NumbersFromFilesAreKeptAndShownAsTheNearestPoint)
{
    TVexCompass v(nullptr, QString(), 0, services());
    v.SetFileText(1, QStringLiteral("50"));
    v.SetFileText(2, QStringLiteral("."));
    EXPECT_EQ(v.GetRawValue(1), 50);
    EXPECT_EQ(v.GetFileText(1), QStringLiteral("50.000"));
    EXPECT_EQ(v.GetFileText(2), QStringLiteral("."));
    EXPECT_EQ(v.GetAsString(1), QStringLiteral("NE"));
    EXPECT_EQ(v.GetAsInteger(1), 3);
    EXPECT_EQ(v.GetAsInteger(2), MissingInt);
    // The sorted drop-down list: (empty), E, ENE, ESE, N, NE, ...
    EXPECT_EQ(v.GetCellText(1), QStringLiteral("5"));
    EXPECT_EQ(v.GetCellText(2), QString());
    EXPECT_THROW(v.SetFileText(3, QStringLiteral("400")), EConvertError);
    EXPECT_EQ(v.GetCount(), 2);
}

TEST_F(VexCompassTest, PointNumbers)
{
    TVexCompass v(nullptr, QString(), 0, services());
    v.SetAsInteger(1, 9);
    EXPECT_EQ(v.GetRawValue(1), 180);
    v.SetAsInteger(2, 16);
    EXPECT_EQ(v.GetAsString(2), QStringLiteral("NNW"));
    EXPECT_THROW(v.SetAsInteger(3, 17), EConvertError);
    EXPECT_THROW(v.SetAsInteger(3, 0), EConvertError);
    v.SetFilterValueRaw(90);
    EXPECT_EQ(v.GetFilterValueText(), QStringLiteral("E"));
}

TEST_F(VexCompassTest, GroupWidthIsTheFinestGridTheDataUse)
{
    const struct
    {
        const char *name;
        std::vector<std::optional<double>> angles;
        double width;
    } cases[] = {
        {"no data", {}, 90},
        {"N and E", {0, 90}, 90},
        {"N, E and SW", {0, 90, 225}, 45},
        {"N, E, SW and NNE", {0, 90, 225, 22.5}, 22.5},
        {"missing cases do not count", {0, std::nullopt, 180}, 90},
        {"a value near NE", {47, 270}, 45},
        {"360 is North", {360}, 90},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TVexCompass v(nullptr, QString(), 0, services());
        std::int32_t i = 0;
        for (const auto &a : c.angles)
            v.SetRawValue(++i, a ? *a : MissingValue);
        EXPECT_EQ(v.GetGroupWidth(), c.width);
        EXPECT_TRUE(v.GetGroupingConfirmed());
    }
}

TEST_F(VexCompassTest, StreamCarriesTheWidthOfTheData)
{
    TVexCompass v(nullptr, QStringLiteral("Wind"), 0, services());
    FillValues(v, {0, 225});
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        v.SaveToStream(buffer);
    }
    TVexAngles angles(nullptr, QString(), 0, services());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(angles.LoadFromStream(buffer), EVexDataCorrupt);
    buffer.seek(0);
    TVexCompass w(nullptr, QString(), 0, services());
    w.LoadFromStream(buffer);
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_EQ(w.GetName(), QStringLiteral("Wind"));
    EXPECT_EQ(w.GetRawValue(2), 225);
    EXPECT_EQ(w.GetGroupWidth(), 45);
    // The width in the stream, 8 bytes before the end.
    double stored = 0;
    std::memcpy(&stored, bytes.constData() + bytes.size() - 8, sizeof stored);
    EXPECT_EQ(stored, 45);
}

TEST_F(VexCompassTest, ConversionsFromOtherKinds)
{
    TVexAngles angles(nullptr, QString(), 0, services());
    FillValues(angles, {50, 340, std::nullopt});
    TVexCompass fromAngles(nullptr, QString(), 0, services());
    fromAngles.Assign(angles);
    EXPECT_EQ(fromAngles.GetRawValue(1), 45);
    EXPECT_EQ(fromAngles.GetRawValue(2), 360 - 22.5);
    EXPECT_TRUE(fromAngles.IsMissing(3));
    EXPECT_TRUE(host.ui().messages().isEmpty());

    TVexFloat linear(nullptr, QStringLiteral("Bearing"), 0, services());
    FillValues(linear, {50, 400});
    TVexCompass fromNumbers(nullptr, QString(), 0, services());
    fromNumbers.Assign(linear);
    EXPECT_EQ(fromNumbers.GetRawValue(1), 50); // not snapped
    EXPECT_TRUE(fromNumbers.IsMissing(2));

    TTextVariableStub texts(services(), QStringLiteral("Wind"));
    texts.setCases({QStringLiteral("sw"), QStringLiteral("gale"), QStringLiteral("100")});
    TVexCompass fromTexts(nullptr, QString(), 0, services());
    fromTexts.Assign(texts);
    EXPECT_EQ(fromTexts.GetRawValue(1), 225);
    EXPECT_TRUE(fromTexts.IsMissing(2));
    EXPECT_EQ(fromTexts.GetRawValue(3), 90);
    EXPECT_EQ(messages(),
              QStringList({QStringLiteral("Error converting data\r\n\r\nSome data in variable 'Bearing' are outside "
                                          "the range (0-360) allowed for circular data. These have been replaced "
                                          "with missing values. Choose Edit|Undo if this is not acceptable. "),
                           QStringLiteral("Error converting data\r\n\r\nSome data in variable 'Wind' could not be "
                                          "converted to valid compass directions. These have been replaced with "
                                          "missing values. Choose Edit|Undo if this is not acceptable. ")}));
}

TEST_F(VexCompassTest, TheProgramsAbbreviationsAreUsed)
{
    CreateCompassObj();
    CompassObj()->SetAbbrevs({QStringLiteral("N"), QStringLiteral("NNO"), QStringLiteral("NO"), QStringLiteral("ONO"),
                              QStringLiteral("O"), QStringLiteral("OSO"), QStringLiteral("SO"), QStringLiteral("SSO"),
                              QStringLiteral("S"), QStringLiteral("SSW"), QStringLiteral("SW"), QStringLiteral("WSW"),
                              QStringLiteral("W"), QStringLiteral("WNW"), QStringLiteral("NW"), QStringLiteral("NNW")});
    TVexCompass v(nullptr, QString(), 0, services());
    v.SetAsString(1, QStringLiteral("no"));
    v.SetAsString(2, QStringLiteral("ne"));
    EXPECT_EQ(v.GetRawValue(1), 45);
    EXPECT_TRUE(v.IsMissing(2));
    EXPECT_EQ(v.GetAsString(1), QStringLiteral("NO"));
    FreeCompassObj();
    EXPECT_EQ(v.GetAsString(1), QStringLiteral("NE"));
}

} // namespace
