/*
 * Checks the helpers behind the file dialogs: filter strings turned into Qt name filters and
 * default extensions, typed names fitted to a filter, the list of recent folders, and the refusal
 * of read-only targets. Most tests run a table of cases, with SCOPED_TRACE naming the one that
 * failed. Those that need real files or folders make them in a temporary folder of their own,
 * because the results depend on what exists on disk.
 */
#include "settings/DRVIniFile.h"
#include "filechoice/FileDialogSupport.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(FileDialogFilters, ConvertedToQtNameFilters)
{
    struct Case
    {
        const char *name;
        QString filter;
        QStringList expected;
    };
    // The string is read as pairs of description and pattern. A description that already shows its
    // pattern is taken as it stands; otherwise the pattern is appended in brackets with its
    // semicolons turned into spaces.
    const Case cases[] = {
        {"descriptions with their patterns",
         QStringLiteral("Data files (*.vex)|*.vex|Desktop files (*.vdk)|*.vdk|All files (*.*)|*.*"),
         {QStringLiteral("Data files (*.vex)"), QStringLiteral("Desktop files (*.vdk)"),
          QStringLiteral("All files (*.*)")}},
        {"patterns appended", QStringLiteral("Text|*.txt;*.csv"), {QStringLiteral("Text (*.txt *.csv)")}},
        {"odd trailing description ignored", QStringLiteral("A|*.a|B"), {QStringLiteral("A (*.a)")}},
        {"empty", QString(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertFilter(c.filter), c.expected);
    }
}

TEST(FileDialogFilters, ExtensionsPerFilterAndTheDefault)
{
    // Only the first pattern of a filter supplies its extension, in lower case: *.TXT;*.csv gives
    // .txt and the csv is dropped.
    const QStringList ext = ParseFilterExtensions(QStringLiteral("Text (*.TXT)|*.TXT;*.csv|Data|*.vex|All|*.*"));
    EXPECT_EQ(ext, (QStringList{QStringLiteral(".txt"), QStringLiteral(".vex"), QStringLiteral(".*")}));
    // Indices count from 1, so 0 and 4 lie outside the three filters. Index 3 is valid but holds
    // .*, which gives no default extension either.
    EXPECT_EQ(DefaultExtForIndex(ext, 1), QStringLiteral("txt"));
    EXPECT_EQ(DefaultExtForIndex(ext, 2), QStringLiteral("vex"));
    EXPECT_TRUE(DefaultExtForIndex(ext, 3).isEmpty());
    EXPECT_TRUE(DefaultExtForIndex(ext, 0).isEmpty());
    EXPECT_TRUE(DefaultExtForIndex(ext, 4).isEmpty());
}

TEST(FileDialogFilters, TypedNameFollowsTheChosenFilter)
{
    TTempFolder folder;
    // The folder's name looks like a file with an extension, so without a check of the disk it
    // would be turned into results.txt.
    QDir(folder.path()).mkdir(QStringLiteral("results.dat"));
    const QString existingFolder = folder.filePath(QStringLiteral("results.dat"));
    struct Case
    {
        const char *name;
        QString typed;
        QString ext;
        QString expected;
    };
    // An extension counts only after the last slash, and case is ignored when comparing: notes.TXT
    // already satisfies .txt and keeps its spelling.
    const Case cases[] = {
        {"extension replaced", QStringLiteral("/tmp/notes.dat"), QStringLiteral(".txt"), QStringLiteral("/tmp/notes.txt")},
        {"same extension in other case kept", QStringLiteral("notes.TXT"), QStringLiteral(".txt"), QStringLiteral("notes.TXT")},
        {"extension added", QStringLiteral("notes"), QStringLiteral(".txt"), QStringLiteral("notes.txt")},
        {"dot in a folder name is no extension", QStringLiteral("/a.b/notes"), QStringLiteral(".vex"), QStringLiteral("/a.b/notes.vex")},
        {"existing folder untouched", existingFolder, QStringLiteral(".txt"), existingFolder},
        {"all files leaves the name", QStringLiteral("notes.dat"), QStringLiteral(".*"), QStringLiteral("notes.dat")},
        {"nothing typed", QString(), QStringLiteral(".txt"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileNameForFilter(c.typed, c.ext), c.expected);
    }
}

TEST(FileDialogRecentFolders, ReadUpToFirstEmptyValueSkippingMissingFolders)
{
    TTempFolder folder;
    QDir root(folder.path());
    for (const char *name : {"a", "b", "d"})
        root.mkdir(QString::fromLatin1(name));
    TDRVIniFile store(folder.filePath(QStringLiteral("s.conf")), TDRVIniFile::IniFileMode);
    const QString section = QString::fromLatin1(RecentDirSection);
    store.WriteString(section, QStringLiteral("File1"), root.filePath(QStringLiteral("a")));
    // This folder is not created, so its entry is skipped and reading goes on to File3.
    store.WriteString(section, QStringLiteral("File2"), root.filePath(QStringLiteral("gone")));
    store.WriteString(section, QStringLiteral("File3"), root.filePath(QStringLiteral("b")));
    // The empty value ends the list: File5 is not loaded although its folder d exists.
    store.WriteString(section, QStringLiteral("File4"), QString());
    store.WriteString(section, QStringLiteral("File5"), root.filePath(QStringLiteral("d")));

    TRecentFolders recent;
    recent.Load(store);
    EXPECT_EQ(recent.Folders(), (QStringList{root.filePath(QStringLiteral("a")), root.filePath(QStringLiteral("b"))}));

    EXPECT_FALSE(recent.Add(root.filePath(QStringLiteral("gone"))));
    // The trailing slash does not make this another folder: b moves from second place to first and
    // the count stays at 2.
    EXPECT_TRUE(recent.Add(root.filePath(QStringLiteral("b")) + u'/'));
    EXPECT_EQ(recent.Folders().first(), root.filePath(QStringLiteral("b")));
    EXPECT_EQ(recent.Count(), 2);

    recent.Save(store);
    QStringList names;
    store.ReadSection(section, names);
    // Five keys were written above and two entries are saved, so the save must also clear the old
    // keys. Otherwise File5 would linger in the section.
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(store.ReadString(section, QStringLiteral("File2"), QString()), root.filePath(QStringLiteral("a")));

    // At most ten, the newest first.
    for (int i = 0; i < 12; ++i) {
        // With a and b already in the list, 14 folders compete for ten places.
        root.mkdir(QStringLiteral("n%1").arg(i));
        recent.Add(root.filePath(QStringLiteral("n%1").arg(i)));
    }
    EXPECT_EQ(recent.Count(), 10);
    EXPECT_EQ(recent.Folders().first(), root.filePath(QStringLiteral("n11")));
}

TEST(SaveDialogTarget, ReadOnlyFilesAreRefused)
{
    TTempFolder folder;
    const QString writable = folder.writeFile(QStringLiteral("open.vex"), "x");
    const QString locked = folder.writeFile(QStringLiteral("locked.vex"), "x");
    // No write bit for anyone: refused even when the tests run as the superuser.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    // A save replaces a link at the chosen name, not the file it names.
    const QString link = folder.filePath(QStringLiteral("link.vex"));
    // Must succeed before going on: a path that does not exist is not refused either, so the link
    // case below would pass without testing a link.
    ASSERT_TRUE(QFile::link(locked, link));
    struct Case
    {
        const char *name;
        QString path;
        bool refused;
    };
    // Only an existing file without write permission is refused. A new name, a folder and an empty
    // name all give false, so a false result does not mean that the path can be written.
    const Case cases[] = {
        {"writable file", writable, false},
        {"read-only file", locked, true},
        {"link to a read-only file", link, false},
        {"new file", folder.filePath(QStringLiteral("new.vex")), false},
        {"folder", folder.filePath(QStringLiteral("sub")), false},
        {"no name", QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsReadOnlyFile(c.path), c.refused);
    }
    // The message has to name the file; its other wording is left open.
    EXPECT_TRUE(ReadOnlyFileMessage(locked).contains(QStringLiteral("locked.vex")));
}
