/*
 * Drives the data editor window over data sets built in memory and compares three things after
 * each action: what the sheet shows, what the undo stack holds and what the data set stores. A
 * test adds its variables, opens the editor, then enters text, presses keys, changes the palette
 * or closes the window. Sheet rows 1 and 2 hold the types and names, so case n sits in sheet row n
 * + 2; most row numbers in the tests follow from that. The fixture supplies pinned formats,
 * settings and user interface, so the expected texts do not depend on the machine.
 */
#include "editor/DataEditor.h"

#include "dataset/VexDataSet.h"
#include "editing/DataEditorUndoItems.h"
#include "grid/DRVSpreadDLL.h"
#include "grid/SheetModel.h"
#include "interaction/BusyState.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "variables/VarTypes.h"
#include "variables/VariableServices.h"
#include "variables/VexGroup.h"

#include "values/CalendarNames.h"
#include "values/ColorContrast.h"
#include "datasheet/DataSheet.h"

#include "PinnedFormats.h"
#include "PinnedServicesTest.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Lets a unique_ptr own an editor while the form's own Destroy, not a plain delete, ends it.
struct TFormDeleter
{
    void operator()(TDRVForm *form) const { TDRVForm::Destroy(form); }
};
using TEditorPtr = std::unique_ptr<TDataEditor, TFormDeleter>;

// A data set on pinned English formats, a scripted user interface, a
// private settings store, and an editor shown over the data set.
class DataEditorTest : public PinnedServicesTest
{
protected:
    // With 3 as the first argument, numbers read like "10.000" in the sheet, and the expected cell
    // texts rely on it.
    DataEditorTest()
        : PinnedServicesTest(3, false)
    {
        // The services go in before the first variable is added; the tests that build their own
        // data set keep the same order.
        ds.SetVariableServices(&services);
        // Weekday cells list the day names, so the lists must exist before an editor shows a
        // day-of-week variable.
        BuildCalendarNameLists(formats);
        ds.SetTitle(QStringLiteral("Nests"));
    }

    // Appends a variable with Count cases, which stay missing until a test fills them. The data
    // set owns the result, and the pointer goes stale once rows are inserted or removed, because
    // that makes the variables anew.
    TVexVariable *Add(int Type, const QString &Name, std::int32_t Count)
    {
        TVexVariable *v = ds.AddVariable(Type, Name, -1, Count);
        EXPECT_NE(v, nullptr);
        return v;
    }

    // Opens over the fixture's data set when data is null. Pending events are processed before
    // returning, so the window has been shown and laid out by the time a test looks at the sheet.
    // A data set passed in must outlive the returned editor.
    TEditorPtr Open(TVex2Dat *data = nullptr)
    {
        TEditorPtr editor(TDRVForm::Create<TDataEditor>(data ? data : &ds));
        editor->resize(640, 480);
        editor->show();
        QCoreApplication::processEvents();
        return editor;
    }

    // The user's entry of Text into a cell.
    static bool Type(TDataEditor &editor, int Col, int Row, const QString &Text)
    {
        // The cell is made active first, as it would be for a user, and the text is then committed
        // through the model without key events. Tests of refused text ignore the result and look
        // at the status text and the stored value instead.
        editor.Sheet->SetActiveCell(Col, Row);
        return editor.Sheet->Model().CommitEntry(Col, Row, Text);
    }

    // Number of recorded undo items, used to show that an entry counted as exactly one change or
    // as none.
    static int Items(TDataEditor &editor) { return editor.UndoStack()->Count(); }

    // Members are destroyed in reverse order, so the data set goes first, while the settings and
    // the scripted host still exist. Editors are locals of the tests and are gone before any of
    // these.
    TScopedAppSettings settings;
    TScriptedHost host;
    TVex2Dat ds;
};

// The row count is the larger of 20 and the number of cases, plus the two header rows: 0 cases
// give 20 + 2 = 22 rows, and 21 cases give 21 + 2 = 23.
TEST_F(DataEditorTest, SheetShowsTwentyCaseRowsAtLeastAndFreezesTypeAndNameRows)
{
    struct Case
    {
        std::int32_t cases;
        int rows;
    };
    for (const Case &c : {Case{0, 22}, Case{21, 23}}) {
        SCOPED_TRACE(c.cases);
        TVex2Dat data;
        data.SetVariableServices(&services);
        data.AddVariable(vtAngles, QStringLiteral("A"), -1, c.cases);
        // Declared after its data set, so at the end of each pass the editor is destroyed before
        // the data it shows.
        TEditorPtr editor = Open(&data);
        EXPECT_EQ(editor->Sheet->MaxRows(), c.rows);
        EXPECT_TRUE(editor->Sheet->VirtualMode());
        EXPECT_EQ(editor->Sheet->RowsFrozen(), 2);
        EXPECT_EQ(editor->Sheet->ColsFrozen(), 0);
        EXPECT_EQ(editor->Sheet->GetRowHeaderDisplay(), 0);
        EXPECT_EQ(editor->Sheet->GetData(0, 1), "Type");
        EXPECT_EQ(editor->Sheet->GetData(0, 2), "Name");
        EXPECT_EQ(editor->Sheet->GetData(0, 3), "1");
        EXPECT_EQ(editor->Sheet->ActiveCol(), 1);
        EXPECT_EQ(editor->Sheet->ActiveRow(), 3);
        // The global pointer names the open editor and must be null again once that editor is
        // destroyed, which the check after the loop confirms.
        EXPECT_EQ(DataEditor, editor.get());
    }
    EXPECT_EQ(DataEditor, nullptr);
}

TEST_F(DataEditorTest, OnlyTheRowsInViewAreLoaded)
{
    TVexVariable *v = Add(vtLinear, "L", 200000);
    for (std::int32_t i = 1; i <= 200000; ++i)
        v->SetAsFloat(i, i);
    TEditorPtr editor = Open();
    TSheetModel &model = editor->Sheet->Model();
    EXPECT_EQ(editor->Sheet->MaxRows(), 200002);
    // The sheet has 200002 rows, yet the model holds fewer than 1000 cells, so cells are filled as
    // they come into view.
    EXPECT_LT(model.CellCount(), 1000u);
    editor->goToCell(1, 200002);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->Sheet->GetData(1, 200002), "200000.000");
    EXPECT_EQ(editor->Sheet->GetData(0, 200002), "200000");
    // The jump to the last case must not load the rows passed over, so the same bound holds
    // afterwards.
    EXPECT_LT(model.CellCount(), 1000u);
    // The row-number column is as wide as six digits need.
    EXPECT_DOUBLE_EQ(editor->Sheet->GetColWidth(0), 8);
}

TEST_F(DataEditorTest, TypingIntoEachKindReachesTheDataSet)
{
    Add(vtAngles, "A", 2);
    Add(vtLinear, "L", 2);
    Add(vtTime, "T", 2);
    Add(vtDate, "D", 2);
    Add(vtDayOfWeek, "W", 2);
    Add(vtLabel, "X", 2);
    Add(vtSubgroup, "G", 2);
    TEditorPtr editor = Open();
    struct Case
    {
        int col;
        const char *typed;
        const char *stored; // the variable's text of case 1 afterwards
    };
    // The stored text may differ from the typed one: numbers gain three decimals (45.5 becomes
    // 45.500) and a time gains its seconds.
    const Case table[] = {
        {1, "45.5", "45.500"},    {2, "-3.25", "-3.250"}, {3, "7:30 AM", "7:30:00 AM"}, {4, "1/3/2021", "1/3/2021"},
        {5, "Monday", "Monday"}, {6, "calm", "calm"},   {7, "North", "North"},
    };
    int items = 0;
    for (const Case &c : table) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(Type(*editor, c.col, 3, QString::fromUtf8(c.typed)));
        // Each entry must add exactly one undo item; the running count is needed again for the
        // undo below.
        EXPECT_EQ(Items(*editor), ++items);
        EXPECT_EQ(ds.GetVariable(c.col)->GetAsString(1), QString::fromUtf8(c.stored));
    }
    EXPECT_TRUE(ds.IsModified());
    // The name row renames the variable.
    EXPECT_TRUE(Type(*editor, 2, 2, QStringLiteral("Length")));
    EXPECT_EQ(ds.GetVarName(2), "Length");
    // Undo of everything brings the data set back.
    editor->UndoStack()->Undo(items + 1);
    // The cases were missing before the typing, so a full undo has to leave them missing or blank,
    // not zero.
    for (const Case &c : table)
        EXPECT_TRUE(ds.GetVariable(c.col)->IsMissingOrBlank(1));
    EXPECT_EQ(ds.GetVarName(2), "L");
    EXPECT_FALSE(ds.IsModified());
}

TEST_F(DataEditorTest, NewLabelReachesTheDropDownsOfTheWholeColumn)
{
    TVexVariable *g = Add(vtSubgroup, "G", 2);
    g->SetAsString(1, QStringLiteral("North"));
    TEditorPtr editor = Open();
    // Row 20 lies far below the two cases, so its list shows that the labels belong to the whole
    // column and not just to filled cells. The empty first entry comes before the labels.
    EXPECT_EQ(editor->Sheet->GetCellType(1, 20).Items, QStringList({QString(), "North"}));
    Type(*editor, 1, 4, QStringLiteral("South"));
    EXPECT_EQ(g->GetAsString(2), "South");
    // The flag is already down when the entry returns, so the drop-downs have been brought up to
    // date within the same commit.
    EXPECT_FALSE(editor->LabelsChanged);
    EXPECT_EQ(editor->Sheet->GetCellType(1, 20).Items, QStringList({QString(), "North", "South"}));
    EXPECT_EQ(editor->Sheet->GetData(1, 4), "South");
}

TEST_F(DataEditorTest, LooseDateIsReformattedAndStoredAsOneChange)
{
    Add(vtDate, "D", 1);
    TEditorPtr editor = Open();
    EXPECT_TRUE(Type(*editor, 1, 3, QStringLiteral("3 Jan 2021")));
    EXPECT_EQ(editor->Sheet->GetData(1, 3), "1/3/2021");
    EXPECT_EQ(ds.GetVariable(1)->GetAsString(1), "1/3/2021");
    // Writing the reformatted text back into the cell must not count as a second edit.
    EXPECT_EQ(Items(*editor), 1);
}

TEST_F(DataEditorTest, RejectedTextIsClearedWithAMessage)
{
    TVexVariable *v = Add(vtAngles, "A", 1);
    v->SetAsFloat(1, 10);
    TEditorPtr editor = Open();
    Type(*editor, 1, 3, QStringLiteral("north-east"));
    // The refused text is gone; the cell shows the stored value again.
    EXPECT_EQ(editor->Sheet->GetData(1, 3), "10.000");
    EXPECT_EQ(host.ui().statusText(), "Invalid data entered");
    EXPECT_EQ(Items(*editor), 0);
    EXPECT_DOUBLE_EQ(v->GetAsFloat(1), 10);
    // Past the angle range.
    host.ui().setStatusText(QString());
    // The status text was emptied just before, so the message seen next comes from this entry.
    // Unlike the words above, 400 is a well-formed number and is refused only for its size.
    Type(*editor, 1, 3, QStringLiteral("400"));
    EXPECT_EQ(host.ui().statusText(), "Invalid data entered");
    EXPECT_DOUBLE_EQ(v->GetAsFloat(1), 10);
    EXPECT_EQ(Items(*editor), 0);
}

TEST_F(DataEditorTest, EmptiedTypeCellRecordsNothing)
{
    Add(vtAngles, "A", 1);
    TEditorPtr editor = Open();
    // A variable cannot be without a type, so the emptied cell returns to "Angles" and nothing is
    // recorded.
    Type(*editor, 1, 1, QString());
    EXPECT_EQ(Items(*editor), 0);
    EXPECT_EQ(ds.GetVariable(1)->GetVarType(), vtAngles);
    EXPECT_EQ(editor->Sheet->GetData(1, 1), "Angles");
    // Choosing a type changes it, as one item.
    EXPECT_TRUE(Type(*editor, 1, 1, QStringLiteral("Linear")));
    EXPECT_EQ(ds.GetVariable(1)->GetVarType(), vtLinear);
    EXPECT_EQ(Items(*editor), 1);
}

TEST_F(DataEditorTest, TypingIntoTheLastTwoSheetRowsAddsOneRow)
{
    Add(vtLinear, "L", 5);
    TEditorPtr editor = Open();
    ASSERT_EQ(editor->Sheet->MaxRows(), 22);
    // Row 21 is the last but one of 22, so a row is added. The entry is for case 21 - 2 = 19, and
    // the data set grows from 5 to 19 cases to hold it.
    Type(*editor, 1, 21, QStringLiteral("1"));
    EXPECT_EQ(editor->Sheet->MaxRows(), 23);
    EXPECT_EQ(ds.GetCaseCount(), 19);
    // Row 23 is now the last row, which also adds just one.
    Type(*editor, 1, 23, QStringLiteral("2"));
    EXPECT_EQ(editor->Sheet->MaxRows(), 24);
    // Row 10 is well above the last two rows, so the sheet keeps its 24 rows.
    Type(*editor, 1, 10, QStringLiteral("3"));
    EXPECT_EQ(editor->Sheet->MaxRows(), 24);
}

TEST_F(DataEditorTest, HomeAndEndKeys)
{
    Add(vtLinear, "A", 5);
    Add(vtLinear, "B", 5);
    Add(vtLinear, "C", 5);
    TEditorPtr editor = Open();
    TDRVSpreadDLL *sheet = editor->Sheet;
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int col, row;
    };
    // Each key starts from column 2, row 5. With five cases the last case is in row 7, where End
    // stops, while Ctrl+End goes to the last column and the last sheet row, 22. Shift moves along
    // the row instead, to column 3 or column 1. Home goes up to the type row, not to the first
    // case.
    const Case table[] = {
        {"End", Qt::Key_End, Qt::NoModifier, 2, 7},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 3, 22},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, 3, 5},
        {"Home", Qt::Key_Home, Qt::NoModifier, 2, 1},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, 1, 5},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        sheet->SetActiveCell(2, 5);
        QTest::keyClick(sheet->viewport(), c.key, c.modifiers);
        EXPECT_EQ(sheet->ActiveCol(), c.col);
        EXPECT_EQ(sheet->ActiveRow(), c.row);
        // Moving the active cell must also scroll it into view.
        EXPECT_TRUE(sheet->GetVisible(c.col, c.row, SS_VISIBLE_PARTIAL));
    }
}

TEST_F(DataEditorTest, HeldDownKeyAddsCasesAtMostOncePer100Ms)
{
    Add(vtLinear, "L", 5);
    TEditorPtr editor = Open();
    TDRVSpreadDLL *sheet = editor->Sheet;
    sheet->SetActiveCell(1, 22);
    QElapsedTimer elapsed;
    elapsed.start();
    // Down in the last sheet row: empty cases from just after the last case
    // down to a new row below it.
    QTest::keyClick(sheet->viewport(), Qt::Key_Down);
    // Cases 6 to 21 are added at once: the new sheet row 23 stands for case 21, and the gap
    // between the old last case and it is filled with empty cases.
    EXPECT_EQ(ds.GetCaseCount(), 21);
    EXPECT_EQ(sheet->ActiveRow(), 23);
    EXPECT_EQ(sheet->MaxRows(), 23);
    // Auto-repeat within the interval adds nothing.
    QTest::keyClick(sheet->viewport(), Qt::Key_Down);
    QTest::keyClick(sheet->viewport(), Qt::Key_Down);
    // The clock was started before the first key press, so a reading under 100 ms proves that all
    // the presses fell within one interval. On a slow machine a further case may rightly have been
    // added, so the checks are skipped.
    if (elapsed.elapsed() < 100) {
        EXPECT_EQ(ds.GetCaseCount(), 21);
        EXPECT_EQ(sheet->ActiveRow(), 23);
    }
    // Longer than the 100 ms interval, so the next press may add a case again: case 22 in row 24.
    QTest::qWait(120);
    QTest::keyClick(sheet->viewport(), Qt::Key_Down);
    EXPECT_EQ(ds.GetCaseCount(), 22);
    EXPECT_EQ(sheet->ActiveRow(), 24);
}

TEST_F(DataEditorTest, CasesRemovedOutsideTheEditorClearItsUndoStack)
{
    TVexVariable *v = Add(vtLinear, "L", 3);
    v->SetAsFloat(1, 1);
    v->SetAsFloat(2, 2);
    v->SetAsFloat(3, 3);
    TEditorPtr editor = Open();
    // Three empty cases inserted at the top, then blank-row removal (as every
    // save does) deletes them: undoing the insertion must not delete the
    // three real cases now at its place.
    editor->UndoStack()->Push(std::make_unique<TSSInsRowsUndoItem>(editor->EditorHost(), -1, 3, 3), true);
    ASSERT_EQ(ds.GetCaseCount(), 6);
    // This removal is made by the data set itself and not through an undo item, so the stack can
    // no longer match the rows.
    ds.RemoveBlankRows();
    EXPECT_EQ(ds.GetCaseCount(), 3);
    EXPECT_FALSE(editor->UndoStack()->CanUndo());
    // Undo on the emptied stack must do nothing; had the insertion item survived, it would have
    // deleted cases 1 to 3.
    editor->UndoStack()->Undo(1);
    EXPECT_EQ(ds.GetCaseCount(), 3);
    // Row changes make the variables anew: fetch it again.
    EXPECT_DOUBLE_EQ(ds.GetVariable(1)->GetAsFloat(1), 1);

    // A fill's refresh keeps the stack.
    Type(*editor, 1, 3, QStringLiteral("5"));
    ASSERT_EQ(Items(*editor), 1);
    editor->WMRefreshData();
    EXPECT_EQ(Items(*editor), 1);

    // Another data set: the items belong to the old one.
    TVex2Dat other;
    other.SetVariableServices(&services);
    other.AddVariable(vtAngles, QStringLiteral("B"), -1, 30);
    editor->SetDataSet(&other);
    EXPECT_EQ(Items(*editor), 0);
    // 30 cases plus the two header rows.
    EXPECT_EQ(editor->Sheet->MaxRows(), 32);
    EXPECT_EQ(editor->Sheet->GetData(1, 2), "B");
    // Removals in the old data set no longer concern the editor.
    Type(*editor, 1, 3, QStringLiteral("5"));
    // Gives the old data set a blank row, so that the removal below has something to delete.
    ds.GetVariable(1)->SetMissing(1);
    ds.SetGroupingChecked(false);
    ds.RemoveBlankRows();
    // The one item is the entry typed into the new data set; a removal in the old one must not
    // clear it.
    EXPECT_EQ(Items(*editor), 1);
    // The other data set is declared after the editor and so is destroyed before it. Going back to
    // the fixture's data set keeps the editor from holding a pointer to a destroyed one.
    editor->SetDataSet(&ds);
}

TEST_F(DataEditorTest, SavedStateNeverStepsTheDataSetCounterDown)
{
    Add(vtLinear, "L", 3);
    TEditorPtr editor = Open();
    EXPECT_FALSE(editor->GetModified());
    Type(*editor, 1, 3, QStringLiteral("1"));
    Type(*editor, 1, 4, QStringLiteral("2"));
    // The counter rises by one for each entry, so it tells how many changes are unsaved.
    EXPECT_EQ(ds.GetModifiedCount(), 2);
    EXPECT_TRUE(editor->GetModified());
    // Saving marks the window saved: the data set is then clean, and stays
    // clean when it is marked saved again.
    editor->SetModified(false);
    EXPECT_FALSE(ds.IsModified());
    // The second call has no changes left to take back; subtracting again would move the counter
    // away from zero and make a saved data set look modified.
    editor->SetModified(false);
    EXPECT_FALSE(ds.IsModified());
    EXPECT_EQ(ds.GetModifiedCount(), 0);
    editor->SetModified(true);
    EXPECT_TRUE(editor->GetModified());
}

TEST_F(DataEditorTest, CloseWhileBusyWaitsAndRemovesBlankRowsAfterwards)
{
    TVexVariable *v = Add(vtLinear, "L", 4);
    v->SetAsFloat(1, 1);
    v->SetAsFloat(4, 4);
    TEditorPtr owner = Open();
    // The window destroys itself when it closes, so ownership is given up here to avoid a second
    // destruction. The QPointer turns null once the editor is gone, which is how the test sees it.
    QPointer<TDataEditor> editor = owner.release();
    StartWait();
    // While the program is busy the close is only noted, and the running operation is asked to
    // abort. Removing blank rows now would change the data under that operation.
    editor->close();
    QCoreApplication::processEvents();
    // Still open while the operation runs; the data set untouched.
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->ClosePending());
    EXPECT_TRUE(host.status().AbortRequested());
    EXPECT_EQ(ds.GetCaseCount(), 4);
    EXPECT_EQ(DataEditor, editor.data());
    StopWait();
    // The postponed close runs from the event loop, so the test lets events through, for five
    // short waits at most, and stops as soon as the window is gone.
    for (int i = 0; i < 5 && !editor.isNull(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(editor.isNull());
    // Cases 2 and 3 were never filled; closing removes them and leaves the cases holding 1 and 4.
    EXPECT_EQ(ds.GetCaseCount(), 2);
    EXPECT_EQ(DataEditor, nullptr);
}

TEST_F(DataEditorTest, ClosingAllWindowsLeavesBlankRows)
{
    TVexVariable *v = Add(vtLinear, "L", 4);
    v->SetAsFloat(1, 1);
    QPointer<TDataEditor> editor = Open().release();
    // With this flag set, closing the window skips the blank-row removal, so cases 2 to 4 stay
    // although they are empty.
    host.status().ClosingAll = true;
    editor->close();
    for (int i = 0; i < 5 && !editor.isNull(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(ds.GetCaseCount(), 4);
    host.status().ClosingAll = false;
}

TEST_F(DataEditorTest, DataFileEditedInTheEditorIsSavedAsExpected)
{
    TTempFolder folder;
    Add(vtAngles, "Dir", 2);
    Add(vtLinear, "Len", 2);
    Add(vtLabel, "Note", 2);
    TEditorPtr editor = Open();
    Type(*editor, 1, 3, QStringLiteral("45"));
    Type(*editor, 1, 4, QStringLiteral("350.5"));
    Type(*editor, 2, 3, QStringLiteral("1.25"));
    Type(*editor, 3, 4, QStringLiteral("windy day"));
    Type(*editor, 1, 6, QStringLiteral("90")); // case 4: cases 3 and 4 added
    Type(*editor, 3, 2, QStringLiteral("Remark"));
    const QString file = folder.path() + QStringLiteral("/edited.vex");
    ASSERT_TRUE(ds.WriteFile(file, 2));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Hand-written: the header line (variables, cases, title), the names, the
    // types, then the cases; case 3 was never filled, so blank-row removal
    // drops it before writing.
    const QByteArray expected = "*VEX2 3 3 Nests\r\n"
                                "\"Dir\"\t\"Len\"\t\"Remark\"\r\n"
                                "\"Angles\"\t\"Linear\"\t\"Label\"\r\n"
                                "45.000\t1.250\t.\r\n"
                                "350.500\t.\t\"windy day\"\r\n"
                                "90.000\t.\t.\r\n";
    // Compared byte for byte, so line ends, tabs, quotes and the dots for missing values all
    // count. The header gives 3 cases, not 4, because the blank one is gone.
    EXPECT_EQ(written.readAll(), expected);
}

TEST_F(DataEditorTest, UnnamedVariablesGetTwiceTheBestWidth)
{
    struct Case
    {
        const char *name;
        bool named;
    };
    // Index 0 is the width with names, index 1 the width without.
    double widths[2] = {0, 0};
    for (const Case &c : {Case{"named", true}, Case{"unnamed", false}}) {
        SCOPED_TRACE(c.name);
        TVex2Dat data;
        data.SetVariableServices(&services);
        for (int j = 1; j <= 3; ++j) {
            TVexVariable *v = data.AddVariable(vtLinear, QStringLiteral("V"), -1, 30);
            // Both passes use the same values, so the names are the only thing that can make the
            // widths differ.
            for (std::int32_t i = 1; i <= 30; ++i)
                v->SetAsFloat(i, 123456.5 * i);
            // The name is set after the variable is added, so the unnamed pass really has empty
            // names whatever name was given at creation.
            data.SetVarName(j, c.named ? QStringLiteral("V") : QString());
        }
        TEditorPtr editor = Open(&data);
        widths[c.named ? 0 : 1] = editor->GetColWidth();
        // Every data column, the first included, has the remembered width.
        for (int col = 1; col <= 3; ++col)
            EXPECT_DOUBLE_EQ(editor->Sheet->GetColWidth(col), editor->GetColWidth());
        EXPECT_DOUBLE_EQ(editor->GetFirstColWidth(), editor->GetColWidth());
    }
    EXPECT_GT(widths[0], 0);
    EXPECT_DOUBLE_EQ(widths[1], 2 * widths[0]);
}

TEST_F(DataEditorTest, PopupMenuOffersTheDataCommandsAndSavingUnlessReadOnly)
{
    Add(vtLinear, "L", 3);
    ds.SetReadOnly(true);
    TEditorPtr editor = Open();
    QStringList names;
    // Separators are listed as dashes, so the comparison checks the grouping and order of the
    // commands as well as their names.
    for (const QAction *action : editor->PopupMenu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(names, QStringList({"SaveData1", "Print1", "-", "Cut1", "Copy1", "Paste1", "Delete1", "-",
                                  "InsertRowColumn1", "DeleteRowColumn1", "ChangeVariableType1", "Frequencymode1"}));
    // Activating the window is what brings the save command in line with the read-only flag, hence
    // the call after each change of the flag. The command stays in the menu for read-only data and
    // is only disabled.
    editor->FormActivate();
    EXPECT_FALSE(editor->SaveData1->isEnabled());
    ds.SetReadOnly(false);
    editor->FormActivate();
    EXPECT_TRUE(editor->SaveData1->isEnabled());
}

// The type and name rows take the button face and its text from the palette
// in force, after each change of the application's palette, both ways
// between a dark and a light one, and stay readable (WCAG's 4.5:1).
TEST_F(DataEditorTest, TypeAndNameRowsFollowEachPaletteChange)
{
    Add(vtAngles, "Direction", 3);
    TEditorPtr editor = Open();
    // The palette belongs to the whole application, so it is kept here and put back at the end;
    // otherwise later tests would run with the last step's colours.
    const QPalette original = QApplication::palette();
    // QPalette derives the other roles from the one colour given; the button and text roles are
    // then set outright, so the expected colours are exactly those of the step.
    const auto paletteOf = [](QRgb Face, QRgb Text) {
        QPalette p(QColor::fromRgb(Face));
        p.setColor(QPalette::Button, QColor::fromRgb(Face));
        p.setColor(QPalette::ButtonText, QColor::fromRgb(Text));
        p.setColor(QPalette::WindowText, QColor::fromRgb(Text));
        return p;
    };
    const struct
    {
        const char *name;
        QPalette palette;
    } steps[] = {
        {"dark", paletteOf(0x535353, 0xF0F0F0)},
        {"light again", paletteOf(0xEDEFF2, 0x3B3B3B)},
        {"dark again", paletteOf(0x4B4B4B, 0xF2F2F2)},
    };
    // One editor lives through all the steps, so each change has to replace the colours left by
    // the one before.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        QApplication::setPalette(step.palette);
        // The palette change reaches the widgets through events, so these are processed before the
        // colours are read.
        QCoreApplication::processEvents();
        const TSheetModel &model = editor->Sheet->Model();
        for (const int row : {DataSheet::TypeRow, DataSheet::NameRow}) {
            EXPECT_EQ(model.BackColor(1, row), step.palette.color(QPalette::Button)) << row;
            EXPECT_EQ(model.ForeColor(1, row), step.palette.color(QPalette::ButtonText)) << row;
            EXPECT_GE(ContrastRatio(model.ForeColor(1, row), model.BackColor(1, row)), MinTextContrast) << row;
            // The row's own header ("Type", "Name").
            EXPECT_GE(ContrastRatio(model.ForeColor(0, row), model.BackColor(0, row)), MinTextContrast) << row;
        }
        // A picture of each step, for a look by eye.
        QDir().mkpath(QStringLiteral(VEX_TEST_OUTPUT_DIR "/editor"));
        const QString name = QString::fromLatin1(step.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        editor->grab().save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/editor/palette-") + name + QStringLiteral(".png"));
    }
    QApplication::setPalette(original);
}

TEST_F(DataEditorTest, ScreenshotShowsFrozenHeaderRows)
{
    TVexVariable *a = Add(vtAngles, "Direction", 60);
    TVexVariable *g = Add(vtSubgroup, "Colony", 60);
    Add(vtTime, "Hour", 60);
    for (std::int32_t i = 1; i <= 60; ++i) {
        // Steps of 37 wrapped at 360 keep each value a valid direction: case 10 gives 370, stored
        // as 10.
        a->SetAsFloat(i, std::fmod(i * 37.0, 360.0));
        g->SetAsString(i, i % 2 ? QStringLiteral("North") : QStringLiteral("South"));
        ds.GetVariable(3)->SetAsFloat(i, i * 6.0);
    }
    TEditorPtr editor = Open();
    // Row 50 is case 48, far enough down for the sheet to scroll.
    editor->goToCell(1, 50);
    QCoreApplication::processEvents();
    const QImage image = editor->grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The frozen rows stay at the top while case 48 is in view.
    EXPECT_EQ(editor->Sheet->Model().FrozenRows(), 2);
    // The name row must be wholly visible, while for the row jumped to it is enough to be partly
    // in view.
    EXPECT_TRUE(editor->Sheet->GetVisible(1, 2, SS_VISIBLE_ALL));
    EXPECT_TRUE(editor->Sheet->GetVisible(1, 50, SS_VISIBLE_PARTIAL));
    // The picture is written only when this environment variable names a folder; the checks above
    // run either way.
    const QString out = qEnvironmentVariable("VEX_SCREENSHOT_DIR");
    if (!out.isEmpty())
        image.save(out + QStringLiteral("/data-editor.png"));
}

} // namespace
