/*
 * Drives the data dialogs the way a user would: a test fills the shared data set, builds a dialog
 * and hands RunDialog a lambda that checks and clicks widgets while the dialog is modal. What the
 * user sees is checked inside that lambda; the result code, the getters and the kept settings are
 * checked after exec has returned. A lambda that ends with the dialog still open makes RunDialog
 * press Cancel, and that is how the cancel paths are tested. Variables are added before the dialog
 * is constructed. Variable numbers count from 1 while combo and list rows count from 0, so the two
 * often differ by one.
 */
#include "dialogs/ChangeLayoutDialog.h"
#include "dialogs/ChangeVarTypeDialog.h"
#include "dialogs/ConvertXYDialog.h"
#include "dialogs/DataGroupedDialog.h"
#include "dialogs/DataGroupedPrompts.h"
#include "dialogs/DataTransformDialog.h"
#include "dialogs/DefineVectPairDialog.h"
#include "dialogs/FillDialog.h"
#include "dialogs/InsDelRowColDialog.h"
#include "dialogs/RadioGroup.h"
#include "dialogs/SortDialog.h"
#include "dialogs/TimeZoneDialog.h"

#include "cycles/TimeZoneList.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "variables/VexCircular.h"
#include "variables/VexLunar.h"

#include "DialogTestData.h"
#include "RunDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>

namespace {

// The base fixture supplies the settings, the host with its recorded messages and queued answers,
// the data set and Add; this class adds a way to look at the settings file itself.
class DataDialogsTest : public DialogDataTest
{
protected:
    // Reads through a separate QSettings object, so a check covers what reached the file and not
    // what the store holds in memory. A key that was never written comes back as an empty string,
    // which the cancel tests rely on.
    QString Stored(const QString &section, const QString &name)
    {
        // The flush has to come before the read, or pending writes could be missing from the file.
        settings.store().UpdateFile();
        QSettings file(settings.filePath(), QSettings::IniFormat);
        return file.value(section + "/" + name).toString();
    }
};

TEST_F(DataDialogsTest, InsertDeleteDialogHandsBackItsChoiceAndKeepsTheCount)
{
    // The flag picks the mode: true deletes, false inserts. The modes differ in titles and in Tag
    // (206 against 207) but share one settings section, so a count kept by one opens in the other.
    TInsDelRowColDlg dialog(true);
    EXPECT_EQ(dialog.windowTitle(), "Delete Rows/Columns");
    EXPECT_EQ(dialog.InsertType->title(), "Delete");
    EXPECT_EQ(dialog.SpinLabel->text(), "Number to Delete:");
    EXPECT_EQ(dialog.Tag(), 206);
    // The defaults are checked before anything is changed: rows, not at the end, a count of 1.
    // Item 1 of the two radio groups then means columns and at the end.
    const int result = RunDialog(dialog, [&] {
        EXPECT_FALSE(dialog.IsColumns());
        EXPECT_FALSE(dialog.AtEnd());
        EXPECT_EQ(dialog.Count(), 1);
        dialog.InsertType->SetItemIndex(1);
        dialog.InsertWhere->SetItemIndex(1);
        dialog.NumAdd->setValue(5);
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(dialog.IsColumns());
    EXPECT_TRUE(dialog.AtEnd());
    EXPECT_EQ(dialog.Count(), 5);
    EXPECT_EQ(Stored("InsDelRowColDlg", "NumAdd_Value"), "5");

    // The next one opens with the kept count; Cancel writes nothing.
    TInsDelRowColDlg insert(false);
    EXPECT_EQ(insert.windowTitle(), "Insert Rows/Columns");
    EXPECT_EQ(insert.Tag(), 207);
    // This lambda never presses OK, so RunDialog cancels. The 9 typed here must be dropped and the
    // file must still hold the 5 from the accepted dialog.
    RunDialog(insert, [&] {
        EXPECT_EQ(insert.NumAdd->value(), 5);
        insert.NumAdd->setValue(9);
    });
    EXPECT_EQ(Stored("InsDelRowColDlg", "NumAdd_Value"), "5");
}

TEST_F(DataDialogsTest, FillDialogKeepsPresetRowsOf32767)
{
    Add(vtAngles, "Wind");
    Add(vtLabel, "Site");
    // A kept count of 40 that the preset below has to override; without it the test could not tell
    // a preset from a default.
    settings.store().WriteInteger("FillDialog", "NumRows_Value", 40);
    TFillDialog dialog;
    // Variable 2 is "Site", which sits in row 1 of the combo.
    dialog.SetVarIndex(2);
    dialog.PresetStartRow(32767);
    dialog.PresetNumRows(32767);
    const int result = RunDialog(dialog, [&] {
        EXPECT_EQ(dialog.FillVar->currentText(), "Site");
        EXPECT_EQ(dialog.StartRow->value(), 32767);
        EXPECT_EQ(dialog.NumRows->value(), 32767);
        // A label variable takes identical and stepped fills only.
        EXPECT_FALSE(dialog.FillRand->isEnabled());
        EXPECT_FALSE(dialog.FillVMRand->isEnabled());
        EXPECT_FALSE(dialog.FillDate->isEnabled());
        EXPECT_TRUE(dialog.FillIdent->isChecked());
        // An empty value keeps the dialog open with the must-enter message.
        dialog.OKBtn()->click();
        EXPECT_TRUE(dialog.isVisible());
        // An ASSERT that fails in here leaves only the lambda. The dialog is then still open and
        // gets cancelled, so the result check after RunDialog fails too and the test stops there.
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text, "You must enter a starting value in the 'Value' box");
        dialog.StartVal->setText("North site");
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    const TFillDataParams &p = dialog.Params();
    EXPECT_EQ(p.VarIndex, 2);
    EXPECT_EQ(p.StartRow, 32767);
    EXPECT_EQ(p.NumRows, 32767);
    // The last row is inclusive: 32767 + 32767 - 1 = 65533. That is beyond a signed 16-bit number,
    // so row arithmetic must be done in a wider type.
    EXPECT_EQ(p.EndRow, 65533);
    EXPECT_EQ(p.FillMode, fmIdentical);
    EXPECT_EQ(p.StartValue, "North site");
    // An identical fill reports an increment of "0", although choosing that fill blanks the
    // increment box, as the next test shows.
    EXPECT_EQ(p.Increment, "0");
    EXPECT_EQ(Stored("FillDialog", "StartRow_Value"), "32767");
    EXPECT_EQ(Stored("FillDialog", "NumRows_Value"), "32767");
    // Each radio button is kept under its own key, so the unchosen one has to be written as "0" as
    // well.
    EXPECT_EQ(Stored("FillDialog", "FillIdent_Checked"), "1");
    EXPECT_EQ(Stored("FillDialog", "FillRand_Checked"), "0");
}

TEST_F(DataDialogsTest, FillDialogFollowsTheVariableAndTheFillType)
{
    Add(vtCircProport, "Share", {0.1, 0.2, 0.3});
    Add(vtLabel, "Site");
    Add(vtDate, "Day", {45000, 45001, 45002});
    settings.store().WriteInteger("FillDialog", "NumRows_Value", 40);
    // A kept fill type is restored only if the variable first shown can take it. "Share" is
    // circular, so the von Mises choice stands.
    settings.store().WriteInteger("FillDialog", "FillVMRand_Checked", 1);
    TFillDialog dialog;
    const int result = RunDialog(dialog, [&] {
        EXPECT_EQ(dialog.StartRow->value(), 1);
        EXPECT_EQ(dialog.NumRows->value(), 40);
        // The kept von Mises choice, with its labels.
        EXPECT_TRUE(dialog.FillVMRand->isChecked());
        EXPECT_EQ(dialog.StartLab->text(), "Mean:");
        EXPECT_EQ(dialog.IncrLab->text(), "Concentration:");
        EXPECT_FALSE(dialog.DateFill->isEnabled());
        // Changing the fill type relabels the value box and proposes an increment: 0.1 for this
        // proportion variable, and 1 further down for the date fill.
        dialog.FillIncr->click();
        EXPECT_EQ(dialog.StartLab->text(), "Start Val&ue:");
        EXPECT_EQ(dialog.IncrVal->text(), "0.1");
        dialog.FillIdent->click();
        EXPECT_FALSE(dialog.IncrVal->isEnabled());
        EXPECT_FALSE(dialog.IncrLab->isEnabled());
        EXPECT_EQ(dialog.IncrVal->text(), "");
        // A label variable drops the random choice.
        dialog.FillRand->click();
        // Row 1 is "Site". The random fill was clicked just before so that there is a choice to
        // lose; the dialog has to fall back to the identical fill rather than leave a disabled
        // button checked.
        dialog.FillVar->setCurrentIndex(1);
        EXPECT_TRUE(dialog.FillIdent->isChecked());
        EXPECT_FALSE(dialog.FillRand->isEnabled());
        // A date variable offers the date fill and its group.
        dialog.FillVar->setCurrentIndex(2);
        EXPECT_TRUE(dialog.FillDate->isEnabled());
        EXPECT_FALSE(dialog.FillVMRand->isEnabled());
        dialog.FillDate->click();
        EXPECT_TRUE(dialog.DateFill->isEnabled());
        EXPECT_EQ(dialog.IncrVal->text(), "1");
        // Item 3 of the date group is the month step, which comes back below as fmMonth. The group
        // has no fill mode of its own to report until FillDate is chosen.
        dialog.DateFill->SetItemIndex(3);
        dialog.StartVal->setText("1/31/2025");
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.Params().FillMode, fmMonth);
    // Combo row 2 is variable 3. The end row is 1 + 40 - 1 = 40, from the default start row and
    // the kept count.
    EXPECT_EQ(dialog.Params().VarIndex, 3);
    EXPECT_EQ(dialog.Params().Increment, "1");
    EXPECT_EQ(dialog.Params().EndRow, 40);
    EXPECT_EQ(Stored("FillDialog", "FillDate_Checked"), "1");
    EXPECT_EQ(Stored("FillDialog", "DateFill_ItemIndex"), "3");
    // The date text was accepted at the first OK, without a must-enter or other message.
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(DataDialogsTest, FillDialogCancelWritesNothing)
{
    Add(vtAngles, "Wind");
    TFillDialog dialog;
    // Neither a preset from the caller nor a click by the user may reach the settings when the
    // dialog is cancelled.
    dialog.PresetNumRows(7);
    const int result = RunDialog(dialog, [&] {
        dialog.FillIncr->click();
        dialog.StartVal->setText("10");
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // Empty means that the key does not exist; a written count would read "7".
    EXPECT_EQ(Stored("FillDialog", "NumRows_Value"), "");
    EXPECT_EQ(Stored("FillDialog", "FillIncr_Checked"), "");
}

TEST_F(DataDialogsTest, SortDialogOffersNoneAsSecondVariable)
{
    Add(vtAngles, "Wind");
    Add(vtLinear, "Speed");
    TSortDialog dialog;
    dialog.SetVarIndex(2);
    const int result = RunDialog(dialog, [&] {
        EXPECT_EQ(dialog.cbSortVar1->currentText(), "Speed");
        EXPECT_EQ(dialog.cbSortVar2->currentText(), "None");
        // Three rows: "None" and the two variables. The extra first row shifts this list by one
        // against the first combo, so row 1 is "Wind" here but "Speed" there.
        EXPECT_EQ(dialog.cbSortVar2->count(), 3);
        dialog.cbSortVar2->setCurrentIndex(1);
        dialog.Reverse2->click();
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // The first combo's row needs one added to give the variable number, while the second combo's
    // row already is that number because "None" takes row 0.
    EXPECT_EQ(dialog.FirstVar(), 2);
    EXPECT_EQ(dialog.SecondVar(), 1);
    EXPECT_FALSE(dialog.Reversed1());
    EXPECT_TRUE(dialog.Reversed2());
}

TEST_F(DataDialogsTest, TypeDialogShowsLunarZonesAsSignedHours)
{
    auto *west = dynamic_cast<TVexLunar *>(Add(vtLunar, "West", {45000, 45001, 45002}));
    auto *east = dynamic_cast<TVexLunar *>(Add(vtLunar, "East", {45000, 45001, 45002}));
    // Zones are held in minutes, positive to the east, and shown in hours with a sign: -300 / 60
    // is "-5" and 330 / 60 is "+5.5".
    west->SetTimeZone(-300);
    east->SetTimeZone(330);
    TChangeVarType dialog;
    // Stands in for the time zone dialog, so the button opens no second modal window. It answers
    // in minutes: 765 / 60 gives the "+12.75" expected after the click.
    dialog.ChooseZone = [] { return std::optional<int>(765); };
    const int result = RunDialog(dialog, [&] {
        EXPECT_EQ(dialog.TZEdit->text(), "-5");
        EXPECT_TRUE(dialog.TZEdit->isEnabled());
        dialog.ChVar->setCurrentIndex(1);
        EXPECT_EQ(dialog.TZEdit->text(), "+5.5");
        // The edit's validation refuses 14 hours.
        QString fourteen = QStringLiteral("14");
        // The validator takes both text and cursor position by reference, so they must be
        // variables. Position 2 is the end of the two digits.
        int pos = 2;
        EXPECT_EQ(dialog.TZEdit->validator()->validate(fourteen, pos), QValidator::Invalid);
        QString thirteen = QStringLiteral("13");
        EXPECT_EQ(dialog.TZEdit->validator()->validate(thirteen, pos), QValidator::Acceptable);
        dialog.TZButton->click();
        EXPECT_EQ(dialog.TZEdit->text(), "+12.75");
        // The radio items follow the numbering of the variable types, which starts at 1, so a
        // type's item is its number minus one.
        dialog.BasicVarType->SetItemIndex(vtDate - 1);
        EXPECT_FALSE(dialog.TZEdit->isEnabled());
        EXPECT_FALSE(dialog.TZLabel->isEnabled());
        EXPECT_FALSE(dialog.DataGrouped->isEnabled());
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // Starts as the opposite of the expected answer, so the check proves that GetNewType sets it.
    bool changed = false;
    EXPECT_EQ(dialog.GetNewType(changed), vtDate);
    EXPECT_TRUE(changed);
    EXPECT_EQ(dialog.VarIndex(), 2);
    // The zone picked for the lunar variable is still reported after the switch to a date type has
    // disabled its edit.
    EXPECT_EQ(dialog.TimeZoneMinutes(), 765);
}

TEST_F(DataDialogsTest, TypeDialogGroupingFollowsTheVariable)
{
    // The width has to be set before the dialog is built, since the dialog opens showing the
    // variable's present grouping.
    dynamic_cast<TVexCircular *>(Add(vtAngles, "Wind"))->SetGroupWidth(30);
    Add(vtLinear, "Speed");
    TChangeVarType dialog;
    RunDialog(dialog, [&] {
        EXPECT_EQ(dialog.BasicVarType->ItemIndex(), vtAngles - 1);
        EXPECT_TRUE(dialog.DataGrouped->isChecked());
        EXPECT_TRUE(dialog.GrpWidth->isEnabled());
        EXPECT_EQ(dialog.GrpWidth->value(), 30);
        // Unticking shows 0 and ticking again brings back the variable's own 30. A spin box clamps
        // to its range, so the minimum of 10 seen while ticked must be lowered for the 0 to
        // appear.
        dialog.DataGrouped->click();
        EXPECT_FALSE(dialog.GrpWidth->isEnabled());
        EXPECT_EQ(dialog.GrpWidth->value(), 0);
        dialog.DataGrouped->click();
        EXPECT_EQ(dialog.GrpWidth->value(), 30);
        EXPECT_EQ(dialog.GrpWidth->minimum(), 10);
        // A linear variable cannot be grouped, so the tick box and the width, with its label, must
        // all go grey, not just lose their values.
        dialog.ChVar->setCurrentIndex(1);
        EXPECT_EQ(dialog.BasicVarType->ItemIndex(), vtLinear - 1);
        EXPECT_FALSE(dialog.DataGrouped->isChecked());
        EXPECT_FALSE(dialog.DataGrouped->isEnabled());
        EXPECT_FALSE(dialog.GrpWidth->isEnabled());
        EXPECT_FALSE(dialog.GroupsLabel->isEnabled());
        // Starts as true, so a result of false has to come from GetNewType finding the type
        // unaltered.
        bool changed = true;
        dialog.GetNewType(changed);
        EXPECT_FALSE(changed);
    });
}

TEST_F(DataDialogsTest, TimeZoneDialogOpensOnThePreferredZone)
{
    // The zone list is global, so the old one is held and put back at the end for later tests. The
    // last field counts minutes west of UTC: 300 for UTC-05:00 and -330 for UTC+05:30.
    auto previous = SetTimeZoneList(std::make_unique<TDRVTimeZoneList>(std::vector<TTimeZoneItem>{
        {"(UTC-05:00) Eastern", "", 300}, {"(UTC) Coordinated Universal Time", "", 0},
        {"(UTC+05:30) Kolkata", "", -330}}));
    // The preference holds a row of the list; row 2 is the Kolkata entry.
    settings.store().WriteInteger(SettingsNames::PreferencesSection, PrefNames::TimeZoneCombo, 2);
    TTimeZoneDlg dialog;
    const int result = RunDialog(dialog, [&] {
        EXPECT_EQ(dialog.TimeZoneCombo->count(), 3);
        EXPECT_EQ(dialog.ChosenIndex(), 2);
        dialog.TimeZoneCombo->setCurrentRow(0);
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // The sign is turned round on the way out: row 0 is stored as 300 west and answered as -300,
    // the east-positive form that SetTimeZone takes.
    EXPECT_EQ(dialog.ChosenUTCOffset(), -300);
    SetTimeZoneList(std::move(previous));
}

TEST_F(DataDialogsTest, GroupedDataDialogAnswersTheBlankRowRemoval)
{
    // Ten values that are all multiples of 45, with repeats, so the data look grouped and 45 is
    // the width the dialog should propose.
    auto *wind = dynamic_cast<TVexCircular *>(Add(vtAngles, "Wind", {0, 45, 90, 135, 180, 225, 270, 315, 45, 90}));
    TDataGroupedPrompts prompts;
    QString question;
    double preset = 0;
    // Replaces the step that shows the dialog. The text and the proposed width are copied out
    // because the dialog belongs to the caller and is not reachable once RemoveBlankRows has
    // returned.
    prompts.Execute = [&](TDataGroupedDlg &dialog) {
        return RunDialog(dialog, [&] {
            question = dialog.Label1->text();
            preset = dialog.GrpWidth->value();
            EXPECT_TRUE(dialog.Grouped->isChecked());
            dialog.GrpWidth->setValue(22.5);
            dialog.OKBtn()->click();
        });
    };
    // Removing blank rows is what raises the grouping question; the data set reaches the dialog
    // through the prompts object, which installs itself when constructed.
    ds.RemoveBlankRows();
    EXPECT_TRUE(question.startsWith("The data in variable \"Wind\" appear to be grouped (i.e. only certain values"));
    EXPECT_TRUE(question.endsWith("(NB: for time variables, one hour equals 15 degrees)"));
    EXPECT_EQ(preset, 45);
    // The user's 22.5 must win over the proposed 45.
    EXPECT_EQ(wind->GetGroupWidth(), 22.5);
    EXPECT_TRUE(wind->GetGroupingConfirmed());
}

// The question shows whole at the size the dialog is shown at: the label is
// as high as its wrapped text needs at its width, and lies inside the dialog.
TEST_F(DataDialogsTest, GroupedDataQuestionShowsWhole)
{
    // A short name and a long one, since the name is part of the question and a longer text wraps
    // onto more lines. A fixed label height could pass with the first and cut off the second.
    const char *const names[] = {"Wind", "Wind direction at the northern coastal monitoring station"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        TDataGroupedDlg dialog;
        dialog.SetVariableName(QString::fromLatin1(name));
        int height = 0;
        int needed = 0;
        QRect label;
        QRect client;
        RunDialog(dialog, [&] {
            // Lets pending layout work finish, so the sizes measured below are those of the dialog
            // as shown.
            QApplication::processEvents();
            height = dialog.Label1->height();
            needed = dialog.Label1->heightForWidth(dialog.Label1->width());
            // The label's position is relative to its parent widget, so it is mapped into the
            // dialog's coordinates before being compared with the dialog's rectangle.
            label = QRect(dialog.Label1->mapTo(&dialog, QPoint(0, 0)), dialog.Label1->size());
            client = dialog.rect();
            // The length of the name goes into the file name, so the two pictures do not overwrite
            // each other.
            dialog.grab().save(GrabFolder() + "/DataGroupedDlg-question-" + QString::number(int(strlen(name))) + ".png");
        });
        EXPECT_GE(height, needed);
        EXPECT_TRUE(client.contains(label)) << label.top() << ".." << label.bottom();
    }
}

TEST_F(DataDialogsTest, GroupedDataDialogCancelLeavesTheGroupingUnconfirmed)
{
    auto *wind = dynamic_cast<TVexCircular *>(Add(vtAngles, "Wind", {0, 45, 90, 135, 180, 225, 270, 315, 45, 90}));
    TDataGroupedPrompts prompts;
    // The empty action leaves the dialog open, so RunDialog cancels it. Cancel must not be taken
    // as confirming the proposed width: the width stays 0 and the question stays open.
    prompts.Execute = [&](TDataGroupedDlg &dialog) { return RunDialog(dialog, [] {}); };
    ds.RemoveBlankRows();
    EXPECT_EQ(wind->GetGroupWidth(), 0);
    EXPECT_FALSE(wind->GetGroupingConfirmed());
}

TEST_F(DataDialogsTest, GroupedDataPromptsPassTheSaveChooserOn)
{
    struct TSavePrompts final : TDataSetPrompts
    {
        TGroupedDataReply AskGrouping(const TGroupedDataRequest &) override { return {}; }
        QString ChooseSaveFile(const TSaveFileRequest &) override { return QStringLiteral("/tmp/chosen.vex"); }
    } save;
    // Put in place first, so that the grouped prompts below have a predecessor to pass the save
    // request to. The pointer returned is the one to restore at the end.
    TDataSetPrompts *previous = InstallDataSetPrompts(&save);
    {
        // The scope matters: the constructor makes this object the current prompts and the
        // destructor has to bring back the ones it replaced, which is checked after the brace.
        TDataGroupedPrompts prompts;
        EXPECT_EQ(&DataSetPrompts(), &prompts);
        EXPECT_EQ(DataSetPrompts().ChooseSaveFile({}), "/tmp/chosen.vex");
    }
    EXPECT_EQ(&DataSetPrompts(), &save);
    // The local prompts object is about to go out of scope, so the global pointer must stop
    // referring to it.
    InstallDataSetPrompts(previous);
}

TEST_F(DataDialogsTest, LayoutDialogPreselectsSeparateForSubgroupedData)
{
    Add(vtSubgroup, "Group");
    Add(vtAngles, "A");
    Add(vtAngles, "B");
    TChangeLayoutDlg dialog;
    const int result = RunDialog(dialog, [&] {
        // A subgroup column with raw angles leaves two ways open here: splitting the groups into
        // columns, which is preselected, or counting frequencies. The opposite direction of each
        // is disabled.
        EXPECT_TRUE(dialog.Unconsol->isChecked());
        EXPECT_FALSE(dialog.Consol->isEnabled());
        EXPECT_TRUE(dialog.RawToFreq->isEnabled());
        EXPECT_FALSE(dialog.FreqToRaw->isEnabled());
        // The description is HTML, so the format is set outright and the list tags are not shown
        // as plain text.
        EXPECT_EQ(dialog.FuncDesc->textFormat(), Qt::RichText);
        EXPECT_TRUE(dialog.FuncDesc->text().contains("<LI>Sets of observations (raw data) in separate columns</LI>"));
        dialog.RawToFreq->click();
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), TLayoutChoice::RawToFrequency);
}

TEST_F(DataDialogsTest, ConvertXYDialogAsksBeforeTakingOneVariableTwice)
{
    // Four linear variables fill the four boxes in order. The time variable added after them must
    // not be offered, hence the count of 4 below.
    for (const char *name : {"X1", "Y1", "X2", "Y2"})
        Add(vtLinear, name);
    Add(vtTime, "Clock", {0.1, 0.2, 0.3});
    TConvertXYDialog dialog;
    // Answers are used in the order queued: No for the first press of OK, Yes for the second. They
    // must be queued before the dialog runs.
    host.ui().queueAnswer(mrNo);
    host.ui().queueAnswer(mrYes);
    const int result = RunDialog(dialog, [&] {
        EXPECT_EQ(dialog.BeginX->count(), 4);
        EXPECT_EQ(dialog.BeginX->currentText(), "X1");
        EXPECT_EQ(dialog.BeginY->currentText(), "Y1");
        EXPECT_EQ(dialog.EndX->currentText(), "X2");
        EXPECT_EQ(dialog.EndY->currentText(), "Y2");
        // Row 1 is "Y1", already taken as Start Y. The first OK asks, gets No and keeps the dialog
        // open; the second asks again, gets Yes and accepts, which makes two messages.
        dialog.EndY->setCurrentIndex(1);
        dialog.OKBtn()->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(host.ui().messages().size(), 2);
    EXPECT_EQ(host.ui().messages()[0].text,
              "The variable Y1 has been selected for both Start Y and End Y. Is this OK?");
    const auto chosen = dialog.Chosen();
    // The order is start X, start Y, end X, end Y, so entries 1 and 3 are the two Y choices and
    // hold the same variable.
    EXPECT_EQ(chosen[1], chosen[3]);
    EXPECT_EQ(chosen[0]->GetName(), "X1");
}

TEST_F(DataDialogsTest, VectorPairDialogMovesTheCircularVariable)
{
    Add(vtAngles, "Wind");
    Add(vtLinear, "Speed");
    TDefineVectPairDialog dialog;
    const int result = RunDialog(dialog, [&] {
        EXPECT_TRUE(dialog.AddBtn->isEnabled());
        EXPECT_FALSE(dialog.RemoveBtn->isEnabled());
        // Adding a pair takes the circular variable out of its list but leaves the linear one, so
        // a length can serve more than one pair. With no angle left, Add is disabled.
        dialog.AddBtn->click();
        EXPECT_EQ(dialog.Angle->count(), 0);
        EXPECT_EQ(dialog.Length->count(), 1);
        ASSERT_EQ(dialog.ListBox1->count(), 1);
        EXPECT_EQ(dialog.ListBox1->item(0)->text(), "Wind & Speed");
        EXPECT_FALSE(dialog.AddBtn->isEnabled());
        dialog.ListBox1->setCurrentRow(0);
        EXPECT_TRUE(dialog.RemoveBtn->isEnabled());
        // Removing a pair gives the angle back to its list; adding it again afterwards shows that
        // the round trip leaves the dialog usable.
        dialog.RemoveBtn->click();
        EXPECT_EQ(dialog.Angle->currentText(), "Wind");
        EXPECT_EQ(dialog.ListBox1->count(), 0);
        dialog.AddBtn->click();
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(dialog.Pairs().size(), 1u);
    EXPECT_EQ(dialog.Pairs()[0].Angle->GetName(), "Wind");
}

TEST_F(DataDialogsTest, TransformDialogLeavesAxialDataOnlyRadians)
{
    Add(vtAxial, "Axis");
    Add(vtLinear, "Length");
    Add(vtTime, "Clock", {0.1, 0.2, 0.3});
    TDataTransformDialog dialog;
    dialog.SetVarIndex(2);
    const int result = RunDialog(dialog, [&] {
        // Three rows although one of the three variables is left out: row 0 is no single variable,
        // row 1 is "Axis" and row 2 is "Length". "Clock" is not offered.
        EXPECT_EQ(dialog.ChVar->count(), 3);
        EXPECT_EQ(dialog.ChVar->currentText(), "Length");
        EXPECT_TRUE(dialog.Log10->isChecked());
        dialog.ChVar->setCurrentIndex(1);
        // Log10 was checked a moment ago and is not allowed for axial data, so the choice itself
        // has to move to Radians before the others are disabled.
        EXPECT_TRUE(dialog.Radians->isChecked());
        EXPECT_TRUE(dialog.Radians->isEnabled());
        for (QWidget *w : std::initializer_list<QWidget *>{dialog.Log10, dialog.Loge, dialog.Standard, dialog.Sqrt,
                                                           dialog.Log1})
            EXPECT_FALSE(w->isEnabled());
        // Row 0 opens the other transforms again, even though an axial variable is in the data
        // set.
        dialog.ChVar->setCurrentIndex(0);
        EXPECT_TRUE(dialog.Sqrt->isEnabled());
        dialog.Sqrt->click();
        dialog.Log1->click();
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    // The last click counts: Log1 replaces Sqrt and is reported as 5. Row 0 is reported as
    // variable -1.
    EXPECT_EQ(dialog.GetTransformKind(), 5);
    EXPECT_EQ(dialog.GetVariableIndex(), -1);
    EXPECT_EQ(Stored("DataTransformDialog", "Log1_Checked"), "1");
}

// Every data dialog, shown on the open data set; each is cancelled once up,
// and with Grab its picture is kept for a person to look at
// (test-output/dialog-grabs).
void OpenEveryDialog(bool Grab)
{
    // All the dialogs are built before the first is shown, so they read the same data set and
    // settings.
    TInsDelRowColDlg insert(false);
    TFillDialog fill;
    TSortDialog sort;
    TChangeVarType type;
    TTimeZoneDlg zones;
    TDataGroupedDlg grouped;
    grouped.SetVariableName("Wind");
    TChangeLayoutDlg layout;
    TConvertXYDialog xy;
    TDefineVectPairDialog pairs;
    TDataTransformDialog transform;
    // The base-class pointer lets one loop run them all; the name labels a failure and becomes the
    // picture's file name.
    const std::pair<const char *, TBaseButtonDialog *> dialogs[] = {
        {"InsDelRowColDlg", &insert}, {"FillDialog", &fill},         {"SortDialog", &sort},
        {"ChangeVarType", &type},     {"TimeZoneDlg", &zones},       {"DataGroupedDlg", &grouped},
        {"ChangeLayoutDlg", &layout}, {"ConvertXYDialog", &xy},      {"DefineVectPairDialog", &pairs},
        {"DataTransformDialog", &transform},
    };
    for (const auto &[name, dialog] : dialogs) {
        SCOPED_TRACE(name);
        QImage image;
        const int result = RunDialog(*dialog, [&] {
            QApplication::processEvents();
            // Grabbed while the dialog is still up, after its pending events have been handled, so
            // the picture shows the laid-out dialog.
            image = dialog->grab().toImage();
        });
        EXPECT_EQ(result, QDialog::Rejected);
        // On failure this leaves the helper only; a test that calls it again goes on with its next
        // call.
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(image.width(), 100);
        if (Grab) {
            EXPECT_TRUE(image.save(GrabFolder() + "/" + name + ".png"));
        }
    }
}

TEST_F(DataDialogsTest, EveryDialogOpensWithoutBlockingAndDraws)
{
    // One variable of each of three kinds gives the dialogs circular, linear and subgroup data to
    // list.
    Add(vtAngles, "Wind");
    Add(vtLinear, "Speed");
    Add(vtSubgroup, "Group");
    OpenEveryDialog(true);
}

TEST_F(DataDialogsTest, EveryDialogOpensOnADataSetWithoutVariables)
{
    // First an open data set without variables, then no data set at all. Pictures are off because
    // they would overwrite those of the filled dialogs, which have the same file names.
    OpenEveryDialog(false);
    CurrentDataSet = nullptr;
    OpenEveryDialog(false);
}

} // namespace
