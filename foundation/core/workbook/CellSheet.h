#pragma once

#include "storage/HugePageAllocator.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

// The kind of one cell read from a workbook or a delimited text file.
// Formula cells carry their cached result only: formulas never run.
enum class TCellValueKind : std::uint8_t {
    Blank,
    Number,
    String,
    Boolean,
    Error,
    DateTime, // a number (days since 1899-12-30) shown with a date or time format
    FormulaNumber,
    FormulaString,
    FormulaBoolean,
    FormulaError,
    FormulaDateTime,
    ArrayFormulaNumber,
    ArrayFormulaString,
};

// True for the kinds whose value is a text or a truth value (they make an
// imported column a label column).
bool IsTextLikeCell(TCellValueKind Kind);
// True for the kinds holding a date-time number.
bool IsDateTimeCell(TCellValueKind Kind);

// One sheet of typed cells, held compactly: 24 bytes a cell and every text
// once in one pool. Rows and columns count from 0. Cells may be set in any
// order; a cell set twice keeps its last value. The used area covers the
// cells that are not blank.
class TCellSheet
{
public:
    // The most cells a sheet may hold; readers refuse a file beyond it.
    static constexpr std::int64_t MaxCells = 200'000'000;

    explicit TCellSheet(QString Name = {});

    const QString &Name() const { return m_name; }
    void SetName(const QString &Name) { m_name = Name; }

    // A text in the pool, for cells that share it (workbook shared strings).
    std::uint32_t AddText(const QString &Text);

    void SetNumber(std::uint32_t Row, std::uint32_t Col, double Value, TCellValueKind Kind = TCellValueKind::Number);
    void SetBoolean(std::uint32_t Row, std::uint32_t Col, bool Value, TCellValueKind Kind = TCellValueKind::Boolean);
    // Error cells keep their text ("#DIV/0!").
    void SetText(std::uint32_t Row, std::uint32_t Col, const QString &Text, TCellValueKind Kind = TCellValueKind::String);
    void SetTextIndex(std::uint32_t Row, std::uint32_t Col, std::uint32_t TextIndex, TCellValueKind Kind = TCellValueKind::String);
    void Clear();
    // Room for Cells cells (at most MaxCells), so that a reader that knows
    // roughly how many will come does not regrow the store.
    void Reserve(std::int64_t Cells) { m_cells.reserve(size_t(std::clamp<std::int64_t>(Cells, 0, MaxCells))); }

    std::int64_t CellCount() const { return static_cast<std::int64_t>(m_cells.size()); }
    bool IsEmpty() const;
    // The used area; meaningful only when the sheet is not empty.
    std::uint32_t FirstRow() const;
    std::uint32_t LastRow() const;
    std::uint32_t FirstCol() const;
    std::uint32_t LastCol() const;

    TCellValueKind Kind(std::uint32_t Row, std::uint32_t Col) const;
    // The number of a number, date-time or boolean cell (1 or 0); 0 otherwise.
    double Number(std::uint32_t Row, std::uint32_t Col) const;
    // The text of a string or error cell; empty otherwise.
    QString Text(std::uint32_t Row, std::uint32_t Col) const;
    // Non-blank cells in a row.
    int CountCellsInRow(std::uint32_t Row) const;

    // Cells whose text the reader cut to the most a cell holds.
    std::int64_t TextsCut() const { return m_textsCut; }
    void NoteTextCut() { ++m_textsCut; }

    // The text index of a cell without text.
    static constexpr std::uint32_t NoText = 0xFFFFFFFFu;

    // The text AddText gave TextIndex; empty for NoText.
    QString TextAt(std::uint32_t TextIndex) const;
    // The texts added since the sheet was made or cleared.
    std::uint32_t TextCount() const { return std::uint32_t(m_texts.size()); }

    // Cells in row order, each row left to right (blank cells left out).
    struct TCellRef
    {
        std::uint32_t Row;
        std::uint32_t Col;
        TCellValueKind Kind;
        double Number;
        QString Text;
        std::uint32_t TextIndex = NoText;
    };
    template<typename F>
    void ForEachCell(F &&Visit) const
    {
        Normalize();
        for (const TCell &c : m_cells)
            if (c.Kind != TCellValueKind::Blank)
                Visit(TCellRef{c.Row, c.Col, c.Kind, c.Number, TextOf(c), c.TextIndex});
    }

    // The same for the rows First..Last only. WithTexts false leaves Text
    // empty, for a reader that makes each distinct text once from TextIndex.
    // WithBlanks visits the blank cells set on the sheet too (a reader's mark
    // of a field without a value, outside the used area).
    template<typename F>
    void ForEachCellInRows(std::uint32_t First, std::uint32_t Last, F &&Visit, bool WithTexts = true,
                           bool WithBlanks = false) const
    {
        Normalize();
        auto it = std::lower_bound(m_cells.begin(), m_cells.end(), First,
                                   [](const TCell &c, std::uint32_t r) { return c.Row < r; });
        for (; it != m_cells.end() && it->Row <= Last; ++it)
            if (WithBlanks || it->Kind != TCellValueKind::Blank)
                Visit(TCellRef{it->Row, it->Col, it->Kind, it->Number, WithTexts ? TextOf(*it) : QString(),
                               it->TextIndex});
    }

private:
    struct TCell
    {
        double Number;
        std::uint32_t Row;
        std::uint32_t Col;
        std::uint32_t TextIndex;
        TCellValueKind Kind;
    };

    void Put(const TCell &Cell);
    void Normalize() const;
    const TCell *Find(std::uint32_t Row, std::uint32_t Col) const;
    QString TextOf(const TCell &Cell) const;

    QString m_name;
    QString m_pool;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_texts; // offset, length in m_pool
    // A sheet of a million rows holds millions of cells: their block lies in
    // huge pages where the system has them.
    mutable std::vector<TCell, THugePageAllocator<TCell>> m_cells;
    mutable bool m_sorted = true;
    mutable std::uint32_t m_firstRow = 0, m_lastRow = 0, m_firstCol = 0, m_lastCol = 0;
    mutable bool m_areaValid = false;
    std::int64_t m_textsCut = 0;
};

// The sheets of one workbook, in file order.
using TCellBook = std::vector<TCellSheet>;
