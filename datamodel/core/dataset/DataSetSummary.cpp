// The read-only questions the commands ask of a data set, and its text
// summary for error reports.
#include "dataset/DataSetSummary.h"

#include "dataset/VexDataSet.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <algorithm>

const std::array<QString, VarTypeCount> VarTypeMenuNames = {
    QStringLiteral("&Unknown"),
    QStringLiteral("&Angles"),
    QStringLiteral("A&xial"),
    QStringLiteral("Circ. &Proportional"),
    QStringLiteral("Circ. Pe&rcentage"),
    QStringLiteral("&Time"),
    QStringLiteral("Da&y of week"),
    QStringLiteral("&Month of year"),
    QStringLiteral("&Week of year"),
    QStringLiteral("Day o&f year"),
    QStringLiteral("&Compass Direction"),
    QStringLiteral("&Date"),
    QStringLiteral("&Linear"),
    QStringLiteral("La&bel"),
    QStringLiteral("Sub&Group"),
    QStringLiteral("L&unar"),
};

namespace {

bool IsCircular(const TVexVariable &V)
{
    return dynamic_cast<const TVexCircular *>(&V) != nullptr;
}

bool HasData(const TVexVariable &V)
{
    return !V.AllMissing();
}

bool IsPlainNumericType(int Code)
{
    return Code == vtAngles || Code == vtAxial || Code == vtCircProport || Code == vtCircPercent ||
           Code == vtLinear;
}

} // namespace

// ---- Command tests ---------------------------------------------------------

bool TVex2Dat::HasDateVariables() const
{
    return std::any_of(m_variables.begin(), m_variables.end(), [](const auto &v) {
        return v->GetVarType() == vtDate || v->GetVarType() == vtLunar;
    });
}

bool TVex2Dat::HasLunarVariables() const
{
    return std::any_of(m_variables.begin(), m_variables.end(),
                       [](const auto &v) { return v->GetVarType() == vtLunar; });
}

bool TVex2Dat::HasManyNumericVariables() const
{
    const auto numeric = std::count_if(m_variables.begin(), m_variables.end(),
                                       [](const auto &v) { return IsPlainNumericType(v->GetVarType()); });
    return numeric > 3;
}

bool TVex2Dat::HasCircularAndLinearTypes() const
{
    bool circular = false;
    bool linear = false;
    for (const auto &v : m_variables) {
        circular = circular || IsCircular(*v);
        linear = linear || v->GetVarType() == vtLinear;
    }
    return circular && linear;
}

bool TVex2Dat::HasCircularAndOtherNumericData() const
{
    bool circular = false;
    int numeric = 0;
    for (const auto &v : m_variables) {
        if (!dynamic_cast<const TVexFloat *>(v.get()) || !HasData(*v))
            continue;
        ++numeric;
        circular = circular || IsCircular(*v);
    }
    return circular && numeric >= 2;
}

bool TVex2Dat::HasSeveralVariables() const
{
    return GetVariableCount() > 1;
}

bool TVex2Dat::HasSeveralSamples() const
{
    const auto samples = std::count_if(m_variables.begin(), m_variables.end(),
                                       [](const auto &v) { return IsCircular(*v) && HasData(*v); });
    return samples >= 2 || (samples == 1 && m_subgrouping);
}

bool TVex2Dat::HasCircularAndLinearData() const
{
    bool circular = false;
    bool linear = false;
    for (const auto &v : m_variables) {
        if (!HasData(*v))
            continue;
        circular = circular || IsCircular(*v);
        linear = linear || v->GetVarType() == vtLinear;
    }
    return circular && linear;
}

bool TVex2Dat::HasCircularData() const
{
    return std::any_of(m_variables.begin(), m_variables.end(),
                       [](const auto &v) { return IsCircular(*v) && HasData(*v); });
}

int TVex2Dat::GetMaxNameLength() const
{
    qsizetype longest = 0;
    for (const auto &v : m_variables)
        longest = std::max(longest, v->GetName().size());
    return int(longest);
}

// ---- Summary ---------------------------------------------------------------

QString VariablesAndCasesText(std::int64_t Variables, std::int64_t Cases)
{
    return QStringLiteral("%1 %2 and %3 %4")
        .arg(Variables)
        .arg(Variables == 1 ? QStringLiteral("variable") : QStringLiteral("variables"))
        .arg(Cases)
        .arg(Cases == 1 ? QStringLiteral("case") : QStringLiteral("cases"));
}

const QStringList &TVex2Dat::GetSummary()
{
    m_summaryLines.clear();
    m_summaryLines << QStringLiteral("File: ") + m_fileName;
    m_summaryLines << QStringLiteral("Title: ") + m_title;

    QString item = VariablesAndCasesText(GetVariableCount(), GetCaseCount());
    if (m_subgrouping)
        item += QStringLiteral(", subgrouped by variable \"%1\"").arg(m_subgrouping->GetName());
    if (HasVectorPairs()) {
        item += QStringLiteral("\r\nVector pairs: ");
        for (const auto &v : m_variables) {
            const auto *numeric = dynamic_cast<const TVexFloat *>(v.get());
            if (!numeric || numeric->GetPairIndex() <= 0)
                continue;
            // Every pair ends with a comma and a blank, the last one too.
            item += numeric->GetName() + QStringLiteral(" & ") + GetVarName(numeric->GetPairIndex()) +
                    QStringLiteral(", ");
        }
    }
    if (m_filterActive) {
        const TVexVariable *filter = GetVariable(m_filterVarIndex);
        item += QStringLiteral("\r\nFiltering: ");
        if (filter) {
            const int op = filter->GetFilterOp();
            item += QStringLiteral("%1 %2 '%3'")
                        .arg(filter->GetName(), op >= 0 && op < FilterOpCount ? FilterOpNames[size_t(op)] : QString(),
                             filter->GetFilterValueText());
        }
    }
    m_summaryLines << item;

    m_summaryLines << QStringLiteral("Variables:");
    for (const auto &v : m_variables)
        m_summaryLines << QStringLiteral("  %1 - type %2").arg(v->GetName(), v->GetTypeName());
    return m_summaryLines;
}
