#include "startup/RecoveryCopy.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <set>

namespace {

TRecoveryCopy sampleCopy(const QString &Folder)
{
    TRecoveryCopy copy;
    copy.Folder = Folder;
    copy.DataFile = QStringLiteral("/home/ann/Caf\u00e9 birds.vex");
    copy.DesktopFile = QStringLiteral("/home/ann/work=1;[x].vdk");
    copy.DataModified = true;
    copy.WindowsModified = true;
    copy.NotesModified = true;
    copy.HasNotes = true;
    copy.DataReadOnly = true;
    copy.DesktopReadOnly = true;
    copy.Written = QDateTime(QDate(2026, 12, 17), QTime(15, 4, 5, 678));
    return copy;
}

void putFile(const QString &Path, const QByteArray &Bytes)
{
    QFile out(Path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(Bytes);
}

// A complete copy of data only, written at Written, in a new folder of Parent.
TRecoveryCopy writeCopy(const QString &Parent, const QDateTime &Written, const QString &DataFile)
{
    TRecoveryCopy copy;
    copy.Folder = MakeRecoveryCopyFolder(Parent);
    copy.DataFile = DataFile;
    copy.DataModified = true;
    copy.Written = Written;
    putFile(copy.DataCopy(), "data");
    WriteRecoveryManifest(copy);
    return copy;
}

constexpr QFileDevice::Permissions NotOwnerOnly =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
    QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

// The manifest gives back what was written, names with characters that the
// INI format quotes included, and only while a copy it names is there.
TEST(RecoveryCopy, ManifestNamesTheWorkWhileACopyIsThere)
{
    TTempFolder folder;
    const QString parent = folder.filePath(QStringLiteral("Recovery"));
    const struct
    {
        const char *name;
        bool data;
        bool desktop;
        bool found;
    } cases[] = {
        {"no copy", false, false, false},
        {"data copy only", true, false, true},
        {"desktop copy only", false, true, true},
        {"both copies", true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString where = MakeRecoveryCopyFolder(parent);
        const TRecoveryCopy written = sampleCopy(where);
        if (c.data)
            putFile(written.DataCopy(), "data");
        if (c.desktop)
            putFile(written.DesktopCopy(), "desktop");
        WriteRecoveryManifest(written);
        const std::optional<TRecoveryCopy> read = ReadRecoveryCopy(where);
        ASSERT_EQ(read.has_value(), c.found);
        const auto discard = qScopeGuard([&where] { DiscardRecoveryCopy(where); });
        if (!read)
            continue;
        EXPECT_EQ(read->Folder, where);
        EXPECT_EQ(read->DataFile, written.DataFile);
        EXPECT_EQ(read->DesktopFile, written.DesktopFile);
        EXPECT_TRUE(read->DataModified);
        EXPECT_TRUE(read->WindowsModified);
        EXPECT_TRUE(read->NotesModified);
        EXPECT_TRUE(read->HasNotes);
        EXPECT_TRUE(read->DataReadOnly);
        EXPECT_TRUE(read->DesktopReadOnly);
        EXPECT_EQ(read->Written, written.Written);
        EXPECT_EQ(read->HasDataCopy(), c.data);
        EXPECT_EQ(read->HasDesktopCopy(), c.desktop);
    }
}

// Each stop makes a folder of its own, its owner's only, beside the copies
// already there, which it leaves whole; a copy is discarded with its folder
// and no other.
TEST(RecoveryCopy, EveryStopWritesANewFolderAndLeavesTheOthers)
{
    TTempFolder folder;
    const QString parent = folder.filePath(QStringLiteral("Recovery"));
    constexpr int Copies = 20;
    std::set<QString> folders;
    const QDateTime written(QDate(2026, 12, 17), QTime(15, 4, 5));
    for (int i = 0; i < Copies; ++i)
        folders.insert(writeCopy(parent, written, QStringLiteral("/data/%1.vex").arg(i)).Folder);
    EXPECT_EQ(folders.size(), std::size_t(Copies));
    EXPECT_EQ(QFileInfo(parent).permissions() & NotOwnerOnly, QFileDevice::Permissions());
    for (const QString &one : folders)
        EXPECT_EQ(QFileInfo(one).permissions() & NotOwnerOnly, QFileDevice::Permissions()) << one.toStdString();
    std::vector<TRecoveryCopy> listed = ListRecoveryCopies(parent);
    ASSERT_EQ(listed.size(), std::size_t(Copies));
    std::set<QString> names;
    for (const TRecoveryCopy &copy : listed)
        names.insert(copy.DataFile);
    EXPECT_EQ(names.size(), std::size_t(Copies));

    DiscardRecoveryCopy(listed[3].Folder);
    EXPECT_FALSE(QFileInfo::exists(listed[3].Folder));
    EXPECT_EQ(ListRecoveryCopies(parent).size(), std::size_t(Copies - 1));
}

// The copies are offered newest first, by the time the manifest gives;
// copies of one millisecond follow their folder names, which begin with the
// time of the stop. A folder still being written (no manifest yet, or no
// copy beside it) is never offered.
TEST(RecoveryCopy, CopiesAreListedNewestFirstAndHalfWrittenOnesNever)
{
    TTempFolder folder;
    const QString parent = folder.filePath(QStringLiteral("Recovery"));
    EXPECT_TRUE(ListRecoveryCopies(parent).empty());
    const QDateTime noon(QDate(2026, 12, 17), QTime(12, 0));
    writeCopy(parent, noon, QStringLiteral("/data/noon.vex"));
    writeCopy(parent, noon.addDays(-1), QStringLiteral("/data/yesterday.vex"));
    writeCopy(parent, noon.addSecs(3600), QStringLiteral("/data/one.vex"));
    writeCopy(parent, noon.addSecs(60), QStringLiteral("/data/twelve-one.vex"));
    const TRecoveryCopy first = writeCopy(parent, noon.addSecs(7200), QStringLiteral("/data/two-a.vex"));
    TRecoveryCopy second = first;
    second.Folder = QDir(parent).filePath(QFileInfo(first.Folder).fileName() + QStringLiteral("z"));
    second.DataFile = QStringLiteral("/data/two-b.vex");
    ASSERT_TRUE(QDir().mkdir(second.Folder));
    ASSERT_TRUE(QFile::copy(first.DataCopy(), second.DataCopy()));
    WriteRecoveryManifest(second);

    // No manifest: the stop ended while its copy was written.
    const QString noManifest = MakeRecoveryCopyFolder(parent);
    putFile(QDir(noManifest).filePath(QStringLiteral("data.vex")), "data");
    // A manifest naming no copy.
    TRecoveryCopy empty;
    empty.Folder = MakeRecoveryCopyFolder(parent);
    empty.Written = noon.addDays(1);
    WriteRecoveryManifest(empty);

    QStringList order;
    for (const TRecoveryCopy &copy : ListRecoveryCopies(parent))
        order << QFileInfo(copy.DataFile).baseName();
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("two-b two-a one twelve-one noon yesterday"));
}

// While one start holds a copy (asking about it, restoring it), another start
// cannot take it; once the holder has discarded it, a start that listed it
// before finds nothing to take; a copy given back (Cancel) is free again.
TEST(RecoveryCopy, OnlyOneStartTakesACopy)
{
    TTempFolder folder;
    const QString parent = folder.filePath(QStringLiteral("Recovery"));
    const TRecoveryCopy copy = writeCopy(parent, QDateTime::currentDateTime(), QStringLiteral("/data/ants.vex"));
    {
        TRecoveryClaim first(copy);
        ASSERT_TRUE(first.Copy().has_value());
        EXPECT_EQ(first.Copy()->DataFile, copy.DataFile);
        TRecoveryClaim second(copy);
        EXPECT_FALSE(second.Copy().has_value());
    }
    {
        TRecoveryClaim again(copy);
        ASSERT_TRUE(again.Copy().has_value());
        again.Discard();
        EXPECT_FALSE(again.Copy().has_value());
    }
    EXPECT_FALSE(QFileInfo::exists(copy.Folder));
    TRecoveryClaim late(copy);
    EXPECT_FALSE(late.Copy().has_value());
    EXPECT_TRUE(ListRecoveryCopies(parent).empty());
}

// The offer names what the copy holds, and the file the work belongs to.
TEST(RecoveryCopy, OfferNamesWhatTheCopyHolds)
{
    TTempFolder folder;
    const QString parent = folder.filePath(QStringLiteral("Recovery"));
    const struct
    {
        const char *name;
        bool data;
        bool desktop;
        bool notes;
        const char *contents;
    } cases[] = {
        {"data", true, false, false, "the data"},
        {"data, notes without a desktop", true, false, true, "the data"},
        {"data and desktop", true, true, false, "the data and the desktop"},
        {"everything", true, true, true, "the data, the desktop and the notes"},
        {"desktop", false, true, false, "the desktop"},
        {"desktop and notes", false, true, true, "the desktop and the notes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRecoveryCopy copy;
        copy.Folder = MakeRecoveryCopyFolder(parent);
        copy.HasNotes = c.notes;
        if (c.data)
            putFile(copy.DataCopy(), "data");
        if (c.desktop)
            putFile(copy.DesktopCopy(), "desktop");
        EXPECT_EQ(copy.Contents(), QLatin1String(c.contents));
        DiscardRecoveryCopy(copy.Folder);
    }
    TRecoveryCopy named;
    EXPECT_EQ(named.WorkName(), QStringLiteral("a new data file"));
    named.DesktopFile = QStringLiteral("/home/ann/work.vdk");
    EXPECT_EQ(named.WorkName(), QStringLiteral("\"/home/ann/work.vdk\""));
    named.DataFile = QStringLiteral("/home/ann/ants.vex");
    EXPECT_EQ(named.WorkName(), QStringLiteral("\"/home/ann/ants.vex\""));
}

// The offer says what was unsaved, as the manifest records it; data the copy
// holds unchanged are named so. A manifest that records nothing unsaved was
// written for the windows.
TEST(RecoveryCopy, OfferSaysWhatWasUnsaved)
{
    TTempFolder folder;
    const QString parent = folder.filePath(QStringLiteral("Recovery"));
    const struct
    {
        const char *name;
        bool data;
        bool windows;
        bool notes;
        bool dataCopy;
        const char *unsaved;
    } cases[] = {
        {"data", true, false, false, true, "the data were unsaved"},
        {"desktop", false, true, false, true, "the desktop was unsaved, the data were unchanged"},
        {"notes", false, false, true, true, "the notes were unsaved, the data were unchanged"},
        {"desktop and notes", false, true, true, true, "the desktop and the notes were unsaved, the data were unchanged"},
        {"desktop, no data copy", false, true, false, false, "the desktop was unsaved"},
        {"everything", true, true, true, true, "the data, the desktop and the notes were unsaved"},
        {"nothing recorded", false, false, false, true, "the desktop was unsaved, the data were unchanged"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRecoveryCopy copy;
        copy.Folder = MakeRecoveryCopyFolder(parent);
        copy.DataModified = c.data;
        copy.WindowsModified = c.windows;
        copy.NotesModified = c.notes;
        if (c.dataCopy)
            putFile(copy.DataCopy(), "data");
        putFile(copy.DesktopCopy(), "desktop");
        WriteRecoveryManifest(copy);
        const std::optional<TRecoveryCopy> read = ReadRecoveryCopy(copy.Folder);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Unsaved(), QLatin1String(c.unsaved));
        DiscardRecoveryCopy(copy.Folder);
    }
}

// A link in place of a copy is no copy: the restore would read another file.
TEST(RecoveryCopy, LinksInPlaceOfTheCopiesAreNoCopies)
{
    TTempFolder folder;
    const QString parent = folder.filePath(QStringLiteral("Recovery"));
    const QString where = MakeRecoveryCopyFolder(parent);
    const QString elsewhere = folder.writeFile(QStringLiteral("elsewhere.vex"), "data");
    ASSERT_TRUE(QFile::link(elsewhere, QDir(where).filePath(QStringLiteral("data.vex"))));
    WriteRecoveryManifest(sampleCopy(where));
    EXPECT_FALSE(ReadRecoveryCopy(where).has_value());
    EXPECT_TRUE(ListRecoveryCopies(parent).empty());
    DiscardRecoveryCopy(where);
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
}
