#pragma once

#include "values/DRVFont.h"
#include "values/FormatSettings.h"
#include "variables/VarTypes.h"

#include <QString>

#include <cstdint>
#include <functional>

class TSheetModel;
class TVex2Dat;

// Output primitives of the results pages. A page is a sheet whose column 1
// holds labels and whose columns 2 onward hold one sample (or one result)
// each; writers fill it row by row at the page's output row. Everything here
// works on the page's sheet model, so pages are written and checked without a
// window: the results window implements TResultsPageHost over its active page
// and forwards its writer methods to the writers.

// Cell kinds of WriteCell.
enum TResultCellKind : int
{
    rcAngle = 0, // text with a degree sign appended
    rcTime = 1,  // time cell ("hhmmss" value text)
    rcDate = 2,  // date cell ("MMDDYYYY" value text)
    rcNumber =
        3,      // number cell at the window's decimals; "1E20"-style texts stay right-aligned text
    rcText = 4, // text cell of at most 255 characters
};

// Alignment styles of text cells (the edit-control styles).
enum TResultEditStyle : int
{
    resLeft = 0,
    resRight = 2
};

// The degree sign appended to angles.
inline constexpr QChar kDegreeSign = QChar(0x00B0);
// Markers written for NotComputedValue and GroupedInvalidValue.
inline const QString kNotComputedText = QStringLiteral("*****");
inline const QString kGroupedText = QStringLiteral("-----");

// What a writer needs of the results window: the active page's sheet and
// output row, and the window's column sizing. The results window implements
// it; TStandaloneResultsPage (ResultsPage.h) is a page without a window.
class TResultsPageHost
{
public:
    virtual ~TResultsPageHost() = default;

    // The sheet of the active page.
    virtual TSheetModel &PageSheet() = 0;
    // The row where the next output goes (1 for a new page).
    virtual int GetOutputRow() = 0;
    virtual void SetOutputRow(int Row) = 0;
    // Marks the window's contents as changed.
    virtual void SetChanged() = 0;
    // The window's decimals of number cells, and whether its times show seconds.
    virtual int Decimals() = 0;
    virtual bool ShowSeconds() = 0;
    // Column widths (characters): every data column; column 1.
    virtual void SetColWidth(double Width) = 0;
    virtual void SetFirstColWidth(double Width) = 0;
    // The data-column width that fits the texts of the page; SkipNumbers leaves
    // number cells below row 1 unmeasured.
    virtual double GetBestColWidth(bool SkipNumbers) = 0;
    // Sizes the row-header column to the page's row count.
    virtual void SetRowHeaderWidth() = 0;
    // Repaint bracket of the page's sheet; by default the sheet model's own.
    virtual void BeginUpdate();
    virtual void EndUpdate();
};

// The flags a writer keeps while it writes a page; they choose the footnotes.
struct TResultFlags
{
    bool NotComputed = false; // a "*****" was written
    bool Grouped = false;     // a "-----" was written
    bool StruckOut = false;   // a value was struck out for low concentration
};

// Present date and time as a date-time serial (days since 1899-12-30), for
// "Analysis begun"; tests pin it.
using TResultsClock = std::function<double()>;
// The system clock.
double SystemResultsClock();

// The primitives over one host. Decimals of statistics are read from
// "TResultsWin_Deci" at each value; dates, times and day and month names
// follow the given format settings.
class TResultsOutput
{
public:
    explicit TResultsOutput(TResultsPageHost &Host,
                            const FormatSettings &Format = FormatSettings::System(),
                            TResultsClock Clock = SystemResultsClock);

    TResultsPageHost &Host() { return m_host; }
    TSheetModel &Sheet() { return m_host.PageSheet(); }
    const FormatSettings &Format() const { return m_format; }
    int Row() { return m_host.GetOutputRow(); }
    TResultFlags &Flags() { return m_flags; }
    // Clears what a writer keeps for one page (the flags and the widest
    // label), so that one output serves page after page; the write bracket
    // calls it.
    void BeginPage();

    // Writes one cell of the output row (the column count grows to Column).
    void WriteCell(int Column, const QString &Text, int EditStyle, int Kind, TFontStyles FontStyle);
    // A text cell, then a new line when NewLine is set.
    void WriteText(int Column, const QString &Text, bool NewLine, TFontStyles FontStyle = 0,
                   int EditStyle = resLeft);
    // The decimal text of Value, right-aligned.
    void WriteInteger(int Column, std::int64_t Value, bool NewLine);
    // WriteCell, then a new line.
    void WriteHeaderLine(int Column, const QString &Text, TFontStyles FontStyle = 0,
                         int Kind = rcText, int EditStyle = resLeft);
    // A statistic formatted by its variable type: -999 writes "*****" and sets
    // NotComputed, -998 "-----" and sets Grouped (both right-aligned, no
    // style); anything else at the result decimals, right-aligned, in
    // FontStyle. Probabilities take vtLinear (a zero reads "< 1E-12"),
    // statistics and lengths vtUnknown.
    void WriteValue(int Column, TVexVarType VarType, bool NewLine, TFontStyles FontStyle,
                    double Value, bool &NotComputed, bool &Grouped);
    // The same with the writer's own flags.
    void WriteValue(int Column, TVexVarType VarType, bool NewLine, TFontStyles FontStyle,
                    double Value);
    // The text WriteValue writes for a value other than the two markers, and
    // the kind of cell it goes into (rcAngle or rcText or rcDate).
    QString FormatValue(TVexVarType VarType, double Value, int &Kind) const;

    // The output row moves down by N; the sheet grows by 50 rows whenever the
    // row reaches its row count.
    void NextRow(int N = 1);
    // Makes Row the top row of the sheet.
    void ScrollToRow(int Row);
    // Scrolls to row 1, fits the data columns (numbers below row 1 not
    // measured) and sizes the row-header column.
    void FinishPage();

    // The title block of every page: widths, title in capitals, data file,
    // data title, "Analysis begun", the filter, an empty row. DataSet may be
    // nil (no data set open).
    void WriteAnalysisHeader(const QString &Title, const TVex2Dat *DataSet);

    // Widest label: NoteLabelWidth after each label written into column 1
    // (the row just written), ApplyLabelWidth when the label column is done.
    void NoteLabelWidth(int Row);
    void ApplyLabelWidth();
    double WidestLabel() const { return m_widestLabel; }

    // The footnotes of the flags, in italics in column 1: not computed,
    // grouped and, with StruckOutNote, the two-line low-concentration warning
    // (the writer writes the empty row before them).
    void WriteFootnotes(bool StruckOutNote = true);

private:
    TResultsPageHost &m_host;
    FormatSettings m_format;
    TResultsClock m_clock;
    TResultFlags m_flags;
    double m_widestLabel = 0;
};

// The bracket around every writer: a new page's state (BeginPage), the
// sheet's update mode and "Displaying results..." on the status stack from
// construction; at destruction, also
// when an exception passes, row 1 scrolled to the top, FinishPage, the end of
// update mode and the status text removed.
class TResultsWriteBracket
{
public:
    explicit TResultsWriteBracket(TResultsOutput &Output);
    ~TResultsWriteBracket();
    TResultsWriteBracket(const TResultsWriteBracket &) = delete;
    TResultsWriteBracket &operator=(const TResultsWriteBracket &) = delete;

private:
    TResultsOutput &m_output;
    bool m_pushed;
};

// Footnote texts, shared with the other writers.
extern const QString kNotComputedFootnote;
extern const QString kGroupedFootnote;
extern const QString kLowConcentrationFootnote1;
extern const QString kLowConcentrationFootnote2;
extern const QString kNoStatisticsText;
extern const QString kDisplayingResultsText;
