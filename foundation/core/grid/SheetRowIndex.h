#pragma once

#include "grid/SheetTypes.h"

#include <QtGlobal>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <utility>

// Blocks of cells indexed by their rows: the blocks that cover one row, and
// the blocks that lie within a band of rows, are found without looking at
// the others. TItem is any struct with a TCellRange member Range whose rows
// are concrete (0..kSheetMaxIndex).
//
// The rows 0..2^31 - 1 are the leaves of an implicit binary tree: the node of
// level L and number k spans the rows k * 2^L .. (k + 1) * 2^L - 1. A block
// lives in the lowest node whose span holds all its rows (level 0, the row
// itself, for a block one row high), so every block of a node above level 0
// crosses the middle of the node's span. This is a centred interval tree
// whose centres are fixed by the binary digits of the row numbers, so it
// never needs rebalancing:
// - the blocks covering row r lie in the nodes on the path from the root to
//   r's leaf, at most one node per level (one map search per level in use);
// - the blocks lying within rows r1..r2 lie in the nodes of levels up to that
//   of r1..r2 whose numbers run from r1's to r2's at that level.
// The items sit in one map ordered by level, then node number. The map keeps
// a finger on the item inserted last: blocks written row after row (each
// below the one before) are inserted and checked for earlier blocks to
// replace next to it, in constant time, however many rows came before.
template <class TItem>
class TSheetRowIndex
{
public:
    TSheetRowIndex() = default;
    // Copies and moves keep the items; the finger starts afresh.
    TSheetRowIndex(const TSheetRowIndex &other) : m_items(other.m_items), m_levels(other.m_levels) {}
    TSheetRowIndex(TSheetRowIndex &&other) noexcept : m_items(std::move(other.m_items)), m_levels(other.m_levels)
    {
        other.Clear();
    }
    TSheetRowIndex &operator=(TSheetRowIndex other) noexcept
    {
        m_items.swap(other.m_items);
        m_levels = other.m_levels;
        m_last = m_next = m_items.end();
        return *this;
    }

    void Insert(TItem item)
    {
        Q_ASSERT(item.Range.Row1 >= 0 && item.Range.Row1 <= item.Range.Row2);
        const int level = LevelOf(item.Range.Row1, item.Range.Row2);
        const std::uint64_t key = NodeKey(level, item.Range.Row1);
        // After the items of the same node, so that a node keeps them in the
        // order they came.
        const auto before = m_last != m_items.end() && m_last->first <= key && NoneAfterLastUpTo(key)
                                ? m_next
                                : m_items.upper_bound(key);
        m_last = m_items.emplace_hint(before, key, std::move(item));
        m_next = before;
        m_levels |= 1u << level;
    }

    // Calls fn(item) for every item whose rows include row; items of one node
    // come in the order they were inserted, nodes in no particular order.
    template <class F>
    void ForEachInRow(int row, F &&fn) const
    {
        for (std::uint32_t levels = m_levels; levels != 0; levels &= levels - 1) {
            const int level = std::countr_zero(levels);
            const std::uint64_t key = NodeKey(level, row);
            for (auto it = m_items.lower_bound(key); it != m_items.end() && it->first == key; ++it)
                if (it->second.Range.Row1 <= row && row <= it->second.Range.Row2)
                    fn(it->second);
        }
    }

    // Erases every item lying within rows row1..row2 for which shadowed(item)
    // is true.
    template <class Pred>
    void EraseWithin(int row1, int row2, Pred &&shadowed)
    {
        if (row1 > row2 || m_items.empty())
            return;
        const int top = LevelOf(row1, row2);
        for (std::uint32_t levels = m_levels; levels != 0; levels &= levels - 1) {
            const int level = std::countr_zero(levels);
            if (level > top)
                break;
            EraseInKeys(NodeKey(level, row1), NodeKey(level, row2), level, [&](const TItem &item) {
                return item.Range.Row1 >= row1 && item.Range.Row2 <= row2 && shadowed(item);
            });
        }
    }

    // Erases the items whose rows are exactly row1..row2 and for which
    // match(item) is true (they all live in one node).
    template <class Pred>
    void EraseExact(int row1, int row2, Pred &&match)
    {
        if (row1 < 0 || row1 > row2)
            return;
        const int level = LevelOf(row1, row2);
        const std::uint64_t key = NodeKey(level, row1);
        EraseInKeys(key, key, level, [&](const TItem &item) {
            return item.Range.Row1 == row1 && item.Range.Row2 == row2 && match(item);
        });
    }

    template <class F>
    void ForEach(F &&fn) const
    {
        for (const auto &[key, item] : m_items)
            fn(item);
    }

    bool IsEmpty() const { return m_items.empty(); }
    std::size_t Size() const { return m_items.size(); }

    void Clear()
    {
        m_items.clear();
        m_levels = 0;
        m_last = m_next = m_items.end();
    }

private:
    using TItems = std::multimap<std::uint64_t, TItem>;

    // The level of the lowest node whose span holds rows row1..row2: the
    // number of low binary digits in which the two rows differ.
    static int LevelOf(int row1, int row2)
    {
        return std::bit_width(static_cast<std::uint32_t>(row1) ^ static_cast<std::uint32_t>(row2));
    }
    static std::uint64_t NodeKey(int level, int row)
    {
        return (static_cast<std::uint64_t>(level) << 32) | (static_cast<std::uint32_t>(row) >> level);
    }

    // Whether no item after the finger has a key up to last.
    bool NoneAfterLastUpTo(std::uint64_t last) const
    {
        return m_next == m_items.end() || m_next->first > last;
    }

    template <class Pred>
    void EraseInKeys(std::uint64_t first, std::uint64_t last, int level, Pred &&erase)
    {
        // Keys just after the finger's hold nothing when nothing follows it
        // up to them: the usual case of a block written below the last one.
        if (m_last != m_items.end() && m_last->first < first && NoneAfterLastUpTo(last))
            return;
        bool erased = false;
        for (auto it = m_items.lower_bound(first); it != m_items.end() && it->first <= last;) {
            if (erase(std::as_const(it->second))) {
                const bool next = it == m_next;
                if (it == m_last)
                    m_last = m_next = m_items.end();
                it = m_items.erase(it);
                if (next)
                    m_next = it;
                erased = true;
            } else {
                ++it;
            }
        }
        if (erased)
            DropLevelIfEmpty(level);
    }

    void DropLevelIfEmpty(int level)
    {
        const auto next = m_items.lower_bound(NodeKey(level, 0));
        if (next == m_items.end() || (next->first >> 32) != static_cast<std::uint64_t>(level))
            m_levels &= ~(1u << level);
    }

    TItems m_items;
    std::uint32_t m_levels = 0; // bit L: level L holds items
    // The finger: the item inserted last (m_items.end() when it is gone or
    // none was), and the item after it.
    typename TItems::iterator m_last = m_items.end();
    typename TItems::iterator m_next = m_items.end();
};
