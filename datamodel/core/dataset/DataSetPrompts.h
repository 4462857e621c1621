#pragma once

#include <QString>

// The two forms the data set opens and that have no place in the foundation's
// message seam: the grouped-data dialog of the blank-row removal and the
// save-file chooser. The user interface installs its own; without one, both
// answer as Cancel (nothing confirmed, nothing chosen).

struct TGroupedDataRequest
{
    QString VariableName;
    // The estimated group width, degrees.
    double GroupWidth = 0;
};

struct TGroupedDataReply
{
    bool Ok = false;
    // The "grouped" box.
    bool Grouped = false;
    // The width entered, degrees.
    double GroupWidth = 0;
};

struct TSaveFileRequest
{
    // The file-name part of the current name.
    QString FileName;
    // The folder to open in ("LastDir" of the program's section).
    QString InitialDir;
    QString Title;
    QString DefaultExt;
    QString Filter;
};

class TDataSetPrompts
{
public:
    virtual ~TDataSetPrompts();
    virtual TGroupedDataReply AskGrouping(const TGroupedDataRequest &Request) = 0;
    // The chosen path, or empty when the user cancelled.
    virtual QString ChooseSaveFile(const TSaveFileRequest &Request) = 0;
};

// The installed prompts (a stand-in answering Cancel when none is installed).
TDataSetPrompts &DataSetPrompts();
// Installs Prompts (not owned; nullptr restores the stand-in); returns the previous one.
TDataSetPrompts *InstallDataSetPrompts(TDataSetPrompts *Prompts);
