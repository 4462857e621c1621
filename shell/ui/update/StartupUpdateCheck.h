#pragma once

#include <QString>

class QWidget;

namespace StartupCheckTexts {
extern const QString NewerAvailable; // %1 the product name
extern const QString TurnOff;        // "Do you want to turn off regular checking for updates?"
} // namespace StartupCheckTexts

// The scheduled check at start-up: the first start only writes the date; a
// due check asks first the first time, later fetches silently and asks only
// when a newer version exists. The dialogs get Parent as their parent.
void CheckForUpdatesAtStart(const QString &Section, const QString &AppName, const QString &CurrentVersion,
                            const QString &VersionAddress, QWidget *Parent = nullptr);
