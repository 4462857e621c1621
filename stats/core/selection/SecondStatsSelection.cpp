/*
 * Fills the lower list of the second-order selection with linear variables and carries its checks
 * to and from their Selected flags. The variable list must be filled first, because its count
 * decides how many lengths the first fill checks.
 */
#include "selection/SecondStatsSelection.h"

#include "dataset/VexDataSet.h"

bool SecondStatsFirstShow = true;

void TSecondStatsSelectionModel::FillFreqList()
{
    TCheckList &list = FreqList();
    list.Clear();
    list.SetKind(TCheckKind::CheckBoxes);
    if (TVex2Dat *ds = DataSet()) {
        for (int i = 1; i <= ds->GetVariableCount(); ++i) {
            const TVexVariable *v = ds->GetVariable(i);
            if (v->GetVarType() == vtLinear && !v->AllMissing())
                list.Add(TSelItem{i, ItemText(*v, i), false, true});
        }
        const bool firstShow = SecondStatsFirstShow;
        // On the first fill, three listed means check the first three lengths.
        for (int i = 0; i < list.Count(); ++i)
            list.SetChecked(i, firstShow ? i < VarSelect().Count() : ds->GetVariable(list.Item(i).VarIndex)->GetSelected());
        SecondStatsFirstShow = false;
    }
    SaveCheckStates();
    GroupOptClick();
}

QString TSecondStatsSelectionModel::CloseQuery(bool Accepted)
{
    QString message = TVarSelectionModel::CloseQuery(Accepted);
    TVex2Dat *ds = DataSet();
    // The flags are written even when the inherited query returns a message.
    if (Accepted && ds)
        for (const TSelItem &item : FreqSelect().Items())
            if (TVexVariable *v = ds->GetVariable(item.VarIndex))
                v->SetSelected(item.Checked);
    return message;
}

void TSecondStatsSelectionModel::SelTypeClick()
{
    // The inherited step shows the list by mode, so it has to run before the list is forced
    // visible.
    TVarSelectionModel::SelTypeClick();
    SetFreqListShown(true);
}
