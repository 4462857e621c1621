/*
 * Examines a data set to decide which layout changes are possible, which one is selected at first
 * and what text explains them. The result is built afresh on each call, so it must be asked for
 * again once the data have changed.
 */
#include "dialogrules/LayoutDialogRules.h"

#include "dataset/VexDataSet.h"

namespace {

const QString LayoutDescription = QStringLiteral(
    "This converts data between different layouts: <BR>"
    "<UL><LI>Sets of observations (raw data) in separate columns</LI>"
    "<LI>One column of data plus one subgrouping variable to distinguish the different sets </LI>"
    "<LI>A frequency table with one column of data and one column of the frequency of each data point (plus an optional "
    "subgrouping variable)</LI></UL><BR>"
    "Your data have been examined and the available options are enabled below. Select the appropriate one and press OK.");

const QString MixedTypesNote =
    QStringLiteral("<BR><b>Note: files with different data types cannot be consolidated.</b>");

const QString SubgroupedMixedTypesWarning =
    QStringLiteral("<BR><b>Warning: subgrouped data of different types can be separated out, but you will not be "
                   "able to consolidate them again.</b>");

} // namespace

TLayoutChoices LayoutChoicesFor(const TVex2Dat &DataSet)
{
    TLayoutChoices c;
    const bool sameType = DataSet.AllSameType();
    const bool hasSubgroup = DataSet.HasSubgroupVariable();
    TVex2Dat::TFreqLayout freq;
    DataSet.AnalyzeFrequencyLayout(freq);

    // Consolidating joins columns, so it needs at least two, and of one type.
    c.ConsolidateEnabled = sameType && DataSet.GetVariableCount() >= 2;
    c.SeparateEnabled = hasSubgroup;
    c.FrequencyToRawEnabled = freq.Valid;
    // These tests are not exclusive, and a later one overrides an earlier one. Two variables of
    // one type with a subgroup variable first give Consolidate, then Separate.
    if (c.ConsolidateEnabled)
        c.Chosen = TLayoutChoice::Consolidate;
    if (c.SeparateEnabled)
        c.Chosen = TLayoutChoice::Separate;
    if (c.FrequencyToRawEnabled)
        c.Chosen = TLayoutChoice::FrequencyToRaw;

    c.Description = LayoutDescription;
    // At most one of the two notes is added, since the first needs the subgroup variable to be
    // absent and the second needs it present.
    if (!hasSubgroup && !sameType)
        c.Description += MixedTypesNote;
    if (hasSubgroup && !DataSet.IsSubgroupedLayout())
        c.Description += SubgroupedMixedTypesWarning;
    return c;
}
