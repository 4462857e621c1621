/*
 * Copies the texts of one settings section on construction and later brings the section back to
 * that copy, writing only where the two differ.
 */
#include "desktop/SettingsSnapshot.h"

#include "settings/DRVIniFile.h"

#include <QStringList>

TSettingsSectionSnapshot::TSettingsSectionSnapshot(TDRVIniFile *Store, const QString &Section)
    : m_store(Store)
    , m_section(Section)
{
    if (!m_store)
        return;
    QStringList names;
    m_store->ReadSection(m_section, names);
    for (const QString &name : names)
        m_values.insert(name.toLower(), {name, m_store->ReadString(m_section, name, QString())});
}

void TSettingsSectionSnapshot::Restore() const
{
    if (!m_store)
        return;
    // The names are collected before the loop, so deleting keys inside it does not disturb the
    // iteration.
    QStringList names;
    m_store->ReadSection(m_section, names);
    for (const QString &name : names) {
        const auto kept = m_values.constFind(name.toLower());
        if (kept == m_values.cend())
            m_store->DeleteKey(m_section, name);
        else if (m_store->ReadString(m_section, name, QString()) != kept->second)
            m_store->WriteString(m_section, name, kept->second);
    }
    // Iterating a QHash yields its values, so name is the spelling as stored, not the lower-case
    // key.
    for (const auto &[name, text] : m_values)
        if (!m_store->ValueExists(m_section, name))
            m_store->WriteString(m_section, name, text);
}
