/*
 * Saves and restores a working session: the path of the data file, the notes and the open windows
 * go into one desktop file. writeDesktop and restoreWindows are mirror images and have to agree on
 * the order of the sections. Opening goes through loadFile, which closes the present work, opens
 * the data file and rebuilds the windows; recovery copies use the same writer and, where they hold
 * a desktop, the same loader. FileName, the lock and the read-only flags describe the desktop that
 * is open, while the data set and the windows are reached through global pointers.
 */
#include "desktop/Desktop.h"

#include "base/SystemVocabulary.h"
#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "desktop/DesktopFile.h"
#include "desktop/SettingsSnapshot.h"
#include "documents/DRVForm.h"
#include "documents/DocumentSettings.h"
#include "editor/DataEditor.h"
#include "filechoice/DRVFileDialog.h"
#include "filechoice/RecentFileList.h"
#include "files/VexDataFile.h"
#include "graphs/GraphicsWin.h"
#include "view/ChartView.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "notepad/NotepadWindow.h"
#include "notes/NotesLines.h"
#include "prefs/GlobalPrefs.h"
#include "results/ResultsWin.h"
#include "selection/SecondStatsSelection.h"
#include "settings/AppSettings.h"
#include "startup/RecoveryCopy.h"
#include "status/StatusWindow.h"
#include "storage/FileRoutines.h"
#include "storage/FileStream.h"
#include "storage/StreamRoutines.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>

#include <cmath>
#include <optional>

TDesktop *Desktop = nullptr;

namespace DesktopTexts {
const QString NotWriteableFolder = QStringLiteral("The current directory is not writeable; please choose a new one.");
const QString ReadOnlyFile = QStringLiteral("The file %1 is read-only. Save to another filename?");
const QString WriteError = QStringLiteral("Error writing file; the disk may be full");
const QString NotFound = QStringLiteral("File %1 not found");
const QString InUse = QStringLiteral("File %1 is in use by another user; open read only?");
const QString UnknownOpenError = QStringLiteral("Unknown error (%1) opening file %2.");
const QString IsFolder = QStringLiteral("%1 is a folder, not a file.");
const QString NotDesktopFile =
    QStringLiteral("Error reading file\r\n\r\nFile %1 is not a valid Vexlor desktop file.");
const QString DataFileMissing = QStringLiteral(
    "Error reading file\r\n\r\nData file %1 not found. Vexlor will display your previous graphs and results, but "
    "cannot show the original data.");
const QString DataFileChanged = QStringLiteral(
    "Data file changed\r\n\r\nWarning - Data file %1 has changed since this desktop was saved; results and graphs "
    "may not match data.");
const QString Corrupted = QStringLiteral(
    "Error reading file\r\n\r\nAn error has occured reading the desktop file %1; the file may be corrupted.");
const QString NewerVersion = QStringLiteral(
    "Error reading file\r\n\r\nYou need a newer version of Vexlor to read this desktop file. The latest version is "
    "available from www.dravikon.com.");
const QString ModifiedQuestion = QStringLiteral("Desktop has been modified; save to disk?");
const QString LoadingEditor = QStringLiteral("Loading data into editor...");
const QString LoadingNotepad = QStringLiteral("Loading notepad contents...");
const QString LoadingGraphs = QStringLiteral("Loading graphs...");
const QString LoadingResults = QStringLiteral("Loading results...");
const QString ConvertingVer1 = QStringLiteral(
    "Converting Vexlor 1 file\r\n\r\nThe file %1 is a Vexlor ver. 1 file. It will be converted to a ver. 2 file "
    "when it is saved.");
const QString ConsolidateVer1 = QStringLiteral(
    "Converting Vexlor 1 file\r\n\r\nVexlor ver. 2 can consolidate the samples in your Vexlor ver. 1 file into one "
    "column of data, along with a grouping variable. This will give more flexibility when analysing and graphing "
    "your data.\r\n\r\nWould you like to do this?");
const QString SaveAsTitle = QStringLiteral("Save desktop as");
const QString Filter = QStringLiteral("Desktop files (*.vdk)|*.vdk");
const QString NotVexlorFile = QStringLiteral("File is not an Vexlor file");
const QString ReadOnlySuffix = QStringLiteral(" (read only)");
const QString RecoveryDataLost = QStringLiteral(
    "The copy of unsaved work in %1 has lost its data and cannot be opened; it is kept as it is.");
} // namespace DesktopTexts

namespace DesktopKeys {
// Emptied at the start of a remembered load and filled once it succeeds, so a load that breaks off
// leaves no desktop to come back to.
const QString LastDesk = QStringLiteral("LastDesk");
const QString LastDir = QStringLiteral("LastDir");
const QString ShowNotepad = QStringLiteral("ShowNotepad");
const QString ConsolidateVer1 = QStringLiteral("ConsolidateVer1");
} // namespace DesktopKeys

namespace {

// The product's section of the settings store; nothing when there is none.
void writeSetting(const QString &Key, const QString &Value)
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteString(SettingsNames::ProductSection, Key, Value);
}

// Raises a flag for a scope; lowered on every exit.
class TFlagScope
{
public:
    explicit TFlagScope(bool &Flag) : m_flag(Flag) { m_flag = true; }
    // Lowers the flag outright instead of putting back its earlier value, so two scopes on the
    // same flag must not be nested.
    ~TFlagScope() { m_flag = false; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool &m_flag;
};

void step()
{
    if (StatusCtrls)
        StatusCtrls->StepBy(1);
}

// A loading message for a scope.
class TMessageScope
{
public:
    explicit TMessageScope(const QString &Text)
    {
        if (StatusCtrls)
            StatusCtrls->PushMessage(Text);
    }
    ~TMessageScope()
    {
        if (StatusCtrls)
            StatusCtrls->PopMessageKeepingAbort();
    }
    TMessageScope(const TMessageScope &) = delete;
    TMessageScope &operator=(const TMessageScope &) = delete;
};

// A results window without an active sheet counts as nothing to save. The header flags and
// savedWindowOrder both ask here and in graphsSaved, so that the file names no window whose state
// it lacks.
bool resultsSaved()
{
    return ResultsWin && ResultsWin->ActiveSheetInfo() != nullptr;
}

bool graphsSaved()
{
    return GraphicsWin && GraphicsWin->CurrentChart() != nullptr;
}

} // namespace

// The frame's title is taken as the base caption now, before a file name is added to it; Reset
// goes back to it. The frame and the window area are only referenced and have to outlive this
// object.
TDesktop::TDesktop(QWidget &Frame, QMdiArea &Mdi, std::function<void(TDRVForm *)> AddWindow)
    : BaseCaption(Frame.windowTitle())
    , m_frame(Frame)
    , m_mdi(Mdi)
    , m_addWindow(std::move(AddWindow))
{
}

TDesktop::~TDesktop()
{
    UnlockFile();
}

void TDesktop::setCaption(const QString &Caption)
{
    m_frame.setWindowTitle(Caption);
}

void TDesktop::addRecent(const QString &Name)
{
    if (RecentFiles)
        RecentFiles->AddFile(Name);
}

bool TDesktop::LockFile()
{
    return m_lock.Lock(FileName);
}

bool TDesktop::UnlockFile()
{
    return m_lock.Unlock();
}

// Forgets the open desktop without touching windows or data, which CloseAll and closeAfterFailure
// remove before they call it.
void TDesktop::Reset()
{
    m_recovered = false;
    UnlockFile();
    ReadOnly = false;
    InUseReadOnly = false;
    FileName.clear();
    setCaption(BaseCaption);
}

bool TDesktop::windowsModified() const
{
    // Notes edited in a notepad since closed are as unsaved as open ones.
    return (ResultsWin && ResultsWin->GetModified()) || (GraphicsWin && GraphicsWin->GetModified()) ||
           (Notepad ? Notepad->GetModified() : NotesModified);
}

// A read-only desktop never counts as modified. Otherwise recovered work and changed windows count
// even without a file name, while the status window's state counts only once the desktop has one.
bool TDesktop::IsModified() const
{
    if (ReadOnly)
        return false;
    if (m_recovered || windowsModified())
        return true;
    return !FileName.isEmpty() && StatusWin && StatusWin->GetModified();
}

void TDesktop::UpdateCaption()
{
    if (FileName.isEmpty())
        return;
    QString caption = BaseCaption + QStringLiteral(" - ") + ShortenPath(FileName, 60);
    if (ReadOnly)
        caption += DesktopTexts::ReadOnlySuffix;
    setCaption(caption);
}

void TDesktop::SaveLastDir()
{
    writeSetting(DesktopKeys::LastDir, QDir::currentPath());
}

// Name goes in as the suggestion, with FileName used when it is empty, and is changed only when
// the user confirms. Without a ChooseSaveName handler the answer is the same as a cancel.
bool TDesktop::ExecuteSaveAsDialog(QString &Name)
{
    if (!ChooseSaveName)
        return false;
    QString chosen = Name.isEmpty() ? FileName : Name;
    if (!ChooseSaveName(chosen))
        return false;
    Name = chosen;
    return true;
}

void TDesktop::SaveAs()
{
    QString name = FileName;
    if (!ExecuteSaveAsDialog(name))
        Abort();
    SaveToFile(name);
}

void TDesktop::SaveDesktop()
{
    if (!FileName.isEmpty() && !ReadOnly)
        SaveToFile(FileName);
    else
        SaveAs();
}

QStringList TDesktop::savedWindowOrder() const
{
    // Only the windows whose states the file holds: an unsaved empty results
    // or graphs window would name a window the restore never makes.
    QStringList order;
    // Stacking order lists the topmost window last, which is what applyWindowOrder counts on when
    // it raises the windows one after another.
    for (QMdiSubWindow *child : m_mdi.subWindowList(QMdiArea::StackingOrder)) {
        auto *form = qobject_cast<TDRVForm *>(child);
        if (!form)
            continue;
        const bool saved = form == StatusWin || (form == DataEditor && DataEditor) ||
                           (form == Notepad && Notepad) || (GraphicsWin && form == GraphicsWin && graphsSaved()) ||
                           (ResultsWin && form == ResultsWin && resultsSaved());
        if (saved)
            order << form->SettingsKey;
    }
    return order;
}

// Needs a StatusWin, which SaveToFile creates and WriteRecoveryCopy checks for. The sections go
// out in a fixed order: header, data path, status window, editor, notes, notepad, graphs, results,
// tail. The header says which optional ones are there, so its flags and the writes below must not
// drift apart.
void TDesktop::writeDesktop(const QString &Name, const QString &DataPath, bool Backup)
{
    TDesktopHeader header;
    header.ResultsSaved = resultsSaved();
    header.ResultsPages = header.ResultsSaved ? std::uint16_t(ResultsWin->PageCount()) : 0;
    header.GraphsSaved = graphsSaved();
    // The file holds the graph page count less one: three pages are stored as 2 and one page as 0.
    // Without a chart the value is 0 as well, so GraphsSaved has to tell the two cases apart.
    header.GraphPagesLess1 = header.GraphsSaved ? std::uint16_t(GraphicsWin->PageCount() - 1) : 0;
    header.EditorSaved = DataEditor != nullptr;
    header.NotepadSaved = Notepad != nullptr;
    header.WindowCount = header.CountedWindows();

    TStatusBusyScope busy(StatusCtrls);
    TFlagScope saving(DesktopSaving);
    TVersionFileStream stream(Name, fmCreate);
    stream.Version = DesktopFile::FormatVersion;
    if (StatusCtrls)
        StatusCtrls->SetTotal(header.ProgressTotal());
    QIODevice &out = stream;
    WriteDesktopHeader(out, header);
    WriteStreamStr(out, DataPath);
    StatusWin->SaveToDesktop(out);
    step();
    if (header.EditorSaved) {
        DataEditor->SaveToDesktop(out);
        step();
    }
    // An open notepad has the latest text; with none open NotesLines already holds the notes. They
    // are written in both cases, as the reader expects the list whether or not a notepad follows.
    if (Notepad)
        NotesLines = Notepad->MemoLines();
    WriteStreamStrings(out, NotesLines);
    if (header.NotepadSaved) {
        Notepad->SaveToDesktop(out);
        step();
    }
    if (header.GraphsSaved) {
        GraphicsWin->SaveToDesktop(out);
        step();
    }
    if (header.ResultsSaved) {
        ResultsWin->SaveToDesktop(out);
        step();
    }
    WriteDesktopTail(out, savedWindowOrder(), GetFileDateTime(DataPath));
    // Comes after the last section: an exception from a write above skips the commit and the
    // clearing of NotesModified.
    stream.Commit(Backup ? DesktopFile::BackupExtension : QString());
    NotesModified = false;
    if (StatusCtrls)
        StatusCtrls->ResetProgress();
}

// Saves the data first and the desktop second, since the desktop stores the data file's path and
// time. FileName changes only after the desktop is written, so a cancel before then leaves the
// desktop under its old name.
void TDesktop::SaveToFile(const QString &Name)
{
    if (!CurrentDataSet)
        return;
    // Our own lock would make the open desktop look read-only and would stop
    // the new content's rename; it is taken again on every exit that leaves
    // the old file in place, and the name is kept until the new file is there.
    struct TRelock
    {
        TDesktop &Desktop;
        bool Active;
        ~TRelock()
        {
            if (Active)
                Desktop.LockFile();
        }
    } relock{*this, UnlockFile()};
    QString target = Name;
    for (;;) {
        if (CanWriteFile(target)) {
            while (!CanCreateFileIn(target)) {
                if (TaskMessageDlg(DesktopTexts::NotWriteableFolder, TMsgDlgType::mtWarning, mbOKCancel) != mrOk ||
                    !ExecuteSaveAsDialog(target))
                    return;
            }
            break;
        }
        if (TaskMessageDlg(DesktopTexts::ReadOnlyFile.arg(target), TMsgDlgType::mtWarning, mbYesNo) != mrYes ||
            !ExecuteSaveAsDialog(target))
            return;
    }
    SaveLastDir();

    struct TUpdateOnExit
    {
        ~TUpdateOnExit()
        {
            if (StatusWin)
                StatusWin->UpdateInfo();
        }
    } updateOnExit;
    // Data without a file take the desktop's name with the data extension. The name is set before
    // the save because SaveByMode is given none; when the save throws or does not report 1 it is
    // taken away again, so the data set does not claim a file that was not written.
    if (CurrentDataSet->GetFileName().isEmpty()) {
        CurrentDataSet->SetFileName(ChangeFileExt(target, QString::fromLatin1(VexDataFile::Extension)));
        bool saved = false;
        try {
            saved = CurrentDataSet->SaveByMode(1) == 1;
        } catch (...) {
            CurrentDataSet->SetFileName(QString());
            throw;
        }
        if (!saved) {
            CurrentDataSet->SetFileName(QString());
            Abort();
        }
    } else if (CurrentDataSet->SaveByMode(0) != 1) {
        Abort();
    }
    if (!StatusWin) {
        StatusWin = TDRVForm::Create<TStatusWin>();
        m_addWindow(StatusWin);
    }
    StatusWin->UpdateInfo();

    try {
        writeDesktop(target, CurrentDataSet->GetFileName(), GlobalPrefs() && GlobalPrefs()->GetCreateBAKFiles());
    } catch (const SilentAbort &) {
        throw;
    } catch (const EVexError &) {
        if (StatusCtrls)
            StatusCtrls->ResetProgress();
        writeSetting(DesktopKeys::LastDesk, QString());
        ShowErrorMessage(DesktopTexts::WriteError, 0, true);
    }
    // From here the new file is in place, so the lock is taken below under the new name and not by
    // relock under the old one.
    relock.Active = false;
    m_recovered = false;
    FileName = target;
    if (!ReadOnly)
        LockFile();
    addRecent(target);
    writeSetting(DesktopKeys::LastDesk, target);
    UpdateCaption();
}

// Closes the newest window first. The list holds guarded pointers because closing one window or
// running its events may delete others, whose entries then turn null and are skipped.
void TDesktop::CloseAllWindows()
{
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow *child : m_mdi.subWindowList(QMdiArea::CreationOrder))
        windows << child;
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (*it)
            (*it)->close();
        // Windows that delete themselves later have to be gone before the caller counts those
        // left; processEvents alone may leave deferred deletes pending, so these are sent
        // explicitly.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Asks about unsaved work, closes the windows and deletes the data set, in that order because the
// windows show it. Cancel, a cancelled save or a window that stays open aborts the whole operation
// that asked; No goes on and drops the changes. With no data set or no status window it returns at
// once.
void TDesktop::CloseAll()
{
    TFlagScope closing(Closing);
    if (!CurrentDataSet || !StatusWin)
        return;
    if (IsModified()) {
        const int answer = MessageDlgShowAgain(DesktopTexts::ModifiedQuestion, WarningKeys[wiDesktopNotSaved],
                                               TMsgDlgType::mtConfirmation, mbYesNoCancel);
        if (answer == mrCancel)
            Abort();
        if (answer == mrYes)
            SaveDesktop();
    }
    // Stored while the windows are still there; after CloseAllWindows the notepad would count as
    // closed.
    if (TDRVIniFile *store = AppSettings())
        store->WriteBool(SettingsNames::ProductSection, DesktopKeys::ShowNotepad, Notepad != nullptr);
    struct TClosingAllScope
    {
        TClosingAllScope()
        {
            if (StatusCtrls)
                StatusCtrls->ClosingAll = true;
        }
        ~TClosingAllScope()
        {
            if (StatusCtrls)
                StatusCtrls->ClosingAll = false;
        }
    } closingAll;
    CloseAllWindows();
    // A window that refused to close keeps the data set it shows: the
    // operation that asked for the close (open, import, new file) must not
    // replace the data set under it.
    if (!m_mdi.subWindowList().isEmpty())
        Abort();
    delete CurrentDataSet;
    CurrentDataSet = nullptr;
    Reset();
    NotesLines.clear();
    NotesModified = false;
    SecondStatsFirstShow = true;
}

// Opens Name as the data set in DataSet, closing the present work first. On a failure while
// loading, the new object is deleted and DataSet set to null; if the header cannot be read the
// method returns without creating one, which is why loadFile tests the pointer afterwards.
void TDesktop::OpenDataFile(TVex2Dat *&DataSet, const QString &Name, bool AskIfInUse, bool OpenReadOnly,
                            bool CreateStatusWindow)
{
    if (!QFileInfo::exists(Name))
        ShowErrorMessage(DesktopTexts::NotFound.arg(Name), 0, true);
    // Said before the open work closes; the open state of a folder is no
    // error code worth showing.
    if (QFileInfo(Name).isDir())
        ShowErrorMessage(DesktopTexts::IsFolder.arg(Name), 0, true);
    CloseAll();
    TStatusBusyScope busy(StatusCtrls);
    QString copy;
    // Holds a reference to the string, so it sees the name set later and removes the temporary
    // file on every exit; while the string is empty nothing is removed.
    struct TRemoveCopy
    {
        QString &Copy;
        ~TRemoveCopy()
        {
            if (!Copy.isEmpty())
                QFile::remove(Copy);
        }
    } removeCopy{copy};

    const int state = GetFileOpenState(Name);
    switch (state) {
    case -1:
        break;
    case -4:
        ShowErrorMessage(DesktopTexts::NotFound.arg(Name), 0, true);
        break;
    // A file in use is read from a copy, after a question if AskIfInUse is set; states -2 and -5
    // get there without one. All three make the data set read-only.
    case -3:
        if (AskIfInUse &&
            TaskMessageDlg(DesktopTexts::InUse.arg(Name), TMsgDlgType::mtConfirmation, mbYesNoCancel) != mrYes)
            Abort();
        [[fallthrough]];
    case -2:
    case -5:
        copy = MakeTempFileName();
        CopyFileKeepDate(Name, copy);
        OpenReadOnly = true;
        break;
    default:
        ShowErrorMessage(DesktopTexts::UnknownOpenError.arg(state).arg(Name), 0, true);
    }
    const QString readName = copy.isEmpty() ? Name : copy;

    TVexDataHeader header;
    if (!ReadVexFileHeader(readName, header, false))
        return;
    if (header.Version == 1) {
        ShowInfoMessage(DesktopTexts::ConvertingVer1.arg(QFileInfo(Name).fileName()));
        // A version 1 file counts its samples in NumCases, so with a single one there is nothing
        // to consolidate. The answer is set before LoadFromFile runs below.
        if (header.NumCases > 1 && GlobalPrefs()) {
            const int answer = MessageDlgShowAgain(DesktopTexts::ConsolidateVer1, DesktopKeys::ConsolidateVer1,
                                                   TMsgDlgType::mtConfirmation, mbYesNo);
            GlobalPrefs()->SetGroupVer1(answer == mrYes);
        }
    }

    auto *dataSet = new TVex2Dat();
    try {
        DataSet = dataSet;
        dataSet->LoadFromFile(readName);
        dataSet->SetReadOnly(OpenReadOnly);
        if (!copy.isEmpty())
            dataSet->SetFileName(Name);
        if (DataSet == CurrentDataSet && !DesktopLoading)
            addRecent(Name);
        if (CreateStatusWindow && !StatusWin) {
            StatusWin = TDRVForm::Create<TStatusWin>();
            m_addWindow(StatusWin);
        }
        if (StatusWin)
            StatusWin->UpdateInfo();
        const bool showNotepad = AppSettings() && AppSettings()->ReadBool(SettingsNames::ProductSection,
                                                                          DesktopKeys::ShowNotepad, false);
        // The stored preference is ignored while DesktopLoading is set: a desktop says itself
        // whether it had a notepad.
        if (!DesktopLoading && !Notepad && showNotepad) {
            Notepad = TDRVForm::Create<TNotepad>();
            Notepad->SubjectName = dataSet->GetFileName();
            m_addWindow(Notepad);
        }
    } catch (...) {
        if (DataSet == dataSet)
            DataSet = nullptr;
        delete dataSet;
        throw;
    }
}

// Reads the sections in the order writeDesktop put them down. Nothing here skips ahead in the
// stream, so each section the header announces has to be read completely before the next.
void TDesktop::restoreWindows(QIODevice &Stream, std::uint16_t Version, const TDesktopHeader &Header)
{
    // A window restored from a desktop shows what the file holds: unmodified.
    // The windows name themselves when they load their own settings, which
    // restored windows skip: the desktop names each one as it makes it.
    const auto restore = [&](TDRVForm *Form) {
        m_addWindow(Form);
        Form->LoadFromDesktop(Stream, Version);
        Form->SetModified(false);
        step();
    };
    StatusWin = TDRVForm::Create<TStatusWin>();
    restore(StatusWin);
    {
        TMessageScope message(DesktopTexts::LoadingEditor);
        if (Header.EditorSaved) {
            DataEditor = TDRVForm::Create<TDataEditor>(CurrentDataSet);
            restore(DataEditor);
        }
    }
    QStringList notes;
    // The notes are in the file even without a notepad window, so they are read outside the test
    // below; skipping them would shift the reading of graphs and results.
    ReadStreamStrings(Stream, notes);
    NotesLines = notes;
    NotesModified = false;
    if (Header.NotepadSaved) {
        TMessageScope message(DesktopTexts::LoadingNotepad);
        Notepad = TDRVForm::Create<TNotepad>();
        if (CurrentDataSet)
            Notepad->SubjectName = CurrentDataSet->GetFileName();
        restore(Notepad);
        // The memo takes the notes read, whatever it reported while it came up.
        NotesLines = notes;
        Notepad->Memo1->setPlainText(NotesText(notes));
        Notepad->SetModified(false);
    }
    if (Header.GraphsSaved) {
        TMessageScope message(DesktopTexts::LoadingGraphs);
        GraphicsWin = TDRVForm::Create<TGraphicsWin>(nullptr, QString());
        restore(GraphicsWin);
    }
    if (Header.ResultsSaved) {
        TMessageScope message(DesktopTexts::LoadingResults);
        ResultsWin = TDRVForm::Create<TResultsWin>(nullptr, 0, 0, QString());
        restore(ResultsWin);
    }
}

// Raises the windows from bottom to top, so the last one found ends up in front and becomes
// active. With the order status, editor, graphs the graphs window is activated; names without a
// window are passed over.
void TDesktop::applyWindowOrder(const QStringList &Order)
{
    QMdiSubWindow *front = nullptr;
    for (const QString &name : Order)
        for (QMdiSubWindow *child : m_mdi.subWindowList()) {
            auto *form = qobject_cast<TDRVForm *>(child);
            if (form && form->SettingsKey == name) {
                child->raise();
                front = child;
            }
        }
    if (front)
        m_mdi.setActiveSubWindow(front);
}

void TDesktop::closeAfterFailure(const TSettingsSectionSnapshot &WindowDefaults)
{
    // What was restored goes unasked: it is only part of the file.
    if (StatusCtrls) {
        StatusCtrls->ResetProgress();
        StatusCtrls->ClosingAll = true;
    }
    // An error here is dropped so that the caller can still report the failure that led to the
    // clean-up.
    try {
        CloseAllWindows();
    } catch (...) {
    }
    if (StatusCtrls)
        StatusCtrls->ClosingAll = false;
    // The closed windows saved their settings: nothing of the file may stay.
    WindowDefaults.Restore();
    // A window that would not close still shows the data set, which then has to stay alive.
    if (m_mdi.subWindowList().isEmpty()) {
        delete CurrentDataSet;
        CurrentDataSet = nullptr;
        Reset();
        NotesLines.clear();
    NotesModified = false;
    }
}

void TDesktop::LoadFromFile(const QString &Name, bool OpenReadOnly)
{
    std::optional<TStatusBusyScope> busy;
    loadFile(Name, OpenReadOnly, true, busy);
}

// Busy belongs to the caller, so RestoreRecoveryCopy can stay busy until it has put the real names
// back. Remember is off for recovery copies, which keeps them out of the recent files and
// LastDesk.
void TDesktop::loadFile(const QString &Name, bool OpenReadOnly, bool Remember, std::optional<TStatusBusyScope> &Busy)
{
    if (QFileInfo(Name).isDir())
        ShowErrorMessage(DesktopTexts::IsFolder.arg(Name), 0, true);
    TFlagScope loading(DesktopLoading);
    if (Remember)
        writeSetting(DesktopKeys::LastDesk, QString());
    // Our own lock would make the open desktop look taken when it is loaded again, so it is lifted
    // for the query and taken back at once, as the user may still cancel.
    const bool wasLocked = UnlockFile();
    const int state = GetFileOpenState(Name);
    if (wasLocked)
        LockFile();
    bool inUseReadOnly = false;
    switch (state) {
    case -1:
        break;
    case -4:
        ShowErrorMessage(DesktopTexts::NotFound.arg(Name), 0, true);
        break;
    case -3:
        if (TaskMessageDlg(DesktopTexts::InUse.arg(Name), TMsgDlgType::mtConfirmation, mbYesNoCancel) != mrYes)
            Abort();
        OpenReadOnly = true;
        inUseReadOnly = true;
        break;
    case -2:
    case -5:
        OpenReadOnly = true;
        break;
    default:
        ShowErrorMessage(DesktopTexts::UnknownOpenError.arg(state).arg(Name), 0, true);
    }
    CloseAll();
    // What the restored windows store as the defaults of their classes
    // (placements, decimals, fonts, printers) is taken back if the load fails.
    const TSettingsSectionSnapshot windowDefaults(AppSettings(), SettingsNames::WindowsInfoSection);

    TVersionFileStream stream(Name, fmOpenRead);
    QIODevice &in = stream;
    // Ends the busy state on every exit, also after a foreign start; before
    // the windows close after a failure, so that none takes the close for one
    // during a running operation.
    Busy.emplace(StatusCtrls);
    TDesktopHeader header;
    if (!ReadDesktopHeader(in, header)) {
        Busy.reset();
        ShowErrorMessage(DesktopTexts::NotDesktopFile.arg(Name), 0, true);
    }
    stream.Version = header.Version;
    const std::uint16_t version = header.Version;
    try {
        QString dataPath = ReadStreamStr(in);
        if (!dataPath.isEmpty() && !LocateMovedFile(dataPath, Name)) {
            ShowErrorMessage(DesktopTexts::DataFileMissing.arg(dataPath));
            dataPath.clear();
        }
        // The in-use question for the data is left out when the user has already agreed to it for
        // the desktop. Without a data file the windows get a new, unnamed data set.
        if (!dataPath.isEmpty())
            OpenDataFile(CurrentDataSet, dataPath, !inUseReadOnly, false, false);
        else
            CurrentDataSet = new TVex2Dat(vtAngles, 20, QString());
        if (!CurrentDataSet)
            Abort();
        m_mdi.setUpdatesEnabled(false);
        // Redraws come back on every exit from the try block, before a handler below closes the
        // windows.
        struct TRedrawOn
        {
            QMdiArea &Mdi;
            ~TRedrawOn() { Mdi.setUpdatesEnabled(true); }
        } redrawOn{m_mdi};
        if (StatusCtrls)
            StatusCtrls->SetTotal(header.ProgressTotal());
        restoreWindows(in, version, header);
        if (StatusCtrls)
            StatusCtrls->ResetProgress();
        QStringList order;
        double date = 0;
        ReadDesktopTail(in, order, date);
        applyWindowOrder(order);
        // The serial keeps milliseconds; a writer with a finer clock
        // (another program) differs below that without a change.
        constexpr double OneMillisecond = 1.0 / 86400000.0;
        const double current = GetFileDateTime(dataPath);
        // Times are in days, so the limit is one day divided by 24 x 60 x 60 x 1000 milliseconds.
        // The negated comparison also reports a change when the difference is not a number. A
        // change only informs the user; the desktop stays open.
        if (!dataPath.isEmpty() && !(std::fabs(date - current) < OneMillisecond))
            ShowInfoMessage(DesktopTexts::DataFileChanged.arg(dataPath));
    } catch (const SilentAbort &) {
        Busy.reset();
        closeAfterFailure(windowDefaults);
        throw;
    } catch (const EVexError &) {
        Busy.reset();
        closeAfterFailure(windowDefaults);
        ShowErrorMessage(version < 8 ? DesktopTexts::Corrupted.arg(Name) : DesktopTexts::NewerVersion, 0, true);
    }
    // Set only now: CloseAll has cleared the old values, and a failed load must not leave its name
    // behind.
    FileName = Name;
    ReadOnly = OpenReadOnly;
    InUseReadOnly = inUseReadOnly;
    if (!ReadOnly)
        LockFile();
    if (Remember) {
        addRecent(Name);
        // A desktop that loaded without fault is the one to restore next time.
        writeSetting(DesktopKeys::LastDesk, Name);
    }
    if (StatusWin)
        StatusWin->UpdateInfo();
    UpdateCaption();
}

// Returns false with no copy left when there is no data set, nothing to rescue or the data cannot
// be written. KeepWindows makes the windows reason enough for a copy even when nothing was
// modified.
bool TDesktop::WriteRecoveryCopy(const QString &Parent, bool KeepWindows)
{
    if (!CurrentDataSet)
        return false;
    // Read-only work counts too: the user may still save it under another name.
    const bool dataModified = CurrentDataSet->IsModified();
    if (!dataModified && !m_recovered && !windowsModified() && !(KeepWindows && StatusWin))
        return false;
    TRecoveryCopy copy;
    copy.Folder = MakeRecoveryCopyFolder(Parent);
    copy.DataFile = CurrentDataSet->GetFileName();
    copy.DesktopFile = FileName;
    copy.DataModified = dataModified;
    // The windows are unsaved work when no desktop file holds them as they
    // are: results or graphs pages changed, windows brought back from a copy
    // and not saved since, or windows of no desktop that the close would have
    // saved as a new one. (The status window's modified state is the data
    // set's.)
    copy.WindowsModified = StatusWin && ((KeepWindows && FileName.isEmpty()) || m_recovered ||
                                         (ResultsWin && ResultsWin->GetModified()) ||
                                         (GraphicsWin && GraphicsWin->GetModified()));
    // Has to be read before writeDesktop runs, which clears NotesModified.
    copy.NotesModified = Notepad ? Notepad->GetModified() : NotesModified;
    copy.DataReadOnly = CurrentDataSet->GetReadOnly();
    copy.DesktopReadOnly = ReadOnly;
    copy.Written = QDateTime::currentDateTime();
    // A copy that fails half-way leaves no folder behind.
    auto unfinished = qScopeGuard([&copy] { DiscardRecoveryCopy(copy.Folder); });
    // The data set keeps its own name: the copy is a plain file of the folder.
    QString dataPath;
    // A data set without variables gets no data file; the empty path in the desktop copy later
    // makes loadFile start with a new data set.
    if (CurrentDataSet->GetVariableCount() > 0) {
        if (!CurrentDataSet->WriteFile(copy.DataCopy(), 0))
            return false;
        dataPath = copy.DataCopy();
    }
    if (StatusWin) {
        writeDesktop(copy.DesktopCopy(), dataPath, false);
        // The desktop writer has taken the notes from the notepad.
        copy.HasNotes = !NotesLines.join(QString()).isEmpty();
    }
    // Written last, when HasNotes is known and the other files are complete; only then is the
    // folder kept.
    WriteRecoveryManifest(copy);
    unfinished.dismiss();
    return true;
}

// Loads the copy like a desktop or data file and then swaps in the names, read-only states and
// modified marks the work had before, so that the next save goes to the user's files and not to
// the copy.
void TDesktop::RestoreRecoveryCopy(const TRecoveryCopy &Copy)
{
    // A save would then write an empty data set over the user's data: the
    // copy is kept, as it is, for the user to look into.
    if (Copy.DataLost())
        throw EVexError(DesktopTexts::RecoveryDataLost.arg(QDir::toNativeSeparators(Copy.Folder)));
    // Busy until the work has its own names again: the events that ending the
    // busy state processes (a click on Save among them) never see the copy's.
    std::optional<TStatusBusyScope> busy;
    if (Copy.HasDesktopCopy()) {
        loadFile(Copy.DesktopCopy(), false, false, busy);
        // loadFile has locked the copy under its own name; that lock has to go before FileName is
        // replaced below.
        UnlockFile();
    } else {
        CloseAll();
        busy.emplace(StatusCtrls);
        // Loading: the copy is no recent file.
        TFlagScope loading(DesktopLoading);
        OpenDataFile(CurrentDataSet, Copy.DataCopy(), false, false, true);
    }
    if (!CurrentDataSet)
        Abort();
    // The work takes back the names it belongs to, and their locks.
    CurrentDataSet->UnlockFile();
    CurrentDataSet->SetFileName(Copy.DataFile);
    CurrentDataSet->SetReadOnly(Copy.DataReadOnly);
    if (!Copy.DataFile.isEmpty() && !CurrentDataSet->GetReadOnly())
        CurrentDataSet->LockFile();
    if (Copy.DataModified && !CurrentDataSet->IsModified())
        CurrentDataSet->StepModified(true);
    FileName = Copy.DesktopFile;
    ReadOnly = Copy.DesktopReadOnly;
    InUseReadOnly = false;
    if (!FileName.isEmpty() && !ReadOnly)
        LockFile();
    if (Notepad)
        Notepad->SubjectName = Copy.DataFile;
    if (Copy.NotesModified) {
        if (Notepad)
            Notepad->SetModified(true);
        else
            NotesModified = true;
    }
    // Set after the loading, since CloseAll resets the flag. From here IsModified reports unsaved
    // work until a save, Reset or DiscardChanges, unless the desktop is read-only.
    m_recovered = true;
    if (StatusWin)
        StatusWin->UpdateInfo();
    // UpdateCaption does nothing without a name, which would leave the copy's name in the title.
    if (FileName.isEmpty())
        setCaption(BaseCaption);
    else
        UpdateCaption();
}

// Clears the marks that IsModified looks at, so that a following CloseAll can pass without a
// question; the content itself stays as it is.
void TDesktop::DiscardChanges()
{
    if (CurrentDataSet)
        CurrentDataSet->ClearModified();
    for (QMdiSubWindow *child : m_mdi.subWindowList())
        if (auto *form = qobject_cast<TDRVForm *>(child))
            form->SetModified(false);
    NotesModified = false;
    m_recovered = false;
}

void TDesktop::FilePreview(const QString &Name, TDRVInfoStrings &Info)
{
    const QFileInfo file(Name);
    if (!file.exists())
        return;
    // Only the first three letters of the suffix count, in lower case: a suffix of ABCD is
    // compared as .abc. A name without a suffix would give a lone dot, hence the test below.
    const QString extension = QStringLiteral(".") + file.suffix().toLower().left(3);
    if (!file.suffix().isEmpty() && extension == QString::fromLatin1(VexDataFile::Extension)) {
        TVexDataHeader header;
        bool read = false;
        try {
            read = ReadVexFileHeader(Name, header, true);
        } catch (...) {
            read = false;
        }
        if (!read) {
            Info.Title = DesktopTexts::NotVexlorFile;
            return;
        }
        Info.TitleCaption = QStringLiteral("Title:");
        Info.Title = header.Title;
        // Version 1 files keep the number of samples in NumCases and one data type for the whole
        // file, so both lines get other captions.
        if (header.Version == 1) {
            Info.VariablesCaption = QStringLiteral("Samples:");
            Info.Variables = QString::number(header.NumCases);
            Info.CasesCaption = QStringLiteral("Type:");
            if (header.TimeData)
                Info.Cases = QStringLiteral("Time of day");
            else
                Info.Cases = header.AxialData ? QStringLiteral("Angles (axial)") : QStringLiteral("Angles (vectorial)");
        } else {
            Info.VariablesCaption = QStringLiteral("Variables:");
            Info.Variables = QString::number(header.NumVars);
            Info.CasesCaption = QStringLiteral("Cases:");
            Info.Cases = QString::number(header.NumCases);
        }
        return;
    }
    QString dataPath;
    if (IsDesktopFileName(Name) && ReadDesktopDataFile(Name, dataPath)) {
        Info.TitleCaption = QStringLiteral("Data file:");
        Info.Title = dataPath;
        Info.VariablesCaption.clear();
        Info.CasesCaption.clear();
        return;
    }
    Info.Title = DesktopTexts::NotVexlorFile;
}
