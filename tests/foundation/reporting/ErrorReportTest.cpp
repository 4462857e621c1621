/*
 * Follows an error from the thrown exception to the report that the user can view, copy or print.
 * DescribeException and ClassifyException turn the exception into a message and a decision on a
 * report, HandleAppException puts it into the queue behind ErrorQueue(), which announces it by a
 * posted signal, and TakeNewest hands over the record. Other tests feed text, page choices and
 * window positions straight to the report builder and the wizard's helpers. The queue is shared by
 * the whole process, so the tests that fill it use a fixture that resets it afterwards.
 */
#include "settings/DRVIniFile.h"
#include "reporting/ErrorQueue.h"
#include "reporting/ErrorReportBuilder.h"
#include "reporting/ErrorReportWizard.h"
#include "reporting/ExceptionReport.h"
#include "base/VexExceptions.h"

#include "TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

// Starts from an empty list, so the result holds just what AddWrappedText appended for this one
// text.
QStringList Wrapped(const QString &text, int width)
{
    QStringList lines;
    AddWrappedText(lines, text, width);
    return lines;
}

// The exception is taken by value with its static type, so the pointer holds the concrete class,
// which the report later names. Types not derived from std::exception work too, such as the int
// below.
std::exception_ptr Make(auto exception)
{
    return std::make_exception_ptr(exception);
}

} // namespace

TEST(ErrorReportText, WrapsAtBlanksAndHyphensBeyondPosition30)
{
    // A line without blanks or hyphens is cut every 30 characters until the
    // rest fits: 200 = 4 x 30 + 80.
    const QStringList solid = Wrapped(QString(200, u'x'), 80);
    ASSERT_EQ(solid.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(solid[i].size(), 30);
    // The rest is exactly as long as the width, so a text that just fits is not cut again.
    EXPECT_EQ(solid[4].size(), 80);

    // The last blank at or before the width is kept at the end of its line.
    const QString words = QString(40, u'a') + u' ' + QString(20, u'b') + u' ' + QString(30, u'c');
    // The text has 92 characters with blanks at positions 41 and 62. The one at 62 is the last
    // within 80, so the first line takes 62 characters and 30 remain.
    EXPECT_EQ(Wrapped(words, 80), (QStringList{QString(40, u'a') + u' ' + QString(20, u'b') + u' ',
                                              QString(30, u'c')}));
    // A hyphen breaks too; a blank at or before position 30 does not.
    const QString hyphen = QString(10, u'a') + u' ' + QString(29, u'b') + u'-' + QString(20, u'c');
    // Here 61 characters exceed the width of 50. The blank is at position 11 and the hyphen at 41,
    // so the hyphen ends the first line.
    EXPECT_EQ(Wrapped(hyphen, 50), (QStringList{QString(10, u'a') + u' ' + QString(29, u'b') + u'-',
                                               QString(20, u'c')}));
    EXPECT_EQ(Wrapped(QStringLiteral("short"), 80), QStringList{QStringLiteral("short")});
    // An empty text still yields one empty line, so blank lines in a report are kept.
    EXPECT_EQ(Wrapped(QString(), 80), QStringList{QString()});
}

TEST(ErrorReportText, BlocksAreAddedOncePerError)
{
    TTempFolder folder;
    TDRVIniFile store(folder.filePath(QStringLiteral("s.conf")), TDRVIniFile::IniFileMode);
    // Written without a section name, so the report lists it directly below the file name, ahead
    // of the section headers.
    store.WriteString(QString(), QStringLiteral("ThemeColor"), QStringLiteral("-16777201"));
    store.WriteInteger(QStringLiteral("WindowsInfo"), QStringLiteral("TResultsWin_Deci"), 4);
    store.WriteString(QStringLiteral("Binary"), QStringLiteral("Blob"), QStringLiteral("0102"));

    TErrorReportContext context;
    context.Msg = QStringLiteral("List index out of bounds (5)");
    context.ProgramName = QStringLiteral("Vexlor");
    context.VersionText = QStringLiteral("Version 4.02");
    context.Details = {QStringLiteral("Cases: 12")};
    context.ReportText = QStringLiteral("exception class : ERangeError\nstack trace:");
    context.Settings = &store;

    TErrorReportBuilder builder;
    const QStringList first = builder.BuildReport({QStringLiteral("I opened a file.")}, context);
    const QString sep(30, u'-');
    // The blocks come in a fixed order: description, message with the program line, details,
    // exception report, settings, with a line of 30 hyphens between them. ReportText holds a line
    // break and must come out as two entries. The bit count follows the build that runs the test.
    const QStringList expectedStart = {
        QStringLiteral("I opened a file."), sep, QStringLiteral("List index out of bounds (5)"), QString(),
        QStringLiteral("Vexlor Version 4.02 (%1-bit)").arg(QSysInfo::WordSize), sep, QStringLiteral("Cases: 12"), sep,
        QStringLiteral("exception class : ERangeError"), QStringLiteral("stack trace:"), sep,
        QStringLiteral("[%1]").arg(store.GetFileName()), QStringLiteral("ThemeColor=-16777201"),
    };
    ASSERT_GE(first.size(), expectedStart.size());
    EXPECT_EQ(first.mid(0, expectedStart.size()), expectedStart);
    EXPECT_TRUE(first.contains(QStringLiteral("[WindowsInfo]")));
    EXPECT_TRUE(first.contains(QStringLiteral("TResultsWin_Deci=4")));
    // The Binary section is left out as a whole, its header as well as its values.
    EXPECT_FALSE(first.contains(QStringLiteral("[Binary]")));
    EXPECT_FALSE(first.contains(QStringLiteral("Blob=0102")));
    EXPECT_EQ(first.mid(first.size() - ReportContactLines().size()), ReportContactLines());

    // Building again (view, then copy) adds nothing more.
    const QStringList second = builder.BuildReport(first, context);
    // The complete first report went in as the description and must come back unchanged, without a
    // second copy of a block.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second.count(sep), first.count(sep));

    // Reset() makes the builder forget what it has added, so the separators must appear again even
    // for an empty description.
    builder.Reset();
    EXPECT_GT(builder.BuildReport({}, context).count(sep), 0);

    // The printed form puts two empty lines and a heading in front and indents the text by three
    // blanks.
    const QStringList printed = PrintedReportLines({QStringLiteral("a")});
    EXPECT_EQ(printed, (QStringList{QString(), QString(), QStringLiteral("   Dravikon Error Report"),
                                    QStringLiteral("   --------------------------------------"),
                                    QStringLiteral("   a")}));
}

TEST(ErrorReportText, ReportNamesClassMessageVersionsAndStack)
{
    const TExceptionInfo info = DescribeException(Make(EConvertError(QStringLiteral("'x' is not a valid integer"))));
    EXPECT_EQ(info.ClassName, QStringLiteral("EConvertError"));
    const QString report = MakeExceptionReport(info, QStringLiteral("Vexlor"), QStringLiteral("Version 4.02"),
                                               CurrentStackTrace());
    // The parts are searched for one by one instead of comparing the whole report, because the
    // system name and the stack trace differ from machine to machine.
    for (const QString &part : {QStringLiteral("exception class    : EConvertError"),
                                QStringLiteral("exception message  : 'x' is not a valid integer"),
                                QStringLiteral("program            : Vexlor Version 4.02"),
                                QStringLiteral("Qt version         : ") + QString::fromLatin1(qVersion()),
                                QStringLiteral("operating system   : "), QStringLiteral("stack trace:")}) {
        SCOPED_TRACE(part.toStdString());
        EXPECT_TRUE(report.contains(part));
    }
    EXPECT_FALSE(CurrentStackTrace().isEmpty());

    // Exceptions from outside the program's own classes must be described too, down to a thrown
    // int, which has no message to ask for. Lack of memory and a silent abort are told by flags,
    // so callers need not compare class names.
    EXPECT_EQ(DescribeException(Make(std::out_of_range("vector"))).ClassName, QStringLiteral("std::out_of_range"));
    EXPECT_TRUE(DescribeException(Make(std::bad_alloc())).OutOfMemory);
    EXPECT_TRUE(DescribeException(Make(SilentAbort{})).Silent);
    EXPECT_EQ(DescribeException(Make(42)).ClassName, QStringLiteral("int"));
}

TEST(ErrorQueueTable, ExceptionsBecomeMessagesByKind)
{
    struct Case
    {
        const char *name;
        std::exception_ptr e;
        QString msg;
        bool withReport;
        // In each row 1 goes with a plain message and 0 with an error that has a report. The
        // queue's signal carries the same number, as the posting test below shows.
        int wparam;
    };
    // The error code decides for file errors, not the text "x". Four codes have a fixed message
    // and no report. ENOENT also gets its message from the code but keeps the report, and EIO,
    // which has no text of its own, falls back to the exception's message.
    const Case cases[] = {
        {"disk full", Make(EInOutError(QStringLiteral("x"), ENOSPC)),
         QStringLiteral("Error writing file; disk is full"), false, 1},
        {"access denied", Make(EInOutError(QStringLiteral("x"), EACCES)),
         QStringLiteral("Cannot write to file; it may be read-only, on a read-only network drive, or already in use."),
         false, 1},
        {"read-only file system", Make(EInOutError(QStringLiteral("x"), EROFS)),
         QStringLiteral("Cannot write to disk; it is write-protected."), false, 1},
        {"no medium", Make(EInOutError(QStringLiteral("x"), ENOMEDIUM)),
         QStringLiteral("Cannot write to disk; there is no disk in the drive."), false, 1},
        {"other file error by its code", Make(EInOutError(QStringLiteral("open failed"), ENOENT)),
         QStringLiteral("File not found"), true, 0},
        {"other file error without a text", Make(EInOutError(QStringLiteral("open failed"), EIO)),
         QStringLiteral("open failed"), true, 0},
        {"out of memory", Make(std::bad_alloc()),
         QStringLiteral("There is not enough memory to complete this operation."), false, 1},
        {"anything else", Make(ERangeError(QStringLiteral("List index out of bounds (3)"))),
         QStringLiteral("List index out of bounds (3)"), true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TQueuedErrorKind kind = ClassifyException(DescribeException(c.e));
        EXPECT_EQ(kind.Msg, c.msg);
        EXPECT_EQ(kind.WithReport, c.withReport);
        EXPECT_EQ(kind.WParam, c.wparam);
    }
}

class ErrorQueueFixture : public ::testing::Test
{
protected:
    // The queue outlives the test, and a hook may hold a reference to a local variable of the test
    // body, such as pings below. Leaving it installed would let a later error use a variable that
    // is gone. gtest runs this even when an ASSERT ended the body early.
    void TearDown() override
    {
        ErrorQueue().Clear();
        ErrorQueue().SetFramePing({});
        ErrorQueue().SetScreenshotSource({});
    }
};

TEST_F(ErrorQueueFixture, WithoutAWorkingFrameNothingIsQueued)
{
    const auto e = Make(EMathError(QStringLiteral("Division by zero")));
    EXPECT_FALSE(HandleAppException(e));
    // A ping that answers 0 counts as no frame, just like having no ping at all.
    ErrorQueue().SetFramePing([](int) { return 0; });
    EXPECT_FALSE(HandleAppException(e));
    // Exceptions of other threads are not the user-interface thread's to show.
    ErrorQueue().SetFramePing([](int w) { return w; });
    // Starts as true so that the false below must come from the handler. The join() makes sure the
    // thread has written it before it is read.
    bool handled = true;
    std::thread([&] { handled = HandleAppException(e); }).join();
    EXPECT_FALSE(handled);
    EXPECT_EQ(ErrorQueue().Count(), 0);
}

TEST_F(ErrorQueueFixture, QueuedErrorIsPostedAndCarriesItsReport)
{
    ErrorQueue().SetProgramName(QStringLiteral("Vexlor"));
    ErrorQueue().SetVersionText(QStringLiteral("Version 4.02"));
    int pings = 0;
    ErrorQueue().SetFramePing([&pings](int w) { ++pings; return w; });
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ErrorQueue().SetScreenshotSource([picture] { return picture; });
    // The spy is connected before the error is handled, so it would also catch a signal emitted
    // too early; the count of 0 before processEvents() rules that out.
    QSignalSpy posted(&ErrorQueue(), &TErrorQueue::WM_SHOWQUEUEDERROR);

    ASSERT_TRUE(HandleAppException(Make(EMathError(QStringLiteral("Division by zero")))));
    EXPECT_EQ(pings, 1);
    // Posted, not sent: the failing code returns before the error is shown.
    EXPECT_EQ(posted.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(posted.count(), 1);
    EXPECT_EQ(posted.at(0).at(0).toInt(), 0);

    // The record leaves the queue and belongs to this pointer, so its screenshot file stays on
    // disk while the checks below read it.
    std::unique_ptr<TBugRec> record = ErrorQueue().TakeNewest();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Msg, QStringLiteral("Division by zero"));
    EXPECT_TRUE(record->ReportText.contains(QStringLiteral("EMathError")));
    EXPECT_TRUE(record->ScreenshotFile.endsWith(QStringLiteral(".PNG")));
    // Loading the file again shows that a complete image was written, not just a name recorded.
    EXPECT_EQ(QImage(record->ScreenshotFile).size(), picture.size());
    // A screenshot can show the user's data, so neither the group nor others may read the file.
    EXPECT_EQ(QFile(record->ScreenshotFile).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // The screenshot goes with its record.
    const QString shot = record->ScreenshotFile;
    record.reset();
    EXPECT_FALSE(QFile::exists(shot));

    // A full disk: the message only, no report.
    ASSERT_TRUE(HandleAppException(Make(EInOutError(QStringLiteral("x"), ENOSPC))));
    QCoreApplication::processEvents();
    EXPECT_EQ(posted.last().at(0).toInt(), 1);
    EXPECT_TRUE(ErrorQueue().TakeNewest()->ReportText.isEmpty());
    // The record taken in the line above was a temporary and is already gone; an empty queue
    // answers with null.
    EXPECT_EQ(ErrorQueue().TakeNewest(), nullptr);
}

TEST_F(ErrorQueueFixture, ScreenshotOfQueueIsDeletedWhenQueueIsCleared)
{
    ErrorQueue().SetFramePing([](int w) { return w; });
    // A new QImage has uninitialised pixels, so it is filled before it is handed out.
    ErrorQueue().SetScreenshotSource([] { QImage i(4, 4, QImage::Format_RGB32); i.fill(0); return i; });
    ErrorQueue().QueueErrorReport(QStringLiteral("a"), QString(), 0);
    ErrorQueue().QueueErrorReport(QStringLiteral("b"), QString(), 0);
    // Records come out last in, first out: b before a, while a stays in the queue and is still
    // counted.
    std::unique_ptr<TBugRec> newest = ErrorQueue().TakeNewest();
    EXPECT_EQ(newest->Msg, QStringLiteral("b"));
    const QString kept = newest->ScreenshotFile;
    newest.reset();
    ASSERT_EQ(ErrorQueue().Count(), 1);
    auto older = ErrorQueue().TakeNewest();
    const QString other = older->ScreenshotFile;
    // The picture of a must still be there after the record of b has been destroyed: each record
    // deletes its own file only.
    ASSERT_TRUE(QFile::exists(other));
    older.reset();
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_FALSE(QFile::exists(other));
    // A failing picture leaves the record without one.
    ErrorQueue().SetScreenshotSource([] { return QImage(); });
    ErrorQueue().QueueErrorReport(QStringLiteral("c"), QString(), 0);
    EXPECT_TRUE(ErrorQueue().TakeNewest()->ScreenshotFile.isEmpty());
}

TEST(ErrorQueueDeath, EscapingExceptionWritesTheReport)
{
    // The threadsafe style starts the test program anew for the child process, instead of going on
    // in a fork of the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, so this process keeps its own terminate handler. In the
    // pattern, (.|\n)* spans the lines between the parts, which must appear in the order class,
    // message, program.
    EXPECT_DEATH(
        {
            InstallTerminateHandler(QStringLiteral("Vexlor"), QStringLiteral("Version 4.02"));
            try {
                throw EVexDataCorrupt(QStringLiteral("Bad header"));
            } catch (...) {
                // Called inside the catch block, where the exception is still the current one, so
                // the handler can get at it and describe it.
                std::terminate();
            }
        },
        "exception class    : EVexDataCorrupt(.|\n)*exception message  : Bad header(.|\n)*Vexlor Version 4.02");
}

TEST(ReportWizard, NextAndBackFollowThePageStack)
{
    struct Case
    {
        const char *name;
        bool email;
        // Position in the list of methods on offer. Without e-mail the internet entry is missing
        // and the others move up: the e-mail message is 1 with e-mail and 0 without.
        int method;
        TReportPage last;
    };
    const Case cases[] = {
        {"internet", true, 0, TReportPage::MailPage},
        {"e-mail message", true, 1, TReportPage::CopyPage},
        {"hard copy", true, 2, TReportPage::PrintPage},
        {"no e-mail: message", false, 0, TReportPage::CopyPage},
        {"no e-mail: hard copy", false, 1, TReportPage::PrintPage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TReportWizardNav nav(c.email);
        EXPECT_FALSE(nav.CanGoBack());
        while (nav.CanGoNext())
            nav.Next(c.method);
        EXPECT_EQ(nav.Current(), c.last);
        // The way to MailPage passes AttachPage after ReportMethodPage, which makes it one page
        // longer than the ways to CopyPage and PrintPage.
        const int depth = c.last == TReportPage::MailPage ? 5 : 4;
        EXPECT_EQ(nav.PageStack().size(), depth);
        // Back walks the way that was taken.
        EXPECT_EQ(nav.Back(), c.last == TReportPage::MailPage ? TReportPage::AttachPage : TReportPage::ReportMethodPage);
        while (nav.CanGoBack())
            nav.Back();
        EXPECT_EQ(nav.Current(), TReportPage::StartPage);
        // On the start page there is nothing left to take off, so Back stays there.
        EXPECT_EQ(nav.Back(), TReportPage::StartPage);
    }
}

TEST(ReportWizard, UnfoldingKeepsTheRememberedTopAndStaysOnScreen)
{
    TUnfoldPlacement placement(150, 450);
    // Unfolding from 150 to 450 adds 300, half of it above: 400 - 150 = 250. The middle of the
    // dialog stays at 475. Folding again returns to 400.
    auto g = placement.Toggle(400);
    EXPECT_EQ(g.Height, 450);
    EXPECT_EQ(g.Top, 250);
    g = placement.Toggle(250);
    EXPECT_EQ(g.Height, 150);
    EXPECT_EQ(g.Top, 400);
    // The user moved the dialog; the first top still rules.
    g = placement.Toggle(90);
    // Counting from 90 would give -60, cut to 0; 250 shows that the remembered 400 was used.
    EXPECT_EQ(g.Top, 250);

    TUnfoldPlacement nearTop(150, 450);
    // 60 - 150 = -90 would lie above the screen, so the top is held at 0. Folding still goes back
    // to the remembered 60, not to a value worked out from 0.
    EXPECT_EQ(nearTop.Toggle(60).Top, 0);
    EXPECT_EQ(nearTop.Toggle(0).Top, 60);
}
