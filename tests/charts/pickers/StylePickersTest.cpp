#include "PictureCompare.h"

#include "pickers/BrushStyleCombo.h"
#include "pickers/PenStyleCombo.h"
#include "pickers/PenWidthCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QStringList ItemsOf(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

bool IsDark(QRgb c)
{
    return qGray(c) < 80;
}

// Dark pixels of image inside r.
int DarkPixels(const QImage &image, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += IsDark(image.pixel(x, y));
    return n;
}

// Rows of r (inside image) that hold a dark pixel in column x.
int DarkRowsInColumn(const QImage &image, const QRect &r, int x)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        n += IsDark(image.pixel(x, y));
    return n;
}

// The picker's item drawn by the delegate of its list, as the open list
// draws it, selected or not.
QImage DrawnItem(const TStyleSampleCombo &combo, int row, bool selected)
{
    QImage image(combo.ItemWidth(row) + 40, combo.ItemHeight(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QStyleOptionViewItem option;
    option.initFrom(combo.view());
    option.rect = image.rect();
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    QPainter painter(&image);
    combo.view()->itemDelegate()->paint(&painter, option, combo.model()->index(row, 0));
    painter.end();
    return image;
}

// What a sample box holds inside its frame, in item coordinates: the pen
// pickers' box is (3, 3, 48, h - 3), the brush picker's (3, 1, 43, h - 1);
// the frame covers the box's outer pixels.
QRect PenSampleInside(int height)
{
    return QRect(QPoint(4, 4), QPoint(46, height - 5));
}
QRect BrushSampleInside(int height)
{
    return QRect(QPoint(4, 2), QPoint(41, height - 3));
}

struct TPicker
{
    const char *Name;
    std::function<std::unique_ptr<TStyleSampleCombo>()> Make;
    // Checks the sample of one item drawn at the top left of image.
    std::function<void(const QImage &image, int row, int height)> CheckSample;
};

void CheckPenStyleSample(const QImage &image, int row, int height)
{
    const QRect inside = PenSampleInside(height);
    const int middle = (3 + height - 3) / 2;
    const QRect line(inside.left(), middle, inside.width(), 1);
    const int dark = DarkPixels(image, line);
    // Solid: the whole line; dashes and dots: part of it; clear: nothing.
    if (row == psSolid)
        EXPECT_EQ(dark, line.width());
    else if (row == psClear)
        EXPECT_EQ(dark, 0);
    else {
        EXPECT_GT(dark, line.width() / 4);
        EXPECT_LT(dark, line.width());
    }
    // Nothing else is drawn in the box.
    EXPECT_EQ(DarkPixels(image, inside), dark);
}

void CheckPenWidthSample(const QImage &image, int row, int height)
{
    const QRect inside = PenSampleInside(height);
    // The line is index + 1 wide. It runs from box left + 5 to box right - 5;
    // wider pens end in round caps beyond those points, as Windows pens do.
    EXPECT_EQ(DarkRowsInColumn(image, inside, 25), row + 1);
    if (row == 0) {
        EXPECT_EQ(DarkRowsInColumn(image, inside, 3 + 5 - 1), 0);
        EXPECT_EQ(DarkRowsInColumn(image, inside, 3 + 5), 1);
        EXPECT_EQ(DarkRowsInColumn(image, inside, 48 - 5 - 1), 1);
        EXPECT_EQ(DarkRowsInColumn(image, inside, 48 - 5), 0);
    }
}

void CheckBrushSample(const QImage &image, int row, int height)
{
    const QRect inside = BrushSampleInside(height);
    const int area = inside.width() * inside.height();
    const int dark = DarkPixels(image, inside);
    if (row == bsSolid)
        EXPECT_EQ(dark, area);
    else if (row == bsClear)
        EXPECT_EQ(dark, 0);
    else {
        // Hatch lines every 8 pixels: one line in 8 for one direction,
        // about two in 8 for the crosses.
        EXPECT_GT(dark, area / 16);
        EXPECT_LT(dark, area / 2);
    }
}

const TPicker Pickers[] = {
    {"penstyle", [] { return std::make_unique<Tpenstylecombo>(); }, CheckPenStyleSample},
    {"penwidth", [] { return std::make_unique<Tpenwidthcombo>(); }, CheckPenWidthSample},
    {"brushstyle", [] { return std::make_unique<Tbrushstylecombo>(); }, CheckBrushSample},
};

} // namespace

TEST(StylePickers, FillTheirListsAndStartWithoutSelection)
{
    Tpenstylecombo pen;
    EXPECT_EQ(ItemsOf(pen), (QStringList{"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear"}));
    Tpenwidthcombo width;
    EXPECT_EQ(ItemsOf(width), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    Tbrushstylecombo brush;
    EXPECT_EQ(ItemsOf(brush), (QStringList{"Solid", "Clear", "Horizontal", "Vertical", "Diagonal Right",
                                           "Diagonal Left", "Cross", "DiagCross"}));
    for (const QComboBox *combo : {static_cast<QComboBox *>(&pen), static_cast<QComboBox *>(&width),
                                   static_cast<QComboBox *>(&brush)}) {
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_FALSE(combo->isEditable());
    }
    EXPECT_EQ(width.GetPenWidth(), 0);
}

TEST(Tpenwidthcombo, SetPenWidthSelectsTheItemOfThatWidth)
{
    struct TCase
    {
        int Width;
        int Index;
        int Read; // GetPenWidth afterwards
    };
    // A width without an item clears the selection, as setting the item
    // index of a Windows combo box out of range does.
    const TCase cases[] = {{1, 0, 1}, {4, 3, 4}, {10, 9, 10}, {0, -1, 0}, {11, -1, 0}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Width);
        Tpenwidthcombo combo;
        combo.setCurrentIndex(5);
        combo.SetPenWidth(c.Width);
        EXPECT_EQ(combo.currentIndex(), c.Index);
        EXPECT_EQ(combo.GetPenWidth(), c.Read);
    }
    Tpenwidthcombo combo;
    combo.SetPenWidth(1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("1"));
}

TEST(Tpenstylecombo, SetPenStyleSelectsClearsOrIgnores)
{
    struct TCase
    {
        int Style;
        int Index; // item index afterwards, starting from item 3
    };
    const TCase cases[] = {{psSolid, 0}, {psDash, 1}, {psClear, 5}, {6, -1}, {7, 3}, {-1, 3}, {255, 3}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Style);
        Tpenstylecombo combo;
        combo.setCurrentIndex(3);
        combo.SetPenStyle(c.Style);
        EXPECT_EQ(combo.currentIndex(), c.Index);
        if (c.Index >= 0)
            EXPECT_EQ(combo.GetPenStyle(), static_cast<TPenStyle>(c.Index));
        else
            EXPECT_EQ(combo.GetPenStyle(), psInsideFrame);
    }
}

TEST(Tbrushstylecombo, SetBrushStyleSelectsOrIgnores)
{
    struct TCase
    {
        int Style;
        int Index; // item index afterwards, starting from item 3
    };
    const TCase cases[] = {{bsSolid, 0}, {bsFDiagonal, 4}, {bsDiagCross, 7}, {8, 3}, {-1, 3}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Style);
        Tbrushstylecombo combo;
        combo.setCurrentIndex(3);
        combo.SetBrushStyle(c.Style);
        EXPECT_EQ(combo.currentIndex(), c.Index);
        EXPECT_EQ(combo.GetBrushStyle(), static_cast<TBrushStyle>(c.Index));
    }
    // With nothing selected (a fresh control) 8 leaves it so.
    Tbrushstylecombo fresh;
    fresh.SetBrushStyle(8);
    EXPECT_EQ(fresh.currentIndex(), -1);
}

TEST(StylePickers, EveryItemShowsItsSampleSelectedOrNot)
{
    for (const TPicker &picker : Pickers) {
        SCOPED_TRACE(picker.Name);
        const auto combo = picker.Make();
        const int h = combo->ItemHeight();
        int widest = 0;
        for (int row = 0; row < combo->count(); ++row)
            widest = qMax(widest, combo->ItemWidth(row) + 40);
        // One picture per picker: the items down, unselected on the left,
        // selected on the right.
        QImage sheet(2 * widest + 10, combo->count() * h, QImage::Format_RGB32);
        sheet.fill(Qt::gray);
        QPainter sheetPainter(&sheet);
        for (int row = 0; row < combo->count(); ++row)
            for (bool selected : {false, true}) {
                SCOPED_TRACE(testing::Message() << "item " << row << (selected ? " selected" : ""));
                const QImage item = DrawnItem(*combo, row, selected);
                sheetPainter.drawImage(selected ? widest + 10 : 0, row * h, item);
                // The item rectangle is filled with the list's background.
                const QColor back =
                    combo->palette().color(selected ? QPalette::Highlight : QPalette::Base);
                EXPECT_EQ(item.pixel(1, 1), back.rgb());
                EXPECT_EQ(item.pixel(item.width() - 2, h / 2), back.rgb());
                picker.CheckSample(item, row, h);
                // The item's name follows the sample, in the text colour of
                // the list (antialiased, so pixels near that colour count).
                const QRect text(50, 0, item.width() - 50, h);
                const QColor ink = combo->palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
                int inked = 0;
                for (int y = text.top(); y <= text.bottom(); ++y)
                    for (int x = text.left(); x <= text.right(); ++x)
                        inked += qAbs(qGray(item.pixel(x, y)) - qGray(ink.rgb())) < 64;
                EXPECT_GE(inked, 3 * combo->itemText(row).size());
            }
        sheetPainter.end();
        SavePictureForReview(sheet, QStringLiteral("picker-%1-items").arg(QLatin1String(picker.Name)));
    }
}

TEST(StylePickers, OpenListShowsTheSamples)
{
    for (const TPicker &picker : Pickers) {
        SCOPED_TRACE(picker.Name);
        const auto combo = picker.Make();
        combo->setCurrentIndex(1);
        combo->resize(160, combo->sizeHint().height());
        combo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(combo.get()));
        SavePictureForReview(combo->grab().toImage(), QStringLiteral("picker-%1-closed").arg(QLatin1String(picker.Name)));

        combo->showPopup();
        QAbstractItemView *view = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        QApplication::processEvents();
        const QImage list = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        SavePictureForReview(view->window()->grab().toImage(),
                             QStringLiteral("picker-%1-open").arg(QLatin1String(picker.Name)));
        const qreal scale = list.devicePixelRatio();
        ASSERT_EQ(scale, 1.0);
        for (int row = 0; row < combo->count(); ++row) {
            SCOPED_TRACE(row);
            const QRect r = view->visualRect(combo->model()->index(row, 0));
            ASSERT_TRUE(list.rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            EXPECT_EQ(r.height(), combo->ItemHeight());
            picker.CheckSample(list.copy(r), row, r.height());
        }
        combo->hidePopup();
    }
}
