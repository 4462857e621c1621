#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The [row][column][test] table of statistics, p texts and strike-through
// flags of a pairwise run, with the row, column and test names, from which a
// results page prints the matrix section. Indices are 0-based. A symmetric
// matrix (rows and columns the same samples) is filled in both halves by the
// pair-test list; a circular-linear one has different rows and columns.
class TPairwiseMatrix
{
public:
    // Sizes the table: Rows × Cols × Tests cells of value 0, empty text and a
    // clear flag, and the name lists (Cols -1: as many as Rows).
    void SetSize(std::int32_t Rows, std::int32_t Cols, std::int32_t Tests);

    std::int32_t RowCount() const { return m_rows; }
    std::int32_t ColCount() const { return m_cols; }
    std::int32_t TestCount() const { return m_tests; }
    bool Symmetric() const { return m_symmetric; }
    void SetSymmetric(bool Flag) { m_symmetric = Flag; }

    // Cell access; a cell outside the table raises ERangeError.
    double Value(std::int32_t Row, std::int32_t Col, std::int32_t Test) const { return m_values[Cell(Row, Col, Test)]; }
    const QString &PText(std::int32_t Row, std::int32_t Col, std::int32_t Test) const
    {
        return m_pTexts[Cell(Row, Col, Test)];
    }
    // A set flag makes the writer strike the cell through.
    bool Flag(std::int32_t Row, std::int32_t Col, std::int32_t Test) const { return m_flags[Cell(Row, Col, Test)]; }
    void SetCell(std::int32_t Row, std::int32_t Col, std::int32_t Test, double Value, const QString &PText, bool Flag);

    QStringList RowNames;
    QStringList ColNames;
    QStringList TestNames;

private:
    std::size_t Cell(std::int32_t Row, std::int32_t Col, std::int32_t Test) const;

    std::vector<double> m_values;
    std::vector<QString> m_pTexts;
    std::vector<bool> m_flags;
    std::int32_t m_tests = 0;
    std::int32_t m_rows = 0;
    std::int32_t m_cols = 0;
    bool m_symmetric = true;
};
