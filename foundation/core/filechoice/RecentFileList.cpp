/*
 * Keeps recent paths with one QAction each and mirrors them to a menu and a settings store. The
 * vector of entries is the master copy: AddFile and GetFileOfAction change it first, then rebuild
 * the menu from it, then save. Clear and DeleteEntry change only the entries, so their callers
 * must update the menu and the store. Loading fills the list only when both store and menu are
 * set, whichever comes first. The menu is not owned and must stay valid while it is set here.
 */
#include "filechoice/RecentFileList.h"

#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "storage/FileRoutines.h"
#include "base/VexExceptions.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

QString ShortenFileName(const QString &path, int MaxLength)
{
    // The same shortening as every other path the program shows.
    return ShortenPath(path, MaxLength);
}

TRecentFileList2::TRecentFileList2(QObject *parent)
    : QObject(parent)
{
}

TRecentFileList2::~TRecentFileList2()
{
    // The actions have no parent object, so the list has to delete them itself.
    for (Entry &entry : m_entries)
        delete entry.Action;
    m_entries.clear();
}

void TRecentFileList2::SetIniFileName(const QString &name, int mode)
{
    m_iniFileName = name;
    // A new store is not read here; the present entries stay until the next load.
    m_store = name.isEmpty() ? nullptr : std::make_unique<TDRVIniFile>(name, mode);
}

void TRecentFileList2::SetReopenMenu(TRecentMenuHost *menu)
{
    m_menu = menu;
    // Must be counted before the list adds its own items, because RebuildMenu removes everything
    // from this index on.
    m_baseItemCount = menu ? menu->ItemCount() : 0;
    // Whatever order the owner sets the store, the menu and the maximum in,
    // the menu shows the stored list once both are there.
    if (m_menu && m_store)
        LoadFromRegistry();
}

void TRecentFileList2::UpdateActions()
{
    if (!OnUpdate)
        return;
    for (const Entry &entry : m_entries)
        OnUpdate(entry.Action);
}

void TRecentFileList2::SetMaxRecFiles(int value)
{
    m_maxRecFiles = value;
    // Loading needs the menu; without it the load would give an empty list and
    // the save would erase the stored one.
    if (!m_menu || !m_store)
        return;
    // The load stops at the new maximum and the save erases the rest: with 8 stored files and a
    // value of 5, "File6" to "File8" are gone. Entries in memory are replaced by the stored ones.
    LoadFromRegistry();
    SaveToRegistry();
}

QString TRecentFileList2::File(int index) const
{
    return index >= 0 && index < Count() ? m_entries[size_t(index)].Path : QString();
}

QAction *TRecentFileList2::Action(int index) const
{
    return index >= 0 && index < Count() ? m_entries[size_t(index)].Action : nullptr;
}

QStringList TRecentFileList2::Files() const
{
    QStringList files;
    for (const Entry &entry : m_entries)
        files << entry.Path;
    return files;
}

void TRecentFileList2::Loaded()
{
    if (m_store)
        LoadFromRegistry();
}

void TRecentFileList2::ReleaseAction(QAction *action)
{
    if (!action)
        return;
    // A deferred deletion leaves the action alive for a while; once disconnected, it can no longer
    // reach OnExecute.
    action->disconnect(this);
    // An entry may be removed from inside its own action's triggered signal
    // (GetFileOfAction), so the action is deleted once that has returned.
    if (QCoreApplication::instance())
        action->deleteLater();
    else
        delete action;
}

void TRecentFileList2::Clear()
{
    for (Entry &entry : m_entries)
        ReleaseAction(entry.Action);
    m_entries.clear();
}

void TRecentFileList2::LoadFromRegistry()
{
    // Comes before the check, so without a store or a menu the list ends up empty.
    Clear();
    if (!m_store || !m_menu)
        return;
    const QString section = SettingsNames::RecentFilesSection;
    // A damaged count loses the list, not the program; a huge one reads no
    // more entries than the list keeps.
    const int count =
        std::min(m_store->ReadBoundedInteger(section, QLatin1String(RecentFilesNumKey), 0, 0), m_maxRecFiles);
    // An empty value is skipped but still uses up one of the count: with Num 3 and "File2" empty,
    // two entries remain.
    for (int i = 1; i <= count; ++i) {
        const QString path =
            m_store->ReadString(section, QLatin1String(RecentFilesFilePrefix) + QString::number(i), QString());
        if (!path.isEmpty())
            m_entries.push_back(Entry{path, nullptr});
    }
    // Actions are made after such gaps have closed, so the caption numbers follow the list
    // position: "File3" is then shown as 2.
    for (int i = 0; i < Count(); ++i)
        m_entries[size_t(i)].Action = CreateEntryAction(i, m_entries[size_t(i)].Path);
    RebuildMenu();
}

void TRecentFileList2::SaveToRegistry()
{
    if (!m_store)
        return;
    const QString section = SettingsNames::RecentFilesSection;
    // Removes the values of a longer earlier list before the shorter one is written.
    m_store->EraseSection(section);
    m_store->WriteInteger(section, QLatin1String(RecentFilesNumKey), Count());
    for (int i = 0; i < Count(); ++i)
        m_store->WriteString(section, QLatin1String(RecentFilesFilePrefix) + QString::number(i + 1),
                             m_entries[size_t(i)].Path);
}

QString TRecentFileList2::EntryCaption(int index, const QString &path) const
{
    // A "&" in a path would otherwise mark a mnemonic.
    QString shown = ShortenFileName(path, m_maxNameLength);
    shown.replace(u'&', QStringLiteral("&&"));
    // The single "&" makes the first digit the mnemonic: index 0 with "/a/R&D.txt" gives "&1
    // /a/R&&D.txt". The tenth entry, "&10", shares its mnemonic with the first.
    return u'&' + QString::number(index + 1) + u' ' + shown;
}

QAction *TRecentFileList2::CreateEntryAction(int index, const QString &path)
{
    auto *action = new QAction(EntryCaption(index, path));
    // OnExecute is looked up when the action is triggered, so it may be set after the entries are
    // made.
    connect(action, &QAction::triggered, this, [this, action] {
        if (OnExecute)
            OnExecute(action);
    });
    return action;
}

void TRecentFileList2::MoveToTop(const QString &path)
{
    // Paths are compared exactly as given, so another spelling or letter case of the same file
    // becomes a separate entry.
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&path](const Entry &e) { return e.Path == path; });
    if (found == m_entries.end()) {
        m_entries.insert(m_entries.begin(), Entry{path, CreateEntryAction(0, path)});
    } else {
        // Copied first because erasing invalidates found; the entry keeps its existing action.
        Entry moved = *found;
        m_entries.erase(found);
        m_entries.insert(m_entries.begin(), moved);
    }
    for (int i = 0; i < Count(); ++i) {
        QAction *action = m_entries[size_t(i)].Action;
        const QString old = action->text();
        const qsizetype blank = old.indexOf(u' ');
        // Only the number is replaced, up to the first blank: "&3 /a/b c.txt" becomes "&1 /a/b
        // c.txt", as later blanks belong to the path. The path part is not shortened again, so a
        // changed name length does not affect it.
        action->setText(u'&' + QString::number(i + 1) + u' ' + old.mid(blank + 1));
    }
    // A call adds at most one entry, so one removal keeps a list within its maximum.
    if (Count() > m_maxRecFiles)
        DeleteEntry(Count() - 1);
}

void TRecentFileList2::RebuildMenu()
{
    if (!m_menu || m_maxRecFiles <= 0)
        return;
    // An emptied list also takes its separator away.
    m_menu->RemoveItemsFrom(m_baseItemCount);
    if (m_entries.empty())
        return;
    // A separator is needed only when there are items above to divide from.
    if (m_baseItemCount > 0)
        m_menu->AddSeparator();
    for (const Entry &entry : m_entries)
        m_menu->AddAction(entry.Action);
}

void TRecentFileList2::AddFile(const QString &path)
{
    if (!m_menu || m_maxRecFiles <= 0)
        return;
    MoveToTop(path);
    RebuildMenu();
    SaveToRegistry();
}

QString TRecentFileList2::GetFileOfAction(const QAction *action)
{
    for (int i = 0; i < Count(); ++i) {
        if (m_entries[size_t(i)].Action != action)
            continue;
        // Copied because DeleteEntry destroys the entry, while the caller still gets the path. The
        // loop ends here, so the shifted indexes are not used.
        const QString path = m_entries[size_t(i)].Path;
        if (!QFileInfo::exists(path)) {
            DeleteEntry(i);
            RebuildMenu();
            SaveToRegistry();
        }
        return path;
    }
    return {};
}

void TRecentFileList2::DeleteEntry(int index)
{
    if (index < 0 || index >= Count())
        return;
    // The action must be released before the erase, which drops the list's only pointer to it.
    ReleaseAction(m_entries[size_t(index)].Action);
    m_entries.erase(m_entries.begin() + index);
}
