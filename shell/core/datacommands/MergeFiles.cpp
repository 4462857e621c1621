#include "datacommands/MergeFiles.h"

#include "dataset/VexDataSet.h"
#include "files/VexDataFile.h"
#include "interaction/BusyState.h"
#include "interaction/StatusCtrls.h"
#include "variables/VexFloat.h"
#include "variables/VexVariable.h"

#include <vector>

void MergeDataFilesInto(const QStringList &Paths, TVex2Dat &Merged)
{
    // Of several files, the message says which one could not be read; a file
    // that is no data file at all is said so, not merged as nothing.
    const TReadErrorsNameFile namedErrors;
    for (const QString &path : Paths) {
        TVexDataHeader header;
        ReadVexFileHeader(path, header, false);
        TVex2Dat source;
        source.LoadFromFile(path);
        // Where each of the file's variables lands in the merged set (0: not taken).
        std::vector<int> position(size_t(source.GetVariableCount()) + 1, 0);
        for (int i = 1; i <= source.GetVariableCount(); ++i) {
            const TVexVariable *from = source.GetVariable(i);
            if (TVexVariable *to =
                    Merged.AddVariable(from->GetVarType(), from->GetName(), -1, -1)) {
                to->Assign(*from);
                position[size_t(i)] = Merged.GetVariableCount();
            }
        }
        // A vector pair names its partner by its place in the file: it joins
        // the partner's place in the merged set, not whatever stands there.
        for (int i = 1; i <= source.GetVariableCount(); ++i) {
            if (position[size_t(i)] == 0)
                continue;
            auto *numeric = dynamic_cast<TVexFloat *>(Merged.GetVariable(position[size_t(i)]));
            if (!numeric)
                continue;
            const std::int32_t pair = numeric->GetPairIndex();
            numeric->SetPairIndex(
                pair > 0 && pair < std::int32_t(position.size()) ? position[size_t(pair)] : 0);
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
    // Each file's cases stay whole in their rows: the shorter files are padded
    // with missing values, no variable is compacted on its own.
    merged.EqualizeVariableLengths(true);
    merged.SaveByMode(2);
}
