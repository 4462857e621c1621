#include "desktop/Desktop.h"
#include "desktop/DesktopFile.h"
#include "desktop/DesktopLock.h"
#include "frame/VexFrame.h"

#include "ExternalTool.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "interaction/StatusCtrls.h"
#include "notepad/NotepadWindow.h"
#include "notes/NotesLines.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "status/StatusWindow.h"
#include "storage/FileRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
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
