/*
 * Converts the program's "|"-separated filter text for a Qt dialog, derives file extensions from
 * it, and keeps a list of recent folders. ConvertFilter and ParseFilterExtensions split the text
 * through the same pairing step, so entry i of one result belongs to entry i of the other;
 * DefaultExtForIndex then takes that extension list with an index counted from 1. TRecentFolders
 * holds cleaned paths in memory, and the store changes only when Save is called.
 */
#include "filechoice/FileDialogSupport.h"

#include "settings/DRVIniFile.h"
#include "storage/FileStream.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The filter text as description and pattern pairs.
QList<QPair<QString, QString>> FilterPairs(const QString &filter)
{
    QList<QPair<QString, QString>> pairs;
    const QStringList parts = filter.split(u'|');
    // A last part without a partner is dropped: "A|*.a|B" gives one pair. Empty text splits into a
    // single empty part and so gives none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        pairs << qMakePair(parts[i], parts[i + 1]);
    return pairs;
}

bool HasWildcard(const QString &ext)
{
    return ext.contains(u'*') || ext.contains(u'?');
}

// Gives a folder one spelling, so that plain string comparison finds duplicates: "/a/b/../c/" and
// "/a/c" both become "/a/c". Symbolic links are not resolved, so a link and its target stay two
// entries.
QString NormalFolder(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

QStringList ConvertFilter(const QString &filter)
{
    QStringList result;
    for (const auto &[description, pattern] : FilterPairs(filter)) {
        QStringList patterns = pattern.split(u';', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        const QString joined = patterns.join(u' ');
        const QString text = description.trimmed();
        // Qt reads the patterns from the last bracketed group of the name.
        if (text.endsWith(u'(' + joined + u')'))
            result << text;
        else
            result << text + QStringLiteral(" (") + joined + u')';
    }
    return result;
}

QStringList ParseFilterExtensions(const QString &filter)
{
    QStringList extensions;
    for (const auto &pair : FilterPairs(filter)) {
        // "*.*" becomes ".*" here; the star that remains is what HasWildcard later finds.
        QString ext = pair.second.mid(1);
        const qsizetype semicolon = ext.indexOf(u';');
        if (semicolon >= 0)
            ext.truncate(semicolon);
        extensions << ext.toLower();
    }
    return extensions;
}

QString DefaultExtForIndex(const QStringList &extensions, int filterIndex)
{
    if (filterIndex < 1 || filterIndex > extensions.size())
        return {};
    const QString ext = extensions[filterIndex - 1];
    if (HasWildcard(ext))
        return {};
    return ext.startsWith(u'.') ? ext.mid(1) : ext;
}

QString FileNameForFilter(const QString &typedName, const QString &filterExt)
{
    // "All files" has no extension to give; replacing with ".*" would make a
    // name no one wants.
    if (typedName.isEmpty() || filterExt.isEmpty() || HasWildcard(filterExt))
        return typedName;
    if (QFileInfo(typedName).isDir())
        return typedName;
    const qsizetype slash = typedName.lastIndexOf(u'/');
    const qsizetype dot = typedName.lastIndexOf(u'.');
    // A dot counts only after the name's first character. In "/a/.rc" slash is 2 and dot is 3, so
    // 3 > 3 fails and the name has no extension; a dot in a folder name fails too. Without a
    // slash, -1 + 1 makes the limit 0.
    const bool hasExt = dot > slash + 1;
    const QString current = hasExt ? typedName.mid(dot).toLower() : QString();
    if (current == filterExt.toLower())
        return typedName;
    return (hasExt ? typedName.left(dot) : typedName) + filterExt;
}

bool IsReadOnlyFile(const QString &path)
{
    return IsReadOnlyTarget(path);
}

QString ReadOnlyFileMessage(const QString &path)
{
    return QStringLiteral("%1\nThis file is read-only.\nTry again with a different file name.")
        .arg(QDir::toNativeSeparators(path));
}

void TRecentFolders::Load(const TDRVIniFile &store)
{
    m_folders.clear();
    const QString section = QLatin1String(RecentDirSection);
    // The limit is on folders kept, not on numbers read, so a skipped or repeated folder takes no
    // place and "File11" may still be read.
    for (int i = 1; m_folders.size() < MaxRecentFolders; ++i) {
        const QString folder =
            store.ReadString(section, QLatin1String(RecentDirValuePrefix) + QString::number(i), QString());
        if (folder.isEmpty())
            break;
        if (!QFileInfo(folder).isDir())
            continue;
        const QString normal = NormalFolder(folder);
        if (!m_folders.contains(normal))
            m_folders << normal;
    }
}

void TRecentFolders::Save(TDRVIniFile &store) const
{
    const QString section = QLatin1String(RecentDirSection);
    // Without this, a shorter list would leave higher-numbered values behind, and Load would read
    // on into them.
    store.EraseSection(section);
    for (qsizetype i = 0; i < m_folders.size(); ++i)
        store.WriteString(section, QLatin1String(RecentDirValuePrefix) + QString::number(i + 1), m_folders[i]);
}

bool TRecentFolders::Add(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QString normal = NormalFolder(folder);
    // Removing before prepending keeps each folder listed once and moves a known one to the top.
    m_folders.removeAll(normal);
    m_folders.prepend(normal);
    while (m_folders.size() > MaxRecentFolders)
        m_folders.removeLast();
    return true;
}
