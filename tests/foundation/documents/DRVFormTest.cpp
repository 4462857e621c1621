/*
 * Drives TDRVForm windows through a small subclass and checks what they take from the settings
 * store, what they write back, and how they treat keys, activation and closing. The fixture
 * surrounds a window with a scoped store, a scripted user interface and a fake printer list, so a
 * test can seed an entry, run the window and read the entry back. Several tests open a second
 * window of the same class, since both share one settings key and the first hands its state to the
 * second that way. Printer() and DesktopLoading outlive a test, so the fixture resets them.
 */
#include "documents/DRVForm.h"

#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "documents/DocumentSettings.h"
#include "interaction/BusyState.h"
#include "interaction/UndoStack.h"
#include "printing/PrinterService.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

// A document window with a text field, recording the keys it previews.
class TDocTestForm : public TDRVForm
{
    Q_OBJECT
public:
    // The line edit is the window's content widget, so key events sent to it show whether the
    // window sees them first.
    explicit TDocTestForm(QWidget *parent = nullptr) : TDRVForm(parent)
    {
        Edit = new QLineEdit(this);
        setWidget(Edit);
    }
    void FormKeyDown(QKeyEvent *Event) override
    {
        // The key is recorded before the base class runs, so a key that the base consumes is still
        // listed. F2 stands for a key that the window itself consumes: accepting it must keep it
        // from the field.
        PreviewedKeys.append(Event->key());
        if (Event->key() == Qt::Key_F2)
            Event->accept();
        TDRVForm::FormKeyDown(Event);
    }
    // Lets a test set the modified state directly, without editing a document.
    bool GetModified() override { return Modified; }

    QLineEdit *Edit = nullptr;
    QList<int> PreviewedKeys;
    bool Modified = false;
};

namespace {

// Prefix of every entry these tests read or write. It must equal the SettingsKey of the form,
// which is the class name, so renaming TDocTestForm means changing this string too.
const QString Key = QStringLiteral("TDocTestForm");

class DRVFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The printers are in place before any window exists, because windows select a printer.
        // The default is 1 rather than 0, so a result of 0 can't be mistaken for the default.
        UsePrinters({"Beta", "Alpha", "Gamma"}, 1);
        area.resize(800, 600);
        area.show();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT may leave the flag set, which would keep later
        // tests from storing anything.
        DesktopLoading = false;
        Printer().SetSource({});
    }
    static void UsePrinters(const QStringList &names, int def)
    {
        // The lambda holds copies of the list and the default, because the printer service calls
        // it after this function has returned.
        Printer().SetSource([names, def] { return TPrinterList{names, def}; });
    }
    TDocTestForm *NewForm()
    {
        // The window is created without a parent and then handed to the area, so a test can set up
        // entries first and have them read by a window made afterwards.
        auto *form = TDRVForm::Create<TDocTestForm>();
        area.addSubWindow(form);
        return form;
    }
    QString Stored(const QString &suffix) const
    {
        // The fallback text tells an entry that was never written from one that was written empty.
        return settings.store().ReadString(SettingsNames::WindowsInfoSection, Key + suffix, QStringLiteral("<none>"));
    }
    void Store(const QString &suffix, const QString &value)
    {
        settings.store().WriteString(SettingsNames::WindowsInfoSection, Key + suffix, value);
    }

    // Members are destroyed in reverse order: the area, with any window a failed test left in it,
    // goes while the host and the settings still exist.
    TScopedAppSettings settings;
    TScriptedHost host;
    QMdiArea area;
};

TEST_F(DRVFormTest, NewClassOpensWithDefaults)
{
    TDocTestForm *form = NewForm();
    EXPECT_EQ(form->SettingsKey, Key);
    form->setGeometry(20, 30, 300, 200);
    form->show();
    EXPECT_EQ(form->Decimals, 3);
    EXPECT_EQ(form->Margins, TPageMargins{});
    EXPECT_FALSE(form->PrintBorder);
    // -1 means that the window has no printer of its own and follows the default, which is why the
    // printer service stands at 1 here while the window keeps -1.
    EXPECT_EQ(form->PrinterIndex, -1);
    EXPECT_TRUE(form->PrinterName.isEmpty());
    EXPECT_EQ(Printer().PrinterIndex(), 1);
    EXPECT_EQ(form->geometry(), QRect(20, 30, 300, 200));
    EXPECT_TRUE(form->FileName.isEmpty());
    EXPECT_EQ(form->UndoStack()->MaxItems(), TUndoStack::MaxUndoItems);
    TDRVForm::Destroy(form);
}

// Loading repairs a stale entry and writes the repaired text back. "2,Beta" names printer 0, so it
// becomes "0,Beta"; "7,Beta" has an index outside the list, so the default is taken although Beta
// exists. An entry that means the default is left as it stands, even "-5,Gamma".
TEST_F(DRVFormTest, StoredPrinterIsSelectedAndWrittenBack)
{
    struct Case
    {
        const char *name;
        const char *stored;
        int index;
        const char *printer;
        // The entry expected in the store after loading, not the one put there.
        const char *written;
    };
    // Printers: 0 Beta, 1 Alpha (default), 2 Gamma.
    const Case cases[] = {
        {"index 2 whose name now belongs to printer 0", "2,Beta", 0, "Beta", "0,Beta"},
        {"index 7 of three printers", "7,Beta", 1, "Alpha", "1,Alpha"},
        {"name and index agree", "2,Gamma", 2, "Gamma", "2,Gamma"},
        {"negative index", "-5,Gamma", -1, "", "-5,Gamma"},
        {"nothing stored", "", -1, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Store(DocumentKeys::Printer, QString::fromLatin1(c.stored));
        TDocTestForm *form = NewForm();
        form->LoadPrintSettings();
        EXPECT_EQ(form->PrinterIndex, c.index);
        EXPECT_EQ(form->PrinterName, QString::fromLatin1(c.printer));
        EXPECT_EQ(Stored(DocumentKeys::Printer), QString::fromLatin1(c.written));
        // A window without its own printer leaves the default, 1, selected.
        EXPECT_EQ(Printer().PrinterIndex(), c.index < 0 ? 1 : c.index);
        TDRVForm::Destroy(form);
    }
}

// "_PageMarg" is written with "." and must be read with "." in every locale.
TEST_F(DRVFormTest, PageMarginsAreReadWithAPointUnderACommaLocale)
{
    Store(DocumentKeys::PageMargins, QStringLiteral("0.75,0.50,1.25,2.00"));
    settings.store().WriteBool(SettingsNames::WindowsInfoSection, Key + DocumentKeys::PrintBorder, true);
    // A default-constructed QLocale is the current default, kept here to be put back. German uses
    // the comma as decimal sign, while in this entry the comma separates the four margins, so
    // parsing by locale would fail on "0.75".
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TDocTestForm *form = NewForm();
    form->LoadPrintSettings();
    QLocale::setDefault(previous);
    EXPECT_EQ(form->Margins, (TPageMargins{0.75, 0.5, 1.25, 2}));
    EXPECT_TRUE(form->PrintBorder);
    TDRVForm::Destroy(form);
}

TEST_F(DRVFormTest, PageSetupStoresMarginsOnlyOnOk)
{
    TDocTestForm *form = NewForm();
    // The dialog changes the request and then returns false, as on Cancel. The edits must stay in
    // the request: neither the form nor the store may take them.
    host.ui().onChoosePageSetup = [](TPageSetupRequest &r) {
        r.Margins = TPageMargins{0.5, 0.75, 1.5, 1.25};
        r.PrintBorder = true;
        return false;
    };
    form->PageSetup();
    EXPECT_EQ(form->Margins, TPageMargins{});
    EXPECT_EQ(Stored(DocumentKeys::PageMargins), QStringLiteral("<none>"));

    host.ui().onChoosePageSetup = [](TPageSetupRequest &r) {
        r.Margins = TPageMargins{0.5, 0.75, 1.5, 1.25};
        r.PrintBorder = true;
        return true;
    };
    form->PageSetup();
    EXPECT_EQ(form->Margins, (TPageMargins{0.5, 0.75, 1.5, 1.25}));
    EXPECT_TRUE(form->PrintBorder);
    // Margins are stored with two decimals in the order of the struct, so 0.5 becomes "0.50".
    EXPECT_EQ(Stored(DocumentKeys::PageMargins), QStringLiteral("0.50,0.75,1.50,1.25"));
    EXPECT_EQ(Stored(DocumentKeys::PrintBorder), QStringLiteral("1"));
    TDRVForm::Destroy(form);
}

// Without an installed printer the page size was 0, every margin's limit 0,
// and OK stored zero margins: the default paper stands in.
TEST_F(DRVFormTest, WithoutPrintersPageSetupUsesTheDefaultPaper)
{
    UsePrinters({}, -1);
    TDocTestForm *form = NewForm();
    // The dialog accepts the request untouched, so whatever page size and margins the form worked
    // out by itself are what gets stored.
    host.ui().onChoosePageSetup = [](TPageSetupRequest &) { return true; };
    form->PageSetup();
    const TPageSetupRequest &asked = host.ui().lastPageSetupRequest();
    // The default paper of a QPrinter is A4 (8.27 x 11.69 in) or Letter
    // (8.5 x 11 in) by locale, less the printer's own margins.
    EXPECT_GT(asked.PageWidth, 7.0);
    // The bounds are wide enough for both papers and for printer margins, but exclude a page size
    // of 0.
    EXPECT_LT(asked.PageWidth, 8.6);
    EXPECT_GT(asked.PageHeight, 9.5);
    EXPECT_LT(asked.PageHeight, 11.7);
    EXPECT_EQ(form->Margins, TPageMargins{});
    EXPECT_EQ(Stored(DocumentKeys::PageMargins), QStringLiteral("1.00,1.00,1.00,1.00"));
    TDRVForm::Destroy(form);
}

TEST_F(DRVFormTest, NothingIsWrittenWhileADesktopLoads)
{
    // The flag is set before the window is made, so creation, showing, moving, resizing and the
    // printer change all run under it. ReadSection then lists the entries of the whole section,
    // which must have none.
    DesktopLoading = true;
    TDocTestForm *form = NewForm();
    form->show();
    form->move(40, 40);
    form->resize(333, 222);
    form->PrinterChanged();
    QStringList values;
    settings.store().ReadSection(SettingsNames::WindowsInfoSection, values);
    EXPECT_TRUE(values.isEmpty()) << values.join(QLatin1Char(' ')).toStdString();
    DesktopLoading = false;
    TDRVForm::Destroy(form);
}

TEST_F(DRVFormTest, NormalPlacementIsStoredOnMoveAndReusedByTheNextWindow)
{
    TDocTestForm *first = NewForm();
    first->show();
    // The geometry is set after show, and the entry is read while the window is still open, so the
    // move itself must have stored it, not the close. The placement holds edges rather than sizes:
    // 15,25,320,180 is stored as left 15, top 25, right 335, bottom 205.
    first->setGeometry(15, 25, 320, 180);
    TWindowPlacement stored;
    LoadWindowPlacement(&settings.store(), SettingsNames::WindowsInfoSection, stored, Key);
    EXPECT_EQ(stored.ShowCmd, SW_SHOWNORMAL);
    EXPECT_EQ(QRect(stored.Left, stored.Top, stored.Right - stored.Left, stored.Bottom - stored.Top),
              QRect(15, 25, 320, 180));
    first->close();
    // Handles the events posted by the close before the next window is opened.
    QApplication::processEvents();

    TDocTestForm *second = NewForm();
    second->show();
    EXPECT_EQ(second->geometry(), QRect(15, 25, 320, 180));
    TDRVForm::Destroy(second);
}

TEST_F(DRVFormTest, MaximizedWindowReopensMaximized)
{
    TDocTestForm *first = NewForm();
    first->setGeometry(10, 10, 300, 200);
    first->show();
    first->showMaximized();
    Store(DocumentKeys::Decimals, QStringLiteral("4"));
    first->close();
    QApplication::processEvents();
    TWindowPlacement stored;
    LoadWindowPlacement(&settings.store(), SettingsNames::WindowsInfoSection, stored, Key);
    EXPECT_EQ(stored.ShowCmd, SW_SHOWMAXIMIZED);
    // The normal rectangle is kept beside the maximized state.
    EXPECT_EQ(QRect(stored.Left, stored.Top, stored.Right - stored.Left, stored.Bottom - stored.Top),
              QRect(10, 10, 300, 200));

    TDocTestForm *second = NewForm();
    second->show();
    EXPECT_TRUE(second->isMaximized());
    // Leaving the maximized state must bring back the rectangle of the first window, which this
    // window was never given directly.
    second->showNormal();
    EXPECT_EQ(second->geometry(), QRect(10, 10, 300, 200));
    TDRVForm::Destroy(second);
}

TEST_F(DRVFormTest, DesktopBlockRoundTripsPlacementPrinterAndDecimals)
{
    TDocTestForm *form = NewForm();
    form->setGeometry(0, 0, 300, 120);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // The expected bytes are little-endian: 2c010000 is the right edge 300 and 78000000 the bottom
    // edge 120. The zero word after them is the length of the empty printer name, and 0300 is the
    // 16-bit decimals value.
    form->SaveToDesktop(buffer);
    // tests/oracle/window_state_block.py, case normal_default_printer:
    // a normal window at 0,0-300,120, default printer, 3 decimals.
    EXPECT_EQ(buffer.data().toHex(),
              QByteArray("0000000001000000ffffffffffffffffffffffffffffffff00000000000000002c01000078000000000000000300"));
    TDRVForm::Destroy(form);

    form = NewForm();
    form->show();
    form->setGeometry(30, 40, 250, 150);
    form->showMaximized();
    form->PrinterIndex = 2;
    form->PrinterName = QStringLiteral("Gamma");
    form->Decimals = 6;
    // Clearing the bytes does not move the buffer's position, so it has to be set back to 0 before
    // the second block is written.
    buffer.buffer().clear();
    buffer.seek(0);
    form->SaveToDesktop(buffer);
    TDRVForm::Destroy(form);

    // Margins and border come from the settings, not from the block.
    Store(DocumentKeys::PageMargins, QStringLiteral("0.25,0.25,0.5,0.5"));
    DesktopLoading = true;
    // The block carries the printer's name but no index. Gamma was printer 2 when saved and is now
    // 0, so the form must look it up by name; the default is 1, so 0 can't come from falling back.
    UsePrinters({"Gamma", "Beta"}, 1);
    TDocTestForm *restored = NewForm();
    restored->show();
    buffer.seek(0);
    restored->LoadFromDesktop(buffer, 7);
    DesktopLoading = false;
    // Loading must consume exactly its own block, so that whatever follows in the stream is read
    // from the right place.
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_TRUE(restored->isMaximized());
    EXPECT_EQ(restored->NormalRect(), QRect(30, 40, 250, 150));
    EXPECT_EQ(restored->PrinterName, QStringLiteral("Gamma"));
    EXPECT_EQ(restored->PrinterIndex, 0);
    EXPECT_EQ(restored->Decimals, 6);
    EXPECT_EQ(restored->Margins, (TPageMargins{0.25, 0.25, 0.5, 0.5}));
    TDRVForm::Destroy(restored);
}

TEST_F(DRVFormTest, KeysArePreviewedOnceAndEscAsksToAbortWhileBusy)
{
    TDocTestForm *form = NewForm();
    form->show();
    // The key goes to the field, yet the window must see it first. A key that the field ignores
    // travels on to its parents, and must still be recorded once.
    QTest::keyClick(form->Edit, Qt::Key_A);
    EXPECT_EQ(form->PreviewedKeys, QList<int>{Qt::Key_A});
    EXPECT_EQ(form->Edit->text(), QStringLiteral("a"));
    // A key the window consumes never reaches the field.
    QTest::keyClick(form->Edit, Qt::Key_F2);
    QTest::keyClick(form->Edit, Qt::Key_Escape);
    EXPECT_EQ(form->PreviewedKeys, (QList<int>{Qt::Key_A, Qt::Key_F2, Qt::Key_Escape}));
    EXPECT_TRUE(host.ui().messages().isEmpty());

    host.status().SetBusy(true);
    // The answer is queued before the key is sent, because the question is asked and answered
    // within keyClick. Outside the busy state the same key showed no message.
    host.ui().queueAnswer(mrYes);
    QTest::keyClick(form->Edit, Qt::Key_Escape);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.status().AbortRequested());
    host.status().Finish();
    TDRVForm::Destroy(form);
}

// The frame's Edit commands win over a child editor's own shortcuts.
TEST_F(DRVFormTest, FrameEditShortcutsAreNotOverriddenByChildren)
{
    TDocTestForm *form = NewForm();
    form->show();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool childMayTake;
    } cases[] = {
        {Qt::Key_C, Qt::ControlModifier, false}, {Qt::Key_V, Qt::ControlModifier, false},
        {Qt::Key_Z, Qt::ControlModifier, false}, {Qt::Key_A, Qt::ControlModifier, false},
        {Qt::Key_Home, Qt::NoModifier, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Qt sends ShortcutOverride to the focused widget before it tries shortcuts; a widget that
        // accepts it gets the key as ordinary input and the shortcut does not fire. Events start
        // out accepted, so the explicit ignore() is needed for the result to mean anything.
        QKeyEvent override(QEvent::ShortcutOverride, c.key, c.modifiers);
        override.ignore();
        QApplication::sendEvent(form->Edit, &override);
        EXPECT_EQ(override.isAccepted(), c.childMayTake);
    }
    TDRVForm::Destroy(form);
}

TEST_F(DRVFormTest, CloseWhileBusyWaitsForTheBusyStateToEnd)
{
    // The QPointer becomes null when the window is destroyed, which makes it possible to test for
    // deletion without touching a dead object.
    QPointer<TDocTestForm> form = NewForm();
    form->show();
    StartWait();
    // Closing while busy asks the running work to abort and leaves the window alive with the close
    // pending. StopWait ends the busy state but does not delete the window on the spot; that
    // happens once events are processed.
    form->close();
    QApplication::processEvents();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->ClosePending());
    EXPECT_TRUE(host.status().AbortRequested());
    StopWait();
    ASSERT_TRUE(form);
    // Deferred deletes are not run by processEvents when no event loop is active, so they are sent
    // explicitly. The close may take several rounds of events, hence up to five, ending as soon as
    // the window is gone.
    for (int i = 0; i < 5 && form; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(form);
    // The settings were saved by the close.
    EXPECT_NE(Stored(QString()), QStringLiteral("<none>"));
}

TEST_F(DRVFormTest, StatusShowsModifiedAndDecimalsAreStored)
{
    TDocTestForm *form = NewForm();
    form->Modified = true;
    form->UpdateStatus();
    EXPECT_EQ(host.ui().modifiedText(), QStringLiteral("Modified"));
    form->Modified = false;
    form->UpdateStatus();
    EXPECT_TRUE(host.ui().modifiedText().isEmpty());
    // The value is stored at once, without waiting for the window to close.
    form->SetDecimals(7);
    EXPECT_EQ(Stored(DocumentKeys::Decimals), QStringLiteral("7"));
    TDRVForm::Destroy(form);
    // The next window of the class starts with them.
    form = NewForm();
    EXPECT_EQ(form->Decimals, 7);
    TDRVForm::Destroy(form);
}

TEST_F(DRVFormTest, ActivatingAWindowSelectsItsPrinter)
{
    TDocTestForm *first = NewForm();
    TDocTestForm *second = NewForm();
    first->show();
    second->show();
    // Neither index is the default 1, so each expected value can only come from the window being
    // activated.
    first->PrinterIndex = 2;
    second->PrinterIndex = 0;
    area.setActiveSubWindow(first);
    EXPECT_EQ(Printer().PrinterIndex(), 2);
    area.setActiveSubWindow(second);
    EXPECT_EQ(Printer().PrinterIndex(), 0);
    // The window's QPrinter is made anew (the fake printers are unknown to
    // the system, so it cannot take their names).
    EXPECT_NE(second->WindowPrinter(), nullptr);
    TDRVForm::Destroy(first);
    TDRVForm::Destroy(second);
}

TEST_F(DRVFormTest, FontIsStoredAsNameSizeAndStyle)
{
    TDocTestForm *form = NewForm();
    TDRVFont font;
    font.Name = QStringLiteral("DejaVu Sans");
    font.Size = 12;
    font.Style = fsItalic;
    form->SaveFont(font);
    // The style is stored as a number, where italic is 2. Loading into a fresh font shows that the
    // text alone is enough to restore all three values.
    EXPECT_EQ(Stored(DocumentKeys::Font), QStringLiteral("DejaVu Sans,12,2"));
    TDRVFont loaded;
    form->LoadFont(loaded);
    EXPECT_EQ(loaded.Name, font.Name);
    EXPECT_EQ(loaded.Size, 12);
    EXPECT_EQ(loaded.Style, fsItalic);
    TDRVForm::Destroy(form);
}

} // namespace

#include "DRVFormTest.moc"
