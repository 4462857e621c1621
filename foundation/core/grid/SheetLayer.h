#pragma once

#include "grid/SheetRowIndex.h"
#include "grid/SheetTypes.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <utility>
#include <cstdint>
#include <map>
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
// Single cells are kept by address, blocks one column wide by column and then
// by rows, and wider blocks by rows (TSheetRowIndex): looking up a cell and
// writing a block one row high cost a few map searches however many blocks
// the sheet holds, so a results page may format each of its rows.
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
        // Column entries are at least two rows high, wide entries at least two
        // columns wide: a block one row high or one column wide cannot cover them.
        if (range.Row2 > range.Row1) {
            for (auto it = m_columns.lower_bound(range.Col1); it != m_columns.end() && it->first <= range.Col2;) {
                it->second.EraseWithin(range.Row1, range.Row2, shadowed);
                it = it->second.IsEmpty() ? m_columns.erase(it) : std::next(it);
            }
        }
        if (range.Col2 > range.Col1)
            m_wide.EraseWithin(range.Row1, range.Row2, shadowed);
        TEntry entry{range, stamp, value};
        if (range.Col1 == range.Col2)
            m_columns[range.Col1].Insert(std::move(entry));
        else
            m_wide.Insert(std::move(entry));
    }

    const T &At(int col, int row) const
    {
        const T *best = &m_base;
        std::uint64_t bestStamp = 0;
        if (const auto c = m_cells.find(MakeCellKey(col, row)); c != m_cells.end()) {
            best = &c->second.Value;
            bestStamp = c->second.Stamp;
        }
        if (const auto c = m_columns.find(col); c != m_columns.end()) {
            c->second.ForEachInRow(row, [&](const TEntry &e) {
                if (e.Stamp > bestStamp) {
                    best = &e.Value;
                    bestStamp = e.Stamp;
                }
            });
        }
        m_wide.ForEachInRow(row, [&](const TEntry &e) {
            if (e.Stamp > bestStamp && col >= e.Range.Col1 && col <= e.Range.Col2) {
                best = &e.Value;
                bestStamp = e.Stamp;
            }
        });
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
        m_columns.clear();
        m_wide.Clear();
    }

    // Every write still in effect, oldest first; replaying them with Set in this
    // order onto an empty layer gives the same values (how a saved sheet
    // restores its formats).
    std::vector<TEntry> Entries() const
    {
        std::vector<TEntry> all;
        for (const auto &[key, s] : m_cells)
            all.push_back(TEntry{TCellRange{KeyCol(key), KeyRow(key), KeyCol(key), KeyRow(key)}, s.Stamp, s.Value});
        auto add = [&all](const TEntry &e) { all.push_back(e); };
        for (const auto &[col, index] : m_columns)
            index.ForEach(add);
        m_wide.ForEach(add);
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
    // Blocks one column wide (and more than one row high), by column.
    std::map<int, TSheetRowIndex<TEntry>> m_columns;
    // Blocks more than one column wide.
    TSheetRowIndex<TEntry> m_wide;
};
