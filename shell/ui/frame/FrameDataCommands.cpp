// The frame's new-file, data filter, subgrouping, data title and merge commands.

#include "frame/VexFrame.h"

#include "base/VexExceptions.h"
#include "datacommands/DataFilterDialog.h"
#include "datacommands/DataTitleDialog.h"
#include "datacommands/MergeFiles.h"
#include "datacommands/MergeFilesDialog.h"
#include "datacommands/NewFileDialog.h"
#include "datacommands/NewFileWizDialog.h"
#include "datacommands/SetGroupDialog.h"
#include "dataset/DataSetNotifier.h"
#include "dataset/VexDataSet.h"
#include "desktop/Desktop.h"
#include "dialogs/RadioGroup.h"
#include "documents/DRVForm.h"
#include "interaction/StatusCtrls.h"
#include "newfile/NewFileRules.h"
#include "settings/AppSettings.h"
#include "status/StatusWindow.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The wizard is the default, both without a settings store and as the fallback of the read.
bool UseWizard()
{
    TDRVIniFile *store = AppSettings();
    return !store || store->ReadBool(SettingsNames::ProductSection, NewFileKeys::UseWizard, true);
}

void SetUseWizard(bool On)
{
    // Without a store the choice is not kept: the switch still works for the running command, but
    // the next one starts with the wizard again.
    if (TDRVIniFile *store = AppSettings())
        store->WriteBool(SettingsNames::ProductSection, NewFileKeys::UseWizard, On);
}

// The counts run up to two billion: a total beyond what a data set holds
// is refused with its message before anything is closed.
bool CanMakeVariables(std::int64_t Total)
{
    // An empty temporary data set answers for its type, so no real one is needed yet. The total is
    // 64 bits wide so that a sum of large counts is not cut off before the test.
    return TVex2Dat().CanHoldSize(0, Total);
}

} // namespace

void TVexFrame::FileNewExecute()
{
    if (UseWizard())
        NewFileWizard();
    else
        NewFileSimple();
}

void TVexFrame::NewFileSimple()
{
    TNewFileDlg dialog(this);
    const int result = dialog.exec();
    // The two dialogs hand over to each other. The new mode is stored first, so it holds for later
    // commands even if the other dialog is then cancelled.
    if (result == TNewFileDlg::SwitchModeResult) {
        SetUseWizard(true);
        NewFileWizard();
        return;
    }
    if (result != QDialog::Accepted)
        return;
    const int count = dialog.NewVars->value();
    if (!CanMakeVariables(count))
        return;
    StartNewDataSet([count](TVex2Dat &Data) {
        for (int i = 0; i < count; ++i)
            Data.AddVariable(vtAngles, QString(), -1, -1);
    });
}

void TVexFrame::NewFileWizard()
{
    TNewFileWizDlg dialog(this);
    const int result = dialog.exec();
    if (result == TNewFileWizDlg::SwitchModeResult) {
        SetUseWizard(false);
        NewFileSimple();
        return;
    }
    if (result != QDialog::Accepted)
        return;
    const TNewFileAnswers answers = dialog.Answers();
    // The total is worked out from the answers alone, before a list of that many variables is
    // built.
    if (!CanMakeVariables(NewFileVariableTotal(answers)))
        return;
    const QString title = dialog.FinishedTitle();
    // Capturing by reference works because StartNewDataSet calls Fill before it returns, while
    // answers and title still exist.
    StartNewDataSet([&answers, &title](TVex2Dat &Data) {
        for (const TNewVariable &v : NewFileVariables(answers))
            Data.AddVariable(v.Type, v.Name, -1, -1);
        Data.SetTitle(title);
    });
}

// Closes everything, then builds the new set, its status window and the editor. Unlike
// ReplaceDataSet it deletes the old set before filling the new one, so a Fill that throws leaves
// no data set at all.
void TVexFrame::StartNewDataSet(const std::function<void(TVex2Dat &)> &Fill)
{
    m_desktop->CloseAll();
    // A window that is still open shows the old data set (its save question
    // was cancelled): the new one must not replace it.
    if (!m_mdiArea->subWindowList().isEmpty())
        Abort();
    delete CurrentDataSet;
    // Cleared at once, so that an exception in Fill cannot leave the global pointing to the
    // deleted object.
    CurrentDataSet = nullptr;
    {
        TStatusBusyScope busy(StatusCtrls);
        auto fresh = std::make_unique<TVex2Dat>();
        Fill(*fresh);
        fresh->StepModified(true);
        CurrentDataSet = fresh.release();
        StatusWin = TDRVForm::Create<TStatusWin>();
        AddDocumentWindow(StatusWin);
        // This command is a toggle and needs a data set: it opens the editor here because
        // CurrentDataSet is already set and the old editor went with the closed windows.
        DataEditExecute();
    }
    StatusWin->UpdateInfo();
}

void TVexFrame::DataFilterExecute()
{
    if (!CurrentDataSet)
        return;
    TDataFilterDialog dialog(*CurrentDataSet, this);
    dialog.SetChoice(CurrentFilterChoice(*CurrentDataSet));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stored before the signal goes out, so that receivers that read the filter find the new
    // choice.
    StoreFilterChoice(*CurrentDataSet, dialog.Choice());
    emit DataSetNotifier().WM_FILTERCHANGED();
    if (StatusWin)
        StatusWin->UpdateInfo();
}

void TVexFrame::DataGroupExecute()
{
    if (!CurrentDataSet)
        return;
    TSetGroup dialog(*CurrentDataSet, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TVexVariable *chosen = dialog.GetSelectedVariable();
    // The radio button's position is cast straight to TDateSummary, so the buttons must stay in
    // the order of the enum. Grouping ticked without a chosen variable counts as no grouping and
    // clears the subgroup.
    if (dialog.Grouping->isChecked() && chosen)
        CurrentDataSet->SetSubgroupVariable(chosen, static_cast<TDateSummary>(dialog.SummType->ItemIndex()));
    else
        CurrentDataSet->ClearSubgroup();
}

void TVexFrame::DataTitleExecute()
{
    if (!CurrentDataSet)
        return;
    TDataTitleDlg dialog(this);
    dialog.DataTItle->setText(CurrentDataSet->GetTitle());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Confirming an unchanged title does not mark the data set as modified; the status window is
    // refreshed either way.
    if (dialog.DataTItle->text() != CurrentDataSet->GetTitle()) {
        CurrentDataSet->SetTitle(dialog.DataTItle->text());
        CurrentDataSet->StepModified(true);
    }
    if (StatusWin) {
        StatusWin->UpdateInfo();
        StatusWin->UpdateStatus();
    }
}

void TVexFrame::FileMergeExecute()
{
    TMergeFilesDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    MergeDataFiles(dialog.CheckedFiles());
}
