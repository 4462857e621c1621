/*
 * Keeps three lists of pointers to a data set's variables and moves circular variables between the
 * free list and the pairs. The variables are not owned, so the data set must outlive the lists or
 * Fill must run again.
 */
#include "dialogrules/VectorPairList.h"

#include "dataset/VexDataSet.h"
#include "variables/VarTypes.h"
#include "variables/VexFloat.h"

void TVectorPairList::Fill(const TVex2Dat &DataSet)
{
    m_angles.clear();
    m_lengths.clear();
    m_pairs.clear();
    for (int i = 1; i <= DataSet.GetVariableCount(); ++i) {
        const auto *numeric = dynamic_cast<const TVexFloat *>(DataSet.GetVariable(i));
        if (!numeric)
            continue;
        // Only the angle side is taken out here. The length variable is still listed when the loop
        // reaches it, unless it has a pair itself.
        if (const TVexFloat *paired = numeric->GetPairedVariable()) {
            m_pairs.push_back({numeric, paired});
            continue;
        }
        const int type = numeric->GetVarType();
        if ((type >= vtAngles && type <= vtCompass) || type == vtLunar)
            m_angles.push_back(numeric);
        else if (type == vtLinear)
            m_lengths.push_back(numeric);
    }
}

QString TVectorPairList::PairText(const Pair &P)
{
    return P.Angle->GetName() + QStringLiteral(" & ") + P.Length->GetName();
}

bool TVectorPairList::Add(int AngleItem, int LengthItem)
{
    if (AngleItem < 0 || AngleItem >= int(m_angles.size()) || LengthItem < 0 || LengthItem >= int(m_lengths.size()))
        return false;
    // The pair is stored before the erase, which shifts the later items and would make AngleItem
    // point to another variable.
    m_pairs.push_back({m_angles[size_t(AngleItem)], m_lengths[size_t(LengthItem)]});
    m_angles.erase(m_angles.begin() + AngleItem);
    return true;
}

bool TVectorPairList::Remove(int Item)
{
    if (Item < 0 || Item >= int(m_pairs.size()))
        return false;
    m_angles.push_back(m_pairs[size_t(Item)].Angle);
    m_pairs.erase(m_pairs.begin() + Item);
    return true;
}
