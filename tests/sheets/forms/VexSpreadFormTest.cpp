/*
 * Checks that the choice to show seconds stays the same in the window's field, its time cells, the
 * stored settings and the saved window state. Dialog tests go through ChooseFormat, which queues
 * the answer and then runs ChangeFormat, while others call the setters or the load and save
 * methods directly. The settings belong to the fixture, so windows made one after another in a
 * test share the stored choice.
 */
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TestVexSheetForm.h"
#include "forms/DataFormatDialog.h"
#include "grid/DRVSpreadDLL.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <memory>

namespace {

const QString Section = SettingsNames::WindowsInfoSection;
// The class name directly followed by the word.
const QString SecondsKey = QStringLiteral("TTestVexFormShowSeconds");

struct TFormDeleter
{
    void operator()(TDRVForm *form) const { TDRVForm::Destroy(form); }
};
using TFormPtr = std::unique_ptr<TTestVexForm, TFormDeleter>;

class VexSpreadFormTest : public ::testing::Test
{
protected:
    TFormPtr MakeForm()
    {
        TFormPtr form(TDRVForm::Create<TTestVexForm>());
        form->resize(520, 320);
        return form;
    }

    // Runs ChangeFormat and answers its dialog with the decimals and the
    // seconds choice; reports what the dialog showed first.
    static void ChooseFormat(TTestVexForm &form, int decimals, bool seconds, int &shownDecimals, bool &shownSeconds)
    {
        // Capturing by reference works because ChangeFormat returns only after the dialog has
        // closed, so the arguments are still alive when this runs inside the dialog's event loop.
        QTimer::singleShot(0, &form, [&] {
            auto *dialog = form.findChild<TDataFormat *>();
            ASSERT_NE(dialog, nullptr);
            shownDecimals = dialog->DecimalEdit->value();
            shownSeconds = dialog->InclSeconds->isChecked();
            dialog->DecimalEdit->setValue(decimals);
            dialog->InclSeconds->setChecked(seconds);
            dialog->OKBtn()->click();
        });
        // Never left waiting on the dialog.
        QTimer::singleShot(2000, &form, [&] {
            // This can fire after ChooseFormat has returned, so it uses nothing but the window,
            // which is also the timer's context and takes the timer with it when destroyed.
            for (auto *dialog : form.findChildren<TDataFormat *>())
                if (dialog->isVisible())
                    dialog->reject();
        });
        form.ChangeFormat();
    }

    bool StoredSeconds() const { return settings.store().ReadBool(Section, SecondsKey, false); }

    TScopedAppSettings settings;
    TScriptedHost host;
};

} // namespace

// "Include seconds in time" and 2 decimals chosen in one dialog are one undo
// step: undo restores both, in the window, its time cells and the settings.
TEST_F(VexSpreadFormTest, SecondsAndDecimalsAreOneUndoStepAndSettingsFollow)
{
    TFormPtr form = MakeForm();
    form->show();
    form->Sheet->SetValue(2, 1, QStringLiteral("3.14159"));
    // The digits stand for 13:45:09. Without seconds the cell shows 13:45, but the seconds are
    // kept and appear once the choice changes.
    form->Sheet->SetValue(3, 1, QStringLiteral("134509"));
    EXPECT_EQ(form->Sheet->GetData(3, 1), QStringLiteral("13:45"));
    // Both start at values the checks reject, so a dialog that was never reached makes the test
    // fail.
    int shownDecimals = -1;
    bool shownSeconds = true;

    ChooseFormat(*form, 2, true, shownDecimals, shownSeconds);
    EXPECT_EQ(shownDecimals, 3);
    EXPECT_FALSE(shownSeconds);
    EXPECT_TRUE(form->ShowSeconds);
    EXPECT_EQ(form->Decimals, 2);
    EXPECT_TRUE(StoredSeconds());
    EXPECT_EQ(settings.store().ReadInteger(Section, QStringLiteral("TTestVexForm_Deci"), 0), 2);
    EXPECT_TRUE(form->Sheet->GetCellType(3, 1).ShowSeconds);
    EXPECT_EQ(form->Sheet->GetData(3, 1), QStringLiteral("13:45:09"));
    EXPECT_EQ(form->Sheet->GetData(2, 1), QStringLiteral("3.14"));
    // The dialog changed two things, yet a single undo has to take both back.
    EXPECT_EQ(form->UndoStack()->Count(), 1);

    form->Undo();
    EXPECT_FALSE(form->ShowSeconds);
    EXPECT_EQ(form->Decimals, 3);
    EXPECT_FALSE(StoredSeconds());
    EXPECT_EQ(settings.store().ReadInteger(Section, QStringLiteral("TTestVexForm_Deci"), 0), 3);
    // Time cells of a window without seconds.
    EXPECT_FALSE(form->Sheet->GetCellType(3, 1).ShowSeconds);
    EXPECT_EQ(form->Sheet->GetData(3, 1), QStringLiteral("13:45"));
    EXPECT_EQ(form->Sheet->GetData(2, 1), QStringLiteral("3.142"));

    form->Redo();
    EXPECT_TRUE(form->ShowSeconds);
    EXPECT_EQ(form->Decimals, 2);
    EXPECT_TRUE(StoredSeconds());
}

TEST_F(VexSpreadFormTest, NewWindowStartsWithTheClassesStoredSecondsChoice)
{
    {
        // The inner block destroys the first window before the second is made, so the choice can
        // only pass through the settings.
        TFormPtr first = MakeForm();
        EXPECT_FALSE(first->ShowSeconds);
        first->SetShowSeconds(true);
    }
    TFormPtr second = MakeForm();
    EXPECT_TRUE(second->ShowSeconds);
    // The time column already has its type here, because creating the window runs
    // UpdateCellFormats.
    EXPECT_TRUE(second->Sheet->GetCellType(3, 1).ShowSeconds);
    second->SetShowSeconds(false);
    // The second window is still open while this temporary one is made, so the setter must store
    // the choice at once and not when its window closes.
    EXPECT_FALSE(MakeForm()->ShowSeconds);
}

// The window state block is the sheet window's block followed by one byte.
TEST_F(VexSpreadFormTest, DesktopBlockEndsWithTheSecondsByte)
{
    const struct
    {
        const char *name;
        bool seconds;
        QByteArray tail;
    } cases[] = {
        // tests/oracle/desktop_block_tails.py: struct.pack("<B", 1)
        {"with seconds", true, QByteArray::fromHex("01")},
        // tests/oracle/desktop_block_tails.py: struct.pack("<B", 0)
        {"without seconds", false, QByteArray::fromHex("00")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFormPtr form = MakeForm();
        // Sets the field alone, since saving the state is expected to read it directly.
        form->ShowSeconds = c.seconds;
        QBuffer base;
        base.open(QIODevice::WriteOnly);
        // The qualified call bypasses the override and writes the block without the seconds byte,
        // which gives the exact prefix to compare with.
        form->TSpreadForm::SaveToDesktop(base);
        QBuffer block;
        block.open(QIODevice::ReadWrite);
        form->SaveToDesktop(block);
        EXPECT_EQ(block.data(), base.data() + c.tail);

        TFormPtr other = MakeForm();
        // Starts from the opposite choice, so loading has to change it to pass.
        other->ShowSeconds = !c.seconds;
        block.seek(0);
        other->LoadFromDesktop(block, 7);
        EXPECT_EQ(other->ShowSeconds, c.seconds);
        EXPECT_TRUE(block.atEnd());
    }
}

TEST_F(VexSpreadFormTest, LoadSettingsReadsTheStoredChoice)
{
    TFormPtr form = MakeForm();
    // Stored after the window was made, so only LoadSettings can bring it in. Below, the field is
    // changed directly and SaveSettings has to write it.
    settings.store().WriteBool(Section, SecondsKey, true);
    form->LoadSettings();
    EXPECT_TRUE(form->ShowSeconds);
    form->ShowSeconds = false;
    form->SaveSettings();
    EXPECT_FALSE(StoredSeconds());
}

TEST_F(VexSpreadFormTest, SettersTypeCellsAndSkipANullSheet)
{
    TFormPtr form = MakeForm();
    // Set before the cells are typed, because the angle cells take their decimals from the window
    // at that moment.
    form->Decimals = 1;
    TDRVSpreadDLL *sheet = form->Sheet;
    form->SetAngleCells(sheet, 1, 1, 1, 5, 360);
    form->SetVarTypeCell(sheet, 2, 1);
    form->SetDateCell(sheet, 4, 1);
    form->SetWeekCells(sheet, 4, 2, 4, 3);
    // The last cell of the block from (1, 1) to (1, 5), which shows that the type reaches its far
    // end.
    EXPECT_EQ(sheet->GetCellType(1, 5).Kind, TCellKind::Number);
    EXPECT_EQ(sheet->GetCellType(1, 5).Decimals, 1);
    EXPECT_DOUBLE_EQ(sheet->GetCellType(1, 5).Max, 360);
    EXPECT_EQ(sheet->GetCellType(2, 1).Items.size(), 15);
    EXPECT_EQ(sheet->GetCellType(4, 1).Kind, TCellKind::Date);
    EXPECT_EQ(sheet->GetCellType(4, 3).Kind, TCellKind::Integer);
    // Nothing to check afterwards: the setters pass by returning without touching the missing
    // sheet.
    form->SetTimeCell(nullptr, 1, 1);
    form->SetCompassCells(nullptr, 1, 1, 2, 2);
}
