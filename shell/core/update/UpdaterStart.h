#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Handing a downloaded installer to the updater, a separate program
// "RunUpdate" beside this one that installs after this program has ended.
namespace UpdaterNames {
inline const QString RunUpdate = QStringLiteral("RunUpdate");
} // namespace UpdaterNames

// The updater beside the program in ProgramFolder; empty when there is none.
QString FindUpdater(const QString &ProgramFolder);
// Copies Updater into DataFolder as "RunUpdate", executable by the user (the
// copy runs after this program's folder may have been replaced); the copy's
// path, or empty when the copy failed.
QString CopyUpdater(const QString &Updater, const QString &DataFolder);

// Starts a program with arguments, detached, no shell; true when it started.
using TProgramStarter = std::function<bool(const QString &Program, const QStringList &Arguments)>;
bool StartDetachedProgram(const QString &Program, const QStringList &Arguments);

// Starts Updater with the two arguments [Installer, MutexName] once the
// installer still has the SHA-256 it had when its signature was checked;
// false (and nothing started) otherwise.
bool StartUpdater(const QString &Updater, const QString &Installer, const QString &MutexName,
                  const QByteArray &VerifiedSha256, const TProgramStarter &Starter = StartDetachedProgram);
