/*
 * Checks what a chart canvas writes to its display list. Each test sets state on a canvas, usually
 * draws something, then reads the records back from the list or the state from the canvas. A
 * record carries an operation and refers to points, pens or texts held in the list's own tables,
 * so the checks follow a record to its data. State has to be set before the drawing call that
 * should use it, because that call brings the recorded state up to date.
 */
#include "drawing/ChartCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps just the order of the operations, so that two lists can be compared without their points
// or state values.
std::vector<TDrawOp> OpsOf(const TDisplayList &list)
{
    std::vector<TDrawOp> ops;
    for (const TDrawRecord &record : list.Records)
        ops.push_back(record.Op);
    return ops;
}

int CountOps(const TDisplayList &list, TDrawOp op)
{
    int n = 0;
    for (const TDrawRecord &record : list.Records)
        n += record.Op == op;
    return n;
}

} // namespace

TEST(ChartCanvas, StateIsRecordedOnceAndOnlyWhenItChanges)
{
    TChartCanvas canvas;
    canvas.SetPen(TCanvasPen{0x0000FF, psSolid, 2});
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 0);
    canvas.SetPen(TCanvasPen{0x0000FF, psSolid, 2});
    // White is the brush colour the first line already recorded, so the single Brush record
    // expected below shows that this call adds none.
    canvas.SetBrushColor(clWhite);
    canvas.LineTo(10, 10);
    const std::size_t before = canvas.List().Records.size();
    canvas.SetPenColor(0x00FF00);
    canvas.LineTo(0, 10);

    const TDisplayList &list = canvas.List();
    // The first drawing call writes the whole state, later ones only changes.
    EXPECT_EQ(CountOps(list, TDrawOp::Pen), 2);
    EXPECT_EQ(CountOps(list, TDrawOp::Brush), 1);
    EXPECT_EQ(CountOps(list, TDrawOp::Line), 3);
    // The two new records are the changed pen and then the line that uses it.
    EXPECT_EQ(list.Records.size(), before + 2);
    EXPECT_EQ(list.Records[before].Op, TDrawOp::Pen);
    EXPECT_EQ(list.Pens.back().Color, 0x00FF00);
    // Lines continue from the pen position.
    const TDrawRecord &last = list.Records.back();
    EXPECT_EQ(list.PointsOf(last)[0], QPoint(10, 10));
    EXPECT_EQ(list.PointsOf(last)[1], QPoint(0, 10));
}

TEST(ChartCanvas, BrushSetsTheBackgroundUntilTheModeIsSetAfterIt)
{
    struct TCase
    {
        const char *Name;
        TCanvasBrush Brush;
        bool ForceOpaque;
        TBkMode Mode;
        TColor BkColor;
    };
    // A brush that is not solid makes the background transparent and gives it the brush colour's
    // complement: 0xFFFFFF - 0x0000FF = 0xFFFF00, and black gives white.
    const TCase cases[] = {
        {"solid", {0x123456, bsSolid}, false, bkOpaque, 0x123456},
        {"hatch", {clBlack, bsBDiagonal}, false, bkTransparent, clWhite},
        {"hatch on opaque", {clBlack, bsCross}, true, bkOpaque, clWhite},
        {"clear", {0x0000FF, bsClear}, false, bkTransparent, 0xFFFF00},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TChartCanvas canvas;
        canvas.SetBrush(c.Brush);
        // This has to follow SetBrush, which sets the mode itself; the background colour stays as
        // the brush left it.
        if (c.ForceOpaque)
            canvas.SetBkMode(bkOpaque);
        canvas.Rectangle(TRect{0, 0, 10, 10});
        EXPECT_EQ(canvas.BkMode(), c.Mode);
        EXPECT_EQ(canvas.BkColor(), c.BkColor);
        const TDisplayList &list = canvas.List();
        // Without this flag the test would pass when no BkMode record was written at all.
        bool sawMode = false;
        for (const TDrawRecord &record : list.Records)
            if (record.Op == TDrawOp::BkMode) {
                EXPECT_EQ(record.First, static_cast<std::uint32_t>(c.Mode));
                sawMode = true;
            }
        EXPECT_TRUE(sawMode);
    }
}

TEST(ChartCanvas, TextRectShowsPrefixedAmpersandsAndCentresTheText)
{
    TChartCanvas canvas;
    canvas.SetTextAlign(taRight | taBaseline);
    const TRect rect{10, 20, 410, 120};
    canvas.TextRect(rect, QStringLiteral("Wind && sun &x"), trCenter | trVCenter);

    const TDisplayList &list = canvas.List();
    ASSERT_EQ(list.Texts.size(), 1u);
    EXPECT_EQ(list.Texts[0], QStringLiteral("Wind & sun x"));
    const QSize extent = canvas.TextExtent(list.Texts[0]);
    const QPoint at = list.PointsOf(list.Records.back())[0];
    // The rectangle is 410 - 10 = 400 wide and 120 - 20 = 100 high; half of what the text leaves
    // over goes before it.
    EXPECT_EQ(at.x(), 10 + (400 - extent.width()) / 2);
    EXPECT_EQ(at.y(), 20 + (100 - extent.height()) / 2);
    // The text is placed by its top left corner; the caller's alignment stands.
    bool sawTopLeft = false;
    // Each TextAlign record overwrites the flag, so the last one decides: the alignment in force
    // for the text.
    for (const TDrawRecord &record : list.Records)
        if (record.Op == TDrawOp::TextAlign)
            sawTopLeft = record.First == (taLeft | taTop);
    EXPECT_TRUE(sawTopLeft);
    EXPECT_EQ(canvas.TextAlign(), taRight | taBaseline);
}

TEST(ChartCanvas, FontsAreMeasuredAtTheCanvasResolution)
{
    TChartCanvas screen(96);
    TChartCanvas printer(600);
    TCanvasFont font;
    font.Font.Size = 12;
    screen.SetFont(font);
    printer.SetFont(font);
    // 12 pt at 96 and 600 dpi: 16 and 100 pixels high.
    EXPECT_EQ(FontPixelHeight(12, 96), 16);
    EXPECT_EQ(FontPixelHeight(12, 600), 100);
    // A point is 1/72 inch, so 12 * 600 / 72 = 100; widths should grow by about the same 6.25,
    // within the tolerance.
    const double ratio = static_cast<double>(printer.TextWidth(QStringLiteral("Rose diagram")))
        / screen.TextWidth(QStringLiteral("Rose diagram"));
    EXPECT_NEAR(ratio, 600.0 / 96.0, 0.4);
}

TEST(ChartCanvas, TakeListStartsAFreshListThatRecordsTheWholeStateAgain)
{
    TChartCanvas canvas(120);
    canvas.SetSize(300, 200);
    canvas.Ellipse(TRect{0, 0, 10, 10});
    const TDisplayList first = canvas.TakeList();
    EXPECT_EQ(first.Width, 300);
    EXPECT_EQ(first.PixelsPerInch, 120);
    EXPECT_TRUE(canvas.List().IsEmpty());
    canvas.Ellipse(TRect{0, 0, 10, 10});
    // Equal sequences mean the state was written again; otherwise the second list would hold
    // little more than the ellipse.
    EXPECT_EQ(OpsOf(canvas.List()), OpsOf(first));
    EXPECT_EQ(canvas.PixelsPerInch(), 120);
}
