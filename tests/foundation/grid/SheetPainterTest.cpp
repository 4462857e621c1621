// The painter on an image, without a view: borders of the rows in view when
// the sheet holds a border for every one of its rows.
#include "grid/SheetModel.h"
#include "grid/SheetPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(SheetPainterTest, EachRowShowsItsOwnBordersAndTheNewestWinsInACell)
{
    // A results page underlines each of its 32,000 rows; one cell of row
    // 30,000 is underlined again in red; the last row has no border.
    constexpr int kRows = 32000;
    TSheetModel m;
    m.SetMaxCols(3);
    m.SetMaxRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r)
        m.SetBorderRange(1, r, 3, r, bsBottom, TBorderStyle::Solid, QColor(Qt::black));
    m.SetBorderRange(2, 30000, 2, 30000, bsBottom, TBorderStyle::Solid, QColor(Qt::red));

    const QList<int> cols{1, 2, 3};
    const QList<int> rows{29999, 30000, kRows + 1};
    TSheetPaintOptions plain;
    plain.GridLines = false;
    plain.Selection = false;
    QImage image(TSheetPainter(m).RangeSize(TCellRange{1, 29999, 3, 29999}, false).width(),
                 3 * m.RowPixels(1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QSize size = TSheetPainter(m).Paint(painter, cols, rows, plain);
    painter.end();
    ASSERT_EQ(size, image.size());

    const int h = m.RowPixels(1);
    const int w = m.ColPixels(1);
    const struct
    {
        const char *Name;
        int Col; // index into cols
        int Row; // index into rows
        QColor Expected;
    } cases[] = {
        {"row 29999", 0, 0, Qt::black},
        {"row 30000, first column", 0, 1, Qt::black},
        {"row 30000, the cell underlined again", 1, 1, Qt::red},
        {"row 30000, last column", 2, 1, Qt::black},
        {"last row, no border", 1, 2, Qt::white},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The middle of the cell's bottom line.
        EXPECT_EQ(image.pixelColor(c.Col * w + w / 2, (c.Row + 1) * h - 1), c.Expected);
    }
}

} // namespace
