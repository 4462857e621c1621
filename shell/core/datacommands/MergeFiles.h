#pragma once

#include <QStringList>

class TVex2Dat;

// Merging data files: every variable of each file, in order, into one new
// data set whose variables are then made equally long.
inline constexpr const char *MergedTitle = "Merged data";

// Appends the variables of each file of Paths (in order) to Merged; a file
// that cannot be read ends the merge with the reader's error.
void MergeDataFilesInto(const QStringList &Paths, TVex2Dat &Merged);

// The whole merge: a new data set titled "Merged data", filled from Paths,
// equalised and saved under a name the user chooses. Nothing is written
// when a file fails. The status bar says "Merging files" meanwhile.
void MergeDataFiles(const QStringList &Paths);
