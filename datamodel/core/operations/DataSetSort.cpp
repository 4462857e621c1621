// Sorting the cases of a data set by one or two variables.
#include "dataset/VexDataSet.h"

#include "operations/StoredValues.h"

#include "interaction/StatusCtrls.h"
#include "storage/HugeArray.h"

#include <algorithm>
#include <cmath>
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

// The stored doubles of a key whose own sort orders them by value (every
// variable stored as doubles), or nil.
const double *PlainDoubleKeys(const TVexVariable *Key, std::int32_t N)
{
    const auto *store = Key ? dynamic_cast<const THugeDoubleArray *>(&Key->GetData()) : nullptr;
    return store && store->Count() >= N ? store->Data() : nullptr;
}

// A case's keys, signed so that ascending order sorts both directions, and
// where the case stood.
struct TSortRecord {
    double First;
    double Second;
    std::int32_t Case;
};

// The cases' keys packed together and sorted into the order the two stable
// sorts give (first key, ties by the second key, remaining ties by the cases'
// old order), so that the keys are read from memory in sequence.
class TPackedSort
{
public:
    // Nothing is sorted (Sorted() is false) when a key holds a NaN, which
    // compares equal to everything and so has no order apart from the stable
    // sorts' own steps.
    TPackedSort(const double *First, const double *Second, std::int32_t N, bool AscendingFirst,
                bool AscendingSecond)
        : m_n(size_t(N)), m_firstSign(AscendingFirst ? 1 : -1), m_secondSign(AscendingSecond ? 1 : -1)
    {
        // Left uninitialised: every record is written before the sort.
        m_records.reset(new TSortRecord[m_n]);
        for (size_t k = 0; k < m_n; ++k) {
            const double second = Second ? Second[k] : 0;
            if (std::isnan(First[k]) || std::isnan(second)) {
                m_records.reset();
                return;
            }
            m_records[k] = {m_firstSign * First[k], m_secondSign * second, std::int32_t(k)};
        }
        // The case numbers make every record distinct, so an unstable sort gives the stable order.
        std::sort(m_records.get(), m_records.get() + m_n, [](const TSortRecord &a, const TSortRecord &b) {
            if (a.First < b.First)
                return true;
            if (b.First < a.First)
                return false;
            if (a.Second < b.Second)
                return true;
            if (b.Second < a.Second)
                return false;
            return a.Case < b.Case;
        });
        m_order.reset(new std::int32_t[m_n]);
        for (size_t k = 0; k < m_n; ++k)
            m_order[k] = m_records[k].Case;
    }

    bool Sorted() const { return m_order != nullptr; }
    // Case k + 1 comes from case Order()[k] + 1.
    const std::int32_t *Order() const { return m_order.get(); }

    // The sorted keys written back in sequence (the signs undone exactly,
    // -0 included), rather than gathered from their old places.
    void WriteKeys(TVexVariable &First, TVexVariable *Second) const noexcept
    {
        double *first = dynamic_cast<THugeDoubleArray &>(First.GetData()).Data();
        for (size_t k = 0; k < m_n; ++k)
            first[k] = m_firstSign * m_records[k].First;
        First.SetAllMissingDirty(true);
        if (!Second)
            return;
        double *second = dynamic_cast<THugeDoubleArray &>(Second->GetData()).Data();
        for (size_t k = 0; k < m_n; ++k)
            second[k] = m_secondSign * m_records[k].Second;
        Second->SetAllMissingDirty(true);
    }

private:
    size_t m_n;
    double m_firstSign;
    double m_secondSign;
    std::unique_ptr<TSortRecord[]> m_records;
    std::unique_ptr<std::int32_t[]> m_order;
};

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

    // Everything that can fail happens before the data set changes, which
    // it then does only by moves that cannot fail.
    for (const TVexVariable *key : {primary, secondary}) {
        if (key && !StoredValues::CanPermute(*key))
            throw EVexError(QStringLiteral("Variable '%1' cannot be sorted").arg(key->GetName()));
    }
    StoredValues::TPermuteScratch scratch(n);
    scratch.Prepare(*primary);
    if (secondary)
        scratch.Prepare(*secondary);
    // Keys stored as doubles: the order from one sort of packed keys, then
    // every variable moved once.
    const double *firstValues = PlainDoubleKeys(primary, n);
    const double *secondValues = PlainDoubleKeys(secondary, n);
    std::unique_ptr<TPackedSort> packedSort;
    if (firstValues && (!secondary || secondValues))
        packedSort = std::make_unique<TPackedSort>(firstValues, secondValues, n, AscendingPrimary, AscendingSecondary);
    const bool packed = packedSort && packedSort->Sorted();
    // Other keys (subgroups reorder their labels as they sort) sort copies of
    // themselves with their own stable sorts, which take their places at the
    // end. The second variable sorts first, so that the stable sort of the
    // first keeps its order among equal values; the order of the cases
    // afterwards is the two permutations one after the other.
    std::unique_ptr<TVexVariable> secondKey;
    std::unique_ptr<TVexVariable> firstKey;
    std::unique_ptr<std::int32_t[]> both;
    const std::int32_t *composite = packed ? packedSort->Order() : nullptr;
    std::unique_ptr<THugeLongIntArray> firstOrder;
    if (!packed) {
        std::unique_ptr<THugeLongIntArray> secondOrder;
        if (secondary) {
            secondKey = StoredValues::RawCopy(*secondary, *this, secondary->GetName());
            secondOrder = SortKey(*secondKey, n, AscendingSecondary);
        }
        firstKey = StoredValues::RawCopy(*primary, *this, primary->GetName());
        if (secondOrder)
            StoredValues::Permute(*firstKey, secondOrder->Data(), n, scratch);
        firstOrder = SortKey(*firstKey, n, AscendingPrimary);
        // Case k + 1 now comes from case secondOrder[firstOrder[k]] + 1 of the data as it stood.
        composite = firstOrder->Data();
        if (secondOrder) {
            StoredValues::Permute(*secondKey, firstOrder->Data(), n, scratch);
            both.reset(new std::int32_t[size_t(n)]);
            const std::int32_t *second = secondOrder->Data();
            for (size_t k = 0; k < size_t(n); ++k)
                both[k] = second[composite[k]];
            composite = both.get();
        }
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
    if (packed) {
        packedSort->WriteKeys(*primary, secondary);
        return;
    }
    if (secondKey)
        StoredValues::SwapStored(*secondary, *secondKey, n);
    StoredValues::SwapStored(*primary, *firstKey, n);
}
