/*
 * Checks that a data set with a frequency column is expanded into one row per observation, with
 * the rows a person would write out by hand. A single table of nine cases feeds a fixture, and its
 * hand-written copy counts serve as the expected result. The tests go from rounding one frequency,
 * through expanding a variable with its subgroups, to the size check and paired variables. Each
 * test builds its own fixture, so overwriting frequencies in one does not affect another.
 */
#include "dispatch/FrequencyReplication.h"

#include "ScriptedUserInterface.h"
#include "base/VexExceptions.h"
#include "basic/VexBasicStats.h"
#include "dataset/VexDataSet.h"
#include "secondorder/SubgroupCases.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One case: angle, frequency (NaN: missing), subgroup text (empty: missing).
struct TFreqCase
{
    double Angle;
    double Freq;
    const char *Group;
    int Copies; // what frequency mode makes of it
};

constexpr double Missing = std::numeric_limits<double>::quiet_NaN();

// Frequencies round to the nearest integer, ties to even; 0, negative and
// missing frequencies contribute nothing.
const TFreqCase Cases[] = {
    {10, 3, "a", 3},  {20, 0, "a", 0},   {30, Missing, "b", 0}, {40, 0.5, "b", 0},
    {50, 2.5, "b", 2}, {60, 1.5, "", 2}, {70, -2, "a", 0},      {80, 1.49, "", 1},
    {350, 1, "a", 1},
};

// Loads the case table into a data set with an angle, a frequency and a subgroup column. The raw
// pointers come from DataSet.AddVariable, and the fixture itself never deletes them.
struct TFixture
{
    TVex2Dat DataSet;
    TVexVariable *Angles = nullptr;
    TVexVariable *Freq = nullptr;
    TVexVariable *Group = nullptr;

    TFixture()
    {
        const int n = int(std::size(Cases));
        Angles = DataSet.AddVariable(vtAngles, QStringLiteral("Dir"), -1, n);
        Freq = DataSet.AddVariable(vtLinear, QStringLiteral("Count"), -1, n);
        Group = DataSet.AddVariable(vtSubgroup, QStringLiteral("Site"), -1, n);
        for (int i = 0; i < n; ++i) {
            // Rows count from 1 while the table counts from 0, hence i + 1 throughout this loop.
            Angles->SetAsFloat(i + 1, Cases[i].Angle);
            // NaN compares unequal even to itself, so only isnan can pick out the missing
            // frequencies.
            if (std::isnan(Cases[i].Freq))
                Freq->SetMissing(i + 1);
            else
                Freq->SetAsFloat(i + 1, Cases[i].Freq);
            if (*Cases[i].Group)
                Group->SetAsString(i + 1, QString::fromLatin1(Cases[i].Group));
            else
                Group->SetMissing(i + 1);
        }
        DataSet.SetSubgroupVariable(Group, dsNone);
    }
};

} // namespace

TEST(FrequencyReplication, RoundsTiesToEvenAndSaturates)
{
    const std::pair<double, std::int64_t> table[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-3, 0}, {0.49, 0}, {1e9, 1000000000}, {Missing, 0},
    };
    for (const auto &[value, expected] : table) {
        SCOPED_TRACE(value);
        EXPECT_EQ(RoundedFrequency(value), expected);
    }
    // Neither value fits a 64-bit integer. The test asks only for a result above 2^40, which
    // leaves the exact cap open.
    EXPECT_GT(RoundedFrequency(1e300), std::int64_t(1) << 40);
    EXPECT_GT(RoundedFrequency(std::numeric_limits<double>::infinity()), std::int64_t(1) << 40);
}

TEST(FrequencyReplication, EqualsTheHandExpandedDataSet)
{
    TFixture f;
    TReplicatedCases replica = ReplicateCases(dynamic_cast<const TVexFloat &>(*f.Angles), *f.Freq,
                                              f.DataSet.GetSubgrouping(), &f.DataSet);
    // The hand-expanded data set, case by case.
    TVex2Dat hand;
    // These columns start with no rows and grow by appending, unlike the fixture's, which are
    // created at full length. The copy counts 3, 2, 2, 1 and 1 give nine rows.
    TVexVariable *angles = hand.AddVariable(vtAngles, QStringLiteral("Dir"), -1, 0);
    TVexVariable *groups = hand.AddVariable(vtSubgroup, QStringLiteral("Site"), -1, 0);
    for (const TFreqCase &c : Cases)
        for (int k = 0; k < c.Copies; ++k) {
            angles->AppendFloat(c.Angle);
            if (*c.Group)
                groups->AppendString(QString::fromLatin1(c.Group));
            else
                groups->AppendString(QString());
        }
    // Has to stop the test on a mismatch, because the loop below reads both sides up to the
    // hand-made count.
    ASSERT_EQ(replica.Variable->GetCount(), angles->GetCount());
    EXPECT_EQ(ExpandedCaseCount(*f.Angles, *f.Freq), angles->GetCount());
    EXPECT_EQ(replica.Variable->GetName(), QStringLiteral("Dir"));
    EXPECT_STREQ(replica.Variable->ClassName(), f.Angles->ClassName());
    ASSERT_TRUE(replica.Group);
    EXPECT_EQ(replica.Group->GetName(), QStringLiteral("temp"));
    EXPECT_EQ(replica.Group->GetSourceVariable(), f.Group);
    for (std::int32_t i = 1; i <= angles->GetCount(); ++i) {
        EXPECT_EQ(replica.Variable->GetAsFloat(i), angles->GetAsFloat(i)) << i;
        EXPECT_EQ(replica.Group->GetAsString(i), groups->GetAsString(i)) << i;
    }
    // The same statistics per subgroup, the missing subgroup included.
    hand.SetSubgroupVariable(groups, dsNone);
    // The empty label stands for the whole sample and goes with a null group. Of the nine rows,
    // "a" has four (10 three times, 350 once), "b" has two (50 twice) and the missing subgroup
    // three (60 twice, 80 once).
    for (const QString &label : {QStringLiteral("a"), QStringLiteral("b"), MissingSubgroupLabel(), QString()}) {
        SCOPED_TRACE(label.toStdString());
        const TVexVariable *group = label.isEmpty() ? nullptr : replica.Group.get();
        const TVexVariable *handGroup = label.isEmpty() ? nullptr : hand.GetSubgrouping();
        const TVexBasicStats fromReplica(*replica.Variable, group, label, 0, 0, nullptr, 1);
        const TVexBasicStats fromHand(*angles, handGroup, label, 0, 0, nullptr, 1);
        EXPECT_EQ(fromReplica.GetCount(), fromHand.GetCount());
        EXPECT_DOUBLE_EQ(fromReplica.MeanAngle(), fromHand.MeanAngle());
        EXPECT_DOUBLE_EQ(fromReplica.R(), fromHand.R());
        EXPECT_DOUBLE_EQ(fromReplica.MedianAngle(), fromHand.MedianAngle());
    }
}

TEST(FrequencyReplication, AMistypedFrequencyIsRefusedBeforeAnythingIsMade)
{
    TScriptedHost host;
    TFixture f;
    // Rows 1 and 2 are overwritten, while the other rows still add 2 + 2 + 1 + 1 = 6. The total is
    // therefore 6000000006, just past the strict bound below.
    f.Freq->SetAsFloat(1, 1e9);
    f.Freq->SetAsFloat(2, 5e9); // beyond 2^31 on its own
    const std::int64_t count = ExpandedCaseCount(*f.Angles, *f.Freq);
    EXPECT_GT(count, std::int64_t(6e9)); // summed in 64 bits, no wrap
    EXPECT_THROW(CheckExpandedSize(f.DataSet, count), SilentAbort);
    // The refusal shows exactly one message before SilentAbort leaves the check.
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_FALSE(host.ui().messageTexts().join(QString()).isEmpty());
    EXPECT_NO_THROW(CheckExpandedSize(f.DataSet, 100));
}

TEST(FrequencyReplication, PairsKeepTheirSecondValueAndPairing)
{
    TFixture f;
    TVexVariable *speed = f.DataSet.AddVariable(vtLinear, QStringLiteral("Speed"), -1, int(std::size(Cases)));
    for (int i = 1; i <= speed->GetCount(); ++i)
        speed->SetAsFloat(i, i * 10);
    TReplicatedPairs pairs = ReplicatePairs(dynamic_cast<const TVexFloat &>(*f.Angles),
                                            dynamic_cast<const TVexFloat &>(*speed), *f.Freq, nullptr, &f.DataSet);
    ASSERT_TRUE(pairs.DataSet);
    // A null subgroup was passed in, so no replicated group comes back.
    EXPECT_FALSE(pairs.Group);
    const auto &first = dynamic_cast<const TVexFloat &>(*pairs.DataSet->GetVariable(1));
    const TVexVariable &second = *pairs.DataSet->GetVariable(2);
    // Compares addresses: the first variable must point to the second one in the new data set, not
    // to the source column.
    EXPECT_EQ(first.GetPairedVariable(), &second);
    ASSERT_EQ(first.GetCount(), 3 + 2 + 2 + 1 + 1);
    // Case 1 (10°, speed 10) three times, then case 5 (50°, speed 50) twice.
    EXPECT_EQ(first.GetAsFloat(3), 10);
    // Row 3 is the last copy of case 1 and row 4 the first of case 5, as cases 2 to 4 contribute
    // nothing. Checking both sides of that boundary shows that angle and speed move on together.
    EXPECT_EQ(second.GetAsFloat(3), 10);
    EXPECT_EQ(first.GetAsFloat(4), 50);
    EXPECT_EQ(second.GetAsFloat(5), 50);
}
