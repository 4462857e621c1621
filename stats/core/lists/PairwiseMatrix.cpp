/*
 * Keeps the pairwise table in three flat parallel arrays that share one index, worked out and
 * range-checked by Cell. SetSize must come before any cell is written, and a later call discards
 * all cells and names but keeps the symmetry setting.
 */
#include "lists/PairwiseMatrix.h"

#include "base/VexExceptions.h"

void TPairwiseMatrix::SetSize(std::int32_t Rows, std::int32_t Cols, std::int32_t Tests)
{
    // Resolved before the negative check, which would otherwise reject −1.
    if (Cols == -1)
        Cols = Rows;
    if (Rows < 0 || Cols < 0 || Tests < 0)
        throw ERangeError(QStringLiteral("Invalid matrix size (%1, %2, %3)").arg(Rows).arg(Cols).arg(Tests));
    m_rows = Rows;
    m_cols = Cols;
    m_tests = Tests;
    const std::size_t cells = std::size_t(Rows) * std::size_t(Cols) * std::size_t(Tests);
    m_values.assign(cells, 0.0);
    m_pTexts.assign(cells, QString());
    m_flags.assign(cells, false);
    RowNames = QStringList(Rows, QString());
    ColNames = QStringList(Cols, QString());
    TestNames = QStringList(Tests, QString());
}

void TPairwiseMatrix::SetCell(std::int32_t Row, std::int32_t Col, std::int32_t Test, double Value,
                              const QString &PText, bool Flag)
{
    const std::size_t i = Cell(Row, Col, Test);
    m_values[i] = Value;
    m_pTexts[i] = PText;
    m_flags[i] = Flag;
}

std::size_t TPairwiseMatrix::Cell(std::int32_t Row, std::int32_t Col, std::int32_t Test) const
{
    if (Row < 0 || Row >= m_rows || Col < 0 || Col >= m_cols || Test < 0 || Test >= m_tests)
        throw ERangeError(QStringLiteral("Matrix cell out of range (%1, %2, %3)").arg(Row).arg(Col).arg(Test));
    // The test index varies fastest: with 3 columns and 2 tests, cell (1, 2, 1) is at (1 · 3 + 2)
    // · 2 + 1 = 11.
    return (std::size_t(Row) * std::size_t(m_cols) + std::size_t(Col)) * std::size_t(m_tests) + std::size_t(Test);
}
