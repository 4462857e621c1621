/*
 * Runs real modal dialogs built on TBaseBBDialog and checks what they store, read back, refuse,
 * colour and open help for, and where they appear; at the end it also checks the Windows version
 * table. Most dialog tests build a TSampleDialog, let ExecAndClick run an edit inside the modal
 * loop, and then compare values captured there, or the settings store, once exec() has returned.
 * The settings, the main window pointer and the help service are shared state, so a test that sets
 * one of the last two clears it at its end.
 */
#include "interaction/BaseDialog.h"

#include "settings/AppSettings.h"
#include "interaction/HelpService.h"
#include "interaction/QtUserInterface.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "interaction/WinVersion.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog with one control of each stored kind.
class TSampleDialog : public TBaseBBDialog
{
public:
    // The object names matter: the dialog's name becomes the settings section, and each control's
    // name plus its registered property becomes the key. "Classes" with "value" is stored as
    // Classes_Value in SampleDialog. Changing a name here breaks the keys that the tests spell
    // out.
    explicit TSampleDialog(QWidget *parent = nullptr) : TBaseBBDialog(parent)
    {
        setObjectName("SampleDialog");
        auto *layout = new QVBoxLayout(ClientArea());
        group = new QCheckBox("&Group", ClientArea());
        group->setObjectName("GroupVer1");
        count = new QSpinBox(ClientArea());
        count->setObjectName("Classes");
        count->setRange(0, 1000);
        width = new QDoubleSpinBox(ClientArea());
        width->setObjectName("ClassWidth");
        // QDoubleSpinBox rounds to its number of decimals, so a test value needs three or fewer to
        // come back unchanged, as 0.3 and 7.25 do.
        width->setDecimals(3);
        title = new QLineEdit(ClientArea());
        title->setObjectName("Title");
        for (QWidget *w : std::initializer_list<QWidget *>{group, count, width, title})
            layout->addWidget(w);
        FormStorage().AddProperty(group, "checked");
        FormStorage().AddProperty(count, "value");
        FormStorage().AddProperty(width, "value");
        FormStorage().AddProperty(title, "text");
        initialize();
    }

    // Looked at on each close query, so a test can change it while the dialog is open.
    bool refuseClose = false;
    int closeQueries = 0;

protected:
    // The base class's answer is dropped, so refuseClose alone decides. The count goes up before
    // the decision and so includes refused attempts.
    bool FormCloseQuery() override
    {
        TBaseBBDialog::FormCloseQuery();
        ++closeQueries;
        return !refuseClose;
    }

public:
    QCheckBox *group;
    QSpinBox *count;
    QDoubleSpinBox *width;
    QLineEdit *title;
};

// Shows the dialog modally; once it is up, edit(dialog) runs and then the
// button is clicked.
int ExecAndClick(TSampleDialog &dialog, const std::function<void()> &edit, QPushButton *button)
{
    // The zero timer fires only when exec() below runs its event loop. Capturing by reference
    // works because exec() does not return before the click has closed the dialog; a button that
    // leaves it open would hang the test.
    QTimer::singleShot(0, &dialog, [&] {
        edit();
        button->click();
    });
    return dialog.exec();
}

// gtest builds a new fixture for each test. Members are destroyed in reverse order, so the
// settings outlive the host.
class DialogBaseTest : public ::testing::Test
{
protected:
    TScopedAppSettings settings;
    TScriptedHost host;
};

// Three dialogs in turn: Cancel on an empty store, OK, and Cancel over stored values. Each lives
// in its own block, so it is destroyed before the store is examined and a write made on
// destruction would be noticed too.
TEST_F(DialogBaseTest, StoredValuesAreWrittenOnOkOnly)
{
    {
        TSampleDialog dialog;
        const int result = ExecAndClick(dialog, [&] {
            dialog.group->setChecked(true);
            dialog.count->setValue(12);
            dialog.title->setText("Cancelled");
        }, dialog.CancelBtn());
        EXPECT_EQ(result, QDialog::Rejected);
    }
    settings.store().UpdateFile();
    EXPECT_FALSE(settings.store().SectionExists("SampleDialog"));

    {
        TSampleDialog dialog;
        const int result = ExecAndClick(dialog, [&] {
            dialog.group->setChecked(true);
            dialog.count->setValue(12);
            dialog.width->setValue(0.3);
            dialog.title->setText("Wind directions");
            // Left and Top get different numbers, so a mix-up of the two would show.
            dialog.move(30, 40);
        }, dialog.OKBtn());
        EXPECT_EQ(result, QDialog::Accepted);
    }
    // The store must reach the disk first, because the QSettings below reads the file on its own.
    settings.store().UpdateFile();
    QSettings file(settings.filePath(), QSettings::IniFormat);
    file.beginGroup("SampleDialog");
    // Booleans as numbers; floating point as text with ".".
    EXPECT_EQ(file.value("GroupVer1_Checked").toString(), "1");
    EXPECT_EQ(file.value("Classes_Value").toString(), "12");
    // The shortest text that reads back as the same double (not 0.29999999999999999).
    EXPECT_EQ(file.value("ClassWidth_Value").toString(), "0.3");
    EXPECT_EQ(file.value("Title_Text").toString(), "Wind directions");
    EXPECT_EQ(file.value("Left").toString(), "30");
    EXPECT_EQ(file.value("Top").toString(), "40");
    file.endGroup();

    // A later Cancel leaves them as they were.
    {
        TSampleDialog dialog;
        ExecAndClick(dialog, [&] { dialog.count->setValue(99); }, dialog.CancelBtn());
    }
    // The fallback 0 differs from both 12 and 99, so a lost key fails as surely as an overwritten
    // one.
    EXPECT_EQ(settings.store().ReadInteger("SampleDialog", "Classes_Value", 0), 12);
}

TEST_F(DialogBaseTest, StoredValuesAreReadBackOnShow)
{
    TDRVIniFile &store = settings.store();
    store.WriteInteger("SampleDialog", "GroupVer1_Checked", 1);
    store.WriteInteger("SampleDialog", "Classes_Value", 36);
    store.WriteString("SampleDialog", "ClassWidth_Value", "7.25");
    store.WriteString("SampleDialog", "Title_Text", "Stored");
    TSampleDialog dialog;
    // The locals start with values other than the stored ones, so the test cannot pass unless the
    // shown controls were really read.
    bool group = false;
    int count = 0;
    double width = 0;
    QString title;
    ExecAndClick(dialog, [&] {
        group = dialog.group->isChecked();
        count = dialog.count->value();
        width = dialog.width->value();
        title = dialog.title->text();
    }, dialog.CancelBtn());
    EXPECT_TRUE(group);
    EXPECT_EQ(count, 36);
    // 7.25 is exact in binary.
    EXPECT_EQ(width, 7.25);
    EXPECT_EQ(title, "Stored");
}

// "many" is no number and "1,5" has a comma where the stored form uses a point. Neither may change
// its control.
TEST_F(DialogBaseTest, UnreadableStoredValuesKeepTheControlsDefaults)
{
    settings.store().WriteString("SampleDialog", "Classes_Value", "many");
    settings.store().WriteString("SampleDialog", "ClassWidth_Value", "1,5");
    TSampleDialog dialog;
    // Set after construction but before the dialog shows, and different from a spin box's initial
    // 0, so a reset to zero at loading would be caught.
    dialog.count->setValue(4);
    dialog.width->setValue(3);
    int count = 0;
    double width = 0;
    ExecAndClick(dialog, [&] {
        count = dialog.count->value();
        width = dialog.width->value();
    }, dialog.CancelBtn());
    EXPECT_EQ(count, 4);
    EXPECT_EQ(width, 3.0);
}

TEST_F(DialogBaseTest, RefusedCloseQueryKeepsTheDialogOpenAndStoresNothing)
{
    TSampleDialog dialog;
    dialog.refuseClose = true;
    // ExecAndClick does not fit here, since two clicks are needed in one modal loop. The refused
    // OK leaves exec() running, and the Cancel that follows ends it.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.count->setValue(5);
        dialog.OKBtn()->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.refuseClose = false;
        dialog.CancelBtn()->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // One query for the refused OK and one for Cancel, which is therefore asked as well.
    EXPECT_EQ(dialog.closeQueries, 2);
    EXPECT_FALSE(settings.store().ValueExists("SampleDialog", "Classes_Value"));
}

TEST_F(DialogBaseTest, DialogIsCentredOnTheScreenBeforeTheMainWindowShows)
{
    QMainWindow hiddenMain;
    hiddenMain.setGeometry(10, 10, 300, 200);
    SetVexMainWindow(&hiddenMain);
    TSampleDialog dialog;
    QPoint centre;
    ExecAndClick(dialog, [&] { centre = dialog.frameGeometry().center(); }, dialog.CancelBtn());
    // Cleared before hiddenMain goes out of scope, or the pointer would be left dangling.
    SetVexMainWindow(nullptr);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The distance is horizontal plus vertical, so this allows one pixel of rounding in each
    // direction.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2);
}

// Over a main window that stands partly off the screen, a dialog still
// opens wholly on the screen, and at its own minimum size at least.
TEST_F(DialogBaseTest, DialogOpensWhollyOnTheScreenAtItsMinimumSize)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    // The window is asked to start 150 pixels left of the screen's right edge and 100 above its
    // bottom. At 600 by 400 its centre lies about 150 and 100 pixels beyond that corner, so plain
    // centring on it would put the dialog off the screen.
    main.setGeometry(screen.right() - 150, screen.bottom() - 100, 600, 400);
    main.show();
    SetVexMainWindow(&main);
    TSampleDialog dialog(&main);
    QRect frame;
    QSize size;
    QSize least;
    ExecAndClick(dialog, [&] {
        frame = dialog.frameGeometry();
        size = dialog.size();
        least = dialog.minimumSizeHint();
    }, dialog.CancelBtn());
    SetVexMainWindow(nullptr);
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height();
    EXPECT_GE(size.width(), least.width());
    EXPECT_GE(size.height(), least.height());
}

TEST_F(DialogBaseTest, ThemeColourComesFromTheSettingsRoot)
{
    TSampleDialog plain;
    EXPECT_FALSE(plain.autoFillBackground());

    // Stored colours are 0x00BBGGRR.
    settings.store().WriteInteger("", "ThemeColor", 0x00336699);
    // A second dialog is built after the write, as the first was made without the colour. In
    // 0x00336699 blue is 33, green 66 and red 99, which QColor takes in the order 99, 66, 33.
    TSampleDialog themed;
    EXPECT_EQ(themed.palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
    EXPECT_FALSE(TBaseDialog::ColorFromTColor(int(0xFF00000Fu)).isValid());
}

TEST_F(DialogBaseTest, HelpButtonOpensTheDialogsTopic)
{
    TTempFolder folder;
    folder.writeFile("2100.html", "<html></html>");
    QList<QUrl> opened;
    HelpService().SetHelpFolder(folder.path());
    HelpService().SetOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });

    TSampleDialog dialog;
    // The tag is the help topic's number: 2100 leads to 2100.html in the help folder.
    dialog.SetTag(2100);
    dialog.HelpBtn()->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder.filePath("2100.html")));

    dialog.SetTag(2200); // no page: help is not installed
    dialog.HelpBtn()->click();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(host.ui().messageTexts(), QStringList{"Help is not installed."});

    // The help service outlives this test, while the opener refers to the local list and the
    // folder is temporary.
    HelpService().SetHelpFolder(QString());
    HelpService().SetOpener(nullptr);
}

TEST(WinVersionTest, ThisPlatformIsALaterVersion)
{
    EXPECT_EQ(GetWinVersion(), 21);
}

// Some versions need more than their number. For NT 5.2 the R2 flag gives wvServer2003R2; without
// it a workstation that is not x86 gives wvXPx64, and an x86 one wvServer2003. For 6.0 and 6.1 the
// workstation flag separates desktop from server. NT 6.3 and 10.0 count as wvLater, but 9x 4.91 is
// wvUnknown.
TEST(WinVersionTest, ReleasesAreClassifiedByTheTable)
{
    using P = TWinVersionInfo::Platform;
    const struct
    {
        P platform;
        int major, minor;
        // Blanks around the letter do not matter: " C " still gives wv95OSR2.
        const char *sp;
        bool workstation, x86, r2;
        TWinVersion expected;
    } cases[] = {
        {P::Win9x, 4, 0, "", false, true, false, wv95},
        {P::Win9x, 4, 0, " C ", false, true, false, wv95OSR2},
        {P::Win9x, 4, 10, "", false, true, false, wv98},
        {P::Win9x, 4, 10, "A", false, true, false, wv98SE},
        {P::Win9x, 4, 90, "", false, true, false, wvME},
        {P::Win9x, 4, 91, "", false, true, false, wvUnknown},
        {P::WinNT, 2, 0, "", true, true, false, wvUnknown},
        {P::WinNT, 3, 51, "", true, true, false, wvNT351},
        {P::WinNT, 3, 2, "", true, true, false, wvUnknown},
        {P::WinNT, 4, 0, "", true, true, false, wvNT4},
        {P::WinNT, 5, 1, "", true, true, false, wvXP},
        {P::WinNT, 5, 2, "", false, true, true, wvServer2003R2},
        {P::WinNT, 5, 2, "", true, false, false, wvXPx64},
        {P::WinNT, 5, 2, "", true, true, false, wvServer2003},
        {P::WinNT, 6, 0, "", true, true, false, wvVista},
        {P::WinNT, 6, 0, "", false, true, false, wvServer2008},
        {P::WinNT, 6, 1, "", true, true, false, wv7},
        {P::WinNT, 6, 1, "", false, true, false, wvServer2008R2},
        {P::WinNT, 6, 2, "", true, true, false, wv8},
        {P::WinNT, 6, 3, "", true, true, false, wvLater},
        {P::WinNT, 10, 0, "", true, true, false, wvLater},
        {P::Other, 10, 0, "", true, true, false, wvUnknown},
    };
    for (const auto &c : cases) {
        // Rows that share version and service pack, such as those for 5.2, can be told apart in a
        // failure by the expected value.
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << " '" << c.sp << "'");
        TWinVersionInfo info;
        info.platform = c.platform;
        info.major = c.major;
        info.minor = c.minor;
        info.servicePack = QString::fromLatin1(c.sp);
        info.workstation = c.workstation;
        info.x86 = c.x86;
        info.serverR2 = c.r2;
        EXPECT_EQ(ClassifyWinVersion(info), c.expected);
    }
}

} // namespace
