#pragma once

#include <QString>
#include <QStringList>

class TDRVIniFile;

// The logic of the open and save dialogs that needs no window: filters in the
// program's "Text|*.ext|..." form, the extension that goes with a filter, and
// the list of recently used folders.

inline constexpr char FileDialogDefaultKey[] = "Software\\Dravikon";
inline constexpr char RecentDirSection[] = "RecentDir";
inline constexpr char RecentDirValuePrefix[] = "File";
inline constexpr char FileDlgLastTypeKey[] = "FileDlgLastType";
inline constexpr int MaxRecentFolders = 10;

// "Data files (*.vex)|*.vex|All files (*.*)|*.*" -> the name filters of a Qt
// file dialog: "Data files (*.vex)", "All files (*.*)"; a description without
// its patterns in brackets gets them appended ("Text|*.a;*.b" -> "Text (*.a *.b)").
QStringList ConvertFilter(const QString &filter);

// One lower-case extension with its dot per filter: the pattern's first
// character dropped and the rest cut at the first ";" ("*.TXT;*.csv" -> ".txt").
QStringList ParseFilterExtensions(const QString &filter);

// The default extension (without the dot) for the 1-based filter index; empty
// when the index is outside the list or the filter has no single extension
// ("*.*").
QString DefaultExtForIndex(const QStringList &extensions, int filterIndex);

// The typed file name after the user switched to a filter with extension
// filterExt (with its dot): when the name's lower-case extension differs and
// the name is not an existing folder, the extension is replaced (added when
// the name has none). A wildcard filter ("*.*") leaves the name as it is.
QString FileNameForFilter(const QString &typedName, const QString &filterExt);

// A save dialog refuses a file that exists and is read-only: one this user
// cannot write, or one whose owner has no write permission (the platform's
// read-only mark, which the superuser's dialog honours too). The rule of
// the safe save (IsReadOnlyTarget): a symbolic link is replaced, so only a
// regular file at the name itself counts.
bool IsReadOnlyFile(const QString &path);
// The save dialog's refusal of the read-only file path.
QString ReadOnlyFileMessage(const QString &path);

// The recently used folders: at most 10, newest first, each once, kept in
// section "RecentDir" of a settings store as "File1", "File2", ...
class TRecentFolders
{
public:
    // Reads "File1", "File2", ... up to the first empty value; folders that no
    // longer exist are skipped.
    void Load(const TDRVIniFile &store);
    // Erases the section and writes the list in order.
    void Save(TDRVIniFile &store) const;
    // An existing folder goes to the top (moved when already listed); the
    // oldest beyond 10 is dropped. False (and no change) for a folder that
    // does not exist.
    bool Add(const QString &folder);

    const QStringList &Folders() const { return m_folders; }
    int Count() const { return int(m_folders.size()); }

private:
    QStringList m_folders;
};
