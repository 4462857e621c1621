#include "files/VexDataFile.h"

#include "dataset/VexDataSet.h"
#include "variables/DataModelErrors.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"
#include "variables/VexLunar.h"

#include "base/VexExceptions.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "storage/AnsiTextStream.h"
#include "text/Text8Codec.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"

#include <QIODevice>

#include <cmath>

namespace {

const char *const NotAVexFileMessage =
    "Invalid File\r\n\r\nFile %1 does not appear to be a Vexlor data file; first line not of required format.";
const char *const BadCountMessage = "Invalid File\r\n\r\nInvalid Vexlor data file; '%1' read instead of the number of %2.";
const char *const BadDataTypeMessage =
    "Error reading file\r\n\r\nInvalid Vexlor data file; %1 read instead of a valid data type.";
const char *const NoSubgroupLabelsMessage =
    "This file (%1) contains subgrouping variables, but the subgroup labels were not found.";
const char *const EndOfFileMessage = "Unexpected end of file encountered";
const char *const ConversionMessage =
    "Error converting data\r\n\r\nSome data being read from the file are not compatible with the type of variable. "
    "These have been replaced with missing values.";
constexpr int HeaderTokenLength = 80;
constexpr char Marker = '\xFF';
const QChar MarkerChar(0xFF);

bool IsSeparator(char c)
{
    return static_cast<unsigned char>(c) < static_cast<unsigned char>('!');
}

// A text of the file: the codec's decoding, with a trailing marker byte (the
// missing-subgroup label ends in one) taken as the character it stands for,
// whatever the encoding of the rest.
QString DecodeField(const QByteArray &Bytes)
{
    if (Bytes.endsWith(Marker))
        return Text8::Decode(Bytes.chopped(1)) + MarkerChar;
    return Text8::Decode(Bytes);
}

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

// One token of the body and whether it stood between double quotes (only an
// unquoted "." is a missing case).
struct TField
{
    QByteArray Bytes;
    bool Quoted = false;
    // Nothing was left to read.
    bool AtEnd = false;
};

void ReadField(TAnsiTextStream &Stream, TField &Field)
{
    QIODevice &device = Stream.device();
    Field.Quoted = false;
    Field.AtEnd = true;
    char c = 0;
    while (device.getChar(&c)) {
        if (!IsSeparator(c)) {
            device.ungetChar(c);
            Field.Quoted = c == '"';
            Field.AtEnd = false;
            break;
        }
    }
    if (Field.AtEnd) {
        Field.Bytes.clear();
        return;
    }
    Stream.ReadToken(Field.Bytes);
}

[[noreturn]] void RaiseEndOfFile()
{
    throw EErrorReadingVexFile(QString::fromLatin1(EndOfFileMessage));
}

// The next token, which must be there.
QByteArray ReadRequired(TAnsiTextStream &Stream, TField &Field)
{
    ReadField(Stream, Field);
    if (Field.AtEnd)
        RaiseEndOfFile();
    return Field.Bytes;
}

bool SameToken(const QByteArray &Token, const char *Name)
{
    return Token.compare(Name, Qt::CaseInsensitive) == 0;
}

std::int32_t ToInt(const QByteArray &Token, bool &Ok)
{
    return Token.toInt(&Ok);
}

bool IsGroupableType(int Code)
{
    return (Code >= vtAngles && Code <= vtTime) || Code == vtLunar;
}

// A group width read from a type suffix: 0 (ungrouped, confirmed) or a width
// that divides the circle; nothing for a width outside (0, 360], which could
// only come from a damaged file and would divide by zero.
std::optional<double> ReadGroupWidth(const QString &Suffix)
{
    bool ok = false;
    const double w = Suffix.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (w == 0)
        return 0.0;
    if (!(w > 0 && w <= 360))
        return std::nullopt;
    if (ModFloat(360, w) != 0)
        return 360 / std::nearbyint(360 / w);
    return w;
}

void StepProgress(std::int32_t Case)
{
    if (StatusCtrls && Case % VexDataFile::ProgressStep == 0)
        StatusCtrls->StepBy(VexDataFile::ProgressStep);
}

} // namespace

QString CleanFileTitle(QString Title)
{
    for (QChar &c : Title) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return Title;
}

bool ReadVexFileHeader(const QString &FileName, TVexDataHeader &Header, bool Quiet)
{
    Header = TVexDataHeader();
    QByteArray line;
    try {
        TAnsiTextStream stream(FileName, fmOpenRead);
        stream.ReadLine(line);
    } catch (const EVexError &) {
        if (Quiet)
            return false;
        throw;
    }
    // The first line is read whole, so that a header without a title never
    // takes the next line for one.
    qsizetype pos = 0;
    auto nextToken = [&]() {
        while (pos < line.size() && IsSeparator(line[pos]))
            ++pos;
        const qsizetype start = pos;
        while (pos < line.size() && !IsSeparator(line[pos]))
            ++pos;
        return line.mid(start, pos - start).left(HeaderTokenLength);
    };
    auto report = [&](const QString &Message) {
        if (!Quiet)
            ShowErrorMessage(Message, 0, true);
        return false;
    };
    auto badCount = [&](const QByteArray &Token, const char *What) {
        return report(QString::fromLatin1(BadCountMessage).arg(Text8::Decode(Token), QString::fromLatin1(What)));
    };
    bool ok = false;
    const QByteArray first = nextToken();
    if (first.startsWith('*')) {
        if (first.left(4).toUpper() != "*VEX")
            return report(QString::fromLatin1(NotAVexFileMessage).arg(FileName));
        Header.Version = ToInt(first.mid(4), ok);
        if (!ok) {
            if (Quiet)
                return false;
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text8::Decode(first.mid(4))));
        }
        const QByteArray vars = nextToken();
        Header.NumVars = ToInt(vars, ok);
        if (!ok || Header.NumVars <= 0)
            return badCount(vars, "variables");
        const QByteArray cases = nextToken();
        Header.NumCases = ToInt(cases, ok);
        if (!ok || Header.NumCases < 0)
            return badCount(cases, "cases");
    } else {
        Header.Version = 1;
        Header.NumCases = ToInt(first, ok);
        if (!ok || Header.NumCases <= 0)
            return badCount(first, "samples");
        const QByteArray kind = nextToken();
        const QByteArray upper = kind.toUpper();
        if (upper == "AXIAL") {
            Header.AxialData = true;
        } else if (upper == "TIME") {
            Header.TimeData = true;
        } else if (upper != "VECTOR") {
            return report(QString::fromLatin1(BadDataTypeMessage).arg(Text8::Decode(kind)));
        }
    }
    // The title follows the one separator that ended the last token.
    if (pos < line.size())
        ++pos;
    QByteArray title = line.mid(pos);
    while (!title.isEmpty() && IsSeparator(title.back()))
        title.chop(1);
    Header.Title = DecodeField(title);
    return true;
}

void ReadVer2Body(TVex2Dat &Data, TAnsiTextStream &Stream, const TVexDataHeader &Header, const QString &FileName)
{
    const std::int32_t numVars = Header.NumVars;
    const std::int32_t numCases = Header.NumCases;
    if (StatusCtrls)
        StatusCtrls->SetTotal(numCases);
    TField field;

    QStringList names;
    for (std::int32_t i = 0; i < numVars; ++i)
        names << DecodeField(ReadRequired(Stream, field));
    Data.Clear();

    int subgroupVariables = 0;
    for (std::int32_t i = 0; i < numVars; ++i) {
        QString token = DecodeField(ReadRequired(Stream, field));
        QString suffix;
        bool hasSuffix = false;
        if (const qsizetype dash = token.indexOf(QLatin1Char('-')); dash >= 0) {
            suffix = token.mid(dash + 1);
            token.truncate(dash);
            hasSuffix = true;
        }
        std::optional<std::int32_t> zone;
        std::optional<double> width;
        if (hasSuffix && token == QLatin1String("Lunar")) {
            bool ok = false;
            const std::int32_t minutes = suffix.toInt(&ok);
            if (ok)
                zone = minutes;
        } else if (hasSuffix) {
            width = ReadGroupWidth(suffix);
        }
        const int code = VarTypeFromName(token);
        TVexVariable *v = Data.AddVariable(code, names[i], -1, -1);
        if (!v)
            v = Data.AddVariable(vtLabel, names[i], -1, -1);
        if (!v)
            throw std::bad_alloc();
        if (width && IsGroupableType(v->GetVarType())) {
            auto *circular = dynamic_cast<TVexCircular *>(v);
            circular->SetGroupWidth(*width);
            circular->SetGroupingConfirmed(true);
        }
        if (auto *lunar = dynamic_cast<TVexLunar *>(v); lunar && zone)
            lunar->SetTimeZone(*zone);
        if (v->GetVarType() == vtSubgroup)
            ++subgroupVariables;
    }

    const QString noLabels = QString::fromLatin1(NoSubgroupLabelsMessage).arg(FileName);
    for (int k = 0; k < subgroupVariables; ++k) {
        ReadField(Stream, field);
        if (field.AtEnd || !SameToken(field.Bytes, VexDataFile::SubgroupLabelsToken))
            throw EErrorReadingVexFile(noLabels);
        bool ok = false;
        const std::int32_t index = ToInt(ReadRequired(Stream, field), ok);
        auto *group = ok ? dynamic_cast<TVexGroup *>(Data.GetVariable(index)) : nullptr;
        if (!group)
            throw EErrorReadingVexFile(noLabels);
        const std::int32_t count = ToInt(ReadRequired(Stream, field), ok);
        if (!ok || count < 0)
            throw EErrorReadingVexFile(noLabels);
        // Each label is read before it is kept: a count larger than the file ends at its end.
        for (std::int32_t n = 0; n < count; ++n)
            group->Labels().append(DecodeField(ReadRequired(Stream, field)));
    }

    // A file that ends early has its remaining cases missing; a case count the
    // file could never have held (two bytes a value at the least) ends with
    // the read error at the end of the file instead, so that a damaged header
    // cannot make the reader fill memory.
    const bool countFits = qint64(numCases) * numVars * 2 <= Stream.Size() + 2;
    if (countFits) {
        for (std::int32_t i = 1; i <= numVars; ++i)
            Data.GetVariable(i)->Resize(numCases, -1);
    }
    bool failed = false;
    for (std::int32_t c = 1; c <= numCases; ++c) {
        for (std::int32_t i = 1; i <= numVars; ++i) {
            TVexVariable *v = Data.GetVariable(i);
            ReadField(Stream, field);
            if (field.AtEnd && !countFits)
                RaiseEndOfFile();
            try {
                if (field.AtEnd)
                    v->CheckToken(QString());
                const QString text = DecodeField(field.Bytes);
                if (field.Quoted)
                    v->SetQuotedFileText(c, text);
                else
                    v->SetFileText(c, text);
            } catch (const EVexError &) {
                v->SetMissing(c);
                failed = true;
            }
        }
        StepProgress(c);
    }

    for (;;) {
        ReadField(Stream, field);
        if (field.AtEnd)
            break;
        if (SameToken(field.Bytes, VexDataFile::SubgroupingVarToken)) {
            QByteArray token = ReadRequired(Stream, field);
            TDateSummary summary = dsNone;
            if (const qsizetype dash = token.indexOf('-'); dash >= 0) {
                const QString name = QString::fromLatin1(token.mid(dash + 1));
                for (int s = 1; s < DateSummaryCount; ++s) {
                    if (DateSummaryNames[size_t(s)] == name)
                        summary = TDateSummary(s);
                }
                token.truncate(dash);
            }
            bool ok = false;
            const std::int32_t index = ToInt(token, ok);
            if (ok)
                Data.SetSubgroupVariable(Data.GetVariable(index), summary);
            Data.ClearModified();
        } else if (SameToken(field.Bytes, VexDataFile::VectorPairsToken)) {
            for (;;) {
                ReadField(Stream, field);
                if (field.AtEnd || field.Bytes == VexDataFile::VectorPairsEnd)
                    break;
                const qsizetype colon = field.Bytes.indexOf(':');
                if (colon < 0)
                    continue;
                bool okC = false;
                bool okL = false;
                const std::int32_t c = ToInt(field.Bytes.left(colon), okC);
                const std::int32_t l = ToInt(field.Bytes.mid(colon + 1), okL);
                auto *direction = okC ? dynamic_cast<TVexCircular *>(Data.GetVariable(c)) : nullptr;
                auto *length = okL ? dynamic_cast<TVexFloat *>(Data.GetVariable(l)) : nullptr;
                if (direction && length)
                    direction->SetPairedVariable(length);
            }
        }
    }

    if (failed)
        MessageDlgShowAgain(QString::fromLatin1(ConversionMessage), QStringLiteral("TypeConvMissing"),
                            TMsgDlgType::mtWarning, mbOK);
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
