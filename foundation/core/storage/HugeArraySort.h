#pragma once

// The two sorts of the huge arrays over plain item buffers, with an optional
// permutation moved alongside. Used by HugeArray.cpp.

#include "base/VexExceptions.h"

#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace HugeSort {

// Quicksort after Press, Teukolsky, Vetterling & Flannery, Numerical Recipes
// (2nd ed., 1992), §8.2, routine sort2: the median of the first, middle and
// last item becomes the pivot, ranges of at most seven items are sorted by
// straight insertion, and the larger part of each partition is pushed on a
// stack of 50 integers while the smaller is sorted first, which bounds the
// stack by twice the binary logarithm of the count. a and perm are 0-based;
// perm may be nil. Less is a strict "item before item" of the values.
template <typename T, typename Less>
void QuickSortItems(T *a, std::int32_t n, std::int32_t *perm, Less less)
{
    constexpr std::int32_t InsertionLimit = 7;
    constexpr int StackSize = 50;
    std::array<std::int32_t, StackSize> stack{};
    int top = 0;
    std::int32_t l = 0;
    std::int32_t ir = n - 1;
    auto swapItems = [&](std::int32_t i, std::int32_t j) {
        std::swap(a[i], a[j]);
        if (perm)
            std::swap(perm[i], perm[j]);
    };
    for (;;) {
        if (ir - l < InsertionLimit) {
            for (std::int32_t j = l + 1; j <= ir; ++j) {
                T v = std::move(a[j]);
                const std::int32_t pv = perm ? perm[j] : 0;
                std::int32_t i = j - 1;
                for (; i >= l && less(v, a[i]); --i) {
                    a[i + 1] = std::move(a[i]);
                    if (perm)
                        perm[i + 1] = perm[i];
                }
                a[i + 1] = std::move(v);
                if (perm)
                    perm[i + 1] = pv;
            }
            if (top == 0)
                return;
            ir = stack[--top];
            l = stack[--top];
            continue;
        }
        const std::int32_t k = l + (ir - l) / 2;
        swapItems(k, l + 1);
        if (less(a[ir], a[l + 1]))
            swapItems(l + 1, ir);
        if (less(a[ir], a[l]))
            swapItems(l, ir);
        if (less(a[l], a[l + 1]))
            swapItems(l + 1, l);
        // a[l+1] <= a[l] <= a[ir]: a[l] is the pivot and the outer two stop
        // the scans. The bounds only matter for values without a total order.
        std::int32_t i = l + 1;
        std::int32_t j = ir;
        T pivot = a[l];
        const std::int32_t pivotPerm = perm ? perm[l] : 0;
        for (;;) {
            do
                ++i;
            while (i < ir && less(a[i], pivot));
            do
                --j;
            while (j > l && less(pivot, a[j]));
            if (j < i)
                break;
            swapItems(i, j);
        }
        if (j != l) {
            a[l] = std::move(a[j]);
            a[j] = std::move(pivot);
            if (perm) {
                perm[l] = perm[j];
                perm[j] = pivotPerm;
            }
        }
        if (top + 2 > StackSize)
            throw ERangeError(QStringLiteral("QuickSort stack overflow"));
        if (ir - i + 1 >= j - l) {
            stack[top++] = i;
            stack[top++] = ir;
            ir = j - 1;
        } else {
            stack[top++] = l;
            stack[top++] = j - 1;
            l = i;
        }
    }
}

// Stable top-down merge sort of a[lo..hi] (0-based). InOrder(x, y) tells
// whether x may stand before y (x <= y ascending, x >= y descending); ties
// are taken from the left run, so equal items keep their order in both
// directions. Short runs are sorted by stable insertion, and two runs that
// are already in order are not merged; neither changes the result.
template <typename T, typename InOrder>
class TMergeSorter
{
public:
    TMergeSorter(T *a, std::int32_t *perm, InOrder inOrder)
        : m_a(a), m_perm(perm), m_inOrder(inOrder)
    {
    }

    void sort(std::int32_t lo, std::int32_t hi)
    {
        if (hi <= lo)
            return;
        const std::size_t half = std::size_t(hi - lo) / 2 + 1;
        m_buffer.resize(half);
        if (m_perm)
            m_permBuffer.resize(half);
        sortRange(lo, hi);
    }

private:
    static constexpr std::int32_t InsertionLimit = 16;

    void insertionSort(std::int32_t lo, std::int32_t hi)
    {
        for (std::int32_t j = lo + 1; j <= hi; ++j) {
            if (m_inOrder(m_a[j - 1], m_a[j]))
                continue;
            T v = std::move(m_a[j]);
            const std::int32_t pv = m_perm ? m_perm[j] : 0;
            std::int32_t i = j - 1;
            for (; i >= lo && !m_inOrder(m_a[i], v); --i) {
                m_a[i + 1] = std::move(m_a[i]);
                if (m_perm)
                    m_perm[i + 1] = m_perm[i];
            }
            m_a[i + 1] = std::move(v);
            if (m_perm)
                m_perm[i + 1] = pv;
        }
    }

    void sortRange(std::int32_t lo, std::int32_t hi)
    {
        if (hi - lo < InsertionLimit) {
            insertionSort(lo, hi);
            return;
        }
        const std::int32_t mid = lo + (hi - lo) / 2;
        sortRange(lo, mid);
        sortRange(mid + 1, hi);
        if (m_inOrder(m_a[mid], m_a[mid + 1]))
            return;
        merge(lo, mid, hi);
    }

    void merge(std::int32_t lo, std::int32_t mid, std::int32_t hi)
    {
        const std::int32_t leftCount = mid - lo + 1;
        std::move(m_a + lo, m_a + mid + 1, m_buffer.begin());
        if (m_perm)
            std::copy(m_perm + lo, m_perm + mid + 1, m_permBuffer.begin());
        std::int32_t i = 0;
        std::int32_t j = mid + 1;
        std::int32_t k = lo;
        while (i < leftCount && j <= hi) {
            if (m_inOrder(m_buffer[i], m_a[j])) {
                if (m_perm)
                    m_perm[k] = m_permBuffer[i];
                m_a[k++] = std::move(m_buffer[i++]);
            } else {
                if (m_perm)
                    m_perm[k] = m_perm[j];
                m_a[k++] = std::move(m_a[j++]);
            }
        }
        for (; i < leftCount; ++i, ++k) {
            if (m_perm)
                m_perm[k] = m_permBuffer[i];
            m_a[k] = std::move(m_buffer[i]);
        }
    }

    T *m_a;
    std::int32_t *m_perm;
    InOrder m_inOrder;
    std::vector<T> m_buffer;
    std::vector<std::int32_t> m_permBuffer;
};

template <typename T, typename InOrder>
void MergeSortItems(T *a, std::int32_t lo, std::int32_t hi, std::int32_t *perm, InOrder inOrder)
{
    TMergeSorter<T, InOrder>(a, perm, inOrder).sort(lo, hi);
}

} // namespace HugeSort
