/*
 * Copies, reorders and exchanges the items a variable stores, working on the raw arrays and never
 * through values in the user's units. The concrete array type is found by dynamic_cast, and one
 * template then serves doubles, integers and texts alike. Reordering runs in two stages: the
 * scratch is prepared for each variable while failure is still possible, then Permute works inside
 * that room without allocating. Operations that change items mark the missing-value state dirty,
 * because it was worked out from the old arrangement.
 */
#include "operations/StoredValues.h"

#include "dataset/VexDataSet.h"
#include "variables/VariableFactory.h"
#include "variables/VexGroup.h"

#include "storage/HugeArray.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace StoredValues {

namespace {

// The stores the variables use: doubles (numbers, dates), 32-bit integers
// (subgroup positions) and texts (labels).
template <typename Visit>
bool WithItems(THugeArray &Store, Visit visit)
{
    // The visitor is compiled once per item type and gets a typed pointer. For any other kind of
    // store it is not called and the result is false, so CanPermute has to accept exactly these
    // three.
    if (auto *d = dynamic_cast<THugeArrayOf<double> *>(&Store)) {
        visit(d->Data());
        return true;
    }
    if (auto *i = dynamic_cast<THugeArrayOf<std::int32_t> *>(&Store)) {
        visit(i->Data());
        return true;
    }
    if (auto *s = dynamic_cast<THugeArrayOf<QString> *>(&Store)) {
        visit(s->Data());
        return true;
    }
    return false;
}

// Each item read once from where Perm says (a permutation, so moving it
// out is safe) and written in order into the scratch, then moved back.
template <typename Item>
void PermuteItems(Item *Items, const std::int32_t *Perm, std::int32_t N, Item *Scratch) noexcept
{
    // Perm names the source, not the destination: items a, b, c with Perm 2, 0, 1 become c, a, b.
    // The scratch is needed because writing in place would overwrite items still to be read.
    for (std::int32_t k = 0; k < N; ++k)
        Scratch[k] = std::move(Items[Perm[k]]);
    std::move(Scratch, Scratch + N, Items);
}

// The second argument is never read; its type alone picks the buffer that matches the items.
double *ScratchFor(TPermuteScratch &Scratch, double *) { return Scratch.Doubles(); }
std::int32_t *ScratchFor(TPermuteScratch &Scratch, std::int32_t *) { return Scratch.Integers(); }
QString *ScratchFor(TPermuteScratch &Scratch, QString *) { return Scratch.Texts(); }

} // namespace

std::unique_ptr<TVexVariable> RawCopy(const TVexVariable &V, TVex2Dat &Owner, const QString &Name)
{
    std::unique_ptr<TVexVariable> copy = CreateVariableOfClass(QString::fromLatin1(V.ClassName()), &Owner, Name, 0,
                                                               Owner.VariableServices());
    if (!copy)
        throw EVexUnknownVariableType(
            QStringLiteral("Unknown variable class %1").arg(QString::fromLatin1(V.ClassName())));
    // The store first: the capacity is then already there and Resize only sets Count.
    copy->GetData().Assign(V.GetData());
    copy->Resize(V.GetCapacity(), V.GetCount());
    if (const auto *group = dynamic_cast<const TVexGroup *>(&V))
        dynamic_cast<TVexGroup &>(*copy).Labels() = group->Labels();
    copy->SetDecimals(V.GetDecimals());
    copy->SetAllMissingDirty(true);
    return copy;
}

void TPermuteScratch::Prepare(const TVexVariable &V)
{
    // A buffer that already exists is kept, so one scratch sized for N cases serves many variables
    // in turn.
    const THugeArray *store = &V.GetData();
    if (dynamic_cast<const THugeArrayOf<double> *>(store) && !m_doubles)
        m_doubles.reset(new double[m_n]);
    else if (dynamic_cast<const THugeArrayOf<std::int32_t> *>(store) && !m_integers)
        m_integers.reset(new std::int32_t[m_n]);
    else if (dynamic_cast<const THugeArrayOf<QString> *>(store) && m_texts.size() < m_n)
        m_texts.resize(m_n);
}

bool CanPermute(const TVexVariable &V)
{
    const THugeArray *store = &V.GetData();
    return dynamic_cast<const THugeArrayOf<double> *>(store) ||
           dynamic_cast<const THugeArrayOf<std::int32_t> *>(store) ||
           dynamic_cast<const THugeArrayOf<QString> *>(store);
}

void Permute(TVexVariable &V, const std::int32_t *Perm, std::int32_t N, TPermuteScratch &Scratch) noexcept
{
    WithItems(V.GetData(), [&](auto *items) { PermuteItems(items, Perm, N, ScratchFor(Scratch, items)); });
    V.SetAllMissingDirty(true);
}

void SwapStored(TVexVariable &A, TVexVariable &B, std::int32_t N) noexcept
{
    WithItems(A.GetData(), [&](auto *a) {
        using Item = std::remove_pointer_t<decltype(a)>;
        // B is cast to A's item type; if its store differs, no items are exchanged.
        auto *b = dynamic_cast<THugeArrayOf<Item> *>(&B.GetData());
        if (b)
            std::swap_ranges(a, a + N, b->Data());
    });
    auto *groupA = dynamic_cast<TVexGroup *>(&A);
    auto *groupB = dynamic_cast<TVexGroup *>(&B);
    // Subgroup items are positions, so the labels must travel with them or the positions would
    // point at the wrong names.
    if (groupA && groupB)
        groupA->Labels().swap(groupB->Labels());
    A.SetAllMissingDirty(true);
    B.SetAllMissingDirty(true);
}

} // namespace StoredValues
