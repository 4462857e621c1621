// Starts of the real program, each in a child process (a crash, a hang or a
// stop signal must not take the test program with it): damaged settings and
// stop signals while a message box is up.
#include "frame/VexFrame.h"

#include "ExternalTool.h"
#include "QStringPrinter.h"
#include "RestrictedChild.h"
#include "TempFolder.h"
#include "dataset/VexDataSet.h"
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
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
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
                const bool offer = text.contains(QStringLiteral("a copy of the data, the desktop and the notes"));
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
                 << QStringLiteral("notes %1").arg(NotesLines.join(QLatin1Char('|')))
                 << QStringLiteral("copy left %1").arg(QFileInfo::exists(RecoveryFolder()));
            Desktop->DiscardChanges();
            frame->close();
        });
        watch.start();
        const int result = RunProgram({});
        return (seen << QStringLiteral("exit %1").arg(result)).join(QLatin1String("; "));
    });
    EXPECT_EQ(restarted, QStringList({QStringLiteral("offer"), QStringLiteral("data file 1"),
                                      QStringLiteral("title \"%1\"").arg(title),
                                      QStringLiteral("first variable %1").arg(name), QStringLiteral("data modified 1"),
                                      QStringLiteral("desktop file 1"), QStringLiteral("desktop modified 1"),
                                      QStringLiteral("notes Kestrel headings, spring 2024|Caf\u00e9 roof site|%1").arg(typed),
                                      QStringLiteral("copy left 0"), QStringLiteral("exit 0")})
                             .join(QLatin1String("; ")));
    EXPECT_EQ(TTempFolder::readFile(data), dataBefore);
    EXPECT_EQ(TTempFolder::readFile(desk), deskBefore);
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
                copy.Folder = RecoveryFolder();
                copy.DataModified = true;
                copy.Written = QDateTime::currentDateTimeUtc();
                PrepareRecoveryFolder(copy.Folder);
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
            DiscardRecoveryCopy();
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
