// The painted sheet view offscreen: typing, committing and cancelling edits,
// the edit-error repair, keys seen by the window first, header dragging and
// clicking, virtual rows scrolled through the view, and a picture of a sheet.
#include "grid/SheetPainter.h"
#include "grid/SheetView.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

// Fixture for the painted view. Every test starts with its own shown and focused view of 520 by
// 320 pixels, holding 12 columns and 60 rows. Tests send real key and mouse events to the widgets,
// then check the model, the signals it raised or the painted pixels. Cell coordinates are given
// column first, then row.
class SheetViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<TSheetView>();
        view->resize(520, 320);
        model().SetMaxCols(12);
        model().SetMaxRows(60);
        // With a decimal comma and day-first dates the shown text differs from the stored value,
        // so tests can tell GetData from GetValue: 12.5 is shown as "12,50", and 03202024 as
        // "20.03.2024".
        TSheetFormat format;
        format.DecimalSeparator = QLatin1Char(',');
        format.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        model().SetFormat(format);
        view->show();
        view->activateWindow();
        // A fatal failure in SetUp makes gtest skip the test body, so no test sends events to a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setFocus();
    }

    TSheetModel &model() { return view->Model(); }

    // Keys go where a user's keys go: to the editor while one is open.
    QWidget *KeyTarget()
    {
        // The target is looked up anew for each key, because a key may open or close the editor.
        // An editable combo box takes its typing in its inner line edit, so that child gets the
        // keys instead of the combo.
        if (QWidget *editor = view->Editor()) {
            if (auto *combo = qobject_cast<QComboBox *>(editor))
                return combo->lineEdit();
            return editor;
        }
        return view.get();
    }
    void Type(const QString &text)
    {
        // The first character usually goes to the view and opens the editor; the following ones
        // then go to that editor. toLatin1 gives 0 for a character outside Latin-1, so texts
        // passed here must stay within that set.
        for (const QChar c : text)
            QTest::keyClick(KeyTarget(), c.toLatin1());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(KeyTarget(), key, modifiers);
    }

    std::unique_ptr<TSheetView> view;
};

TEST_F(SheetViewTest, TypingReplacesTheCellAndEnterCommitsAndMovesDown)
{
    // Column -1 and row -1 address the whole sheet, so both cells typed into below, (2,3) and
    // (2,4), are numbers with two decimals.
    model().SetCellType(-1, -1, TCellType::Number(2, -1e306, 1e306));
    // The old content makes the difference visible: if typing added to the cell instead of
    // replacing it, the "99" would show up in the edit text.
    model().SetData(2, 3, QStringLiteral("99"));
    model().SetActiveCell(2, 3);
    QSignalSpy changes(&model(), &TSheetModel::cellChanged);
    Type(QStringLiteral("12,5"));
    ASSERT_TRUE(model().IsEditing());
    ASSERT_NE(view->Editor(), nullptr);
    // During the edit the text is exactly what was typed. Only the commit turns it into the value
    // "12.5", with a point whatever the format, and the shown text "12,50", padded to two
    // decimals.
    EXPECT_EQ(model().EditText(), QStringLiteral("12,5"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(model().IsEditing());
    EXPECT_EQ(model().GetValue(2, 3), QStringLiteral("12.5"));
    EXPECT_EQ(model().GetData(2, 3), QStringLiteral("12,50"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0), (QVariantList{2, 3}));
    EXPECT_EQ(model().ActiveRow(), 4);
    // Tab commits and moves right.
    Type(QStringLiteral("7"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(model().GetValue(2, 4), QStringLiteral("7"));
    EXPECT_EQ(model().ActiveCol(), 3);
    EXPECT_EQ(model().ActiveRow(), 4);
}

TEST_F(SheetViewTest, EscapeCancelsTheEdit)
{
    // No active cell is set here; the test relies on a new sheet starting at cell (1,1).
    model().SetData(1, 1, QStringLiteral("old"));
    QSignalSpy changes(&model(), &TSheetModel::cellChanged);
    Type(QStringLiteral("new"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(model().IsEditing());
    EXPECT_EQ(view->Editor(), nullptr);
    EXPECT_EQ(model().GetData(1, 1), QStringLiteral("old"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SheetViewTest, DateCellsDropDownACalendarWhosePickIsCommittedAsTyped)
{
    // Row -1 makes all of column 2 a date column, which covers both the filled cell (2,3) and the
    // empty cell (2,8) used at the end.
    model().SetCellType(2, -1, TCellType::Date());
    model().SetData(2, 3, QStringLiteral("05.03.2024"));
    QSignalSpy changes(&model(), &TSheetModel::cellChanged);

    // A text cell has no calendar.
    model().SetActiveCell(1, 3);
    Key(Qt::Key_F2);
    ASSERT_TRUE(model().IsEditing());
    Key(Qt::Key_F4);
    EXPECT_EQ(view->Calendar(), nullptr);
    // Ends the text cell's edit, so that the cases below start with no editor open.
    Key(Qt::Key_Escape);

    struct TCase
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const TCase cases[] = {{"F4", Qt::Key_F4, Qt::NoModifier}, {"Alt+Down", Qt::Key_Down, Qt::AltModifier}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The date is put back for each case because the previous one committed 20.03.2024. The
        // spy is cleared afterwards, so only the commit is counted.
        model().SetData(2, 3, QStringLiteral("05.03.2024"));
        changes.clear();
        model().SetActiveCell(2, 3);
        Key(Qt::Key_F2);
        ASSERT_TRUE(model().IsEditing());
        Key(c.key, c.modifiers);
        QCalendarWidget *calendar = view->Calendar();
        ASSERT_NE(calendar, nullptr);
        // It opens at the day the cell holds.
        EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));
        // The signal is emitted directly in place of a mouse click on a day. The pick must close
        // the calendar and end the edit in one go, so afterwards the calendar is asked for again
        // through the view and the old pointer is left alone.
        emit calendar->clicked(QDate(2024, 3, 20));
        EXPECT_EQ(view->Calendar(), nullptr);
        EXPECT_FALSE(model().IsEditing());
        // The stored date is month, day and year without separators, whatever the display format:
        // 20 March 2024 gives "03202024", shown as "20.03.2024".
        EXPECT_EQ(model().GetValue(2, 3), QStringLiteral("03202024"));
        EXPECT_EQ(model().GetData(2, 3), QStringLiteral("20.03.2024"));
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.at(0), (QVariantList{2, 3}));
    }

    // An empty cell's calendar opens at today.
    model().SetActiveCell(2, 8);
    Key(Qt::Key_F2);
    Key(Qt::Key_F4);
    ASSERT_NE(view->Calendar(), nullptr);
    EXPECT_EQ(view->Calendar()->selectedDate(), QDate::currentDate());
    Key(Qt::Key_Escape);
}

TEST_F(SheetViewTest, F2EditsTheTextAndEditModeReplaceSelectsIt)
{
    struct TCase
    {
        const char *name;
        bool replace;
        QString expected;
    };
    const TCase cases[] = {{"append", false, "abcd"}, {"replace", true, "d"}};
    // F2 keeps the old text. With replace off the caret stands after it, so "abc" and "d" give
    // "abcd"; with replace on the text is selected and "d" overwrites it. Both the active cell and
    // the text are set again in each case, since Return moves down and the first case changes the
    // text.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        model().SetEditModeReplace(c.replace);
        model().SetActiveCell(1, 1);
        model().SetData(1, 1, QStringLiteral("abc"));
        Key(Qt::Key_F2);
        ASSERT_TRUE(model().IsEditing());
        Type(QStringLiteral("d"));
        Key(Qt::Key_Return);
        EXPECT_EQ(model().GetData(1, 1), c.expected);
    }
}

TEST_F(SheetViewTest, AnInvalidEntryIsRepairedByTheErrorHandlerThenRaisesTheChange)
{
    model().SetCellType(3, -1, TCellType::Date());
    model().SetActiveCell(3, 2);
    // Both signals write to one list, which proves their order; two separate spies would only
    // prove their counts.
    QStringList events;
    QObject::connect(&model(), &TSheetModel::editError, [&](int col, int row, int code) {
        // The rejected text is already in the cell when the error is raised, so the handler can
        // read it there and overwrite it with a valid date. The change signal comes only after
        // this repair.
        events << QStringLiteral("error %1 '%2'").arg(code).arg(model().GetData(col, row));
        model().SetData(col, row, QStringLiteral("03.04.2021"));
    });
    QObject::connect(&model(), &TSheetModel::cellChanged,
                     [&](int col, int row) { events << QStringLiteral("change %1,%2").arg(col).arg(row); });
    Type(QStringLiteral("April 3rd"));
    Key(Qt::Key_Return);
    EXPECT_EQ(events, (QStringList{"error 5 'April 3rd'", "change 3,2"}));
    // The repaired text is read day first, so 03.04.2021 is 3 April and is stored as "04032021".
    // The active cell still moves from row 2 to row 3: a repaired error does not hold the user in
    // the cell.
    EXPECT_EQ(model().GetValue(3, 2), QStringLiteral("04032021"));
    EXPECT_EQ(model().ActiveRow(), 3);
}

TEST_F(SheetViewTest, TheWindowSeesKeysFirstAndAConsumedKeyNeverReachesTheGrid)
{
    QList<int> seen;
    bool consumeDownAndReturn = true;
    // The key arrives by reference, and setting it to 0 consumes it. It is noted before that, so
    // the list also holds the keys the grid never got.
    view->SetKeyDownHandler([&](int &key, Qt::KeyboardModifiers) {
        seen << key;
        if (consumeDownAndReturn && (key == Qt::Key_Down || key == Qt::Key_Return))
            key = 0;
    });
    model().SetActiveCell(2, 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(model().ActiveRow(), 2);
    Key(Qt::Key_Right);
    EXPECT_EQ(model().ActiveCol(), 3);
    // While editing too: Return is the window's, so the edit goes on.
    Type(QStringLiteral("5"));
    ASSERT_TRUE(model().IsEditing());
    Key(Qt::Key_Return);
    EXPECT_TRUE(model().IsEditing());
    consumeDownAndReturn = false;
    Key(Qt::Key_Return);
    EXPECT_FALSE(model().IsEditing());
    EXPECT_EQ(model().GetData(3, 2), QStringLiteral("5"));
    // Each key press is reported once, whether the view or the open editor received it. Return
    // appears twice because it was pressed twice: first consumed, then let through to commit the
    // 5.
    EXPECT_EQ(seen, (QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_5, Qt::Key_Return, Qt::Key_Return}));
}

TEST_F(SheetViewTest, TypingIntoALockedCellRaisesError1AndOpensNoEditor)
{
    // The text is set before the lock, and cell (1,1) is the active one from the start.
    model().SetData(1, 1, QStringLiteral("fixed"));
    model().SetLock(1, 1, true);
    QSignalSpy errors(&model(), &TSheetModel::editError);
    Type(QStringLiteral("x"));
    EXPECT_FALSE(model().IsEditing());
    EXPECT_EQ(view->Editor(), nullptr);
    ASSERT_EQ(errors.count(), 1);
    // The arguments are column, row and error code, so the last 1 is the code. One typed key
    // raises one error and leaves the text as it was.
    EXPECT_EQ(errors.at(0), (QVariantList{1, 1, 1}));
    EXPECT_EQ(model().GetData(1, 1), QStringLiteral("fixed"));
}

TEST_F(SheetViewTest, DraggingAHeaderEdgeRaisesTheResizeEventAfterTheChange)
{
    QWidget *vp = view->viewport();
    // Column 2: its right edge in the header row, dragged 40 pixels right.
    const QRect col = view->CellRect(2, 0);
    const int oldWidth = model().ColPixels(2);
    int widthSeen = -1;
    QList<QVariantList> colEvents;
    QObject::connect(&model(), &TSheetModel::colWidthChanged, [&](int c1, int c2) {
        colEvents << QVariantList{c1, c2};
        // The width is read inside the handler, which proves that the model already holds the new
        // width when the signal is raised.
        widthSeen = model().ColPixels(2);
    });
    // left + width is one pixel past QRect::right(), so the press lands on the border between
    // columns 2 and 3 and must still resize column 2.
    const QPoint edge(col.left() + col.width(), col.center().y());
    QTest::mousePress(vp, Qt::LeftButton, {}, edge);
    QTest::mouseMove(vp, edge + QPoint(20, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, edge + QPoint(40, 0));
    // The move to +20 and the release at +40 give a single event with the final width; the
    // position halfway raises none.
    ASSERT_EQ(colEvents.size(), 1);
    EXPECT_EQ(colEvents[0], (QVariantList{2, 2}));
    EXPECT_EQ(widthSeen, oldWidth + 40);
    EXPECT_EQ(model().ColPixels(2), oldWidth + 40);

    // Row 3: its lower edge in the header column, dragged 10 pixels down.
    const QRect row = view->CellRect(0, 3);
    const int oldHeight = model().RowPixels(3);
    QSignalSpy rowEvents(&model(), &TSheetModel::rowHeightChanged);
    const QPoint lower(row.center().x(), row.top() + row.height());
    QTest::mousePress(vp, Qt::LeftButton, {}, lower);
    // There is no move in between here: the release position alone must be enough to set the new
    // height.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, lower + QPoint(0, 10));
    ASSERT_EQ(rowEvents.count(), 1);
    EXPECT_EQ(rowEvents.at(0), (QVariantList{3, 3}));
    EXPECT_EQ(model().RowPixels(3), oldHeight + 10);
    EXPECT_EQ(model().RowPixels(4), oldHeight); // the others keep theirs
}

TEST_F(SheetViewTest, ClickingHeadersSelectsWholeColumnsRowsOrTheSheet)
{
    QSignalSpy blocks(&model(), &TSheetModel::blockSelected);
    struct TCase
    {
        const char *name;
        int col;
        int row;
        TCellRange block;
    };
    // In a block, -1 stands for the whole extent in that direction: {3, -1, 3, -1} is all of
    // column 3, and four times -1 is the entire sheet.
    const TCase cases[] = {
        {"column header", 3, 0, {3, -1, 3, -1}},
        {"row header", 0, 4, {-1, 4, -1, 4}},
        {"corner", 0, 0, {-1, -1, -1, -1}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        blocks.clear();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(c.col, c.row).center());
        ASSERT_TRUE(model().HasSelectBlock());
        EXPECT_EQ(model().SelectBlock(), c.block);
        ASSERT_EQ(blocks.count(), 1);
        EXPECT_EQ(blocks.at(0), (QVariantList{c.block.Col1, c.block.Row1, c.block.Col2, c.block.Row2}));
    }
    // Dragging over cells selects a block; a plain click ends it.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->CellRect(2, 2).center());
    QTest::mouseMove(view->viewport(), view->CellRect(4, 5).center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->CellRect(4, 5).center());
    EXPECT_EQ(model().SelectBlock(), (TCellRange{2, 2, 4, 5}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(1, 1).center());
    EXPECT_FALSE(model().HasSelectBlock());
}

TEST_F(SheetViewTest, CtrlClickAndCtrlDragAddBlocksThatArePaintedTogether)
{
    QSignalSpy blocks(&model(), &TSheetModel::blockSelected);
    QWidget *vp = view->viewport();
    // QTest::mouseMove takes no modifiers, so Ctrl is passed with the press and the release only.
    const auto ctrlDrag = [&](int col1, int row1, int col2, int row2) {
        QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, view->CellRect(col1, row1).center());
        QTest::mouseMove(vp, view->CellRect(col2, row2).center());
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, view->CellRect(col2, row2).center());
    };
    // Without the option Ctrl+click moves and Ctrl+drag draws the one block.
    QTest::mouseClick(vp, Qt::LeftButton, {}, view->CellRect(1, 1).center());
    ctrlDrag(2, 2, 3, 3);
    EXPECT_EQ(model().SelectBlocks(), (QList<TCellRange>{{2, 2, 3, 3}}));

    model().SetAllowMultiBlocks(true);
    QTest::mouseClick(vp, Qt::LeftButton, {}, view->CellRect(1, 1).center());
    blocks.clear();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, view->CellRect(3, 2).center());
    ctrlDrag(5, 4, 6, 7);
    // The first Ctrl+click also turns the active cell (1,1) into a block of its own, which gives
    // three blocks from two gestures. Only the two gestures raise blockSelected, and the active
    // cell is where the last drag began.
    EXPECT_EQ(model().SelectBlocks(), (QList<TCellRange>{{1, 1, 1, 1}, {3, 2, 3, 2}, {5, 4, 6, 7}}));
    EXPECT_EQ(model().ActiveCol(), 5);
    EXPECT_EQ(model().ActiveRow(), 4);
    ASSERT_EQ(blocks.count(), 2);
    EXPECT_EQ(blocks.at(1), (QVariantList{5, 4, 6, 7}));

    // Every block is shaded, not only the last; cells between stay plain.
    const QImage frame = vp->grab().toImage();
    // The sampled cells are empty and none of them is the active cell (5,4), so the pixel shows
    // the background, shaded or plain, without text or cursor marks.
    const auto shade = [&](int col, int row) { return frame.pixelColor(view->CellRect(col, row).center() + QPoint(8, 0)); };
    const QColor plain = shade(4, 5);
    EXPECT_NE(shade(3, 2), plain);
    EXPECT_NE(shade(6, 7), plain);
    EXPECT_EQ(shade(3, 2), shade(6, 7));

    // A plain click ends every block.
    QTest::mouseClick(vp, Qt::LeftButton, {}, view->CellRect(8, 8).center());
    EXPECT_TRUE(model().SelectBlocks().isEmpty());
}

TEST_F(SheetViewTest, AMergedCellIsOneCellToTheMouseAndOnTheScreen)
{
    model().SetGridType(glHorizontal | glVertical | glSolid);
    model().SetData(2, 2, QStringLiteral("Merged heading"));
    // The span is given as anchor, then number of columns and rows: it covers columns 2 to 4 and
    // rows 2 to 3. CellRect gives the same whole rectangle for a covered cell such as (4,3).
    ASSERT_TRUE(model().AddCellSpan(2, 2, 3, 2));
    const QRect whole = view->CellRect(2, 2);
    EXPECT_EQ(view->CellRect(4, 3), whole);
    // The expected size comes from unmerged cells of the same three columns and two default rows
    // just below the span.
    const QRect first = view->CellRect(2, 4).united(view->CellRect(4, 5));
    EXPECT_EQ(whole.width(), first.width());
    EXPECT_EQ(whole.height(), first.height());

    // A click on a covered cell makes the anchor active.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(2, 5).center());
    // The click before this one moved the active cell away to (2,5). This one hits the lower right
    // corner of the span, inside covered cell (4,3), and must lead to the anchor (2,2).
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, whole.bottomRight() - QPoint(3, 3));
    EXPECT_EQ(model().ActiveCol(), 2);
    EXPECT_EQ(model().ActiveRow(), 2);

    // No grid line runs through the span; the same line below it is drawn.
    model().SetActiveCell(8, 8);
    const QImage frame = view->viewport()->grab().toImage();
    // The right edge of column 3 lies in the middle of the span. It is sampled inside the span,
    // where no line may be, and in row 4, where the line must be; a pixel 4 to the left gives the
    // plain cell colour.
    const int lineX = view->CellRect(3, 4).right();
    const QColor inside = frame.pixelColor(lineX, whole.bottom() - 3);
    const QColor below = frame.pixelColor(lineX, view->CellRect(3, 4).center().y());
    const QColor cell = frame.pixelColor(lineX - 4, view->CellRect(3, 4).center().y());
    EXPECT_NE(below, cell);
    EXPECT_EQ(inside, cell);
}

TEST_F(SheetViewTest, KeysEnterASpanAtItsAnchorAndLeaveItFromItsFarEdge)
{
    // A span of columns 3..4 and rows 3..5, and one in the last two columns.
    ASSERT_TRUE(model().AddCellSpan(3, 3, 2, 3));
    // With the 12 columns from SetUp this covers columns 11 and 12. End from (1,2) reaches the
    // covered cell (12,2) and so must land on the anchor (11,1).
    ASSERT_TRUE(model().AddCellSpan(11, 1, 2, 2));
    const struct
    {
        const char *name;
        int fromCol, fromRow;
        Qt::Key key;
        int toCol, toRow;
    } cases[] = {
        {"right onto a covered cell", 2, 4, Qt::Key_Right, 3, 3},
        {"up onto a covered cell", 4, 6, Qt::Key_Up, 3, 3},
        {"left onto a covered cell", 5, 5, Qt::Key_Left, 3, 3},
        {"down onto the anchor", 3, 2, Qt::Key_Down, 3, 3},
        {"right out of the span", 3, 3, Qt::Key_Right, 5, 3},
        {"down out of the span", 3, 3, Qt::Key_Down, 3, 6},
        {"left out of the span", 3, 3, Qt::Key_Left, 2, 3},
        {"up out of the span", 3, 3, Qt::Key_Up, 3, 2},
        {"Tab out of the span", 3, 3, Qt::Key_Tab, 5, 3},
        {"Shift+Tab onto a covered cell", 5, 4, Qt::Key_Backtab, 3, 3},
        {"Enter moves down out of the span", 3, 3, Qt::Key_Return, 3, 6},
        {"End onto a covered cell", 1, 2, Qt::Key_End, 11, 1},
    };
    // Entering a span can change the other coordinate too: Right from (2,4) reaches covered cell
    // (3,4) and ends at (3,3). Leaving counts from the far edge: Right goes to 3 + 2 = column 5,
    // Down to 3 + 3 = row 6.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model().SetActiveCell(c.fromCol, c.fromRow);
        Key(c.key);
        EXPECT_EQ(model().ActiveCol(), c.toCol);
        EXPECT_EQ(model().ActiveRow(), c.toRow);
    }
}

TEST_F(SheetViewTest, ThreeMillionVirtualRowsScrollToTheEndAndBack)
{
    int queried = 0;
    // The model names the first row and the number of rows it needs; the handler fills them and
    // reports back in RowsLoaded how many it delivered. It is installed before virtual mode and
    // the row count, so rows asked for during that setup are served too.
    model().SetQueryDataHandler([&](TQueryData &q) {
        ++queried;
        for (int r = q.Row; r < q.Row + q.RowsNeeded; ++r)
            model().SetData(1, r, QString::number(r));
        q.RowsLoaded = q.RowsNeeded;
    });
    model().SetVirtualMode(true);
    model().SetVirtualBuffer(0, 100);
    model().SetMaxRows(3000000);
    QScrollBar *bar = view->verticalScrollBar();
    // The buffer must cover the rows in view, and no row outside it may hold cells. Its length is
    // bounded by 100 overlap rows on either side plus the screen. At either end of the sheet one
    // of the outside ranges is empty, such as rows 1 to 0, and must report no cells.
    auto onlyBufferLoaded = [&] {
        EXPECT_LE(model().BufferFirstRow(), model().TopRow());
        EXPECT_GE(model().BufferLastRow(), model().LastVisibleRow());
        EXPECT_FALSE(model().RowsHoldCells(1, model().BufferFirstRow() - 1));
        EXPECT_FALSE(model().RowsHoldCells(model().BufferLastRow() + 1, 3000000));
        EXPECT_LE(model().BufferLastRow() - model().BufferFirstRow(), 300);
    };
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(model().ActiveRow(), 3000000);
    EXPECT_EQ(model().LastVisibleRow(), 3000000);
    // The scroll bar counts in rows: its value is the top row, and its maximum is the top row of
    // the last full screen, not the last row.
    EXPECT_EQ(bar->maximum(), model().MaxTopRow());
    EXPECT_EQ(bar->value(), model().TopRow());
    EXPECT_TRUE(view->CellRect(model().ActiveCol(), 3000000).isValid());
    EXPECT_EQ(model().GetData(1, 3000000), QStringLiteral("3000000"));
    onlyBufferLoaded();
    // Painting the last screen works on row numbers near 3 million.
    EXPECT_FALSE(view->grab().isNull());

    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(model().TopRow(), 1);
    EXPECT_EQ(bar->value(), 1);
    onlyBufferLoaded();
    // Dragging the scroll bar to its end lands on the last screen too.
    bar->setValue(bar->maximum());
    EXPECT_EQ(model().TopRow(), model().MaxTopRow());
    onlyBufferLoaded();
    // The jumps between the two ends leave the buffer each time, so rows have to be fetched again
    // and again rather than once.
    EXPECT_GT(queried, 2);
}

TEST_F(SheetViewTest, TheLastOfTwoToThe31RowsIsReachedWithoutOverflow)
{
    // INT_MAX, 2147483647, is the highest row an int can name. Any step that computes the row
    // after it, or a row plus a page, would overflow here.
    model().SetMaxRows(INT_MAX);
    model().SetFreeze(0, 2);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(model().ActiveRow(), INT_MAX);
    EXPECT_EQ(model().LastVisibleRow(), INT_MAX);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), model().TopRow());
    // Beyond the last row nothing moves.
    Key(Qt::Key_Down);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(model().ActiveRow(), INT_MAX);
    Type(QStringLiteral("7"));
    Key(Qt::Key_Return);
    EXPECT_EQ(model().GetData(model().ActiveCol(), INT_MAX), QStringLiteral("7"));
    // Return commits the 7 although there is no row below to move to; the active cell just stays.
    EXPECT_EQ(model().ActiveRow(), INT_MAX);
    EXPECT_TRUE(view->CellRect(model().ActiveCol(), INT_MAX).isValid());
    EXPECT_FALSE(view->grab().isNull());
}

TEST_F(SheetViewTest, RowsAndColumnsOfSizeZeroNeverMakeAScreenOfMillions)
{
    // Every row and column of a 2^31 - 1 by 2^31 - 1 sheet set to size 0:
    // a screen lists at most as many of them as it has pixels.
    model().SetMaxRows(INT_MAX);
    model().SetMaxCols(INT_MAX);
    // A million frozen rows and columns of size 0 cover the frozen area as well: it never fills
    // the screen, so stopping when the pixels run out is not enough there.
    model().SetFreeze(1000000, 1000000);
    model().SetRowHeight(kSheetAll, 0.0);
    model().SetColWidth(kSheetAll, 0.0);
    EXPECT_FALSE(view->grab().isNull());
    EXPECT_TRUE(view->CellRect(5, 5).isEmpty());
    // Rows of size 0 take no space, so the count has to be limited by the viewport height in
    // pixels, here one row per pixel at most.
    EXPECT_LE(model().LastVisibleRow(), model().TopRow() + view->viewport()->height());
}

TEST_F(SheetViewTest, GrabOfFrozenRowsAndColumnsOverflowAndABlockOutline)
{
    TSheetModel &m = model();
    m.BeginUpdate();
    m.SetMaxCols(8);
    m.SetMaxRows(40);
    m.SetFreeze(1, 2);
    m.SetRowHeaderDisplay(THeaderDisplay::Blank);
    m.SetData(0, 1, QStringLiteral("Type"));
    m.SetData(0, 2, QStringLiteral("Name"));
    m.SetColor(-1, 1, QColor(240, 240, 240), QColor());
    m.SetColor(-1, 2, QColor(240, 240, 240), QColor());
    // The cell types go from wide to narrow: numbers for the whole sheet, text for column 1, then
    // text for rows 1 to 3 in every column. The last one lets row 3 hold a label in a column that
    // is otherwise numeric.
    m.SetCellType(-1, -1, TCellType::Number(3, -1e306, 1e306));
    m.SetCellType(1, -1, TCellType::Text(255));
    m.SetCellTypeRange(-1, 1, -1, 3, TCellType::Text(60));
    m.SetAllowCellOverflow(true);
    for (int c = 1; c <= 8; ++c) {
        m.SetData(c, 1, QStringLiteral("Angles"));
        m.SetData(c, 2, QStringLiteral("var%1").arg(c));
    }
    m.SetData(2, 3, QStringLiteral("A label much wider than its column flows on"));
    // The values differ in every cell and have decimals to show: row 4, column 2 gives 40 + 2 / 8
    // = 40.25.
    for (int r = 4; r <= 40; ++r)
        for (int c = 2; c <= 6; ++c)
            m.SetValue(c, r, QString::number(r * 10.0 + c / 8.0));
    QFont struck = m.DefaultFont();
    struck.setStrikeOut(true);
    m.SetFont(3, 6, struck);
    QFont bold = m.DefaultFont();
    bold.setBold(true);
    m.SetFont(-1, 2, bold);
    // bsOutline draws only the outer edge of the block, columns 2 to 4 and rows 5 to 8. The active
    // cell (5,10) is placed outside it.
    m.SetBorderRange(2, 5, 4, 8, bsOutline, TBorderStyle::Solid, Qt::black);
    m.SetActiveCell(5, 10);
    m.SetTopLeft(-1, 3);
    m.EndUpdate();

    const QImage image = view->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString folder = QStringLiteral(VEX_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QStringLiteral("/grid-sheet.png")));

    // The outline's top edge is black; the column line under the overflowing
    // label is hidden, the one in the row below is not.
    // Cell rectangles are in viewport coordinates, inside the view's frame.
    const QPoint vp = view->viewport()->geometry().topLeft();
    auto pixel = [&](int x, int y) { return image.pixelColor(vp + QPoint(x, y)); };
    // Column 3 is the middle column of the outlined block, so the centre of its top edge lies on
    // the outline and away from the corners.
    const QRect outlineTop = view->CellRect(3, 5);
    ASSERT_TRUE(outlineTop.isValid());
    EXPECT_EQ(pixel(outlineTop.center().x(), outlineTop.top()), QColor(Qt::black));
    const QRect label = view->CellRect(2, 3);
    ASSERT_TRUE(label.isValid()); // the first scrolled row follows the frozen ones
    EXPECT_EQ(label.top(), view->CellRect(2, 2).bottom() + 1);
    // The column line is drawn on the last pixel of a cell, QRect::right(). Below the frozen rows
    // the label in (2,3) runs over that pixel column, so it must be white there, while row 4 shows
    // the grid colour.
    EXPECT_EQ(pixel(label.right(), label.top() + 1), QColor(Qt::white));
    const QRect below = view->CellRect(2, 4);
    EXPECT_EQ(pixel(below.right(), below.top() + 1), m.GridColor());

    // The same painting, scaled, as a printout would use it.
    const TCellRange range{1, 1, 4, 6};
    const TSheetPainter painter(m);
    const QSize size = painter.RangeSize(range, true);
    QImage page(size * 2, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the page is filled before painting.
    page.fill(Qt::white);
    QPainter p(&page);
    // PaintRange returns the size it covered. RangeSize is unscaled, so at scale 2.0 the result
    // must be exactly twice that, which is also the size of the page.
    EXPECT_EQ(painter.PaintRange(p, range, true, 2.0, TSheetPaintOptions{true, false, true}), size * 2);
}

} // namespace
