#pragma once

#include <QString>

#include <vector>

class TVex2Dat;
class TVexVariable;

// The lists of "Define Pair of Variables as Vector": the circular variables
// still free to pair, the linear variables (a linear variable may serve as
// the length of several pairs), and the pairs defined.
class TVectorPairList
{
public:
    struct Pair
    {
        // The circular variable.
        const TVexVariable *Angle = nullptr;
        // The linear variable.
        const TVexVariable *Length = nullptr;
    };

    // Every numeric variable of DataSet: one already paired gives a pair
    // (angle = the variable, length = its pair); otherwise an Angles to
    // Compass or Lunar variable joins the circular list, a Linear one the
    // linear list.
    void Fill(const TVex2Dat &DataSet);

    const std::vector<const TVexVariable *> &Angles() const { return m_angles; }
    const std::vector<const TVexVariable *> &Lengths() const { return m_lengths; }
    const std::vector<Pair> &Pairs() const { return m_pairs; }

    // The item text of a pair: "<angle> & <length>".
    static QString PairText(const Pair &P);

    // Pairs circular item AngleItem with linear item LengthItem; the circular
    // variable leaves its list. False (nothing changes) for an item outside the lists.
    bool Add(int AngleItem, int LengthItem);
    // Removes pair Item; its circular variable goes back to the end of its list.
    bool Remove(int Item);

    // The buttons: Add needs an item in both lists, Remove a chosen pair.
    bool CanAdd() const { return !m_angles.empty() && !m_lengths.empty(); }
    static bool CanRemove(int SelectedPair) { return SelectedPair >= 0; }

private:
    std::vector<const TVexVariable *> m_angles;
    std::vector<const TVexVariable *> m_lengths;
    std::vector<Pair> m_pairs;
};
