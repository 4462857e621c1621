#include "ScopedAppSettings.h"

#include "AppSettings.h"

#include <QDir>

TScopedAppSettings::TScopedAppSettings()
    : m_dir(QDir::tempPath() + QStringLiteral("/vex-settings-XXXXXX"))
{
    m_previous = SetAppSettings(std::make_unique<TDRVIniFile>(filePath(), TDRVIniFile::IniFileMode));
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
    return m_dir.filePath(QStringLiteral("Vexlor.conf"));
}
