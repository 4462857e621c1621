#pragma once

#include "values/DRVFont.h"

#include <QString>
#include <QStringList>

#include <limits>
#include <memory>

class QSettings;

// The settings store: typed values by section and name, each read with its
// caller's default.
//
// The store keeps its values in an INI file through QSettings. Two ways to
// name it:
// - registry mode (Mode 1, what the program uses): Name is a key path such as
//   "Software\Dravikon\Vexlor". It maps to <RegistryFolder>/Dravikon/Vexlor.conf
//   (the leading "Software" dropped, the next two components naming folder and
//   file); components beyond those become an outer section prefix, so a store
//   on "Software\Dravikon\Vexlor\DefaultToolbar" lives in the same file.
// - ini-file mode (any other Mode): Name is the INI file's path. Tests use it
//   to put a store on a temporary file.
// Both modes behave the same otherwise, with the rules the program's values
// rely on:
// - section and value names are matched ignoring case; a write to an existing
//   value keeps the spelling already stored;
// - sections nest with "\" (or "/"); an empty section addresses the values of
//   the store itself;
// - integers are written as decimal numbers and Booleans as "0" and "1";
//   ReadInteger accepts any text holding a decimal integer and raises EConvertError
//   for other text; ReadBool reads a number as number <> 0, the words
//   true/yes/on and false/no/off (any case) as what they say, and any other
//   text as its default;
// - the file is read leniently and values it holds in a form the store does
//   not understand are kept as they are (SettingsFileFormat.h).
// Stores on the same file within the process share one in-memory copy, so a
// write through one is seen at once by a read through another. Writes reach
// the file, replacing it atomically, when control returns to the event loop,
// when the last store on it is freed, or by UpdateFile; only UpdateFile tells
// of a failure, so the points where a lost write matters call it
// (SaveSettingsStore in interaction/SettingsSave.h).
class TDRVIniFile
{
public:
    static constexpr int RegistryMode = 1;
    static constexpr int IniFileMode = 0;

    TDRVIniFile(const QString &Name, int Mode);
    ~TDRVIniFile();
    TDRVIniFile(const TDRVIniFile &) = delete;
    TDRVIniFile &operator=(const TDRVIniFile &) = delete;

    int Mode() const { return m_mode; }
    // The key path (registry mode) or the INI file name, as given.
    QString GetFileName() const { return m_name; }
    // The file that holds the values.
    QString BackingFile() const { return m_file; }

    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const;
    void WriteString(const QString &Section, const QString &Ident, const QString &Value);
    int ReadInteger(const QString &Section, const QString &Ident, int Default) const;
    // The integer, or Default when the value is missing, is not a decimal
    // integer or lies outside [Low, High]: for values whose damage must not
    // stop the program (a hand-edited or half-written store).
    int ReadBoundedInteger(const QString &Section, const QString &Ident, int Default,
                           int Low = std::numeric_limits<int>::min(),
                           int High = std::numeric_limits<int>::max()) const;
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    bool ReadBool(const QString &Section, const QString &Ident, bool Default) const;
    void WriteBool(const QString &Section, const QString &Ident, bool Value);

    // Sets name, size, colour and style from a value "Name,Size,Color,[styles]";
    // a missing or empty value leaves Font as it is. Too few fields or a
    // non-numeric size or colour raises EConvertError.
    void ReadFont(const QString &Section, const QString &Ident, TDRVFont &Font) const;
    // Writes "Name,Size,Color,[styles]".
    void WriteFont(const QString &Section, const QString &Ident, const TDRVFont &Font);

    // Replaces List with the top-level section names.
    void ReadSections(QStringList &List) const;
    // Replaces List with the value names of Section.
    void ReadSection(const QString &Section, QStringList &List) const;
    // Sets a "Name=Value" line in List for each value of Section, replacing a
    // line of that name (names compared ignoring case); an empty value removes
    // the line. List is not cleared first.
    void ReadSectionValues(const QString &Section, QStringList &List) const;

    bool ValueExists(const QString &Section, const QString &Ident) const;
    bool SectionExists(const QString &Section) const;
    void DeleteKey(const QString &Section, const QString &Ident);
    // Removes a section with its values and subsections; the empty section
    // clears the whole store.
    void EraseSection(const QString &Section);
    // Writes pending changes to the file; EInOutError "Cannot write the
    // settings file <file>" when that fails. A file that did not read cleanly
    // is no failure: the write replaces it.
    void UpdateFile();

    // The folder below which registry-mode key paths are kept; by default the
    // user's configuration folder (~/.config).
    static QString RegistryFolder();
    static void SetRegistryFolder(const QString &folder);
    // The file a registry-mode key path maps to.
    static QString RegistryKeyFile(const QString &KeyPath);
    // Deletes a registry-mode key with all its values and subkeys (clearing
    // the preferences); true when there was something to delete and it is
    // gone. A key that has a file of its own deletes the file, damaged or not.
    static bool DeleteRegistryKey(const QString &KeyPath);

private:
    // Full QSettings key of Section (and Ident when not empty), using the
    // spellings already stored where they exist.
    QString resolve(const QString &Section, const QString &Ident, bool *exists) const;
    // The stored text of a value; false when it is missing.
    bool readText(const QString &Section, const QString &Ident, QString &text) const;

    int m_mode;
    QString m_name;
    QString m_file;
    QString m_prefix; // outer section path for key paths below the file's key
    std::unique_ptr<QSettings> m_settings;
};
