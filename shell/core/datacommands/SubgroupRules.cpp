/*
 * Builds the list in one pass over the variables, noting the first non-circular one as a fallback,
 * then lets an existing subgrouping's source override it.
 */
#include "datacommands/SubgroupRules.h"

#include "dataset/VexDataSet.h"
#include "selection/VarSelectionModel.h"
#include "variables/VexCircular.h"
#include "variables/VexGroup.h"

TSubgroupChoice InitialSubgroupChoice(const TVex2Dat &Data)
{
    TSubgroupChoice choice;
    int firstLinear = -1;
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        const TVexVariable *v = Data.GetVariable(i);
        choice.Items << TVarSelectionModel::ItemText(*v, i);
        // Variables count from 1 and list positions from 0, so variable 3 is position 2.
        if (firstLinear < 0 && !dynamic_cast<const TVexCircular *>(v))
            firstLinear = i - 1;
    }
    const TVexTempGroup *group = Data.GetSubgrouping();
    const TVexVariable *source = group ? group->GetSourceVariable() : nullptr;
    if (source) {
        choice.Grouping = true;
        // The source is found by identity, not name; if it is not in the data set, position 0
        // stays selected.
        for (int i = 1; i <= Data.GetVariableCount(); ++i)
            if (Data.GetVariable(i) == source)
                choice.Selected = i - 1;
        choice.DateSummary = group->GetDateSummary();
    } else {
        choice.Selected = firstLinear < 0 ? 0 : firstLinear;
    }
    return choice;
}
