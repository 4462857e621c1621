// Sorting the cases of a data set by one or two variables.
#include "dataset/VexDataSet.h"

#include "operations/StoredValues.h"

#include "interaction/StatusCtrls.h"
#include "storage/HugeArray.h"

#include <algorithm>
#include <vector>

namespace {

// A status text for the length of a scope (nothing without a status controller).
class TStatusTextScope
{
public:
    explicit TStatusTextScope(const QString &Text)
    {
        if (StatusCtrls) {
            StatusCtrls->PushMessage(Text);
            m_pushed = true;
        }
    }
    ~TStatusTextScope()
    {
        // Popping processes events; an abort confirmed now has nothing left to end.
        try {
            if (m_pushed && StatusCtrls)
                StatusCtrls->PopMessage();
        } catch (...) {
        }
    }
    TStatusTextScope(const TStatusTextScope &) = delete;
    TStatusTextScope &operator=(const TStatusTextScope &) = delete;

private:
    bool m_pushed = false;
};

// Sorts Key (a raw copy) with the variable's own stable sort; the result
// tells where each new case came from, 0-based.
std::unique_ptr<THugeLongIntArray> SortKey(TVexVariable &Key, std::int32_t N, bool Ascending)
{
    auto perm = std::make_unique<THugeLongIntArray>(N);
    Key.SortWithIndex(perm.get(), 1, N, Ascending);
    return perm;
}

} // namespace

void TVex2Dat::SortCases(int PrimaryVar, int SecondaryVar, bool AscendingPrimary, bool AscendingSecondary,
                         int FirstVar, int LastVar)
{
    TrimCapacity();
    if (FirstVar == -1)
        FirstVar = 1;
    if (LastVar == -1)
        LastVar = GetVariableCount();
    TVexVariable *primary = GetVariable(PrimaryVar);
    if (!primary)
        return;
    TVexVariable *secondary = SecondaryVar > 0 && SecondaryVar != PrimaryVar ? GetVariable(SecondaryVar) : nullptr;
    TStatusTextScope status(QStringLiteral("Sorting..."));
    const std::int32_t n = GetCaseCount();
    if (n < 2)
        return;

    // Everything that can fail happens on copies of the sort variables; the
    // data set itself is changed only by moves that cannot.
    // The second variable sorts first, so that the stable sort of the first
    // keeps its order among equal values; the order of the cases afterwards
    // is the two permutations one after the other.
    for (const TVexVariable *key : {primary, secondary}) {
        if (key && !StoredValues::CanPermute(*key))
            throw EVexError(QStringLiteral("Variable '%1' cannot be sorted").arg(key->GetName()));
    }
    StoredValues::TPermuteScratch scratch(n);
    scratch.Prepare(*primary);
    if (secondary)
        scratch.Prepare(*secondary);
    std::unique_ptr<TVexVariable> secondKey;
    std::unique_ptr<THugeLongIntArray> secondOrder;
    if (secondary) {
        secondKey = StoredValues::RawCopy(*secondary, *this, secondary->GetName());
        secondOrder = SortKey(*secondKey, n, AscendingSecondary);
    }
    std::unique_ptr<TVexVariable> firstKey = StoredValues::RawCopy(*primary, *this, primary->GetName());
    if (secondOrder)
        StoredValues::Permute(*firstKey, secondOrder->Data(), n, scratch);
    const std::unique_ptr<THugeLongIntArray> firstOrder = SortKey(*firstKey, n, AscendingPrimary);
    // Case k + 1 now comes from case secondOrder[firstOrder[k]] + 1 of the data as it stood.
    const std::int32_t *composite = firstOrder->Data();
    std::unique_ptr<std::int32_t[]> both;
    if (secondOrder) {
        StoredValues::Permute(*secondKey, firstOrder->Data(), n, scratch);
        both.reset(new std::int32_t[size_t(n)]);
        const std::int32_t *second = secondOrder->Data();
        for (size_t k = 0; k < size_t(n); ++k)
            both[k] = second[composite[k]];
        composite = both.get();
    }

    std::vector<TVexVariable *> moved;
    for (int i = std::max(FirstVar, 1); i <= std::min(LastVar, GetVariableCount()); ++i) {
        TVexVariable *v = GetVariable(i);
        if (v == primary || v == secondary)
            continue;
        if (!StoredValues::CanPermute(*v))
            throw EVexError(QStringLiteral("Variable '%1' cannot be sorted").arg(v->GetName()));
        scratch.Prepare(*v);
        moved.push_back(v);
    }
    // The current subgrouping stays in step with the variable it was made from.
    TVexTempGroup *subgrouping = m_subgrouping.get();
    if (subgrouping) {
        const TVexVariable *source = subgrouping->GetSourceVariable();
        const bool sourceMoves = source == primary || source == secondary ||
                                 std::find(moved.begin(), moved.end(), source) != moved.end();
        if (!sourceMoves || subgrouping->GetCount() != n || !StoredValues::CanPermute(*subgrouping))
            subgrouping = nullptr;
        else
            scratch.Prepare(*subgrouping);
    }

    // From here nothing fails.
    for (TVexVariable *v : moved)
        StoredValues::Permute(*v, composite, n, scratch);
    if (subgrouping)
        StoredValues::Permute(*subgrouping, composite, n, scratch);
    if (secondKey)
        StoredValues::SwapStored(*secondary, *secondKey, n);
    StoredValues::SwapStored(*primary, *firstKey, n);
}
