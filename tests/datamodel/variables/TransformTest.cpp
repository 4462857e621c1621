/*
 * Checks TVexFloat::Transform and its counterparts on angles and dates. The kinds used are 1 for
 * radians to degrees, 2 for log10, 3 for natural log, 4 for standardizing and 5 for square root.
 * Tests fill a variable, transform it in place and compare it with reference values, and they read
 * the scripted host's messages to see what the user was asked or told. A refused transform has to
 * leave the data as it was.
 */
#include "VariableTestSupport.h"

#include "variables/VexAngles.h"
#include "variables/VexDate.h"
#include "variables/VexFloat.h"

#include "base/MissingMarkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Stands for a missing case in the vectors below. NaN never equals itself, so the helpers look for
// it with std::isnan.
constexpr double NA = std::numeric_limits<double>::quiet_NaN();

// The input of tests/oracle/transform_reference.R; NA is a missing case.
const std::vector<double> X = {2.5, 7.1, 0.3, 12.8, NA, 4.4, 9.9, 1e-3, 6.25};
// The 0 in row 2 sets off the question about adding 1; the missing case in row 4 must survive
// either answer.
const std::vector<double> Z = {10, 0, 100, NA, 0.5, 1234.5};

class TransformTest : public VariableTest
{
protected:
    // Writes values[k] to case k + 1 and swaps NaN for MissingValue, the marker that the variable
    // itself uses.
    void fill(TVexFloat &v, const std::vector<double> &values)
    {
        for (size_t k = 0; k < values.size(); ++k)
            v.SetRawValue(std::int32_t(k + 1), std::isnan(values[k]) ? MissingValue : values[k]);
    }

    // Every case against the reference, within 4 ulp-scale relative error.
    void expectValues(const TVexFloat &v, const std::vector<double> &expected)
    {
        // A wrong count leaves only this helper, not the calling test, and keeps the loop from
        // reading cases that don't exist.
        ASSERT_EQ(v.GetCount(), std::int32_t(expected.size()));
        for (size_t k = 0; k < expected.size(); ++k) {
            SCOPED_TRACE(k + 1);
            if (std::isnan(expected[k])) {
                EXPECT_TRUE(v.IsMissing(std::int32_t(k + 1)));
                continue;
            }
            // The library's and R's log and pow differ by at most a few units in the last place.
            EXPECT_NEAR(v.GetRawValue(std::int32_t(k + 1)), expected[k], 1e-14 * std::max(1.0, std::fabs(expected[k])));
        }
    }
};

TEST_F(TransformTest, StandardizeMatchesRScale)
{
    TVexFloat v(nullptr, QString(), 0, services());
    fill(v, X);
    v.Transform(4, false);
    // Rscript transform_reference.R (R 4.2.2): as.vector(scale(x))
    expectValues(v, {-0.6426022444907713, 0.37446207950649268, -1.1290243124894628, 1.6347374375031027, NA,
                     -0.22251045849190129, 0.99354471150482748, -1.1951334935492848, 0.18652628050699829});
    EXPECT_TRUE(host.ui().messages().isEmpty());

    TVexFloat small(nullptr, QString(), 0, services());
    // The missing case counts neither in the mean nor in the divisor: 1 and 3 have mean 2 and
    // sample standard deviation sqrt(2), with n - 1 = 1, which gives -0.707 and 0.707.
    fill(small, {1, NA, 3});
    small.Transform(4, false);
    // Rscript transform_reference.R: as.vector(scale(c(1, NA, 3)))
    expectValues(small, {-0.70710678118654746, NA, 0.70710678118654746});
}

TEST_F(TransformTest, LogarithmsAndSquareRootMatchR)
{
    // All the values in X are above 0, so none of these transforms has cause to ask or refuse. The
    // smallest, 1e-3, gives -3 under log10.
    const struct
    {
        const char *name;
        int kind;
        std::vector<double> expected;
    } cases[] = {
        // Rscript transform_reference.R: log10(x)
        {"log10", 2,
         {0.3979400086720376, 0.85125834871907524, -0.52287874528033762, 1.1072099696478683, NA, 0.64345267648618742,
          0.9956351945975499, -3, 0.79588001734407521}},
        // Rscript transform_reference.R: log(x)
        {"log", 3,
         {0.91629073187415511, 1.9600947840472698, -1.2039728043259361, 2.5494451709255714, NA, 1.4816045409242156,
          2.2925347571405443, -6.9077552789821368, 1.8325814637483102}},
        // Rscript transform_reference.R: sqrt(x)
        {"sqrt", 5,
         {1.5811388300841898, 2.6645825188948455, 0.54772255750516607, 3.5777087639996634, NA, 2.0976176963403033,
          3.1464265445104549, 0.031622776601683791, 2.5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TVexFloat v(nullptr, QString(), 0, services());
        fill(v, X);
        v.Transform(c.kind, false);
        expectValues(v, c.expected);
    }
}

TEST_F(TransformTest, ZeroValueAsksToAddOne)
{
    // Yes adds 1 to every value, not just the zero: 10 becomes log10(11) = 1.0414 and 0 becomes
    // log10(1) = 0. No leaves the data untouched, so Z itself is expected.
    const struct
    {
        const char *name;
        int kind;
        int answer;
        std::vector<double> expected;
    } cases[] = {
        // Rscript transform_reference.R: log10(z + 1)
        {"log10, Yes", 2, mrYes, {1.0413926851582249, 0, 2.0043213737826426, NA, 0.17609125905568124, 3.091842749738098}},
        // Rscript transform_reference.R: log(z + 1)
        {"log, Yes", 3, mrYes, {2.3978952727983707, 0, 4.6151205168412597, NA, 0.40546510810816438, 7.1192310254286646}},
        {"log10, No", 2, mrNo, Z},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The host outlives each pass, so old messages must go for the count of 1 and index 0 to
        // refer to this pass.
        host.ui().clearMessages();
        // The answer has to be queued first, because Transform asks its question during the call.
        host.ui().queueAnswer(c.answer);
        TVexFloat v(nullptr, QStringLiteral("Counts"), 0, services());
        fill(v, Z);
        v.Transform(c.kind, false);
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text,
                  QStringLiteral("Zero value found\r\n\r\nA value of 0 was found in row 2 of variable Counts, which "
                                 "cannot be log transformed. However, these data can be transformed by adding 1 to "
                                 "all values. Do you wish to do this?"));
        EXPECT_EQ(host.ui().messages()[0].type, TMsgDlgType::mtConfirmation);
        expectValues(v, c.expected);
    }
}

TEST_F(TransformTest, AddOneIsAskedForNoMore)
{
    TVexFloat v(nullptr, QString(), 0, services());
    fill(v, Z);
    // With true as second argument, 1 is added without a question, so the first value, 10, becomes
    // log10(11).
    v.Transform(2, true);
    EXPECT_TRUE(host.ui().messages().isEmpty());
    EXPECT_NEAR(v.GetRawValue(1), std::log10(11.0), 1e-15);
}

TEST_F(TransformTest, NegativeValueRefusesTheTransform)
{
    for (const int kind : {2, 3, 5}) {
        SCOPED_TRACE(kind);
        host.ui().clearMessages();
        TVexFloat v(nullptr, QStringLiteral("Diff"), 0, services());
        fill(v, {4, NA, -1, 9});
        // Even with adding 1 already agreed to, a negative value refuses the transform; here -1 +
        // 1 would be 0, which still has no logarithm.
        v.Transform(kind, true);
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text,
                  QStringLiteral("Negative value found\r\n\r\nA negative data value was found in row 3 of variable "
                                 "Diff; this transformation cannot be used"));
        // The 4 in row 1 stands before the negative value and must be unchanged too, so a refusal
        // can't leave the variable half transformed.
        expectValues(v, {4, NA, -1, 9});
    }
}

TEST_F(TransformTest, RadiansBecomeDegrees)
{
    TVexFloat v(nullptr, QString(), 0, services());
    // Rscript transform_reference.R: r * 180 / pi
    fill(v, {0, NA, 3.1416, 6.283185307179586, 1.5707963267948966, 0.001});
    v.Transform(1, false);
    expectValues(v, {0, NA, 180.0004209182994, 360, 90, 0.057295779513082318});

    TVexAngles angles(nullptr, QStringLiteral("Dir"), 0, services());
    // Only 7 lies above 2*pi; 3.1416 in row 2 is valid on its own.
    FillValues(angles, {0, 3.1416, 7});
    angles.Transform(1, false);
    // Messages aren't cleared after the first part, so a count of 1 also shows that the conversion
    // of the plain variable raised none.
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              QStringLiteral("Invalid value found\r\n\r\nA data value outside the range of valid radians data (0 - "
                             "2*pi or 6.2832) was found in row 3 of variable Dir; this transformation cannot be used"));
    // One bad value refuses the whole variable: row 2 stays 3.1416 instead of becoming about 180.
    EXPECT_EQ(angles.GetRawValue(2), 3.1416);
}

TEST_F(TransformTest, StandardizingFewerThanTwoValuesIsRefused)
{
    // No row has a usable spread. A single value leaves n - 1 = 0 as divisor, equal values have
    // deviation 0, and the squares of 1e308 overflow a double. All of them have to end in the same
    // message, with no division carried out on the data.
    const struct
    {
        const char *name;
        std::vector<double> values;
    } cases[] = {
        {"one value", {5}},
        {"one value among missing", {NA, 5, NA}},
        {"no values", {NA}},
        {"equal values", {3, 3, 3}},
        {"overflowing spread", {1e308, -1e308}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.ui().clearMessages();
        TVexFloat v(nullptr, QString(), 0, services());
        fill(v, c.values);
        v.Transform(4, false);
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text, QStringLiteral("Standard deviation is 0; data cannot be standardized"));
        expectValues(v, c.values);
    }
}

TEST_F(TransformTest, OnlyLinearAndAngleKindsAreTransformed)
{
    TVexDate dates(nullptr, QString(), 0, services());
    FillValues(dates, {45000, 45001});
    // Dates ignore the request without a message; their serials stay as they were.
    dates.Transform(4, false);
    EXPECT_EQ(dates.GetRawValue(1), 45000);

    // Angles take radians to degrees only: the others would leave the circle.
    TVexAngles angles(nullptr, QString(), 0, services());
    FillValues(angles, {10, 20});
    // Kind 1 is left out because it is the one that angles accept.
    for (const int kind : {2, 3, 4, 5}) {
        angles.Transform(kind, false);
        EXPECT_EQ(angles.GetRawValue(1), 10) << kind;
    }
    TVexFloat v(nullptr, QString(), 0, services());
    FillValues(v, {10});
    // Kind 6 is none of the transforms used above and has to leave the value alone.
    v.Transform(6, false);
    EXPECT_EQ(v.GetRawValue(1), 10);
    // One check at the end covers the dates, the angles and the unknown kind: all are passed over
    // silently, unlike the refusals caused by bad values.
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

} // namespace
