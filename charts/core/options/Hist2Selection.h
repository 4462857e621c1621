#pragma once

#include "selection/VarSelectionModel.h"
#include "values/FormatSettings.h"

#include <QString>
#include <QStringList>

#include <vector>

// The "Select" page of the two-variable histogram dialogs: one circular
// variable (radio buttons) and a second, numeric variable whose segments
// stack the bars. The two lists never hold the same variable checked, and
// the subgrouping variable cannot be the second variable.
class THist2SelectionModel : public TVarSelectionModel
{
public:
    // The second-variable list (radio buttons; item objects are 1-based
    // data-set indices).
    const TCheckList &Var2() const { return m_var2; }
    const std::vector<bool> &SecondVarStates() const { return m_secondVarStates; }

    // The base's show; then the variable list turns to radio buttons with
    // the data set's selected variable (else the first) checked, and the
    // second list is filled.
    void Show() override;
    // Lists the numeric variables that are not dates and not all missing;
    // checks the data set's second variable, else the first item (the second
    // item when the first is the circular variable).
    void FillSecondVarList();

    // The user checked a circular variable: its paired linear variable
    // becomes the second variable; the two checks are kept apart.
    void VarSelectChanged();
    // The user checked second-variable item I.
    void SetVar2Checked(int I, bool Checked);
    // Subgrouping changed: the subgrouping variable's item is greyed and
    // its check moves on; turning subgrouping off gives the remembered
    // check back.
    void Hist2GroupOptClick();

    // When A's and B's checked items are the same variable, B's check moves
    // to the next enabled item, cyclically. One round at most: with no
    // other enabled item the check stays and the search ends.
    // Returns whether B's check moved.
    static bool SeparateChecks(const TCheckList &A, TCheckList &B);

    // The data-set variable of the checked item, 0 for none (1-based).
    int FirstVariable() const;
    int SecondVariable() const;

    // With OK the data set's second variable is the one checked.
    void Close(bool Accepted) override;

protected:
    void SelTypeClick() override;

private:
    // Remembers the check of the second list while its checked item is enabled.
    void SaveSecondVarStates();
    void Var2ClickCheck();

    TCheckList m_var2;
    std::vector<bool> m_secondVarStates;
};

// The manual segment boundaries: kept as numbers in ascending order (equal
// values kept twice), shown in the locale's notation and stored with "." so
// that a change of locale cannot make them unreadable.
class TSegmentBounds
{
public:
    const std::vector<double> &Values() const { return m_values; }
    void SetValues(std::vector<double> Values);
    // Inserts after any equal values; returns the new value's index.
    int Add(double Value);
    void Remove(int Index);
    QStringList Texts(const FormatSettings &Formats) const;
    // "2,5,10.5".
    QString StoredText() const;
    // Unreadable elements are skipped.
    static TSegmentBounds FromStoredText(const QString &Text);

private:
    std::vector<double> m_values;
};

// Which controls of the "Segments" group are enabled. An edited chart keeps
// its segments, so the whole group is greyed in edit mode.
struct TSegmentControls
{
    bool GroupEnabled = true;
    // NumSegs and its label.
    bool NumSegsEnabled = true;
    bool LogSegmentsEnabled = true;
    // NewBound with its label, AddBound and the boundary list.
    bool BoundsEnabled = false;
    bool RemoveBoundEnabled = false;

    bool operator==(const TSegmentControls &) const = default;
};
TSegmentControls SegmentRules(bool EditMode, bool AutoSeg, bool ManualSeg, bool LogSegments, bool BoundSelected);
