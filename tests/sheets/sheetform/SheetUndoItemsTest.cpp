#include "ScriptedUserInterface.h"
#include "sheetform/SheetFonts.h"
#include "sheetform/SheetUndoItems.h"
#include "grid/SheetModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with one sheet whose data columns are as wide as the font's point
// size, and which records what it stores.
class TFakeSheetForm : public TSheetFormHost
{
public:
    TFakeSheetForm()
    {
        Sheet.SetMaxCols(30);
        Sheet.SetMaxRows(500);
        ApplyPageFont(-1, QFont(QStringLiteral("Liberation Sans"), 8));
    }

    void ShowPage(int page) override { ShownPages.push_back(page); }
    TSheetModel *PageModel(int) override { return &Sheet; }
    void StoreCellFont(const QFont &font) override { CellFont = font; }
    void ApplyPageFont(int, const QFont &font) override
    {
        ApplySheetFonts(Sheet, font, QFont(QStringLiteral("Liberation Sans"), 8));
        Sheet.SetColWidth(kSheetAll, font.pointSizeF());
    }
    void SaveFont(const QFont &font) override { StoredFont = font; }
    int Decimals() const override { return m_decimals; }
    void SetDecimals(int value) override { m_decimals = value; }
    void UpdateCellFormats() override { ++FormatUpdates; }

    TSheetModel Sheet;
    QFont CellFont;
    QFont StoredFont;
    std::vector<int> ShownPages;
    int FormatUpdates = 0;

private:
    int m_decimals = 3;
};

} // namespace

// A font change undone restores the font on the sheet, in the stored
// setting and in the column widths; redone, it applies the new font again.
TEST(SheetUndoItemsTest, FontChangeUndoneRestoresFontSettingAndWidths)
{
    TScriptedHost host;
    TFakeSheetForm form;
    const QFont oldFont = form.Sheet.DefaultFont();
    const QFont newFont(QStringLiteral("Liberation Serif"), 16);
    TUndoStack stack;
    ASSERT_TRUE(stack.Push(std::make_unique<TSSFontChangeUndoItem>(form, -1, newFont), true));
    EXPECT_EQ(form.Sheet.DefaultFont(), newFont);
    EXPECT_EQ(form.Sheet.Font(5, 5), newFont);
    EXPECT_EQ(form.StoredFont, newFont);
    EXPECT_EQ(form.CellFont, newFont);
    EXPECT_DOUBLE_EQ(form.Sheet.ColWidth(3), 16);
    EXPECT_EQ(stack.CurrentUndoItem()->GetUndoCaption(), QStringLiteral("&Undo font"));
    EXPECT_EQ(stack.CurrentUndoItem()->GetUndoHint(), QStringLiteral("Undo change font"));

    stack.Undo(1);
    EXPECT_EQ(form.Sheet.DefaultFont(), oldFont);
    EXPECT_EQ(form.Sheet.Font(5, 5), oldFont);
    EXPECT_EQ(form.StoredFont, oldFont);
    EXPECT_EQ(form.CellFont, oldFont);
    EXPECT_DOUBLE_EQ(form.Sheet.ColWidth(3), 8);
    EXPECT_EQ(stack.CurrentRedoItem()->GetRedoCaption(), QStringLiteral("&Redo font"));
    EXPECT_EQ(stack.CurrentRedoItem()->GetRedoHint(), QStringLiteral("Redo change font"));

    stack.Redo(1);
    EXPECT_EQ(form.Sheet.DefaultFont(), newFont);
    EXPECT_EQ(form.StoredFont, newFont);
    EXPECT_DOUBLE_EQ(form.Sheet.ColWidth(3), 16);
    stack.Undo(1);
    EXPECT_EQ(form.Sheet.DefaultFont(), oldFont);
}

TEST(SheetUndoItemsTest, DecimalsChangeUndoAndRedoReapplyFormats)
{
    TScriptedHost host;
    TFakeSheetForm form;
    TUndoStack stack;
    stack.Push(std::make_unique<TSSFormatChangeUndoItem>(form, -1, 5), true);
    EXPECT_EQ(form.Decimals(), 5);
    EXPECT_EQ(form.FormatUpdates, 1);
    EXPECT_EQ(stack.CurrentUndoItem()->GetUndoCaption(), QStringLiteral("&Undo decimal places"));
    EXPECT_EQ(stack.CurrentUndoItem()->GetUndoHint(), QStringLiteral("Undo change decimal places"));
    stack.Undo(1);
    EXPECT_EQ(form.Decimals(), 3);
    EXPECT_EQ(form.FormatUpdates, 2);
    EXPECT_EQ(stack.CurrentRedoItem()->GetRedoCaption(), QStringLiteral("&Redo decimal places"));
    EXPECT_EQ(stack.CurrentRedoItem()->GetRedoHint(), QStringLiteral("Redo change decimal places"));
    stack.Redo(1);
    EXPECT_EQ(form.Decimals(), 5);
    EXPECT_EQ(form.FormatUpdates, 3);
}

// Undo and redo show the page and the view the item was made in: the active
// cell, the top row and the left column, whatever the user scrolled to since.
TEST(SheetUndoItemsTest, UndoAndRedoRestoreTheViewOfTheirPage)
{
    TScriptedHost host;
    TFakeSheetForm form;
    form.Sheet.SetActiveCell(4, 120);
    form.Sheet.SetTopLeft(3, 110);
    TUndoStack stack;
    stack.Push(std::make_unique<TSSFormatChangeUndoItem>(form, 2, 4), true);

    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        form.Sheet.SetActiveCell(1, 1);
        form.Sheet.SetTopLeft(1, 1);
        form.ShownPages.clear();
        if (undo)
            stack.Undo(1);
        else
            stack.Redo(1);
        EXPECT_EQ(form.ShownPages, std::vector<int>{2});
        EXPECT_EQ(form.Sheet.ActiveCol(), 4);
        EXPECT_EQ(form.Sheet.ActiveRow(), 120);
        EXPECT_EQ(form.Sheet.TopRow(), 110);
        EXPECT_EQ(form.Sheet.LeftCol(), 3);
    }
}

TEST(SheetUndoItemsTest, ActiveCellOutOfViewIsBroughtIntoView)
{
    TScriptedHost host;
    TFakeSheetForm form;
    form.Sheet.SetActiveCell(2, 400);
    form.Sheet.SetTopLeft(1, 1);
    TUndoStack stack;
    stack.Push(std::make_unique<TSSFormatChangeUndoItem>(form, -1, 4), true);
    stack.Undo(1);
    EXPECT_TRUE(form.Sheet.IsVisible(2, 400, false));
}
