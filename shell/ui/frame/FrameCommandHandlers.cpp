/*
 * Carries out menu commands by passing them on to the current MDI child, to the desktop object, or
 * to the global CurrentDataSet, DataEditor, StatusWin and Notepad pointers. The commands that pick
 * a file share one dialog set-up and act on the chosen name only after OK. An import is read
 * completely into a new data set before that set takes the place of the current one. The data
 * editor and notepad commands are toggles whose global pointer tells open from closed, so it must
 * be set to null whenever the window is destroyed.
 */
#include "frame/VexFrame.h"

#include "base/VexExceptions.h"
#include "commands/FrameActions.h"
#include "dataset/VexDataSet.h"
#include "desktop/Desktop.h"
#include "dialogs/DefineVectPairDialog.h"
#include "documents/DRVForm.h"
#include "desktop/DesktopFile.h"
#include "editor/DataEditor.h"
#include "editor/FindReplaceDialog.h"
#include "filechoice/DRVFileDialog.h"
#include "filechoice/RecentFileList.h"
#include "graphs/GraphicsWin.h"
#include "view/ChartView.h"
#include "grid/DRVSpreadDLL.h"
#include "import/ImportFileKind.h"
#include "interaction/HelpService.h"
#include "interaction/MessageDialogs.h"
#include "interaction/UserInterface.h"
#include "notepad/NotepadWindow.h"
#include "results/ResultsWin.h"
#include "settings/AppSettings.h"
#include "status/StatusWindow.h"
#include "variables/VexFloat.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QUrl>

// The frame's File, Edit, Data, Options, Window and Help commands. Each acts
// on the active document window or its subsystem and does nothing when its
// target is absent.

namespace {

// Default is used as it stands without a settings store; with one it is passed along as the
// fallback of the read.
QString lastDir(const QString &Default)
{
    TDRVIniFile *store = AppSettings();
    return store ? store->ReadString(SettingsNames::ProductSection, DesktopKeys::LastDir, Default) : Default;
}

// The open and save dialogs' common set-up: the recent folders under the
// settings store's name, the file information and the last folder.
void prepareDialog(TOpenDRVFileDialog &Dialog, const QString &UserDocsFolder, const QString &Title,
                   const QString &Filter)
{
    // Without a settings store the key is left unset and the rest of the set-up still runs.
    if (TDRVIniFile *store = AppSettings())
        Dialog.SetRegistryKey(store->GetFileName());
    Dialog.OnGetFileInfo = &TDesktop::FilePreview;
    Dialog.SetInitialDir(lastDir(UserDocsFolder));
    Dialog.SetTitle(Title);
    Dialog.SetFilter(Filter);
    Dialog.SetFileName(QString());
}

// The file type filter last used under Key, so that import and export each remember their own.
// Without a store it is 1, the index FileOpenExecute also starts with.
int readFileType(const QString &Key)
{
    TDRVIniFile *store = AppSettings();
    return store ? store->ReadBoundedInteger(FrameFileTexts::ImportExportSection, Key, 1) : 1;
}

// The counterpart of readFileType: the index written here preselects the filter the next time.
// Without a store the choice is dropped silently.
void writeFileType(const QString &Key, int Index)
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteInteger(FrameFileTexts::ImportExportSection, Key, Index);
}

void updateStatusInfo()
{
    if (StatusWin)
        StatusWin->UpdateInfo();
}

// The data editor's find and replace dialogs keep the clipboard keys for
// their own edit fields.
bool findDialogInFront()
{
    if (!DataEditor)
        return false;
    // The active window is null while no window of the program has the focus; the answer is then
    // false.
    QWidget *front = QApplication::activeWindow();
    return front && (front == DataEditor->FindDialog1 || front == DataEditor->ReplaceDialog1);
}

} // namespace

// Null when the area has no current window or when that window is not a TDRVForm, so callers test
// the result. currentSubWindow keeps its answer while the application is inactive, where
// activeSubWindow would give null.
TDRVForm *TVexFrame::activeForm() const
{
    return qobject_cast<TDRVForm *>(m_mdiArea->currentSubWindow());
}

// --- File ---

void TVexFrame::FileOpenExecute()
{
    TOpenDRVFileDialog dialog(this);
    prepareDialog(dialog, UserDocsFolder, FrameFileTexts::OpenTitle, FrameFileTexts::OpenFilter);
    dialog.SetFilterIndex(1);
    if (!dialog.Execute())
        return;
    m_desktop->SaveLastDir();
    const QString name = dialog.FileName();
    // The suffix is the part after the last dot, in lower case, so a name in capitals matches too.
    // DesktopExtension must therefore be lower case and have no dot. Any other suffix is opened as
    // a data file.
    if (QFileInfo(name).suffix().toLower() == FrameFileTexts::DesktopExtension)
        m_desktop->LoadFromFile(name, dialog.ReadOnly());
    else
        m_desktop->OpenDataFile(CurrentDataSet, name, true, dialog.ReadOnly(), true);
}

// Opens a file as FileOpenExecute does, but from a name already known. There is no dialog to ask
// for read-only, so that argument is false in both branches.
void TVexFrame::FileReopenItemExecute(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    if (IsDesktopFileName(FileName))
        m_desktop->LoadFromFile(FileName, false);
    else
        m_desktop->OpenDataFile(CurrentDataSet, FileName, true, false, true);
}

void TVexFrame::FileCloseExecute()
{
    m_desktop->CloseAll();
}

void TVexFrame::FileSaveDataExecute()
{
    if (!CurrentDataSet)
        return;
    CurrentDataSet->SaveByMode(0);
    if (StatusWin)
        StatusWin->UpdateStatus();
    m_desktop->SaveLastDir();
}

void TVexFrame::FileSaveDataAsExecute()
{
    if (!CurrentDataSet)
        return;
    CurrentDataSet->SaveByMode(2);
    updateStatusInfo();
}

void TVexFrame::FileRestoreDesktopExecute()
{
    TOpenDRVFileDialog dialog(this);
    prepareDialog(dialog, UserDocsFolder, FrameFileTexts::OpenDesktopTitle, FrameFileTexts::OpenDesktopFilter);
    // A name typed without an extension gets the desktop one.
    dialog.setDefaultSuffix(FrameFileTexts::DesktopExtension);
    if (!dialog.Execute())
        return;
    m_desktop->SaveLastDir();
    m_desktop->LoadFromFile(dialog.FileName(), dialog.ReadOnly());
}

void TVexFrame::FileSaveDesktopExecute()
{
    // A desktop that already has a file is saved there without asking; only an unnamed one goes
    // through SaveAs.
    if (!m_desktop->FileName.isEmpty())
        m_desktop->SaveToFile(m_desktop->FileName);
    else
        m_desktop->SaveAs();
}

void TVexFrame::FileSaveDesktopAsExecute()
{
    m_desktop->SaveAs();
}

void TVexFrame::FileImportExecute()
{
    TOpenDRVFileDialog dialog(this);
    prepareDialog(dialog, UserDocsFolder, FrameFileTexts::ImportTitle, FrameFileTexts::ImportFilter);
    dialog.SetTextFileMode(true);
    dialog.SetHideReadOnly(true);
    dialog.SetFilterIndex(readFileType(FrameFileTexts::InFileType));
    if (!dialog.Execute())
        return;
    const int index = dialog.FilterIndex();
    // Stored before the import is tried, so the filter choice is remembered even when the preview
    // is cancelled or the file holds no data.
    writeFileType(FrameFileTexts::InFileType, index);
    m_desktop->SaveLastDir();
    ImportFile(dialog.FileName(), index);
}

// Runs the preview and hands its reader on. The current data set and its windows stay untouched
// until the last line, so a missing preview function, a refusal or an empty file changes nothing.
void TVexFrame::ImportFile(const QString &FileName, int FilterIndex)
{
    if (!ImportPreview)
        return;
    // The reader follows the content: a text file picked under the Excel filter is read as text.
    const int type = ImportTypeOfContent(FileName, static_cast<TDataFileType>(ImportTypeCode(FilterIndex)));
    const TImportOutcome outcome = ImportPreview(FileName, type);
    if (!outcome.Accepted)
        return;
    // Accepted, but with nothing to read: the user gets a message here, while a preview that was
    // not accepted ends silently above.
    if (!outcome.HasData || !outcome.ReadData) {
        ShowInfoMessage(FrameFileTexts::ImportNoData);
        return;
    }
    ReplaceDataSet(outcome.ReadData);
}

// The order protects the old data: windows close first, the new set is filled as a separate
// object, and only then is the old set deleted. If ReadData throws, the unique_ptr frees the
// partly filled object and CurrentDataSet still points to the old one, though its windows are
// closed by then.
void TVexFrame::ReplaceDataSet(const std::function<void(TVex2Dat &)> &ReadData)
{
    m_desktop->CloseAll();
    // Like Open and New, the import replaces the data set only when no window
    // is left that still shows it.
    if (!m_mdiArea->subWindowList().isEmpty())
        Abort();
    // A read that fails keeps the old data set.
    auto imported = std::make_unique<TVex2Dat>();
    ReadData(*imported);
    imported->RemoveBlankRows();
    imported->StepModified(true);
    delete CurrentDataSet;
    // Ownership passes from the unique_ptr to the global raw pointer; the next replacement deletes
    // the object by hand.
    CurrentDataSet = imported.release();
    // The area was found empty above, so no earlier status window is left there and the pointer
    // can be overwritten.
    StatusWin = TDRVForm::Create<TStatusWin>();
    AddDocumentWindow(StatusWin);
    StatusWin->UpdateInfo();
}

void TVexFrame::FileExportExecute()
{
    // The active window decides what is exported: the data set goes through the dialog below,
    // while another document window saves itself and no window at all means no export.
    if (!IsDataWindowActive()) {
        // Results, graphs and notes export themselves.
        if (TDRVForm *form = activeForm())
            form->SaveAs();
        return;
    }
    if (!CurrentDataSet)
        return;
    TSaveDRVFileDialog dialog(this);
    prepareDialog(dialog, UserDocsFolder, FrameFileTexts::ExportTitle, FrameFileTexts::ExportFilter);
    dialog.SetTextFileMode(true);
    dialog.SetFilterIndex(readFileType(FrameFileTexts::ExFileType));
    // The dialog asks about the file the export writes: its format's
    // extension may replace the typed one.
    dialog.SetWrittenName(&ExportFileName);
    if (!dialog.Execute())
        return;
    const int index = dialog.FilterIndex();
    writeFileType(FrameFileTexts::ExFileType, index);
    m_desktop->SaveLastDir();
    const TExportType *type = ExportType(index);
    // An index without an export type, or no export function, ends the command without a message;
    // the folder and filter choice are already stored.
    if (!type || !ExportDataFile)
        return;
    // Takes WrittenFileName, not FileName, so that the file written is the one the dialog asked
    // about.
    ExportDataFile(CurrentDataSet, dialog.WrittenFileName(), type->TypeCode);
}

void TVexFrame::FilePrintExecute()
{
    if (TDRVForm *form = activeForm())
        form->Print();
}

void TVexFrame::FilePrinterSetupExecute()
{
    TDRVForm *form = activeForm();
    TPrintRequest request;
    // Without an active window the request goes out with a null printer.
    request.Printer = form ? form->WindowPrinter() : nullptr;
    request.PageNumbersAllowed = false;
    UserInterface().choosePrint(request);
    // The window re-reads its printer whatever the user answered.
    if (form)
        form->PrinterChanged();
}

void TVexFrame::FilePageSetupExecute()
{
    if (TDRVForm *form = activeForm())
        form->PageSetup();
}

void TVexFrame::FileExitExecute()
{
    // A close event comes first, so the frame stays open if its handler ignores that event.
    close();
}

// --- Edit ---

void TVexFrame::EditUndoExecute()
{
    if (TDRVForm *form = activeForm())
        form->Undo();
    updateStatusInfo();
}

void TVexFrame::EditRedoExecute()
{
    if (TDRVForm *form = activeForm())
        form->Redo();
    updateStatusInfo();
}

void TVexFrame::EditCutExecute()
{
    // The find and replace dialogs do not change the current document window, so without this test
    // a cut meant for their edit field would act on the document behind them.
    if (TDRVForm *form = activeForm(); form && !findDialogInFront())
        form->CutToClipboard();
}

void TVexFrame::EditCopyExecute()
{
    if (TDRVForm *form = activeForm(); form && !findDialogInFront())
        form->CopyToClipboard();
}

void TVexFrame::EditPasteExecute()
{
    if (TDRVForm *form = activeForm(); form && !findDialogInFront())
        form->PasteFromClipboard();
}

void TVexFrame::EditDeleteExecute()
{
    if (TDRVForm *form = activeForm(); form && !findDialogInFront())
        form->ClearSelection();
}

void TVexFrame::EditSelectAllExecute()
{
    if (TDRVForm *form = activeForm())
        form->SelectAll();
}

void TVexFrame::EditDeletePageExecute()
{
    // The window kind stands in for a null test: GraphicsWin and ResultsWin are used unchecked
    // below, so each kind may be reported only while its window exists.
    const TActiveKind kind = ActiveWindowKind();
    if (kind == TActiveKind::Graphs)
        GraphicsWin->DeletePage(-1);
    else if (kind == TActiveKind::Results)
        ResultsWin->DeletePage();
}

void TVexFrame::EditInsRowColExecute()
{
    if (ActiveWindowKind() == TActiveKind::Editor)
        DataEditor->InsertRowsCols();
}

void TVexFrame::EditDelRowColExecute()
{
    if (ActiveWindowKind() == TActiveKind::Editor)
        DataEditor->DeleteRowsCols();
}

// --- Data ---

void TVexFrame::DataEditExecute()
{
    // One command opens and closes the editor, and the action's check mark follows.
    // StartNewDataSet also calls this to open the editor, relying on DataEditor being null at that
    // point.
    QAction *action = Action(u"ActDataEdit");
    if (DataEditor) {
        action->setChecked(false);
        // The sheet is reached through the editor, so edit mode has to end before Destroy.
        if (DataEditor->Sheet)
            DataEditor->Sheet->SetEditMode(false);
        TDRVForm::Destroy(DataEditor);
        DataEditor = nullptr;
        return;
    }
    if (!CurrentDataSet)
        return;
    action->setChecked(true);
    m_mdiArea->setUpdatesEnabled(false);
    // Turns painting back on when the method is left, also by an exception while the editor is
    // created or added; otherwise the whole area would stay frozen.
    struct TResume
    {
        TVexFrame &Frame;
        ~TResume()
        {
            Frame.mdiArea()->setUpdatesEnabled(true);
            Frame.update();
        }
    } resume{*this};
    DataEditor = TDRVForm::Create<TDataEditor>(CurrentDataSet);
    AddDocumentWindow(DataEditor);
}

void TVexFrame::DataFreqExecute()
{
    if (DataEditor)
        DataEditor->EditFrequencies();
}

void TVexFrame::DataVarChangeExecute()
{
    if (DataEditor)
        DataEditor->ChangeVarType(0, 0);
}

void TVexFrame::DataLayoutExecute()
{
    if (DataEditor)
        DataEditor->ChangeLayout();
}

void TVexFrame::DataConvertXYExecute()
{
    if (!CurrentDataSet)
        return;
    // Tested before the editor, so the message can appear while the editor is closed; the
    // conversion itself needs an open one.
    if (!CurrentDataSet->HasManyNumericVariables()) {
        ShowInfoMessage(FrameFileTexts::NeedFourNumeric);
        return;
    }
    if (DataEditor)
        DataEditor->ConvertXY();
}

void TVexFrame::DataDefineVectExecute()
{
    if (!CurrentDataSet)
        return;
    if (!CurrentDataSet->HasCircularAndLinearTypes()) {
        ShowInfoMessage(FrameFileTexts::NeedCircularAndLinear);
        return;
    }
    TDefineVectPairDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's list replaces the old pairs completely: a pair missing from it is gone, and an
    // empty list leaves none. Cancel has returned above with the old pairs intact.
    CurrentDataSet->ClearVectorPairs();
    // The link is set on the angle variable only. A pair whose angle is null or not a TVexFloat is
    // skipped silently. The const_cast is needed because the dialog hands out read-only pointers.
    for (const auto &pair : dialog.Pairs())
        if (auto *angle = dynamic_cast<TVexFloat *>(const_cast<TVexVariable *>(pair.Angle)))
            angle->SetPairedVariable(pair.Length);
    CurrentDataSet->StepModified(true);
    updateStatusInfo();
}

void TVexFrame::DataSortExecute()
{
    if (DataEditor)
        DataEditor->SortData();
}

void TVexFrame::DataTransformExecute()
{
    if (DataEditor)
        DataEditor->TransformData();
}

void TVexFrame::DataFillExecute()
{
    if (DataEditor)
        DataEditor->FillData();
}

void TVexFrame::DataFindExecute()
{
    if (DataEditor)
        DataEditor->ShowFind();
}

void TVexFrame::DataReplaceExecute()
{
    if (DataEditor)
        DataEditor->ShowReplace();
}

// --- Options ---

void TVexFrame::OptionsFontExecute()
{
    if (TDRVForm *form = activeForm())
        form->ChangeFont();
}

void TVexFrame::OptionsFormatExecute()
{
    if (TDRVForm *form = activeForm())
        form->ChangeFormat();
}

// --- Window ---

void TVexFrame::WindowShowNotepadExecute()
{
    QAction *action = Action(u"ActWinNotepad");
    // A second call closes the notes; clearing the pointer makes the next call open a new window.
    if (Notepad) {
        action->setChecked(false);
        TDRVForm::Destroy(Notepad);
        Notepad = nullptr;
        return;
    }
    action->setChecked(true);
    auto *notes = TDRVForm::Create<TNotepad>();
    // The data file's name is the notes' subject; the notes keep their own file name.
    if (CurrentDataSet)
        notes->SubjectName = CurrentDataSet->GetFileName();
    Notepad = notes;
    AddDocumentWindow(notes);
}

void TVexFrame::WindowArrangeExecute()
{
    // The minimised windows are lined up along the bottom of the area.
    int x = 0;
    // Creation order keeps the places independent of which window was active last. In an area 800
    // high, two minimised windows of 160 by 30 go to (0, 770) and (160, 770); windows that are not
    // minimised take up no room in the row.
    for (QMdiSubWindow *child : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!child->isMinimized())
            continue;
        const QSize size = child->size();
        child->move(x, m_mdiArea->viewport()->height() - size.height());
        x += size.width();
    }
}

void TVexFrame::WindowCascadeExecute()
{
    m_mdiArea->cascadeSubWindows();
}

void TVexFrame::WindowCloseAllExecute()
{
    m_desktop->CloseAll();
}

void TVexFrame::WindowMinimizeAllExecute()
{
    const QList<QMdiSubWindow *> children = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    // Runs backwards through the creation order: the newest window is minimised first, the oldest
    // last.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        (*it)->showMinimized();
}

void TVexFrame::WindowTileExecute()
{
    m_mdiArea->tileSubWindows();
}

// --- Help ---

void TVexFrame::HelpIndexExecute()
{
    HelpService().ShowContents();
}

void TVexFrame::HelpWebsiteExecute()
{
    HelpService().ShowWebPage(QUrl(FrameFileTexts::WebsiteAddress));
}
