#pragma once

#include <QString>

#include <memory>
#include <vector>

class TVex2Dat;

// The sample data files shipped with the program: published textbook data
// sets, each written by the program's own data-file writer.
namespace SampleData {

struct TSampleVariable {
    int VarType;        // TVexVarType code
    const char *Name;
    const char *Tokens; // the values as the data file writes them, blank-separated
    // The index (from 1) of the linear variable that holds the vector
    // lengths of this circular variable; 0 for none.
    int PairIndex = 0;
};

struct TSampleSet {
    // The file name in the sample folder.
    const char *FileName;
    // The data set's title: the data, its source and the help page that uses it.
    const char *Title;
    std::vector<TSampleVariable> Variables;
};

const std::vector<TSampleSet> &Sets();

// The data set of Set; shorter variables are padded with missing cases.
std::unique_ptr<TVex2Dat> Build(const TSampleSet &Set);

// Writes every sample set into Folder (made when missing) with the
// program's writer; the names of the files written.
QStringList WriteAll(const QString &Folder);

} // namespace SampleData
