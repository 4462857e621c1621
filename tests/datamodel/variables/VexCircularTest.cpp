#include "VariableTestSupport.h"

#include "variables/VexAngles.h"
#include "variables/VexCircular.h"
#include "variables/VexTime.h"

#include "CircularAssert.h"
#include "base/MissingMarkers.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

class VexCircularTest : public VariableTest
{
};

TEST_F(VexCircularTest, KindsAndTheirSettings)
{
    TVexAngles angles(nullptr, QString(), 0, services());
    TVexAxial axial(nullptr, QString(), 0, services());
    TVexCircProport proport(nullptr, QString(), 0, services());
    TVexCircPercent percent(nullptr, QString(), 0, services());
    EXPECT_EQ(angles.GetName(), QStringLiteral("Angles"));
    EXPECT_EQ(axial.GetName(), QStringLiteral("Axial"));
    EXPECT_EQ(proport.GetName(), QStringLiteral("Circ. Proportional"));
    EXPECT_EQ(percent.GetName(), QStringLiteral("Circ. Percentage"));
    EXPECT_TRUE(axial.IsAxial());
    EXPECT_FALSE(angles.IsAxial());
    EXPECT_EQ(angles.GetRangeMax(), 360);
    EXPECT_FALSE(angles.IsScaled());
    EXPECT_EQ(proport.GetScaleFactor(), 360);
    EXPECT_EQ(proport.GetRangeMax(), 1);
    EXPECT_EQ(percent.GetScaleFactor(), 3.6);
    EXPECT_EQ(percent.GetRangeMax(), 100);
    EXPECT_EQ(angles.GetMean(), NotComputedValue);
    EXPECT_EQ(angles.GetStdDev(), NotComputedValue);
}

TEST_F(VexCircularTest, InvalidAnglesAreThoseOutsideTheCircleThatAreNoMarkers)
{
    const struct
    {
        double value;
        bool invalid;
    } cases[] = {
        {0, false},      {360, false},         {359.999, false},    {-0.0001, true},   {360.0001, true},
        {MissingValue, false}, {BlankValue, false}, {double(MissingInt), false}, {double(BlankInt), false},
        {NonNumericValue, true}, {std::nan(""), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TVexCircular::IsInvalidAngle(c.value), c.invalid);
    }
}

TEST_F(VexCircularTest, StoringAnInvalidAngleRaisesAndStoresNothing)
{
    TVexAngles v(nullptr, QString(), 2, services());
    try {
        v.SetRawValue(1, 361);
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("An invalid angle (361) was encountered in procedure SetDat"));
    }
    EXPECT_EQ(v.GetCount(), 0);
    EXPECT_THROW(v.SetFileText(1, QStringLiteral("-1")), EConvertError);
    v.SetFileText(1, QStringLiteral("360"));
    EXPECT_EQ(v.GetRawValue(1), 360);
}

// Each kind reads the number as typed against its own range before scaling:
// a proportion above 1 or a percentage above 100 stores missing (and never
// meets the angle check).
TEST_F(VexCircularTest, TypedValuesOutsideTheKindsRangeStoreMissing)
{
    const struct
    {
        TVexVarType type;
        const char *text;
        std::optional<double> stored;
    } cases[] = {
        {vtAngles, "370", std::nullopt},   {vtAngles, "360", 360},         {vtAngles, "-5", std::nullopt},
        {vtAngles, "45.5", 45.5},          {vtAngles, "abc", std::nullopt}, {vtAngles, "", std::nullopt},
        {vtAngles, "3.4E38", std::nullopt}, {vtAxial, "200", 200},
        {vtCircProport, "0.25", 90},      {vtCircProport, "1", 360},     {vtCircProport, "1.5", std::nullopt},
        {vtCircProport, "2", std::nullopt}, {vtCircProport, "-0.1", std::nullopt},
        {vtCircPercent, "50", 180},       {vtCircPercent, "100", 360},   {vtCircPercent, "150", std::nullopt},
        {vtCircPercent, "101", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(VarTypeName(c.type).toStdString()) + " " + c.text);
        std::unique_ptr<TVexCircular> v;
        switch (c.type) {
        case vtAxial:
            v = std::make_unique<TVexAxial>(nullptr, QString(), 1, services());
            break;
        case vtCircProport:
            v = std::make_unique<TVexCircProport>(nullptr, QString(), 1, services());
            break;
        case vtCircPercent:
            v = std::make_unique<TVexCircPercent>(nullptr, QString(), 1, services());
            break;
        default:
            v = std::make_unique<TVexAngles>(nullptr, QString(), 1, services());
            break;
        }
        EXPECT_NO_THROW(v->SetAsString(1, QString::fromLatin1(c.text)));
        if (c.stored)
            EXPECT_EQ(v->GetRawValue(1), *c.stored);
        else
            EXPECT_TRUE(v->IsMissing(1));
    }
}

TEST_F(VexCircularTest, ProportionsShowTheirOwnUnitsInBothLocales)
{
    for (const auto &fixture : PinnedFormats::All()) {
        SCOPED_TRACE(fixture.name);
        TPinnedServices pinnedHere(fixture.settings);
        // Texts written with "." and then put in the fixture's notation.
        auto local = [&fixture](const char *text) {
            return QString::fromLatin1(text).replace(QLatin1Char('.'), fixture.settings.DecimalSeparator);
        };
        TVexCircProport p(nullptr, QString(), 1, pinnedHere.get());
        p.SetAsString(1, local("0.25"));
        EXPECT_EQ(p.GetRawValue(1), 90);
        EXPECT_EQ(p.GetAsString(1), local("0.250"));
        EXPECT_EQ(p.GetFileText(1), QStringLiteral("0.250"));
        TVexCircPercent q(nullptr, QString(), 1, pinnedHere.get());
        q.SetAsString(1, local("12.5"));
        EXPECT_EQ(q.GetRawValue(1), 12.5 * 3.6);
        EXPECT_EQ(q.GetAsString(1), local("12.500"));
    }
}

TEST_F(VexCircularTest, NumbersBecomeAnglesOrMissing)
{
    TVexFloat linear(nullptr, QStringLiteral("Bearing"), 0, services());
    FillValues(linear, {-90, 400, 10, -180, -181, std::nullopt, BlankValue, 360});
    TVexAngles v(nullptr, QString(), 0, services());
    v.Assign(linear);
    ASSERT_EQ(v.GetCount(), 8);
    EXPECT_EQ(v.GetRawValue(1), 270);
    EXPECT_TRUE(v.IsMissing(2));
    EXPECT_EQ(v.GetRawValue(3), 10);
    EXPECT_EQ(v.GetRawValue(4), 180);
    EXPECT_TRUE(v.IsMissing(5));
    EXPECT_TRUE(v.IsMissing(6));
    EXPECT_TRUE(v.IsBlank(7));
    EXPECT_EQ(v.GetRawValue(8), 360);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              QStringLiteral("Error converting data\r\n\r\nSome data in variable 'Bearing' are outside the range "
                             "(0-360) allowed for circular data. These have been replaced with missing values. Choose "
                             "Edit|Undo if this is not acceptable. "));
}

// Every stored double an angle variable takes over from a linear one, the
// cases taken as they are and the ones converted (expected: StoreForeignAngle's
// rule, a negative angle down to -180 turned by 360, others missing).
TEST_F(VexCircularTest, LinearValuesBecomeTheStoredAngles)
{
    const struct
    {
        const char *name;
        std::vector<double> stored;
        std::vector<double> angles;
        bool warns;
    } cases[] = {
        {"AllInRangeWithMarkers",
         {0, 10.25, 360, MissingValue, BlankValue, 359.999},
         {0, 10.25, 360, MissingValue, BlankValue, 359.999},
         false},
        {"TheOtherMissingMarker", {45, double(MissingInt)}, {45, MissingValue}, false},
        {"NegativeAnglesTurned", {90, -90, -180}, {90, 270, 180}, false},
        {"OutOfRangeMissing", {90, 360.5, -181}, {90, MissingValue, MissingValue}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.ui().clearMessages();
        // Room beyond Count: those rows stay blank.
        TVexFloat linear(nullptr, QStringLiteral("Bearing"), 0, services());
        for (size_t i = 0; i < c.stored.size(); ++i)
            linear.SetRawValue(std::int32_t(i + 1), c.stored[i]);
        linear.Resize(std::int32_t(c.stored.size()) + 3, -1);
        TVexAngles v(nullptr, QString(), 0, services());
        v.Assign(linear);
        ASSERT_EQ(v.GetCount(), std::int32_t(c.angles.size()));
        ASSERT_EQ(v.GetCapacity(), linear.GetCapacity());
        for (std::int32_t i = 1; i <= v.GetCapacity(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(v.GetRawValue(i), i <= v.GetCount() ? c.angles[size_t(i - 1)] : BlankValue);
        }
        EXPECT_EQ(host.ui().messages().size(), c.warns ? 1u : 0u);
    }
}

TEST_F(VexCircularTest, NumbersBecomeProportionsOrPercentagesInTheirUnits)
{
    const struct
    {
        TVexVarType type;
        double inRange;
        double stored;
        double outOfRange;
        const char *range;
        const char *kind;
    } cases[] = {
        {vtCircProport, 0.5, 180, 2, "(0-1)", "proportional"},
        {vtCircPercent, 25, 90, 100.5, "(0-100)", "percentage"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        host.ui().clearMessages();
        TVexFloat linear(nullptr, QStringLiteral("Share"), 0, services());
        FillValues(linear, {c.inRange, c.outOfRange, -0.01});
        std::unique_ptr<TVexCircular> v;
        if (c.type == vtCircProport)
            v = std::make_unique<TVexCircProport>(nullptr, QString(), 0, services());
        else
            v = std::make_unique<TVexCircPercent>(nullptr, QString(), 0, services());
        v->Assign(linear);
        EXPECT_EQ(v->GetRawValue(1), c.stored);
        EXPECT_TRUE(v->IsMissing(2));
        EXPECT_TRUE(v->IsMissing(3));
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text,
                  QStringLiteral("Error converting data\r\n\r\nSome data in variable 'Share' are outside the range "
                                 "%1 allowed for %2 circular data. These have been replaced with missing values. "
                                 "Choose Edit|Undo if this is not acceptable. ")
                      .arg(QLatin1String(c.range), QLatin1String(c.kind)));
    }
}

TEST_F(VexCircularTest, CircularSourcesAreCopiedWithTheirGrouping)
{
    TVexAngles angles(nullptr, QStringLiteral("Dir"), 6, services());
    FillValues(angles, {90, 180, BlankValue});
    angles.SetGroupWidth(30);
    angles.SetGroupingConfirmed(true);
    TVexCircProport p(nullptr, QString(), 0, services());
    p.Assign(angles);
    EXPECT_EQ(p.GetCapacity(), 6);
    EXPECT_EQ(p.GetRawValue(1), 90); // stored degrees, whatever the scaling
    EXPECT_EQ(p.GetAsFloat(2), 0.5);
    EXPECT_TRUE(p.IsBlank(3));
    EXPECT_EQ(p.GetGroupWidth(), 30);
    EXPECT_TRUE(p.GetGroupingConfirmed());
    EXPECT_TRUE(host.ui().messages().isEmpty());

    TVexTime times(nullptr, QString(), 0, services());
    times.Assign(angles);
    EXPECT_EQ(times.GetRawValue(2), 180);
    EXPECT_EQ(times.GetGroupWidth(), 30);
}

TEST_F(VexCircularTest, GroupWidthEstimate)
{
    std::vector<std::optional<double>> tenApart;
    for (int k = 0; k < 36; ++k)
        tenApart.push_back(k * 10.0);
    std::vector<std::optional<double>> thirtySeven = tenApart;
    thirtySeven.push_back(5);
    const struct
    {
        const char *name;
        std::vector<std::optional<double>> values;
        double width;
    } cases[] = {
        {"every 30 degrees", {0, 30, 60, 90, 150}, 30},
        {"repeated values", {90, 0, 90, 45, std::nullopt, 0}, 45},
        // Every gap is a multiple of the smallest, 15.
        {"gaps of 30 and 15", {0, 30, 45}, 15},
        {"gaps not multiples", {0, 20, 50}, 0},
        {"below 10 degrees", {0, 5, 10}, 0},
        {"one value", {90, 90}, 0},
        {"36 distinct values", tenApart, 10},
        {"37 distinct values", thirtySeven, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TVexAngles v(nullptr, QString(), 0, services());
        std::int32_t i = 0;
        for (const auto &x : c.values)
            v.SetRawValue(++i, x ? *x : MissingValue);
        EXPECT_EQ(v.EstimateGroupWidth(), c.width);
    }
}

TEST_F(VexCircularTest, GroupsAndTheirDetection)
{
    TVexAngles v(nullptr, QString(), 0, services());
    TVexAxial axial(nullptr, QString(), 0, services());
    EXPECT_EQ(v.GetNumberOfGroups(), 0);
    v.SetGroupWidth(30);
    axial.SetGroupWidth(30);
    EXPECT_EQ(v.GetNumberOfGroups(), 12);
    EXPECT_EQ(axial.GetNumberOfGroups(), 6);
    v.SetGroupWidth(360.0 / 7);
    EXPECT_EQ(v.GetNumberOfGroups(), 7);

    TVexAngles w(nullptr, QString(), 0, services());
    FillValues(w, {0, 45, 135, 315, 45});
    EXPECT_TRUE(w.DetectGrouping());
    EXPECT_EQ(w.GetGroupWidth(), 45);
    EXPECT_TRUE(w.IsGrouped());
    EXPECT_FALSE(w.GetGroupingConfirmed());
    EXPECT_FALSE(w.DetectGrouping());

    TVexAngles confirmed(nullptr, QString(), 0, services());
    FillValues(confirmed, {0, 45, 90});
    confirmed.SetGroupingConfirmed(true);
    EXPECT_FALSE(confirmed.DetectGrouping());
    EXPECT_EQ(confirmed.GetGroupWidth(), 0);
}

TEST_F(VexCircularTest, GroupWidthMisfitLooksAtNeighbouringCases)
{
    TVexAngles v(nullptr, QString(), 0, services());
    FillValues(v, {10, 30, std::nullopt, 35, 355});
    // The neighbouring pairs with values differ by 20 (10 to 30) and 320 (35
    // to 355); the missing case 3 separates 30 from 35.
    EXPECT_FALSE(v.HasGroupWidthMisfit(0));
    EXPECT_FALSE(v.HasGroupWidthMisfit(10));
    EXPECT_FALSE(v.HasGroupWidthMisfit(20));
    EXPECT_TRUE(v.HasGroupWidthMisfit(15));
    v.SetGroupWidth(40);
    EXPECT_TRUE(v.HasGroupWidthMisfit(-1));
    v.SetGroupWidth(0);
    EXPECT_FALSE(v.HasGroupWidthMisfit(-1));
    TVexAngles one(nullptr, QString(), 0, services());
    FillValues(one, {10});
    EXPECT_FALSE(one.HasGroupWidthMisfit(7));
}

TEST_F(VexCircularTest, HalfCircle)
{
    TVexAngles v(nullptr, QString(), 0, services());
    FillValues(v, {10, 180, std::nullopt, BlankValue});
    EXPECT_TRUE(v.AllWithinHalfCircle());
    v.SetRawValue(5, 180.5);
    EXPECT_FALSE(v.AllWithinHalfCircle());
}

TEST_F(VexCircularTest, TimeOfDayAccess)
{
    TVexAngles v(nullptr, QStringLiteral("Dir"), 0, services());
    v.SetAsDateTime(1, 45000.25); // whole days dropped
    EXPECT_ANGLE_NEAR(v.GetRawValue(1), 90, 1e-9);
    EXPECT_DOUBLE_EQ(v.GetAsDateTime(1), 0.25);
    v.SetAsDateTime(2, MissingValue);
    EXPECT_TRUE(v.IsMissing(2));
    EXPECT_THROW(v.GetAsDateTime(2), EConvertError);
}

TEST_F(VexCircularTest, StreamCarriesTheGroupWidth)
{
    for (const double width : {0.0, 22.5}) {
        SCOPED_TRACE(width);
        TVexAxial v(nullptr, QStringLiteral("Fold"), 3, services());
        FillValues(v, {45, 90});
        v.SetGroupWidth(width);
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            v.SaveToStream(buffer);
        }
        TVexAxial w(nullptr, QString(), 0, services());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        w.LoadFromStream(buffer);
        EXPECT_EQ(w.GetName(), QStringLiteral("Fold"));
        EXPECT_EQ(w.GetRawValue(2), 90);
        EXPECT_EQ(w.GetGroupWidth(), width);
        EXPECT_EQ(w.GetGroupingConfirmed(), width != 0);
        EXPECT_TRUE(w.IsAxial());
        EXPECT_TRUE(buffer.atEnd());

        // Read as another kind: refused, nothing changed.
        QBuffer again(&bytes);
        again.open(QIODevice::ReadOnly);
        TVexAngles angles(nullptr, QStringLiteral("Kept"), 0, services());
        EXPECT_THROW(angles.LoadFromStream(again), EVexDataCorrupt);
        EXPECT_EQ(angles.GetName(), QStringLiteral("Kept"));
    }
}

} // namespace
