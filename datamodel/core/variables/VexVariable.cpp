#include "variables/VexVariable.h"

#include "prefs/EntryChecks.h"
#include "storage/HugeArray.h"
#include "interaction/MessageDialogs.h"
#include "storage/StreamRoutines.h"
#include "variables/StreamTexts.h"
#include "base/SystemVocabulary.h"

#include <QIODevice>

#include <algorithm>
#include <string_view>

TVexVariable::TVexVariable(TVexVarType Type, TVexVariableOwner *Owner, const QString &Name,
                           const TVariableServices *Services)
    : m_varType(Type), m_owner(Owner), m_services(Services)
{
    // The name goes through the same cleaning as SetName: a raw quote here
    // would break the names line of the data file and shift every case on reload.
    m_name = Name.isEmpty() ? GetTypeName() : CleanName(Name);
    m_decimals = this->Services().preferences().NewVariableDecimals();
}

TVexVariable::~TVexVariable() = default;

const TVariableServices &TVexVariable::Services() const
{
    if (m_services)
        return *m_services;
    if (m_owner) {
        if (const TVariableServices *services = m_owner->VariableServices())
            return *services;
    }
    return DefaultVariableServices();
}

QString TVexVariable::CleanName(const QString &Name)
{
    QString clean = Name;
    clean.replace(QLatin1Char('"'), QLatin1Char('\''));
    for (const QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('\t')})
        clean.replace(c, QLatin1Char(' '));
    return clean;
}

void TVexVariable::SetName(const QString &Name)
{
    m_name = CleanName(Name);
}

QString TVexVariable::GetTypeName() const
{
    return VarTypeName(m_varType);
}

void TVexVariable::Assign(const TVexVariable &Source)
{
    SetName(Source.GetName());
    m_filterOp = Source.GetFilterOp();
    try {
        SetFilterValue(Source.GetFilterValue());
    } catch (const EConvertError &) {
        // A filter value this kind cannot hold (a text on a number) ends the
        // filter instead of the whole conversion.
        m_filterOp = foNone;
    }
    // A copy keeps the decimals it was written with; taking the editor's
    // afresh would round stored values away at the next save.
    m_decimals = Source.GetDecimals();
    if (std::string_view(ClassName()) == std::string_view(Source.ClassName()))
        m_selected = Source.GetSelected();
    m_valuesAssigned = false;
    SetAllMissingDirty(true);
}

void TVexVariable::CheckToken(const QString &Token) const
{
    if (Token.isEmpty())
        throw EErrorReadingVexFile(QStringLiteral("Unexpected end of file encountered"));
}

bool TVexVariable::GetAsBoolean(std::int32_t) const
{
    throw AccessError(QStringLiteral("boolean"));
}

void TVexVariable::SetAsBoolean(std::int32_t, bool)
{
    throw AccessError(QStringLiteral("boolean"));
}

double TVexVariable::GetAsDateTime(std::int32_t) const
{
    throw AccessError(QStringLiteral("date/time"));
}

void TVexVariable::SetAsDateTime(std::int32_t, double)
{
    throw AccessError(QStringLiteral("date/time"));
}

QString TVexVariable::GetCellText(std::int32_t I) const
{
    return GetAsString(I);
}

QString TVexVariable::GetDisplayText(std::int32_t I) const
{
    return GetAsString(I);
}

bool TVexVariable::AllMissing() const
{
    if (!m_allMissingDirty)
        return m_allMissingCache;
    m_allMissingDirty = false;
    m_allMissingCache = true;
    for (std::int32_t i = 1; i <= m_count; ++i) {
        if (!IsMissingOrBlank(i)) {
            m_allMissingCache = false;
            break;
        }
    }
    return m_allMissingCache;
}

EVexInvalidVarAccess TVexVariable::AccessError(const QString &KindWord) const
{
    return EVexInvalidVarAccess(
        QStringLiteral("An invalid attempt was made to access the variable '%1' as a %2 variable").arg(m_name, KindWord));
}

std::int32_t TVexVariable::GetCapacity() const
{
    return GetData().Count();
}

void TVexVariable::Grow()
{
    const std::int32_t capacity = GetCapacity();
    std::int32_t step = 0;
    if (capacity < 9)
        step = 4;
    else if (capacity <= 64)
        step = 16;
    else
        step = capacity / 4;
    Resize(capacity + step, -1);
}

void TVexVariable::MarkMissing(std::int32_t I)
{
    StoreMissingMarker(I);
    if (I > m_count) {
        for (std::int32_t j = m_count + 1; j < I; ++j) {
            if (IsBlank(j))
                StoreMissingMarker(j);
        }
        m_count = I;
    }
}

void TVexVariable::Resize(std::int32_t NewCapacity, std::int32_t NewCount)
{
    if (NewCapacity < 0 || NewCount > NewCapacity)
        throw ERangeError(QStringLiteral("Variable '%1': %2 cases do not fit a capacity of %3")
                              .arg(m_name)
                              .arg(NewCount)
                              .arg(NewCapacity));
    const std::int32_t oldCapacity = GetCapacity();
    GetData().SetCount(NewCapacity);
    m_count = std::min(m_count, NewCapacity);
    if (NewCount != -1)
        m_count = NewCount;
    // The new rows are written in place: the capacity is exactly the one asked for.
    for (std::int32_t i = oldCapacity + 1; i <= NewCapacity; ++i) {
        if (NewCount == -1)
            SetBlank(i);
        else
            MarkMissing(i);
    }
    SetAllMissingDirty(true);
}

void TVexVariable::InsertRows(std::int32_t At, std::int32_t N)
{
    if (N <= 0 || At > GetCapacity() + 1)
        return;
    GetData().Insert(At, N);
    m_count += N;
    for (std::int32_t i = At; i < At + N; ++i)
        MarkMissing(i);
    SetAllMissingDirty(true);
}

void TVexVariable::DeleteRows(std::int32_t At, std::int32_t N)
{
    if (N <= 0 || At > GetCapacity())
        return;
    // Only the deleted rows that were cases take from Count.
    const std::int32_t lastDeleted = std::int32_t(std::min<qint64>(qint64(At) + N - 1, GetCapacity()));
    const std::int32_t casesDeleted = std::max(0, std::min(lastDeleted, m_count) - At + 1);
    GetData().Delete(At, N);
    m_count -= casesDeleted;
    SetAllMissingDirty(true);
}

void TVexVariable::SortWithIndex(THugeLongIntArray *Perm, std::int32_t First, std::int32_t Last, bool Ascending)
{
    GetData().MergeSort(Perm, First, Last, true, false, Ascending);
}

void TVexVariable::ClearValue(std::int32_t I)
{
    SetMissing(I);
}

void TVexVariable::DeleteMissingRows()
{
    GetData().SetCount(m_count);
    // From the end, each run of missing or blank cases goes in one deletion.
    std::int32_t i = m_count;
    while (i >= 1) {
        if (!IsMissingOrBlank(i)) {
            --i;
            continue;
        }
        const std::int32_t last = i;
        while (i >= 1 && IsMissingOrBlank(i))
            --i;
        DeleteRows(i + 1, last - i);
    }
    SetAllMissingDirty(true);
}

void TVexVariable::ClearAll()
{
    for (std::int32_t i = 1; i <= m_count; ++i)
        SetMissing(i);
    SetAllMissingDirty(true);
}

int TVexVariable::GetIndex() const
{
    if (!m_owner)
        return -1;
    for (int i = m_owner->VariableCount(); i >= 1; --i) {
        if (m_owner->VariableAt(i) == this)
            return i;
    }
    return -1;
}

std::int32_t TVexVariable::LastDataRow() const
{
    for (std::int32_t i = m_count; i >= 1; --i) {
        if (!IsMissingOrBlank(i))
            return i;
    }
    return 0;
}

bool TVexVariable::HasMissing() const
{
    for (std::int32_t i = 1; i <= m_count; ++i) {
        if (IsMissing(i))
            return true;
    }
    return false;
}

bool TVexVariable::CopyMissingState(const TVexVariable &Source, std::int32_t I)
{
    if (Source.IsMissing(I)) {
        SetMissing(I);
        return true;
    }
    if (Source.IsBlank(I)) {
        SetBlank(I);
        return true;
    }
    return false;
}

void TVexVariable::WarnConversion(const QString &Message, const TVexVariable &Source)
{
    MessageDlgShowAgain(Message.arg(Source.GetName()), WarningKeys[wiTypeConvMissing], TMsgDlgType::mtWarning,
                        mbOK);
}

void TVexVariable::SortValues()
{
    GetData().MergeSort(nullptr, 1, m_count, false, true, true);
}

int TVexVariable::GetMaxTextLength() const
{
    qsizetype longest = 0;
    for (std::int32_t i = 1; i <= m_count; ++i)
        longest = std::max(longest, GetAsString(i).size());
    return int(longest);
}

void TVexVariable::SaveToStream(QIODevice &Stream) const
{
    WriteStreamStr(Stream, m_name);
    WriteStreamInt32(Stream, m_count);
    WriteStreamByte(Stream, m_varType);
    WriteStreamInt32(Stream, m_decimals);
    GetData().SaveToStream(Stream);
}

TVexVariable::TStreamRecord TVexVariable::ReadStreamRecord(QIODevice &Stream) const
{
    TStreamRecord record;
    record.Name = ReadStreamText(Stream);
    record.Count = ReadStreamInt32(Stream);
    const std::uint8_t type = ReadStreamByte(Stream);
    record.Decimals = ReadStreamInt32(Stream);
    if (type != m_varType)
        throw EVexDataCorrupt(QStringLiteral("Corrupt stream: a variable of type %1 holds type code %2")
                                  .arg(m_varType)
                                  .arg(type));
    record.Store = ReadStreamStore(Stream);
    if (record.Count < 0 || record.Count > record.Store->Count())
        throw EVexDataCorrupt(QStringLiteral("Corrupt stream: %1 cases in a store of %2 rows")
                                  .arg(record.Count)
                                  .arg(record.Store->Count()));
    return record;
}

std::unique_ptr<THugeArray> TVexVariable::ReadStreamStore(QIODevice &Stream) const
{
    std::unique_ptr<THugeArray> store = GetData().NewOfSameClass(0);
    store->LoadFromStream(Stream);
    return store;
}

void TVexVariable::ApplyStreamRecord(TStreamRecord &Record)
{
    GetData().Assign(*Record.Store);
    m_name = CleanName(Record.Name);
    m_count = Record.Count;
    m_decimals = Record.Decimals;
    SetAllMissingDirty(true);
}

void TVexVariable::LoadFromStream(QIODevice &Stream)
{
    TStreamRecord record = ReadStreamRecord(Stream);
    ApplyStreamRecord(record);
}

TVexVarType GuessTypeFromText(const QString &Text, const FormatSettings &fs, int ThisYear)
{
    if (IsValidAngleText(Text, fs))
        return vtAngles;
    if (IsFloatText(Text, fs))
        return vtLinear;
    if (IsValidCompassText(Text))
        return vtCompass;
    if (IsValidDateText(Text, fs, ThisYear))
        return vtDate;
    if (IsValidTimeText(Text, fs))
        return vtTime;
    if (IsValidDayNameText(Text, fs))
        return vtDayOfWeek;
    if (IsValidMonthNameText(Text, fs))
        return vtMonthOfYear;
    return vtLabel;
}

TVexVarType GuessTypeFromText(const QString &Text, const TVariableServices &Services)
{
    return GuessTypeFromText(Text, Services.formats(), Services.clock().CurrentYear());
}
