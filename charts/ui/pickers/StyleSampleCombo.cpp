/*
 * Draws combo box rows that carry a graphic sample. The open list reaches DrawItem through the
 * delegate and the closed box through paintEvent, so both look alike. DrawItem records the
 * background and the subclass's sample on a chart canvas, plays that list through the painter and
 * then, unless the subclass drew its own, writes the item text.
 */
#include "pickers/StyleSampleCombo.h"

#include "drawing/CanvasPlayer.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// Smallest item height, as the class library's owner-drawn fixed lists use.
constexpr int MinItemHeight = 16;
// The plain item drawing writes the text this far inside its rectangle.
constexpr int ItemTextIndent = 2;

class TStyleSampleDelegate : public QStyledItemDelegate
{
public:
    // The combo is also the delegate's QObject parent, so it deletes the delegate and FCombo stays
    // valid for the delegate's life.
    explicit TStyleSampleDelegate(TStyleSampleCombo *Combo) : QStyledItemDelegate(Combo), FCombo(Combo) {}

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        FCombo->DrawItem(*Painter, Option.rect, Index.row(), Option.state & QStyle::State_Selected);
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &Index) const override
    {
        return QSize(FCombo->ItemWidth(Index.row()), FCombo->ItemHeight());
    }

private:
    TStyleSampleCombo *FCombo; // the owner
};

} // namespace

TStyleSampleCombo::TStyleSampleCombo(QWidget *Parent) : QComboBox(Parent)
{
    setEditable(false);
    setItemDelegate(new TStyleSampleDelegate(this));
}

int TStyleSampleCombo::ItemHeight() const
{
    return qMax(MinItemHeight, fontMetrics().height() + 4);
}

int TStyleSampleCombo::ItemWidth(int Index) const
{
    // With a 50-pixel sample and 30 pixels of text this gives 86; text indented by 2 ends at 82,
    // which leaves 4 spare.
    return SampleWidth() + fontMetrics().horizontalAdvance(itemText(Index)) + 6;
}

void TStyleSampleCombo::DrawItem(QPainter &Painter, const QRect &R, int Index, bool Selected) const
{
    const QColor back = palette().color(Selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = palette().color(Selected ? QPalette::HighlightedText : QPalette::Text);
    const int pixelsPerInch = Painter.device() ? Painter.device()->logicalDpiY() : logicalDpiY();

    TChartCanvas canvas(pixelsPerInch);
    canvas.SetSize(R.width(), R.height());
    TCanvasFont font;
    font.Font = TDRVFont::fromQFont(this->font(), QColorToWinColor(text));
    canvas.SetFont(font);
    canvas.SetPen(TCanvasPen{QColorToWinColor(back), psSolid, 1});
    canvas.SetBrush(TCanvasBrush{QColorToWinColor(back), bsSolid});
    const TRect rect{0, 0, R.width(), R.height()};
    // The background must be recorded before the sample, or it would cover it.
    canvas.FillRect(rect);
    const int textLeft = RecordSample(canvas, rect, Index);

    Painter.save();
    // The list was recorded with its origin at 0, 0, so the painter is moved to the row; the save
    // and restore around it keep the move, pen and font from reaching the caller's later drawing.
    Painter.translate(R.topLeft());
    PlayDisplayList(canvas.List(), Painter);
    if (textLeft >= 0) {
        Painter.setPen(text);
        Painter.setFont(this->font());
        const int left = textLeft + ItemTextIndent;
        // The width stops at 0 when the row is narrower than the sample.
        Painter.drawText(QRect(left, 0, qMax(0, R.width() - left), R.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(Index));
    }
    Painter.restore();
}

void TStyleSampleCombo::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With nothing selected only the empty control is drawn; RecordSample would otherwise be given
    // row -1.
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItem(painter, field, currentIndex(), hasFocus());
}

// Leaves the canvas with a black pen and a clear brush, so call it after the sample is drawn; the
// clear brush keeps the sample visible inside the frame.
void FrameSampleBox(TChartCanvas &Canvas, const TRect &Box)
{
    Canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
    Canvas.SetBrushStyle(bsClear);
    Canvas.Rectangle(Box);
}
