#pragma once

#include <QString>

// Seeds of the saved-graph harness under Root: one graph of each stored
// chart class, with data, subgroups and texts, at the current version.
void WriteSavedGraphSeeds(const QString &Root);
