#pragma once

#include <QString>
#include <QStringList>

// The folders of the program's installed data ("share/vexlor/<Name>"): the
// one beside the program's folder (an installed or a built program: the
// build copies the tree next to where the executable's folder finds it),
// then the one under the install prefix the program was built for.
QStringList ProgramDataCandidates(const QString &Name);
// The first candidate that exists; the first one when none does.
QString ProgramDataFolder(const QString &Name);
