/*
 * Swaps the store behind AppSettings in the constructor and puts the former one back in the
 * destructor, so nested objects must end in reverse order of creation.
 */
#include "ScopedAppSettings.h"

#include "settings/AppSettings.h"

#include <QDir>

TScopedAppSettings::TScopedAppSettings()
    : TScopedAppSettings(QString())
{
}

// m_dir must stay declared before m_filePath, which takes its path from it when filePath is empty.
TScopedAppSettings::TScopedAppSettings(const QString &filePath)
    : m_dir(QDir::tempPath() + QStringLiteral("/vex-settings-XXXXXX"))
    , m_filePath(filePath.isEmpty() ? m_dir.filePath(QStringLiteral("Vexlor.conf")) : filePath)
{
    m_previous = SetAppSettings(std::make_unique<TDRVIniFile>(m_filePath, TDRVIniFile::IniFileMode));
}

TScopedAppSettings::~TScopedAppSettings()
{
    SetAppSettings(std::move(m_previous));
}

TDRVIniFile &TScopedAppSettings::store() const
{
    return *AppSettings();
}

QString TScopedAppSettings::filePath() const
{
    return m_filePath;
}
