#include "FuzzDataSetInput.h"

#include "dataset/VexDataSet.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"

#include "text/Text8Codec.h"
#include "values/FormatSettings.h"

#include <QStringList>

#include <algorithm>
#include <vector>

QString TFuzzInput::Text(int MaxLength)
{
    const std::size_t length = std::min<std::size_t>(std::size_t(Byte() % (MaxLength + 1)), m_size - m_pos);
    const QByteArray bytes(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(length));
    m_pos += length;
    return Text8::Decode(bytes);
}

QString TFuzzInput::Rest()
{
    const QByteArray bytes(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(m_size - m_pos));
    m_pos = m_size;
    return Text8::Decode(bytes);
}

namespace {

// Table entries that stand for no text.
const QString MissingEntry = QStringLiteral("\x01missing");
const QString BlankEntry = QStringLiteral("\x01" "blank");

// What a user types, in the conventions of Formats.
class TEntryTexts
{
public:
    explicit TEntryTexts(const FormatSettings &Formats) : m_formats(Formats) {}

    // A number written with "." as its decimal point.
    QString Number(const char *Text) const
    {
        QString text = QString::fromLatin1(Text);
        text.replace(QLatin1Char('.'), m_formats.DecimalSeparator);
        return text;
    }
    QString Date(int Year, int Month, int Day) const
    {
        const QString y = QStringLiteral("%1").arg(Year, 4, 10, QLatin1Char('0'));
        const QString m = QString::number(Month);
        const QString d = QString::number(Day);
        const QChar s = m_formats.DateSeparator;
        switch (m_formats.DateOrder) {
        case TDateOrder::DMY:
            return d + s + m + s + y;
        case TDateOrder::YMD:
            return y + s + m + s + d;
        case TDateOrder::MDY:
            break;
        }
        return m + s + d + s + y;
    }
    QString Time(int Hour, int Minute, int Second) const
    {
        const QChar s = m_formats.TimeSeparator;
        return QStringLiteral("%1%4%2%4%3")
            .arg(Hour)
            .arg(Minute, 2, 10, QLatin1Char('0'))
            .arg(Second, 2, 10, QLatin1Char('0'))
            .arg(s);
    }
    const FormatSettings &Formats() const { return m_formats; }

private:
    const FormatSettings &m_formats;
};

QStringList Numbers(const TEntryTexts &E, std::initializer_list<const char *> Texts)
{
    QStringList list;
    for (const char *text : Texts)
        list << E.Number(text);
    return list;
}

QStringList Dates(const TEntryTexts &E)
{
    return {E.Date(1, 1, 1),     E.Date(9999, 12, 31), E.Date(1899, 12, 30), E.Date(1899, 12, 29),
            E.Date(2000, 2, 29), E.Date(1900, 3, 1),   E.Date(2024, 12, 31), E.Date(99, 6, 15),
            E.Date(100, 1, 1),   E.Date(1970, 1, 1)};
}

// The edge texts of each kind (missing and blank for all).
QStringList EdgeTexts(int Kind, const TEntryTexts &E)
{
    QStringList texts{MissingEntry, BlankEntry, QString()};
    switch (Kind) {
    case vtAngles:
    case vtAxial:
    case vtLinear:
        texts << Numbers(E, {"0", "-0", "1e-300", "1E20", "-1e20", "359.999999999999", "360", "123.456789012345",
                             "0.00012", "-45.5", "123456789012345", "0.000123456789012345", "4.9e-324",
                             "1.7976931348623157e308", "720.25", "1.5"});
        break;
    case vtCircProport:
        texts << Numbers(E, {"0", "-0", "1e-300", "0.5", "0.999999999999999", "1", "0.123456789012345", "0.00012"});
        break;
    case vtCircPercent:
        texts << Numbers(E, {"0", "-0", "1e-300", "50.5", "99.9999999999999", "100", "12.3456789012345"});
        break;
    case vtTime:
        texts << E.Time(0, 0, 0) << E.Time(23, 59, 59) << E.Time(12, 30, 45) << E.Time(0, 0, 1) << E.Time(12, 0, 0)
              << E.Time(6, 7, 8);
        break;
    case vtDayOfWeek:
        texts << QStringLiteral("1") << QStringLiteral("7") << QStringLiteral("4") << E.Formats().LongDayName(1)
              << E.Formats().ShortDayName(7);
        break;
    case vtMonthOfYear:
        texts << QStringLiteral("1") << QStringLiteral("12") << QStringLiteral("2") << E.Formats().LongMonthName(1)
              << E.Formats().ShortMonthName(12);
        break;
    case vtWeekOfYear:
        texts << QStringLiteral("1") << QStringLiteral("53") << QStringLiteral("52") << QStringLiteral("26");
        break;
    case vtDayOfYear:
        texts << QStringLiteral("1") << QStringLiteral("366") << QStringLiteral("365") << QStringLiteral("361")
              << QStringLiteral("59") << QStringLiteral("60") << QStringLiteral("200");
        break;
    case vtCompass:
        texts << QStringLiteral("N") << QStringLiteral("NNE") << QStringLiteral("SW") << QStringLiteral("WNW")
              << E.Number("359") << E.Number("0") << E.Number("11.25") << E.Number("360");
        break;
    case vtDate:
    case vtLunar:
        texts << Dates(E);
        break;
    case vtLabel:
    case vtSubgroup:
        texts << QStringLiteral("A") << QStringLiteral("B") << QStringLiteral("a\tb") << QStringLiteral("one\r\ntwo")
              << QStringLiteral("cr\rlf\n") << QStringLiteral("nul") + QChar(0) + QStringLiteral("x")
              << QStringLiteral("\"quoted\"") << QStringLiteral("say \"hi\"") << QStringLiteral("\"")
              << QString::fromUtf8("Ωμέγα") << QString::fromUtf8("日本語") << QString::fromUtf8("Grüße")
              << QStringLiteral(" lead") << QStringLiteral("trail ") << QStringLiteral(".")
              << QStringLiteral("'single'") << E.Number("1.5");
        break;
    default:
        break;
    }
    return texts;
}

const QStringList &Titles()
{
    static const QStringList titles{QString(),
                                    QStringLiteral("Tracks"),
                                    QStringLiteral("tab\there"),
                                    QStringLiteral("\"quoted\" title"),
                                    QString::fromUtf8("Daten Größe 日本"),
                                    QStringLiteral("nul") + QChar(0) + QStringLiteral("in title"),
                                    QStringLiteral("  spaced  "),
                                    QStringLiteral("line\r\nbreak")};
    return titles;
}

const QStringList &Names()
{
    static const QStringList names{QString(),
                                   QStringLiteral("Dir"),
                                   QStringLiteral("Len"),
                                   QStringLiteral("\"q\""),
                                   QStringLiteral("a\tb"),
                                   QString::fromUtf8("Ωμέγα"),
                                   QStringLiteral("Angles"),
                                   QStringLiteral("x y"),
                                   QStringLiteral("nul") + QChar(0),
                                   QStringLiteral("cr\rlf\n")};
    return names;
}

void Enter(TVexVariable &V, std::int32_t Case, const QString &Text)
{
    if (Text == MissingEntry)
        V.SetMissing(Case);
    else if (Text == BlankEntry)
        V.SetBlank(Case);
    else
        V.SetAsString(Case, Text);
}

template <typename T>
T *Pick(const std::vector<T *> &List, std::uint8_t Byte)
{
    return List.empty() ? nullptr : List[Byte % List.size()];
}

void AddLinks(TVex2Dat &Data, TFuzzInput &In, std::uint8_t Flags)
{
    std::vector<TVexFloat *> directions;
    std::vector<TVexFloat *> lengths;
    std::vector<TVexVariable *> groupers;
    std::vector<TVexCircular *> groupable;
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        TVexVariable *v = Data.GetVariable(i);
        const int type = v->GetVarType();
        if (type == vtAngles || type == vtAxial)
            directions.push_back(dynamic_cast<TVexFloat *>(v));
        if (type == vtLinear)
            lengths.push_back(dynamic_cast<TVexFloat *>(v));
        if (type == vtSubgroup || type == vtLabel || type == vtDate)
            groupers.push_back(v);
        if ((type >= vtAngles && type <= vtTime) || type == vtLunar)
            groupable.push_back(dynamic_cast<TVexCircular *>(v));
    }
    const std::uint8_t pairByte = In.Byte();
    if ((Flags & 1) && !directions.empty() && !lengths.empty())
        Pick(directions, pairByte)->SetPairedVariable(Pick(lengths, pairByte >> 4));
    const std::uint8_t groupByte = In.Byte();
    if ((Flags & 2) && !groupers.empty()) {
        TVexVariable *source = Pick(groupers, groupByte);
        const auto summary = source->GetVarType() == vtDate ? TDateSummary((groupByte >> 4) % 5) : dsNone;
        Data.SetSubgroupVariable(source, summary);
    }
    const std::uint8_t filterByte = In.Byte();
    const QString filterText = In.Text(8);
    if (Flags & 4) {
        const int index = 1 + filterByte % Data.GetVariableCount();
        TVexVariable *v = Data.GetVariable(index);
        v->SetFilterOp(TFilterOp(1 + (filterByte >> 4) % (FilterOpCount - 1)));
        // Texts for label and subgroup variables; the filter dialog gives
        // the others a number.
        if (v->GetVarType() == vtLabel || v->GetVarType() == vtSubgroup)
            v->SetFilterValue(filterText);
        else
            v->SetFilterValue(double(filterText.size()) - 0.5);
        Data.SetFilterVarIndex(index);
        Data.SetFilterActive((filterByte & 8) != 0);
    }
    // Widths with two decimals at most: the data file writes the width so.
    static const double widths[] = {0, 1, 5, 10, 22.5, 0.25, 45, 90, 360};
    const std::uint8_t widthByte = In.Byte();
    if ((Flags & 8) && !groupable.empty()) {
        TVexCircular *v = Pick(groupable, widthByte);
        v->SetGroupWidth(widths[(widthByte >> 4) % std::size(widths)]);
        v->SetGroupingConfirmed(true);
    }
}

} // namespace

void FuzzFillDataSet(TVex2Dat &Data, TFuzzInput &In)
{
    const int variables = 1 + In.Byte() % 5;
    const std::int32_t cases = In.Byte() % 7;
    Data.SetTitle(Titles()[In.Byte() % Titles().size()]);
    const std::uint8_t flags = In.Byte();
    for (int i = 0; i < variables; ++i) {
        const int kind = 1 + In.Byte() % 15;
        const QString &name = Names()[In.Byte() % Names().size()];
        Data.AddVariable(kind, name, -1, cases);
    }
    for (int i = 1; i <= variables; ++i) {
        TVexVariable *v = Data.GetVariable(i);
        const TEntryTexts entries(v->Formats());
        const QStringList edges = EdgeTexts(v->GetVarType(), entries);
        for (std::int32_t c = 1; c <= cases; ++c) {
            const std::uint8_t choice = In.Byte();
            Enter(*v, c, choice < 0xE0 ? edges[choice % edges.size()] : In.Text(24));
        }
    }
    AddLinks(Data, In, flags);
}
