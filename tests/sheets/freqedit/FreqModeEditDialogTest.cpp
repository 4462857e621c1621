/*
 * Loads variables of a test data set into the frequency table form, changes frequencies on its
 * sheet, closes it and checks what comes out. MakeForm gives a shown form with the distinct values
 * in column 1 and their counts in column 2, from row 1 down. Accept fills the form's Table() with
 * records, while a cancelled form leaves it empty. The records then go back into the data set,
 * through an undo item or directly with StoreData.
 */
#include "freqedit/FreqModeEditDialog.h"

#include "DataSetTestSupport.h"
#include "FakeDataEditor.h"

#include "editing/DataEditorUndoItems.h"
#include "grid/DRVSpreadDLL.h"
#include "interaction/UndoStack.h"
#include "values/CalendarNames.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TFormDeleter
{
    void operator()(TDRVForm *form) const { TDRVForm::Destroy(form); }
};
using TFormPtr = std::unique_ptr<TFreqModeEdit, TFormDeleter>;

class FreqModeEditTest : public DataSetTest
{
protected:
    // VarIndex counts from 1 and has to name an existing variable, because the pointer from
    // GetVariable is used without a check. The type goes in before the data.
    TFormPtr MakeForm(int VarIndex)
    {
        TFormPtr form(TDRVForm::Create<TFreqModeEdit>());
        form->resize(360, 300);
        form->show();
        const TVexVariable *v = ds.GetVariable(VarIndex);
        form->SetVarType(v->GetVarType());
        form->SetData(*v);
        return form;
    }

    // Row 0 holds the column titles, so reading starts at 1. The first empty value cell ends the
    // list, and a blank row would therefore hide the rows below it.
    static QStringList Rows(const TFreqModeEdit &Form)
    {
        QStringList rows;
        for (int r = 1; r <= Form.SS->GetMaxRows() && !Form.SS->GetData(1, r).isEmpty(); ++r)
            rows << Form.SS->GetData(1, r) + QLatin1Char('/') + Form.SS->GetData(2, r);
        return rows;
    }
};

TEST_F(FreqModeEditTest, FormCarriesItsNamesAndSettingsKey)
{
    AddAngles(QStringLiteral("Dir"), {30});
    TFormPtr form = MakeForm(1);
    EXPECT_EQ(form->SettingsKey, QStringLiteral("TFreqModeEdit"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Frequency Editor"));
    EXPECT_EQ(form->SS->GetData(1, 0), QStringLiteral("Value"));
    EXPECT_EQ(form->SS->GetData(2, 0), QStringLiteral("Frequency"));
    EXPECT_EQ(form->OKBtn->text(), QStringLiteral("&OK"));
    EXPECT_EQ(form->CancelBtn->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(form->Button1->text(), QStringLiteral("Copy"));
    EXPECT_EQ(form->Button2->text(), QStringLiteral("Paste"));
}

// The data editor's path: the table shown, a frequency raised, OK, and the
// frequency item pushed, which writes the values back and adds the cases.
TEST_F(FreqModeEditTest, EditedTableIsWrittenBackThroughTheUndoItem)
{
    AddAngles(QStringLiteral("Dir"), {30, 10, 30, 20, std::nullopt});
    TFormPtr form = MakeForm(1);
    // The missing fifth case gets no row, so the counts add up to 4 and not 5.
    EXPECT_EQ(Rows(*form), (QStringList{"10.000/1", "20.000/1", "30.000/2"}));
    // Cells are addressed by column, then row: this raises the frequency of 30 from 2 to 4, and
    // the total becomes 1 + 1 + 4 = 6.
    form->SS->SetValue(2, 3, QStringLiteral("4"));
    EXPECT_EQ(form->TotalCount(), 6);
    ASSERT_TRUE(form->Accept());
    EXPECT_EQ(form->ModalResult(), mrOk);

    TFakeDataEditor fake(&ds);
    TUndoStack stack;
    stack.Push(std::make_unique<TSSFreqDataEditUndoItem>(fake, -1, 1, 3, form->Table()), false);
    // The form is destroyed before the undo and redo, so the item has to work without it.
    form.reset();
    EXPECT_EQ(Column(1), (QStringList{"10", "20", "30", "30", "30", "30"}));
    stack.Undo(1);
    // Undo brings back the original order and the missing case as well, neither of which can be
    // rebuilt from the sorted table.
    EXPECT_EQ(Column(1), (QStringList{"30", "10", "30", "20", "."}));
    stack.Redo(1);
    EXPECT_EQ(ds.GetCaseCount(), 6);
}

TEST_F(FreqModeEditTest, TotalBeyondTheDataSetLimitKeepsTheFormOpen)
{
    AddAngles(QStringLiteral("Dir"), {30, 10});
    TFormPtr form = MakeForm(1);
    // The largest 32-bit signed value twice gives 4294967294, which only a wider integer can hold,
    // so the sum itself must not overflow before it is compared with the limit.
    form->SS->SetValue(2, 1, QStringLiteral("2147483647"));
    form->SS->SetValue(2, 2, QStringLiteral("2147483647"));
    EXPECT_EQ(form->TotalCount(), 4294967294LL);
    EXPECT_FALSE(form->Accept());
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.ui().messages()[0].text.startsWith(QStringLiteral("Too many cases")));
    EXPECT_EQ(form->ModalResult(), 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FreqModeEditTest, ModalLoopEndsWithTheButtonClicked)
{
    AddAngles(QStringLiteral("Dir"), {30, 10, 30});
    struct Row
    {
        const char *Name;
        QPushButton *TFreqModeEdit::*Button;
        int Result;
        std::size_t Records;
    };
    const Row rows[] = {{"OK", &TFreqModeEdit::OKBtn, mrOk, 2}, {"Cancel", &TFreqModeEdit::CancelBtn, mrCancel, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.Name);
        TFormPtr form = MakeForm(1);
        QPushButton *button = (*form).*(r.Button);
        // ShowModal does not return until the form is closed, so the click is queued first and
        // runs once the modal loop handles events.
        QTimer::singleShot(0, button, [button] { button->click(); });
        EXPECT_EQ(form->ShowModal(), r.Result);
        EXPECT_EQ(form->Table().Records.size(), r.Records);
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(FreqModeEditTest, ClosingTheModalWindowCancels)
{
    AddAngles(QStringLiteral("Dir"), {30});
    TFormPtr form = MakeForm(1);
    TFreqModeEdit *raw = form.get();
    QTimer::singleShot(0, raw, [raw] { raw->close(); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(form->Table().Records.empty());
}

TEST_F(FreqModeEditTest, CancelKeepsNoRecords)
{
    AddAngles(QStringLiteral("Dir"), {30, 10});
    TFormPtr form = MakeForm(1);
    form->Reject();
    EXPECT_EQ(form->ModalResult(), mrCancel);
    EXPECT_TRUE(form->Table().Records.empty());
}

TEST_F(FreqModeEditTest, ValueCellsFollowTheVariableType)
{
    // The program builds the day and month lists of the drop-downs at start.
    BuildCalendarNameLists(formats);
    TVexVariable *days = ds.AddVariable(vtDayOfWeek, QStringLiteral("Day"), -1, -1);
    days->SetAsString(1, QStringLiteral("Friday"));
    days->SetAsString(2, QStringLiteral("Monday"));
    days->SetAsString(3, QStringLiteral("Friday"));
    TVexVariable *when = ds.AddVariable(vtDate, QStringLiteral("When"), -1, -1);
    when->SetAsString(1, QStringLiteral("3/14/2024"));
    when->SetAsString(2, QStringLiteral("3/14/2024"));
    when->SetAsString(3, QStringLiteral("1/2/2020"));
    {
        TFormPtr form = MakeForm(1);
        // GetValue reads the day's number while GetData reads its name. Monday stands above
        // Friday, so the rows follow neither the alphabet nor the order of entry.
        EXPECT_EQ(form->SS->GetValue(1, 1), QStringLiteral("1"));
        EXPECT_EQ(form->SS->GetData(1, 2), QStringLiteral("Friday"));
        ASSERT_TRUE(form->Accept());
        ASSERT_EQ(form->Table().Records.size(), 2u);
        form->Table().StoreData(ds, 1);
        // Monday once and Friday twice expand to Monday, Friday, Friday, so case 1 no longer holds
        // Friday.
        EXPECT_EQ(ds.GetVariable(1)->GetAsString(1), QStringLiteral("Monday"));
        EXPECT_EQ(ds.GetVariable(1)->GetAsString(3), QStringLiteral("Friday"));
    }
    {
        TFormPtr form = MakeForm(2);
        // A date cell holds eight digits, month, day and year, with leading zeros: 1/2/2020
        // becomes 01022020.
        EXPECT_EQ(form->SS->GetValue(1, 1), QStringLiteral("01022020"));
        EXPECT_EQ(form->SS->GetValue(2, 2), QStringLiteral("2"));
        ASSERT_TRUE(form->Accept());
        form->Table().StoreData(ds, 2);
        EXPECT_EQ(ds.GetVariable(2)->GetCellText(1), QStringLiteral("01022020"));
        EXPECT_EQ(ds.GetVariable(2)->GetCellText(3), QStringLiteral("03142024"));
    }
    ClearCalendarNameLists();
}

TEST_F(FreqModeEditTest, LongTablesGrowTheSheet)
{
    TVexVariable *v = ds.AddVariable(vtLinear, QStringLiteral("Len"), -1, -1);
    for (std::int32_t i = 1; i <= 250; ++i)
        v->SetAsFloat(i, i);
    TFormPtr form = MakeForm(1);
    // The 250 values need as many rows below the titles; the check also asks for two to spare.
    EXPECT_GE(form->SS->GetMaxRows(), 252);
    EXPECT_EQ(form->SS->GetValue(1, 250), QStringLiteral("250"));
    EXPECT_EQ(form->SS->GetValue(2, 250), QStringLiteral("1"));
    EXPECT_EQ(form->TotalCount(), 250);
}

TEST_F(FreqModeEditTest, Picture)
{
    AddAngles(QStringLiteral("Dir"), {30, 10, 30, 20, 45, 45, 45});
    TFormPtr form = MakeForm(1);
    const QImage image = form->grab().toImage();
    EXPECT_FALSE(image.isNull());
    QDir().mkpath(QStringLiteral(VEX_TEST_OUTPUT_DIR));
    image.save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/freq_mode_edit.png"));
}

} // namespace
