#pragma once

#include "variables/DataModelErrors.h"
#include "variables/VarTypes.h"
#include "variables/VariableServices.h"
#include "variables/VexVariant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QIODevice;
class THugeArray;
class THugeLongIntArray;
class TVexVariable;

// The list a variable belongs to (the data set), numbered from 1.
class TVexVariableOwner
{
public:
    virtual int VariableCount() const = 0;
    // Variable 1..VariableCount.
    virtual TVexVariable *VariableAt(int Index) const = 0;
    // The services of the variables in the list; nil for the defaults.
    virtual const TVariableServices *VariableServices() const { return nullptr; }
    // The time zone (minutes east of UTC) the list gives new lunar variables;
    // none leaves them the time-zone preference.
    virtual std::optional<std::int32_t> LunarTimeZone() const { return std::nullopt; }

protected:
    ~TVexVariableOwner() = default;
};

// One column of a data set: the values of one variable, numbered from case 1,
// each a value, missing, or blank (an empty cell). Every kind derives from
// this class and is read and written through its one virtual interface.
//
// The value store may hold more rows than Count (its capacity); rows beyond
// Count hold the blank marker. A write at or beyond the capacity grows it by one
// step (Grow).
class TVexVariable
{
public:
    virtual ~TVexVariable();
    TVexVariable(const TVexVariable &) = delete;
    TVexVariable &operator=(const TVexVariable &) = delete;

    // The class name, under which the factory makes copies.
    virtual const char *ClassName() const = 0;

    // Takes over Source's values, converting them into this kind, then its
    // name, filter, decimals and (between variables of the same class) the
    // selection flag. Values that cannot be converted become missing, with one
    // optional warning ("TypeConvMissing") naming Source.
    virtual void Assign(const TVexVariable &Source);

    std::int32_t GetCount() const { return m_count; }
    virtual THugeArray &GetData() = 0;
    virtual const THugeArray &GetData() const = 0;

    virtual void SetMissing(std::int32_t I) = 0;
    virtual void SetBlank(std::int32_t I) = 0;
    virtual bool IsMissing(std::int32_t I) const = 0;
    virtual bool IsBlank(std::int32_t I) const = 0;
    // Case I fails the variable's filter, so filtering deletes it.
    virtual bool IsFilteredOut(std::int32_t I) const = 0;

    // Raises EErrorReadingVexFile "Unexpected end of file encountered" for an
    // empty data-file token.
    virtual void CheckToken(const QString &Token) const;

    // No kind has Boolean access: EVexInvalidVarAccess.
    virtual bool GetAsBoolean(std::int32_t I) const;
    virtual void SetAsBoolean(std::int32_t I, bool Value);
    // Date-time serials; kinds without them raise EVexInvalidVarAccess.
    virtual double GetAsDateTime(std::int32_t I) const;
    virtual void SetAsDateTime(std::int32_t I, double Value);

    // The data-file token of case I; "." for missing and blank.
    virtual QString GetFileText(std::int32_t I) const = 0;
    // Stores case I from a data-file token; "." stores missing.
    virtual void SetFileText(std::int32_t I, const QString &Token) = 0;
    // Stores case I from a token the reader found between double quotes. Only
    // an unquoted "." stands for missing: the kinds that write their cases
    // quoted (labels) take a quoted "." as their text. The others read it as
    // any token.
    virtual void SetQuotedFileText(std::int32_t I, const QString &Token) { SetFileText(I, Token); }
    // The value in the user's units.
    virtual double GetAsFloat(std::int32_t I) const = 0;
    virtual void SetAsFloat(std::int32_t I, double Value) = 0;
    virtual std::int32_t GetAsInteger(std::int32_t I) const = 0;
    virtual void SetAsInteger(std::int32_t I, std::int32_t Value) = 0;
    // The text the user sees and types; empty for missing and blank. A text
    // that does not convert stores missing.
    virtual QString GetAsString(std::int32_t I) const = 0;
    virtual void SetAsString(std::int32_t I, const QString &Text) = 0;
    virtual TVexVariant GetAsVariant(std::int32_t I) const = 0;
    virtual void SetAsVariant(std::int32_t I, const TVexVariant &Value) = 0;
    virtual TVexVariant GetFilterValue() const = 0;
    virtual void SetFilterValue(const TVexVariant &Value) = 0;

    // The text of the data editor's grid cell.
    virtual QString GetCellText(std::int32_t I) const;
    // Every case is missing or blank (true for no cases); cached until
    // SetAllMissingDirty.
    virtual bool AllMissing() const;
    // The text the data editor shows and searches.
    virtual QString GetDisplayText(std::int32_t I) const;
    // The filter value as text, for the data summary.
    virtual QString GetFilterValueText() const = 0;

    // Binary form: name, count, type code, decimals, the store (kinds add
    // their own fields). Loading checks each field and changes nothing when
    // the stream is corrupt or ends early.
    virtual void SaveToStream(QIODevice &Stream) const;
    virtual void LoadFromStream(QIODevice &Stream);

    // Sets the capacity; new rows are blank when NewCount is -1, else missing,
    // and Count becomes NewCount unless it is -1.
    virtual void Resize(std::int32_t NewCapacity, std::int32_t NewCount);
    // Store a value as case Count + 1 and return its number.
    virtual std::int32_t AppendFloat(double Value) = 0;
    virtual std::int32_t AppendInteger(std::int32_t Value) = 0;
    virtual std::int32_t AppendString(const QString &Text) = 0;
    // N missing cases before case At.
    virtual void InsertRows(std::int32_t At, std::int32_t N);
    // N cases from case At (fewer when fewer follow).
    virtual void DeleteRows(std::int32_t At, std::int32_t N);
    // Stable sort of cases First..Last, texts without case; Perm (may be
    // nil) is started from the 0-based positions and tells afterwards where
    // each case came from.
    virtual void SortWithIndex(THugeLongIntArray *Perm, std::int32_t First, std::int32_t Last, bool Ascending);
    virtual void ClearValue(std::int32_t I);
    virtual void DeleteMissingRows();
    virtual void ClearAll();

    const QString &GetName() const { return m_name; }
    // Double quotes become single quotes, so that a name can always stand
    // between double quotes in a data file, and CR, LF and tab become blanks,
    // so that it stays on its line.
    void SetName(const QString &Name);
    static QString CleanName(const QString &Name);

    TVexVarType GetVarType() const { return m_varType; }
    QString GetTypeName() const;
    std::int32_t GetDecimals() const { return m_decimals; }
    void SetDecimals(std::int32_t Decimals) { m_decimals = Decimals; }
    bool GetSelected() const { return m_selected; }
    void SetSelected(bool Flag) { m_selected = Flag; }
    TFilterOp GetFilterOp() const { return m_filterOp; }
    void SetFilterOp(TFilterOp Op) { m_filterOp = Op; }
    TVexVariableOwner *GetOwner() const { return m_owner; }
    void SetOwner(TVexVariableOwner *Owner) { m_owner = Owner; }

    // The services this variable uses: its own, else its owner's, else the defaults.
    const TVariableServices &Services() const;
    void SetServices(const TVariableServices *Services) { m_services = Services; }
    const FormatSettings &Formats() const { return Services().formats(); }

    // The 1-based position in the owner's list (the last that holds this
    // variable); -1 without an owner or when the owner does not list it.
    int GetIndex() const;
    // The highest case from Count down that is neither missing nor blank; 0 for none.
    std::int32_t LastDataRow() const;
    bool IsMissingOrBlank(std::int32_t I) const { return IsMissing(I) || IsBlank(I); }
    // Some case is missing (blank cases do not count).
    bool HasMissing() const;
    // When Source's case I is missing (blank), makes case I missing (blank)
    // here and returns true; otherwise stores nothing and returns false.
    bool CopyMissingState(const TVexVariable &Source, std::int32_t I);
    // "An invalid attempt was made to access the variable '<Name>' as a <KindWord> variable".
    EVexInvalidVarAccess AccessError(const QString &KindWord) const;

    std::int32_t GetCapacity() const;
    void SetCapacity(std::int32_t N) { Resize(N, -1); }
    // One growth step of the capacity: 4 rows below 9, 16 up to 64, a quarter above.
    void Grow();
    // Every change of the cases sets this (Flag true); it also moves ChangeStamp on.
    void SetAllMissingDirty(bool Flag)
    {
        m_allMissingDirty = Flag;
        if (Flag)
            ++m_changeStamp;
    }
    // Moves on at every change of the cases made through the variable, so
    // that a kind can keep a summary of its cases until they change.
    std::uint64_t ChangeStamp() const { return m_changeStamp; }
    // Ascending sort of the cases 1..Count, no permutation (the rows beyond
    // Count stay where they are).
    virtual void SortValues();
    // The longest GetAsString over the cases; 0 for none.
    int GetMaxTextLength() const;

protected:
    // Name is cleaned as by SetName; an empty name becomes the type name.
    TVexVariable(TVexVarType Type, TVexVariableOwner *Owner, const QString &Name, const TVariableServices *Services);

    void SetCount(std::int32_t Count) { m_count = Count; }
    // Writes the missing marker into row I (within the capacity) with no
    // growth and no change of Count.
    virtual void StoreMissingMarker(std::int32_t I) = 0;
    // Row I (within the capacity) becomes missing; when I lies beyond Count,
    // the blank rows before it become missing too and Count becomes I, as for
    // any write beyond Count.
    void MarkMissing(std::int32_t I);
    // The capacity a write at case I needs: one growth step when I is at or
    // above it. A case beyond that meets the store's range error.
    void GrowFor(std::int32_t I)
    {
        if (I >= GetCapacity())
            Grow();
    }

    // The assignment protocol: the most derived kind that converts Source's
    // values sets this, its ancestors then convert nothing, and the base clears it.
    bool m_valuesAssigned = false;

    // Converts Source's cases one by one: the capacity becomes Source's,
    // Count becomes Source's Count, missing and blank cases are copied as
    // such, and Convert(I) stores every other case (returning false when it
    // had to store missing instead). Rows beyond Count end blank. Returns the
    // number of failed cases.
    template <typename Convert>
    int ConvertCases(const TVexVariable &Source, Convert convert);
    // Shows the optional conversion warning once ("TypeConvMissing") with
    // Message filled with Source's name.
    static void WarnConversion(const QString &Message, const TVexVariable &Source);

    // The fields a stream record holds.
    struct TStreamRecord
    {
        QString Name;
        std::int32_t Count = 0;
        std::int32_t Decimals = 0;
        std::unique_ptr<THugeArray> Store;
    };
    TStreamRecord ReadStreamRecord(QIODevice &Stream) const;
    void ApplyStreamRecord(TStreamRecord &Record);
    // The value store of a stream record, in the store's own stream form.
    virtual std::unique_ptr<THugeArray> ReadStreamStore(QIODevice &Stream) const;

private:
    QString m_name;
    std::int32_t m_count = 0;
    TVexVarType m_varType = vtUnknown;
    std::int32_t m_decimals = 0;
    bool m_selected = true;
    TVexVariableOwner *m_owner = nullptr;
    const TVariableServices *m_services = nullptr;
    TFilterOp m_filterOp = foNone;
    mutable bool m_allMissingCache = true;
    mutable bool m_allMissingDirty = true;
    std::uint64_t m_changeStamp = 0;
};

template <typename Convert>
int TVexVariable::ConvertCases(const TVexVariable &Source, Convert convert)
{
    Resize(Source.GetCapacity(), -1);
    // Count first, so that no write below turns the blank rows before it into missing ones.
    const std::int32_t count = Source.GetCount();
    m_count = count;
    SetAllMissingDirty(true);
    int failures = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        if (CopyMissingState(Source, i))
            continue;
        if (!convert(i))
            ++failures;
    }
    for (std::int32_t i = count + 1; i <= GetCapacity(); ++i)
        SetBlank(i);
    return failures;
}

// The kind of variable one text suggests (the type detection of pasted
// data), by the first test that holds: a number 0..360 is an angle, any other
// number linear, then a compass abbreviation, a date (ThisYear places
// two-digit years), a time, a day name or its beginning, a month name or its
// beginning; otherwise a label.
TVexVarType GuessTypeFromText(const QString &Text, const FormatSettings &fs, int ThisYear);
TVexVarType GuessTypeFromText(const QString &Text, const TVariableServices &Services);
