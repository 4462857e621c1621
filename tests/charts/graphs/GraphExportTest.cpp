/*
 * Checks how exported graph files are named and when an existing file is overwritten, without
 * touching the disk. Table tests cover the plain naming helpers; the rest drive a whole
 * TGraphExportRun through RunExport, which fills its callbacks with lambdas. Those share a list of
 * page names: SetFileName stores a name there and Write reads it back, so a page has to be named
 * before it is written. Scripted answers take the place of a user's replies to overwrite
 * questions.
 */
#include "graphs/GraphExport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <deque>

TEST(GraphExportTest, FilterIndexFollowsTheChartsFileName)
{
    const struct
    {
        const char *file;
        // Filter index to fall back on when the extension is not a known one: "rose.jpeg" keeps 3
        // and an empty name keeps 2, while "/data/rose.emf" turns 4 into 1. In "/data.png/rose"
        // the dot belongs to the folder, so 1 stays.
        int stored;
        int index;
    } cases[] = {
        {"/data/rose.emf", 4, 1},
        {"/data/rose.WMF", 4, 2},
        {"rose.png", 1, 4},
        {"rose.jpg", 1, 5},
        {"rose.gif", 1, 6},
        {"rose.jpeg", 3, 3},
        {"", 2, 2},
        {"/data.png/rose", 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(GraphFilterIndexOf(QString::fromLatin1(c.file), c.stored), c.index);
    }
    EXPECT_EQ(GraphExportExtension(4), QStringLiteral(".png"));
    // Filter indexes start at 1, so 0 and 7 lie outside the list and both give the first
    // extension.
    EXPECT_EQ(GraphExportExtension(0), QStringLiteral(".emf"));
    EXPECT_EQ(GraphExportExtension(7), QStringLiteral(".emf"));
    // Formats count from 0 where filters count from 1: GIF is filter 6 but format 5. Case is
    // ignored, and -1 marks an extension without a format.
    EXPECT_EQ(GraphFileFormatOf(QStringLiteral("a.Gif")), 5);
    EXPECT_EQ(GraphFileFormatOf(QStringLiteral("a.tif")), -1);
}

TEST(GraphExportTest, PageNumbersGoBeforeTheExtension)
{
    const struct
    {
        const char *chosen;
        // 0 adds no number. The extension is swapped only when it differs by more than case, so
        // rose.PNG keeps .PNG with ".png", but rose.png becomes rose3.jpg with ".jpg".
        int number;
        const char *extension;
        const char *file;
    } cases[] = {
        {"/out/rose.png", 1, ".png", "/out/rose1.png"},
        {"/out/rose.png", 3, ".jpg", "/out/rose3.jpg"},
        {"/out/rose.PNG", 2, ".png", "/out/rose2.PNG"},
        {"/out/rose", 12, ".gif", "/out/rose12.gif"},
        {"/out/rose.png", 0, ".png", "/out/rose.png"},
        {"/out/rose.png", 0, ".bmp", "/out/rose.bmp"},
        {"/out.d/rose", 0, ".emf", "/out.d/rose.emf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(GraphExportFileName(QString::fromLatin1(c.chosen), c.number,
                                      QString::fromLatin1(c.extension)),
                  QString::fromLatin1(c.file));
    }
    EXPECT_EQ(
        GraphOverwriteQuestion(QStringLiteral("/out/rose2.png")),
        QStringLiteral(
            "The folder /out already contains a file named rose2.png. Do you want to replace it?"));
}

namespace {

// One export run over fake files: which pages were written, which names
// were asked about and which names the pages got.
struct TExportRecord
{
    QStringList written;
    QStringList asked;
    QStringList names;
    QList<bool> allChoices;
    int steps = 0;
};

// Runs one export to its end and returns what the callbacks saw. The lambdas capture locals by
// reference, which holds because Run finishes before those go out of scope. The answers come by
// value, so popping them leaves the caller's table unchanged.
TExportRecord RunExport(const QString &chosen, int filter, bool all, int pages, int current,
                        const QSet<QString> &existing, std::deque<TOverwriteAnswer> answers)
{
    TExportRecord record;
    TGraphExportRun run;
    QStringList names(pages);
    run.FileExists = [&](const QString &name) { return existing.contains(name); };
    run.AskOverwrite = [&](const QString &name, bool allChoices) {
        record.asked << name;
        record.allChoices << allChoices;
        // Calling front() on an empty deque is undefined, so an unscripted question fails the test
        // and cancels the run instead.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question about " << name.toStdString();
            return TOverwriteAnswer::Cancel;
        }
        const TOverwriteAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    };
    run.SetFileName = [&](int page, const QString &name) { names[page] = name; };
    run.Write = [&](int page) { record.written << names[page]; };
    run.Step = [&](int count) { record.steps += count; };
    run.Run(chosen, filter, all, pages, current);
    record.names = names;
    return record;
}

using A = TOverwriteAnswer;

} // namespace

TEST(GraphExportTest, AllPagesGetNumberedNamesInTheChosenFormat)
{
    // rose.png with the PNG filter, then with the JPEG filter chosen.
    TExportRecord png = RunExport(QStringLiteral("/o/rose.png"), 4, true, 3, 1, {}, {});
    EXPECT_EQ(png.written, QStringList({"/o/rose1.png", "/o/rose2.png", "/o/rose3.png"}));
    EXPECT_TRUE(png.asked.isEmpty());
    // Three pages do not divide 10 evenly, so this catches progress that loses the remainder: 3 +
    // 3 + 3 would stop at 9.
    EXPECT_EQ(png.steps, 10);
    TExportRecord jpg = RunExport(QStringLiteral("/o/rose.png"), 5, true, 3, 1, {}, {});
    EXPECT_EQ(jpg.written, QStringList({"/o/rose1.jpg", "/o/rose2.jpg", "/o/rose3.jpg"}));
}

TEST(GraphExportTest, OverwriteAnswersDecideWhatIsWritten)
{
    // Pages 1, 2 and 4 of five exist already.
    const QSet<QString> existing{"/o/g1.png", "/o/g2.png", "/o/g4.png"};
    const struct
    {
        const char *name;
        std::deque<A> answers;
        QStringList written;
        // Needed beside the written list, because answers left over in the queue raise no failure
        // by themselves.
        int questions;
    } cases[] = {
        {"Yes each time",
         {A::Yes, A::Yes, A::Yes},
         {"/o/g1.png", "/o/g2.png", "/o/g3.png", "/o/g4.png", "/o/g5.png"},
         3},
        {"No, then Yes", {A::No, A::Yes, A::No}, {"/o/g2.png", "/o/g3.png", "/o/g5.png"}, 3},
        // No to All skips every later existing file but still writes new ones.
        {"No to All", {A::NoToAll}, {"/o/g3.png", "/o/g5.png"}, 1},
        {"Yes to All",
         {A::YesToAll},
         {"/o/g1.png", "/o/g2.png", "/o/g3.png", "/o/g4.png", "/o/g5.png"},
         1},
        {"Cancel ends the export", {A::Yes, A::Cancel}, {"/o/g1.png"}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TExportRecord r =
            RunExport(QStringLiteral("/o/g.png"), 4, true, 5, 0, existing, c.answers);
        EXPECT_EQ(r.written, c.written);
        EXPECT_EQ(r.asked.size(), c.questions);
        EXPECT_FALSE(r.allChoices.contains(false));
    }
    // Every page considered gets its name, also one skipped.
    const TExportRecord skipped =
        RunExport(QStringLiteral("/o/g.png"), 4, true, 5, 0, existing, {A::NoToAll});
    EXPECT_EQ(skipped.names.first(), QStringLiteral("/o/g1.png"));
}

TEST(GraphExportTest, CurrentPageExportOffersOnlyYesNoAndCancel)
{
    const struct
    {
        const char *name;
        bool exists;
        std::deque<A> answers;
        bool written;
    } cases[] = {
        {"new file", false, {}, true},
        {"Yes", true, {A::Yes}, true},
        {"No", true, {A::No}, false},
        {"Cancel", true, {A::Cancel}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QSet<QString> existing;
        if (c.exists)
            existing << QStringLiteral("/o/rose.jpg");
        // Page 2 counts from 0 and gets no number. Filter 5 turns .png into .jpg first, so the
        // existence check must look for rose.jpg and not for the chosen name.
        const TExportRecord r =
            RunExport(QStringLiteral("/o/rose.png"), 5, false, 4, 2, existing, c.answers);
        EXPECT_EQ(r.written, c.written ? QStringList{"/o/rose.jpg"} : QStringList{});
        EXPECT_EQ(r.names[2], QStringLiteral("/o/rose.jpg"));
        EXPECT_TRUE(r.names[0].isEmpty());
        // One entry per question, so this also proves that a new file raises none.
        EXPECT_EQ(r.allChoices, c.exists ? QList<bool>{false} : QList<bool>{});
    }
}
