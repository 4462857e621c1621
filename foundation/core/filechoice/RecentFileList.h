#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class TDRVIniFile;

// The menu under which the recent files appear, as the list sees it. The
// widget library binds it to a QMenu (RecentFileMenu.h); tests use a plain
// stand-in.
class TRecentMenuHost
{
public:
    virtual ~TRecentMenuHost() = default;
    virtual int ItemCount() const = 0;
    // Removes (without deleting the list's actions) every item from index on.
    virtual void RemoveItemsFrom(int index) = 0;
    virtual void AddSeparator() = 0;
    virtual void AddAction(QAction *action) = 0;
};

// Value names of the stored list in section "RecentFiles".
inline constexpr char RecentFilesNumKey[] = "Num";
inline constexpr char RecentFilesFilePrefix[] = "File";

// Shortens a path for a menu caption to at most MaxLength characters where
// possible: its leading folders are replaced one by one by ".../", then the
// drive (a "X:" prefix) and the folder part go; the file name is cut at its
// first dot, the last extension kept, once shortening starts.
QString ShortenFileName(const QString &path, int MaxLength);

// The recently used files of the File menu: one action per file, newest
// first, shown as numbered items under the reopen menu and kept in section
// "RecentFiles" of the settings store: "Num", then "File1", "File2", ...
class TRecentFileList2 : public QObject
{
    Q_OBJECT
public:
    explicit TRecentFileList2(QObject *parent = nullptr);
    ~TRecentFileList2() override;

    // The settings store is opened on this name (a key path in registry mode,
    // the default, or an INI file's path).
    void SetIniFileName(const QString &name, int mode = 1);
    QString IniFileName() const { return m_iniFileName; }

    // Stores the menu and remembers its item count; items from there on
    // belong to the list. Not owned. When the store is already named, the
    // stored list is loaded into the new menu.
    void SetReopenMenu(TRecentMenuHost *menu);
    TRecentMenuHost *ReopenMenu() const { return m_menu; }
    int BaseItemCount() const { return m_baseItemCount; }

    // Given to every entry's action: triggered runs OnExecute; the menu's
    // update (UpdateActions, before it is shown) runs OnUpdate.
    std::function<void(QAction *)> OnExecute;
    std::function<void(QAction *)> OnUpdate;
    void UpdateActions();

    int MaxRecFiles() const { return m_maxRecFiles; }
    // Stores the value, then reloads and saves the list so that a smaller
    // maximum cuts the stored list to its newest entries. Without a menu the
    // list is neither loaded nor saved, so the stored list stays as it is.
    void SetMaxRecFiles(int value);
    int MaxNameLength() const { return m_maxNameLength; }
    void SetMaxNameLength(int value) { m_maxNameLength = value; }

    int Count() const { return int(m_entries.size()); }
    QString File(int index) const;
    QAction *Action(int index) const;
    QStringList Files() const;

    // After the owner is set up: LoadFromRegistry when the store is named.
    void Loaded();
    void Clear();
    void LoadFromRegistry();
    void SaveToRegistry();
    // Moves path to the top (a new path is inserted, the oldest dropped when
    // the list is full), rebuilds the menu and saves; only with a menu and a
    // maximum above 0.
    void AddFile(const QString &path);
    // The path of the entry whose action it is, empty when none. When that file
    // no longer exists the entry is removed, the menu rebuilt and the list
    // saved; the path is still returned.
    QString GetFileOfAction(const QAction *action);
    void DeleteEntry(int index);

private:
    struct Entry
    {
        QString Path;
        QAction *Action = nullptr; // owned; released with deleteLater
    };

    QAction *CreateEntryAction(int index, const QString &path);
    QString EntryCaption(int index, const QString &path) const;
    void ReleaseAction(QAction *action);
    void MoveToTop(const QString &path);
    void RebuildMenu();

    QString m_iniFileName;
    std::unique_ptr<TDRVIniFile> m_store;
    TRecentMenuHost *m_menu = nullptr;
    int m_baseItemCount = 0;
    int m_maxRecFiles = 5;
    int m_maxNameLength = 60;
    std::vector<Entry> m_entries;
};
