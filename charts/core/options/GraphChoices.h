#pragma once

#include "values/WinColor.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDRVIniFile;

// A check box or radio button as the rules of the graph dialogs see it.
struct TToggle
{
    bool Checked = false;
    bool Enabled = true;

    bool operator==(const TToggle &) const = default;
};

// A pen's style and width as a dialog's pair of pickers holds them.
struct TPenChoice
{
    int Style = 0;
    int Width = 1;

    bool operator==(const TPenChoice &) const = default;
};

// Settings names of the graph dialogs; the section is the dialog's name.
namespace GraphSettingsNames {
inline const QString TitleFont = QStringLiteral("TitleFont");
inline const QString AxesFont = QStringLiteral("AxesFont");
inline const QString LargeAxFont = QStringLiteral("LargeAxFont");
inline const QString SmallAxFont = QStringLiteral("SmallAxFont");
inline const QString LegendFont = QStringLiteral("LegendFont");
inline const QString PlotColors = QStringLiteral("PlotColors");
inline const QString PlotPatterns = QStringLiteral("PlotPatterns");
inline const QString PlotSymbols = QStringLiteral("PlotSymbols");
inline const QString PrevPage = QStringLiteral("PrevPage");
// Appended to a title box's name for its stored check.
inline const QString CheckedSuffix = QStringLiteral("_Checked");
// Edit mode of the histogram dialog: the confidence level last used.
inline const QString HistGraphSection = QStringLiteral("HistGraph");
inline const QString CI95 = QStringLiteral("CI95");
inline const QString CI99 = QStringLiteral("CI99");
} // namespace GraphSettingsNames

// The rules every graph dialog shares, apart from its window: the series
// lists and what is stored of them, the coupling of pen style and width,
// and which controls the monochrome and title choices grey.
namespace GraphChoices {

inline constexpr int PatternCount = 8;
inline constexpr int SymbolCount = 12;
inline constexpr int DefaultColorCount = 20;

// "Solid", "Clear", "Horizontal", "Vertical", "Diagonal Right",
// "Diagonal Left", "Cross", "DiagCross".
extern const QStringList PatternNames;

// The default series colours of a chart, in their order, and patterns 0..7
// and symbols 0..11.
std::vector<TColor> DefaultPlotColors();
std::vector<int> DefaultPlotPatterns();
std::vector<int> DefaultPlotSymbols();

// A stored comma list read element by element. An element that is not a
// whole number or lies outside Low..High is skipped, so that one bad element
// cannot keep the dialog from opening; a list without a usable element gives
// Default.
std::vector<int> ParseStoredList(const QString &Text, int Low, int High, const std::vector<int> &Default);
// The elements as decimal numbers joined by ",".
QString JoinStoredList(const std::vector<int> &Values);

// The stored lists of a dialog's section (defaults when nothing usable is stored).
std::vector<TColor> ReadPlotColors(const TDRVIniFile &Store, const QString &Section);
std::vector<int> ReadPlotPatterns(const TDRVIniFile &Store, const QString &Section);
std::vector<int> ReadPlotSymbols(const TDRVIniFile &Store, const QString &Section);

// "Series 3 - " followed by Name, for the item of 0-based index Index.
QString SeriesItemText(int Index, const QString &Name);
QString ColorName(TColor Color);
// "" outside 0..7.
QString PatternName(int Pattern);
// A chart's symbol code: its low 7 bits choose the name; a code above 11
// names nothing (empty) and draws nothing.
QString SymbolName(int Code);
int SymbolIndex(int Code);

// Dashed and dotted pens are always one pixel wide: a style other than solid
// sets the width to 1, a width above 1 sets the style to solid.
void PenStyleChanged(TPenChoice &Pen);
void PenWidthChanged(TPenChoice &Pen);

// The colour controls mean nothing in monochrome drawing.
inline bool ColorControlsEnabled(bool MonoPlot)
{
    return !MonoPlot;
}
// The subgroup and filter suffix is added to the titles of new graphs only.
inline bool AppendSubgroupEnabled(bool ShowMainTitle, bool EditMode)
{
    return ShowMainTitle && !EditMode;
}

// A title box's stored check ("<Box>_Checked"), Default when missing or
// unreadable, or without a store.
bool ReadStoredCheck(const QString &Section, const QString &BoxName, bool Default);
void WriteStoredCheck(const QString &Section, const QString &BoxName, bool Checked);

// Label angles: the dialog shows -90..90 for a chart's rotation D (degrees
// counter-clockwise, 0..359): 360 - D from 180 on, else -D.
int LabelAngleFromRotation(int D);

} // namespace GraphChoices
