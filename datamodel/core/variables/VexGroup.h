#pragma once

#include "variables/VexVariable.h"

#include "storage/HugeArray.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <cstdint>

// A subgroup variable: every case names one of a list of subgroups by the
// 0-based position of its label (or holds MissingInt or BlankInt). The order
// of the labels is the order of the subgroups; a case's index always refers
// to an existing label.
class TVexGroup : public TVexVariable
{
public:
    explicit TVexGroup(TVexVariableOwner *Owner = nullptr, const QString &Name = {}, std::int32_t Capacity = 0,
                       const TVariableServices *Services = nullptr);
    const char *ClassName() const override { return "TVexGroup"; }

    // Another subgroup variable is copied whole. Weekdays and months take
    // their names as the labels (in calendar order), weeks and days of the
    // year their numbers; any other variable keeps the labels and adds its
    // texts. Missing and blank cases become missing.
    void Assign(const TVexVariable &Source) override;
    THugeArray &GetData() override { return m_indices; }
    const THugeArray &GetData() const override { return m_indices; }

    void SetMissing(std::int32_t I) override;
    void SetBlank(std::int32_t I) override;
    bool IsMissing(std::int32_t I) const override;
    bool IsBlank(std::int32_t I) const override;
    bool IsFilteredOut(std::int32_t I) const override;
    // "." for missing and blank; else the label's 0-based position.
    QString GetFileText(std::int32_t I) const override;
    // A label position; EConvertError for a token that is no integer, and
    // missing for a position outside the labels.
    void SetFileText(std::int32_t I, const QString &Token) override;
    // The label's number; NonNumericValue when the label is no number.
    double GetAsFloat(std::int32_t I) const override;
    // Sets the case's label position (rounded half to even), not a text. The
    // missing and blank markers (as doubles or integers) make the case
    // missing or blank; a position outside the labels makes it missing.
    void SetAsFloat(std::int32_t I, double Value) override;
    // The stored position, markers included.
    std::int32_t GetAsInteger(std::int32_t I) const override;
    void SetAsInteger(std::int32_t I, std::int32_t Value) override;
    QString GetAsString(std::int32_t I) const override;
    // The case takes the label equal to Text but for case, which is added
    // after the others when there is none; an empty Text makes it missing.
    // Text is cleaned first (LabelText::Clean).
    void SetAsString(std::int32_t I, const QString &Text) override;
    TVexVariant GetAsVariant(std::int32_t I) const override;
    void SetAsVariant(std::int32_t I, const TVexVariant &Value) override;
    TVexVariant GetFilterValue() const override;
    void SetFilterValue(const TVexVariant &Value) override;
    QString GetFilterValueText() const override;
    // The position + 1: the grid's drop-down cells count from 1.
    QString GetCellText(std::int32_t I) const override;
    QString GetDisplayText(std::int32_t I) const override;
    // Position and text as SetAsFloat and SetAsInteger take them.
    std::int32_t AppendFloat(double Value) override;
    std::int32_t AppendInteger(std::int32_t Value) override;
    std::int32_t AppendString(const QString &Text) override;
    // The variable's record, then the labels. Loading refuses a case whose
    // position names no label.
    void SaveToStream(QIODevice &Stream) const override;
    void LoadFromStream(QIODevice &Stream) override;
    // Sorts the labels (by number when every label is one, else by text),
    // renumbers the cases to match, then sorts the cases First..Last, so
    // that they come in label order. Each label keeps its own cases, also
    // labels that differ only by case.
    void SortWithIndex(THugeLongIntArray *Perm, std::int32_t First, std::int32_t Last, bool Ascending) override;

    std::int32_t GetLabelIndex(std::int32_t I) const { return m_indices.GetItem(I); }
    // Row I := Index, growing the store once when I is at or above the
    // capacity; beyond Count the blank rows between become missing.
    void SetLabelIndex(std::int32_t I, std::int32_t Index);
    // Empty for an Index outside the list.
    QString GetLabel(std::int32_t Index) const;
    int GetLabelCount() const { return int(m_labels.size()); }
    // The last position whose label equals Text exactly; -1 when none does.
    int IndexOfLabel(const QString &Text) const;
    // The first position whose label equals Text but for case; -1 when none does.
    int FindLabel(const QString &Text) const;
    const QStringList &Labels() const { return m_labels; }
    // The data file and the stream set the labels whole; the cases' positions
    // must stay within them. The lookup by text is rebuilt after each call, so
    // the reference is for changes made at once, not to keep.
    QStringList &Labels()
    {
        ForgetLabelLookup();
        return m_labels;
    }
    const QString &GetFilterText() const { return m_filterText; }
    void SetFilterText(const QString &Text) { m_filterText = Text; }
    // Deletes every label no case uses and renumbers the cases.
    void RemoveUnusedLabels();
    void PackLabels() { RemoveUnusedLabels(); }

protected:
    void StoreMissingMarker(std::int32_t I) override;
    // Cases 1..Source's Count from Source's texts, over the labels as they
    // stand; the capacity becomes Source's.
    void TakeTexts(const TVexVariable &Source);

private:
    // Stores Index when it names a label, the marker when it is one, else missing.
    void StoreIndexOrMissing(std::int32_t I, std::int32_t Index);
    // The position of the first label equal to Key (a case key of
    // LabelText::CaseKey); Label, whose key it is, is added after the others
    // when there is none.
    int FindOrAddLabel(const QString &Label, const QString &Key);
    // Brings the lookup up to date with labels appended since it was last used.
    void UpdateLabelLookup() const;
    void ForgetLabelLookup() const;

    THugeIntArray m_indices;
    QStringList m_labels;
    QString m_filterText = QStringLiteral("0");
    // The first position + 1 of each label by its case key, over the first
    // m_lookupCount labels (0 stands for none, as a new entry holds it): a
    // lookup costs the same with 40,000 labels as with ten. Rebuilt whenever
    // the labels may have changed other than by appending.
    mutable QHash<QString, int> m_labelLookup;
    mutable qsizetype m_lookupCount = 0;
};

// How a date variable becomes subgroups.
enum TDateSummary : std::uint8_t {
    dsNone = 0,
    dsDayOfWeek = 1,
    dsMonthOfYear = 2,
    dsWeekOfYear = 3,
    dsDayOfYear = 4,
};
inline constexpr int DateSummaryCount = 5;
// "", "DOW", "MOY", "WOY", "DOY": the names data files write.
extern const std::array<QString, DateSummaryCount> DateSummaryNames;

// The data set's current subgrouping: a subgroup variable built from another
// variable of the data set, which it remembers by position, and for a date
// source how dates became subgroups. Owned by the data set and never in its
// variable list, so the factory does not make it.
class TVexTempGroup : public TVexGroup
{
public:
    using TVexGroup::TVexGroup;
    const char *ClassName() const override { return "TVexTempGroup"; }

    // TVexGroup's, then remembers Source (or, for another subgrouping, its source).
    void Assign(const TVexVariable &Source) override;
    // The owner's variable at the remembered position; nil when there is
    // none (no owner, or a position outside the owner's list).
    TVexVariable *GetSourceVariable() const;
    // Remembers the first position of V in the owner's list; unchanged when
    // V is not there.
    void SetSourceVariable(const TVexVariable *V);
    // 1-based; 0 for none.
    std::int32_t GetSourceIndex() const { return m_sourceIndex; }
    void SetSourceIndex(std::int32_t Index) { m_sourceIndex = Index; }
    TDateSummary GetDateSummary() const { return m_dateSummary; }
    void SetDateSummary(TDateSummary Summary) { m_dateSummary = Summary; }

private:
    TDateSummary m_dateSummary = dsNone;
    std::int32_t m_sourceIndex = 0;
};
