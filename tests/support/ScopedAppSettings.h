#pragma once

#include "settings/DRVIniFile.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Points AppSettings at a store on a fresh temporary INI file for the life of
// the object, then puts the previous store back.
class TScopedAppSettings
{
public:
    TScopedAppSettings();
    // A store on filePath instead (for a file that cannot be written).
    explicit TScopedAppSettings(const QString &filePath);
    ~TScopedAppSettings();
    TScopedAppSettings(const TScopedAppSettings &) = delete;
    TScopedAppSettings &operator=(const TScopedAppSettings &) = delete;

    TDRVIniFile &store() const;
    QString filePath() const;

private:
    QTemporaryDir m_dir;
    QString m_filePath;
    std::unique_ptr<TDRVIniFile> m_previous;
};
