#pragma once

#include <QString>

// Names under which the program presents itself and keeps its settings.
namespace ProgramInfo {
inline const QString ProductName = QStringLiteral("Vexlor");
inline const QString CompanyName = QStringLiteral("Dravikon");
inline const QString VersionText = QStringLiteral(VEX_VERSION_TEXT);
} // namespace ProgramInfo
