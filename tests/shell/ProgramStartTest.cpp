// Starts of the real program, each in a child process (a crash, a hang or a
// stop signal must not take the test program with it): damaged settings and
// stop signals while a message box is up.
#include "frame/VexFrame.h"

#include "ExternalTool.h"
#include "QStringPrinter.h"
#include "RestrictedChild.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "files/VexDataFile.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/StatusCtrls.h"
#include "settings/AppSettings.h"
#include "startup/FirstPaintReport.h"
#include "startup/ProgramStart.h"
#include "splash/SplashScreen.h"
#include "startup/RecoveryCopy.h"
#include "desktop/Desktop.h"
#include "notepad/NotepadWindow.h"
#include "notes/NotesLines.h"
#include "variables/VexVariable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <vector>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A debug build under load starts in a few seconds; a start that hangs is
// cut off here.
constexpr int StartTimeoutMs = 30000;

TVexFrame *runningFrame()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *frame = qobject_cast<TVexFrame *>(top); frame && frame->isVisible())
            return frame;
    return nullptr;
}

QString modalText(QWidget *Modal)
{
    QStringList texts{QString::fromLatin1(Modal->metaObject()->className())};
    for (QLabel *label : Modal->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts.join(QLatin1Char(' '));
}

// In the child: a store of the given INI text where the program keeps its
// settings, no first-start help.
void writeSettings(const QByteArray &Text)
{
    const QString file = TDRVIniFile::RegistryKeyFile(SettingsNames::AppSettingsKey);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write("[Vexlor]\nFirstRun=0\n" + Text + "\n");
}

// Whether some other open of Path holds a lock on it.
bool lockedElsewhere(const QString &Path)
{
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

// In the child: a modal window that shows is written into Seen and closed.
bool closeModal(QStringList &Seen)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    Seen << modalText(modal);
    modal->close();
    return true;
}

// In the child: the program is up with Data open and no operation running.
bool upWith(const QString &Data)
{
    return runningFrame() && !(StatusCtrls && StatusCtrls->Busy()) && CurrentDataSet &&
           CurrentDataSet->GetFileName() == Data;
}

// The title that the data file Path holds.
QString dataTitle(const QString &Path)
{
    TVexDataHeader header;
    try {
        if (ReadVexFileHeader(Path, header, true))
            return header.Title;
    } catch (const EVexError &) {
    }
    return QStringLiteral("<unreadable %1>").arg(Path);
}

// Reads Count bytes from Fd within TimeoutMs.
bool readBytes(int Fd, int Count, int TimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    int got = 0;
    while (got < Count) {
        const qint64 left = TimeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd wait{Fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char bytes[8];
        const ssize_t n = ::read(Fd, bytes, std::min<std::size_t>(sizeof bytes, std::size_t(Count - got)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += int(n);
    }
    return true;
}

struct TDamagedKey
{
    const char *Section;
    const char *Key;
    // Settings beside the damaged one that the damage needs to show.
    const char *Companion;
};

} // namespace

// A stored value that is no number, empty, negative or huge is read as its
// default: the program starts, opens the file it is given and shows the
// frame, with no message and in its usual time.
TEST(ProgramStart, EveryDamagedSettingStartsWithItsDefault)
{
    TTempFolder folder;
    const QString data = folder.filePath(QStringLiteral("birds.vex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/every-kind.vex"), data));
    const TDamagedKey keys[] = {
        {"Toolbar", "Saved", ""},
        {"Toolbar", "Layout", ""},
        {"VexPreferences", "RecentFiles_Value", ""},
        // A huge count of entries with a list long enough to show it.
        {"RecentFiles", "Num", "[VexPreferences]\nRecentFiles_Value=2000000000\n"},
        {"WindowsInfo", "TVexFrame", ""},
        {"VexPreferences", "ThemeCombo_ItemIndex", ""},
        {"VexPreferences", "TimeZoneCombo_ItemIndex", ""},
        {"Vexlor", "LastDir", ""},
    };
    const char *values[] = {"x", "", "-1", "2000000000"};
    for (const TDamagedKey &key : keys) {
        for (const char *value : values) {
            const QByteArray ini = QByteArray(key.Companion) + '[' + key.Section + "]\n" + key.Key + '=' + value;
            SCOPED_TRACE(ini.constData());
            TChildLimits limits;
            limits.TimeoutMs = StartTimeoutMs;
            const QString report = RunInChild(limits, [&] {
                writeSettings(ini);
                HelpService().SetOpener([](const QUrl &) { return true; });
                QStringList seen;
                QTimer watch;
                watch.setInterval(20);
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    if (QWidget *modal = QApplication::activeModalWidget()) {
                        seen << modalText(modal);
                        modal->close();
                        return;
                    }
                    TVexFrame *frame = runningFrame();
                    if (frame && !(StatusCtrls && StatusCtrls->Busy()) && CurrentDataSet &&
                        CurrentDataSet->GetFileName() == data) {
                        seen << QStringLiteral("opened");
                        watch.stop();
                        frame->close();
                    }
                });
                watch.start();
                const int result = RunProgram({data});
                return (seen << QStringLiteral("exit %1").arg(result)).join(QLatin1String("; "));
            });
            EXPECT_EQ(report, QStringLiteral("opened; exit 0"));
        }
    }
}

// A stop signal (SIGTERM, as a logout sends) while a message box waits for
// an answer ends the program as Exit does, and its files are free again.
TEST(ProgramStart, StopSignalEndsTheProgramWhateverBoxIsShowing)
{
    TTempFolder folder;
    const QString data = folder.filePath(QStringLiteral("birds.vex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/every-kind.vex"), data));
    const QString desk = folder.filePath(QStringLiteral("birds.vdk"));
    const TToolResult written =
        RunExternalTool(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(VEX_TEST_ORACLE_DIR "/desktop_file.py"), QStringLiteral("write"), desk, data});
    ASSERT_EQ(written.ExitCode, 0) << written.Err.constData();
    // The data file changed after the desktop was saved: its restore says so.
    QFile touched(data);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    touched.close();
    const QString ver1 = folder.filePath(QStringLiteral("samples.vex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/ver1-vector.vex"), ver1));

    const struct
    {
        const char *name;
        QString open;
        // The box during which the signal comes; the boxes before it are answered.
        QString box;
        QStringList files;
    } cases[] = {
        {"information box during a desktop restore", desk, QStringLiteral("has changed since"), {desk, data}},
        {"Yes/No question during an open", ver1, QStringLiteral("can consolidate"), {ver1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TChildLimits limits;
        limits.TimeoutMs = StartTimeoutMs;
        const QString report = RunInChild(limits, [&] {
            writeSettings({});
            QStringList seen;
            QTimer watch;
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                if (!modalText(box).contains(c.box)) {
                    if (QAbstractButton *button = box->buttons().value(0))
                        button->click();
                    return;
                }
                seen << QStringLiteral("box");
                watch.stop();
                ::kill(::getpid(), SIGTERM);
            });
            watch.start();
            const int result = RunProgram({c.open});
            seen << QStringLiteral("exit %1").arg(result);
            for (const QString &file : c.files)
                if (lockedElsewhere(file))
                    seen << QFileInfo(file).fileName() + QStringLiteral(" still locked");
            return seen.join(QLatin1String("; "));
        });
        EXPECT_EQ(report, QStringLiteral("box; exit 0"));
    }
}

// Unsaved work when a stop signal comes (a logout sends SIGTERM, then kills):
// a changed data set and notes typed into the notepad of an open desktop,
// the notepad closed and opened again. The program ends within seconds and
// asks nothing; the user's data and desktop files stay as they were; the next
// start offers the copy, and Yes brings back exactly that work, unsaved,
// under the user's file names.
TEST(ProgramStart, StopSignalKeepsUnsavedWorkForTheNextStart)
{
    // A logout waits only a few seconds before it kills the program.
    constexpr qint64 StopBoundMs = 5000;
    TTempFolder folder;
    const QString data = folder.filePath(QStringLiteral("birds.vex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/every-kind.vex"), data));
    const QString desk = folder.filePath(QStringLiteral("birds.vdk"));
    const TToolResult written = RunExternalTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(VEX_TEST_ORACLE_DIR "/desktop_file.py"), QStringLiteral("write"), desk, data, QStringLiteral("--notepad")});
    ASSERT_EQ(written.ExitCode, 0) << written.Err.constData();
    const QByteArray dataBefore = TTempFolder::readFile(data);
    const QByteArray deskBefore = TTempFolder::readFile(desk);
    const QString typed = QStringLiteral("Falke \u00fcber dem Dach");
    const QString title = QStringLiteral("Kestrels, changed after the last save");
    const QString name = QStringLiteral("Flight");

    TChildLimits limits;
    limits.TimeoutMs = StartTimeoutMs;
    const QString stopped = RunInChild(limits, [&] {
        writeSettings({});
        QStringList seen;
        QElapsedTimer sinceSignal;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen << modalText(modal);
                modal->close();
                return;
            }
            TVexFrame *frame = runningFrame();
            if (!frame || (StatusCtrls && StatusCtrls->Busy()) || !CurrentDataSet ||
                CurrentDataSet->GetFileName() != data || !Notepad || sinceSignal.isValid())
                return;
            CurrentDataSet->SetTitle(title);
            CurrentDataSet->GetVariable(1)->SetName(name);
            CurrentDataSet->StepModified(true);
            frame->WindowShowNotepadExecute();
            frame->WindowShowNotepadExecute();
            if (!Notepad)
                return;
            QTextCursor end = Notepad->Memo1->textCursor();
            end.movePosition(QTextCursor::End);
            Notepad->Memo1->setTextCursor(end);
            QTest::keyClick(Notepad->Memo1, Qt::Key_Return);
            for (const QChar c : typed) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(Notepad->Memo1, &press);
            }
            frame->WindowShowNotepadExecute();
            frame->WindowShowNotepadExecute();
            sinceSignal.start();
            ::kill(::getpid(), SIGTERM);
        });
        watch.start();
        const int result = RunProgram({desk});
        if (!sinceSignal.isValid())
            seen << QStringLiteral("no signal sent");
        else if (sinceSignal.elapsed() > StopBoundMs)
            seen << QStringLiteral("ended %1 ms after the signal").arg(sinceSignal.elapsed());
        return (seen << QStringLiteral("exit %1").arg(result)).join(QLatin1String("; "));
    });
    EXPECT_EQ(stopped, QStringLiteral("exit 0"));
    EXPECT_EQ(TTempFolder::readFile(data), dataBefore);
    EXPECT_EQ(TTempFolder::readFile(desk), deskBefore);

    const QString restarted = RunInChild(limits, [&] {
        writeSettings({});
        QStringList seen;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                const QString text = modalText(box);
                const bool offer = text.contains(QStringLiteral(": the data and the notes were unsaved. A copy of the data, the desktop and the notes was kept."));
                seen << (offer ? QStringLiteral("offer") : text);
                if (QAbstractButton *button = offer ? box->button(QMessageBox::Yes) : nullptr)
                    button->click();
                else
                    box->close();
                return;
            }
            TVexFrame *frame = runningFrame();
            if (!frame || (StatusCtrls && StatusCtrls->Busy()) || !CurrentDataSet || !Desktop)
                return;
            watch.stop();
            seen << QStringLiteral("data file %1").arg(CurrentDataSet->GetFileName() == data)
                 << QStringLiteral("title \"%1\"").arg(CurrentDataSet->GetTitle())
                 << QStringLiteral("first variable %1").arg(CurrentDataSet->GetVariable(1)->GetName())
                 << QStringLiteral("data modified %1").arg(CurrentDataSet->IsModified())
                 << QStringLiteral("desktop file %1").arg(Desktop->FileName == desk)
                 << QStringLiteral("desktop modified %1").arg(Desktop->IsModified())
                 << QStringLiteral("notes %1").arg(NotesLines.join(QLatin1Char('|')));
            Desktop->DiscardChanges();
            frame->close();
        });
        watch.start();
        const int result = RunProgram({});
        // The restored copy is discarded once the last offer is answered,
        // which the events processed during the restore may come before.
        seen << QStringLiteral("copies left %1").arg(ListRecoveryCopies().size());
        return (seen << QStringLiteral("exit %1").arg(result)).join(QLatin1String("; "));
    });
    EXPECT_EQ(restarted, QStringList({QStringLiteral("offer"), QStringLiteral("data file 1"),
                                      QStringLiteral("title \"%1\"").arg(title),
                                      QStringLiteral("first variable %1").arg(name), QStringLiteral("data modified 1"),
                                      QStringLiteral("desktop file 1"), QStringLiteral("desktop modified 1"),
                                      QStringLiteral("notes Kestrel headings, spring 2024|Caf\u00e9 roof site|%1").arg(typed),
                                      QStringLiteral("copies left 0"), QStringLiteral("exit 0")})
                             .join(QLatin1String("; ")));
    EXPECT_EQ(TTempFolder::readFile(data), dataBefore);
    EXPECT_EQ(TTempFolder::readFile(desk), deskBefore);
}

// Two windows of the program with unsaved work, stopped together (a logout
// signals each of them): each keeps a copy of its own, whole, beside its own
// file's name, round after round, and no stop removes another's copy. A
// start that keeps every copy with Cancel and is stopped with new work adds
// its copy to them; the next start offers them newest first, and Yes brings
// back that work under its own file's name.
TEST(ProgramStart, StopSignalsTogetherKeepEachWindowsWorkInACopyOfItsOwn)
{
    constexpr int Rounds = 3;
    constexpr int Windows = 2;
    TTempFolder folder;
    const QStringList names{QStringLiteral("ants"), QStringLiteral("periwinkle")};
    QStringList files;
    for (const QString &name : names) {
        files << folder.filePath(name + QStringLiteral(".vex"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/every-kind.vex"), files.last()));
    }
    const QString unsavedData = QStringLiteral(": the data were unsaved. A copy of ");
    DiscardRecoveryCopy(RecoveryFolder());
    // Written before the starts, which read it at once.
    writeSettings({});
    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    TChildLimits limits;
    limits.TimeoutMs = StartTimeoutMs;

    std::set<QString> earlier;
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE(round);
        std::vector<TRunningChild> children;
        for (int i = 0; i < Windows; ++i) {
            const QString data = files[i];
            const QString title = QStringLiteral("%1 round %2").arg(names[i]).arg(round);
            children.push_back(StartInChild(limits, [&, data, title] {
                QStringList seen;
                bool told = false;
                QTimer watch;
                watch.setInterval(20);
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    // The copies of the rounds before are kept for later.
                    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                    if (box && modalText(box).contains(unsavedData) && box->button(QMessageBox::Cancel)) {
                        box->button(QMessageBox::Cancel)->click();
                        return;
                    }
                    if (closeModal(seen) || told || !upWith(data))
                        return;
                    CurrentDataSet->SetTitle(title);
                    CurrentDataSet->StepModified(true);
                    told = true;
                    const char byte = 1;
                    [[maybe_unused]] const ssize_t written = ::write(ready[1], &byte, 1);
                });
                watch.start();
                const int result = RunProgram({data});
                return (seen << QStringLiteral("exit %1").arg(result)).join(QLatin1String("; "));
            }));
        }
        // Both hold their work: the logout signals them together.
        const bool bothUp = readBytes(ready[0], Windows, StartTimeoutMs);
        for (const TRunningChild &child : children)
            ::kill(child.Pid, SIGTERM);
        for (TRunningChild &child : children)
            EXPECT_EQ(FinishChild(child).toStdString(), "exit 0");
        ASSERT_TRUE(bothUp);

        QStringList fresh;
        const std::vector<TRecoveryCopy> copies = ListRecoveryCopies();
        for (const TRecoveryCopy &copy : copies) {
            // The data of the copy is the work of the file its manifest names.
            const QString title = dataTitle(copy.DataCopy());
            EXPECT_TRUE(title.startsWith(QFileInfo(copy.DataFile).completeBaseName() + QStringLiteral(" round ")))
                << copy.DataFile.toStdString() << " holds " << title.toStdString();
            EXPECT_TRUE(copy.HasDesktopCopy());
            if (earlier.insert(copy.Folder).second)
                fresh << title;
        }
        EXPECT_EQ(copies.size(), std::size_t(Windows * round));
        fresh.sort();
        EXPECT_EQ(fresh.join(QLatin1String("; ")).toStdString(),
                  QStringLiteral("ants round %1; periwinkle round %1").arg(round).toStdString());
    }
    ::close(ready[0]);
    ::close(ready[1]);

    const QString keptTitle = QStringLiteral("ants after Cancel");
    const QString kept = RunInChild(limits, [&] {
        QStringList seen;
        int offers = 0;
        bool signalled = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                const QString text = modalText(box);
                if (!text.contains(unsavedData) || !box->button(QMessageBox::Cancel)) {
                    seen << text;
                    box->close();
                    return;
                }
                ++offers;
                box->button(QMessageBox::Cancel)->click();
                return;
            }
            if (signalled || !upWith(files[0]))
                return;
            CurrentDataSet->SetTitle(keptTitle);
            CurrentDataSet->StepModified(true);
            signalled = true;
            ::kill(::getpid(), SIGTERM);
        });
        watch.start();
        const int result = RunProgram({files[0]});
        seen << QStringLiteral("offers %1").arg(offers) << QStringLiteral("exit %1").arg(result);
        return seen.join(QLatin1String("; "));
    });
    EXPECT_EQ(kept.toStdString(), QStringLiteral("offers %1; exit 0").arg(Windows * Rounds).toStdString());
    const std::vector<TRecoveryCopy> afterCancel = ListRecoveryCopies();
    ASSERT_EQ(afterCancel.size(), std::size_t(Windows * Rounds + 1));
    for (const QString &one : earlier)
        EXPECT_TRUE(ReadRecoveryCopy(one).has_value()) << one.toStdString();
    EXPECT_EQ(dataTitle(afterCancel.front().DataCopy()), keptTitle);

    const QString restored = RunInChild(limits, [&] {
        QStringList seen;
        int offers = 0;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                const QString text = modalText(box);
                if (!text.contains(unsavedData)) {
                    seen << text;
                    box->close();
                    return;
                }
                // The newest is opened, the others discarded.
                QAbstractButton *answer = box->button(++offers == 1 ? QMessageBox::Yes : QMessageBox::No);
                if (answer)
                    answer->click();
                return;
            }
            TVexFrame *frame = runningFrame();
            if (!frame || offers < int(afterCancel.size()) || (StatusCtrls && StatusCtrls->Busy()) || !CurrentDataSet)
                return;
            watch.stop();
            seen << QStringLiteral("offers %1").arg(offers)
                 << QStringLiteral("%1 \"%2\"").arg(QFileInfo(CurrentDataSet->GetFileName()).fileName(),
                                                     CurrentDataSet->GetTitle())
                 << QStringLiteral("data modified %1").arg(CurrentDataSet->IsModified())
                 << QStringLiteral("copies left %1").arg(ListRecoveryCopies().size());
            Desktop->DiscardChanges();
            frame->close();
        });
        watch.start();
        const int result = RunProgram({});
        return (seen << QStringLiteral("exit %1").arg(result)).join(QLatin1String("; "));
    });
    EXPECT_EQ(restored.toStdString(),
              QStringLiteral("offers %1; ants.vex \"%2\"; data modified 1; copies left 0; exit 0")
                  .arg(afterCancel.size())
                  .arg(keptTitle)
                  .toStdString());
    DiscardRecoveryCopy(RecoveryFolder());
}

// With "Automatically save & restore desktop" on, a data file open and no
// desktop saved yet, Exit asks for the desktop's name; a stop signal asks
// nothing: the windows go into the recovery copy with the data, no file of
// the user's is written, and the program ends within seconds.
TEST(ProgramStart, StopSignalAsksNoDesktopNameWithAutomaticRestore)
{
    // A logout waits only a few seconds before it kills the program.
    constexpr qint64 StopBoundMs = 5000;
    TTempFolder folder;
    const QString data = folder.filePath(QStringLiteral("birds.vex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/every-kind.vex"), data));
    const QByteArray dataBefore = TTempFolder::readFile(data);
    DiscardRecoveryCopy(RecoveryFolder());
    TChildLimits limits;
    limits.TimeoutMs = StartTimeoutMs;
    const QString report = RunInChild(limits, [&] {
        writeSettings("[VexPreferences]\nAutoRestore_Checked=1");
        QStringList seen;
        QElapsedTimer sinceSignal;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (closeModal(seen) || sinceSignal.isValid() || !upWith(data))
                return;
            sinceSignal.start();
            ::kill(::getpid(), SIGTERM);
        });
        watch.start();
        const int result = RunProgram({data});
        if (sinceSignal.elapsed() > StopBoundMs)
            seen << QStringLiteral("ended %1 ms after the signal").arg(sinceSignal.elapsed());
        if (TVexFrame *frame = runningFrame())
            seen << QStringLiteral("frame still open %1").arg(frame->isVisible());
        return (seen << QStringLiteral("exit %1").arg(result)).join(QLatin1String("; "));
    });
    EXPECT_EQ(report.toStdString(), "exit 0");
    EXPECT_EQ(TTempFolder::readFile(data), dataBefore);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("birds.vex")});
    const std::vector<TRecoveryCopy> copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(copies[0].DataFile, data);
    EXPECT_EQ(copies[0].DesktopFile, QString());
    EXPECT_TRUE(copies[0].HasDesktopCopy());
    EXPECT_EQ(dataTitle(copies[0].DataCopy()), dataTitle(data));
    DiscardRecoveryCopy(RecoveryFolder());
}

// A stop signal while a long step runs (the step's progress points are the
// busy state's, as every long operation's): the step stops at its next
// progress point as after Cancel, the work from before the step goes into
// the recovery copy, and the program ends within seconds. A second signal
// while the program stops does nothing more: no question, no second copy.
TEST(ProgramStart, StopSignalEndsALongStepAtItsNextProgressPoint)
{
    constexpr qint64 StopBoundMs = 5000;
    // The step, left to run, would outlast the child's time limit many times.
    constexpr int StepCount = 200000;
    constexpr unsigned long StepMs = 1;
    TTempFolder folder;
    const QString data = folder.filePath(QStringLiteral("birds.vex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/every-kind.vex"), data));
    const QByteArray dataBefore = TTempFolder::readFile(data);
    const QString title = QStringLiteral("Kestrels, changed before the step");
    DiscardRecoveryCopy(RecoveryFolder());
    TChildLimits limits;
    limits.TimeoutMs = StartTimeoutMs;
    const QString report = RunInChild(limits, [&] {
        writeSettings({});
        QStringList seen;
        bool started = false;
        QElapsedTimer sinceSignal;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (closeModal(seen))
                return;
            if (!started && upWith(data)) {
                started = true;
                CurrentDataSet->SetTitle(title);
                CurrentDataSet->StepModified(true);
                QTimer::singleShot(0, runningFrame(), [&] {
                    RunCommand([&] {
                        TStatusBusyScope busy(StatusCtrls, QStringLiteral("A long step..."));
                        StatusCtrls->SetTotal(StepCount);
                        try {
                            for (int step = 0; step < StepCount; ++step) {
                                QThread::msleep(StepMs);
                                StatusCtrls->StepBy(1);
                            }
                        } catch (const SilentAbort &) {
                            seen << QStringLiteral("step stopped");
                            ::kill(::getpid(), SIGTERM);
                            throw;
                        }
                        seen << QStringLiteral("step ran to its end");
                    });
                });
                return;
            }
            // The step is under way: the signal comes between two of its progress points.
            if (started && !sinceSignal.isValid() && StatusCtrls && StatusCtrls->Busy() &&
                StatusCtrls->Position() > 0) {
                sinceSignal.start();
                ::kill(::getpid(), SIGTERM);
            }
        });
        watch.start();
        const int result = RunProgram({data});
        if (!sinceSignal.isValid())
            seen << QStringLiteral("no signal sent");
        else if (sinceSignal.elapsed() > StopBoundMs)
            seen << QStringLiteral("ended %1 ms after the signal").arg(sinceSignal.elapsed());
        return (seen << QStringLiteral("exit %1").arg(result)).join(QLatin1String("; "));
    });
    EXPECT_EQ(report.toStdString(), "step stopped; exit 0");
    EXPECT_EQ(TTempFolder::readFile(data), dataBefore);
    const std::vector<TRecoveryCopy> copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(copies[0].DataFile, data);
    EXPECT_TRUE(copies[0].DataModified);
    EXPECT_EQ(dataTitle(copies[0].DataCopy()), title);
    EXPECT_EQ(QDir(RecoveryFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    DiscardRecoveryCopy(RecoveryFolder());
}

// A question or message at the start (the offer of a recovery copy, a file
// given on the command line that cannot be read) is never hidden under the
// splash screen, which stays on top of every window: the splash is gone
// before the first box is shown.
TEST(ProgramStart, NoSplashScreenCoversAQuestionAtTheStart)
{
    TTempFolder folder;
    const QString damaged = folder.filePath(QStringLiteral("damaged.vex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/truncated-with-bad-angle.vex"), damaged));
    struct TStartCase
    {
        const char *Name;
        bool RecoveryCopy;
        QStringList Arguments;
    };
    const TStartCase cases[] = {
        {"recovery offer", true, {}},
        {"damaged file given", false, {damaged}},
    };
    for (const TStartCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TChildLimits limits;
        limits.TimeoutMs = StartTimeoutMs;
        const QString report = RunInChild(limits, [&] {
            writeSettings({});
            if (c.RecoveryCopy) {
                TRecoveryCopy copy;
                copy.Folder = MakeRecoveryCopyFolder();
                copy.DataModified = true;
                copy.Written = QDateTime::currentDateTimeUtc();
                QFile::copy(QStringLiteral(VEX_TEST_DATA_DIR "/datafiles/every-kind.vex"), copy.DataCopy());
                WriteRecoveryManifest(copy);
            }
            int boxes = 0;
            int covered = 0;
            QTimer watch;
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    ++boxes;
                    for (QWidget *top : QApplication::topLevelWidgets())
                        if (qobject_cast<TSplashScreen *>(top) && top->isVisible())
                            ++covered;
                    box->close();
                    return;
                }
                TVexFrame *frame = runningFrame();
                if (frame && boxes > 0 && !(StatusCtrls && StatusCtrls->Busy())) {
                    watch.stop();
                    if (Desktop)
                        Desktop->DiscardChanges();
                    frame->close();
                }
            });
            watch.start();
            const int result = RunProgram(c.Arguments);
            DiscardRecoveryCopy(RecoveryFolder());
            return QStringLiteral("boxes shown %1, under the splash %2, exit %3")
                .arg(boxes > 0)
                .arg(covered)
                .arg(result);
        });
        EXPECT_EQ(report.toStdString(), "boxes shown 1, under the splash 0, exit 0");
    }
}

// A start timed by a benchmark ends by itself after the frame's first paint,
// having written the marker; any other value of the variable starts the
// program as usual, running until it is closed.
TEST(ProgramStart, FirstPaintReportEndsTheStartAfterThePaint)
{
    // Closes the frame this long after its first paint, when the start has
    // not ended by itself.
    constexpr int CloseAfterPaintMs = 2000;
    const struct
    {
        const char *value;
        const char *expected;
    } cases[] = {
        {"1", "painted; exit 0; output \"first paint\\n\""},
        {"yes", "painted; closed; exit 0; output \"\""},
        {"", "painted; closed; exit 0; output \"\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        TTempFolder folder;
        const QString output = folder.filePath(QStringLiteral("stdout.txt"));
        TChildLimits limits;
        limits.TimeoutMs = StartTimeoutMs;
        const QString report = RunInChild(limits, [&] {
            writeSettings({});
            qputenv(FirstPaintReportVariable, c.value);
            if (!std::freopen(QFile::encodeName(output).constData(), "w", stdout))
                return QStringLiteral("no output file");
            QStringList seen;
            // Whether a widget of the frame has painted.
            struct TPaintSeen : QObject
            {
                bool painted = false;
                bool eventFilter(QObject *Watched, QEvent *Event) override
                {
                    if (Event->type() == QEvent::Paint && Watched->isWidgetType() &&
                        qobject_cast<TVexFrame *>(static_cast<QWidget *>(Watched)->window()))
                        painted = true;
                    return false;
                }
            } paints;
            QApplication::instance()->installEventFilter(&paints);
            QTimer closer;
            closer.setSingleShot(true);
            closer.setInterval(CloseAfterPaintMs);
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (TVexFrame *frame = runningFrame()) {
                    seen << QStringLiteral("closed");
                    frame->close();
                }
            });
            QTimer watch;
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (paints.painted && !closer.isActive()) {
                    seen << QStringLiteral("painted");
                    watch.stop();
                    closer.start();
                }
            });
            watch.start();
            const int result = RunProgram({});
            QApplication::instance()->removeEventFilter(&paints);
            // The paint ended the start before the watch looked again.
            if (paints.painted && !seen.contains(QStringLiteral("painted")))
                seen.prepend(QStringLiteral("painted"));
            seen << QStringLiteral("exit %1").arg(result);
            std::fflush(stdout);
            QFile written(output);
            written.open(QIODevice::ReadOnly);
            QString text = QString::fromLatin1(written.readAll());
            text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
            seen << QStringLiteral("output \"%1\"").arg(text);
            return seen.join(QLatin1String("; "));
        });
        EXPECT_EQ(report, QString::fromLatin1(c.expected));
    }
}
