// The data file's writer; its reader is VexDataRead.cpp.
#include "files/VexDataFile.h"

#include "dataset/VexDataSet.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"
#include "variables/VexLunar.h"

#include "base/VexExceptions.h"
#include "interaction/StatusCtrls.h"
#include "storage/AnsiTextStream.h"
#include "text/Text8Codec.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"

namespace {

constexpr char Marker = '\xFF';
const QChar MarkerChar(0xFF);

bool IsAscii(const QString &Text)
{
    for (const QChar c : Text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

QByteArray EncodeText(const QString &Text)
{
    // Numbers, times and dates: the same bytes in every encoding.
    if (IsAscii(Text))
        return Text.toLatin1();
    if (Text.endsWith(MarkerChar))
        return Text8::Encode(Text.chopped(1)) + Marker;
    return Text8::Encode(Text);
}

// Appends a field as a case writes it: a quoted text keeps its quotes around
// the encoded text. Plain ASCII (every number, time and date) is copied
// without a temporary, since a save writes millions of fields.
void AppendField(QByteArray &Line, const QString &Text)
{
    if (IsAscii(Text)) {
        for (const QChar c : Text)
            Line.append(static_cast<char>(c.unicode()));
        return;
    }
    if (Text.size() >= 2 && Text.startsWith(QLatin1Char('"')) && Text.endsWith(QLatin1Char('"')))
        Line += '"' + EncodeText(Text.mid(1, Text.size() - 2)) + '"';
    else
        Line += EncodeText(Text);
}

QByteArray Quoted(const QString &Text)
{
    return '"' + EncodeText(Text) + '"';
}

bool IsGroupableType(int Code)
{
    return (Code >= vtAngles && Code <= vtTime) || Code == vtLunar;
}

void StepProgress(std::int32_t Case)
{
    if (StatusCtrls && Case % VexDataFile::ProgressStep == 0)
        StatusCtrls->StepBy(VexDataFile::ProgressStep);
}

} // namespace

QString CleanFileTitle(QString Title)
{
    // The first line is read whole, so a tab or another control character
    // stays in the title; only a line end would cut it.
    for (QChar &c : Title) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return Title;
}

void WriteVer2Body(TVex2Dat &Data, TAnsiTextStream &Stream)
{
    const std::int32_t cases = Data.GetCaseCount();
    const int count = Data.GetVariableCount();
    if (StatusCtrls)
        StatusCtrls->SetTotal(cases);
    const QByteArray tab("\t");

    Stream.WriteLine(EncodeText(QStringLiteral("*VEX2 %1 %2 %3").arg(count).arg(cases).arg(CleanFileTitle(Data.GetTitle()))));

    QByteArray line;
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            line += tab;
        line += Quoted(Data.GetVarName(i));
    }
    Stream.WriteLine(line);

    line.clear();
    for (int i = 1; i <= count; ++i) {
        const TVexVariable *v = Data.GetVariable(i);
        QString type = VarTypeName(v->GetVarType());
        if (const auto *lunar = dynamic_cast<const TVexLunar *>(v)) {
            type += QLatin1Char('-') + QString::number(lunar->GetTimeZone());
        } else if (const auto *circular = dynamic_cast<const TVexCircular *>(v);
                   circular && IsGroupableType(v->GetVarType()) && circular->GetGroupingConfirmed()) {
            type += QLatin1Char('-') +
                    FormatGeneral(RoundToDecimals(2, circular->GetGroupWidth()), VariableText::FileFormats());
        }
        if (i > 1)
            line += tab;
        line += Quoted(type);
    }
    Stream.WriteLine(line);

    for (int i = 1; i <= count; ++i) {
        const auto *group = dynamic_cast<const TVexGroup *>(Data.GetVariable(i));
        if (!group || group->GetVarType() != vtSubgroup)
            continue;
        line = QByteArray(VexDataFile::SubgroupLabelsToken) + tab + QByteArray::number(i) + tab +
               QByteArray::number(group->GetLabelCount());
        for (const QString &label : group->Labels())
            line += tab + Quoted(label);
        Stream.WriteLine(line);
    }

    std::vector<const TVexVariable *> columns;
    for (int i = 1; i <= count; ++i)
        columns.push_back(Data.GetVariable(i));
    for (std::int32_t c = 1; c <= cases; ++c) {
        line.clear();
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                line += tab;
            AppendField(line, columns[i]->GetFileText(c));
        }
        line += "\r\n";
        Stream.WriteRaw(line);
        StepProgress(c);
    }

    if (const TVexTempGroup *group = Data.GetSubgrouping()) {
        line = QByteArray(VexDataFile::SubgroupingVarToken) + tab + QByteArray::number(group->GetSourceIndex());
        const TVexVariable *source = group->GetSourceVariable();
        if (source && source->GetVarType() == vtDate)
            line += '-' + DateSummaryNames[size_t(group->GetDateSummary())].toLatin1();
        Stream.WriteLine(line);
    }

    if (Data.HasVectorPairs()) {
        line = QByteArray(VexDataFile::VectorPairsToken) + tab;
        for (int i = 1; i <= count; ++i) {
            const auto *numeric = dynamic_cast<const TVexFloat *>(Data.GetVariable(i));
            if (numeric && numeric->GetPairIndex() > 0)
                line += QByteArray::number(i) + ':' + QByteArray::number(numeric->GetPairIndex()) + tab;
        }
        line += VexDataFile::VectorPairsEnd;
        Stream.WriteLine(line);
    }
}
