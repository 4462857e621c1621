/*
 * Fills a results sheet cell by cell at the output row the page host holds. A statistic passes
 * from WriteValue through FormatValue, which picks its text and cell kind, to WriteCell, which
 * sets cell type, content and font; NextRow then moves the row and grows the sheet. Writing a
 * marker raises a flag, and WriteFootnotes turns the flags into notes, so it has to run after the
 * values. TResultsWriteBracket surrounds a page: it clears flags and label width at the start, and
 * sizes the columns and ends update mode when it closes.
 */
#include "writers/ResultsOutput.h"

#include "base/MissingMarkers.h"
#include "cells/SheetCellTypes.h"
#include "cells/VexCellTypes.h"
#include "dataset/VexDataSet.h"
#include "grid/SheetModel.h"
#include "grid/SheetValues.h"
#include "interaction/StatusCtrls.h"
#include "lists/ResultSettings.h"
#include "storage/FileRoutines.h"
#include "values/CircularUnits.h"
#include "values/DateTimeSerial.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"
#include "variables/VexVariable.h"

#include <QDateTime>

const QString kNotComputedFootnote =
    QStringLiteral("    ***** indicates that a result could not be calculated.");
const QString kGroupedFootnote = QStringLiteral(
    "    ----- indicates that a result could not be calculated because the data are grouped.");
const QString kLowConcentrationFootnote1 =
    QStringLiteral("    Warning: values with a line through them may be unreliable");
const QString kLowConcentrationFootnote2 =
    QStringLiteral("    because of low concentration (i.e. uniform distribution).");
const QString kNoStatisticsText = QStringLiteral("No statistics were calculated");
const QString kDisplayingResultsText = QStringLiteral("Displaying results...");

namespace {

constexpr int kTextCellLength = 255;
constexpr int kRowGrowth = 50;

// The markers are stored exactly; comparing them exactly is deliberate.
bool IsNotComputed(double value)
{
    return value == NotComputedValue;
}

bool IsGroupedInvalid(double value)
{
    return value == GroupedInvalidValue;
}

QFont StyledFont(const QFont &base, TFontStyles style)
{
    QFont font = base;
    // Each style is set or cleared outright, so a bold base font does not carry over into a cell
    // whose style lacks fsBold.
    font.setBold((style & fsBold) != 0);
    font.setItalic((style & fsItalic) != 0);
    font.setUnderline((style & fsUnderline) != 0);
    font.setStrikeOut((style & fsStrikeOut) != 0);
    return font;
}

// The types shown as plain degrees. Times, proportions and percentages are left out because
// FormatValue gives them their own unit first and the degrees in brackets.
bool IsAngleType(TVexVarType type)
{
    switch (type) {
    case vtAngles:
    case vtAxial:
    case vtDayOfWeek:
    case vtMonthOfYear:
    case vtWeekOfYear:
    case vtDayOfYear:
    case vtCompass:
    case vtLunar:
        return true;
    default:
        return false;
    }
}

} // namespace

void TResultsPageHost::BeginUpdate()
{
    PageSheet().BeginUpdate();
}

void TResultsPageHost::EndUpdate()
{
    PageSheet().EndUpdate();
}

double SystemResultsClock()
{
    return DateTimeSerial::FromDateTime(QDateTime::currentDateTime());
}

// An empty Clock is replaced by the system clock, since calling an empty std::function in
// WriteAnalysisHeader would throw.
TResultsOutput::TResultsOutput(TResultsPageHost &Host, const FormatSettings &Format,
                               TResultsClock Clock)
    : m_host(Host)
    , m_format(Format)
    , m_clock(Clock ? std::move(Clock) : TResultsClock(SystemResultsClock))
{}

void TResultsOutput::BeginPage()
{
    // Without this reset a page would repeat the footnotes of the page before it and keep the
    // width of that page's labels.
    m_flags = TResultFlags();
    m_widestLabel = 0;
}

void TResultsOutput::WriteCell(int Column, const QString &Text, int EditStyle, int Kind,
                               TFontStyles FontStyle)
{
    TSheetModel &sheet = Sheet();
    if (Column > sheet.MaxCols())
        sheet.SetMaxCols(Column);
    // The row is not grown here as the column is; NextRow has already made room for it when it
    // moved down.
    const int row = m_host.GetOutputRow();
    switch (Kind) {
    case rcAngle:
        sheet.SetCellType(Column, row, EditCellType(EditStyle, kTextCellLength));
        sheet.SetData(Column, row, Text + kDegreeSign);
        break;
    case rcTime:
        sheet.SetCellType(Column, row, TimeCellType(m_host.ShowSeconds()));
        // Time and date cells take their coded value text through SetValue, while the other kinds
        // hand over display text through SetData.
        sheet.SetValue(Column, row, Text);
        break;
    case rcDate:
        sheet.SetCellType(Column, row, DateCellType());
        sheet.SetValue(Column, row, Text);
        break;
    case rcNumber:
        // A number in exponent form with a positive exponent is kept as text:
        // the number cell would show it in fixed notation.
        if (Text.contains(QLatin1Char('E')) && !Text.contains(QLatin1String("E-"))) {
            // "2.5E20" comes here; "2.5E-7" and "12.5" stay number cells.
            sheet.SetCellType(Column, row, EditCellType(resRight, kTextCellLength));
        } else {
            sheet.SetCellType(Column, row, NumberCellType(m_host.Decimals()));
        }
        sheet.SetData(Column, row, Text);
        break;
    default:
        sheet.SetCellType(Column, row, EditCellType(EditStyle, kTextCellLength));
        sheet.SetData(Column, row, Text);
        break;
    }
    if (FontStyle != 0)
        sheet.SetFont(Column, row, StyledFont(sheet.DefaultFont(), FontStyle));
    m_host.SetChanged();
}

void TResultsOutput::WriteText(int Column, const QString &Text, bool NewLine, TFontStyles FontStyle,
                               int EditStyle)
{
    WriteCell(Column, Text, EditStyle, rcText, FontStyle);
    if (NewLine)
        NextRow(1);
}

void TResultsOutput::WriteInteger(int Column, std::int64_t Value, bool NewLine)
{
    WriteText(Column, QString::number(Value), NewLine, 0, resRight);
}

void TResultsOutput::WriteHeaderLine(int Column, const QString &Text, TFontStyles FontStyle,
                                     int Kind, int EditStyle)
{
    WriteCell(Column, Text, EditStyle, Kind, FontStyle);
    NextRow(1);
}

QString TResultsOutput::FormatValue(TVexVarType VarType, double Value, int &Kind) const
{
    // Read once for each value, so that a proportion and the degrees in brackets behind it have
    // the same decimals.
    const int decimals = ResultDecimals();
    const auto format = [&](double x, bool zeroAsLessThan = false) {
        return FormatResultValue(decimals, zeroAsLessThan, x, m_format);
    };
    // The brackets hold Value itself in degrees: a circular proportion of 90 degrees gives 90 /
    // 360 = 0.25, followed by 90 and the degree sign in brackets.
    const auto withAngle = [&](const QString &text) {
        return text + QStringLiteral(" (") + format(Value) + kDegreeSign + QLatin1Char(')');
    };
    Kind = rcText;
    if (IsAngleType(VarType)) {
        // The text goes back without a degree sign, because WriteCell appends one to rcAngle
        // cells; adding it here would double it.
        Kind = rcAngle;
        return format(Value);
    }
    switch (VarType) {
    case vtCircProport:
        return withAngle(format(Value / 360.0));
    case vtCircPercent:
        return withAngle(format(Value / 360.0 * 100.0));
    case vtTime: {
        // An angle outside the circle is read on the circle instead of
        // raising the conversion error in the middle of a page.
        const double angle = (Value >= 0 && Value <= 360) ? Value : ModFloat(360, Value);
        // Only the clock text uses the reduced angle; the brackets still show Value as it came in.
        return withAngle(AngleToTimeStr(m_host.ShowSeconds(), angle));
    }
    case vtDate:
        Kind = rcDate;
        return SheetValues::DateValueText(DateTimeSerial::ToDate(Value));
    case vtLinear:
        // The one case that asks for the less-than text at zero, which is why probabilities are
        // written as vtLinear whatever the type of their sample.
        return format(Value, true);
    default:
        return format(Value);
    }
}

void TResultsOutput::WriteValue(int Column, TVexVarType VarType, bool NewLine,
                                TFontStyles FontStyle, double Value, bool &NotComputed,
                                bool &Grouped)
{
    // The markers have to be caught before formatting, or they would appear on the page as
    // ordinary numbers or angles.
    if (IsNotComputed(Value)) {
        WriteCell(Column, kNotComputedText, resRight, rcText, 0);
        // The flag is raised here and not lowered for later values, so one marker anywhere on the
        // page is enough for its footnote.
        NotComputed = true;
    } else if (IsGroupedInvalid(Value)) {
        WriteCell(Column, kGroupedText, resRight, rcText, 0);
        Grouped = true;
    } else {
        int kind = rcText;
        const QString text = FormatValue(VarType, Value, kind);
        WriteCell(Column, text, resRight, kind, FontStyle);
    }
    if (NewLine)
        NextRow(1);
}

void TResultsOutput::WriteValue(int Column, TVexVarType VarType, bool NewLine,
                                TFontStyles FontStyle, double Value)
{
    WriteValue(Column, VarType, NewLine, FontStyle, Value, m_flags.NotComputed, m_flags.Grouped);
}

void TResultsOutput::NextRow(int N)
{
    const int row = m_host.GetOutputRow() + N;
    m_host.SetOutputRow(row);
    TSheetModel &sheet = Sheet();
    int rows = sheet.MaxRows();
    if (row >= rows) {
        // The loop copes with jumps larger than one growth step: with 20 rows, moving to row 20
        // gives 70 rows, and moving to row 125 gives 170.
        while (row >= rows)
            rows += kRowGrowth;
        sheet.SetMaxRows(rows);
    }
}

void TResultsOutput::ScrollToRow(int Row)
{
    Sheet().ShowCell(1, Row, TShowPosition::Top);
}

void TResultsOutput::FinishPage()
{
    // Belongs after the last cell, because the column width is measured from the texts already on
    // the page.
    ScrollToRow(1);
    m_host.SetColWidth(m_host.GetBestColWidth(true));
    m_host.SetRowHeaderWidth();
}

void TResultsOutput::WriteAnalysisHeader(const QString &Title, const TVex2Dat *DataSet)
{
    TSheetModel &sheet = Sheet();
    // The new width is a multiple of the present one, so the header is meant to be written once
    // per sheet. ApplyLabelWidth replaces it later if labels were noted.
    m_host.SetFirstColWidth(sheet.ColWidth(1) * 3);
    m_host.SetColWidth(m_host.Decimals() * 3);
    WriteHeaderLine(1, Title.toUpper(), fsBold);
    if (DataSet && !DataSet->GetFileName().isEmpty())
        WriteHeaderLine(1, QStringLiteral("Data file - %1").arg(DataSet->GetFileName()), fsBold);
    if (DataSet && !DataSet->GetTitle().isEmpty())
        WriteHeaderLine(1, DataSet->GetTitle(), fsBold);
    WriteHeaderLine(
        1, QStringLiteral("Analysis begun: %1").arg(LongDateTimeToStr(m_clock(), m_format)));
    if (DataSet && DataSet->GetFilterActive()) {
        const int index = DataSet->GetFilterVarIndex();
        // Variables count from 1; an index outside the list leaves out the filter line, not the
        // rest of the header.
        if (index >= 1 && index <= DataSet->GetVariableCount()) {
            const TVexVariable *variable = DataSet->GetVariable(index);
            const auto op = static_cast<std::size_t>(variable->GetFilterOp());
            // An operator beyond the name table gives an empty name instead of reading past the
            // end. A negative one becomes a huge size_t and is caught by the same test.
            const QString opName = op < FilterOpNames.size() ? FilterOpNames[op] : QString();
            WriteHeaderLine(
                1, QStringLiteral("Data have been filtered - only cases matching (%1 %2 '%3') have "
                                  "been included")
                       .arg(variable->GetName(), opName, variable->GetFilterValueText()));
        }
    }
    NextRow(1);
}

void TResultsOutput::NoteLabelWidth(int Row)
{
    const double width = Sheet().MaxTextCellSize(1, Row).width();
    if (width > m_widestLabel)
        m_widestLabel = width;
}

void TResultsOutput::ApplyLabelWidth()
{
    // Zero means that no label was noted on this page, and column 1 then keeps the width it has.
    if (m_widestLabel > 0)
        Sheet().SetColWidth(1, m_widestLabel);
}

void TResultsOutput::WriteFootnotes(bool StruckOutNote)
{
    if (m_flags.NotComputed)
        WriteText(1, kNotComputedFootnote, true, fsItalic);
    if (m_flags.Grouped)
        WriteText(1, kGroupedFootnote, true, fsItalic);
    if (StruckOutNote && m_flags.StruckOut) {
        WriteText(1, kLowConcentrationFootnote1, true, fsItalic);
        WriteText(1, kLowConcentrationFootnote2, true, fsItalic);
    }
}

TResultsWriteBracket::TResultsWriteBracket(TResultsOutput &Output)
    : m_output(Output)
    , m_pushed(false)
{
    m_output.BeginPage();
    m_output.Host().BeginUpdate();
    // The status controls may be absent, so m_pushed records whether a message was really put on
    // the stack.
    if (StatusCtrls) {
        StatusCtrls->PushMessage(kDisplayingResultsText);
        m_pushed = true;
    }
}

TResultsWriteBracket::~TResultsWriteBracket()
{
    // The page stays as far as it was written; closing the bracket must not
    // throw while another exception may be passing.
    try {
        m_output.ScrollToRow(1);
        m_output.FinishPage();
    } catch (...) {
    }
    // A try block of its own, so that update mode ends even when sizing the page has thrown;
    // otherwise the sheet would stay in update mode.
    try {
        m_output.Host().EndUpdate();
    } catch (...) {
    }
    // Pops only what this bracket pushed, which keeps the status stack balanced if StatusCtrls
    // appeared or vanished in between.
    if (m_pushed && StatusCtrls)
        StatusCtrls->PopMessageKeepingAbort();
}
