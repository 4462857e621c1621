/*
 * Expands cases by their frequencies into longer variables in which each copy is a case of its
 * own. ForEachKeptCase decides which cases count and how often, and both the counting and the
 * copying go through it, so the two agree on the item and the frequency. The replicating functions
 * do not refuse an excessive size themselves: ExpandedCaseCount and CheckExpandedSize have to run
 * before them.
 */
#include "dispatch/FrequencyReplication.h"

#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "variables/VariableFactory.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Far beyond any data set's size, yet a sum of many stays far from wrapping.
constexpr std::int64_t FrequencyCeiling = std::int64_t(1) << 52;

const QString TempGroupName = QStringLiteral("temp");

// The cases of Item kept by frequency mode, each with its repeat count.
template <typename Visit>
void ForEachKeptCase(const TVexVariable &Item, const TVexVariable &Freq, Visit visit)
{
    // Cases are numbered from 1. The range test on d comes before the lookup in Freq, so cases
    // beyond the end of a shorter frequency variable are dropped, not read.
    for (std::int32_t d = 1; d <= Item.GetCount(); ++d) {
        if (Item.IsMissingOrBlank(d) || d > Freq.GetCount() || Freq.IsMissingOrBlank(d))
            continue;
        if (const std::int64_t f = RoundedFrequency(Freq.GetAsFloat(d)); f > 0)
            visit(d, f);
    }
}

// Room for the whole replica at once: growing step by step would copy it
// over and over.
std::int32_t ReplicaCapacity(const TVexVariable &Item, const TVexVariable &Freq)
{
    // The 64-bit count is capped before it is narrowed to 32 bits. It only reserves room and does
    // not limit how many cases are appended.
    return std::int32_t(std::min<std::int64_t>(ExpandedCaseCount(Item, Freq), TVex2Dat::MaxCaseCount));
}

std::unique_ptr<TVexTempGroup> MakeTempGroup(const TVexTempGroup *Subgrouping, TVex2Dat *Owner)
{
    if (!Subgrouping)
        return nullptr;
    auto group = std::make_unique<TVexTempGroup>(Owner, TempGroupName, 0);
    group->SetSourceVariable(Subgrouping->GetSourceVariable());
    return group;
}

} // namespace

std::int64_t RoundedFrequency(double Value)
{
    // NaN needs its own test because comparisons with it are false, and it would otherwise reach
    // the integer conversion.
    if (std::isnan(Value) || Value <= 0)
        return 0;
    // Saturating before the conversion keeps huge values and infinity out of the cast, which is
    // undefined for values outside the integer's range.
    if (Value >= double(FrequencyCeiling))
        return FrequencyCeiling;
    // The default rounding mode rounds half to even.
    return std::int64_t(std::nearbyint(Value));
}

std::int64_t ExpandedCaseCount(const TVexVariable &Item, const TVexVariable &Freq)
{
    std::int64_t total = 0;
    ForEachKeptCase(Item, Freq, [&total](std::int32_t, std::int64_t f) {
        // Both terms are at most 2^52, so their sum is at most 2^53 before the cap and cannot
        // overflow.
        total = std::min(total + f, FrequencyCeiling);
    });
    return total;
}

void CheckExpandedSize(const TVex2Dat &DataSet, std::int64_t Count)
{
    if (!DataSet.CanHoldSize(Count, DataSet.GetVariableCount()))
        throw SilentAbort();
}

TReplicatedCases ReplicateCases(const TVexFloat &Item, const TVexVariable &Freq, const TVexTempGroup *Subgrouping,
                                TVex2Dat *Owner)
{
    TReplicatedCases out;
    out.Variable = CreateVariableOfClass(QString::fromLatin1(Item.ClassName()), nullptr, Item.GetName(), 0);
    if (!out.Variable)
        throw EVexError(QStringLiteral("Cannot replicate variable %1").arg(Item.GetName()));
    out.Group = MakeTempGroup(Subgrouping, Owner);
    const std::int32_t capacity = ReplicaCapacity(Item, Freq);
    out.Variable->SetCapacity(capacity);
    if (out.Group)
        out.Group->SetCapacity(capacity);
    // Value and text are read once per case and appended together, so case n of Group belongs to
    // case n of Variable. Frequencies 2, 0, 3 give cases 1, 1, 3, 3, 3.
    ForEachKeptCase(Item, Freq, [&](std::int32_t d, std::int64_t f) {
        const double value = Item.GetRawValue(d);
        const QString text = out.Group ? Subgrouping->GetAsString(d) : QString();
        for (std::int64_t n = 0; n < f; ++n) {
            out.Variable->AppendFloat(value);
            if (out.Group)
                out.Group->AppendString(text);
        }
    });
    return out;
}

TReplicatedPairs ReplicatePairs(const TVexFloat &Item, const TVexFloat &Second, const TVexVariable &Freq,
                                const TVexTempGroup *Subgrouping, TVex2Dat *Owner)
{
    TReplicatedPairs out;
    out.DataSet = std::make_unique<TVex2Dat>();
    TVexVariable *first = out.DataSet->AddVariable(int(Item.GetVarType()), Item.GetName(), -1, 0);
    TVexVariable *second = out.DataSet->AddVariable(int(Second.GetVarType()), Second.GetName(), -1, 0);
    auto *firstFloat = dynamic_cast<TVexFloat *>(first);
    if (!firstFloat || !second)
        throw EVexError(QStringLiteral("Cannot replicate variable %1").arg(Item.GetName()));
    firstFloat->SetPairedVariable(second);
    out.Group = MakeTempGroup(Subgrouping, Owner);
    const std::int32_t capacity = ReplicaCapacity(Item, Freq);
    first->SetCapacity(capacity);
    second->SetCapacity(capacity);
    if (out.Group)
        out.Group->SetCapacity(capacity);
    ForEachKeptCase(Item, Freq, [&](std::int32_t d, std::int64_t f) {
        // This return ends the visit of one case, not the whole replication. The reserved capacity
        // did not look at Second, so it is an upper bound: frequencies 3 and 2 with the second
        // partner missing reserve 5 but append 3.
        if (d > Second.GetCount() || Second.IsMissingOrBlank(d))
            return;
        const double value = Item.GetRawValue(d);
        const double pair = Second.GetRawValue(d);
        const QString text = out.Group ? Subgrouping->GetAsString(d) : QString();
        for (std::int64_t n = 0; n < f; ++n) {
            first->AppendFloat(value);
            second->AppendFloat(pair);
            if (out.Group)
                out.Group->AppendString(text);
        }
    });
    return out;
}
