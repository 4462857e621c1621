/*
 * Runs the file open and save dialogs, the recent file menu and the error report dialog as real Qt
 * windows, with nobody at the screen. A test first queues a body and then makes the blocking call,
 * Execute or ShowReport; the body runs inside the dialog's modal loop, works the controls, makes
 * checks and closes the dialog. The fixtures supply temporary folders, stored settings and, for
 * the error dialog, a loopback mail server, so what a dialog stores or sends can be read back.
 * Message boxes go to a scripted host that records their texts, and its answers must be queued in
 * the order of the questions.
 */
#include "settings/AppSettings.h"
#include "interaction/CommandGuard.h"
#include "filechoice/DRVFileDialog.h"
#include "storage/FileStream.h"
#include "settings/DRVIniFile.h"
#include "reporting/ErrorQueue.h"
#include "reporting/MadErrorDlg.h"
#include "interaction/QtUserInterface.h"
#include "filechoice/RecentFileMenu.h"
#include "base/VexExceptions.h"

#include "LoopbackSmtpServer.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs body inside the next modal loop (the dialog under test), so that no
// test waits for a person.
void WhenModal(std::function<void()> body)
{
    // A zero timer fires once an event loop runs, so the body has to be queued before the call
    // that blocks. A body may queue another one for a dialog it opens itself. Bodies that capture
    // by reference need that blocking call in the same scope.
    QTimer::singleShot(0, qApp, [body = std::move(body)] { body(); });
}

// A failed check inside a modal loop must not leave the dialog open.
void CloseActiveModal()
{
    // Without a modal window activeModalWidget gives null and nothing is closed, so this may also
    // be called when the expected dialog did not come up at all.
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
}

// Answers each mail exchanger lookup with the loopback address, whatever the domain, so that a
// report reaches the test server on this machine. The count lets a test prove that a refused
// address led to no lookup.
class TLoopbackExchanger : public IMailExchangerLookup
{
public:
    int calls = 0;
    QString lookupExchanger(const QString &) override
    {
        ++calls;
        return QStringLiteral("127.0.0.1");
    }
};

// Gives a test a small folder tree and a dialog store whose recent list already has two entries,
// one of them for a folder that no longer exists. Prepare points a dialog at both, and
// StoredFolders shows what the dialog left behind.
class FileDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.setPath(folder.path());
        for (const char *name : {"start", "chosen", "old", "gone"})
            root.mkdir(QString::fromLatin1(name));
        chosenFile = folder.writeFile(QStringLiteral("chosen/site.vex"), "x");
        TDRVIniFile store(storeFile(), TDRVIniFile::IniFileMode);
        // The stored list starts as gone, old. The first folder is removed below, so a dialog has
        // to cope with an entry that was valid when it was written.
        store.WriteString(QStringLiteral("RecentDir"), QStringLiteral("File1"), root.filePath(QStringLiteral("gone")));
        store.WriteString(QStringLiteral("RecentDir"), QStringLiteral("File2"), root.filePath(QStringLiteral("old")));
        // QDir::rmdir removes empty folders only, so no test file may be put into this one before
        // this line.
        root.rmdir(QStringLiteral("gone"));
    }

    QString storeFile() const { return folder.filePath(QStringLiteral("dialogs.conf")); }
    QStringList StoredFolders() const
    {
        // Opens the store anew on each call, so the result is what the settings file holds and not
        // what a dialog keeps in its members.
        TDRVIniFile store(storeFile(), TDRVIniFile::IniFileMode);
        QStringList folders;
        for (int i = 1;; ++i) {
            // Counts up from File1 and stops at the first missing or empty value. A gap therefore
            // ends the list: with File1 and File3 stored, just File1 is returned.
            const QString f = store.ReadString(QStringLiteral("RecentDir"), QStringLiteral("File%1").arg(i), QString());
            if (f.isEmpty())
                return folders;
            folders << f;
        }
    }

    void Prepare(TOpenDRVFileDialog &dialog)
    {
        // To be called before Execute. The initial folder "start" is not among the stored ones, so
        // a test can see where the dialog places it, and the two filter entries give type numbers
        // 1 and 2.
        dialog.SetRegistryKey(storeFile(), TDRVIniFile::IniFileMode);
        dialog.SetInitialDir(root.filePath(QStringLiteral("start")));
        dialog.SetFilter(QStringLiteral("Data files (*.vex)|*.vex|All files (*.*)|*.*"));
        // Makes the dialog begin with the type stored as FileDlgLastType and store the chosen type
        // on OK. A test that needs the first type whatever is stored turns it off again.
        dialog.UseLastType = true;
    }

    TTempFolder folder;
    QDir root;
    QString chosenFile;
};

} // namespace

// Runs Cancel and then OK on the same stored list. The cancelled dialog shows start, old but
// leaves gone, old in the file. The accepted one puts the folder of the chosen file first, then
// the initial folder, then the old entry: chosen, start, old.
TEST_F(FileDialogs, RecentFoldersAreWrittenOnOKOnly)
{
    {
        TOpenDRVFileDialog dialog;
        Prepare(dialog);
        WhenModal([&] {
            // Shown: the initial folder first, the missing one gone.
            EXPECT_EQ(dialog.RecentFolders().Folders(),
                      (QStringList{root.filePath(QStringLiteral("start")), root.filePath(QStringLiteral("old"))}));
            EXPECT_EQ(dialog.RecDirCombo()->count(), 2);
            dialog.reject();
        });
        EXPECT_FALSE(dialog.Execute());
    }
    // The block above has already destroyed the cancelled dialog, so a write made by its
    // destructor would be noticed here as well.
    EXPECT_EQ(StoredFolders(), (QStringList{root.filePath(QStringLiteral("gone")), root.filePath(QStringLiteral("old"))}));

    TOpenDRVFileDialog dialog;
    Prepare(dialog);
    WhenModal([&] {
        // Filter numbers count from 1, so 2 is "All files". The same number is expected in the
        // store below.
        dialog.SetFilterIndex(2);
        dialog.selectFile(chosenFile);
        // QFileDialog declares accept as protected, while it is public in QDialog. The call
        // through the base class is virtual and still ends in the file dialog's own handling of
        // OK.
        static_cast<QDialog &>(dialog).accept();
    });
    // The checks below read what OK has stored, so they mean nothing if the dialog was refused or
    // cancelled.
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), chosenFile);
    EXPECT_EQ(StoredFolders(), (QStringList{root.filePath(QStringLiteral("chosen")), root.filePath(QStringLiteral("start")),
                                            root.filePath(QStringLiteral("old"))}));
    TDRVIniFile store(storeFile(), TDRVIniFile::IniFileMode);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("WindowsInfo"), QStringLiteral("FileDlgLastType"), 0), 2);

    // The next dialog starts with the stored type.
    TOpenDRVFileDialog next;
    Prepare(next);
    WhenModal([&] {
        EXPECT_EQ(next.FilterIndex(), 2);
        next.reject();
    });
    next.Execute();
}

// The text "pdf" is no integer, and a plain ReadInteger raises a conversion error for it. The
// dialog has to open all the same and fall back to type 1.
TEST_F(FileDialogs, DamagedLastTypeStillOpensWithTheFirstType)
{
    {
        TDRVIniFile store(storeFile(), TDRVIniFile::IniFileMode);
        store.WriteString(QStringLiteral("WindowsInfo"), QStringLiteral("FileDlgLastType"), QStringLiteral("pdf"));
    }
    TOpenDRVFileDialog dialog;
    Prepare(dialog);
    // Zero is no valid type number, so the last check also fails if the body did not run.
    int shownType = 0;
    WhenModal([&] {
        shownType = dialog.FilterIndex();
        dialog.reject();
    });
    EXPECT_NO_THROW(dialog.Execute());
    EXPECT_EQ(shownType, 1);
}

// The description comes from a callback that fills a list of texts, and the panel spreads them
// over its labels. Text file mode hides the panel as a whole.
TEST_F(FileDialogs, SelectedFileIsDescribedUnlessTextFileMode)
{
    TOpenDRVFileDialog dialog;
    Prepare(dialog);
    dialog.OnGetFileInfo = [](const QString &file, TDRVInfoStrings &info) {
        // The list is not in label order: after the title pair come both captions and then both
        // values. "Cases:" has index 3 here but is shown in label 4, while "3" has index 4 here
        // and is shown in label 3, so that each value follows its caption.
        info = {QStringLiteral("Title:"), QFileInfo(file).baseName(), QStringLiteral("Variables:"),
                QStringLiteral("Cases:"), QStringLiteral("3"), QStringLiteral("120")};
    };
    dialog.SetInitialDir(root.filePath(QStringLiteral("chosen")));
    WhenModal([&] {
        dialog.selectFile(chosenFile);
        // Emitted by hand, so the check does not depend on whether selectFile reports the new
        // selection itself.
        emit dialog.currentChanged(chosenFile);
        QStringList texts;
        for (QLabel *label : dialog.InfoLabels())
            texts << label->text();
        EXPECT_EQ(texts, (QStringList{QStringLiteral("Title:"), QStringLiteral("site"), QStringLiteral("Variables:"),
                                      QStringLiteral("3"), QStringLiteral("Cases:"), QStringLiteral("120")}));
        // The current entry is now a folder. The title value from the file before must go, while
        // the panel itself stays, so the layout does not jump between files and folders.
        emit dialog.currentChanged(root.filePath(QStringLiteral("old")));
        EXPECT_TRUE(dialog.InfoLabels()[1]->text().isEmpty());
        EXPECT_TRUE(dialog.FileInfoPanel()->isVisible());
        dialog.reject();
    });
    dialog.Execute();

    TOpenDRVFileDialog text;
    Prepare(text);
    text.SetTextFileMode(true);
    WhenModal([&] {
        EXPECT_FALSE(text.FileInfoPanel()->isVisible());
        text.reject();
    });
    text.Execute();
}

TEST_F(FileDialogs, SaveDialogNameFollowsTheFileType)
{
    TSaveDRVFileDialog dialog;
    Prepare(dialog);
    // Without the stored type the dialog starts with the first entry, .dat, which the checks below
    // take for granted. The filter set next replaces the one from Prepare.
    dialog.UseLastType = false;
    dialog.SetFilter(QStringLiteral("Data (*.dat)|*.dat|Text files (*.txt)|*.txt"));
    dialog.SetShowExportAll(true);
    WhenModal([&] {
        EXPECT_EQ(dialog.FilterExtensions(), (QStringList{QStringLiteral(".dat"), QStringLiteral(".txt")}));
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("dat"));
        // This is the object name of the name field in Qt's own file dialog. A native dialog would
        // not have it as a child widget, hence the check for null.
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            ADD_FAILURE() << "no file name field";
            // Returning alone would leave the modal loop running and Execute would not come back,
            // so the dialog is closed first.
            dialog.reject();
            return;
        }
        edit->setText(QStringLiteral("results.dat"));
        dialog.SetFilterIndex(2);
        // SetFilterIndex changes the type from code; the signal plays the part of a person picking
        // it. Afterwards "results.dat" reads "results.txt", and the default suffix is "txt"
        // without the dot that FilterExtensions keeps.
        emit dialog.filterSelected(dialog.nameFilters()[1]);
        EXPECT_EQ(dialog.TypedFileName(), QStringLiteral("results.txt"));
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("txt"));
        EXPECT_TRUE(dialog.ExportAllBox()->isVisible());
        dialog.ExportAllBox()->setChecked(true);
        dialog.reject();
    });
    dialog.Execute();
    // Read after a cancelled dialog: the state of the box is kept whichever way the dialog closes.
    EXPECT_TRUE(dialog.ExportAll());
}

// The box is offered in a plain open dialog, but not where the caller hides it, as an import does,
// and not in a save dialog. ReadOnly must agree with that in all three cases.
TEST_F(FileDialogs, ReadOnlyBoxIsOfferedWhereAReadOnlyOpenMeansSomething)
{
    struct Case
    {
        const char *name;
        bool save;
        bool hidden;
        bool offered;
    };
    const Case cases[] = {
        {"open dialog", false, false, true},
        {"import dialog", false, true, false},
        {"save dialog", true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both kinds are handled through the open dialog's type. Deleting a save dialog through it
        // works because QObject has a virtual destructor.
        std::unique_ptr<TOpenDRVFileDialog> dialog(c.save ? new TSaveDRVFileDialog : new TOpenDRVFileDialog);
        Prepare(*dialog);
        if (c.hidden)
            dialog->SetHideReadOnly(true);
        bool shown = false;
        WhenModal([&] {
            shown = dialog->ReadOnlyBox()->isVisible();
            // Ticked just where it can be seen, as a person would do. For the import and save
            // cases ReadOnly must then stay false.
            dialog->ReadOnlyBox()->setChecked(shown);
            dialog->selectFile(chosenFile);
            dialog->reject();
        });
        dialog->Execute();
        EXPECT_EQ(shown, c.offered);
        EXPECT_EQ(dialog->ReadOnly(), c.offered);
    }
}

TEST_F(FileDialogs, SaveDialogRefusesAReadOnlyFile)
{
    TScriptedHost host;
    const QString locked = folder.writeFile(QStringLiteral("chosen/locked.dat"), "x");
    // Leaves read permission alone for the file, which is what the dialog has to notice before it
    // accepts the name.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    TSaveDRVFileDialog dialog;
    Prepare(dialog);
    // The names typed below have no folder, so they are taken relative to this one.
    dialog.SetInitialDir(root.filePath(QStringLiteral("chosen")));
    dialog.SetFilter(QStringLiteral("Data (*.dat)|*.dat"));
    bool stayedOpen = false;
    WhenModal([&] {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            ADD_FAILURE() << "no file name field";
            dialog.reject();
            return;
        }
        edit->setText(QStringLiteral("locked.dat"));
        // The first OK is refused with a message and the dialog stays open. The second one names a
        // file that does not exist yet and goes through without a question, which is why one
        // message is expected in the end.
        static_cast<QDialog &>(dialog).accept();
        stayedOpen = dialog.isVisible();
        edit->setText(QStringLiteral("fresh.dat"));
        static_cast<QDialog &>(dialog).accept();
        // Keeps the test from hanging if the second name is refused too; Execute then gives false
        // and the assertion below reports it.
        if (dialog.isVisible())
            dialog.reject();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, ReadOnlyFileMessage(locked));
    EXPECT_EQ(QFileInfo(dialog.FileName()).fileName(), QStringLiteral("fresh.dat"));
}

// A save whose caller changes the chosen name (an export gives it its
// format's extension) is refused or asked about under the name it writes:
// "survey.csv" that is written as a read-only "survey.dbf" is refused, and
// replacing an existing "other.dbf" is asked about (No keeps the dialog open).
TEST_F(FileDialogs, SaveDialogAsksAboutTheNameItWrites)
{
    TScriptedHost host;
    const QString locked = folder.writeFile(QStringLiteral("chosen/survey.dbf"), "x");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString existing = folder.writeFile(QStringLiteral("chosen/other.dbf"), "x");
    TSaveDRVFileDialog dialog;
    Prepare(dialog);
    dialog.SetInitialDir(root.filePath(QStringLiteral("chosen")));
    dialog.SetFilter(QStringLiteral("Text (*.csv)|*.csv"));
    // The callback turns the chosen name into the name that will be written: "survey.csv" becomes
    // "survey.dbf". Its second argument is not needed, as the extension is the same for each type.
    dialog.SetWrittenName([](const QString &Chosen, int) { return ChangeFileExt(Chosen, QStringLiteral(".dbf")); });
    // The refusal takes an answer too.
    for (int answer : {mrOk, mrNo, mrYes})
        host.ui().queueAnswer(answer);
    // The steps pair up with the queued answers. "survey.csv" is refused and the message takes OK,
    // the first "other.csv" is asked about and gets No, and the second gets Yes, so it alone
    // closes the dialog.
    const struct
    {
        const char *Typed;
        bool StaysOpen;
    } steps[] = {{"survey.csv", true}, {"other.csv", true}, {"other.csv", false}};
    std::vector<bool> stayedOpen;
    WhenModal([&] {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            ADD_FAILURE() << "no file name field";
            dialog.reject();
            return;
        }
        for (const auto &step : steps) {
            edit->setText(QLatin1String(step.Typed));
            static_cast<QDialog &>(dialog).accept();
            // Visibility straight after accept tells whether the name was turned down. If the
            // dialog closes too early the loop ends and the list comes out shorter than the steps.
            stayedOpen.push_back(dialog.isVisible());
            if (!dialog.isVisible())
                break;
        }
        if (dialog.isVisible())
            dialog.reject();
    });
    ASSERT_TRUE(dialog.Execute());
    // Has to hold before the loop below indexes both arrays with the same counter.
    ASSERT_EQ(stayedOpen.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(stayedOpen[i], steps[i].StaysOpen) << steps[i].Typed << ", step " << i;
    ASSERT_EQ(host.ui().messages().size(), 3);
    EXPECT_EQ(host.ui().messages()[0].text, ReadOnlyFileMessage(locked));
    // The question names the file that would be replaced, other.dbf, and not the typed other.csv.
    // It is expected twice, once for No and once for Yes.
    const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(existing);
    EXPECT_EQ(host.ui().messages()[1].text, question);
    EXPECT_EQ(host.ui().messages()[2].text, question);
    EXPECT_EQ(dialog.WrittenFileName(), existing);
}

TEST(RecentFileMenuBinding, ItemsFollowTheMenusOwnItems)
{
    TTempFolder folder;
    const QString a = folder.writeFile(QStringLiteral("a.vex"), "x");
    const QString b = folder.writeFile(QStringLiteral("b&c.vex"), "x");
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    TRecentFileList2 list;
    // Declared after the menu and the list it points to, so it is destroyed before them.
    TRecentFileMenu host(&menu, &list);
    list.SetIniFileName(folder.filePath(QStringLiteral("s.conf")), TDRVIniFile::IniFileMode);
    list.SetReopenMenu(&host);
    list.SetMaxRecFiles(5);
    // Long enough for the temporary paths to appear in full, which the text comparisons below rely
    // on.
    list.SetMaxNameLength(300);
    list.AddFile(a);
    list.AddFile(b);
    // Adding a file a second time moves it to the front and makes no second entry. After a, b, a
    // the order is a, b, and the menu holds "Open", a separator and two files, four items in all.
    list.AddFile(a);
    const QList<QAction *> items = menu.actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[1]->isSeparator());
    // The number before the path is the mnemonic, so the newest file is reached with the key 1.
    EXPECT_EQ(items[2]->text(), QStringLiteral("&1 ") + a);
    // "&" in a path is shown, not taken as a mnemonic.
    EXPECT_EQ(items[3]->text(), QStringLiteral("&2 ") + QString(b).replace(u'&', QStringLiteral("&&")));
    int updates = 0;
    list.OnUpdate = [&updates](QAction *) { ++updates; };
    // Emitted by hand instead of opening the menu. OnUpdate must then run once for each file item
    // and not for "Open" or the separator, which gives 2.
    emit menu.aboutToShow();
    EXPECT_EQ(updates, 2);
}

// Sets up an error dialog whose settings, mail lookup, server port and program folder all belong
// to the test. The dialog is built but not shown, so a test can still change what it starts with
// before it calls ShowReport.
class ErrorDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without its server.
        ASSERT_TRUE(server.start()) << server.errorText().toStdString();
        programFolder.writeFile(QStringLiteral("INetname.ini"),
                                "[INetname]\nHost=127.0.0.1\nAutoAddress=bugs@maker.example\n");
        // A sample setting that has to turn up in the mailed report and must still be in the store
        // afterwards.
        settings.store().WriteString(QStringLiteral("Vexlor"), QStringLiteral("LastFolder"), QStringLiteral("/data"));
        dialog = std::make_unique<TMadErrorDlg>(nullptr, QStringLiteral("Version 4.02"), QStringLiteral("Vexlor"));
        dialog->SetSettingsStore(&settings.store());
        dialog->SetMailExchangerLookup(&exchanger);
        // The port is asked for after start has succeeded, and has to be handed over before a
        // report is sent.
        dialog->SetSmtpPort(server.port());
        dialog->SetProgramFolder(programFolder.path());
        // A question nobody scripted (the close question after a failed
        // check) is answered Yes, so the dialog always closes.
        host.ui().setDefaultAnswer(mrYes);
    }

    // Unfolds the wizard and walks it to the page of method.
    void WalkTo(int method)
    {
        // Must run while the dialog is shown, because its controls do not exist earlier. The first
        // Next leads to the user's own text and the second to the choice of method; the third
        // opens the page for it: 0 attachments and mail, 1 copy, 2 print.
        dialog->DetailButClick();
        dialog->NextClick();
        dialog->Memo1()->setPlainText(QStringLiteral("I pressed Stats."));
        dialog->NextClick();
        dialog->SetReportMethod(method);
        dialog->NextClick();
    }

    TScopedAppSettings settings;
    TScriptedHost host;
    TLoopbackSmtpServer server;
    TLoopbackExchanger exchanger;
    TTempFolder programFolder;
    // Declared last and so destroyed first: it holds pointers to the settings store and the
    // exchanger above.
    std::unique_ptr<TMadErrorDlg> dialog;
};

// Takes the mail route from start to end: an address without "@" is stopped before any network
// use, a good one is sent, and the message is then read back from the server.
TEST_F(ErrorDialog, ReportIsMailedFromTheWizard)
{
    ASSERT_TRUE(dialog->EmailPossible());
    WhenModal([&] {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Error - Vexlor Version 4.02"));
        EXPECT_FALSE(dialog->Unfolded());
        WalkTo(0);
        EXPECT_EQ(dialog->Wizard().Current(), TReportPage::AttachPage);
        dialog->NextClick();
        EXPECT_EQ(dialog->ReportWizard()->currentWidget()->objectName(), QStringLiteral("MailPage"));

        dialog->UserEmail()->setText(QStringLiteral("ann.example.org"));
        dialog->EmailButtonClick();
        EXPECT_EQ(host.ui().messageTexts().last(), QStringLiteral("Please enter a valid email address."));
        // Neither a lookup nor a connection may have happened yet: the address is checked before
        // anything leaves the dialog.
        EXPECT_EQ(exchanger.calls, 0);
        EXPECT_EQ(server.connectionCount(), 0);

        dialog->UserEmail()->setText(QStringLiteral("ann@example.org"));
        dialog->EmailButtonClick();
        EXPECT_EQ(host.ui().messageTexts().last(), QStringLiteral("Report sent successfully. Thank you."));
        EXPECT_TRUE(dialog->BytesSent()->text().endsWith(QStringLiteral(" bytes - Done")));
        EXPECT_TRUE(dialog->Delivered());
        dialog->OKButton()->click();
    });
    dialog->ShowReport(QStringLiteral("Division by zero"), QStringLiteral("exception class    : EMathError"), {},
                       0, true, QString());
    // Delivered: closing asked nothing.
    EXPECT_EQ(host.ui().messages().size(), 2);
    // Messages on the server are numbered from 1. The assertion keeps parsedMessage from being
    // asked for one that did not arrive.
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject mail = server.parsedMessage(1);
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Vexlor Error Report"));
    QStringList body;
    for (const auto &line : mail[QStringLiteral("body_lines")].toArray())
        body << line.toString();
    // The user's own words open the mail. The error text, the details passed to ShowReport and the
    // stored settings must be in it too.
    EXPECT_EQ(body.first(), QStringLiteral("I pressed Stats."));
    EXPECT_TRUE(body.contains(QStringLiteral("Division by zero")));
    EXPECT_TRUE(body.contains(QStringLiteral("exception class    : EMathError")));
    EXPECT_TRUE(body.contains(QStringLiteral("LastFolder=/data")));
    // The address is kept for the next report, and nothing else was lost.
    EXPECT_EQ(settings.store().ReadString(QString(), QStringLiteral("BugReportEmail"), QString()),
              QStringLiteral("ann@example.org"));
    EXPECT_EQ(settings.store().ReadString(QStringLiteral("Vexlor"), QStringLiteral("LastFolder"), QString()),
              QStringLiteral("/data"));
}

// Closing without having mailed, printed or copied the report asks first. No leaves the dialog
// open and Yes closes it, so the same question is expected twice.
TEST_F(ErrorDialog, UndeliveredReportAsksBeforeClosing)
{
    host.ui().queueAnswer(mrNo);
    host.ui().queueAnswer(mrYes);
    WhenModal([&] {
        WalkTo(1);
        EXPECT_EQ(dialog->Wizard().Current(), TReportPage::CopyPage);
        dialog->OKButton()->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->OKButton()->click();
    });
    dialog->ShowReport(QStringLiteral("Oops"), QString(), {}, 0, true, QString());
    EXPECT_EQ(host.ui().messageTexts(),
              (QStringList(2, QStringLiteral("Error report has not been e-mailed, printed or copied; quit anyway?"))));

    // Copying delivers: no question at all.
    host.ui().clearMessages();
    // The same dialog object is shown a second time. WalkTo starts from the folded state again, so
    // the wizard must be reset between two reports.
    WhenModal([&] {
        WalkTo(1);
        dialog->CopyBtnClick();
        dialog->OKButton()->click();
    });
    // The new message begins with the word of the first one. The last check therefore looks for
    // "Oops" followed by a line break, which "Oops again" does not contain.
    dialog->ShowReport(QStringLiteral("Oops again"), QString(), {QStringLiteral("Cases: 12")}, 0, true, QString());
    EXPECT_TRUE(host.ui().messages().isEmpty());
    const QString copied = QGuiApplication::clipboard()->text();
    // The copied text has a fixed beginning: the user's words, a line of dashes, then the error
    // message.
    EXPECT_TRUE(copied.startsWith(QStringLiteral("I pressed Stats.\n------------------------------\nOops again")));
    EXPECT_TRUE(copied.contains(QStringLiteral("Cases: 12")));
    // Each show starts a fresh report: the first error is not in it.
    EXPECT_FALSE(copied.contains(QStringLiteral("Oops\n")));
}

TEST_F(ErrorDialog, NoSettingsAreDeletedWhenTheDialogRuns)
{
    // A store named after the running program beside the application's own:
    // the error dialog leaves it and every other value alone.
    TTempFolder registry;
    // The folder is shared by all registry-mode stores of the process, so the end of the test
    // resets it.
    TDRVIniFile::SetRegistryFolder(registry.path());
    const QString ownKey = SettingsNames::MakerKey + QStringLiteral("\\")
        + QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    {
        TDRVIniFile own(ownKey, TDRVIniFile::RegistryMode);
        own.WriteInteger(QStringLiteral("VexPreferences"), QStringLiteral("Decimals"), 4);
        // Written out before the dialog runs, so the value is in the file and not just in this
        // store object.
        own.UpdateFile();
    }
    WhenModal([&] { dialog->OKButton()->click(); });
    dialog->ShowReport(QStringLiteral("Oops"), QString(), {}, 0, true, QString());
    // Builds one more dialog after the first has been shown, so the constructor is covered as well
    // as a complete run.
    TMadErrorDlg another(nullptr, QStringLiteral("Version 4.02"), QStringLiteral("Vexlor"));
    TDRVIniFile own(ownKey, TDRVIniFile::RegistryMode);
    EXPECT_EQ(own.ReadInteger(QStringLiteral("VexPreferences"), QStringLiteral("Decimals"), 0), 4);
    EXPECT_EQ(settings.store().ReadString(QStringLiteral("Vexlor"), QStringLiteral("LastFolder"), QString()),
              QStringLiteral("/data"));
    TDRVIniFile::SetRegistryFolder(QString());
}

TEST_F(ErrorDialog, ReportPrintsAndViews)
{
    TTempFolder out;
    const QString pdf = out.filePath(QStringLiteral("report.pdf"));
    // Printing goes to this file instead of a printer, so the result can be examined below.
    dialog->SetPrintOutputFile(pdf);
    WhenModal([&] {
        WalkTo(2);
        EXPECT_EQ(dialog->Wizard().Current(), TReportPage::PrintPage);
        dialog->PrintButtonClick();
        EXPECT_TRUE(dialog->Delivered());
        // Queued before ViewReportButtonClick, which blocks in a second modal loop. That loop runs
        // this body, and the outer body goes on once the view is accepted.
        WhenModal([] {
            auto *view = qobject_cast<TViewErrRpt *>(QApplication::activeModalWidget());
            if (!view) {
                ADD_FAILURE() << "no report view";
                return CloseActiveModal();
            }
            EXPECT_TRUE(view->ErrMemo()->toPlainText().contains(QStringLiteral("Vexlor Version 4.02")));
            view->accept();
        });
        dialog->ViewReportButtonClick();
        // Printing counts as delivery, so no question comes up here.
        dialog->OKButton()->click();
    });
    dialog->ShowReport(QStringLiteral("Oops"), QString(), {}, 0, true, QString());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // PDF files begin with these four characters, so this shows that a document was written and
    // not merely some bytes.
    EXPECT_TRUE(TTempFolder::readFile(pdf).startsWith("%PDF"));
}

TEST_F(ErrorDialog, AttachedFilesAreChosenAndRemoved)
{
    TTempFolder data;
    const QString a = data.writeFile(QStringLiteral("a.vex"), "1");
    const QString b = data.writeFile(QStringLiteral("b.vex"), "22");
    WhenModal([&] {
        WalkTo(0);
        // Runs in the file dialog that AttachButtonClick opens further down, while the error
        // dialog waits beneath it.
        WhenModal([&] {
            auto *files = qobject_cast<TOpenDRVFileDialog *>(QApplication::activeModalWidget());
            if (!files) {
                ADD_FAILURE() << "no file dialog";
                return CloseActiveModal();
            }
            EXPECT_EQ(files->windowTitle(), QStringLiteral("Attach Files"));
            EXPECT_FALSE(files->FileInfoPanel()->isVisible());
            files->setDirectory(data.path());
            // Several names in quotes, parted by blanks, are the form in which Qt's file dialog
            // takes a multiple selection.
            files->selectFile(QStringLiteral("\"a.vex\" \"b.vex\""));
            static_cast<QDialog *>(files)->accept();
        });
        dialog->AttachButtonClick();
        EXPECT_EQ(dialog->AttachedFiles()->count(), 2);
        // A file that is already in the list must not be added twice. The list stays a, b, and
        // removing item 0 leaves b alone; a second entry for a would show up in the comparison.
        dialog->AddAttachedFiles({a});
        if (dialog->AttachedFiles()->count() > 0)
            dialog->AttachedFiles()->item(0)->setSelected(true);
        dialog->RemoveButtonClick();
        QStringList left;
        for (int i = 0; i < dialog->AttachedFiles()->count(); ++i)
            left << dialog->AttachedFiles()->item(i)->text();
        EXPECT_EQ(left, QStringList{b});
        dialog->NextClick();
        dialog->UserEmail()->setText(QStringLiteral("ann@example.org"));
        dialog->EmailButtonClick();
        dialog->OKButton()->click();
    });
    dialog->ShowReport(QStringLiteral("Oops"), QString(), {}, 0, true, QString());
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonArray attachments = server.parsedMessage(1)[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("b.vex"));
    // The content "22" is two bytes long, so the size proves that the file itself was sent and not
    // just its name.
    EXPECT_EQ(attachments[0].toObject()[QStringLiteral("size")].toInt(), 2);
}

TEST_F(ErrorDialog, ControlsWaitForTheFirstShowAndUseWhatWasSetBefore)
{
    // The program makes the dialog at start; until it is needed it holds no
    // controls, so the start does not pay for them.
    EXPECT_TRUE(dialog->findChildren<QWidget *>().isEmpty());
    TTempFolder data;
    const QString file = data.writeFile(QStringLiteral("cases.vex"), "1");
    // Stored after the dialog was built but before it is shown. The address must still appear in
    // the mail field, so it has to be read when the controls are made or later.
    settings.store().WriteString(QString(), QStringLiteral("BugReportEmail"), QStringLiteral("ann@example.org"));
    dialog->SetDataFileName(file);
    // The description has no pattern in it. The attach dialog is expected to add it, which turns
    // "Data files" into "Data files (*.vex)".
    dialog->SetDataFileFilter(QStringLiteral("Data files|*.vex"));
    WhenModal([&] {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Error - Vexlor Version 4.02"));
        EXPECT_EQ(dialog->ErrorLabel()->text(), QStringLiteral("Division by zero"));
        EXPECT_TRUE(dialog->ErrorLabel()->isVisible());
        EXPECT_EQ(dialog->DetailBut()->text(), QStringLiteral("&Report >>"));
        EXPECT_TRUE(dialog->DetailBut()->isVisible());
        EXPECT_EQ(dialog->OKButton()->text(), QStringLiteral("Close"));
        EXPECT_FALSE(dialog->ReportWizard()->isVisible());
        EXPECT_GE(dialog->height(), dialog->minimumSizeHint().height());
        EXPECT_EQ(dialog->UserEmail()->text(), QStringLiteral("ann@example.org"));
        ASSERT_TRUE(dialog->EmailPossible());
        EXPECT_EQ(dialog->ReportMethods().size(), 3);
        WalkTo(0);
        EXPECT_TRUE(dialog->ReportWizard()->isVisible());
        EXPECT_EQ(dialog->Wizard().Current(), TReportPage::AttachPage);
        WhenModal([&] {
            auto *files = qobject_cast<TOpenDRVFileDialog *>(QApplication::activeModalWidget());
            if (!files) {
                ADD_FAILURE() << "no file dialog";
                return CloseActiveModal();
            }
            // Both sides are made absolute, so the comparison is about the folder and not about
            // how its path is written. The attach dialog has to start beside the data file.
            EXPECT_EQ(QDir(files->directory()).absolutePath(), QDir(data.path()).absolutePath());
            EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("Data files (*.vex)")});
            static_cast<QDialog *>(files)->reject();
        });
        dialog->AttachButtonClick();
        // Copying delivers the report, so the dialog closes without a question.
        dialog->CopyBtnClick();
        dialog->OKButton()->click();
    });
    dialog->ShowReport(QStringLiteral("Division by zero"), QString(), {}, 0, true, QString());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Division by zero")));
}

// Follows an error from a command to the queue, with its screenshot, and on to the error dialog.
// It then covers an error raised while that dialog is open, and one raised when there is no
// working frame to show it.
TEST(ErrorDisplay, CommandExceptionIsQueuedWithAPictureOfTheMainWindow)
{
    TScopedAppSettings settings;
    TScriptedHost host;
    QWidget main;
    main.resize(320, 200);
    main.show();
    SetVexMainWindow(&main);
    // Everything installed here is put back however the test ends.
    struct TRestore
    {
        // SetExceptionSink hands back the sink it replaces, which is kept for the destructor. This
        // object is declared after the settings, host and window, so it cleans up while they still
        // exist.
        TExceptionSink sink = SetExceptionSink({});
        std::terminate_handler terminate = std::get_terminate();
        ~TRestore()
        {
            FreeErrorDlg();
            SetExceptionSink(sink);
            std::set_terminate(terminate);
            ErrorQueue().Clear();
            ErrorQueue().SetFramePing({});
            ErrorQueue().SetScreenshotSource({});
            SetVexMainWindow(nullptr);
        }
    } restore;
    InstallErrorDisplay(QStringLiteral("Vexlor"), QStringLiteral("Version 4.02"));
    // A ping that returns its argument counts as a living frame. With it, errors wait in the queue
    // instead of going to the former sink.
    ErrorQueue().SetFramePing([](int w) { return w; });

    RunCommand([] { throw ERangeError(QStringLiteral("List index out of bounds (7)")); });
    ASSERT_EQ(ErrorQueue().Count(), 1);
    // The record passes to the test, which decides when it is destroyed; that matters for the
    // screenshot file below.
    std::unique_ptr<TBugRec> record = ErrorQueue().TakeNewest();
    EXPECT_EQ(record->Msg, QStringLiteral("List index out of bounds (7)"));
    // Compared with a fresh grab and not with 320 by 200, since a grab may have more pixels than
    // the widget's size on a scaled display.
    EXPECT_EQ(QImage(record->ScreenshotFile).size(), main.grab().size());
    EXPECT_TRUE(host.ui().messages().isEmpty());

    // An error while the error dialog shows comes in a second dialog.
    ErrorDlg()->SetSettingsStore(&settings.store());
    WhenModal([&] {
        TMadErrorDlg *first = ErrorDlg();
        WhenModal([first] {
            auto *second = qobject_cast<TMadErrorDlg *>(QApplication::activeModalWidget());
            if (!second) {
                ADD_FAILURE() << "no second dialog";
                return CloseActiveModal();
            }
            EXPECT_NE(second, first);
            EXPECT_EQ(second->ErrorLabel()->text(), QStringLiteral("Second"));
            EXPECT_EQ(first->ErrorLabel()->text(), QStringLiteral("List index out of bounds (7)"));
            second->OKButton()->click();
        });
        TBugRec another;
        another.Msg = QStringLiteral("Second");
        // Blocks until the second dialog has closed, so both records are shown at the same time
        // for a while. The first dialog must keep its own text throughout.
        ShowQueuedError(another, {});
        first->OKButton()->click();
    });
    ShowQueuedError(*record, {});
    // The path is copied before the record goes, because destroying the record deletes its
    // screenshot file.
    const QString shot = record->ScreenshotFile;
    record.reset();
    EXPECT_FALSE(QFile::exists(shot));

    // Without a working frame the error goes to the sink that was there before.
    ErrorQueue().SetFramePing({});
    RunCommand([] { throw EMathError(QStringLiteral("Overflow")); });
    EXPECT_EQ(ErrorQueue().Count(), 0);
    EXPECT_EQ(host.ui().messageTexts(), QStringList{QStringLiteral("Overflow")});

    // Freed here to check that the pointer becomes null. The restoring object frees once more at
    // the end, so FreeErrorDlg must cope with having nothing to free.
    FreeErrorDlg();
    EXPECT_EQ(ErrorDlg(), nullptr);
}
