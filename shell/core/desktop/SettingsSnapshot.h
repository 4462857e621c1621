#pragma once

#include <QHash>
#include <QString>

#include <utility>

class TDRVIniFile;

// The values of one section of a settings store as they stood at one moment,
// to be put back later: a desktop that fails to load takes back what its
// half-restored windows wrote as the defaults of later windows.
class TSettingsSectionSnapshot
{
public:
    // Store may be nil: nothing is kept and nothing put back.
    TSettingsSectionSnapshot(TDRVIniFile *Store, const QString &Section);

    // Values changed since are written back, values added since are deleted
    // and values deleted since come back; values that did not change are not
    // touched (a form the store keeps as it found it stays so).
    void Restore() const;

private:
    TDRVIniFile *m_store;
    QString m_section;
    // By the name in lower case (the store matches names ignoring case): the
    // name as stored and its text.
    QHash<QString, std::pair<QString, QString>> m_values;
};
