/*
 * Checks the recent file list together with the two places it keeps in step: the settings file and
 * the reopen menu. A fake menu records the items the list puts into it, and the fixture supplies
 * real files and a store in a temporary folder. The tests add, trigger and drop entries, then
 * compare the list's own files with the stored ones and with the menu's captions or item count.
 * Several of them turn on the order in which store, menu and maximum are set. Shortening of long
 * names is tested apart, as it needs neither list nor store.
 */
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "filechoice/RecentFileList.h"

#include "TempFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <set>

#include <gtest/gtest.h>

namespace {

// A menu as a list of items: the captions of the owner's own items, "-" for
// a separator, the list's actions.
class TFakeMenu : public TRecentMenuHost
{
public:
    // The owner's items take the first places as null pointers, so that indices count them as in a
    // real menu.
    explicit TFakeMenu(QStringList own = {}) : m_own(std::move(own)) { m_items.resize(m_own.size()); }

    int ItemCount() const override { return int(m_items.size()); }
    // The smaller of the two sizes is taken because resize with an index past the end would add
    // null items instead of removing any.
    void RemoveItemsFrom(int index) override { m_items.resize(size_t(std::min(index, ItemCount()))); }
    void AddSeparator() override { m_items.push_back(nullptr); m_separators.insert(ItemCount() - 1); }
    void AddAction(QAction *action) override { m_items.push_back(action); }

    // Captions of everything shown, own items by their name.
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < ItemCount(); ++i) {
            // A null pointer stands for an own item as well as for a separator; only the position
            // tells them apart.
            if (i < m_own.size())
                captions << m_own[i];
            else
                captions << (m_items[size_t(i)] ? m_items[size_t(i)]->text() : QStringLiteral("-"));
        }
        return captions;
    }

private:
    QStringList m_own;
    // Own items and separators are null; the other pointers are the list's actions, which the menu
    // does not delete.
    std::vector<QAction *> m_items;
    std::set<int> m_separators;
};

class RecentFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Six files are one more than the default maximum of MakeList, enough to push the oldest
        // out.
        for (int i = 1; i <= 6; ++i)
            files << folder.writeFile(QStringLiteral("f%1.vex").arg(i), "x");
    }

    // A list on the fixture's store, set up in the frame's order.
    std::unique_ptr<TRecentFileList2> MakeList(TFakeMenu &menu, int max = 5)
    {
        auto list = std::make_unique<TRecentFileList2>();
        list->SetIniFileName(storeFile(), TDRVIniFile::IniFileMode);
        list->SetReopenMenu(&menu);
        list->SetMaxRecFiles(max);
        // Long enough for the full paths in the temporary folder, since Caption expects them
        // unshortened.
        list->SetMaxNameLength(200);
        return list;
    }

    QString storeFile() const { return folder.filePath(QStringLiteral("settings.conf")); }

    // Opens a store of its own on the file, so the result shows what the list has written and not
    // what it holds in memory.
    QStringList StoredList() const
    {
        TDRVIniFile store(storeFile(), TDRVIniFile::IniFileMode);
        const QString section = SettingsNames::RecentFilesSection;
        QStringList list;
        // A missing count gives -1 and so an empty result. A missing entry within the count shows
        // up as "?", which matches no path of the fixture.
        const int n = store.ReadInteger(section, QStringLiteral("Num"), -1);
        for (int i = 1; i <= n; ++i)
            list << store.ReadString(section, QStringLiteral("File%1").arg(i), QStringLiteral("?"));
        return list;
    }

    // In a Qt menu the ampersand makes the digit after it the item's mnemonic key.
    static QString Caption(int n, const QString &path) { return QStringLiteral("&%1 %2").arg(n).arg(path); }

    TTempFolder folder;
    QStringList files;
};

} // namespace

TEST(RecentFileNames, ShortenedByLeadingFolders)
{
    struct Case
    {
        const char *name;
        QString path;
        int max;
        QString expected;
    };
    // The limit is not strict: site.vex stays whole at 3, though it has 8 characters. At 10 even
    // /.../site.vex with its 13 is too long, so the folder part goes altogether. With a drive,
    // C:/.../site.vex has 15 characters and fits 20 but not 13, where .../site.vex with 12
    // remains. A name with two dots loses its middle: /.../my.vex has 11 characters against a
    // limit of 12.
    const Case cases[] = {
        {"fits", QStringLiteral("/Data/site.vex"), 60, QStringLiteral("/Data/site.vex")},
        {"no folder", QStringLiteral("site.vex"), 3, QStringLiteral("site.vex")},
        // Each step replaces one leading folder: 34 -> 33 -> 24 -> 19 characters.
        {"folders go one by one", QStringLiteral("/Data/Projects/2020/Field/site.vex"), 20,
         QStringLiteral("/.../Field/site.vex")},
        {"then the rest of the folder part", QStringLiteral("/Data/Projects/2020/Field/site.vex"), 10,
         QStringLiteral("site.vex")},
        // The drive stays while the folders shrink: 36 -> 35 -> 26 -> 21 -> 15.
        {"drive kept", QStringLiteral("C:/Data/Projects/2020/Field/site.vex"), 20,
         QStringLiteral("C:/.../site.vex")},
        {"drive dropped last", QStringLiteral("C:/Data/Projects/2020/Field/site.vex"), 13,
         QStringLiteral(".../site.vex")},
        {"name cut at its first dot", QStringLiteral("/a/b/c/my.data.vex"), 12, QStringLiteral("/.../my.vex")},
        // The worked example, in its own separators: 36 -> 35 -> 26 -> 21 -> 15
        // characters; the drive and the name stay.
        {"worked example", QStringLiteral("C:\\Data\\Projects\\2020\\Field\\site.vex"), 20,
         QStringLiteral("C:\\...\\site.vex")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortenFileName(c.path, c.max), c.expected);
    }
}

TEST_F(RecentFiles, SixthFileGoesFirstAndOldestIsDropped)
{
    TFakeMenu menu({QStringLiteral("Open"), QStringLiteral("Save")});
    auto list = MakeList(menu);
    for (int i = 0; i < 5; ++i)
        list->AddFile(files[i]);
    ASSERT_EQ(list->Count(), 5);
    list->AddFile(files[5]);
    EXPECT_EQ(list->Files(), (QStringList{files[5], files[4], files[3], files[2], files[1]}));
    EXPECT_EQ(StoredList(), list->Files());
    // A separator divides the owner's two items from the list's, so the entries start at index 3.
    EXPECT_EQ(menu.Captions(),
              (QStringList{QStringLiteral("Open"), QStringLiteral("Save"), QStringLiteral("-"), Caption(1, files[5]),
                           Caption(2, files[4]), Caption(3, files[3]), Caption(4, files[2]), Caption(5, files[1])}));

    // A known file moves to the top without a duplicate; all renumbered.
    list->AddFile(files[2]);
    // The file moves up from fourth place; those that stood above it slip down by one and the last
    // keeps its place.
    EXPECT_EQ(list->Files(), (QStringList{files[2], files[5], files[4], files[3], files[1]}));
    EXPECT_EQ(menu.Captions().mid(3), (QStringList{Caption(1, files[2]), Caption(2, files[5]), Caption(3, files[4]),
                                                   Caption(4, files[3]), Caption(5, files[1])}));
    EXPECT_EQ(StoredList(), list->Files());

    // A second list on the same store reads the same entries.
    TFakeMenu otherMenu;
    auto other = MakeList(otherMenu);
    EXPECT_EQ(other->Files(), list->Files());
    // This menu has no items of its own, so no separator comes before the first entry.
    EXPECT_EQ(otherMenu.Captions().first(), Caption(1, files[2]));
}

TEST_F(RecentFiles, ExecutingAMissingFileRemovesItsEntry)
{
    TFakeMenu menu;
    auto list = MakeList(menu);
    for (int i = 0; i < 3; ++i)
        list->AddFile(files[i]);
    QString executed;
    // The file is looked up while the handler runs, so the entry must still be in the list at that
    // moment, even if its file is gone.
    list->OnExecute = [&](QAction *action) { executed = list->GetFileOfAction(action); };

    // Entry 0 is the file added last. It exists, so triggering it leaves the list as it was.
    list->Action(0)->trigger();
    EXPECT_EQ(executed, files[2]);
    EXPECT_EQ(list->Count(), 3);

    QFile::remove(files[1]);
    // The handler is still called with the missing file's name; the entry has gone from list,
    // store and menu once trigger returns.
    list->Action(1)->trigger();
    EXPECT_EQ(executed, files[1]);
    EXPECT_EQ(list->Files(), (QStringList{files[2], files[0]}));
    EXPECT_EQ(StoredList(), list->Files());
    EXPECT_EQ(menu.ItemCount(), 2);
    EXPECT_TRUE(list->GetFileOfAction(nullptr).isEmpty());
    // No event loop runs in this test, so pending deleteLater calls are carried out here, while
    // list and menu still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(RecentFiles, LoweringTheMaximumKeepsTheNewest)
{
    TFakeMenu menu;
    auto list = MakeList(menu);
    for (int i = 0; i < 5; ++i)
        list->AddFile(files[i]);
    // The new limit takes effect at once in list, store and menu, without waiting for the next
    // AddFile.
    list->SetMaxRecFiles(3);
    const QStringList newest{files[4], files[3], files[2]};
    EXPECT_EQ(list->Files(), newest);
    EXPECT_EQ(StoredList(), newest);
    EXPECT_EQ(menu.ItemCount(), 3);
}

TEST_F(RecentFiles, MaximumSetBeforeTheMenuKeepsTheStoredList)
{
    {
        TFakeMenu menu;
        // This list only fills the store and is gone at the end of the block, so what follows
        // depends on the file alone.
        auto list = MakeList(menu);
        for (int i = 0; i < 4; ++i)
            list->AddFile(files[i]);
    }
    const QStringList stored = StoredList();
    ASSERT_EQ(stored.size(), 4);

    // Another order of setting up: store, maximum, then menu.
    TRecentFileList2 list;
    list.SetIniFileName(storeFile(), TDRVIniFile::IniFileMode);
    list.Loaded();
    // No menu is set yet, and the four stored entries must survive this call: writing out a list
    // not yet filled would wipe them.
    list.SetMaxRecFiles(5);
    EXPECT_EQ(StoredList(), stored);
    TFakeMenu menu;
    // Once the menu is set the list holds the stored entries, in the same order.
    list.SetReopenMenu(&menu);
    EXPECT_EQ(list.Files(), stored);
    EXPECT_EQ(StoredList(), stored);

    // Without a menu nothing is added.
    TRecentFileList2 menuless;
    menuless.SetIniFileName(storeFile(), TDRVIniFile::IniFileMode);
    menuless.AddFile(files[5]);
    EXPECT_EQ(menuless.Count(), 0);
    // The refused file must not reach the store either.
    EXPECT_EQ(StoredList(), stored);
}

TEST_F(RecentFiles, DamagedCountLoadsNothingAndUpdateReachesEveryAction)
{
    {
        TDRVIniFile store(storeFile(), TDRVIniFile::IniFileMode);
        // The count is no number, so nothing is loaded, although File1 names an existing file.
        store.WriteString(SettingsNames::RecentFilesSection, QStringLiteral("Num"), QStringLiteral("lots"));
        store.WriteString(SettingsNames::RecentFilesSection, QStringLiteral("File1"), files[0]);
    }
    TFakeMenu menu;
    auto list = MakeList(menu);
    EXPECT_EQ(list->Count(), 0);
    // The damaged store does not block later additions.
    list->AddFile(files[0]);
    list->AddFile(files[1]);
    int updates = 0;
    list->OnUpdate = [&updates](QAction *) { ++updates; };
    list->UpdateActions();
    // One call for each of the two entries.
    EXPECT_EQ(updates, 2);
}
