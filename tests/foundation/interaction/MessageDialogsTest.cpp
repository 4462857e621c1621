/*
 * Checks the message functions from both sides of the user interface they call. The first group
 * runs them against a scripted interface that records each request and returns queued answers, and
 * covers the stored "don't show again" choice, text splitting, wait levels, the exception guard
 * around commands and the search for web addresses. The second group sends a TMessageRequest to
 * the real Qt interface, acts on the live box from a timer and examines the TMessageReply.
 * Settings, wait count, exception sink and main window are shared state, so tests that replace one
 * put it back.
 */
#include "interaction/MessageDialogs.h"

#include "settings/AppSettings.h"
#include "interaction/BusyState.h"
#include "interaction/CommandGuard.h"
#include "interaction/HelpService.h"
#include "interaction/QtUserInterface.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The reference ui is taken from host, so host must stay declared before it: members are
// initialised in the order of declaration.
class MessageDialogsTest : public ::testing::Test
{
protected:
    TScopedAppSettings settings;
    TScriptedHost host;
    TScriptedUserInterface &ui = host.ui();
};

// A silenced message answers differently by function: MessageDlgShowAgain returns -1, which is no
// button's result, while TaskMessageDlg returns mrCancel. Callers have to handle the one they use.
TEST_F(MessageDialogsTest, SilencedMessagesShowNothing)
{
    settings.store().WriteBool("Dialogs", "CloseWinWarn", false);
    EXPECT_EQ(MessageDlgShowAgain("Close?", "CloseWinWarn", TMsgDlgType::mtConfirmation, mbYesNo), -1);
    TTaskMessageOptions options;
    options.IniKey = "CloseWinWarn";
    options.ShowAgain = true;
    EXPECT_EQ(TaskMessageDlg("Close?", TMsgDlgType::mtConfirmation, mbYesNo, options), mrCancel);
    EXPECT_TRUE(ui.messages().isEmpty());

    // Without ShowAgain the stored choice does not apply.
    ui.queueAnswer(mrYes);
    // The key still holds false, yet the message appears, because the stored choice counts only
    // when ShowAgain is set.
    options.ShowAgain = false;
    EXPECT_EQ(TaskMessageDlg("Close?", TMsgDlgType::mtConfirmation, mbYesNo, options), mrYes);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_FALSE(ui.messages()[0].offerDontShowAgain);
}

TEST_F(MessageDialogsTest, TickingTheBoxSilencesTheMessageForGood)
{
    // Missing value: shown, with the box offered.
    ui.queueAnswer(mrYes, /*dontShowAgain=*/true);
    EXPECT_EQ(MessageDlgShowAgain("Desktop has been modified; save to disk?", "DesktopNotSaved",
                                  TMsgDlgType::mtConfirmation, mbYesNoCancel),
              mrYes);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].offerDontShowAgain);
    EXPECT_EQ(ui.messages()[0].iniKey, "DesktopNotSaved");
    EXPECT_EQ(ui.messages()[0].buttons, mbYesNoCancel);
    // Read with true as the fallback, so false can come only from a value that was written.
    EXPECT_FALSE(settings.store().ReadBool("Dialogs", "DesktopNotSaved", true));
    settings.store().UpdateFile();
    EXPECT_TRUE(TTempFolder::readFile(settings.filePath()).contains("DesktopNotSaved=0"));

    // The message text plays no part in silencing; the same key is enough to suppress a different
    // text.
    EXPECT_EQ(MessageDlgShowAgain("again", "DesktopNotSaved", TMsgDlgType::mtConfirmation, mbYesNo), -1);
    EXPECT_EQ(ui.messages().size(), 1);
}

// A stored true acts like a missing value. The message shows both times, and an answer without the
// tick leaves the value alone.
TEST_F(MessageDialogsTest, UntickedBoxAndStoredTrueKeepShowing)
{
    settings.store().WriteBool("Dialogs", "MaxPreview", true);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(MessageDlgShowAgain("Only 100 rows", "MaxPreview", TMsgDlgType::mtWarning, mbOK), mrOk);
    EXPECT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(settings.store().ReadBool("Dialogs", "MaxPreview", false));
}

TEST_F(MessageDialogsTest, WithoutSettingsEveryMessageShows)
{
    // The fixture's settings are held here while there are none, and are moved back at the end.
    // With no store, the ticked answer has nowhere to go and the call must still return the
    // button.
    auto previous = SetAppSettings(nullptr);
    ui.queueAnswer(mrOk, true);
    EXPECT_EQ(MessageDlgShowAgain("m", "TypeConvMissing", TMsgDlgType::mtWarning, mbOK), mrOk);
    EXPECT_EQ(ui.messages().size(), 1);
    SetAppSettings(std::move(previous));
}

// Text without a line break is all content. Otherwise the first line is the instruction, one blank
// line after it is dropped, and the rest is joined with "\n". "First\n\n\nFourth" leaves two blank
// lines after "First"; one goes, which gives "\nFourth".
TEST_F(MessageDialogsTest, TaskDialogTextSplitsIntoInstructionAndContent)
{
    const struct
    {
        const char *msg;
        const char *instruction;
        const char *content;
    } cases[] = {
        {"Undo Stack is full", "", "Undo Stack is full"},
        {"First\r\n\r\nThird", "First", "Third"},
        {"First\r\nSecond\r\nThird", "First", "Second\nThird"},
        {"First\n\n\nFourth", "First", "\nFourth"},
        {"Error reading file\r\n\r\nFile x is not valid.", "Error reading file", "File x is not valid."},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.msg);
        QString instruction;
        QString content;
        SplitTaskDialogText(QString::fromLatin1(c.msg), instruction, content);
        EXPECT_EQ(instruction, QString::fromLatin1(c.instruction));
        EXPECT_EQ(content, QString::fromLatin1(c.content));
    }
}

// Two waits are opened and each error message ends one, so the count goes from 2 to 1 and then to
// 0. The second call lowers it although it throws.
TEST_F(MessageDialogsTest, ShowErrorMessageEndsOneWaitLevelAndCanAbort)
{
    StartWait();
    StartWait();
    ShowErrorMessage("Error writing file; disk is full");
    EXPECT_EQ(WaitCount(), 1);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(ui.messages()[0].buttons, mbOK);

    // With the last argument true the message is still shown first, as the count of two below
    // proves, and SilentAbort is thrown afterwards.
    EXPECT_THROW(ShowErrorMessage("File x not found", 0, true), SilentAbort);
    EXPECT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(WaitCount(), 0);
}

// RunCommand has three outcomes: true when the command returns, false without a report for
// Abort(), and false with a report to the sink for other exceptions.
TEST_F(MessageDialogsTest, CommandWrapperSwallowsAbortAndReportsErrors)
{
    QList<QString> sunk;
    // The sink refers to the local list, so the previous one has to be set again before the test
    // ends.
    const TExceptionSink previous = SetExceptionSink([&](std::exception_ptr e) { sunk << ExceptionMessage(e); });

    EXPECT_TRUE(RunCommand([] {}));
    EXPECT_FALSE(RunCommand([] { Abort(); }));
    EXPECT_TRUE(sunk.isEmpty());
    EXPECT_FALSE(RunCommand([] { throw EConvertError("'x' is not a valid integer value"); }));
    EXPECT_FALSE(RunCommand([] { throw std::runtime_error("plain"); }));
    // An int carries no message text, so the sink's reader falls back to "Unknown error".
    EXPECT_FALSE(RunCommand([] { throw 42; }));
    EXPECT_EQ(sunk, (QList<QString>{"'x' is not a valid integer value", "plain", "Unknown error"}));

    // A failing sink never lets the exception escape.
    SetExceptionSink([](std::exception_ptr) { throw std::runtime_error("sink failed"); });
    EXPECT_FALSE(RunCommand([] { throw EVexError("e"); }));

    // The default sink shows the message.
    SetExceptionSink(nullptr);
    EXPECT_FALSE(RunCommand([] { throw EVexDataCorrupt("File is corrupt"); }));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "File is corrupt");
    SetExceptionSink(previous);
}

// Qt does not support exceptions that leave a slot, so ConnectCommand has to stop them inside the
// connected call. The second trigger shows that the connection survives the first failure.
TEST_F(MessageDialogsTest, ConnectedCommandsNeverThrowIntoTheEventLoop)
{
    QList<QString> sunk;
    const TExceptionSink previous = SetExceptionSink([&](std::exception_ptr e) { sunk << ExceptionMessage(e); });
    QAction action;
    int runs = 0;
    ConnectCommand(&action, &QAction::triggered, &action, [&] {
        ++runs;
        throw ERangeError("List index out of bounds (5)");
    });
    action.trigger();
    action.trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(sunk, (QList<QString>{"List index out of bounds (5)", "List index out of bounds (5)"}));
    SetExceptionSink(previous);
}

// A line counts when it holds nothing but an http or https address, apart from blanks around it.
// The scheme matches in capitals too, and the address is returned as written, without the blanks.
TEST_F(MessageDialogsTest, WebAddressLinesAreTheLinesThatHoldAnAddressAlone)
{
    struct TCase
    {
        const char *Name;
        QString Text;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"address alone", "https://www.dravikon.com/vexlor", {"https://www.dravikon.com/vexlor"}},
        {"last line, blanks around", "Please visit:\r\n  http://example.org/a-b?c=d  ", {"http://example.org/a-b?c=d"}},
        {"capital scheme", "First\nHTTPS://EXAMPLE.ORG\nLast", {"HTTPS://EXAMPLE.ORG"}},
        {"address within a sentence", "Please visit https://example.org in a browser.", {}},
        {"other scheme", "ftp://example.org/file", {}},
        {"scheme alone", "https://", {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WebAddressLines(c.Text), c.Expected);
    }
}

// The lines Label's text is broken into at the label's width, as its word
// wrap lays it out.
QStringList WrappedLines(const QLabel &Label)
{
    QStringList lines;
    // The width left for text: the label's margin is taken off on both sides.
    const int width = Label.contentsRect().width() - 2 * Label.margin();
    // QTextLayout lays out a single paragraph, so the text is split at its line breaks first.
    for (const QString &paragraph : Label.text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, Label.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // createLine() gives an invalid line when the paragraph is used up. The width must be set
        // before textLength() is read, since it decides how much text the line takes.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Trimming removes the blank left at a wrap point, so a line can be compared with an
            // address exactly.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

// The Qt message box, closed by a timer as soon as it is shown.
class QtMessageBoxTest : public ::testing::Test
{
protected:
    // Runs showMessage and, once the box is up, calls act(box) on it.
    TMessageReply showAndAct(const TMessageRequest &request, std::function<void(TVexMessageBox *)> act)
    {
        TQtUserInterface ui;
        QTimer timer;
        // showMessage blocks until the box closes, so the box can be reached only from its event
        // loop. The timer looks for a visible one every 10 milliseconds.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<TVexMessageBox *>(w); box && box->isVisible()) {
                    // Stopped before act runs, because act may process events itself and a further
                    // timeout would then call it again for the same box.
                    timer.stop();
                    // act has to close the box, or showMessage does not return.
                    act(box);
                    return;
                }
        });
        timer.start();
        return ui.showMessage(request);
    }
};

TEST_F(QtMessageBoxTest, BoxOffersTheShowAgainCheckAndReportsIt)
{
    TMessageRequest request;
    request.type = TMsgDlgType::mtConfirmation;
    request.text = "Desktop has been modified; save to disk?";
    // The whole text goes into content because there is no instruction; the split function does
    // the same for text of one line.
    request.content = request.text;
    request.buttons = mbYesNoCancel;
    request.offerDontShowAgain = true;
    QString checkText;
    QStringList buttonTexts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const TMessageReply reply = showAndAct(request, [&](TVexMessageBox *box) {
        icon = box->icon();
        checkText = box->dontShowAgainBox()->text();
        for (QAbstractButton *b : box->buttons())
            buttonTexts << b->text();
        // Ticked before the click, since the click closes the box and the reply has to report the
        // tick.
        box->dontShowAgainBox()->setChecked(true);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(reply.result, mrNo);
    EXPECT_TRUE(reply.dontShowAgain);
    EXPECT_EQ(checkText, "&Don't show this again");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttonTexts.size(), 3);
}

TEST_F(QtMessageBoxTest, InstructionAndContentAndCustomButtons)
{
    TMessageRequest request;
    request.type = TMsgDlgType::mtWarning;
    request.text = "First\r\n\r\nThird";
    SplitTaskDialogText(request.text, request.instruction, request.content);
    request.customButtons = QStringList{"&Keep", "&Replace"};
    QString text;
    QString informative;
    // Starts as true, so the false expected below must come from the box.
    bool hasCheck = true;
    const TMessageReply reply = showAndAct(request, [&](TVexMessageBox *box) {
        text = box->text();
        informative = box->informativeText();
        hasCheck = box->dontShowAgainBox() != nullptr;
        for (QAbstractButton *b : box->buttons())
            if (b->text() == "&Replace")
                b->click();
    });
    EXPECT_EQ(text, "First");
    EXPECT_EQ(informative, "Third");
    EXPECT_FALSE(hasCheck);
    // A custom button's result is mrCustomBase plus its place in the list, counted from 0;
    // "&Replace" is second and so gives mrCustomBase + 1.
    EXPECT_EQ(reply.result, mrCustomBase + 1);
    EXPECT_FALSE(reply.dontShowAgain);
}

TEST_F(QtMessageBoxTest, EveryButtonAnswersItsOwnResult)
{
    TMessageRequest request;
    request.type = TMsgDlgType::mtConfirmation;
    request.text = request.content = "Replace the variable?";
    // Eleven flags, matched by the eleven rows below and by the button count checked for each row.
    // A fresh box is opened per row, as one click ends it.
    request.buttons = TMsgDlgButtons(mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore | mbAll
                                     | mbNoToAll | mbYesToAll | mbClose);
    const struct
    {
        const char *name;
        QMessageBox::StandardButton standard; // NoButton: found by caption
        int result;
    } cases[] = {
        {"Yes", QMessageBox::Yes, mrYes},
        {"No", QMessageBox::No, mrNo},
        {"OK", QMessageBox::Ok, mrOk},
        {"Cancel", QMessageBox::Cancel, mrCancel},
        {"Abort", QMessageBox::Abort, mrAbort},
        {"Retry", QMessageBox::Retry, mrRetry},
        {"Ignore", QMessageBox::Ignore, mrIgnore},
        {"No to All", QMessageBox::NoToAll, mrNoToAll},
        {"Yes to All", QMessageBox::YesToAll, mrYesToAll},
        {"Close", QMessageBox::Close, mrClose},
        // "All" is its own answer, not "Yes to All".
        {"&All", QMessageBox::NoButton, mrAll},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int buttonCount = 0;
        const TMessageReply reply = showAndAct(request, [&](TVexMessageBox *box) {
            buttonCount = int(box->buttons().size());
            QAbstractButton *target = c.standard != QMessageBox::NoButton ? box->button(c.standard) : nullptr;
            for (QAbstractButton *b : box->buttons())
                if (!target && b->text() == QLatin1String(c.name))
                    target = b;
            // If the button is not found, Cancel closes the box, so the row fails on its result
            // instead of hanging.
            if (target)
                target->click();
            else
                box->button(QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(buttonCount, 11);
        EXPECT_EQ(reply.result, c.result);
    }
}

TEST_F(QtMessageBoxTest, BoxIsCentredOnTheMainWindowOrTheScreen)
{
    TMessageRequest request;
    request.text = request.content = "Centred";
    QPoint centre;
    auto closeAndMeasure = [&](TVexMessageBox *box) {
        // Measured while the box is still up, before the click closes it.
        centre = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
    };

    // No main window is set yet, so this box has to be centred on the screen.
    showAndAct(request, closeAndMeasure);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2);

    QMainWindow main;
    main.setWindowTitle("Vexlor - test");
    main.setGeometry(40, 60, 500, 400);
    main.show();
    SetVexMainWindow(&main);
    showAndAct(request, closeAndMeasure);
    // Cleared before main is destroyed at the end of the test, so no pointer to a dead window
    // stays behind.
    SetVexMainWindow(nullptr);
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 2);
}

// The message that no browser opened keeps the address whole on a line of
// its own, at the box's shown size, and the address can be selected.
TEST_F(QtMessageBoxTest, AWebAddressIsNeverBrokenInTheMessage)
{
    // The second address is much longer and full of slashes and hyphens, places where word wrap
    // may break a line.
    const QUrl addresses[] = {
        QUrl(QStringLiteral("https://www.dravikon.com/vexlor/download.html")),
        QUrl(QStringLiteral("https://www.dravikon.com/vexlor/downloads/release-notes-and-installers/"
                            "latest-version.html?from=vexlor-4.02")),
    };
    for (const QUrl &url : addresses) {
        SCOPED_TRACE(url.toString().toStdString());
        TMessageRequest request;
        request.type = TMsgDlgType::mtInformation;
        request.text = NoBrowserMessage(url);
        // The message's first line becomes the instruction, and the address goes with the rest
        // into the content, which the box shows as informative text.
        SplitTaskDialogText(request.text, request.instruction, request.content);
        request.buttons = mbOK;
        QStringList lines;
        bool selectable = false;
        showAndAct(request, [&](TVexMessageBox *box) {
            // Lets pending layout work finish, so the label is measured at the size the user sees.
            QApplication::processEvents();
            // This is the object name Qt itself gives the label of the informative text. If no
            // such label is found, lines stays empty and both checks below fail.
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            if (label) {
                lines = WrappedLines(*label);
                selectable = label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
            }
            box->button(QMessageBox::Ok)->click();
        });
        // QStringList::contains compares whole entries, so an address split over two lines matches
        // neither.
        EXPECT_TRUE(lines.contains(url.toString())) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(selectable);
    }
}

} // namespace
