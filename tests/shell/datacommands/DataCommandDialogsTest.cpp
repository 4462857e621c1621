/*
 * Runs the frame's data commands (new file, filter, subgroup, title, merge) through their modal
 * dialogs and checks the result in CurrentDataSet, the settings store and the written files. A
 * test first registers a handler with AnswerModalDialog and then calls the frame's Execute method;
 * the handler works the dialog's own widgets while that call waits, and the checks after it see
 * the finished command. The fixture builds the frame on top of scripted message, save and settings
 * services and takes it down before they go. CurrentDataSet, StatusWin and DataEditor are globals,
 * so the tests read the outcome there and not from a return value.
 */
#include "datacommands/DataFilterDialog.h"
#include "datacommands/DataTitleDialog.h"
#include "datacommands/MergeFilesDialog.h"
#include "datacommands/NewFileDialog.h"
#include "datacommands/NewFileWizDialog.h"
#include "datacommands/SetGroupDialog.h"
#include "desktop/Desktop.h"
#include "frame/VexFrame.h"

#include "DataSetTestSupport.h"
#include "ModalAnswer.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"
#include "dialogs/RadioGroup.h"
#include "editor/DataEditor.h"
#include "grid/DRVSpreadDLL.h"
#include "grid/SheetModel.h"
#include "interaction/StatusCtrls.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "status/StatusWindow.h"
#include "variables/VexGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Brings windows and globals to rest before a check. processEvents() alone does not destroy
// objects released with deleteLater() at this loop level, so the deferred deletes are sent
// explicitly afterwards.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the user sees, for a look by eye.
void Picture(QWidget &Dialog, const char *Name)
{
    // Saving a pixmap does not create directories, so the folder is made first; mkpath also
    // succeeds when it already exists. The result of save() is not checked, so a picture that
    // cannot be written fails no test.
    QDir().mkpath(QStringLiteral(VEX_TEST_OUTPUT_DIR));
    Dialog.grab().save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(Name)));
}

// isHidden() reads the button's own hidden state, where isVisible() would also depend on its
// parents being on screen.
bool Shown(const TNewFileWizDlg &d, TWizardButtonKind Kind)
{
    return !d.Wizard->Button(Kind)->isHidden();
}

// click() does nothing on a disabled button, so a page that refuses to go on shows up as a wrong
// ActivePageIndex() in the check that follows.
void Next(TNewFileWizDlg &d)
{
    d.Wizard->Button(wbNext)->click();
}

// A frame with the program's services, a private settings store, a scripted
// user interface and save chooser.
class DataCommandsTest : public ::testing::Test
{
protected:
    DataCommandsTest()
    {
        // Preferences are created only when none exist yet. A non-null m_prefs therefore means
        // this fixture made them and has to free them.
        m_prefs = GlobalPrefs() ? nullptr : CreateGlobalPrefs();
        frame = std::make_unique<TVexFrame>();
        frame->FormShowOnFirstShow = false;
        frame->show();
    }
    ~DataCommandsTest() override
    {
        // The frame is destroyed here by hand because members are destroyed after the destructor
        // body, by which time the preferences would already be freed. settle() then runs the
        // deletes that closing the frame has posted, still ahead of FreeGlobalPrefs().
        frame.reset();
        settle();
        if (m_prefs)
            FreeGlobalPrefs();
    }

    // A data file with Cases cases of each named angles variable.
    QString makeDataFile(const QString &Name, int Cases, const QStringList &Variables)
    {
        // Case c holds the value c, so three cases hold 1, 2 and 3. The -1 arguments give no case
        // count; the cases come from the SetAsFloat calls.
        TVex2Dat data;
        for (const QString &v : Variables) {
            TVexVariable *var = data.AddVariable(vtAngles, v, -1, -1);
            for (int c = 1; c <= Cases; ++c)
                var->SetAsFloat(c, c);
        }
        const QString path = folder.filePath(Name);
        // EXPECT_TRUE does not stop the helper, so the path is returned even when the write fails,
        // and the test then fails again where it opens the file.
        EXPECT_TRUE(data.WriteFile(path, 2));
        return path;
    }

    void openData(const QString &Path)
    {
        // Opens the file through the desktop as the program does, so that CurrentDataSet is the
        // set under test when the command runs.
        frame->desktop()->OpenDataFile(CurrentDataSet, Path, true, false, true);
        settle();
    }

    void setUseWizard(bool On) { AppSettings()->WriteBool(SettingsNames::ProductSection, NewFileKeys::UseWizard, On); }
    // A missing entry reads as true. The wizard tests rely on the program starting the same way,
    // since they never write the setting.
    bool useWizard() { return AppSettings()->ReadBool(SettingsNames::ProductSection, NewFileKeys::UseWizard, true); }

    // The order of these members matters: the frame is declared last, so the scripted services and
    // the folder exist before it and outlast it.
    TScriptedHost host;
    TScopedAppSettings settings;
    TScriptedDataSetPrompts prompts;
    TTempFolder folder;
    std::unique_ptr<TVexFrame> frame;

private:
    TGlobalPrefs *m_prefs = nullptr;
};

// A new user makes a file of dates with lunar phases and frequencies by the
// wizard, then types a date into the data editor.
TEST_F(DataCommandsTest, WizardMakesANewFileThatTheEditorEdits)
{
    // The handler has to be in place before FileNewExecute(), which does not return until the
    // dialog is closed.
    AnswerModalDialog<TNewFileWizDlg>("new file wizard", [](TNewFileWizDlg &d) {
        EXPECT_EQ(d.Wizard->ActivePageIndex(), StartPage);
        Picture(d, "NewFileWizDlg-start");
        d.PrimaryDataType->Button(pdDates)->click();
        Next(d);
        EXPECT_EQ(d.Wizard->ActivePageIndex(), DatePage);
        // A day of the week has no lunar phase, a full date does. The box must be enabled again
        // before it is clicked below, because a click on a disabled box would leave the variables
        // plain dates.
        d.DateType->Button(deDayOfWeek)->click();
        EXPECT_FALSE(d.LunarVar->isEnabled());
        d.DateType->Button(deFullDates)->click();
        EXPECT_TRUE(d.LunarVar->isEnabled());
        d.LunarVar->click();
        Picture(d, "NewFileWizDlg-dates");
        Next(d);
        EXPECT_EQ(d.Wizard->ActivePageIndex(), SubgroupsPage);
        d.Freq->click();
        Next(d);
        EXPECT_EQ(d.Wizard->ActivePageIndex(), FreqPage);
        // Two pairs with one label per line. With the group box ticked each label yields three
        // variables (the date, its frequency and its group), which gives the 2 x 3 = 6 variables
        // checked after the dialog.
        d.NumFreqPairs->setValue(2);
        d.FreqColLabels->setPlainText(QStringLiteral("North\nSouth"));
        d.InclFreqGroup->click();
        Picture(d, "NewFileWizDlg-freq");
        Next(d);
        EXPECT_EQ(d.Wizard->ActivePageIndex(), FinishPage);
        EXPECT_TRUE(Shown(d, wbBack));
        EXPECT_TRUE(Shown(d, wbFinish));
        EXPECT_TRUE(Shown(d, wbCancel));
        EXPECT_FALSE(Shown(d, wbNext));
        // Help on every page, the last one too, as in every other dialog.
        EXPECT_TRUE(Shown(d, wbHelp));
        d.Title->setText(QStringLiteral("Moon watch"));
        Picture(d, "NewFileWizDlg-finish");
        d.Wizard->Button(wbFinish)->click();
    });
    frame->FileNewExecute();
    settle();

    ASSERT_NE(CurrentDataSet, nullptr);
    const QStringList names = {"North", "Freq. - North", "Groups - North", "South", "Freq. - South", "Groups - South"};
    const std::vector<int> types = {vtLunar, vtLinear, vtSubgroup, vtLunar, vtLinear, vtSubgroup};
    // The fatal check guards the loop, which would otherwise ask for variables that are not there.
    // Variables count from 1 and the expected lists from 0: variable 5 is compared with names[4],
    // "Freq. - South".
    ASSERT_EQ(CurrentDataSet->GetVariableCount(), 6);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(CurrentDataSet->GetVarName(i), names[i - 1]);
        EXPECT_EQ(CurrentDataSet->GetVariable(i)->GetVarType(), types[std::size_t(i - 1)]);
    }
    EXPECT_EQ(CurrentDataSet->GetTitle(), "Moon watch");
    // The new set counts as modified although nothing has been typed, as it exists in no file yet.
    EXPECT_TRUE(CurrentDataSet->IsModified());
    ASSERT_NE(StatusWin, nullptr);
    ASSERT_NE(DataEditor, nullptr);
    EXPECT_FALSE(StatusCtrls->Busy());

    // The frequency of North, case 1, typed in the editor (column 2, first case row 3).
    DataEditor->Sheet->SetActiveCell(2, 3);
    // CommitEntry() passes the text through the sheet's model, the way a typed cell reaches the
    // data set. Row 3 is case 1, so one entry leaves a case count of 1.
    EXPECT_TRUE(DataEditor->Sheet->Model().CommitEntry(2, 3, QStringLiteral("12")));
    EXPECT_EQ(CurrentDataSet->GetCaseCount(), 1);
    EXPECT_DOUBLE_EQ(CurrentDataSet->GetVariable(2)->GetAsFloat(1), 12);
    Picture(*frame, "NewFileWizDlg-editor");
}

// Back from the finish page after Start, Subgroups, Circular data only.
TEST_F(DataCommandsTest, WizardBackRetracesThePathAndCancelChangesNothing)
{
    // Filled inside the handler and compared after the dialog has closed, so the whole way back is
    // checked as one sequence.
    QList<int> shownGoingBack;
    AnswerModalDialog<TNewFileWizDlg>("new file wizard", [&shownGoingBack](TNewFileWizDlg &d) {
        Next(d);
        Next(d);
        Next(d);
        EXPECT_EQ(d.Wizard->ActivePageIndex(), NameCircPage);
        Next(d);
        EXPECT_EQ(d.Wizard->ActivePageIndex(), FinishPage);
        // Forward went Start, Subgroups, CircVect, NameCirc, Finish. Three steps back from Finish
        // must show NameCirc, CircVect and Subgroups, the pages really visited and not merely the
        // next lower page numbers.
        for (int i = 0; i < 3; ++i) {
            d.Wizard->Button(wbBack)->click();
            shownGoingBack << d.Wizard->ActivePageIndex();
        }
        d.Wizard->Button(wbCancel)->click();
    });
    frame->FileNewExecute();
    EXPECT_EQ(shownGoingBack, (QList<int>{NameCircPage, CircVectPage, SubgroupsPage}));
    EXPECT_EQ(CurrentDataSet, nullptr);
}

// The simple dialog's count, and the two switch buttons handing over to each
// other with "UseWizard" following.
TEST_F(DataCommandsTest, SimpleDialogAndTheSwitchButtons)
{
    // With the setting off, FileNewExecute() opens the simple dialog in place of the wizard.
    setUseWizard(false);
    AnswerModalDialog<TNewFileDlg>("new file dialog", [](TNewFileDlg &d) {
        EXPECT_EQ(d.NewVars->value(), 10);
        d.NewVars->setValue(4);
        Picture(d, "NewFileDlg");
        d.OKBtn()->click();
    });
    frame->FileNewExecute();
    settle();
    ASSERT_NE(CurrentDataSet, nullptr);
    ASSERT_EQ(CurrentDataSet->GetVariableCount(), 4);
    EXPECT_EQ(CurrentDataSet->GetVariable(4)->GetVarType(), vtAngles);
    EXPECT_NE(DataEditor, nullptr);

    AnswerModalDialog<TNewFileDlg>("new file dialog", [](TNewFileDlg &d) {
        // The answer for the second dialog is registered inside the first handler, before the
        // click that switches over, because the wizard opens as a result of that click.
        AnswerModalDialog<TNewFileWizDlg>("wizard after the switch",
                                          [](TNewFileWizDlg &w) { w.Wizard->Button(wbCancel)->click(); });
        d.WizModeBtn->click();
    });
    frame->FileNewExecute();
    // The switch button itself writes the setting, so it holds even though the wizard was
    // cancelled. The next FileNewExecute() therefore starts with the wizard, which the following
    // handler expects.
    EXPECT_TRUE(useWizard());

    AnswerModalDialog<TNewFileWizDlg>("new file wizard", [](TNewFileWizDlg &w) {
        AnswerModalDialog<TNewFileDlg>("simple dialog after the switch", [](TNewFileDlg &d) { d.CancelBtn()->click(); });
        w.ExpertButton->click();
    });
    frame->FileNewExecute();
    EXPECT_FALSE(useWizard());
    EXPECT_EQ(CurrentDataSet->GetVariableCount(), 4) << "cancelled dialogs change nothing";
}

// Two billion variables are refused with the data set's message before the
// open data set is closed.
TEST_F(DataCommandsTest, TooManyVariablesAreRefusedBeforeClosing)
{
    openData(makeDataFile(QStringLiteral("birds.vex"), 3, {"Heading"}));
    TVex2Dat *before = CurrentDataSet;
    // Marking the set as modified makes closing it raise a save question. One single message at
    // the end then proves that the count was refused before any attempt to close.
    CurrentDataSet->StepModified(true);
    setUseWizard(false);
    AnswerModalDialog<TNewFileDlg>("new file dialog", [](TNewFileDlg &d) {
        // 2000000000 still fits in a 32-bit int (maximum 2147483647), so the count arrives as a
        // large positive number and not as a wrapped negative one.
        d.NewVars->setValue(2000000000);
        d.OKBtn()->click();
    });
    frame->FileNewExecute();
    EXPECT_EQ(CurrentDataSet, before);
    EXPECT_NE(StatusWin, nullptr);
    ASSERT_EQ(host.ui().messages().size(), 1) << "no save question was asked";
    EXPECT_TRUE(host.ui().messages()[0].text.startsWith("Too many variables"));
}

// Cancel on the status window's save question leaves it open: the new file
// stops with the silent abort and the data set stays.
TEST_F(DataCommandsTest, CancelledSaveQuestionStopsTheNewFile)
{
    openData(makeDataFile(QStringLiteral("birds.vex"), 3, {"Heading"}));
    TVex2Dat *before = CurrentDataSet;
    CurrentDataSet->StepModified(true);
    setUseWizard(false);
    // The answer must be queued before the command runs; the modified flag set above is what makes
    // the question come up.
    host.ui().queueAnswer(mrCancel);
    AnswerModalDialog<TNewFileDlg>("new file dialog", [](TNewFileDlg &d) { d.OKBtn()->click(); });
    // SilentAbort passes out of FileNewExecute() itself. The checks below then show that the abort
    // has left the set, the status window and the busy state as they were.
    EXPECT_THROW(frame->FileNewExecute(), SilentAbort);
    settle();
    EXPECT_EQ(CurrentDataSet, before);
    EXPECT_EQ(CurrentDataSet->GetVariableCount(), 1);
    EXPECT_NE(StatusWin, nullptr);
    EXPECT_FALSE(StatusCtrls->Busy());
}

TEST_F(DataCommandsTest, FilterDialogChecksAndStoresTheValue)
{
    openData(makeDataFile(QStringLiteral("birds.vex"), 3, {"Heading"}));
    // The set now holds Heading (angles), Note (label) and Share (percentage). The combo box
    // counts from 0, so index 1 below is Note and index 2 is Share.
    CurrentDataSet->AddVariable(vtLabel, QStringLiteral("Note"), -1, 3);
    CurrentDataSet->AddVariable(vtCircPercent, QStringLiteral("Share"), -1, 3);
    int filterChanged = 0;
    // The frame as context object ends the connection when the frame is destroyed, so
    // notifications in later tests do not reach this counter.
    QObject::connect(&DataSetNotifier(), &TDataSetNotifier::WM_FILTERCHANGED, frame.get(),
                     [&filterChanged] { ++filterChanged; });
    AnswerModalDialog<TDataFilterDialog>("filter dialog", [this](TDataFilterDialog &d) {
        EXPECT_TRUE(d.NoFilter->isChecked());
        EXPECT_FALSE(d.FilterVar->isEnabled());
        EXPECT_EQ(d.FilterVar->count(), 3);
        d.FilterData->click();
        EXPECT_TRUE(d.Value->isEnabled());
        d.FilterVar->setCurrentIndex(1);
        EXPECT_TRUE(d.CompType->Button(ContainsItem)->isEnabled());
        // Choosing "contains" on the label and then going back to the angles variable leaves a
        // comparison that no longer applies; the dialog must fall back to item 0 and not keep a
        // disabled button selected.
        d.CompType->Button(ContainsItem)->click();
        d.FilterVar->setCurrentIndex(0);
        EXPECT_FALSE(d.CompType->Button(ContainsItem)->isEnabled());
        EXPECT_EQ(d.CompType->ItemIndex(), 0) << "E&qual selected";
        d.FilterVar->setCurrentIndex(2);
        d.CompType->Button(2)->click();
        // Share is a percentage, so 150 is out of range: OK reports it and the dialog stays open
        // for the second attempt with 50.
        d.Value->setText(QStringLiteral("150"));
        d.OKBtn()->click();
        EXPECT_TRUE(d.isVisible()) << "an invalid value keeps the dialog open";
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_TRUE(host.ui().messages()[0].text.contains("number between 0 and 100"));
        d.Value->setText(QStringLiteral("50"));
        Picture(d, "DataFilterDialog");
        d.OKBtn()->click();
    });
    frame->DataFilterExecute();
    EXPECT_TRUE(CurrentDataSet->GetFilterActive());
    // Index 2 in the combo box is stored as variable number 3.
    EXPECT_EQ(CurrentDataSet->GetFilterVarIndex(), 3);
    const TVexVariable *share = CurrentDataSet->GetVariable(3);
    EXPECT_EQ(share->GetFilterOp(), foGreater);
    // Percentages are stored as angles: 50 x 3.6 = 180. The typed form is recovered from the
    // angle, which is why the text below reads "50" again.
    EXPECT_DOUBLE_EQ(VariantToDouble(share->GetFilterValue(), FormatSettings::System()), 180);
    EXPECT_EQ(share->GetFilterValueText(), "50");
    // OK was clicked twice, but the refused click stored nothing and sent no notification.
    EXPECT_EQ(filterChanged, 1);

    // Shown again as stored.
    AnswerModalDialog<TDataFilterDialog>("filter dialog", [](TDataFilterDialog &d) {
        EXPECT_TRUE(d.FilterData->isChecked());
        EXPECT_EQ(d.FilterVar->currentIndex(), 2);
        EXPECT_EQ(d.CompType->ItemIndex(), 2);
        EXPECT_EQ(d.Value->text(), "50");
        d.NoFilter->click();
        d.OKBtn()->click();
    });
    frame->DataFilterExecute();
    EXPECT_FALSE(CurrentDataSet->GetFilterActive());
}

// Sets a subgrouping by a date variable, reopens the dialog to see it shown as stored, then clears
// it again.
TEST_F(DataCommandsTest, SubgroupDialogSetsAndClearsTheSubgrouping)
{
    openData(makeDataFile(QStringLiteral("birds.vex"), 3, {"Heading"}));
    CurrentDataSet->AddVariable(vtDate, QStringLiteral("Seen"), -1, 3);
    AnswerModalDialog<TSetGroup>("subgroup dialog", [](TSetGroup &d) {
        EXPECT_TRUE(d.NoGrouping->isChecked());
        // Seen is preselected although Heading comes first, because the dialog prefers a variable
        // that is not circular.
        EXPECT_EQ(d.GroupVar->currentText(), "Seen");
        EXPECT_FALSE(d.GroupVar->isEnabled());
        d.Grouping->click();
        EXPECT_TRUE(d.SummType->isEnabled()) << "a date variable";
        d.SummType->Button(1)->click();
        Picture(d, "SetGroup");
        d.OKBtn()->click();
    });
    frame->DataGroupExecute();
    // Fatal, because the next line dereferences the subgrouping.
    ASSERT_NE(CurrentDataSet->GetSubgrouping(), nullptr);
    EXPECT_EQ(CurrentDataSet->GetSubgrouping()->GetDateSummary(), dsDayOfWeek);

    AnswerModalDialog<TSetGroup>("subgroup dialog", [](TSetGroup &d) {
        EXPECT_TRUE(d.Grouping->isChecked());
        EXPECT_EQ(d.SummType->ItemIndex(), 1);
        // Index 0 is Heading, an angles variable, so the choice of a date summary is disabled.
        d.GroupVar->setCurrentIndex(0);
        EXPECT_FALSE(d.SummType->isEnabled()) << "not a date variable";
        d.NoGrouping->click();
        d.OKBtn()->click();
    });
    frame->DataGroupExecute();
    EXPECT_EQ(CurrentDataSet->GetSubgrouping(), nullptr);
}

TEST_F(DataCommandsTest, TitleDialogChangesTheTitle)
{
    openData(makeDataFile(QStringLiteral("birds.vex"), 3, {"Heading"}));
    // Modification steps are compared as a difference, so whatever count opening the file leaves
    // does not matter.
    const std::int32_t steps = CurrentDataSet->GetModifiedCount();
    AnswerModalDialog<TDataTitleDlg>("title dialog", [](TDataTitleDlg &d) {
        // A widget has focus only in the active window, and a test platform may never activate the
        // dialog; focus is therefore required only when the window is active.
        EXPECT_TRUE(d.DataTItle->hasFocus() || !d.isActiveWindow());
        d.DataTItle->setText(QStringLiteral("Swifts over the bay"));
        Picture(d, "DataTitleDlg");
        d.OKBtn()->click();
    });
    frame->DataTitleExecute();
    EXPECT_EQ(CurrentDataSet->GetTitle(), "Swifts over the bay");
    EXPECT_EQ(CurrentDataSet->GetModifiedCount(), steps + 1);

    // OK without an edit must not add a modification step, or the file would count as changed for
    // nothing.
    AnswerModalDialog<TDataTitleDlg>("title dialog", [](TDataTitleDlg &d) { d.OKBtn()->click(); });
    frame->DataTitleExecute();
    EXPECT_EQ(CurrentDataSet->GetModifiedCount(), steps + 1) << "the same text changes nothing";
}

// Merges two of three files through the dialog and reads the result back from disk.
TEST_F(DataCommandsTest, MergeDialogMergesTheCheckedFiles)
{
    makeDataFile(QStringLiteral("a.vex"), 10, {"North"});
    makeDataFile(QStringLiteral("b.vex"), 15, {"South"});
    makeDataFile(QStringLiteral("c.vex"), 2, {"East"});
    const QString target = folder.filePath(QStringLiteral("merged.vex"));
    // The scripted save chooser answers with this path, so it has to be queued before the merge
    // asks for a name.
    prompts.SaveFiles.push_back(target);
    const QString folderPath = folder.path();
    AnswerModalDialog<TMergeFilesDialog>("merge dialog", [folderPath](TMergeFilesDialog &d) {
        EXPECT_FALSE(d.OKBtn()->isEnabled());
        d.Folder->setText(folderPath);
        ASSERT_EQ(d.FileListBox->count(), 3);
        // One checked file is enough to enable OK. c.vex stays unchecked, so its variable must not
        // appear in the merged file.
        d.FileListBox->item(0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(d.OKBtn()->isEnabled());
        d.FileListBox->item(1)->setCheckState(Qt::Checked);
        Picture(d, "MergeFilesDialog");
        d.OKBtn()->click();
    });
    frame->FileMergeExecute();
    EXPECT_EQ(CurrentDataSet, nullptr) << "the merged set is not opened";
    EXPECT_EQ(AppSettings()->ReadString(SettingsNames::ProductSection, DesktopKeys::LastDir, QString()), folderPath);
    // The chosen folder becomes the process's current directory as well as the remembered one.
    EXPECT_EQ(QDir::current(), QDir(folderPath));
    TVex2Dat back;
    back.LoadFromFile(target);
    // a.vex and b.vex bring one variable each, and the longer file sets the case count: max(10,
    // 15) = 15.
    ASSERT_EQ(back.GetVariableCount(), 2);
    EXPECT_EQ(back.GetCaseCount(), 15);
}

} // namespace
