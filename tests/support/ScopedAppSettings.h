#pragma once

#include "DRVIniFile.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Points AppSettings at a store on a fresh temporary INI file for the life of
// the object, then puts the previous store back.
class TScopedAppSettings
{
public:
    TScopedAppSettings();
    ~TScopedAppSettings();
    TScopedAppSettings(const TScopedAppSettings &) = delete;
    TScopedAppSettings &operator=(const TScopedAppSettings &) = delete;

    TDRVIniFile &store() const;
    QString filePath() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDRVIniFile> m_previous;
};
