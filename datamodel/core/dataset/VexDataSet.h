#pragma once

#include "variables/VexGroup.h"
#include "variables/VexVariable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

struct TVexDataHeader;

// The data set: the open data file in memory. A 1-based list of typed
// variables that all hold the same number of cases, the title, the file name
// and its lock, a modified counter, the filter settings, the current
// subgrouping and the vector pairs. Works on the user-interface thread only.
class TVex2Dat : public TVexVariableOwner
{
public:
    TVex2Dat();
    // As the default constructor, with Title and one variable of VarType (no
    // variable for 0 or codes above 15) of Capacity blank rows, named after its type.
    TVex2Dat(int VarType, std::int32_t Capacity, const QString &Title);
    virtual ~TVex2Dat();
    TVex2Dat(const TVex2Dat &) = delete;
    TVex2Dat &operator=(const TVex2Dat &) = delete;

    // TVexVariableOwner
    int VariableCount() const override { return GetVariableCount(); }
    TVexVariable *VariableAt(int Index) const override { return GetVariable(Index); }
    const TVariableServices *VariableServices() const override { return m_services; }
    std::optional<std::int32_t> LunarTimeZone() const override { return m_lunarTimeZone; }

    // The services given to the variables this data set makes (not owned; nil
    // for the defaults).
    void SetVariableServices(const TVariableServices *Services) { m_services = Services; }

    // Variable list, 1-based.
    int GetVariableCount() const { return int(m_variables.size()); }
    // Nil for 0 and any index outside the list.
    TVexVariable *GetVariable(int Index) const;
    QString GetVarName(int Index) const;
    void SetVarName(int Index, const QString &Name);
    // 0 without variables, else variable 1's Count; EVexDataNotSynced when
    // another variable differs (not while an error report waits).
    std::int32_t GetCaseCount() const;
    // A new variable of VarType (capacity 20 for Count -1, else Count, and
    // Count missing cases when Count > 0) appended (Index -1 or beyond the
    // list) or inserted at Index; nil for an unknown type or a failure.
    TVexVariable *AddVariable(int VarType, const QString &Name, int Index, std::int32_t Count);
    // Takes Variable into the list at Index as AddVariable places it; returns it.
    TVexVariable *InsertVariable(std::unique_ptr<TVexVariable> Variable, int Index);
    // Count unnamed variables of VarType at Index (-1 appends), each with the
    // case count of missing cases.
    void AddEmptyVariables(int VarType, int Index, int Count);
    void DeleteVariables(int Index, int Count);
    void Clear();
    void SetSize(std::int32_t CaseCount, int VarCount);
    int GetFirstCircularType() const;

    // Cases, all or nothing: a failure leaves every variable as it was.
    virtual void InsertRows(std::int32_t At, std::int32_t N);
    virtual void DeleteRows(std::int32_t At, std::int32_t N);
    // The deletion in place, variable after variable.
    void RemoveRows(std::int32_t At, std::int32_t N);
    virtual void CopyBlockTo(TVex2Dat &Dest, int FirstVar, std::int32_t FirstRow, int LastVar,
                             std::int32_t LastRow) const;
    void InsertFrom(const TVex2Dat &Source, int VarIndex, std::int32_t Row);
    // File name, title, read-only flag, modified counter, filter and the
    // variables of Source; never the lock, the subgrouping or the references.
    virtual void Assign(const TVex2Dat &Source);

    // State.
    bool IsModified() const { return m_modifiedCount != 0; }
    std::int32_t GetModifiedCount() const { return m_modifiedCount; }
    // The undo counter: true counts one change (and marks the cached
    // grouping, filter and all-missing checks stale), false takes one back.
    // A window's saved state is not this: saving clears it (ClearModified).
    void StepModified(bool Flag);
    virtual void ClearModified() { m_modifiedCount = 0; }
    virtual void DoChanged() {}
    bool GetFilterActive() const { return m_filterActive; }
    void SetFilterActive(bool Flag);
    // 0 for none.
    int GetFilterVarIndex() const { return m_filterVarIndex; }
    void SetFilterVarIndex(int Index);
    bool GetFilterCopyDirty() const { return m_filterCopyDirty; }
    void SetFilterCopyDirty(bool Flag) { m_filterCopyDirty = Flag; }
    bool GetGroupingChecked() const { return m_groupingChecked; }
    void SetGroupingChecked(bool Flag) { m_groupingChecked = Flag; }
    TVexVariable *GetSelectedVariable() const { return m_selectedVariable; }
    void SetSelectedVariable(TVexVariable *V) { m_selectedVariable = V; }
    TVexVariable *GetSecondVariable() const { return m_secondVariable; }
    void SetSecondVariable(TVexVariable *V) { m_secondVariable = V; }
    TVexVariable *GetWeightVariable() const { return m_weightVariable; }
    void SetWeightVariable(TVexVariable *V) { m_weightVariable = V; }
    std::int32_t GetLunarTimeZone() const { return m_lunarTimeZone; }
    void SetLunarTimeZone(std::int32_t Minutes) { m_lunarTimeZone = Minutes; }
    const QString &GetFileName() const { return m_fileName; }
    void SetFileName(const QString &Name) { m_fileName = Name; }
    const QString &GetTitle() const { return m_title; }
    void SetTitle(const QString &Title) { m_title = Title; }
    bool GetReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool Flag) { m_readOnly = Flag; }
    QStringList &SummaryLines() { return m_summaryLines; }

    // Opens FileName and holds a shared advisory lock (flock) on it, so that
    // other programs that honour it do not write the file; true when it opened.
    bool LockFile();
    void UnlockFile();
    bool HasLock() const { return m_lockHandle >= 0; }

    // Subgrouping and vector pairs.
    TVexTempGroup *GetSubgrouping() const { return m_subgrouping.get(); }
    void SetSubgroupVariable(TVexVariable *Variable, TDateSummary DateSummary);
    void ClearSubgroup();
    void BuildSubgroupLabels();
    // Takes Group as it is (no copy, no message).
    void SetSubgrouping(std::unique_ptr<TVexTempGroup> Group);
    void ClearVectorPairs();
    bool HasVectorPairs() const;

    // Files (the data file's unit).
    // Reads FileName when its first line is valid (checked quietly; nothing
    // changes and nothing is shown when it is not); a failing read clears
    // the data set and passes the error on.
    void LoadFromFile(const QString &FileName);
    // Reads the body of FileName after its first line (Header).
    void ReadBody(const QString &FileName, const TVexDataHeader &Header);
    // Writes the data set in the current layout, or in the version-1 layout
    // for Mode 1 (export); Mode 2 also makes FileName the data set's file
    // name. False when the user gave up; a failed write raises and leaves
    // any old file as it was.
    bool WriteFile(const QString &FileName, int Mode);
    // 1 when the data may be discarded (saved, not modified, or the user said No).
    int QuerySave();
    int SaveByMode(int Mode);
    int Save();
    int SaveAs();
    bool ExecuteSaveDialog(QString &FileName);

    // Clean-ups of the whole data set, in place.
    // Deletes every case the filter variable rejects; an index that names no
    // variable filters nothing. No case left: the message and the silent abort.
    void ApplyFilter();
    // Confirms grouped circular data once per modification, then deletes the
    // blank cases (blank or missing in every variable).
    void RemoveBlankRows();
    void TrimCapacity();
    void EqualizeVariableLengths(bool KeepMissing);

    // Binary stream, summary and command tests; version-1 files.
    // The title, then each variable's type code and its own record.
    void SaveToStream(QIODevice &Stream) const;
    // Replaces the title and the variables with those of Stream and clears
    // the subgrouping. Everything is read into new variables first: a stream
    // that ends early or is corrupt (an unknown type code, a record of another
    // type, a count the stream cannot hold, values the kind cannot hold,
    // variables of different lengths) raises and leaves the data set as it was.
    void LoadFromStream(QIODevice &Stream);
    // Command tests ("with data": not AllMissing).
    bool HasDateVariables() const;
    bool HasLunarVariables() const;
    // More than 3 variables of types Angles, Axial, Circ. Proportional, Circ. Percentage or Linear.
    bool HasManyNumericVariables() const;
    // A Linear variable and a circular one (values not looked at).
    bool HasCircularAndLinearTypes() const;
    // A circular variable with data and at least two numeric variables with data.
    bool HasCircularAndOtherNumericData() const;
    bool HasSeveralVariables() const;
    // Two circular variables with data, or one and a subgrouping.
    bool HasSeveralSamples() const;
    bool HasCircularAndLinearData() const;
    bool HasCircularData() const;
    // The longest variable name; 0 when all are empty.
    int GetMaxNameLength() const;
    // The summary for error reports (SummaryLines, refilled on every call).
    const QStringList &GetSummary();

    // Type changes, transforms and fill.
    // Replaces variable Index (from 1) by a new variable of NewType that takes
    // over its name and values. WarnIncompatible: warn (optional message) when
    // the conversion makes no sense and the variable holds data. GroupWidth -1
    // leaves the grouping as the conversion made it; TimeZone 100 means the
    // data set's lunar time zone, other values are minutes and become it.
    // EVexUnknownVariableType for an unknown type, EVexInvalidVarAccess for an
    // index outside the list or a width above 720; the variable is then left
    // as it was. Every reference to the old variable moves to the new one.
    void ChangeVarType(int Index, int NewType, bool WarnIncompatible, bool Grouped,
                       double GroupWidth, int TimeZone);
    // Kind 1 radians to degrees, 2 log base 10, 3 log base e, 4 standardize,
    // 5 square root; AddOne takes the logarithm of x + 1. Index from 1, or
    // below 0 for every Linear variable (and Angles and Axial for Kind 1).
    void TransformVariables(int Index, int Kind, bool AddOne);

    // Sort and restructuring; clipboard exchange.
    // The most cases a data set holds: as many doubles as a 2 GB store
    // addresses (the restructurings refuse to make more).
    static constexpr std::int32_t MaxCaseCount = 0x7FFFFFFF / 8;
    // Stable sort of the cases by PrimaryVar, ties by SecondaryVar (0 or less
    // for none). The variables FirstVar..LastVar (-1: the first, the last)
    // and the sort variables move with their cases; stored values move as
    // they are. A failure leaves every variable as it was.
    void SortCases(int PrimaryVar, int SecondaryVar, bool AscendingPrimary, bool AscendingSecondary, int FirstVar,
                   int LastVar);
    // The frequency-table layout AnalyzeFrequencyLayout finds; positions
    // within one table, from 1.
    struct TFreqLayout
    {
        int GroupSize = 0;
        int GroupPos = 0;
        int FreqPos = 0;
        int ValuePos = 0;
        bool Valid = false;
        bool HasGroup = false;
    };
    // All variables into one "Data" variable and a "Group" subgroup variable
    // naming where each value came from; mixed types: the message and the silent abort.
    void ConsolidateToSubgroups();
    // Every other variable split by the first subgroup variable, one
    // variable per subgroup (and "No group" for cases without one).
    void SeparateSubgroups();
    // Each variable with data becomes a value/frequency table (with a group
    // variable when a subgroup variable exists).
    void ConvertToFrequencyTables();
    void AnalyzeFrequencyLayout(TFreqLayout &Layout) const;
    // Each table back into raw data. Not frequency tables, or more cases
    // than a data set holds: the message and the silent abort, nothing changed.
    void ExpandFrequencyTables();
    // Appends "Angle" (bearing from the begin to the end point, clockwise
    // from +Y) and "Length"; cases with a missing coordinate stay missing.
    void ConvertXYToVectors(const TVexVariable *BeginX, const TVexVariable *BeginY, const TVexVariable *EndX,
                            const TVexVariable *EndY);
    bool AllSameType() const;
    bool AllCircularSameType() const;
    bool HasSubgroupVariable() const;
    bool IsSubgroupedLayout() const;
    // Variables FirstVar..LastVar of cases FirstRow..LastRow (row 0: the
    // names) onto the clipboard as tab-separated text, with their types in
    // the private block.
    void CopyToClipboard(int FirstVar, int LastVar, std::int32_t FirstRow, std::int32_t LastRow);
    // Lines (the clipboard's text, split into lines) into FirstVar..LastVar
    // from case FirstRow (0: line 0 holds the names); every line is pasted,
    // LastRow is not used. Empty variables take the types of the clipboard's
    // private block, or types guessed from the text.
    void PasteText(const QStringList &Lines, int FirstVar, int LastVar, std::int32_t FirstRow, std::int32_t LastRow);
    // Guesses the types of the empty Angles variables of FirstVar..LastVar
    // from a sample of Lines; whole numbers of weekday, month or week range ask.
    void DetectPastedTypes(const QStringList &Lines, int FirstVar, int LastVar);

    // Workbook and delimited-text export.
    // Writes the data set as a workbook or delimited text; FileType is a
    // TDataFileType code (exchange/DataSetExport.h says how).
    void ExportToSpreadsheet(const QString &FileName, int FileType) const;

    // Data editor notifications.
    // This data set's own notices to the editor showing it; the refresh that
    // fills and blank-row removal send every window is DataSetNotifier's.
    class TDataSetEditorSignals &EditorSignals() const;
    // Sends CasesRemoved (blank-row removal deleted cases).
    void NotifyCasesRemoved() const;
private:
    // Made at the first EditorSignals call.
    mutable std::shared_ptr<TDataSetEditorSignals> m_editorSignals;
public:

    // Data editor undo items.

    // Data editor commands.
    // The most variables the data editor's commands let a data set grow to.
    static constexpr int MaxVariableCount = 65535;
    // Whether the data set may grow to CaseCount cases and VarCount variables
    // (64-bit, so that a sum of dialog counts cannot wrap). Beyond MaxCaseCount
    // or MaxVariableCount: shows why and answers false. Changes nothing, so
    // a command asks before it alters anything.
    bool CanHoldSize(std::int64_t CaseCount, std::int64_t VarCount) const;

private:
    std::unique_ptr<TVexVariable> CopyOf(const TVexVariable &V) const;
    void ApplyRowChange(std::int32_t At, std::int32_t N, bool Delete);
    void CheckRowIndex(std::int32_t At) const;
    // Moves the stored positions (subgrouping source, vector pairs, filter
    // variable) for a variable inserted at Index or deleted from it.
    void ShiftPositions(int Index, int Delta);
    void ConfirmGrouping();
    void DeleteCases(const std::vector<bool> &Keep, std::int32_t Removed);
    bool IsCurrent() const;

    QString m_fileName;
    std::int32_t m_modifiedCount = 0;
    int m_lockHandle = -1;
    QString m_title;
    std::vector<std::unique_ptr<TVexVariable>> m_variables;
    bool m_readOnly = false;
    bool m_groupingChecked = false;
    std::unique_ptr<TVexTempGroup> m_subgrouping;
    QStringList m_summaryLines;
    TVexVariable *m_selectedVariable = nullptr;
    TVexVariable *m_secondVariable = nullptr;
    int m_filterVarIndex = 0;
    bool m_filterActive = false;
    bool m_filterCopyDirty = true;
    std::int32_t m_lunarTimeZone = 0;
    TVexVariable *m_weightVariable = nullptr;
    const TVariableServices *m_services = nullptr;
};

// The data set of the open data file (not owned here: the frame and the
// desktop set and free it); nil when no file is open.
extern TVex2Dat *CurrentDataSet;
// The filtered working copy the analyses use while a filter is active.
TVex2Dat *FilteredDataSet();
