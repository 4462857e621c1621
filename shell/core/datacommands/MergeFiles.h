#pragma once

#include <QStringList>

class TVex2Dat;

// Merging data files: every variable of each file, in order, into one new
// data set, the files side by side: case i of every file is row i, and the
// shorter files are padded with missing values.
inline constexpr const char *MergedTitle = "Merged data";

// Appends the variables of each file of Paths (in order) to Merged, each
// vector pair joining its own file's columns; a file that cannot be read ends
// the merge with the reader's error, which names the file.
void MergeDataFilesInto(const QStringList &Paths, TVex2Dat &Merged);

// The whole merge: a new data set titled "Merged data", filled from Paths,
// equalised and saved under a name the user chooses. Nothing is written
// when a file fails. The status bar says "Merging files" meanwhile.
void MergeDataFiles(const QStringList &Paths);
