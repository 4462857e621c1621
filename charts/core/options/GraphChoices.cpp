/*
 * Turns stored text into the colour, pattern and symbol lists of the graph dialogs and back, and
 * holds small rules on pens, check boxes and label angles. The list readers fetch a section's text
 * and hand it to one parser, whose limits keep pattern and symbol values inside 0 to count minus
 * one. No state is kept here between calls; the check-box routines go to the application's
 * settings store, while the list readers take theirs as an argument.
 */
#include "options/GraphChoices.h"

#include "drawing/ChartCanvas.h"
#include "drawing/ChartNames.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "text/TextRoutines.h"
#include "values/NumberText.h"

namespace GraphChoices {

const QStringList PatternNames = {
    QStringLiteral("Solid"),         QStringLiteral("Clear"), QStringLiteral("Horizontal"),
    QStringLiteral("Vertical"),      QStringLiteral("Diagonal Right"), QStringLiteral("Diagonal Left"),
    QStringLiteral("Cross"),         QStringLiteral("DiagCross"),
};

namespace {

// The chart's default series colours (0x00BBGGRR): Blue, Red, Yellow,
// Fuchsia, Silver, Lime, Aqua, Black, Maroon, Gray, Green, White, Olive,
// Navy, Purple, Teal, MoneyGreen, SkyBlue, Cream, MedGray.
constexpr TColor DefaultSeriesColors[DefaultColorCount] = {
    0xFF0000, 0x0000FF, 0x00FFFF, 0xFF00FF, 0xC0C0C0, 0x00FF00, 0xFFFF00, 0x000000, 0x000080, 0x808080,
    0x008000, 0xFFFFFF, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,
};

std::vector<int> Iota(int Count)
{
    std::vector<int> values(static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i)
        values[std::size_t(i)] = i;
    return values;
}

QString StoredText(const TDRVIniFile &Store, const QString &Section, const QString &Key)
{
    return Store.ReadString(Section, Key, QString());
}

} // namespace

std::vector<TColor> DefaultPlotColors()
{
    return {std::begin(DefaultSeriesColors), std::end(DefaultSeriesColors)};
}

std::vector<int> DefaultPlotPatterns()
{
    return Iota(PatternCount);
}

std::vector<int> DefaultPlotSymbols()
{
    return Iota(SymbolCount);
}

// With limits 0 and 7, "3,x,99,5" gives 3 and 5: the order is kept and duplicates stay. The loop
// ends only because SplitAtChar takes the element it returns off rest.
std::vector<int> ParseStoredList(const QString &Text, int Low, int High, const std::vector<int> &Default)
{
    std::vector<int> values;
    QString rest = Text;
    while (!rest.isEmpty()) {
        const QString element = SplitAtChar(rest, QLatin1Char(','));
        int value = 0;
        if (TryStrToInt(element, value) && value >= Low && value <= High)
            values.push_back(value);
    }
    return values.empty() ? Default : values;
}

QString JoinStoredList(const std::vector<int> &Values)
{
    QStringList parts;
    parts.reserve(qsizetype(Values.size()));
    for (int v : Values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

std::vector<TColor> ReadPlotColors(const TDRVIniFile &Store, const QString &Section)
{
    // Colours the dialog writes are RGB values; anything else is not a colour of ours.
    return ParseStoredList(StoredText(Store, Section, GraphSettingsNames::PlotColors), 0, 0xFFFFFF,
                           DefaultPlotColors());
}

std::vector<int> ReadPlotPatterns(const TDRVIniFile &Store, const QString &Section)
{
    return ParseStoredList(StoredText(Store, Section, GraphSettingsNames::PlotPatterns), 0, PatternCount - 1,
                           DefaultPlotPatterns());
}

std::vector<int> ReadPlotSymbols(const TDRVIniFile &Store, const QString &Section)
{
    return ParseStoredList(StoredText(Store, Section, GraphSettingsNames::PlotSymbols), 0, SymbolCount - 1,
                           DefaultPlotSymbols());
}

// Index 2 gives "Series 3 - ". Name is joined on after arg has run, so a name that contains "%1"
// stays as it is.
QString SeriesItemText(int Index, const QString &Name)
{
    return QStringLiteral("Series %1 - ").arg(Index + 1) + Name;
}

QString ColorName(TColor Color)
{
    return ColorToNameNoPrefix(Color);
}

QString PatternName(int Pattern)
{
    return Pattern >= 0 && Pattern < PatternCount ? PatternNames[Pattern] : QString();
}

// The mask drops bit 7 and leaves 0..127, so the result cannot be a negative index other than -1:
// 0x83 gives 3, while 12 gives -1.
int SymbolIndex(int Code)
{
    const int index = Code & 0x7F;
    return index < SymbolCount ? index : -1;
}

QString SymbolName(int Code)
{
    const int index = SymbolIndex(Code);
    return index >= 0 ? SymbolNames[index] : QString();
}

// Each of the two pen handlers adjusts only the other picker's value, so the picker changed last
// wins: a dotted style chosen at width 3 brings the width down to 1.
void PenStyleChanged(TPenChoice &Pen)
{
    if (Pen.Style != psSolid)
        Pen.Width = 1;
}

void PenWidthChanged(TPenChoice &Pen)
{
    if (Pen.Width > 1)
        Pen.Style = psSolid;
}

// The value is read as text rather than as a number, so that a damaged entry can be told from a
// stored 0. Any number except 0 counts as checked.
bool ReadStoredCheck(const QString &Section, const QString &BoxName, bool Default)
{
    const TDRVIniFile *store = AppSettings();
    if (!store)
        return Default;
    int value = 0;
    if (!TryStrToInt(store->ReadString(Section, BoxName + GraphSettingsNames::CheckedSuffix, QString()), value))
        return Default;
    return value != 0;
}

void WriteStoredCheck(const QString &Section, const QString &BoxName, bool Checked)
{
    if (TDRVIniFile *store = AppSettings())
        store->WriteInteger(Section, BoxName + GraphSettingsNames::CheckedSuffix, Checked ? 1 : 0);
}

// A rotation of 350 is shown as 10, and 30 as -30; 0 stays 0.
int LabelAngleFromRotation(int D)
{
    return D >= 180 ? 360 - D : -D;
}

} // namespace GraphChoices
