#pragma once

#include "cells/SheetCellTypes.h"
#include "grid/SheetModel.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QString>

#include <vector>

// The floor a results page writer is measured against: the cells of a page it
// wrote (texts, kinds and fonts) written straight into a sheet model of the
// final size. Reads the cells of Sheet once, then times the plain writes.
inline void WriteCellsDirect(benchmark::State &state, const TSheetModel &Sheet)
{
    // One cell of the page as the writer leaves it.
    struct TCell
    {
        int Col, Row;
        QString Text;
        TCellType Type;
        QFont Font;
        bool OwnFont;
    };

    std::vector<TCell> cells;
    Sheet.ForEachShownCell(TCellRange{1, 1, Sheet.MaxCols(), Sheet.MaxRows()},
                           [&](int col, int row, const QString &text) {
                               const QFont &font = Sheet.Font(col, row);
                               cells.push_back({col, row, text, Sheet.CellType(col, row), font,
                                                font != Sheet.DefaultFont()});
                           });
    const int rows = Sheet.MaxRows();
    const int cols = Sheet.MaxCols();
    for (auto _ : state) {
        TSheetModel direct;
        direct.SetMaxCols(cols);
        direct.SetMaxRows(rows);
        direct.BeginUpdate();
        for (const TCell &c : cells) {
            direct.SetCellType(c.Col, c.Row, c.Type);
            direct.SetData(c.Col, c.Row, c.Text);
            if (c.OwnFont)
                direct.SetFont(c.Col, c.Row, c.Font);
        }
        direct.EndUpdate();
        benchmark::DoNotOptimize(direct.CellCount());
    }
}
