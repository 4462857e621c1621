#include "datacommands/MergeFiles.h"

#include "dataset/VexDataSet.h"
#include "interaction/BusyState.h"
#include "interaction/StatusCtrls.h"
#include "variables/VexVariable.h"

void MergeDataFilesInto(const QStringList &Paths, TVex2Dat &Merged)
{
    for (const QString &path : Paths) {
        TVex2Dat source;
        source.LoadFromFile(path);
        for (int i = 1; i <= source.GetVariableCount(); ++i) {
            const TVexVariable *from = source.GetVariable(i);
            if (TVexVariable *to = Merged.AddVariable(from->GetVarType(), from->GetName(), -1, -1))
                to->Assign(*from);
        }
    }
}

void MergeDataFiles(const QStringList &Paths)
{
    TVex2Dat merged(vtUnknown, 0, QString::fromLatin1(MergedTitle));
    TStatusBusyScope status(StatusCtrls, QStringLiteral("Merging files"));
    TWaitScope wait;
    MergeDataFilesInto(Paths, merged);
    if (merged.GetVariableCount() == 0)
        return;
    merged.EqualizeVariableLengths(false);
    merged.SaveByMode(2);
}
