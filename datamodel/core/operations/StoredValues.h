#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TVex2Dat;
class TVexVariable;

// Moving cases between variables of the same kind as they are stored, so
// that no value passes through the user's units (a proportion read as 0.1
// and stored again would come back as 36.000000000000004 degrees).
namespace StoredValues {

// A variable of V's class owned by Owner (not listed in it) that holds V's
// stored items (and, for subgroup variables, its labels): Count and capacity
// are V's.
std::unique_ptr<TVexVariable> RawCopy(const TVexVariable &V, TVex2Dat &Owner, const QString &Name);

// The store of V is one this unit can rearrange.
bool CanPermute(const TVexVariable &V);

// Room for rearranging N cases of every kind of store, made before the
// rearranging starts so that it cannot fail halfway.
class TPermuteScratch
{
public:
    explicit TPermuteScratch(std::int32_t N) : m_n(size_t(N)) {}
    // Makes the room V's kind of store needs (once per kind).
    void Prepare(const TVexVariable &V);
    double *Doubles() { return m_doubles.get(); }
    std::int32_t *Integers() { return m_integers.get(); }
    QString *Texts() { return m_texts.data(); }

private:
    size_t m_n;
    // Left uninitialised: every item is written before it is read.
    std::unique_ptr<double[]> m_doubles;
    std::unique_ptr<std::int32_t[]> m_integers;
    std::vector<QString> m_texts;
};

// Rearranges cases 1..N of V in place: case k + 1 takes the old case
// Perm[k] + 1 (Perm a permutation of 0..N - 1). Scratch was prepared for V;
// nothing is allocated, so this cannot fail.
void Permute(TVexVariable &V, const std::int32_t *Perm, std::int32_t N, TPermuteScratch &Scratch) noexcept;

// Exchanges the first N stored items of A and B (same class, both holding at
// least N rows) and, for subgroup variables, their labels.
void SwapStored(TVexVariable &A, TVexVariable &B, std::int32_t N) noexcept;

} // namespace StoredValues
