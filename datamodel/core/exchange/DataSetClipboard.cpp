#include "exchange/DataSetClipboard.h"

#include "dataset/VexDataSet.h"
#include "exchange/PastedText.h"
#include "variables/VexVariable.h"

#include "base/SystemVocabulary.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "text/TextRoutines.h"
#include "values/NumberText.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const char *const PasteConversionMessage =
    "Error converting data\r\n\r\nSome data being pasted are not compatible with the type of variable.These have "
    "been replaced with missing values. Choose Edit|Undo if this is not acceptable. ";
const char *const DaysQuestion = "Confirm variable type\r\n\r\nThe data in variable %1 (%2) are in the range of 1-7; "
                                 "are they numeric days of the week?";
const char *const MonthsQuestion = "Confirm variable type\r\n\r\nThe data in variable %1 (%2) are in the range of "
                                   "1-12; are they numeric months of the year?";
const char *const WeeksQuestion = "Confirm variable type\r\n\r\nThe data in variable %1 (%2) are in the range of "
                                  "1-53; are they numeric weeks of the year?";
constexpr std::int32_t ProgressStep = 1000;
constexpr int RecordSize = 8;
constexpr int CountSize = 4;
// A type change of a pasted variable: no warning, not grouped, the grouping
// as the conversion makes it, the data set's own lunar time zone.
constexpr double KeepGroupWidth = -1;
constexpr int DefaultTimeZone = 100;

// The progress of one copy, reset when it ends (also on failure).
class TCopyProgress
{
public:
    explicit TCopyProgress(std::int64_t Total)
    {
        if (StatusCtrls)
            StatusCtrls->SetTotal(Total);
    }
    ~TCopyProgress()
    {
        if (StatusCtrls)
            StatusCtrls->ResetProgress();
    }
    TCopyProgress(const TCopyProgress &) = delete;
    TCopyProgress &operator=(const TCopyProgress &) = delete;
};

QString FieldText(QString Text)
{
    for (QChar &c : Text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return Text;
}

// The first Count fields of one pasted record (quoted fields as spreadsheets
// write them, so that a cell holding a tab or a line break stays one field);
// a missing field is empty.
QStringList SplitFields(const QString &Record, int Count)
{
    QStringList fields = SplitPastedFields(Record);
    if (fields.size() > Count)
        fields.resize(Count);
    while (fields.size() < Count)
        fields << QString();
    return fields;
}

void ChangeType(TVex2Dat &Data, int Index, int Type)
{
    Data.ChangeVarType(Index, Type, false, false, KeepGroupWidth, DefaultTimeZone);
}

// The kind the samples of one column suggest, revised by each further
// sample by the kind of the first (a label stays a label).
int RevisedKind(int First, int Result, int Further)
{
    if (Result == vtLabel && First != vtLabel)
        return Result;
    switch (First) {
    case vtAngles:
        if (Further == vtLinear)
            return vtLinear;
        return Further == vtAngles ? Result : int(vtLabel);
    case vtTime:
    case vtDayOfWeek:
    case vtMonthOfYear:
    case vtCompass:
    case vtDate:
    case vtLabel:
        return Further == First ? Result : int(vtLabel);
    case vtLinear:
        return Further == vtAngles || Further == vtLinear ? Result : int(vtLabel);
    default:
        return Result;
    }
}

// Whole numbers of 1..7, 1..12 or 1..53 among the samples of an angle
// column suggest weekdays, months or weeks; the user is asked.
void AskForCalendarKind(TVex2Dat &Data, int Index, const QStringList &Samples, const QString &Header)
{
    TVexVariable *v = Data.GetVariable(Index);
    double lowest = 1e307;
    double highest = -1e307;
    bool anyNumber = false;
    for (const QString &sample : Samples) {
        if (sample.isEmpty())
            continue;
        if (highest > 53 || lowest < 1)
            return;
        double x = 0;
        if (!TryStrToFloat(sample, x, v->Formats()))
            continue;
        anyNumber = true;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    const bool whole = std::floor(lowest) == lowest && std::floor(highest) == highest;
    if (!anyNumber || !whole || lowest < 1 || highest > 53)
        return;
    double headerNumber = 0;
    const QString name = TryStrToFloat(Header, headerNumber, v->Formats()) ? v->GetName() : Header;
    const char *question = highest <= 7 ? DaysQuestion : highest <= 12 ? MonthsQuestion : WeeksQuestion;
    const int kind = highest <= 7 ? vtDayOfWeek : highest <= 12 ? vtMonthOfYear : vtWeekOfYear;
    if (TaskMessageDlg(QString::fromLatin1(question).arg(Index).arg(name), TMsgDlgType::mtConfirmation, mbYesNo) ==
        mrYes)
        ChangeType(Data, Index, kind);
}

} // namespace

// ---- The private block -------------------------------------------------------

void TVexClipVarTypes::Fill(const TVex2Dat &Data, int FirstVar, int LastVar)
{
    Clear();
    for (int k = 0; k <= LastVar - FirstVar; ++k) {
        const TVexVariable *v = Data.GetVariable(FirstVar + k);
        Add({k + 1, std::uint8_t(v ? v->GetVarType() : vtUnknown)});
    }
}

QByteArray TVexClipVarTypes::ToBlock() const
{
    QByteArray block(CountSize + RecordSize * qsizetype(m_records.size()), '\0');
    char *p = block.data();
    qToLittleEndian<qint32>(qint32(m_records.size()), p);
    for (size_t k = 0; k < m_records.size(); ++k) {
        char *record = p + CountSize + RecordSize * qsizetype(k);
        qToLittleEndian<qint32>(m_records[k].Position, record);
        record[4] = char(m_records[k].VarType);
    }
    return block;
}

bool TVexClipVarTypes::ReadBlock(const QByteArray &Block)
{
    Clear();
    if (Block.size() < CountSize)
        return false;
    const char *p = Block.constData();
    const qint32 count = qFromLittleEndian<qint32>(p);
    // Any program may put a block under this name: the count must fit the
    // block (in 64 bits, so that no count wraps round).
    if (count < 0 || CountSize + RecordSize * qint64(count) > qint64(Block.size()))
        return false;
    m_records.reserve(size_t(count));
    for (qint32 k = 0; k < count; ++k) {
        const char *record = p + CountSize + RecordSize * qsizetype(k);
        Add({qFromLittleEndian<qint32>(record), std::uint8_t(record[4])});
    }
    return true;
}

bool TVexClipVarTypes::GetFromClipboard()
{
    Clear();
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    const QString format = QString::fromLatin1(VexDataTypesMimeType);
    if (!data || !data->hasFormat(format))
        return false;
    return ReadBlock(data->data(format));
}

// ---- Copy ----------------------------------------------------------------------

QString DataSetClipboardText(const TVex2Dat &Data, int FirstVar, int LastVar, std::int32_t FirstRow,
                             std::int32_t LastRow)
{
    FirstVar = std::max(FirstVar, 1);
    LastVar = std::min(LastVar, Data.GetVariableCount());
    TCopyProgress progress(std::int64_t(LastRow) - FirstRow);
    LastRow = std::min(LastRow, Data.GetCaseCount());
    QString text;
    for (std::int32_t r = std::max(FirstRow, 0); r <= LastRow; ++r) {
        for (int i = FirstVar; i <= LastVar; ++i) {
            const TVexVariable *v = Data.GetVariable(i);
            if (r == 0)
                text += FieldText(v->GetName());
            else if (r > v->GetCount())
                text += QLatin1Char(' ');
            else
                text += FieldText(v->GetAsString(r));
            if (i < LastVar)
                text += QLatin1Char('\t');
        }
        text += QLatin1String("\r\n");
        if (StatusCtrls && r > 0 && r % ProgressStep == 0)
            StatusCtrls->StepBy(ProgressStep);
    }
    return text;
}

void PutDataOnClipboard(const QString &Text, const QByteArray &Block)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw EVexError(QStringLiteral("Cannot open clipboard"));
    auto *data = new QMimeData;
    data->setText(Text);
    data->setData(QString::fromLatin1(VexDataTypesMimeType), Block);
    // The clipboard owns the data from here.
    clipboard->setMimeData(data);
}

void TVex2Dat::CopyToClipboard(int FirstVar, int LastVar, std::int32_t FirstRow, std::int32_t LastRow)
{
    TVexClipVarTypes types;
    types.Fill(*this, FirstVar, LastVar);
    PutDataOnClipboard(DataSetClipboardText(*this, FirstVar, LastVar, FirstRow, LastRow), types.ToBlock());
}

// ---- Paste ---------------------------------------------------------------------

int PasteSampleSize(int Lines)
{
    if (Lines <= 200)
        return Lines;
    if (Lines <= 1000)
        return int(Lines * 0.2) + 1;
    return int(Lines * 0.05) + 1;
}

void DetectPastedTypes(TVex2Dat &Data, const QStringList &Lines, int FirstVar, int LastVar, std::mt19937 &Random)
{
    if (FirstVar > LastVar)
        std::swap(FirstVar, LastVar);
    FirstVar = std::max(FirstVar, 1);
    LastVar = std::min(LastVar, Data.GetVariableCount());
    const int lineCount = int(Lines.size());
    if (lineCount == 0 || FirstVar > LastVar)
        return;
    const int columns = LastVar - FirstVar + 1;
    const QStringList header = SplitFields(Lines[0], columns);
    const int sampleCount = PasteSampleSize(lineCount);
    std::vector<QStringList> samples(static_cast<size_t>(columns));
    auto take = [&](int Line) {
        const QStringList fields = SplitFields(Lines[Line], columns);
        for (int j = 0; j < columns; ++j)
            samples[size_t(j)] << fields[j];
    };
    take(lineCount == 1 ? 0 : 1);
    if (lineCount > 1) {
        std::uniform_int_distribution<int> line(1, lineCount - 1);
        for (int s = 2; s <= sampleCount; ++s)
            take(line(Random));
    }
    for (int j = 0; j < columns; ++j) {
        const int index = FirstVar + j;
        TVexVariable *v = Data.GetVariable(index);
        if (!v || v->GetVarType() != vtAngles || !v->AllMissing())
            continue;
        const QStringList &column = samples[size_t(j)];
        const TVariableServices &services = v->Services();
        const int first = column[0].isEmpty() ? 0 : GuessTypeFromText(column[0], services);
        int result = first;
        for (int s = 1; s < column.size(); ++s) {
            if (!column[s].isEmpty())
                result = RevisedKind(first, result, GuessTypeFromText(column[s], services));
        }
        if (v->GetName() == VarTypeNames[v->GetVarType()])
            Data.SetVarName(index, VarTypeNames[size_t(result)]);
        if (result == vtUnknown)
            result = vtLabel;
        if (result != v->GetVarType())
            ChangeType(Data, index, result);
        if (result == vtAngles)
            AskForCalendarKind(Data, index, column, header[j]);
    }
}

void PasteDataLines(TVex2Dat &Data, const QStringList &Lines, const TVexClipVarTypes *Types, int FirstVar,
                    int LastVar, std::int32_t FirstRow)
{
    if (Lines.isEmpty())
        return;
    FirstVar = std::max(FirstVar, 1);
    LastVar = std::min(LastVar, Data.GetVariableCount());
    if (Types) {
        // Only records for a variable of the paste range that exists, with a
        // type code of a kind (1..15), and only into variables without data.
        for (int k = 0; k < Types->GetCount(); ++k) {
            const TVexClipVarType &record = Types->GetItem(k);
            if (record.VarType == vtUnknown || !IsVarTypeCode(record.VarType))
                continue;
            if (record.Position < 1 || record.Position > LastVar - FirstVar + 1)
                continue;
            const int index = FirstVar + record.Position - 1;
            const TVexVariable *v = Data.GetVariable(index);
            if (v && v->AllMissing() && v->GetVarType() != record.VarType)
                ChangeType(Data, index, record.VarType);
        }
    } else {
        bool emptyAngles = false;
        for (int i = 1; i <= Data.GetVariableCount() && !emptyAngles; ++i) {
            const TVexVariable *v = Data.GetVariable(i);
            emptyAngles = v->GetVarType() == vtAngles && v->AllMissing();
        }
        if (emptyAngles) {
            std::mt19937 random{static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch())};
            DetectPastedTypes(Data, Lines, FirstVar, LastVar, random);
        }
    }
    if (FirstVar > LastVar)
        return;
    // The data set grows before anything is written, so that every variable
    // keeps the same number of cases whatever happens while the fields are stored.
    const std::int64_t lastCase = std::int64_t(FirstRow) + Lines.size() - 1;
    if (lastCase > TVex2Dat::MaxCaseCount)
        throw EVexError(QStringLiteral("The pasted text holds more lines than a data set can hold"));
    if (Data.GetCaseCount() < lastCase)
        Data.SetSize(std::int32_t(lastCase), Data.GetVariableCount());
    const int columns = LastVar - FirstVar + 1;
    bool failed = false;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const QString &line = Lines[i];
        if (line.isEmpty())
            continue;
        const QStringList fields = SplitFields(line, columns);
        if (i == 0 && FirstRow == 0) {
            for (int j = 0; j < columns; ++j)
                Data.SetVarName(FirstVar + j, fields[j]);
            continue;
        }
        const auto c = std::int32_t(FirstRow + i);
        if (c < 1)
            continue;
        for (int j = 0; j < columns; ++j) {
            TVexVariable *v = Data.GetVariable(FirstVar + j);
            v->SetAsString(c, fields[j]);
            if (!fields[j].isEmpty() && v->IsMissingOrBlank(c))
                failed = true;
        }
    }
    if (failed)
        MessageDlgShowAgain(QString::fromLatin1(PasteConversionMessage), WarningKeys[wiTypeConvMissing],
                            TMsgDlgType::mtWarning, mbOK);
}

void TVex2Dat::PasteText(const QStringList &Lines, int FirstVar, int LastVar, std::int32_t FirstRow,
                         std::int32_t LastRow)
{
    Q_UNUSED(LastRow) // every line is pasted
    if (Lines.isEmpty())
        return;
    TVexClipVarTypes types;
    const bool typed = types.GetFromClipboard();
    PasteDataLines(*this, Lines, typed ? &types : nullptr, FirstVar, LastVar, FirstRow);
}

void TVex2Dat::DetectPastedTypes(const QStringList &Lines, int FirstVar, int LastVar)
{
    std::mt19937 random{static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch())};
    ::DetectPastedTypes(*this, Lines, FirstVar, LastVar, random);
}
