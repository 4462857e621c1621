// Loading and saving of TVex2Dat: the data file's reader and writer behind
// the data set's file commands.
#include "dataset/DataSetNotifier.h"
#include "dataset/DataSetPrompts.h"
#include "dataset/VexDataSet.h"
#include "files/Vex1DataFile.h"
#include "files/VexDataFile.h"

#include "base/VexExceptions.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "storage/AnsiTextStream.h"
#include "storage/FileRoutines.h"
#include "storage/FileStream.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

const char *const ReadOnlyQuestion = "The file %1 is read-only. Save to another filename?";
const char *const FolderNotWritableQuestion = "The current directory is not writeable; please choose a new one.";
const char *const ReplaceQuestion = "%1 already exists. \r\nDo you want to replace it?";
const char *const ModifiedQuestion = "Data have been modified; save to disk?";
const char *const NoVariablesMessage = "The data set holds no variables; there is nothing to save.";
const char *const CannotCreateMessage = "Cannot create file \"%1\". %2";
constexpr int ReadErrorHelpContext = 1000;
const QString LastDirValue = QStringLiteral("LastDir");

// The status bar of a load or a save; restored when the scope ends, also on failure.
class TFileProgress
{
public:
    explicit TFileProgress(const QString &Text) : m_busy(StatusCtrls, Text) {}
    ~TFileProgress()
    {
        if (StatusCtrls)
            StatusCtrls->ResetProgress();
    }
    TFileProgress(const TFileProgress &) = delete;
    TFileProgress &operator=(const TFileProgress &) = delete;

private:
    TStatusBusyScope m_busy;
};

// A write that failed on the way (a full disk, a quota, a file-size limit)
// raises as a failed commit does, naming the file and the system's reason
// instead of the bare stream error; the new content is then dropped and the
// old file stays as it was.
void RaiseIfWriteFailed(TAnsiTextStream &Out, int Code)
{
    const auto *file = qobject_cast<const QFileDevice *>(&Out.device());
    if (!file || file->error() == QFileDevice::NoError)
        return;
    if (Code == 0 && file->error() == QFileDevice::ResourceError)
        Code = ENOSPC;
    // The system's text of the error; Qt's own text where no errno was left.
    const QString reason = Code != 0 ? QString::fromLocal8Bit(std::strerror(Code)) : file->errorString();
    throw EFCreateError(QString::fromLatin1(CannotCreateMessage).arg(Out.FileName(), reason), Code);
}

bool BackupsWanted()
{
    TGlobalPrefs *prefs = GlobalPrefs();
    return AppSettings() && prefs && prefs->GetCreateBAKFiles();
}

} // namespace

void TVex2Dat::LoadFromFile(const QString &FileName)
{
    TVexDataHeader header;
    if (!ReadVexFileHeader(FileName, header, true))
        return;
    try {
        ReadBody(FileName, header);
    } catch (...) {
        Clear();
        throw;
    }
}

void TVex2Dat::ReadBody(const QString &FileName, const TVexDataHeader &Header)
{
    TFileProgress progress(QStringLiteral("Loading data..."));
    try {
        // The token stream takes LF, CR LF and CR line ends alike, so a file
        // with LF-only lines is read as it is.
        TAnsiTextStream stream(FileName, fmOpenRead);
        QByteArray firstLine;
        stream.ReadLine(firstLine);
        m_title = Header.Title;
        if (Header.Version == 1) {
            TGlobalPrefs *prefs = GlobalPrefs();
            const bool group = prefs && prefs->GetGroupVer1() && Header.NumCases > 1;
            ReadVer1Body(*this, stream, Header, group);
        } else {
            ReadVer2Body(*this, stream, Header, FileName);
        }
        m_fileName = FileName;
        if (!m_readOnly)
            LockFile();
    } catch (const EErrorReadingVexFile &e) {
        ShowErrorMessage(ReadErrorText(e.message(), FileName), ReadErrorHelpContext, true);
    }
}

bool TVex2Dat::WriteFile(const QString &FileName, int Mode)
{
    RemoveBlankRows();
    UnlockFile();
    // Whatever happens from here, the data set's own file is held again at the end.
    struct TRelock
    {
        TVex2Dat *Data;
        ~TRelock() { Data->LockFile(); }
    } relock{this};

    // A file without variables could never be read back (its first line must
    // count at least one); the version-1 writer says so itself.
    if (Mode != 1 && GetVariableCount() == 0)
        throw EVexError(QString::fromLatin1(NoVariablesMessage));
    QString target = FileName;
    // The question concerns the file at the name itself: a link there is
    // replaced by the save, so the file it names is not asked about.
    auto readOnly = [](const QString &Name) {
        const QFileInfo info(Name);
        return !info.isSymLink() && info.isFile() && (IsReadOnlyTarget(Name) || !CanWriteFile(Name));
    };
    while (readOnly(target)) {
        if (TaskMessageDlg(QString::fromLatin1(ReadOnlyQuestion).arg(target), TMsgDlgType::mtWarning, mbYesNo) != mrYes)
            return false;
        if (!ExecuteSaveDialog(target))
            return false;
    }
    while (!CanCreateFileIn(target)) {
        if (TaskMessageDlg(QString::fromLatin1(FolderNotWritableQuestion), TMsgDlgType::mtWarning, mbOKCancel) != mrOk)
            return false;
        if (!ExecuteSaveDialog(target))
            return false;
    }

    m_readOnly = false;
    {
        TFileProgress progress(QStringLiteral("Writing data..."));
        // The new content goes into a new file created beside the target,
        // which replaces the target by one atomic rename, or where it cannot
        // stand for it (another user's file, a file with more than one name)
        // is written over it in place while the old content stands whole
        // beside it; a failed write leaves the old file (and its backup) as
        // they were, and a link at the target is replaced, not followed.
        TAnsiTextStream out(target, fmCreate);
        errno = 0;
        try {
            if (Mode == 1)
                WriteVer1Body(*this, out);
            else
                WriteVer2Body(*this, out);
        } catch (const EStreamError &) {
            RaiseIfWriteFailed(out, errno);
            throw;
        }
        out.Commit(BackupsWanted() ? QString::fromLatin1(VexDataFile::BackupExtension) : QString());
    }
    if (Mode == 2)
        m_fileName = target;
    return true;
}

bool TVex2Dat::ExecuteSaveDialog(QString &FileName)
{
    TSaveFileRequest request;
    request.FileName = QFileInfo(FileName).fileName();
    if (TDRVIniFile *store = AppSettings())
        request.InitialDir = store->ReadString(SettingsNames::ProductSection, LastDirValue, QString());
    request.Title = QStringLiteral("Save data as");
    request.DefaultExt = QString::fromLatin1(VexDataFile::Extension);
    request.Filter = QStringLiteral("Data files (*.vex)|*.vex");
    const QString chosen = DataSetPrompts().ChooseSaveFile(request);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

int TVex2Dat::QuerySave()
{
    if (!IsModified())
        return 1;
    switch (TaskMessageDlg(QString::fromLatin1(ModifiedQuestion), TMsgDlgType::mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        return Save();
    case mrNo:
        return 1;
    default:
        Abort();
    }
}

int TVex2Dat::SaveByMode(int Mode)
{
    switch (Mode) {
    case 0:
        return IsModified() ? Save() : 1;
    case 1:
        // One write: Yes replaces the file, any other answer chooses another name.
        if (QFile::exists(m_fileName) &&
            TaskMessageDlg(QString::fromLatin1(ReplaceQuestion).arg(m_fileName), TMsgDlgType::mtWarning, mbYesNo) != mrYes)
            return SaveAs();
        return Save();
    case 2:
        return SaveAs();
    default:
        return 0;
    }
}

int TVex2Dat::Save()
{
    if (m_fileName.isEmpty())
        return SaveAs();
    if (!WriteFile(m_fileName, 2))
        return 0;
    // Cleared before the notification, so that the frame sees a saved data set.
    ClearModified();
    emit DataSetNotifier().WM_DATACHANGED(m_fileName, true);
    return 1;
}

int TVex2Dat::SaveAs()
{
    QString chosen = m_fileName;
    if (!ExecuteSaveDialog(chosen))
        Abort();
    if (!WriteFile(chosen, 2))
        return 0;
    ClearModified();
    emit DataSetNotifier().WM_DATACHANGED(m_fileName, true);
    return 1;
}
