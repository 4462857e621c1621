#include "ScriptedUserInterface.h"
#include "grid/SheetModel.h"
#include "sheetform/VexSheetUndoItems.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with one sheet that records decimals, seconds and format updates
// (each update notes the seconds and decimals it saw).
class TFakeVexForm : public TVexSheetFormHost
{
public:
    void ShowPage(int) override {}
    TSheetModel *PageModel(int) override { return &Sheet; }
    void StoreCellFont(const QFont &) override {}
    void ApplyPageFont(int, const QFont &) override {}
    void SaveFont(const QFont &) override {}
    int Decimals() const override { return m_decimals; }
    void SetDecimals(int value) override { m_decimals = value; }
    void UpdateCellFormats() override { Updates.push_back({m_decimals, m_seconds}); }
    bool ShowSeconds() const override { return m_seconds; }
    void SetShowSeconds(bool value) override { m_seconds = value; }

    TSheetModel Sheet;
    std::vector<std::pair<int, bool>> Updates;

private:
    int m_decimals = 3;
    bool m_seconds = false;
};

} // namespace

// Seconds and decimals change as one step: undo restores both before the
// cells are formatted again, redo applies both.
TEST(VexSheetUndoItemsTest, SecondsAndDecimalsChangeAsOneStep)
{
    TScriptedHost host;
    TFakeVexForm form;
    TUndoStack stack;
    ASSERT_TRUE(stack.Push(std::make_unique<TSSVexFormatChangeUndoItem>(form, -1, 2, true), true));
    EXPECT_EQ(form.Decimals(), 2);
    EXPECT_TRUE(form.ShowSeconds());
    ASSERT_EQ(form.Updates.size(), 1u);
    EXPECT_EQ(form.Updates.back(), std::make_pair(2, true));
    EXPECT_EQ(stack.CurrentUndoItem()->GetUndoHint(), QStringLiteral("Undo change decimal places"));
    EXPECT_EQ(stack.CurrentUndoItem()->GetUndoCaption(), QStringLiteral("&Undo decimal places"));

    stack.Undo(1);
    EXPECT_EQ(form.Decimals(), 3);
    EXPECT_FALSE(form.ShowSeconds());
    EXPECT_EQ(form.Updates.back(), std::make_pair(3, false));
    EXPECT_EQ(stack.CurrentRedoItem()->GetRedoCaption(), QStringLiteral("&Redo decimal places"));

    stack.Redo(1);
    EXPECT_EQ(form.Decimals(), 2);
    EXPECT_TRUE(form.ShowSeconds());
    EXPECT_EQ(form.Updates.back(), std::make_pair(2, true));
    EXPECT_EQ(form.Updates.size(), 3u);
}
