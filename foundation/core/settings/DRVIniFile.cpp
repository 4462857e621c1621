/*
 * Keeps sections and named values in a QSettings object, on a file given by name or, in registry
 * mode, on one worked out from a key path. Before a value or section is touched, resolve turns
 * section and name into the full key as the store spells it, which makes lookups ignore case.
 * Typed reads fetch text through readText and convert it, and typed writes turn into WriteString.
 * Stores on the same file share QSettings' in-memory copy; UpdateFile forces pending changes to
 * disk and throws when that fails.
 */
#include "settings/DRVIniFile.h"

#include "values/NumberText.h"
#include "settings/SettingsFileFormat.h"
#include "base/VexExceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString &RegistryFolderOverride()
{
    static QString folder;
    return folder;
}

// Either slash separates and empty parts are dropped, so "\A//B\" gives A and B, and an empty path
// gives an empty list.
QStringList PathComponents(const QString &path)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    return path.split(separators, Qt::SkipEmptyParts);
}

struct TKeyLocation
{
    QString file;
    QString prefix;
};

// "Software\Maker\Product\Sub..." -> <folder>/Maker/Product.conf + "Sub/...".
TKeyLocation LocateKey(const QString &keyPath)
{
    QStringList parts = PathComponents(keyPath);
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    const QString root = TDRVIniFile::RegistryFolder();
    TKeyLocation location;
    if (parts.isEmpty()) {
        location.file = root + QStringLiteral("/Software.conf");
    } else if (parts.size() == 1) {
        // A lone maker part gets a file beside the folder of that name: "Software\Dravikon" is
        // Dravikon.conf, whereas the products' values lie in files inside Dravikon/.
        location.file = root + QLatin1Char('/') + parts.first() + QStringLiteral(".conf");
    } else {
        location.file = root + QLatin1Char('/') + parts[0] + QLatin1Char('/') + parts[1] + QStringLiteral(".conf");
        // "Software\Dravikon\Vexlor\Dialogs" gives Dravikon/Vexlor.conf with the prefix "Dialogs".
        // With just two parts the prefix stays empty and the key is the whole file.
        location.prefix = parts.mid(2).join(QLatin1Char('/'));
    }
    return location;
}

// The stored spelling in candidates that equals name ignoring case, or empty.
QString FindIgnoringCase(const QStringList &candidates, const QString &name)
{
    for (const QString &candidate : candidates)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    return {};
}

QString JoinKey(const QString &group, const QString &name)
{
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

// Lists direct children only. The group must be closed again, because callers pass full keys,
// which QSettings would otherwise take as relative to it.
QStringList ChildrenOf(QSettings &settings, const QString &group, bool groups)
{
    if (!group.isEmpty())
        settings.beginGroup(group);
    const QStringList result = groups ? settings.childGroups() : settings.childKeys();
    if (!group.isEmpty())
        settings.endGroup();
    return result;
}

// The text of a stored value.
QString ValueText(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<TForeignSettingsValue>())
        return value.value<TForeignSettingsValue>().Text;
    // A list comes only from QSettings' own INI reader, when it loaded the
    // file into the shared copy first.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

TDRVIniFile::TDRVIniFile(const QString &Name, int Mode)
    : m_mode(Mode)
    , m_name(Name)
{
    if (Mode == RegistryMode) {
        const TKeyLocation location = LocateKey(Name);
        m_file = location.file;
        m_prefix = location.prefix;
    } else {
        // Made absolute so that a later change of the working directory cannot send UpdateFile,
        // which opens the file anew, to another place.
        m_file = QFileInfo(Name).absoluteFilePath();
    }
    m_settings = std::make_unique<QSettings>(m_file, SettingsFileFormat());
}

TDRVIniFile::~TDRVIniFile() = default;

QString TDRVIniFile::RegistryFolder()
{
    const QString &folder = RegistryFolderOverride();
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Affects stores and key lookups made afterwards; an open store keeps the file its constructor
// worked out. An empty folder brings back the platform's configuration folder.
void TDRVIniFile::SetRegistryFolder(const QString &folder)
{
    RegistryFolderOverride() = folder;
}

QString TDRVIniFile::RegistryKeyFile(const QString &KeyPath)
{
    return LocateKey(KeyPath).file;
}

// Returns whether there was something to delete and, for a whole file, whether it is really gone.
// For a key inside a file, a failed write comes out as UpdateFile's exception instead.
bool TDRVIniFile::DeleteRegistryKey(const QString &KeyPath)
{
    const TKeyLocation location = LocateKey(KeyPath);
    if (!location.prefix.isEmpty()) {
        TDRVIniFile store(KeyPath, RegistryMode);
        // Asked before erasing, since afterwards the answer would be lost. The empty section
        // stands for the key itself, as resolve puts the prefix in front.
        const bool existed = store.SectionExists(QString());
        store.EraseSection(QString());
        store.UpdateFile();
        return existed;
    }
    // The whole file goes. The stores open on it share one in-memory copy,
    // which is emptied first, so that none of them writes its values back.
    bool existed = QFile::exists(location.file);
    {
        QSettings shared(location.file, SettingsFileFormat());
        // Values set by an open store but not yet written count as well, even when no file exists
        // so far.
        existed = existed || !shared.allKeys().isEmpty();
        shared.clear();
        shared.sync();
    }
    QFile::remove(location.file);
    return existed && !QFile::exists(location.file);
}

// Walks from the prefix through Section to Ident, replacing each part with its stored spelling.
// From the first miss on, parts are taken as given, so the result also serves as the key to
// create: with only "Dialogs" stored, "dialogs\New" gives "Dialogs/New" and exists is false. With
// prefix, Section and Ident all empty, the result is empty and counts as found.
QString TDRVIniFile::resolve(const QString &Section, const QString &Ident, bool *exists) const
{
    QString group;
    bool found = true;
    for (const QString &part : PathComponents(m_prefix) + PathComponents(Section)) {
        QString stored;
        if (found)
            stored = FindIgnoringCase(ChildrenOf(*m_settings, group, true), part);
        if (stored.isEmpty()) {
            found = false;
            stored = part;
        }
        group = JoinKey(group, stored);
    }
    if (!Ident.isEmpty()) {
        QString stored;
        if (found)
            stored = FindIgnoringCase(ChildrenOf(*m_settings, group, false), Ident);
        if (stored.isEmpty()) {
            found = false;
            stored = Ident;
        }
        group = JoinKey(group, stored);
    }
    if (exists)
        *exists = found;
    return group;
}

// Returns false only for a missing value and then leaves text alone. A stored empty text is a
// success, so ReadString gives back the empty text and not its Default.
bool TDRVIniFile::readText(const QString &Section, const QString &Ident, QString &text) const
{
    bool exists = false;
    const QString key = resolve(Section, Ident, &exists);
    if (!exists)
        return false;
    text = ValueText(m_settings->value(key));
    return true;
}

QString TDRVIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default) const
{
    QString text;
    return readText(Section, Ident, text) ? text : Default;
}

void TDRVIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    // Using the resolved key overwrites an entry whose name differs only in case, where the raw
    // name would add a second one.
    m_settings->setValue(resolve(Section, Ident, nullptr), Value);
}

int TDRVIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default) const
{
    QString text;
    if (!readText(Section, Ident, text))
        return Default;
    // Default covers only a missing value; text that is present goes to StrToInt whatever it
    // holds. ReadBoundedInteger is the reader that falls back on bad text.
    return StrToInt(text);
}

int TDRVIniFile::ReadBoundedInteger(const QString &Section, const QString &Ident, int Default, int Low,
                                    int High) const
{
    QString text;
    int number = 0;
    // Both bounds are allowed values. A number outside them is not clamped: with 1 to 10 and
    // Default 5, a stored 50 reads as 5.
    if (!readText(Section, Ident, text) || !TryStrToInt(text, number) || number < Low || number > High)
        return Default;
    return number;
}

void TDRVIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

bool TDRVIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) const
{
    QString text;
    if (!readText(Section, Ident, text))
        return Default;
    int number = 0;
    // Numbers come first, matching the "1" and "0" WriteBool stores; any other nonzero number is
    // true as well.
    if (TryStrToInt(text, number))
        return number != 0;
    // A hand-edited flag: the Boolean a word says; any other text is no
    // reason to stop the program, so the default stands.
    const QString word = text.trimmed();
    for (const char *yes : {"true", "yes", "on"})
        if (word.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    for (const char *no : {"false", "no", "off"})
        if (word.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    return Default;
}

void TDRVIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TDRVIniFile::ReadFont(const QString &Section, const QString &Ident, TDRVFont &Font) const
{
    const QString text = ReadString(Section, Ident, QString());
    if (text.isEmpty())
        return;
    // Name, size and colour are the first three fields; the rest is the style
    // set, whose own commas stay with it.
    const qsizetype c1 = text.indexOf(QLatin1Char(','));
    const qsizetype c2 = c1 < 0 ? -1 : text.indexOf(QLatin1Char(','), c1 + 1);
    const qsizetype c3 = c2 < 0 ? -1 : text.indexOf(QLatin1Char(','), c2 + 1);
    // A missing comma passes -1 down the chain, so this one test catches too few fields. In
    // "Arial,10,255," the commas are at 5, 8 and 12, which cuts out "Arial", "10" and "255".
    if (c3 < 0)
        throw EConvertError(QStringLiteral("Invalid font value: %1").arg(text));
    // Filled as a copy, so that a conversion that throws midway leaves the caller's font as it
    // was.
    TDRVFont font = Font;
    font.Name = text.left(c1);
    font.Size = StrToInt(text.mid(c1 + 1, c2 - c1 - 1));
    font.Color = StrToInt(text.mid(c2 + 1, c3 - c2 - 1));
    font.Style = FontStyleFromText(text.mid(c3 + 1));
    Font = font;
}

void TDRVIniFile::WriteFont(const QString &Section, const QString &Ident, const TDRVFont &Font)
{
    // The order must match ReadFont, and the style set must stay last because it may hold commas
    // itself.
    WriteString(Section, Ident,
                QStringLiteral("%1,%2,%3,%4")
                    .arg(Font.Name)
                    .arg(Font.Size)
                    .arg(Font.Color)
                    .arg(FontStyleToText(Font.Style)));
}

void TDRVIniFile::ReadSections(QStringList &List) const
{
    bool exists = false;
    const QString group = resolve(QString(), QString(), &exists);
    List = exists ? ChildrenOf(*m_settings, group, true) : QStringList();
}

void TDRVIniFile::ReadSection(const QString &Section, QStringList &List) const
{
    bool exists = false;
    const QString group = resolve(Section, QString(), &exists);
    List = exists ? ChildrenOf(*m_settings, group, false) : QStringList();
}

// Merges into List instead of replacing it, unlike ReadSection. With "Width=5" and "Top=1" in
// List, a section holding width 7 and an empty Top leaves just "width=7". A missing section
// changes nothing.
void TDRVIniFile::ReadSectionValues(const QString &Section, QStringList &List) const
{
    bool exists = false;
    const QString group = resolve(Section, QString(), &exists);
    if (!exists)
        return;
    // The names as stored, so each value is found without another search.
    for (const QString &name : ChildrenOf(*m_settings, group, false)) {
        const QString value = ValueText(m_settings->value(JoinKey(group, name)));
        qsizetype index = -1;
        for (qsizetype i = 0; i < List.size(); ++i) {
            const qsizetype eq = List[i].indexOf(QLatin1Char('='));
            // A line without "=" counts as a bare name and can be matched too.
            const QString lineName = eq < 0 ? List[i] : List[i].left(eq);
            if (lineName.compare(name, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        }
        if (value.isEmpty()) {
            if (index >= 0)
                List.removeAt(index);
        } else if (index >= 0) {
            List[index] = name + QLatin1Char('=') + value;
        } else {
            List.append(name + QLatin1Char('=') + value);
        }
    }
}

bool TDRVIniFile::ValueExists(const QString &Section, const QString &Ident) const
{
    bool exists = false;
    resolve(Section, Ident, &exists);
    return exists;
}

bool TDRVIniFile::SectionExists(const QString &Section) const
{
    bool exists = false;
    const QString group = resolve(Section, QString(), &exists);
    if (!exists)
        return false;
    // A named group was already found by resolve. The empty group is the whole file, which resolve
    // reports as found without looking, so there the presence of keys decides.
    if (!group.isEmpty())
        return true;
    return !m_settings->allKeys().isEmpty();
}

void TDRVIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    bool exists = false;
    const QString key = resolve(Section, Ident, &exists);
    if (exists)
        m_settings->remove(key);
}

void TDRVIniFile::EraseSection(const QString &Section)
{
    bool exists = false;
    const QString group = resolve(Section, QString(), &exists);
    if (!exists)
        return;
    // An empty group means the store covers the whole file; otherwise the group goes with its
    // values and subsections, and the rest of the file stays.
    if (group.isEmpty())
        m_settings->clear();
    else
        m_settings->remove(group);
}

void TDRVIniFile::UpdateFile()
{
    // QSettings keeps the first error it met for the life of the object, so
    // the write is judged by a fresh object on the same in-memory copy, whose
    // sync writes the pending changes. Only a failed write counts.
    QSettings writer(m_file, SettingsFileFormat());
    // This reaches the store's changes only because file and format are the same as in the
    // constructor; QSettings shares its copy on that condition.
    writer.sync();
    if (writer.status() == QSettings::AccessError)
        throw EInOutError(QStringLiteral("Cannot write the settings file %1").arg(m_file), 0);
}
