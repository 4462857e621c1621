#include "statusinfo/StatusTexts.h"

#include "dataset/DataSetSummary.h"
#include "dataset/VexDataSet.h"
#include "variables/VarTypes.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <QCoreApplication>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("TStatusWin", text);
}

const QString LineBreak = QStringLiteral("\n");
const QString PairSeparator = QStringLiteral(", ");

// "Vector pairs: a & b, c & d". The pair is held by whichever numeric
// variable was given one (the circular variable of a vector pair), so every
// numeric variable with a pair is listed, as in the data-set summary; the
// separator after the last pair is trimmed here, so that a filter line after
// it does not keep it.
QString PairsLine(const TVex2Dat &data)
{
    QString line = Tr("Vector pairs: ");
    for (int i = 1; i <= data.GetVariableCount(); ++i) {
        const auto *numeric = dynamic_cast<const TVexFloat *>(data.GetVariable(i));
        if (!numeric || numeric->GetPairIndex() <= 0)
            continue;
        line += numeric->GetName() + QStringLiteral(" & ") + data.GetVarName(numeric->GetPairIndex()) + PairSeparator;
    }
    if (line.endsWith(PairSeparator))
        line.chop(PairSeparator.size());
    return line;
}

QString FilterLine(const TVex2Dat &data)
{
    QString line = Tr("Filtering: ");
    if (const TVexVariable *filter = data.GetVariable(data.GetFilterVarIndex())) {
        const int op = filter->GetFilterOp();
        const QString opName = op >= 0 && op < FilterOpCount ? FilterOpNames[static_cast<size_t>(op)] : QString();
        line += QStringLiteral("%1 %2 '%3'").arg(filter->GetName(), opName, filter->GetFilterValueText());
    }
    return line;
}

} // namespace

TStatusTexts BuildStatusTexts(const TVex2Dat *DataSet)
{
    TStatusTexts texts;
    if (!DataSet || DataSet->GetVariableCount() == 0) {
        texts.DataFilename = Tr("None");
        return texts;
    }
    const TVex2Dat &data = *DataSet;
    texts.DataFilename = data.GetFileName().isEmpty() ? Tr("Unnamed") : data.GetFileName();
    if (data.GetReadOnly())
        texts.DataFilename += Tr(" (read only)");

    QString info = VariablesAndCasesText(data.GetVariableCount(), data.GetCaseCount());
    if (const TVexTempGroup *group = data.GetSubgrouping())
        info += Tr(", subgrouped by variable \"%1\"").arg(group->GetName());
    if (data.HasVectorPairs())
        info += LineBreak + PairsLine(data);
    if (data.GetFilterActive())
        info += LineBreak + FilterLine(data);
    info += LineBreak + LineBreak + data.GetTitle();
    texts.FileInfo = info;
    texts.ReportFileName = data.GetFileName();
    return texts;
}
