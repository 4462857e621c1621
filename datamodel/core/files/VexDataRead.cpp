// The data file's reader: the first line, and the current layout's body.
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
#include "storage/BlockTokenReader.h"
#include "text/Text8Codec.h"
#include "values/DateTimeSerial.h"
#include "values/NumberRoutines.h"

#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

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
const char *const ConversionWarningKey = "TypeConvMissing";
constexpr int HeaderTokenLength = 80;
constexpr char Marker = '\xFF';
const QChar MarkerChar(0xFF);

using TToken = TBlockTokenReader::TToken;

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

QString DecodeField(const TToken &Token)
{
    return DecodeField(Token.RawBytes());
}

[[noreturn]] void RaiseEndOfFile()
{
    throw EErrorReadingVexFile(QString::fromLatin1(EndOfFileMessage));
}

// The next token, which must be there.
const TToken &ReadRequired(TBlockTokenReader &Tokens, TToken &Token)
{
    if (!Tokens.Next(Token))
        RaiseEndOfFile();
    return Token;
}

bool SameToken(const TToken &Token, const char *Name)
{
    return Token.RawBytes().compare(Name, Qt::CaseInsensitive) == 0;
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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number in the plain notation the writer uses: an optional minus, digits
// with an optional "." and decimals, an optional exponent. Nothing for any
// other text, which the variable then reads by its own rules.
std::optional<double> PlainNumber(std::string_view Text)
{
    const char *p = Text.data();
    const char *const end = p + Text.size();
    if (p < end && *p == '-')
        ++p;
    const char *const digits = p;
    while (p < end && IsDigit(*p))
        ++p;
    if (p == digits)
        return std::nullopt;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && IsDigit(*p))
            ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char *const exponent = p;
        while (p < end && IsDigit(*p))
            ++p;
        if (p == exponent)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;
    double x = 0;
    const auto [last, ec] = std::from_chars(Text.data(), end, x);
    if (ec != std::errc() || last != end || !std::isfinite(x))
        return std::nullopt;
    return x;
}

// Two decimal digits.
std::optional<int> TwoDigits(const char *p)
{
    if (!IsDigit(p[0]) || !IsDigit(p[1]))
        return std::nullopt;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// A time of day as the writer writes it, "hh:mm:ss", as the angle the time
// kind stores; nothing for any other text.
std::optional<double> PlainTimeAngle(std::string_view Text)
{
    if (Text.size() != 8 || Text[2] != ':' || Text[5] != ':')
        return std::nullopt;
    const std::optional<int> h = TwoDigits(Text.data());
    const std::optional<int> m = TwoDigits(Text.data() + 3);
    const std::optional<int> s = TwoDigits(Text.data() + 6);
    if (!h || !m || !s || *h >= 24 || *m >= 60 || *s >= 60)
        return std::nullopt;
    return DateTimeSerial::FromTime(QTime(*h, *m, *s)) * 360;
}

// A label position as the writer writes it: up to nine digits.
std::optional<std::int32_t> PlainIndex(std::string_view Text)
{
    if (Text.empty() || Text.size() > 9)
        return std::nullopt;
    std::int32_t n = 0;
    for (const char c : Text) {
        if (!IsDigit(c))
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Reads the cases of one variable. The tokens the writer writes for the
// numeric, time and subgroup kinds are read from their bytes, as those kinds
// read them; every other token goes to the variable's own reading of a file
// text, so that each kind keeps its rules and messages.
class TColumnReader
{
public:
    explicit TColumnReader(TVexVariable &Variable) : m_variable(&Variable)
    {
        switch (Variable.GetVarType()) {
        case vtAngles:
        case vtAxial:
        case vtCircProport:
        case vtCircPercent:
        case vtWeekOfYear:
        case vtDayOfYear:
        case vtCompass:
        case vtLinear:
            m_float = dynamic_cast<TVexFloat *>(&Variable);
            m_kind = m_float ? TKind::Number : TKind::Text;
            if (m_float && m_float->IsScaled())
                m_scale = m_float->GetScaleFactor();
            break;
        case vtTime:
            m_float = dynamic_cast<TVexFloat *>(&Variable);
            m_kind = m_float ? TKind::Time : TKind::Text;
            break;
        case vtSubgroup:
            m_group = dynamic_cast<TVexGroup *>(&Variable);
            m_kind = m_group ? TKind::Subgroup : TKind::Text;
            break;
        default:
            break;
        }
    }

    TVexVariable &Variable() const { return *m_variable; }

    // Stores case I from Token; false when the variable refused the token
    // and holds missing there instead.
    bool Read(std::int32_t I, const TToken &Token)
    {
        try {
            if (Token.Quoted || !readPlain(I, Token.View()))
                readText(I, Token);
            return true;
        } catch (const EVexError &) {
            m_variable->SetMissing(I);
            return false;
        }
    }

private:
    enum class TKind { Number, Time, Subgroup, Text };

    // True when Text was one of the plain forms and is stored.
    bool readPlain(std::int32_t I, std::string_view Text)
    {
        if (Text == ".") {
            m_variable->SetMissing(I);
            return true;
        }
        switch (m_kind) {
        case TKind::Number:
            if (const std::optional<double> x = PlainNumber(Text)) {
                m_float->SetRawValue(I, m_scale ? *x * *m_scale : *x);
                return true;
            }
            return false;
        case TKind::Time:
            if (const std::optional<double> angle = PlainTimeAngle(Text)) {
                m_float->SetRawValue(I, *angle);
                return true;
            }
            return false;
        case TKind::Subgroup:
            if (const std::optional<std::int32_t> index = PlainIndex(Text)) {
                if (*index < m_group->GetLabelCount())
                    m_group->SetLabelIndex(I, *index);
                else
                    m_group->SetMissing(I);
                return true;
            }
            return false;
        case TKind::Text:
            return false;
        }
        return false;
    }

    void readText(std::int32_t I, const TToken &Token)
    {
        const QString text = DecodeField(Token);
        if (Token.Quoted)
            m_variable->SetQuotedFileText(I, text);
        else
            m_variable->SetFileText(I, text);
    }

    TVexVariable *m_variable;
    TVexFloat *m_float = nullptr;
    TVexGroup *m_group = nullptr;
    TKind m_kind = TKind::Text;
    std::optional<double> m_scale;
};

// The variables and their types, from the name and type lines; the number
// of subgroup variables among them.
int ReadVariables(TVex2Dat &Data, TBlockTokenReader &Tokens, std::int32_t NumVars)
{
    TToken token;
    QStringList names;
    for (std::int32_t i = 0; i < NumVars; ++i)
        names << DecodeField(ReadRequired(Tokens, token));
    Data.Clear();

    int subgroupVariables = 0;
    for (std::int32_t i = 0; i < NumVars; ++i) {
        QString type = DecodeField(ReadRequired(Tokens, token));
        QString suffix;
        bool hasSuffix = false;
        if (const qsizetype dash = type.indexOf(QLatin1Char('-')); dash >= 0) {
            suffix = type.mid(dash + 1);
            type.truncate(dash);
            hasSuffix = true;
        }
        std::optional<std::int32_t> zone;
        std::optional<double> width;
        if (hasSuffix && type == QLatin1String("Lunar")) {
            bool ok = false;
            const std::int32_t minutes = suffix.toInt(&ok);
            if (ok)
                zone = minutes;
        } else if (hasSuffix) {
            width = ReadGroupWidth(suffix);
        }
        const int code = VarTypeFromName(type);
        TVexVariable *v = Data.AddVariable(code, names[i], -1, -1);
        if (!v)
            v = Data.AddVariable(vtLabel, names[i], -1, -1);
        if (!v)
            throw std::bad_alloc();
        // A variable saved without a name comes back without one, not
        // with the type name a new variable takes.
        if (names[i].isEmpty())
            v->SetName(QString());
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
    return subgroupVariables;
}

void ReadSubgroupLabels(TVex2Dat &Data, TBlockTokenReader &Tokens, int Blocks, const QString &FileName)
{
    const QString noLabels = QString::fromLatin1(NoSubgroupLabelsMessage).arg(FileName);
    TToken token;
    for (int k = 0; k < Blocks; ++k) {
        if (!Tokens.Next(token) || !SameToken(token, VexDataFile::SubgroupLabelsToken))
            throw EErrorReadingVexFile(noLabels);
        bool ok = false;
        const std::int32_t index = ToInt(ReadRequired(Tokens, token).RawBytes(), ok);
        auto *group = ok ? dynamic_cast<TVexGroup *>(Data.GetVariable(index)) : nullptr;
        if (!group)
            throw EErrorReadingVexFile(noLabels);
        const std::int32_t count = ToInt(ReadRequired(Tokens, token).RawBytes(), ok);
        if (!ok || count < 0)
            throw EErrorReadingVexFile(noLabels);
        // Each label is read before it is kept: a count larger than the file ends at its end.
        QStringList &labels = group->Labels();
        for (std::int32_t n = 0; n < count; ++n)
            labels.append(DecodeField(ReadRequired(Tokens, token)));
    }
}

// The case lines; true when some case could not be stored as read, or the
// file ended before the last case.
bool ReadCases(TVex2Dat &Data, TBlockTokenReader &Tokens, std::int32_t NumCases, qint64 FileSize)
{
    const int numVars = Data.GetVariableCount();
    if (numVars == 0)
        return false;
    std::vector<TColumnReader> columns;
    columns.reserve(size_t(numVars));
    for (int i = 1; i <= numVars; ++i)
        columns.emplace_back(*Data.GetVariable(i));

    // Room for the cases the rest of the file can hold (each value takes at
    // least one byte and a separator), never more than announced: a damaged
    // header cannot make the reader take memory the file does not fill.
    const qint64 bytesLeft = std::max<qint64>(0, FileSize - Tokens.Position());
    const std::int32_t room = std::int32_t(std::min<qint64>(NumCases, (bytesLeft + 1) / (2 * qint64(numVars)) + 1));
    for (TColumnReader &column : columns)
        column.Variable().Resize(room, -1);

    bool failed = false;
    std::int32_t casesRead = NumCases;
    TToken token;
    for (std::int32_t c = 1; c <= NumCases; ++c) {
        for (int i = 0; i < numVars; ++i) {
            if (Tokens.Next(token)) {
                if (!columns[size_t(i)].Read(c, token))
                    failed = true;
                continue;
            }
            // The file ends within this case (its other values are missing)
            // or before it.
            if (i > 0) {
                for (int j = i; j < numVars; ++j)
                    columns[size_t(j)].Variable().SetMissing(c);
            }
            casesRead = i > 0 ? c : c - 1;
            break;
        }
        if (casesRead < NumCases)
            break;
        StepProgress(c);
    }

    std::int32_t cases = casesRead;
    if (casesRead < NumCases) {
        failed = true;
        // A file that ends early has its remaining cases missing. A tail
        // larger than the file itself, and than the floor, belongs to a
        // damaged header rather than to a cut file: only the cases the file
        // holds are kept then.
        const qint64 tail = qint64(NumCases - casesRead) * numVars;
        if (tail <= std::max<qint64>(VexDataFile::MissingTailValues, FileSize))
            cases = NumCases;
    }
    for (TColumnReader &column : columns) {
        TVexVariable &v = column.Variable();
        v.Resize(casesRead, -1);
        if (cases > casesRead)
            v.Resize(cases, cases);
    }
    return failed;
}

void ReadTrailer(TVex2Dat &Data, TBlockTokenReader &Tokens)
{
    TToken token;
    while (Tokens.Next(token)) {
        if (SameToken(token, VexDataFile::SubgroupingVarToken)) {
            QByteArray source = ReadRequired(Tokens, token).Bytes();
            TDateSummary summary = dsNone;
            if (const qsizetype dash = source.indexOf('-'); dash >= 0) {
                const QString name = QString::fromLatin1(source.mid(dash + 1));
                for (int s = 1; s < DateSummaryCount; ++s) {
                    if (DateSummaryNames[size_t(s)] == name)
                        summary = TDateSummary(s);
                }
                source.truncate(dash);
            }
            bool ok = false;
            const std::int32_t index = ToInt(source, ok);
            if (ok)
                Data.SetSubgroupVariable(Data.GetVariable(index), summary);
            Data.ClearModified();
        } else if (SameToken(token, VexDataFile::VectorPairsToken)) {
            while (Tokens.Next(token) && token.View() != VexDataFile::VectorPairsEnd) {
                const QByteArray pair = token.RawBytes();
                const qsizetype colon = pair.indexOf(':');
                if (colon < 0)
                    continue;
                bool okC = false;
                bool okL = false;
                const std::int32_t c = ToInt(pair.left(colon), okC);
                const std::int32_t l = ToInt(pair.mid(colon + 1), okL);
                auto *direction = okC ? dynamic_cast<TVexCircular *>(Data.GetVariable(c)) : nullptr;
                auto *length = okL ? dynamic_cast<TVexFloat *>(Data.GetVariable(l)) : nullptr;
                if (direction && length)
                    direction->SetPairedVariable(length);
            }
        }
    }
}

// The TReadErrorsNameFile scopes alive.
int g_readErrorsNameFile = 0;

} // namespace

TReadErrorsNameFile::TReadErrorsNameFile()
{
    ++g_readErrorsNameFile;
}

TReadErrorsNameFile::~TReadErrorsNameFile()
{
    --g_readErrorsNameFile;
}

QString ReadErrorText(const QString &Message, const QString &FileName)
{
    if (g_readErrorsNameFile == 0 || Message.contains(FileName))
        return Message;
    const QString separator = QStringLiteral("\r\n\r\n");
    const qsizetype title = Message.indexOf(separator);
    if (title > 0)
        return Message.left(title) + QLatin1Char(' ') + FileName + Message.mid(title);
    return QStringLiteral("Error reading file %1").arg(FileName) + separator + Message;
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
            ShowErrorMessage(ReadErrorText(Message, FileName), 0, true);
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
    if (StatusCtrls)
        StatusCtrls->SetTotal(Header.NumCases);
    // The body is read in large blocks from where the first line ended.
    TBlockTokenReader tokens(Stream.device(), FileName);
    // Names and labels keep the control characters the writer put between their quotes.
    tokens.SetKeepQuotedControls(true);
    const int subgroupVariables = ReadVariables(Data, tokens, Header.NumVars);
    ReadSubgroupLabels(Data, tokens, subgroupVariables, FileName);
    const bool failed = ReadCases(Data, tokens, Header.NumCases, Stream.Size());
    ReadTrailer(Data, tokens);
    if (failed)
        MessageDlgShowAgain(QString::fromLatin1(ConversionMessage), QString::fromLatin1(ConversionWarningKey),
                            TMsgDlgType::mtWarning, mbOK);
}
