#include "files/Vex1DataFile.h"

#include "dataset/VexDataSet.h"
#include "files/VexDataFile.h"
#include "variables/DataModelErrors.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "storage/AnsiTextStream.h"
#include "text/Text8Codec.h"
#include "values/CircularUnits.h"
#include "values/NumberText.h"
#include "values/TypedTimeDate.h"

#include <QIODevice>

#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

namespace {

const char *const NotATimeMessage = "'%1' was read when a time datum was expected (sample '%2')";
const char *const NotANumberMessage = "'%1' was read when a numeral was expected (sample '%2')";
const char *const OutOfRangeMessage = "'%1' was read when an angle in the range of 0-360 was expected (sample '%2')";
const char *const NoCircularDataMessage = "No circular data found to export";
const char *const ExportCancelledMessage = "Data export cancelled";
const char *const NoSubgroupsMessage =
    "The data are subgrouped by a variable that holds no subgroups, so there are no samples to export. "
    "Remove the subgrouping and export again.";
const char *const UnevenSamplesMessage =
    "This file (%1) appears to be damaged: padding its samples to the longest (%2 values) would make a data set "
    "far larger than the file.";
const char *const DefaultSampleName = "Sample";
constexpr int ProgressStep = 1000;
// Values per line of a sample; the writer breaks after every case numbered
// by a multiple of it.
constexpr std::int32_t ValuesPerLine = 10;

bool IsSeparator(char c)
{
    return static_cast<unsigned char>(c) <= static_cast<unsigned char>(' ');
}

// The blank-separated tokens of the body.
class TVer1Tokens
{
public:
    explicit TVer1Tokens(TAnsiTextStream &Stream) : m_device(Stream.device()) {}

    // False at the end of the file (Token then empty).
    bool Next(QByteArray &Token)
    {
        Token.clear();
        char c = 0;
        while (m_device.getChar(&c)) {
            if (!IsSeparator(c)) {
                Token.append(c);
                break;
            }
        }
        if (Token.isEmpty())
            return false;
        while (m_device.getChar(&c)) {
            if (IsSeparator(c))
                break;
            Token.append(c);
        }
        return true;
    }

    qint64 Position() const { return m_device.pos(); }
    void Seek(qint64 Position) { m_device.seek(Position); }

private:
    QIODevice &m_device;
};

bool IsAmPmLetter(QChar c)
{
    const QChar u = c.toUpper();
    return u == QLatin1Char('A') || u == QLatin1Char('M') || u == QLatin1Char('P');
}

// How the file writes its times.
struct TTimeFormat
{
    QChar Separator = QLatin1Char(':');
    // Each time is followed by an AM or PM token.
    bool AmPmTokens = false;
};

[[noreturn]] void RaiseNotATime(const QString &Text, const QString &Sample)
{
    throw EErrorReadingVexFile(QString::fromLatin1(NotATimeMessage).arg(Text, Sample));
}

// Looks at the first sample's first time and the token after it, and returns
// to where it started.
TTimeFormat DetectVer1TimeFormat(TVer1Tokens &Tokens)
{
    const qint64 start = Tokens.Position();
    QByteArray name;
    QByteArray first;
    QByteArray after;
    TTimeFormat format;
    if (!Tokens.Next(name))
        return format; // no samples: nothing to detect
    Tokens.Next(first);
    Tokens.Next(after);
    Tokens.Seek(start);
    QString time = Text8::Decode(first);
    const QString u = Text8::Decode(after);
    if (u.size() >= 2 && IsAmPmLetter(u[0]) && IsAmPmLetter(u[1])) {
        format.AmPmTokens = true;
        time += QLatin1Char(' ') + u;
    }
    qsizetype last = -1;
    for (const QChar sep : {QLatin1Char(','), QLatin1Char('.'), QLatin1Char(':')})
        last = std::max(last, time.lastIndexOf(sep));
    if (last < 0)
        RaiseNotATime(time, Text8::Decode(name));
    format.Separator = time[last];
    return format;
}

// The reading of one sample's values.
class TVer1ValueReader
{
public:
    TVer1ValueReader(TVer1Tokens &Tokens, bool TimeData, const FormatSettings &Formats)
        : m_tokens(Tokens), m_timeData(TimeData), m_formats(Formats)
    {
        if (m_timeData) {
            m_format = DetectVer1TimeFormat(m_tokens);
            // The file's times read with its own separator; the locale itself is left alone.
            m_formats.TimeSeparator = m_format.Separator;
            if (m_formats.TimeAMString.isEmpty() || m_formats.TimePMString.isEmpty()) {
                m_formats.TimeAMString = QStringLiteral("AM");
                m_formats.TimePMString = QStringLiteral("PM");
            }
        }
    }

    // The next value of Sample as an angle; nothing at its end marker or the end of the file.
    std::optional<double> Next(const QString &Sample)
    {
        if (!m_tokens.Next(m_token) || m_token == Ver1DataFile::EndMarker)
            return std::nullopt;
        return m_timeData ? ReadVer1Time(Sample) : ReadVer1Angle(Sample);
    }

private:
    double ReadVer1Time(const QString &Sample)
    {
        QString text = Text8::Decode(m_token);
        if (m_format.AmPmTokens && m_tokens.Next(m_token))
            text += QLatin1Char(' ') + Designator(Text8::Decode(m_token));
        // A time must hold the file's separator: a bare number would pass
        // for a typed "hhmm" time.
        const double fraction = text.contains(m_formats.TimeSeparator) ? StrToTimeOrMissing(text, m_formats)
                                                                       : MissingValue;
        if (fraction == MissingValue) // exact: the reader's marker for an unreadable time
            RaiseNotATime(text, Sample);
        return TimeToAngle(fraction);
    }

    double ReadVer1Angle(const QString &Sample)
    {
        const QString text = Text8::Decode(m_token);
        double value = 0;
        if (!TryStrToFloat(text, value, VariableText::FileFormats()))
            throw EErrorReadingVexFile(QString::fromLatin1(NotANumberMessage).arg(text, Sample));
        if (value < 0 || value > 360)
            throw EErrorReadingVexFile(QString::fromLatin1(OutOfRangeMessage).arg(text, Sample));
        return value;
    }

    // The file's AM or PM word as the designator the time reader knows.
    QString Designator(const QString &Word) const
    {
        if (Word.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0)
            return m_formats.TimeAMString;
        if (Word.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0)
            return m_formats.TimePMString;
        return Word;
    }

    TVer1Tokens &m_tokens;
    bool m_timeData;
    FormatSettings m_formats;
    TTimeFormat m_format;
    QByteArray m_token;
};

void StepProgress(std::int32_t Done)
{
    if (StatusCtrls && Done % ProgressStep == 0)
        StatusCtrls->StepBy(ProgressStep);
}

int KindTypeCode(const TVexDataHeader &Header)
{
    if (Header.TimeData)
        return vtTime;
    return Header.AxialData ? vtAxial : vtAngles;
}

TVexVariable *AddOrFail(TVex2Dat &Data, int Code, const QString &Name)
{
    TVexVariable *v = Data.AddVariable(Code, Name, -1, -1);
    if (!v)
        throw std::bad_alloc();
    return v;
}

} // namespace

// ---- Names -------------------------------------------------------------------

const char *Ver1DataFile::KindWord(TVer1Kind Kind)
{
    switch (Kind) {
    case TVer1Kind::Time:
        return "TIME";
    case TVer1Kind::Axial:
        return "AXIAL";
    case TVer1Kind::Vector:
        break;
    }
    return "VECTOR";
}

QString MakeVer1SampleName(const QString &Name, int MaxLen)
{
    QString name = Name.left(Ver1DataFile::SampleNameLength);
    // Every separator of the reader's tokens, not only the blank: a tab or a
    // line end left in a name would split it into two tokens.
    for (QChar &c : name) {
        if (c.unicode() <= ' ')
            c = QLatin1Char('_');
    }
    if (MaxLen < Ver1DataFile::SampleNameLength)
        name.truncate(std::max(MaxLen, 0));
    return name;
}

bool IsVer1ExportVariable(const TVexVariable &Variable, TVer1Kind Kind)
{
    if (!dynamic_cast<const TVexCircular *>(&Variable))
        return false;
    switch (Kind) {
    case TVer1Kind::Time:
        return Variable.GetVarType() == vtTime;
    case TVer1Kind::Axial:
        return Variable.GetVarType() == vtAxial;
    case TVer1Kind::Vector:
        break;
    }
    return Variable.GetVarType() != vtTime && Variable.GetVarType() != vtAxial;
}

// ---- Reading -----------------------------------------------------------------

qint64 Ver1DataFile::MaxPaddedValues(qint64 FileSize)
{
    return std::max(MinPaddedValues, PaddedValuesPerByte * std::max<qint64>(FileSize, 0));
}

void ReadVer1Body(TVex2Dat &Data, TAnsiTextStream &Stream, const TVexDataHeader &Header, bool GroupSamples)
{
    Data.Clear();
    const int code = KindTypeCode(Header);
    TVexVariable *groups = nullptr;
    TVexVariable *values = nullptr;
    if (GroupSamples) {
        groups = AddOrFail(Data, vtSubgroup, QString::fromLatin1(Ver1DataFile::SubgroupName));
        values = AddOrFail(Data, code, Header.Title);
    } else {
        values = AddOrFail(Data, code, Header.Title);
    }

    TVer1Tokens tokens(Stream);
    TVer1ValueReader reader(tokens, Header.TimeData, values->Formats());
    if (StatusCtrls)
        StatusCtrls->SetTotal(Header.NumCases);

    // A variable is made for each sample actually read, never for the count
    // the first line claims: a damaged count cannot make the reader fill memory.
    // What the samples hold is bounded by the file's size; their padding to
    // the longest is not, so it is bounded as they arrive, before it is made.
    const qint64 maxPadded = Ver1DataFile::MaxPaddedValues(Stream.Size());
    std::int32_t longest = 0;
    QByteArray nameToken;
    for (std::int32_t s = 0; s < Header.NumCases && tokens.Next(nameToken); ++s) {
        const QString sample = Text8::Decode(nameToken);
        if (!GroupSamples) {
            if (s > 0)
                values = AddOrFail(Data, code, QString());
            values->SetName(sample);
        }
        while (const std::optional<double> value = reader.Next(sample)) {
            if (GroupSamples) {
                const std::int32_t c = groups->AppendString(sample);
                values->SetAsFloat(c, *value);
            } else {
                values->AppendFloat(*value);
            }
        }
        if (!GroupSamples) {
            longest = std::max(longest, values->GetCount());
            if (qint64(Data.GetVariableCount()) * longest > maxPadded)
                throw EErrorReadingVexFile(
                    QString::fromLatin1(UnevenSamplesMessage).arg(Stream.FileName()).arg(longest));
        }
        StepProgress(s + 1);
    }

    if (!GroupSamples)
        Data.EqualizeVariableLengths(true);
    Data.TrimCapacity();
}

// ---- Writing -----------------------------------------------------------------

namespace {

// Which kinds the data set's circular variables hold (the subgrouping's source left out).
struct TVer1Census
{
    int Circular = 0;
    bool Times = false;
    bool Axial = false;
    bool Others = false;
};

TVer1Kind ChooseVer1Kind(const TVer1Census &Census)
{
    const int kinds = int(Census.Times) + int(Census.Axial) + int(Census.Others);
    if (kinds == 1)
        return Census.Times ? TVer1Kind::Time : (Census.Axial ? TVer1Kind::Axial : TVer1Kind::Vector);
    TVer1KindRequest request;
    request.TimeEnabled = Census.Times;
    request.AxialEnabled = Census.Axial;
    request.OthersEnabled = Census.Others;
    request.Checked = Census.Times ? TVer1Kind::Time : TVer1Kind::Axial;
    const std::optional<TVer1Kind> chosen = Ver1KindPrompt().ChooseKind(request);
    if (!chosen) {
        ShowErrorMessage(QString::fromLatin1(ExportCancelledMessage), 0, true);
        Abort();
    }
    return *chosen;
}

QString SampleName(const TVexVariable &Variable, const TVexGroup *Grouping, int Label)
{
    QString name = Variable.GetName().left(Ver1DataFile::SampleNameLength);
    if (name.isEmpty())
        name = (QString::fromLatin1(DefaultSampleName) + QString::number(Variable.GetIndex()))
                   .left(Ver1DataFile::SampleNameLength);
    if (!Grouping)
        return MakeVer1SampleName(name, Ver1DataFile::SampleNameLength);
    return (MakeVer1SampleName(name, Ver1DataFile::GroupedVariablePart) + QLatin1Char('-') +
            MakeVer1SampleName(Grouping->GetLabel(Label), Ver1DataFile::SampleNameLength))
        .left(Ver1DataFile::SampleNameLength);
}

void WriteSample(TAnsiTextStream &Stream, const TVexVariable &Variable, TVer1Kind Kind, const TVexGroup *Grouping,
                 int Label)
{
    const auto &circular = static_cast<const TVexCircular &>(Variable);
    QByteArray text = Text8::Encode(SampleName(Variable, Grouping, Label)) + ' ';
    for (std::int32_t i = 1; i <= Variable.GetCount(); ++i) {
        if (Variable.IsMissingOrBlank(i))
            continue;
        if (Grouping && (i > Grouping->GetCount() || Grouping->GetLabelIndex(i) != Label))
            continue;
        // Times "hh:mm:ss", whatever the locale's time format.
        text += (Kind == TVer1Kind::Time ? Variable.GetFileText(i) : FloatToCompactStr(4, circular.GetAngle(i)))
                    .toLatin1();
        text += ' ';
        if (i % ValuesPerLine == 0)
            text += "\r\n";
    }
    text += Ver1DataFile::EndMarker;
    text += "\r\n";
    Stream.WriteRaw(text);
}

} // namespace

void WriteVer1Body(TVex2Dat &Data, TAnsiTextStream &Stream)
{
    const TVexTempGroup *grouping = Data.GetSubgrouping();
    const TVexVariable *source = grouping ? grouping->GetSourceVariable() : nullptr;
    std::vector<const TVexVariable *> circular;
    TVer1Census census;
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        const TVexVariable *v = Data.GetVariable(i);
        if (v == source || !dynamic_cast<const TVexCircular *>(v))
            continue;
        circular.push_back(v);
        census.Times = census.Times || v->GetVarType() == vtTime;
        census.Axial = census.Axial || v->GetVarType() == vtAxial;
        census.Others = census.Others || (v->GetVarType() != vtTime && v->GetVarType() != vtAxial);
    }
    if (circular.empty()) {
        ShowErrorMessage(QString::fromLatin1(NoCircularDataMessage), 0, true);
        Abort();
    }
    const TVer1Kind kind = ChooseVer1Kind(census);

    std::vector<const TVexVariable *> exported;
    std::copy_if(circular.begin(), circular.end(), std::back_inserter(exported),
                 [kind](const TVexVariable *v) { return IsVer1ExportVariable(*v, kind); });
    const int labels = grouping ? grouping->GetLabelCount() : 1;
    // The reader refuses a first line counting no samples.
    if (labels == 0) {
        ShowErrorMessage(QString::fromLatin1(NoSubgroupsMessage), 0, true);
        Abort();
    }
    const std::int32_t samples = std::int32_t(exported.size()) * labels;

    Stream.WriteLine(QString::number(samples) + QLatin1Char(' ') + QString::fromLatin1(Ver1DataFile::KindWord(kind)) +
                     QLatin1Char(' ') + CleanFileTitle(Data.GetTitle()));
    if (StatusCtrls)
        StatusCtrls->SetTotal(samples);
    std::int32_t written = 0;
    for (const TVexVariable *v : exported) {
        for (int j = 0; j < labels; ++j) {
            WriteSample(Stream, *v, kind, grouping, j);
            StepProgress(++written);
        }
    }
}

// ---- The kind question -------------------------------------------------------

TVer1KindPrompt::~TVer1KindPrompt() = default;

namespace {

class TCancelledKindPrompt final : public TVer1KindPrompt
{
public:
    std::optional<TVer1Kind> ChooseKind(const TVer1KindRequest &) override { return std::nullopt; }
};

TCancelledKindPrompt StandIn;
TVer1KindPrompt *Installed = nullptr;

} // namespace

TVer1KindPrompt &Ver1KindPrompt()
{
    return Installed ? *Installed : StandIn;
}

TVer1KindPrompt *InstallVer1KindPrompt(TVer1KindPrompt *Prompt)
{
    TVer1KindPrompt *previous = Installed;
    Installed = Prompt;
    return previous;
}
