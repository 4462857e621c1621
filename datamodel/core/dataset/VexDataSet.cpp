#include "dataset/VexDataSet.h"

#include "dataset/DataSetNotifier.h"
#include "variables/DateCases.h"
#include "variables/VariableFactory.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"

#include "base/VexExceptions.h"
#include "interaction/MessageDialogs.h"
#include "prefs/GlobalPrefs.h"
#include "reporting/ErrorQueue.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TVex2Dat *CurrentDataSet = nullptr;

TVex2Dat *FilteredDataSet()
{
    static TVex2Dat filtered;
    return &filtered;
}

namespace {
const char *const RowRangeMessage = "Matrix row index out of range (index is %1, max is %2)";
const char *const DataCorruptMessage =
    "An error has occured that may have corrupted the working copy of the data. \r\n\r\n"
    "Please check your data before saving to disk.";
const char *const LargeSubgroupMessage =
    "Large number of subgroups\r\n\r\nUsing variable %1 as a subgrouping variable will result in %2 "
    "subgroups. Do you wish to continue?";
constexpr int LargeSubgroupCount = 20;
} // namespace

TVex2Dat::TVex2Dat()
{
    if (TGlobalPrefs *prefs = GlobalPrefs())
        m_lunarTimeZone = prefs->GetTimeZone();
}

TVex2Dat::TVex2Dat(int VarType, std::int32_t Capacity, const QString &Title) : TVex2Dat()
{
    m_title = Title;
    if (VarType >= 1 && VarType <= vtLunar) {
        if (TVexVariable *v = AddVariable(VarType, QString(), -1, -1))
            v->Resize(Capacity, -1);
    }
}

TVex2Dat::~TVex2Dat()
{
    if (CurrentDataSet == this)
        CurrentDataSet = nullptr;
    // Last first, as Clear does; the subgrouping refers to the list by position.
    m_subgrouping.reset();
    while (!m_variables.empty())
        m_variables.pop_back();
    UnlockFile();
}

bool TVex2Dat::IsCurrent() const
{
    return CurrentDataSet == this;
}

TVexVariable *TVex2Dat::GetVariable(int Index) const
{
    if (Index < 1 || Index > GetVariableCount())
        return nullptr;
    return m_variables[size_t(Index - 1)].get();
}

QString TVex2Dat::GetVarName(int Index) const
{
    const TVexVariable *v = GetVariable(Index);
    return v ? v->GetName() : QString();
}

void TVex2Dat::SetVarName(int Index, const QString &Name)
{
    if (TVexVariable *v = GetVariable(Index))
        v->SetName(Name);
}

std::int32_t TVex2Dat::GetCaseCount() const
{
    if (m_variables.empty())
        return 0;
    const std::int32_t count = m_variables.front()->GetCount();
    // While an error report waits, the error dialog may still query the data.
    if (ErrorQueue().Count() == 0) {
        for (const auto &v : m_variables) {
            if (v->GetCount() != count)
                throw EVexDataNotSynced(QStringLiteral("Variables do not all have the same number of observations"));
        }
    }
    return count;
}

TVexVariable *TVex2Dat::AddVariable(int VarType, const QString &Name, int Index, std::int32_t Count)
{
    try {
        const std::int32_t capacity = Count == -1 ? 20 : Count;
        std::unique_ptr<TVexVariable> v = CreateVariable(VarType, this, Name, capacity, m_services);
        if (!v)
            return nullptr;
        for (std::int32_t i = 1; i <= Count; ++i)
            v->SetMissing(i);
        return InsertVariable(std::move(v), Index);
    } catch (const EVexError &) {
        return nullptr;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

TVexVariable *TVex2Dat::InsertVariable(std::unique_ptr<TVexVariable> Variable, int Index)
{
    TVexVariable *v = Variable.get();
    v->SetOwner(this);
    if (Index < 1 || Index > GetVariableCount()) {
        m_variables.push_back(std::move(Variable));
        return v;
    }
    m_variables.insert(m_variables.begin() + (Index - 1), std::move(Variable));
    ShiftPositions(Index, +1);
    return v;
}

void TVex2Dat::ShiftPositions(int Index, int Delta)
{
    // A position at or after Index moves with its variable; one that named
    // the deleted variable is cleared, so that nothing is paired with, or
    // filtered by, the variable that took its place.
    auto moved = [&](int position) {
        if (position < Index)
            return position;
        if (Delta < 0 && position == Index)
            return 0;
        return position + Delta;
    };
    // The subgrouping of a deleted source is gone before this is called.
    if (m_subgrouping && m_subgrouping->GetSourceIndex() > 0)
        m_subgrouping->SetSourceIndex(moved(m_subgrouping->GetSourceIndex()));
    for (const auto &v : m_variables) {
        if (auto *numeric = dynamic_cast<TVexFloat *>(v.get()); numeric && numeric->GetPairIndex() > 0)
            numeric->SetPairIndex(moved(numeric->GetPairIndex()));
    }
    if (m_filterVarIndex > 0)
        m_filterVarIndex = moved(m_filterVarIndex);
}

void TVex2Dat::AddEmptyVariables(int VarType, int Index, int Count)
{
    const std::int32_t cases = GetCaseCount();
    for (int k = 0; k < Count; ++k) {
        const int at = Index < 0 ? -1 : Index + k;
        TVexVariable *v = AddVariable(VarType, QString(), at, cases);
        if (!v)
            throw std::bad_alloc();
    }
}

void TVex2Dat::DeleteVariables(int Index, int Count)
{
    for (int k = 0; k < Count; ++k) {
        TVexVariable *v = GetVariable(Index);
        if (!v)
            return;
        if (m_subgrouping && m_subgrouping->GetSourceIndex() == Index)
            ClearSubgroup();
        if (m_selectedVariable == v)
            m_selectedVariable = nullptr;
        if (m_secondVariable == v)
            m_secondVariable = nullptr;
        if (m_weightVariable == v)
            m_weightVariable = nullptr;
        m_variables.erase(m_variables.begin() + (Index - 1));
        ShiftPositions(Index, -1);
    }
}

void TVex2Dat::Clear()
{
    while (!m_variables.empty())
        m_variables.pop_back();
    m_selectedVariable = m_secondVariable = m_weightVariable = nullptr;
    ClearSubgroup();
}

void TVex2Dat::SetSize(std::int32_t CaseCount, int VarCount)
{
    if (VarCount > GetVariableCount())
        AddEmptyVariables(vtAngles, -1, VarCount - GetVariableCount());
    else if (VarCount < GetVariableCount())
        DeleteVariables(VarCount + 1, GetVariableCount() - VarCount);
    const std::int32_t cases = GetCaseCount();
    if (CaseCount > cases)
        InsertRows(cases + 1, CaseCount - cases);
    else if (CaseCount < cases)
        DeleteRows(CaseCount + 1, cases - CaseCount);
}

int TVex2Dat::GetFirstCircularType() const
{
    for (const auto &v : m_variables) {
        if (dynamic_cast<const TVexCircular *>(v.get()))
            return v->GetVarType();
    }
    return 0;
}

void TVex2Dat::CheckRowIndex(std::int32_t At) const
{
    const std::int32_t cases = GetCaseCount();
    if (At < 0 || At > cases + 1)
        throw ERangeError(QString::fromLatin1(RowRangeMessage).arg(At).arg(cases));
}

std::unique_ptr<TVexVariable> TVex2Dat::CopyOf(const TVexVariable &V) const
{
    auto *self = const_cast<TVex2Dat *>(this);
    std::unique_ptr<TVexVariable> copy =
        CreateVariableOfClass(QString::fromLatin1(V.ClassName()), self, QStringLiteral("New"), V.GetCount(), m_services);
    if (!copy)
        throw EVexUnknownVariableType(QStringLiteral("Unknown variable class %1").arg(QString::fromLatin1(V.ClassName())));
    copy->Assign(V);
    return copy;
}

void TVex2Dat::InsertRows(std::int32_t At, std::int32_t N)
{
    ApplyRowChange(At, N, false);
}

void TVex2Dat::DeleteRows(std::int32_t At, std::int32_t N)
{
    ApplyRowChange(At, N, true);
}

void TVex2Dat::ApplyRowChange(std::int32_t At, std::int32_t N, bool Delete)
{
    CheckRowIndex(At);
    // Copies first: any failure here leaves the data set untouched.
    std::vector<std::unique_ptr<TVexVariable>> copies;
    copies.reserve(m_variables.size());
    for (const auto &v : m_variables) {
        std::unique_ptr<TVexVariable> copy = CopyOf(*v);
        if (Delete)
            copy->DeleteRows(At, N);
        else
            copy->InsertRows(At, N);
        copies.push_back(std::move(copy));
    }
    std::unique_ptr<TVexTempGroup> group;
    if (m_subgrouping) {
        group = std::make_unique<TVexTempGroup>(this, m_subgrouping->GetName(), m_subgrouping->GetCount(), m_services);
        group->Assign(*m_subgrouping);
        group->SetSourceIndex(m_subgrouping->GetSourceIndex());
        group->SetDateSummary(m_subgrouping->GetDateSummary());
        if (Delete)
            group->DeleteRows(At, N);
        else
            group->InsertRows(At, N);
    }
    try {
        for (size_t i = 0; i < copies.size(); ++i) {
            TVexVariable *old = m_variables[i].get();
            // The references follow their variable into its copy.
            if (m_selectedVariable == old)
                m_selectedVariable = copies[i].get();
            if (m_secondVariable == old)
                m_secondVariable = copies[i].get();
            if (m_weightVariable == old)
                m_weightVariable = copies[i].get();
            m_variables[i] = std::move(copies[i]);
        }
        if (group)
            SetSubgrouping(std::move(group));
    } catch (...) {
        throw EVexDataCorrupt(QString::fromLatin1(DataCorruptMessage));
    }
}

void TVex2Dat::RemoveRows(std::int32_t At, std::int32_t N)
{
    CheckRowIndex(At);
    for (const auto &v : m_variables)
        v->DeleteRows(At, N);
    if (m_subgrouping)
        m_subgrouping->DeleteRows(At, N);
}

void TVex2Dat::CopyBlockTo(TVex2Dat &Dest, int FirstVar, std::int32_t FirstRow, int LastVar,
                           std::int32_t LastRow) const
{
    Dest.Clear();
    std::vector<std::pair<const TVexVariable *, TVexVariable *>> columns;
    for (int i = FirstVar; i <= LastVar; ++i) {
        const TVexVariable *source = GetVariable(i);
        if (!source)
            continue;
        TVexVariable *made = Dest.AddVariable(source->GetVarType(), source->GetName(), -1, -1);
        if (made)
            columns.emplace_back(source, made);
    }
    if (FirstRow <= 0) {
        for (auto &[source, made] : columns)
            made->Assign(*source);
        return;
    }
    const std::int32_t cases = GetCaseCount();
    for (auto &[source, made] : columns) {
        made->SetName(source->GetName());
        for (std::int32_t k = 1; k <= LastRow - FirstRow + 1; ++k) {
            const std::int32_t row = FirstRow + k - 1;
            if (row > cases)
                break;
            made->SetAsVariant(k, source->GetAsVariant(row));
        }
    }
}

void TVex2Dat::InsertFrom(const TVex2Dat &Source, int VarIndex, std::int32_t Row)
{
    if (Row > 0) {
        const std::int32_t sourceCases = Source.GetCaseCount();
        if (VarIndex < 0) {
            InsertRows(Row, sourceCases);
            VarIndex = 1;
        }
        for (int i = 0; i < Source.GetVariableCount(); ++i) {
            TVexVariable *target = GetVariable(VarIndex + i);
            const TVexVariable *from = Source.GetVariable(i + 1);
            if (!target)
                continue;
            for (std::int32_t j = 1; j <= from->GetCount(); ++j)
                target->SetAsVariant(Row + j - 1, from->GetAsVariant(j));
        }
        return;
    }
    for (int i = 0; i < Source.GetVariableCount(); ++i) {
        const TVexVariable *from = Source.GetVariable(i + 1);
        if (TVexVariable *made = AddVariable(from->GetVarType(), from->GetName(), VarIndex + i, -1))
            made->Assign(*from);
    }
}

void TVex2Dat::Assign(const TVex2Dat &Source)
{
    m_fileName = Source.m_fileName;
    m_title = Source.m_title;
    m_readOnly = Source.m_readOnly;
    m_modifiedCount = Source.m_modifiedCount;
    SetFilterActive(Source.m_filterActive);
    SetFilterVarIndex(Source.m_filterVarIndex);
    m_groupingChecked = Source.m_groupingChecked;
    m_filterCopyDirty = Source.m_filterCopyDirty;
    Clear();
    for (const auto &v : Source.m_variables) {
        if (TVexVariable *made = AddVariable(v->GetVarType(), v->GetName(), -1, -1))
            made->Assign(*v);
    }
}

void TVex2Dat::StepModified(bool Flag)
{
    if (!Flag) {
        --m_modifiedCount;
        return;
    }
    ++m_modifiedCount;
    m_groupingChecked = false;
    m_filterCopyDirty = true;
    for (const auto &v : m_variables)
        v->SetAllMissingDirty(true);
}

void TVex2Dat::SetFilterActive(bool Flag)
{
    m_filterActive = Flag;
    m_filterCopyDirty = true;
}

void TVex2Dat::SetFilterVarIndex(int Index)
{
    m_filterVarIndex = Index;
    m_filterCopyDirty = true;
}

bool TVex2Dat::LockFile()
{
    UnlockFile();
    const QByteArray path = QFile::encodeName(m_fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Shared: readers may share it, a writer that asks for the exclusive lock is refused.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockHandle = fd;
    return true;
}

void TVex2Dat::UnlockFile()
{
    if (m_lockHandle >= 0)
        ::close(m_lockHandle);
    m_lockHandle = -1;
}

void TVex2Dat::SetSubgroupVariable(TVexVariable *Variable, TDateSummary DateSummary)
{
    if (!Variable)
        return;
    if (m_subgrouping) {
        if (m_subgrouping->GetSourceVariable() == Variable &&
            (Variable->GetVarType() != vtDate || DateSummary == m_subgrouping->GetDateSummary()))
            return;
        ClearSubgroup();
    }
    auto group = std::make_unique<TVexTempGroup>(this, Variable->GetName(), Variable->GetCount(), m_services);
    group->SetSourceVariable(Variable);
    group->SetDateSummary(DateSummary);
    m_subgrouping = std::move(group);
    BuildSubgroupLabels();
    if (m_subgrouping->GetLabelCount() > LargeSubgroupCount) {
        const QString text =
            QString::fromLatin1(LargeSubgroupMessage).arg(Variable->GetName()).arg(m_subgrouping->GetLabelCount());
        if (TaskMessageDlg(text, TMsgDlgType::mtWarning, mbYesNo) != mrYes)
            ClearSubgroup();
    }
    emit DataSetNotifier().WM_DATACHANGED(m_fileName, false);
}

void TVex2Dat::ClearSubgroup()
{
    if (!m_subgrouping)
        return;
    m_subgrouping.reset();
    if (IsCurrent())
        emit DataSetNotifier().WM_DATACHANGED(m_fileName, false);
}

void TVex2Dat::BuildSubgroupLabels()
{
    if (!m_subgrouping)
        return;
    TVexVariable *source = m_subgrouping->GetSourceVariable();
    if (!source)
        return;
    const std::int32_t count = source->GetCount();
    m_subgrouping->Resize(count, -1);
    const TDateSummary summary = m_subgrouping->GetDateSummary();
    if (source->GetVarType() != vtDate || summary == dsNone) {
        const std::int32_t index = m_subgrouping->GetSourceIndex();
        m_subgrouping->Assign(*source);
        m_subgrouping->SetSourceIndex(index);
        return;
    }
    const FormatSettings &fs = source->Formats();
    QStringList labels;
    QString (*caseText)(const TVexVariable &, std::int32_t) = nullptr;
    switch (summary) {
    case dsDayOfWeek:
        for (int d = 1; d <= 7; ++d)
            labels << fs.LongDayName(d % 7 + 1);
        caseText = DateCaseToWeekdayName;
        break;
    case dsMonthOfYear:
        for (int m = 1; m <= 12; ++m)
            labels << fs.LongMonthName(m);
        caseText = DateCaseToMonthName;
        break;
    case dsWeekOfYear:
        for (int w = 1; w <= 52; ++w)
            labels << QString::number(w);
        caseText = DateCaseToWeekText;
        break;
    default:
        for (int d = 1; d <= 365; ++d)
            labels << QString::number(d);
        caseText = DateCaseToDayOfYearText;
        break;
    }
    m_subgrouping->ClearAll();
    m_subgrouping->Labels() = labels;
    for (std::int32_t i = 1; i <= count; ++i) {
        const QString text = caseText(*source, i);
        if (text.isEmpty())
            m_subgrouping->SetMissing(i);
        else
            m_subgrouping->SetAsString(i, text);
    }
}

void TVex2Dat::SetSubgrouping(std::unique_ptr<TVexTempGroup> Group)
{
    m_subgrouping = std::move(Group);
}

void TVex2Dat::ClearVectorPairs()
{
    for (const auto &v : m_variables) {
        if (auto *numeric = dynamic_cast<TVexFloat *>(v.get()))
            numeric->SetPairedVariable(nullptr);
    }
}

bool TVex2Dat::HasVectorPairs() const
{
    for (const auto &v : m_variables) {
        if (auto *numeric = dynamic_cast<const TVexFloat *>(v.get()); numeric && numeric->GetPairIndex() > 0)
            return true;
    }
    return false;
}
