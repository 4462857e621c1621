#include "desktop/Desktop.h"
#include "desktop/DesktopFile.h"
#include "desktop/DesktopLock.h"
#include "frame/VexFrame.h"

#include "ExternalTool.h"
#include "FileModes.h"
#include "QStringPrinter.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "interaction/StatusCtrls.h"
#include "notepad/NotepadWindow.h"
#include "notes/NotesLines.h"
#include "prefs/GlobalPrefs.h"
#include "results/ResultsWin.h"
#include "resultsio/ResultsPageStream.h"
#include "settings/AppSettings.h"
#include "startup/RecoveryCopy.h"
#include "status/StatusWindow.h"
#include "storage/FileRoutines.h"
#include "variables/VexVariable.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

QString oracleScript()
{
    return QStringLiteral(VEX_TEST_ORACLE_DIR "/desktop_file.py");
}

TToolResult runOracle(const QStringList &Args)
{
    return RunExternalTool(QStringLiteral("/usr/bin/python3"), QStringList{oracleScript()} + Args);
}

QJsonObject parseWithOracle(const QString &Desktop)
{
    const TToolResult result = runOracle({QStringLiteral("parse"), Desktop});
    EXPECT_EQ(result.ExitCode, 0) << result.Err.constData();
    return QJsonDocument::fromJson(result.Out).object();
}

bool outsideExclusiveLockGranted(const QString &Path)
{
    return RunExternalTool(QStringLiteral("/usr/bin/flock"),
                           {QStringLiteral("-n"), QStringLiteral("-x"), Path, QStringLiteral("/bin/true")})
               .ExitCode == 0;
}

// Keys that type Text, one character a key as a keyboard layout gives them
// (QTest's key clicks take ASCII characters only).
void typeKeys(QWidget *Widget, const QString &Text)
{
    for (const QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(Widget, &press);
        QCoreApplication::sendEvent(Widget, &release);
    }
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A frame with the program's services that the desktop uses, a private
// settings store and a scripted user interface.
class DesktopTest : public ::testing::Test
{
protected:
    DesktopTest()
    {
        m_prefs = GlobalPrefs() ? nullptr : CreateGlobalPrefs();
        frame = std::make_unique<TVexFrame>();
        frame->FormShowOnFirstShow = false;
        frame->show();
        desktop = frame->desktop();
    }
    ~DesktopTest() override
    {
        frame.reset();
        settle();
        NotesLines.clear();
        NotesModified = false;
        if (m_prefs)
            FreeGlobalPrefs();
    }

    // A saved data file of one angle variable.
    QString makeDataFile(const QString &Name)
    {
        TVex2Dat data;
        data.AddVariable(vtAngles, QStringLiteral("Heading"), -1, 3);
        const QString path = folder.filePath(Name);
        EXPECT_TRUE(data.WriteFile(path, 2));
        return path;
    }

    void openData(const QString &Path)
    {
        desktop->OpenDataFile(CurrentDataSet, Path, true, false, true);
        settle();
    }

    // A stop's recovery copy of the unsaved work now open, which then closes
    // unsaved.
    void keepRecoveryCopyAndClose()
    {
        ASSERT_TRUE(desktop->WriteRecoveryCopy(RecoveryFolder()));
        desktop->DiscardChanges();
        desktop->CloseAll();
        settle();
    }

    QStringList frontToBack() const
    {
        QStringList names;
        const QList<QMdiSubWindow *> order = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        for (auto it = order.crbegin(); it != order.crend(); ++it)
            if (auto *form = qobject_cast<TDRVForm *>(*it))
                names << form->SettingsKey;
        return names;
    }

    TScriptedHost host;
    TScopedAppSettings settings;
    TTempFolder folder;
    std::unique_ptr<TVexFrame> frame;
    TDesktop *desktop = nullptr;

private:
    TGlobalPrefs *m_prefs = nullptr;
};

} // namespace

// Saved, read by Python's struct model, closed and restored: the same windows
// in the same order, unmodified, the desktop locked and recorded as the last.
TEST_F(DesktopTest, SavedDesktopMatchesTheOutsideModelAndRestoresAsItWas)
{
    const QString data = makeDataFile(QStringLiteral("kestrels.vex"));
    openData(data);
    ASSERT_NE(StatusWin, nullptr);
    auto *notepad = TDRVForm::Create<TNotepad>();
    frame->AddDocumentWindow(notepad);
    notepad->Memo1->setPlainText(QStringLiteral("first note\nCaf\u00e9 roof"));
    notepad->UpdateStatus();
    frame->mdiArea()->setActiveSubWindow(StatusWin);
    settle();
    ASSERT_EQ(frontToBack().first(), QStringLiteral("TStatusWin"));

    const QString name = folder.filePath(QStringLiteral("work.vdk"));
    desktop->SaveToFile(name);
    EXPECT_EQ(desktop->FileName, name);
    EXPECT_FALSE(outsideExclusiveLockGranted(name));

    // desktop_file.py parse: the fields as Python's struct reads them.
    const QJsonObject parsed = parseWithOracle(name);
    EXPECT_TRUE(parsed[QStringLiteral("signature_ok")].toBool());
    EXPECT_EQ(parsed[QStringLiteral("version")].toInt(), 7);
    EXPECT_EQ(parsed[QStringLiteral("count")].toInt(), 2);
    EXPECT_EQ(parsed[QStringLiteral("notepad")].toInt(), 1);
    EXPECT_EQ(parsed[QStringLiteral("data_path")].toString(), data);
    EXPECT_EQ(parsed[QStringLiteral("notes")].toArray(),
              QJsonArray({QStringLiteral("first note"), QStringLiteral("Caf\u00e9 roof")}));
    EXPECT_EQ(parsed[QStringLiteral("window_order")].toArray(),
              QJsonArray({QStringLiteral("TNotepad"), QStringLiteral("TStatusWin")}));
    // desktop_file.py serial: the data file's mtime as a local date serial,
    // from nanoseconds; the program keeps milliseconds (1 ms = 1.16e-8 days).
    const double serial = runOracle({QStringLiteral("serial"), data}).Out.trimmed().toDouble();
    EXPECT_NEAR(parsed[QStringLiteral("date")].toDouble(), serial, 1.2e-8);

    desktop->CloseAll();
    settle();
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(CurrentDataSet, nullptr);
    EXPECT_TRUE(outsideExclusiveLockGranted(name));

    host.ui().clearMessages();
    desktop->LoadFromFile(name, false);
    settle();
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(frontToBack(), QStringList({QStringLiteral("TStatusWin"), QStringLiteral("TNotepad")}));
    ASSERT_NE(Notepad, nullptr);
    EXPECT_EQ(Notepad->MemoLines(), QStringList({QStringLiteral("first note"), QStringLiteral("Caf\u00e9 roof")}));
    // A restored window shows what the file holds: nothing to save yet.
    EXPECT_FALSE(Notepad->GetModified());
    EXPECT_FALSE(desktop->IsModified());
    EXPECT_EQ(Notepad->SubjectName, data);
    EXPECT_TRUE(Notepad->FileName.isEmpty());
    // A load without fault is the one to restore at the next start.
    EXPECT_EQ(settings.store().ReadString(SettingsNames::ProductSection, DesktopKeys::LastDesk, QString()), name);
    EXPECT_FALSE(outsideExclusiveLockGranted(name));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vexlor 4 - ") + ShortenPath(name, 60));
}

// A desktop written by desktop_file.py from the layout: the notepad in front,
// the notes and the placement of the status window as written.
TEST_F(DesktopTest, DesktopWrittenByAnOutsideProgramRestores)
{
    const QString data = makeDataFile(QStringLiteral("birds.vex"));
    const QString name = folder.filePath(QStringLiteral("outside.vdk"));
    ASSERT_EQ(runOracle({QStringLiteral("write"), name, data, QStringLiteral("--notepad")}).ExitCode, 0);
    desktop->LoadFromFile(name, false);
    settle();
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_NE(CurrentDataSet, nullptr);
    EXPECT_EQ(CurrentDataSet->GetFileName(), data);
    EXPECT_EQ(NotesLines, QStringList({QStringLiteral("Kestrel headings, spring 2024"), QStringLiteral("Caf\u00e9 roof site")}));
    EXPECT_EQ(frontToBack(), QStringList({QStringLiteral("TNotepad"), QStringLiteral("TStatusWin")}));
    ASSERT_NE(StatusWin, nullptr);
    EXPECT_EQ(StatusWin->NormalRect().topLeft(), QPoint(10, 10));
    EXPECT_EQ(StatusWin->Decimals, 3);
    ASSERT_NE(Notepad, nullptr);
    EXPECT_EQ(Notepad->Memo1->font().family(), QStringLiteral("Liberation Mono"));
}

// Notes typed, the notepad closed and opened again, a desktop saved with the
// notepad open, another saved with it closed and restored, the notepad opened
// once more: the notes, non-ASCII characters and all, are there each time.
TEST_F(DesktopTest, NotesSurviveTheNotepadClosingAndTheDesktop)
{
    openData(makeDataFile(QStringLiteral("birds.vex")));
    const QStringList notes{QStringLiteral("Caf\u00e9 roof, \u03b8 = 30\u00b0"), QStringLiteral("Stra\u00dfe \u00bd")};
    const QJsonArray stored{notes[0], notes[1]};
    const auto toggleNotepad = [this] {
        frame->WindowShowNotepadExecute();
        settle();
    };
    toggleNotepad();
    ASSERT_NE(Notepad, nullptr);
    typeKeys(Notepad->Memo1, notes[0]);
    QTest::keyClick(Notepad->Memo1, Qt::Key_Return);
    typeKeys(Notepad->Memo1, notes[1]);
    ASSERT_EQ(Notepad->MemoLines(), notes);

    Notepad->close();
    settle();
    ASSERT_EQ(Notepad, nullptr);
    EXPECT_EQ(NotesLines, notes);
    toggleNotepad();
    ASSERT_NE(Notepad, nullptr);
    EXPECT_EQ(Notepad->MemoLines(), notes);
    EXPECT_EQ(NotesLines, notes);

    // desktop_file.py parse: the notes as the file holds them.
    const QString withNotepad = folder.filePath(QStringLiteral("open.vdk"));
    desktop->SaveToFile(withNotepad);
    EXPECT_EQ(parseWithOracle(withNotepad)[QStringLiteral("notes")].toArray(), stored);
    toggleNotepad();
    ASSERT_EQ(Notepad, nullptr);
    const QString withoutNotepad = folder.filePath(QStringLiteral("closed.vdk"));
    desktop->SaveToFile(withoutNotepad);
    EXPECT_EQ(parseWithOracle(withoutNotepad)[QStringLiteral("notes")].toArray(), stored);

    desktop->CloseAll();
    settle();
    ASSERT_TRUE(NotesLines.isEmpty());
    desktop->LoadFromFile(withoutNotepad, false);
    settle();
    EXPECT_EQ(NotesLines, notes);
    toggleNotepad();
    ASSERT_NE(Notepad, nullptr);
    EXPECT_EQ(Notepad->MemoLines(), notes);
    EXPECT_EQ(NotesLines, notes);
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
}

// Notes typed into the notepad of an open desktop stay unsaved, whatever way
// the notepad is then closed, hidden or shown again: Close All (File > Exit,
// Import, Open) asks before it drops them; once saved, the same ways leave
// nothing to save.
TEST_F(DesktopTest, UnsavedNotesKeepTheMarkThroughEveryCloseHideAndShow)
{
    openData(makeDataFile(QStringLiteral("birds.vex")));
    const QString name = folder.filePath(QStringLiteral("work.vdk"));
    desktop->SaveToFile(name);
    ASSERT_FALSE(desktop->IsModified());
    const auto toggleNotepad = [this] { frame->WindowShowNotepadExecute(); };
    const struct
    {
        const char *name;
        std::function<void()> ways;
    } cases[] = {
        {"Window > Show Notepad twice", [&] { toggleNotepad(); settle(); toggleNotepad(); }},
        {"Window > Show Notepad once, left closed", [&] { toggleNotepad(); }},
        {"close box, then Window > Show Notepad", [&] { Notepad->close(); settle(); toggleNotepad(); }},
        {"hidden and shown", [&] { Notepad->hide(); settle(); Notepad->show(); }},
        {"minimised and restored", [&] { Notepad->showMinimized(); settle(); Notepad->showNormal(); }},
        {"Window > Show Notepad four times",
         [&] {
             for (int i = 0; i < 4; ++i) {
                 toggleNotepad();
                 settle();
             }
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!Notepad)
            toggleNotepad();
        settle();
        ASSERT_NE(Notepad, nullptr);
        Notepad->Memo1->setFocus();
        typeKeys(Notepad->Memo1, QStringLiteral("wind from the west"));
        ASSERT_TRUE(desktop->IsModified());
        c.ways();
        settle();
        EXPECT_TRUE(desktop->IsModified());
        // File > Exit asks before the notes go; Cancel keeps everything.
        host.ui().clearMessages();
        host.ui().queueAnswer(mrCancel);
        EXPECT_THROW(desktop->CloseAll(), SilentAbort);
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text, DesktopTexts::ModifiedQuestion);
        ASSERT_NE(CurrentDataSet, nullptr);

        desktop->SaveToFile(name);
        EXPECT_FALSE(desktop->IsModified());
        c.ways();
        settle();
        EXPECT_FALSE(desktop->IsModified());
    }
    host.ui().clearMessages();
    desktop->CloseAll();
    settle();
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
    // The restored notes hold every line typed, saved before the close.
    desktop->LoadFromFile(name, false);
    settle();
    EXPECT_EQ(NotesLines.join(QString()).count(QStringLiteral("wind from the west")), int(std::size(cases)));
    EXPECT_FALSE(desktop->IsModified());
}

TEST_F(DesktopTest, BrokenDesktopsCloseEverythingWithTheirMessage)
{
    const QString data = makeDataFile(QStringLiteral("birds.vex"));
    const QString good = folder.filePath(QStringLiteral("good.vdk"));
    ASSERT_EQ(runOracle({QStringLiteral("write"), good, data}).ExitCode, 0);
    const QByteArray bytes = TTempFolder::readFile(good);
    QByteArray newer = bytes.left(60);
    newer[24] = 9; // format version 9
    QByteArray foreign = bytes;
    foreign[3] = 'Y';
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"another 13-byte start", foreign, DesktopTexts::NotDesktopFile},
        {"cut short", bytes.left(60), DesktopTexts::Corrupted},
        {"newer version cut short", newer, DesktopTexts::NewerVersion},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = folder.writeFile(QStringLiteral("broken.vdk"), c.bytes);
        host.ui().clearMessages();
        EXPECT_THROW(desktop->LoadFromFile(name, false), SilentAbort);
        settle();
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text, c.message.contains(QLatin1String("%1")) ? c.message.arg(name) : c.message);
        EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
        // The busy state ends on every exit.
        EXPECT_FALSE(StatusCtrls->Busy());
        EXPECT_TRUE(desktop->FileName.isEmpty());
    }
}

// A desktop refused while its windows come up (its results window's last page
// is cut short): nothing of it reaches the settings, neither the placements,
// decimals and fonts of its windows nor anything else, and the progress bar,
// half full when the load failed, is empty again.
TEST_F(DesktopTest, RefusedDesktopLeavesTheStoredDefaultsAndTheProgressBar)
{
    settings.store().WriteString(SettingsNames::WindowsInfoSection, QStringLiteral("TNotepad_Font"),
                                 QStringLiteral("DejaVu Sans,9,0"));
    settings.store().WriteInteger(SettingsNames::WindowsInfoSection, QStringLiteral("TStatusWin_Decimals"), 2);
    QStringList before;
    settings.store().ReadSectionValues(SettingsNames::WindowsInfoSection, before);
    const QString data = makeDataFile(QStringLiteral("birds.vex"));
    const QString good = folder.filePath(QStringLiteral("good.vdk"));
    ASSERT_EQ(runOracle({QStringLiteral("write"), good, data, QStringLiteral("--notepad"), QStringLiteral("--results"),
                         QStringLiteral("2")})
                  .ExitCode,
              0);
    // Without the date (8 bytes), the three window names (41), the active
    // page's index (4) and the last 6 bytes of the second page.
    const QString name = folder.writeFile(QStringLiteral("refused.vdk"), TTempFolder::readFile(good).chopped(59));

    EXPECT_THROW(desktop->LoadFromFile(name, false), SilentAbort);
    settle();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, DesktopTexts::Corrupted.arg(name));
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    QStringList after;
    settings.store().ReadSectionValues(SettingsNames::WindowsInfoSection, after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(StatusCtrls->Position(), 0);
    EXPECT_EQ(StatusCtrls->ProgressPercent(), 0);
}

// Results pages whose sheet files are empty (pages whose sheets could not be
// written): the desktop restores, each such page with its caption and an
// empty sheet, and one warning says so.
TEST_F(DesktopTest, ResultsPagesWithEmptySheetsComeBackWithTheirCaptions)
{
    const QString data = makeDataFile(QStringLiteral("birds.vex"));
    const QString name = folder.filePath(QStringLiteral("results.vdk"));
    ASSERT_EQ(runOracle({QStringLiteral("write"), name, data, QStringLiteral("--results"), QStringLiteral("3")}).ExitCode,
              0);
    desktop->LoadFromFile(name, false);
    settle();
    ASSERT_EQ(host.ui().messages().size(), 1) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host.ui().messages()[0].text, UnreadablePagesWarning(3));
    EXPECT_EQ(desktop->FileName, name);
    ASSERT_NE(ResultsWin, nullptr);
    ASSERT_EQ(ResultsWin->PageCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ResultsWin->GetPageCaption(i), QStringLiteral("Page %1").arg(i + 1));
    EXPECT_EQ(ResultsWin->GetActivePage(), 2);
    EXPECT_EQ(frontToBack().first(), QStringLiteral("TResultsWin"));
}

// A folder where a data or desktop file is expected: the message says it is a
// folder, and the open work stays as it was.
TEST_F(DesktopTest, FolderGivenAsAFileIsReportedAsAFolder)
{
    openData(makeDataFile(QStringLiteral("birds.vex")));
    TVex2Dat *open = CurrentDataSet;
    const QString dataFolder = folder.filePath(QStringLiteral("survey.vex"));
    const QString desktopFolder = folder.filePath(QStringLiteral("survey.vdk"));
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    ASSERT_TRUE(QDir().mkpath(desktopFolder));
    const struct
    {
        const char *name;
        QString path;
        std::function<void()> open;
    } cases[] = {
        {"data file", dataFolder, [&] { desktop->OpenDataFile(CurrentDataSet, dataFolder, true, false, true); }},
        {"desktop file", desktopFolder, [&] { desktop->LoadFromFile(desktopFolder, false); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.ui().clearMessages();
        EXPECT_THROW(c.open(), SilentAbort);
        settle();
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text, DesktopTexts::IsFolder.arg(c.path));
        EXPECT_EQ(CurrentDataSet, open);
        EXPECT_NE(StatusWin, nullptr);
    }
}

TEST_F(DesktopTest, ChangedDataFileIsReportedAfterTheRestore)
{
    const QString data = makeDataFile(QStringLiteral("birds.vex"));
    const QString name = folder.filePath(QStringLiteral("work.vdk"));
    ASSERT_EQ(runOracle({QStringLiteral("write"), name, data}).ExitCode, 0);
    struct utimbuf times {};
    times.actime = times.modtime = 1700000000;
    ASSERT_EQ(::utime(QFile::encodeName(data).constData(), &times), 0);
    desktop->LoadFromFile(name, false);
    settle();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, DesktopTexts::DataFileChanged.arg(data));
    EXPECT_NE(StatusWin, nullptr);
}

// No to the read-only question: the open desktop keeps its name and its lock.
TEST_F(DesktopTest, DeclinedSaveKeepsTheOpenDesktopNamedAndLocked)
{
    openData(makeDataFile(QStringLiteral("birds.vex")));
    const QString name = folder.filePath(QStringLiteral("work.vdk"));
    desktop->SaveToFile(name);
    ASSERT_TRUE(desktop->Locked());
    // Another holder's lock makes the file one that cannot be written now.
    const QString readOnly = folder.writeFile(QStringLiteral("other.vdk"), QByteArray("x"));
    TDesktopFileLock holder;
    ASSERT_TRUE(holder.Lock(readOnly));
    host.ui().queueAnswer(mrNo);
    desktop->SaveToFile(readOnly);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, DesktopTexts::ReadOnlyFile.arg(readOnly));
    EXPECT_EQ(desktop->FileName, name);
    EXPECT_TRUE(desktop->Locked());
    EXPECT_FALSE(outsideExclusiveLockGranted(name));
}

// A saved desktop's backup is as private as the desktop: it has the desktop's
// mode bits whatever the umask, and its group where the user has another
// group to give (the folder's group, the one a new file gets, differs).
TEST_F(DesktopTest, DesktopBackupHasTheModeAndGroupOfTheDesktop)
{
    const TScopedUmask umask(022);
    const std::optional<gid_t> group = OtherGroupOfUser();
    openData(makeDataFile(QStringLiteral("birds.vex")));
    const QString name = folder.filePath(QStringLiteral("work.vdk"));
    const QString backup = folder.filePath(QStringLiteral("work.~vd"));
    desktop->SaveToFile(name);
    ASSERT_FALSE(QFile::exists(backup));
    for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        if (group) {
            ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), uid_t(-1), *group), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), mode), 0);
        desktop->SaveToFile(name);
        EXPECT_TRUE(host.ui().messages().isEmpty());
        for (const QString &file : {name, backup}) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_EQ(ModeOf(file) & 07777, mode);
            if (group) {
                EXPECT_EQ(GroupOf(file), *group);
            }
        }
    }
}

// The superuser's save of another user's desktop leaves it and its backup
// that user's and in that group, with the permission bits only: a private
// desktop stays readable by its owner, and a set-user-ID bit never makes the
// superuser's copy a program that runs as the superuser.
TEST_F(DesktopTest, TheSuperusersSaveKeepsTheOwnerAndGroupOfADesktopAndNoSetIdBit)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can save a file that stays another user's";
    const TScopedUmask umask(022);
    // User 65534 (nobody), and group 100: neither the folder's.
    const uid_t owner = 65534;
    const gid_t group = 100;
    openData(makeDataFile(QStringLiteral("birds.vex")));
    const QString name = folder.filePath(QStringLiteral("work.vdk"));
    const QString backup = folder.filePath(QStringLiteral("work.~vd"));
    desktop->SaveToFile(name);
    const struct {
        mode_t Old;
        mode_t Expected;
    } cases[] = {{06755, 0755}, {0600, 0600}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::number(c.Old, 8).toStdString());
        ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), owner, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), c.Old), 0);
        desktop->SaveToFile(name);
        EXPECT_TRUE(host.ui().messages().isEmpty());
        for (const QString &file : {name, backup}) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_EQ(OwnerOf(file), owner);
            EXPECT_EQ(GroupOf(file), group);
            EXPECT_EQ(ModeOf(file) & 07777, c.Expected);
        }
    }
}

// A window that refuses to close keeps the data set: Close All ends with the
// silent abort, so that open, import or new file do not replace it.
TEST_F(DesktopTest, CloseAllAbortsWhileAWindowRemains)
{
    openData(makeDataFile(QStringLiteral("birds.vex")));
    CurrentDataSet->StepModified(true);
    TVex2Dat *data = CurrentDataSet;
    host.ui().queueAnswer(mrCancel); // the status window's save question
    EXPECT_THROW(desktop->CloseAll(), SilentAbort);
    settle();
    EXPECT_EQ(CurrentDataSet, data);
    EXPECT_NE(StatusWin, nullptr);
    EXPECT_FALSE(StatusCtrls->ClosingAll);
}

// Another program holds the data file (util-linux flock -s): after Yes, a
// copy is read, read-only, under the name asked for, and deleted after.
TEST_F(DesktopTest, DataFileInUseIsReadFromADeletedCopy)
{
    const QString data = makeDataFile(QStringLiteral("held.vex"));
    QProcess holder;
    holder.start(QStringLiteral("/usr/bin/flock"), {QStringLiteral("-s"), data, QStringLiteral("sleep"), QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    for (int i = 0; i < 100 && outsideExclusiveLockGranted(data); ++i)
        QThread::msleep(20);
    // A temporary folder of this test's own: other test programs running at
    // the same time make and delete their files in the shared one.
    TTempFolder temp;
    const QByteArray savedTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const auto restore = qScopeGuard([&] {
        if (savedTmpDir.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmpDir);
    });
    const QStringList before = QDir(UserTempFolder()).entryList(QDir::Files);
    host.ui().queueAnswer(mrYes);
    openData(data);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, DesktopTexts::InUse.arg(data));
    ASSERT_NE(CurrentDataSet, nullptr);
    EXPECT_TRUE(CurrentDataSet->GetReadOnly());
    EXPECT_EQ(CurrentDataSet->GetFileName(), data);
    EXPECT_EQ(QDir(UserTempFolder()).entryList(QDir::Files), before);
    holder.kill();
    holder.waitForFinished();
}

// With automatic restore on, closing the frame saves the open desktop under
// its name, asks nothing and closes every window.
TEST_F(DesktopTest, FrameCloseSavesTheOpenDesktop)
{
    GlobalPrefs()->SetAutoRestore(true);
    QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/every-kind.vex"), folder.filePath(QStringLiteral("birds.vex")));
    const QString data = folder.filePath(QStringLiteral("birds.vex"));
    const QString name = folder.filePath(QStringLiteral("outside.vdk"));
    ASSERT_EQ(runOracle({QStringLiteral("write"), name, data, QStringLiteral("--notepad")}).ExitCode, 0);
    desktop->LoadFromFile(name, false);
    settle();
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
    // For a look at the restored frame.
    frame->grab().save(QStringLiteral(VEX_TEST_OUTPUT_DIR "/restored-desktop-frame.png"));
    const QByteArray before = TTempFolder::readFile(name);
    EXPECT_TRUE(frame->close());
    settle();
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_NE(TTempFolder::readFile(name), before);
    EXPECT_EQ(parseWithOracle(name)[QStringLiteral("notes")].toArray().size(), 2);
    GlobalPrefs()->SetAutoRestore(false);
}

// What a stop signal copies: nothing when all is saved; otherwise the data
// set and the desktop with its notes, put back under the user's own names,
// unsaved, while the user's files and the last desktop stay as they were.
TEST_F(DesktopTest, StopCopyHoldsOnlyUnsavedWorkAndComesBackUnderItsNames)
{
    const QString data = makeDataFile(QStringLiteral("birds.vex"));
    const QString name = folder.filePath(QStringLiteral("work.vdk"));
    const QString copyFolder = folder.filePath(QStringLiteral("Recovery"));
    const struct
    {
        const char *name;
        bool changeData;
        bool typeNotes;
        bool copied;
    } cases[] = {
        {"all saved", false, false, false},
        {"notes typed, notepad closed", false, true, true},
        {"data changed", true, false, true},
        {"data changed and notes typed", true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openData(data);
        desktop->SaveToFile(name);
        const QByteArray dataBefore = TTempFolder::readFile(data);
        const QByteArray deskBefore = TTempFolder::readFile(name);
        if (c.changeData) {
            CurrentDataSet->GetVariable(1)->SetName(QStringLiteral("Flight"));
            CurrentDataSet->StepModified(true);
        }
        if (c.typeNotes) {
            frame->WindowShowNotepadExecute();
            settle();
            typeKeys(Notepad->Memo1, QStringLiteral("dusk"));
            frame->WindowShowNotepadExecute();
            settle();
        }
        host.ui().clearMessages();
        EXPECT_EQ(desktop->WriteRecoveryCopy(copyFolder), c.copied);
        EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
        const std::vector<TRecoveryCopy> copies = ListRecoveryCopies(copyFolder);
        ASSERT_EQ(copies.size(), c.copied ? 1U : 0U);
        const std::optional<TRecoveryCopy> copy =
            copies.empty() ? std::nullopt : std::optional<TRecoveryCopy>(copies.front());
        EXPECT_EQ(CurrentDataSet->GetFileName(), data);
        desktop->DiscardChanges();
        desktop->CloseAll();
        settle();
        EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(TTempFolder::readFile(data), dataBefore);
        EXPECT_EQ(TTempFolder::readFile(name), deskBefore);
        if (!copy)
            continue;
        EXPECT_EQ(copy->DataFile, data);
        EXPECT_EQ(copy->DesktopFile, name);

        // What a command run from the events processed during the restore
        // would see once the busy state is over: never the copy's names.
        QStringList seenIdle;
        host.ui().onProcessEvents = [&] {
            if (CurrentDataSet && !StatusCtrls->Busy())
                seenIdle << CurrentDataSet->GetFileName() << desktop->FileName;
        };
        desktop->RestoreRecoveryCopy(*copy);
        host.ui().onProcessEvents = {};
        settle();
        EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
        ASSERT_NE(CurrentDataSet, nullptr);
        EXPECT_FALSE(seenIdle.isEmpty());
        for (qsizetype i = 0; i + 1 < seenIdle.size(); i += 2)
            EXPECT_EQ(QStringList({seenIdle[i], seenIdle[i + 1]}), QStringList({data, name}));
        EXPECT_EQ(CurrentDataSet->GetFileName(), data);
        EXPECT_EQ(CurrentDataSet->IsModified(), c.changeData);
        EXPECT_EQ(CurrentDataSet->GetVariable(1)->GetName(),
                  c.changeData ? QStringLiteral("Flight") : QStringLiteral("Heading"));
        EXPECT_EQ(NotesLines, c.typeNotes ? QStringList{QStringLiteral("dusk")} : QStringList());
        EXPECT_EQ(desktop->FileName, name);
        EXPECT_TRUE(desktop->Locked());
        EXPECT_TRUE(desktop->IsModified());
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vexlor 4 - ") + ShortenPath(name, 60));
        // The copy is no recent file and not the desktop to restore next.
        EXPECT_EQ(settings.store().ReadString(SettingsNames::ProductSection, DesktopKeys::LastDesk, QString()), name);
        // Saving puts the work into the user's files: nothing is left to save.
        desktop->SaveToFile(name);
        EXPECT_FALSE(desktop->IsModified());
        EXPECT_FALSE(CurrentDataSet->IsModified());
        desktop->CloseAll();
        settle();
        DiscardRecoveryCopy(copyFolder);
    }
}

// The start's offer names the work's file and what was unsaved: Yes
// opens the copy and discards it, No discards it, Cancel keeps it for the
// next start; only Yes opens anything.
TEST_F(DesktopTest, RecoveryOfferOpensDiscardsOrKeepsTheCopy)
{
    const QString data = makeDataFile(QStringLiteral("birds.vex"));
    const struct
    {
        const char *name;
        int answer;
        bool opened;
        bool kept;
    } cases[] = {
        {"Yes", mrYes, true, false},
        {"No", mrNo, false, false},
        {"Cancel", mrCancel, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openData(data);
        CurrentDataSet->StepModified(true);
        keepRecoveryCopyAndClose();
        host.ui().clearMessages();
        host.ui().queueAnswer(c.answer);
        EXPECT_EQ(frame->OfferRecoveryCopies(), c.opened);
        ASSERT_EQ(host.ui().messages().size(), 1);
        const QString offer = host.ui().messages()[0].text;
        EXPECT_TRUE(offer.startsWith(QStringLiteral("Vexlor was stopped on "))) << offer.toStdString();
        EXPECT_TRUE(offer.contains(QStringLiteral("unsaved work on \"%1\": the data were unsaved. A copy of ")
                                       .arg(data)))
            << offer.toStdString();
        EXPECT_EQ(CurrentDataSet != nullptr, c.opened);
        EXPECT_EQ(!ListRecoveryCopies().empty(), c.kept);
        if (CurrentDataSet) {
            EXPECT_EQ(CurrentDataSet->GetFileName(), data);
            EXPECT_TRUE(CurrentDataSet->IsModified());
            desktop->DiscardChanges();
            desktop->CloseAll();
            settle();
        }
        DiscardRecoveryCopy(RecoveryFolder());
    }
}

// A copy whose data copy is gone (removed by hand, a disk cleaner) would
// open an empty data set under the user's file name, for File > Save to
// write over their data: Yes opens nothing, says why, and keeps the copy.
TEST_F(DesktopTest, RecoveryCopyThatLostItsDataIsNeverOpenedUnderTheUsersName)
{
    const QString data = makeDataFile(QStringLiteral("birds.vex"));
    const struct
    {
        const char *name;
        bool changeData;
    } cases[] = {
        {"data changed", true},
        {"notes typed, data saved", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openData(data);
        if (c.changeData) {
            CurrentDataSet->StepModified(true);
        } else {
            frame->WindowShowNotepadExecute();
            settle();
            typeKeys(Notepad->Memo1, QStringLiteral("dusk"));
            frame->WindowShowNotepadExecute();
            settle();
        }
        keepRecoveryCopyAndClose();
        std::vector<TRecoveryCopy> copies = ListRecoveryCopies();
        ASSERT_EQ(copies.size(), 1U);
        ASSERT_TRUE(QFile::remove(copies.front().DataCopy()));
        host.ui().clearMessages();
        host.ui().queueAnswer(mrYes);
        EXPECT_FALSE(frame->OfferRecoveryCopies());
        const QStringList texts = host.ui().messageTexts();
        ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(texts[1], DesktopTexts::RecoveryDataLost.arg(copies.front().Folder));
        EXPECT_TRUE(CurrentDataSet == nullptr || CurrentDataSet->GetFileName() != data);
        EXPECT_EQ(ListRecoveryCopies().size(), 1U);
        if (CurrentDataSet) {
            desktop->DiscardChanges();
            desktop->CloseAll();
            settle();
        }
        DiscardRecoveryCopy(RecoveryFolder());
    }
}

// The start's offer says what was unsaved when the program was stopped, not
// what the copy holds: the copy holds the data set also when only the
// windows or the notes were unsaved. KeepWindows: the windows of no desktop
// that automatic restore would have saved.
TEST_F(DesktopTest, RecoveryOfferSaysWhatWasUnsaved)
{
    const QString data = makeDataFile(QStringLiteral("Zar angles.vex"));
    const QString name = folder.filePath(QStringLiteral("work.vdk"));
    const struct
    {
        const char *name;
        bool saveDesktop;
        bool changeData;
        bool typeNotes;
        bool keepWindows;
        const char *unsaved;
    } cases[] = {
        {"windows of no desktop, automatic restore", false, false, false, true,
         "the desktop was unsaved, the data were unchanged"},
        {"data changed, desktop saved", true, true, false, false, "the data were unsaved"},
        {"notes typed, desktop saved", true, false, true, false, "the notes were unsaved, the data were unchanged"},
        {"data changed and notes typed, automatic restore", false, true, true, true,
         "the data, the desktop and the notes were unsaved"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openData(data);
        if (c.saveDesktop)
            desktop->SaveToFile(name);
        if (c.changeData)
            CurrentDataSet->StepModified(true);
        if (c.typeNotes) {
            frame->WindowShowNotepadExecute();
            settle();
            typeKeys(Notepad->Memo1, QStringLiteral("dusk"));
            frame->WindowShowNotepadExecute();
            settle();
        }
        ASSERT_TRUE(desktop->WriteRecoveryCopy(RecoveryFolder(), c.keepWindows));
        desktop->DiscardChanges();
        desktop->CloseAll();
        settle();
        host.ui().clearMessages();
        host.ui().queueAnswer(mrNo);
        EXPECT_FALSE(frame->OfferRecoveryCopies());
        const QStringList texts = host.ui().messageTexts();
        ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
        const QString said = QStringLiteral("while it held unsaved work on \"%1\": %2. A copy of ")
                                 .arg(QDir::toNativeSeparators(data), QLatin1String(c.unsaved));
        EXPECT_TRUE(texts[0].contains(said)) << texts[0].toStdString();
        EXPECT_TRUE(ListRecoveryCopies().empty());
        QFile::remove(name);
    }
}

// Work opened read-only comes back read-only under its names: a save then
// asks for another name instead of writing over files the user only
// looked at.
TEST_F(DesktopTest, ReadOnlyWorkComesBackReadOnly)
{
    const QString data = makeDataFile(QStringLiteral("birds.vex"));
    const QString name = folder.filePath(QStringLiteral("work.vdk"));
    openData(data);
    desktop->SaveToFile(name);
    desktop->CloseAll();
    settle();
    const struct
    {
        const char *name;
        bool dataReadOnly;
        bool desktopReadOnly;
    } cases[] = {
        {"data opened read-only", true, false},
        // The desktop's data opens writable, as it does from File > Restore Desktop.
        {"desktop opened read-only", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.desktopReadOnly) {
            desktop->LoadFromFile(name, true);
        } else {
            desktop->OpenDataFile(CurrentDataSet, data, true, true, true);
        }
        settle();
        ASSERT_NE(CurrentDataSet, nullptr);
        ASSERT_EQ(CurrentDataSet->GetReadOnly(), c.dataReadOnly);
        ASSERT_EQ(desktop->ReadOnly, c.desktopReadOnly);
        CurrentDataSet->StepModified(true);
        keepRecoveryCopyAndClose();
        host.ui().clearMessages();
        host.ui().queueAnswer(mrYes);
        EXPECT_TRUE(frame->OfferRecoveryCopies());
        ASSERT_NE(CurrentDataSet, nullptr);
        EXPECT_EQ(CurrentDataSet->GetFileName(), data);
        EXPECT_EQ(CurrentDataSet->GetReadOnly(), c.dataReadOnly);
        EXPECT_TRUE(CurrentDataSet->IsModified());
        EXPECT_EQ(desktop->ReadOnly, c.desktopReadOnly);
        EXPECT_EQ(desktop->Locked(), !c.desktopReadOnly && !desktop->FileName.isEmpty());
        if (c.desktopReadOnly) {
            EXPECT_EQ(desktop->FileName, name);
        }
        desktop->DiscardChanges();
        desktop->CloseAll();
        settle();
        DiscardRecoveryCopy(RecoveryFolder());
    }
}

// One data set is open at a time: a second Yes closes the work the first
// brought back, whose copy is then kept for the next start, not lost with it.
TEST_F(DesktopTest, ACopyWhoseWorkAnotherRestoreClosedIsKept)
{
    const QString birds = makeDataFile(QStringLiteral("birds.vex"));
    const QString ants = makeDataFile(QStringLiteral("ants.vex"));
    for (const QString &data : {ants, birds}) {
        openData(data);
        CurrentDataSet->StepModified(true);
        keepRecoveryCopyAndClose();
    }
    host.ui().clearMessages();
    // Yes to both offers (birds is the newer), and No to saving the first
    // restored work (desktop, then data) when the second closes it.
    for (const int answer : {mrYes, mrYes, mrNo, mrNo})
        host.ui().queueAnswer(answer);
    EXPECT_TRUE(frame->OfferRecoveryCopies());
    EXPECT_EQ(host.ui().messages().size(), 4) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_NE(CurrentDataSet, nullptr);
    EXPECT_EQ(CurrentDataSet->GetFileName(), ants);
    const std::vector<TRecoveryCopy> left = ListRecoveryCopies();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left.front().DataFile, birds);
    desktop->DiscardChanges();
    desktop->CloseAll();
    settle();
    DiscardRecoveryCopy(RecoveryFolder());
}

// With automatic restore on, Exit saves the desktop and its data; a stop
// signal writes neither: the work goes into the copy and the frame closes
// without a question.
TEST_F(DesktopTest, StopSignalWritesNoUserFileEvenWithAutomaticRestore)
{
    GlobalPrefs()->SetAutoRestore(true);
    const auto autoRestoreOff = qScopeGuard([] { GlobalPrefs()->SetAutoRestore(false); });
    const QString data = makeDataFile(QStringLiteral("birds.vex"));
    const QString name = folder.filePath(QStringLiteral("work.vdk"));
    openData(data);
    desktop->SaveToFile(name);
    CurrentDataSet->GetVariable(1)->SetName(QStringLiteral("Flight"));
    CurrentDataSet->StepModified(true);
    const QByteArray dataBefore = TTempFolder::readFile(data);
    const QByteArray deskBefore = TTempFolder::readFile(name);
    host.ui().clearMessages();
    frame->EndOnStopSignal();
    settle();
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(TTempFolder::readFile(data), dataBefore);
    EXPECT_EQ(TTempFolder::readFile(name), deskBefore);
    const std::vector<TRecoveryCopy> copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_TRUE(copies.front().DataModified);
    DiscardRecoveryCopy(RecoveryFolder());
}
