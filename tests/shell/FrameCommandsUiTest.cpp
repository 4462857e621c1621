#include "frame/VexFrame.h"

#include "ModalAnswer.h"
#include "QStringPrinter.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "UnwrittenPipe.h"
#include "commands/FrameActions.h"
#include "dataset/VexDataSet.h"
#include "dataset/DataSetNotifier.h"
#include "desktop/Desktop.h"
#include "documents/DocumentSettings.h"
#include "editor/DataEditor.h"
#include "editor/FindReplaceDialog.h"
#include "filechoice/DRVFileDialog.h"
#include "filechoice/RecentFileList.h"
#include "import/ImportPreviewDialog.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/StatusCtrls.h"
#include "notepad/NotepadWindow.h"
#include "notes/NotesLines.h"
#include "prefs/GlobalPrefs.h"
#include "reporting/ErrorQueue.h"
#include "startup/ProgramStart.h"
#include "status/StatusWindow.h"
#include "storage/FileStream.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The opens of one file: those the system reports (inotify's IN_OPEN) and
// those made through OpenRegularFile. Reads and closes are watched as well:
// the kernel merges an event only with an identical one right before it, so
// two opens with a read or a close between them are never merged into one.
class TOpenCount
{
public:
    explicit TOpenCount(const QString &Path) : m_path(Path)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(Path).constData(),
                                          IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE);
        FileStreamTest::SetOpenRegularHook([this](const QString &FileName) {
            if (FileName == m_path)
                ++m_regularOpens;
        });
    }
    ~TOpenCount()
    {
        FileStreamTest::SetOpenRegularHook({});
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TOpenCount(const TOpenCount &) = delete;
    TOpenCount &operator=(const TOpenCount &) = delete;

    bool Watching() const { return m_watch >= 0; }
    int RegularOpens() const { return m_regularOpens; }
    // The opens reported so far.
    int Opens()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return m_opens;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->mask & IN_OPEN)
                    ++m_opens;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    QString m_path;
    int m_fd = -1;
    int m_watch = -1;
    int m_opens = 0;
    int m_regularOpens = 0;
};

// Answers the import preview once it is shown modally, while it lives:
// Accept presses OK, else Cancel. The preview reads its file before its
// event loop runs, and that read runs the event loop now and then, so the
// answer waits for the preview instead of taking the first event loop.
class TImportPreviewAnswer
{
public:
    explicit TImportPreviewAnswer(bool Accept)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, Accept] {
            if (auto *preview = qobject_cast<TImportPreview *>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_answered = true;
                QMetaObject::invokeMethod(preview, Accept ? "accept" : "reject");
            }
        });
        m_timer.start();
    }
    bool Answered() const { return m_answered; }

private:
    QTimer m_timer;
    bool m_answered = false;
};

// A shown frame with a private settings store, a scripted user interface and
// a help service that records the pages it is asked to open.
class FrameCommandsTest : public ::testing::Test
{
protected:
    FrameCommandsTest()
    {
        m_prefs = GlobalPrefs() ? nullptr : CreateGlobalPrefs();
        m_helpFolder = HelpService().HelpFolder();
        HelpService().SetHelpFolder(folder.path());
        HelpService().SetOpener([this](const QUrl &Url) {
            helpPages << QFileInfo(Url.toLocalFile()).fileName();
            return true;
        });
        for (const char *page : {"index.html", "65004.html"})
            folder.writeFile(QLatin1String(page), "<html></html>");
        frame = std::make_unique<TVexFrame>();
        frame->FormShowOnFirstShow = false;
        frame->show();
    }
    ~FrameCommandsTest() override
    {
        frame.reset();
        settle();
        NotesLines.clear();
        NotesModified = false;
        HelpService().SetOpener({});
        HelpService().SetHelpFolder(m_helpFolder);
        if (m_prefs)
            FreeGlobalPrefs();
    }

    // A saved data file: an angle and a linear variable of three cases.
    QString makeDataFile(const QString &Name)
    {
        TVex2Dat data;
        TVexVariable *angles = data.AddVariable(vtAngles, QStringLiteral("Heading"), -1, 3);
        TVexVariable *lengths = data.AddVariable(vtLinear, QStringLiteral("Distance"), -1, 3);
        for (int i = 1; i <= 3; ++i) {
            angles->SetAsFloat(i, 40.0 * i);
            lengths->SetAsFloat(i, 2.5 * i);
        }
        const QString path = folder.filePath(Name);
        EXPECT_TRUE(data.WriteFile(path, 2));
        return path;
    }

    void openData(const QString &Path)
    {
        frame->desktop()->OpenDataFile(CurrentDataSet, Path, true, false, true);
        settle();
    }

    void trigger(const char *Name)
    {
        QAction *action = frame->Action(QLatin1String(Name));
        ASSERT_NE(action, nullptr) << Name;
        action->trigger();
        settle();
    }

    void activate(QMdiSubWindow *Window)
    {
        frame->mdiArea()->setActiveSubWindow(Window);
        settle();
        frame->UpdateActions();
    }

    bool enabled(const char *Name) const { return frame->Action(QLatin1String(Name))->isEnabled(); }

    TScriptedHost host;
    TScopedAppSettings settings;
    TTempFolder folder;
    std::unique_ptr<TVexFrame> frame;
    QStringList helpPages;

private:
    TGlobalPrefs *m_prefs = nullptr;
    QString m_helpFolder;
};

} // namespace

TEST_F(FrameCommandsTest, MenusAndToolbarsCarryTheActionList)
{
    QStringList titles;
    for (QAction *menu : frame->menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Data", "&Analyses", "&Graphs", "&Options", "&Window", "&Help"}));
    QStringList file;
    for (QAction *item : frame->FileMenu->actions())
        file << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(file, (QStringList{"&New", "&Open...", "&Reopen", "&Close", "&Save Data", "Save Data &As...",
                                 "Open Des&ktop...", "Save &Desktop", "Sa&ve Desktop As...", "-", "&Import...",
                                 "&Export...", "&Merge Files...", "-", "&Print...", "Prin&ter Setup...",
                                 "Pa&ge Setup...", "-", "E&xit"}));
    for (const TActionEntry &entry : FrameActions()) {
        QAction *action = frame->Action(QLatin1String(entry.Name));
        ASSERT_NE(action, nullptr) << entry.Name;
        EXPECT_EQ(frame->findChild<QAction *>(QLatin1String(entry.Name)), action);
        EXPECT_EQ(action->statusTip(), LongHint(QString::fromLatin1(entry.Hint))) << entry.Name;
    }
    EXPECT_EQ(frame->Action(u"ActEditRedo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    EXPECT_TRUE(frame->FileToolBar->actions().contains(frame->Action(u"ActFileOpen")));
    EXPECT_TRUE(frame->StatsToolBar->actions().contains(frame->Action(u"ActAnalyStats")));
    QStringList popup;
    for (QAction *item : frame->FramePopupMenu->actions())
        popup << item->text();
    EXPECT_EQ(popup, (QStringList{"&Open...", "Save &Desktop", "Open Des&ktop..."}));
}

// An access key opens one item: no two items of a menu (or of a submenu)
// share their underlined letter.
TEST_F(FrameCommandsTest, NoTwoItemsOfAMenuShareTheirAccessKey)
{
    std::function<void(QMenu *)> check = [&](QMenu *Menu) {
        QMap<QKeySequence, QString> seen;
        for (QAction *item : Menu->actions()) {
            if (item->isSeparator())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(item->text());
            if (!key.isEmpty()) {
                EXPECT_FALSE(seen.contains(key))
                    << Menu->title().toStdString() << ": " << seen.value(key).toStdString() << " and "
                    << item->text().toStdString();
                seen.insert(key, item->text());
            }
            if (item->menu())
                check(item->menu());
        }
    };
    for (QAction *menu : frame->menuBar()->actions())
        check(menu->menu());
}

// Visit website without a browser that opens tells the user, with the address.
TEST_F(FrameCommandsTest, WebsiteWithoutABrowserIsTold)
{
    QList<QUrl> asked;
    HelpService().SetOpener([&asked](const QUrl &Url) {
        asked << Url;
        return false;
    });
    trigger("ActHelpWebsite");
    EXPECT_EQ(asked, QList<QUrl>{QUrl(FrameFileTexts::WebsiteAddress)});
    EXPECT_EQ(host.ui().messageTexts(),
              QStringList{QStringLiteral("No web browser could be opened.\r\n\r\nPlease visit this address in a web "
                                         "browser:\r\nhttps://www.dravikon.com/vexlor")});
}

// Each command triggered by name reaches the window or service it names.
TEST_F(FrameCommandsTest, ActionsReachTheirTargets)
{
    const QString data = makeDataFile(QStringLiteral("gulls.vex"));
    openData(data);
    ASSERT_NE(StatusWin, nullptr);

    trigger("ActDataEdit");
    ASSERT_NE(DataEditor, nullptr);
    EXPECT_TRUE(frame->Action(u"ActDataEdit")->isChecked());
    activate(DataEditor);
    EXPECT_EQ(frame->ActiveWindowKind(), TActiveKind::Editor);
    EXPECT_TRUE(frame->IsDataWindowActive());

    trigger("ActEditSelectAll");
    trigger("ActEditCopy");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Heading")));

    trigger("ActWinNotepad");
    ASSERT_NE(Notepad, nullptr);
    // The notes take the data file as their subject, never as their own file.
    EXPECT_EQ(Notepad->SubjectName, data);
    EXPECT_TRUE(Notepad->FileName.isEmpty());
    activate(Notepad);
    EXPECT_EQ(frame->ActiveWindowKind(), TActiveKind::NotepadWindow);
    trigger("ActWinNotepad");
    EXPECT_EQ(Notepad, nullptr);

    trigger("ActWinMinimizeAll");
    for (QMdiSubWindow *child : frame->mdiArea()->subWindowList())
        EXPECT_TRUE(child->isMinimized());
    // Arrange Icons lines the minimised windows up along the bottom.
    trigger("ActWinArrange");
    const int bottom = frame->mdiArea()->viewport()->height();
    for (QMdiSubWindow *child : frame->mdiArea()->subWindowList())
        EXPECT_EQ(child->geometry().bottom() + 1, bottom);
    for (QMdiSubWindow *child : frame->mdiArea()->subWindowList())
        child->showNormal();
    trigger("ActWinCascade");
    EXPECT_LT(StatusWin->pos().y(), DataEditor->pos().y());

    // Printer Setup goes through the print chooser with the window's printer.
    activate(DataEditor);
    trigger("ActFilePrintSetup");
    EXPECT_EQ(host.ui().printRequests(), 1);
    EXPECT_EQ(host.ui().lastPrintRequest().Printer, static_cast<QPagedPaintDevice *>(DataEditor->WindowPrinter()));

    trigger("ActHelpIndex");
    QTest::keyClick(frame.get(), Qt::Key_F1);
    EXPECT_EQ(helpPages, (QStringList{"index.html", "65004.html"}));

    // Convert X/Y needs four linear variables; the data set has one.
    trigger("ActDataConvertXY");
    EXPECT_EQ(host.ui().messageTexts().value(0),
              QStringLiteral("You need four numeric variables (of type Linear) to use this function"));

    bool ran = false;
    frame->PendingHandlers.insert(QStringLiteral("ActFileNew"), [&] { ran = true; });
    trigger("ActFileNew");
    EXPECT_TRUE(ran);

    trigger("ActDataEdit");
    EXPECT_EQ(DataEditor, nullptr);
    EXPECT_FALSE(frame->Action(u"ActDataEdit")->isChecked());

    trigger("ActFileClose");
    EXPECT_EQ(CurrentDataSet, nullptr);
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
}

TEST_F(FrameCommandsTest, PasteFollowsTheClipboard)
{
    openData(makeDataFile(QStringLiteral("terns.vex")));
    trigger("ActDataEdit");
    activate(DataEditor);
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    settle();
    frame->UpdateActions();
    EXPECT_TRUE(enabled("ActEditPaste"));
    QGuiApplication::clipboard()->clear();
    settle();
    frame->UpdateActions();
    EXPECT_FALSE(enabled("ActEditPaste"));
}

// Merge Files, Exit and Help stay usable while an operation runs; Exit asks
// to cancel it first and the frame stays when the answer is No.
TEST_F(FrameCommandsTest, BusyKeepsMergeExitAndHelpOnly)
{
    openData(makeDataFile(QStringLiteral("skuas.vex")));
    activate(StatusWin);
    EXPECT_TRUE(enabled("ActFileClose"));
    {
        TStatusBusyScope busy(StatusCtrls);
        frame->UpdateActions();
        for (const char *name : {"ActFileMerge", "ActFileExit", "ActHelpIndex", "ActHelpAbout", "ActHelpUpdates"})
            EXPECT_TRUE(enabled(name)) << name;
        for (const char *name : {"ActFileOpen", "ActFileClose", "ActFileNew", "ActAnalyStats", "ActWinCloseAll"})
            EXPECT_FALSE(enabled(name)) << name;
        host.ui().queueAnswer(mrNo);
        trigger("ActFileExit");
        EXPECT_EQ(host.ui().messageTexts().value(0), QStringLiteral("Cancel current operation?"));
        EXPECT_TRUE(frame->isVisible());
        EXPECT_NE(CurrentDataSet, nullptr);
        trigger("ActHelpIndex");
        EXPECT_EQ(helpPages, QStringList{"index.html"});
        EXPECT_TRUE(StatusCtrls->Busy());
    }
    frame->UpdateActions();
    EXPECT_TRUE(enabled("ActFileClose"));
}

// Help > Index follows the installed help: off while the help folder has
// no contents page, on once it has one.
TEST_F(FrameCommandsTest, HelpIndexIsEnabledByTheInstalledHelp)
{
    frame->UpdateActions();
    EXPECT_TRUE(enabled("ActHelpIndex"));
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("index.html"))));
    frame->UpdateActions();
    EXPECT_FALSE(enabled("ActHelpIndex"));
    folder.writeFile(QStringLiteral("index.html"), "<html></html>");
    frame->UpdateActions();
    EXPECT_TRUE(enabled("ActHelpIndex"));
}

TEST_F(FrameCommandsTest, DroppedDesktopOpensAsDesktop)
{
    openData(makeDataFile(QStringLiteral("petrels.vex")));
    const QString desk = folder.filePath(QStringLiteral("petrels.vdk"));
    frame->desktop()->SaveToFile(desk);
    frame->desktop()->CloseAll();
    frame->desktop()->FileName.clear();
    settle();
    ASSERT_EQ(CurrentDataSet, nullptr);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(desk), QUrl::fromLocalFile(folder.filePath(QStringLiteral("other.vex")))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Straight to the frame: offscreen there is no drag manager to route it.
    static_cast<QObject *>(frame.get())->event(&drop);
    settle();
    EXPECT_EQ(host.ui().messageTexts(), QStringList());
    EXPECT_EQ(frame->desktop()->FileName, desk);
    ASSERT_NE(CurrentDataSet, nullptr);
    EXPECT_TRUE(CurrentDataSet->GetFileName().endsWith(QStringLiteral("petrels.vex")));
}

TEST_F(FrameCommandsTest, QueuedErrorsShowNewestFirst)
{
    EXPECT_EQ(frame->WMShowQueuedError(ShowQueuedErrorPing), ShowQueuedErrorPing);
    EXPECT_TRUE(ErrorQueue().FrameAnswers());
    ErrorQueue().QueueErrorReport(QStringLiteral("first"), QString(), 1);
    ErrorQueue().QueueErrorReport(QStringLiteral("second"), QString(), 1);
    settle();
    EXPECT_EQ(host.ui().messageTexts(), (QStringList{"second", "first"}));
    EXPECT_EQ(ErrorQueue().Count(), 0);
}

// A save inside a desktop save leaves the recent list alone; a save of its own adds the data file.
TEST_F(FrameCommandsTest, DataChangedAddsSavedFilesOutsideDesktopSaves)
{
    settings.store().WriteBool(QStringLiteral("Vexlor"), FrameKeys::FirstRun, false);
    frame->FormShow();
    const QString data = makeDataFile(QStringLiteral("auks.vex"));
    openData(data);
    const QStringList before = frame->recentFiles()->Files();
    DesktopSaving = true;
    emit DataSetNotifier().WM_DATACHANGED(data, true);
    DesktopSaving = false;
    EXPECT_EQ(frame->recentFiles()->Files(), before);
    emit DataSetNotifier().WM_DATACHANGED(data, true);
    EXPECT_EQ(frame->recentFiles()->Files().value(0), data);
}

TEST_F(FrameCommandsTest, OpenWithTheReadOnlyBoxOpensTheDataReadOnly)
{
    const QString path = makeDataFile(QStringLiteral("pigeons.vex"));
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "box checked" : "box clear");
        frame->desktop()->CloseAll();
        settle();
        AnswerModalDialog<TOpenDRVFileDialog>("open dialog", [&](TOpenDRVFileDialog &Dialog) {
            EXPECT_TRUE(Dialog.ReadOnlyBox()->isVisible());
            Dialog.SetReadOnly(readOnly);
            Dialog.selectFile(path);
            QMetaObject::invokeMethod(&Dialog, "accept");
        });
        trigger("ActFileOpen");
        ASSERT_NE(CurrentDataSet, nullptr);
        EXPECT_EQ(CurrentDataSet->GetReadOnly(), readOnly);
    }
}

TEST_F(FrameCommandsTest, ImportWithoutColumnsKeepsTheDataSet)
{
    openData(makeDataFile(QStringLiteral("shags.vex")));
    TVex2Dat *before = CurrentDataSet;
    const QString source = folder.writeFile(QStringLiteral("empty.csv"), "\n\n");
    int typeCode = -1;
    frame->ImportPreview = [&](const QString &, int TypeCode) {
        typeCode = TypeCode;
        TVexFrame::TImportOutcome outcome;
        outcome.Accepted = true;
        return outcome;
    };
    AnswerModalDialog<TOpenDRVFileDialog>("import dialog", [&](TOpenDRVFileDialog &Dialog) {
        EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Import data"));
        Dialog.SetFilterIndex(8);
        Dialog.selectFile(source);
        QMetaObject::invokeMethod(&Dialog, "accept");
    });
    trigger("ActFileImport");
    EXPECT_EQ(typeCode, 18);
    EXPECT_EQ(host.ui().messageTexts().value(0),
              QStringLiteral("Cannot import this file\r\n\r\nNot enough data found. Try importing with different options."));
    EXPECT_EQ(CurrentDataSet, before);
    EXPECT_EQ(settings.store().ReadInteger(QStringLiteral("ImportExport"), QStringLiteral("InFileType"), 0), 8);
}

// Under the Excel filter (the first, the default) the reader follows the
// content: a text file is read as text, a workbook as a workbook, and a file
// that is neither opens no preview but says which filters to pick.
TEST_F(FrameCommandsTest, ImportUnderTheExcelFilterFollowsTheContent)
{
    const struct
    {
        const char *name;
        const char *file;
        QByteArray bytes;
        int typeCode; // -1: no preview opens
    } cases[] = {
        {"comma text", "trial.csv", "angle,length\r\n10,1.5\r\n20,2.5\r\n", 18},
        {"tab text", "trial.txt", "angle\tlength\n10\t1.5\n", 18},
        {"Excel 97 workbook", "book.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'), 7},
        {"Excel 2007 workbook", "book.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'), 7},
        // The start of a PNG picture of 16 x 16 pixels: its signature and its
        // IHDR chunk, whose bit depth 8 and colour type 6 are control bytes.
        {"neither", "picture.bin",
         QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1F\xF3\xFF\x61", 33), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.ui().clearMessages();
        const QString source = folder.writeFile(QLatin1String(c.file), c.bytes);
        int typeCode = -1;
        frame->ImportPreview = [&](const QString &, int TypeCode) {
            typeCode = TypeCode;
            return TVexFrame::TImportOutcome{};
        };
        AnswerModalDialog<TOpenDRVFileDialog>("import dialog", [&](TOpenDRVFileDialog &Dialog) {
            Dialog.SetFilterIndex(1);
            Dialog.selectFile(source);
            QMetaObject::invokeMethod(&Dialog, "accept");
        });
        trigger("ActFileImport");
        settle();
        EXPECT_EQ(typeCode, c.typeCode);
        if (c.typeCode < 0)
            EXPECT_EQ(host.ui().messageTexts(),
                      QStringList{QStringLiteral(
                          "Cannot import \"picture.bin\"\r\n\r\nThe file is neither an Excel workbook nor a text "
                          "file. Choose the filter of the program that wrote it (Lotus, Quattro, Symphony, dBase or "
                          "Paradox) in the Import dialog.")});
        else
            EXPECT_TRUE(host.ui().messageTexts().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
    }
}

// The import of a file chosen in File > Import opens it only as every reader
// does (OpenRegularFile, which never waits on a named pipe), and a dBase or
// Paradox table once for the preview and the import together: no other
// file put at the name, and no pipe, is ever opened after the first open.
TEST_F(FrameCommandsTest, AnImportOpensItsFileOnlyAsEveryReaderDoesAndATableOnce)
{
    // The imported data replace each other; no question needs a Yes.
    host.ui().setDefaultAnswer(mrNo);
    const struct
    {
        const char *Fixture; // under tests/data
        int Filter;          // the import filter's index, from 1
        bool Once;
    } cases[] = {
        {"workbooks/xlwt_values.xls", 1, false}, {"workbooks/openpyxl_cells.xlsx", 1, false},
        {"titles/site_wind.csv", 1, false},      {"datalib/sheet.wk1", 2, false},
        {"datalib/sheet.wk1", 3, false},         {"datalib/sheet.wq1", 4, false},
        {"datalib/sheet.wrk", 5, false},         {"datalib/people.dbf", 6, true},
        {"datalib/people.db", 7, true},          {"titles/site_wind.csv", 8, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 under filter %2").arg(QLatin1String(c.Fixture)).arg(c.Filter).toStdString());
        const QString path = folder.writeFile(QStringLiteral("%1_").arg(c.Filter) + QFileInfo(QLatin1String(c.Fixture)).fileName(),
                                              TTempFolder::readFile(QStringLiteral(VEX_TEST_DATA_DIR "/") + QLatin1String(c.Fixture)));
        frame->desktop()->CloseAll();
        settle();
        ASSERT_EQ(CurrentDataSet, nullptr);
        TOpenCount opens(path);
        ASSERT_TRUE(opens.Watching());
        TImportPreviewAnswer answer(true);
        frame->ImportFile(path, c.Filter);
        settle();
        EXPECT_TRUE(answer.Answered());
        ASSERT_NE(CurrentDataSet, nullptr) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_GT(CurrentDataSet->GetCaseCount(), 0);
        if (c.Once) {
            EXPECT_EQ(opens.Opens(), 1);
        } else {
            EXPECT_GE(opens.Opens(), 1);
        }
        EXPECT_EQ(opens.RegularOpens(), opens.Opens());
    }
}

// A named pipe picked under any import filter ends with the message that it
// is no regular file, and nothing waits for someone to write to it.
TEST_F(FrameCommandsTest, EveryImportFilterRefusesANamedPipeWithoutWaiting)
{
    for (int filter = 1; ImportTypeCode(filter) >= 0; ++filter) {
        SCOPED_TRACE(filter);
        host.ui().clearMessages();
        TUnwrittenPipe pipe(folder.filePath(QStringLiteral("pipe%1").arg(filter)));
        ASSERT_TRUE(pipe.Made());
        TImportPreviewAnswer answer(false);
        frame->ImportFile(pipe.Path(), filter);
        settle();
        EXPECT_TRUE(answer.Answered());
        const QString shown = host.ui().messageTexts().join(QLatin1Char('|'));
        EXPECT_TRUE(shown.contains(QLatin1String("It is not a regular file."))) << shown.toStdString();
        EXPECT_FALSE(pipe.ReaderWasReleased());
    }
}

TEST_F(FrameCommandsTest, ExportWithTheNotepadActiveExportsNotes)
{
    openData(makeDataFile(QStringLiteral("eiders.vex")));
    trigger("ActWinNotepad");
    activate(Notepad);
    QString title;
    AnswerModalDialog<TSaveDRVFileDialog>("notes export dialog", [&](TSaveDRVFileDialog &Dialog) {
        title = Dialog.windowTitle();
        Dialog.reject();
    });
    trigger("ActFileExport");
    EXPECT_EQ(title, QStringLiteral("Export notes"));
}

TEST_F(FrameCommandsTest, CtrlCInTheFindDialogCopiesItsText)
{
    openData(makeDataFile(QStringLiteral("loons.vex")));
    trigger("ActDataEdit");
    activate(DataEditor);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    trigger("ActDataFind");
    ASSERT_NE(DataEditor->FindDialog1, nullptr);
    auto *edit = DataEditor->FindDialog1->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    DataEditor->FindDialog1->activateWindow();
    edit->setFocus();
    edit->setText(QStringLiteral("Heading"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Heading"));
    DataEditor->FindDialog1->close();
}

// Hidden from the toolbar menu, then reset: the layout saved at the first start.
TEST_F(FrameCommandsTest, ResetToolbarsBringsBackTheDefaultLayout)
{
    frame->ToolbarsPopupMenuPopup();
    QAction *options = nullptr;
    for (QAction *item : frame->ToolbarsPopupMenu->actions())
        if (item->text() == QStringLiteral("Options"))
            options = item;
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->isChecked());
    options->trigger();
    EXPECT_TRUE(frame->OptToolBar->isVisibleTo(frame.get()));
    frame->FileToolBar->hide();
    frame->findChild<QAction *>(QStringLiteral("Resettoolbars1"))->trigger();
    settle();
    EXPECT_TRUE(frame->FileToolBar->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->OptToolBar->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->HelpToolBar->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->WindowToolBar->isVisibleTo(frame.get()));
}

// Pictures of the frame with each menu open over the data editor, to look at.
TEST_F(FrameCommandsTest, FrameWithMenusOpenIsDrawn)
{
    openData(makeDataFile(QStringLiteral("gannets.vex")));
    trigger("ActDataEdit");
    activate(DataEditor);
    const QString dir = QStringLiteral(VEX_TEST_OUTPUT_DIR "/frame-menus");
    QDir().mkpath(dir);
    int n = 0;
    for (QAction *entry : frame->menuBar()->actions()) {
        QMenu *menu = entry->menu();
        frame->menuBar()->setActiveAction(entry);
        settle();
        ASSERT_TRUE(menu->isVisible()) << entry->text().toStdString();
        QImage picture = frame->grab().toImage();
        {
            QPainter painter(&picture);
            painter.drawPixmap(frame->mapFromGlobal(menu->pos()), menu->grab());
        }
        const QString name = QStringLiteral("%1/%2-%3.png").arg(dir).arg(++n).arg(entry->text().remove(QLatin1Char('&')));
        EXPECT_TRUE(picture.save(name));
        menu->hide();
        settle();
    }
}

namespace {

// Counts the repaints and relayouts asked of a window's widgets.
class TRepaintCounter : public QObject
{
public:
    explicit TRepaintCounter(QWidget &Window) : m_window(Window) { qApp->installEventFilter(this); }
    ~TRepaintCounter() override { qApp->removeEventFilter(this); }
    QStringList Seen;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        const QEvent::Type type = Event->type();
        if (type == QEvent::Paint || type == QEvent::UpdateRequest || type == QEvent::LayoutRequest) {
            auto *widget = qobject_cast<QWidget *>(Watched);
            if (widget && widget->window() == &m_window)
                Seen << QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className())).arg(int(type));
        }
        return false;
    }

private:
    QWidget &m_window;
};

} // namespace

// The idle handler runs each time the event loop is about to wait; whatever
// it touches without a change repaints and wakes the loop again, so an idle
// program would keep a core busy.
TEST_F(FrameCommandsTest, IdleHandlerChangesNothingWhenNothingChanged)
{
    const auto idleRepaints = [this] {
        TRepaintCounter counter(*frame);
        frame->ApplicationEvents1Idle();
        QTest::qWait(50);
        return counter.Seen;
    };
    // The frame's own first layouts and paints settle first; an idle handler
    // that repaints never lets a round pass quietly.
    const auto idleTwice = [&] {
        for (int round = 0; round < 10 && !idleRepaints().isEmpty(); ++round) {
        }
        return idleRepaints();
    };
    {
        SCOPED_TRACE("no document window");
        EXPECT_EQ(idleTwice(), QStringList());
    }
    {
        SCOPED_TRACE("the status window");
        openData(makeDataFile(QStringLiteral("skuas.vex")));
        activate(StatusWin);
        EXPECT_EQ(idleTwice(), QStringList());
    }
    {
        SCOPED_TRACE("after Close All");
        trigger("ActFileClose");
        EXPECT_EQ(idleTwice(), QStringList());
    }
}

// Open, Import, Open Desktop and the data set's Save As remember the folder
// of the file chosen: the next Open starts there.
TEST_F(FrameCommandsTest, FileDialogsRememberTheLastFolder)
{
    const QString startFolder = QDir::currentPath();
    TFrameFilePrompts savePrompts;
    frame->ImportPreview = [](const QString &, int) { return TVexFrame::TImportOutcome(); };
    const struct
    {
        const char *name;
        const char *subfolder;
        const char *file;
        std::function<void(TVexFrame &)> command;
    } cases[] = {
        {"Open", "opened", "shags.vex", [](TVexFrame &F) { F.FileOpenExecute(); }},
        {"Import", "imported", "counts.csv", [](TVexFrame &F) { F.FileImportExecute(); }},
        {"Open Desktop", "desktops", "trip.vdk", [](TVexFrame &F) { F.FileRestoreDesktopExecute(); }},
        {"Save data as", "saved", "copy.vex", [](TVexFrame &F) { F.FileSaveDataAsExecute(); }},
    };
    openData(makeDataFile(QStringLiteral("terns.vex")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString subfolder = folder.filePath(QLatin1String(c.subfolder));
        ASSERT_TRUE(QDir().mkpath(subfolder));
        const QString chosen = subfolder + QLatin1Char('/') + QLatin1String(c.file);
        if (QLatin1String(c.name) == QLatin1String("Open"))
            QFile::copy(makeDataFile(QStringLiteral("shags.vex")), chosen);
        else if (!QFileInfo::exists(chosen) && QLatin1String(c.name) != QLatin1String("Save data as"))
            folder.writeFile(QLatin1String(c.subfolder) + QLatin1Char('/') + QLatin1String(c.file), "a,b\n1,2\n");
        AnswerModalDialog<TOpenDRVFileDialog>("file dialog", [&](TOpenDRVFileDialog &Dialog) {
            Dialog.selectFile(chosen);
            QMetaObject::invokeMethod(&Dialog, "accept");
        });
        RunCommand([&] { c.command(*frame); });
        settle();
        host.ui().clearMessages();
        QString nextStart;
        AnswerModalDialog<TOpenDRVFileDialog>("next open dialog", [&](TOpenDRVFileDialog &Dialog) {
            nextStart = Dialog.directory().absolutePath();
            Dialog.reject();
        });
        frame->FileOpenExecute();
        EXPECT_EQ(nextStart, QDir(subfolder).absolutePath());
        if (!CurrentDataSet)
            openData(makeDataFile(QStringLiteral("terns.vex")));
    }
    QDir::setCurrent(startFolder);
}
