#include "DataSetState.h"

#include "dataset/VexDataSet.h"
#include "variables/TimeZoneCarrier.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"
#include "variables/VexLabel.h"

#include <algorithm>
#include <cstring>

namespace {

// Text with every character outside printable ASCII as \u{hex}, so that
// controls, zero characters and markers show in a failure message.
QString Escaped(const QString &Text)
{
    QString out;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\\')
            out += c;
        else
            out += QStringLiteral("\\u{%1}").arg(unsigned(u), 0, 16);
    }
    return QStringLiteral("\"%1\"").arg(out);
}

// A double by its bits (exact) and its shortest text (readable).
QString DoubleText(double Value)
{
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof Value);
    std::memcpy(&bits, &Value, sizeof bits);
    return QStringLiteral("%1 [%2]").arg(QString::number(Value, 'g', 17)).arg(bits, 16, 16, QLatin1Char('0'));
}

QString IndexText(const TVexVariable *V)
{
    return V ? QString::number(V->GetIndex()) : QStringLiteral("none");
}

QString CaseText(const TVexVariable &V, std::int32_t I)
{
    if (V.IsMissing(I))
        return QStringLiteral("missing");
    if (V.IsBlank(I))
        return QStringLiteral("blank");
    if (const auto *numeric = dynamic_cast<const TVexFloat *>(&V))
        return DoubleText(numeric->Values().GetItem(I));
    if (const auto *label = dynamic_cast<const TVexLabel *>(&V))
        return Escaped(label->GetRawText(I));
    if (const auto *group = dynamic_cast<const TVexGroup *>(&V)) {
        const std::int32_t index = group->GetLabelIndex(I);
        return QStringLiteral("%1 %2").arg(index).arg(Escaped(group->GetLabel(index)));
    }
    return Escaped(V.GetAsString(I));
}

QString FilterValueText(const TVexVariable &V)
{
    if (const auto *numeric = dynamic_cast<const TVexFloat *>(&V))
        return DoubleText(numeric->GetFilterValueRaw());
    if (const auto *label = dynamic_cast<const TVexLabel *>(&V))
        return Escaped(label->GetFilterText());
    if (const auto *group = dynamic_cast<const TVexGroup *>(&V))
        return Escaped(group->GetFilterText());
    return QString();
}

void AddGroupLines(QStringList &Lines, const QString &Prefix, const TVexGroup &Group)
{
    QStringList labels;
    for (const QString &label : Group.Labels())
        labels << Escaped(label);
    Lines << Prefix + QStringLiteral("labels: ") + labels.join(QStringLiteral(", "));
}

void AddVariableLines(QStringList &Lines, const QString &Prefix, const TVexVariable &V)
{
    Lines << Prefix + QStringLiteral("class: ") + QString::fromLatin1(V.ClassName());
    Lines << Prefix + QStringLiteral("type: %1").arg(int(V.GetVarType()));
    Lines << Prefix + QStringLiteral("name: ") + Escaped(V.GetName());
    Lines << Prefix + QStringLiteral("count: %1").arg(V.GetCount());
    Lines << Prefix + QStringLiteral("decimals: %1").arg(V.GetDecimals());
    Lines << Prefix + QStringLiteral("selected: %1").arg(V.GetSelected());
    Lines << Prefix + QStringLiteral("filter: %1 %2").arg(int(V.GetFilterOp())).arg(FilterValueText(V));
    if (const auto *numeric = dynamic_cast<const TVexFloat *>(&V))
        Lines << Prefix + QStringLiteral("pair: %1").arg(numeric->GetPairIndex());
    if (const auto *circular = dynamic_cast<const TVexCircular *>(&V))
        Lines << Prefix + QStringLiteral("grouping: %1 confirmed %2")
                              .arg(DoubleText(circular->GetGroupWidth()))
                              .arg(circular->GetGroupingConfirmed());
    if (const auto *zone = dynamic_cast<const TTimeZoneCarrier *>(&V))
        Lines << Prefix + QStringLiteral("time zone: %1").arg(zone->GetTimeZone());
    if (const auto *group = dynamic_cast<const TVexGroup *>(&V))
        AddGroupLines(Lines, Prefix, *group);
    for (std::int32_t i = 1; i <= V.GetCount(); ++i)
        Lines << Prefix + QStringLiteral("case %1: ").arg(i) + CaseText(V, i);
}

} // namespace

TDataSetState DataSetState(const TVex2Dat &Data)
{
    TDataSetState state;
    state.ModifiedCount = Data.GetModifiedCount();
    QStringList &lines = state.Lines;
    lines << QStringLiteral("title: ") + Escaped(Data.GetTitle());
    lines << QStringLiteral("file: ") + Escaped(Data.GetFileName());
    lines << QStringLiteral("read-only: %1").arg(Data.GetReadOnly());
    lines << QStringLiteral("lunar time zone: %1").arg(Data.GetLunarTimeZone());
    lines << QStringLiteral("variables: %1").arg(Data.GetVariableCount());
    lines << QStringLiteral("cases: %1").arg(Data.GetCaseCount());
    lines << QStringLiteral("filter variable: %1 active %2").arg(Data.GetFilterVarIndex()).arg(Data.GetFilterActive());
    lines << QStringLiteral("selected variable: ") + IndexText(Data.GetSelectedVariable());
    lines << QStringLiteral("second variable: ") + IndexText(Data.GetSecondVariable());
    lines << QStringLiteral("weight variable: ") + IndexText(Data.GetWeightVariable());
    for (int i = 1; i <= Data.GetVariableCount(); ++i)
        AddVariableLines(lines, QStringLiteral("variable %1 ").arg(i), *Data.GetVariable(i));
    if (const TVexTempGroup *group = Data.GetSubgrouping()) {
        lines << QStringLiteral("subgrouping: source %1 summary %2")
                     .arg(group->GetSourceIndex())
                     .arg(int(group->GetDateSummary()));
        AddVariableLines(lines, QStringLiteral("subgrouping "), *group);
    } else {
        lines << QStringLiteral("subgrouping: none");
    }
    return state;
}

QString DataSetStateDifference(const TDataSetState &Expected, const TDataSetState &Actual)
{
    constexpr int MaxReported = 8;
    QStringList out;
    if (Expected.ModifiedCount != Actual.ModifiedCount)
        out << QStringLiteral("modified count: expected %1, is %2")
                   .arg(Expected.ModifiedCount)
                   .arg(Actual.ModifiedCount);
    const qsizetype n = std::max(Expected.Lines.size(), Actual.Lines.size());
    for (qsizetype i = 0; i < n && out.size() < MaxReported; ++i) {
        const QString expected = i < Expected.Lines.size() ? Expected.Lines[i] : QStringLiteral("(nothing)");
        const QString actual = i < Actual.Lines.size() ? Actual.Lines[i] : QStringLiteral("(nothing)");
        if (expected != actual)
            out << QStringLiteral("expected %1\n      is %2").arg(expected, actual);
    }
    return out.join(u'\n');
}

