#pragma once

#include "grid/SheetTypes.h"

#include <QFont>
#include <QList>
#include <QSize>

class QPainter;
class TSheetModel;

struct TSheetPaintOptions
{
    // Grid lines as the sheet's GridType says (false: none at all).
    bool GridLines = true;
    // The selection block shaded and the active cell framed (screen only).
    bool Selection = true;
    // Text flowing into empty neighbours as the sheet's AllowCellOverflow says.
    bool Overflow = true;
};

// Paints cells of a sheet model onto any QPainter: the view's screen, an
// image, a printer page. Geometry is in the model's device-independent pixels
// from (0, 0) of the painter's coordinates; to print, scale the painter (fonts
// are drawn at pixel sizes, so they scale with it).
//
// The cells are given as lists of columns and rows, drawn side by side in the
// order given; 0 in a list is the header column or row (so a screen is the
// header, the frozen cells and the scrolled cells in one call).
class TSheetPainter
{
public:
    explicit TSheetPainter(const TSheetModel &model) : m_model(model) {}

    // Returns the painted size.
    QSize Paint(QPainter &painter, const QList<int> &cols, const QList<int> &rows,
                const TSheetPaintOptions &options = {}) const;
    // A block of cells (no -1), with the header row and column before it when
    // withHeaders is set, drawn at the painter's origin and scaled by scale.
    QSize PaintRange(QPainter &painter, const TCellRange &range, bool withHeaders, double scale,
                     const TSheetPaintOptions &options = {}) const;
    // Unscaled pixel size of such a block.
    QSize RangeSize(const TCellRange &range, bool withHeaders) const;

private:
    const TSheetModel &m_model;
};
