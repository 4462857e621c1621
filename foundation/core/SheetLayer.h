#pragma once

#include "SheetTypes.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <utility>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

// Cell key ordered by row, then column (row-major iteration of a std::map).
using TCellKey = std::uint64_t;
inline TCellKey MakeCellKey(int col, int row)
{
    return (static_cast<TCellKey>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(col);
}
inline int KeyCol(TCellKey key) { return static_cast<int>(key & 0xFFFFFFFFu); }
inline int KeyRow(TCellKey key) { return static_cast<int>(key >> 32); }

// One attribute of the cells (type, font, colour, lock) over the whole sheet,
// stored sparsely so that a block of two thousand million rows costs one entry.
//
// Writes go to single cells or to blocks; a cell shows the value of the most
// recent write that covers it (each write takes the next stamp of the model's
// counter), whatever the block's shape. A write removes the earlier entries it
// covers completely, so repeated writes of the same blocks do not pile up.
// Blocks one column wide and blocks of whole data rows are kept in buckets by
// column and by row so that looking up a cell scans only the few blocks that
// can hold it.
template <class T>
class TSheetLayer
{
public:
    struct TEntry
    {
        TCellRange Range;
        std::uint64_t Stamp = 0;
        T Value{};
    };

    explicit TSheetLayer(T base = T{}) : m_base(std::move(base)) {}

    // The value with no write covering the cell.
    const T &Base() const { return m_base; }
    void SetBase(T base) { m_base = std::move(base); }

    void Set(const TCellRange &range, const T &value, std::uint64_t stamp)
    {
        if (range.IsEmpty())
            return;
        if (range.Col1 == range.Col2 && range.Row1 == range.Row2) {
            m_cells[MakeCellKey(range.Col1, range.Row1)] = TStamped{stamp, value};
            return;
        }
        EraseCellsIn(range);
        auto shadowed = [&range](const TEntry &e) { return range.Contains(e.Range); };
        for (auto it = m_colBuckets.begin(); it != m_colBuckets.end();) {
            if (it->first >= range.Col1 && it->first <= range.Col2)
                std::erase_if(it->second, shadowed);
            it = it->second.empty() ? m_colBuckets.erase(it) : std::next(it);
        }
        for (auto it = m_rowBuckets.begin(); it != m_rowBuckets.end();) {
            if (it->first >= range.Row1 && it->first <= range.Row2)
                std::erase_if(it->second, shadowed);
            it = it->second.empty() ? m_rowBuckets.erase(it) : std::next(it);
        }
        std::erase_if(m_blocks, shadowed);
        TEntry entry{range, stamp, value};
        if (range.Col1 == range.Col2)
            m_colBuckets[range.Col1].push_back(std::move(entry));
        else if (range.Row1 == range.Row2 && range.Col1 <= 1 && range.Col2 == kSheetMaxIndex)
            m_rowBuckets[range.Row1].push_back(std::move(entry));
        else
            m_blocks.push_back(std::move(entry));
    }

    const T &At(int col, int row) const
    {
        const T *best = &m_base;
        std::uint64_t bestStamp = 0;
        auto consider = [&](const TEntry &e) {
            if (e.Stamp > bestStamp && e.Range.Contains(col, row)) {
                best = &e.Value;
                bestStamp = e.Stamp;
            }
        };
        if (const auto c = m_cells.find(MakeCellKey(col, row)); c != m_cells.end()) {
            best = &c->second.Value;
            bestStamp = c->second.Stamp;
        }
        if (const auto b = m_colBuckets.find(col); b != m_colBuckets.end())
            for (const TEntry &e : b->second)
                consider(e);
        if (const auto b = m_rowBuckets.find(row); b != m_rowBuckets.end())
            for (const TEntry &e : b->second)
                consider(e);
        for (const TEntry &e : m_blocks)
            consider(e);
        return *best;
    }

    // Drops every write in rows first..last that was made to single cells
    // (virtual mode forgets the rows that leave its buffer).
    void DropCellsInRows(int first, int last)
    {
        m_cells.erase(m_cells.lower_bound(MakeCellKey(0, first)),
                      last >= kSheetMaxIndex ? m_cells.end() : m_cells.lower_bound(MakeCellKey(0, last + 1)));
    }

    void Reset()
    {
        m_cells.clear();
        m_colBuckets.clear();
        m_rowBuckets.clear();
        m_blocks.clear();
    }

    // Every write still in effect, oldest first; replaying them with Set in this
    // order onto an empty layer gives the same values (how a saved sheet
    // restores its formats).
    std::vector<TEntry> Entries() const
    {
        std::vector<TEntry> all;
        for (const auto &[key, s] : m_cells)
            all.push_back(TEntry{TCellRange{KeyCol(key), KeyRow(key), KeyCol(key), KeyRow(key)}, s.Stamp, s.Value});
        for (const auto &[col, v] : m_colBuckets)
            all.insert(all.end(), v.begin(), v.end());
        for (const auto &[row, v] : m_rowBuckets)
            all.insert(all.end(), v.begin(), v.end());
        all.insert(all.end(), m_blocks.begin(), m_blocks.end());
        std::sort(all.begin(), all.end(), [](const TEntry &a, const TEntry &b) { return a.Stamp < b.Stamp; });
        return all;
    }

    // Rows that hold single-cell writes (for tests of the virtual buffer).
    bool HasCellsInRows(int first, int last) const
    {
        const auto it = m_cells.lower_bound(MakeCellKey(0, first));
        return it != m_cells.end() && KeyRow(it->first) <= last;
    }

private:
    struct TStamped
    {
        std::uint64_t Stamp = 0;
        T Value{};
    };

    void EraseCellsIn(const TCellRange &range)
    {
        auto it = m_cells.lower_bound(MakeCellKey(0, range.Row1));
        while (it != m_cells.end() && KeyRow(it->first) <= range.Row2) {
            if (range.Contains(KeyCol(it->first), KeyRow(it->first)))
                it = m_cells.erase(it);
            else
                ++it;
        }
    }

    T m_base;
    std::map<TCellKey, TStamped> m_cells;
    std::unordered_map<int, std::vector<TEntry>> m_colBuckets;
    std::unordered_map<int, std::vector<TEntry>> m_rowBuckets;
    std::vector<TEntry> m_blocks;
};
