#include "datasheet/DataSheet.h"

#include "base/MissingMarkers.h"
#include "cells/SheetCellTypes.h"
#include "cells/VexCellTypes.h"
#include "dataset/VexDataSet.h"
#include "editing/EditorCellCodec.h"
#include "grid/SheetModel.h"
#include "values/DateTimeText.h"
#include "values/TypedTimeDate.h"
#include "variables/VarTypes.h"
#include "variables/VexFloat.h"
#include "variables/VexGroup.h"

#include <algorithm>
#include <limits>

namespace DataSheet {

int SheetRowCount(std::int32_t CaseCount)
{
    if (CaseCount <= MinCaseRows)
        return HeaderRows + MinCaseRows;
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    return CaseCount > largest - HeaderRows ? largest : CaseCount + HeaderRows;
}

int RowHeaderWidth(std::int32_t CaseCount)
{
    int width = 5;
    for (std::int64_t limit = 1000; limit <= CaseCount && width < 12; limit *= 10)
        ++width;
    return width;
}

TCellType DataCellType(const TVexVariable &Variable, int Decimals, bool ShowSeconds)
{
    switch (EditorCellKind(Variable)) {
    case TEditorCellKind::Time: return TimeCellType(ShowSeconds);
    case TEditorCellKind::Subgroup:
        // Editable: a typed text that is no label yet becomes a new label.
        return ComboCellType(static_cast<const TVexGroup &>(Variable).Labels(), true);
    case TEditorCellKind::Date: return DateCellType();
    case TEditorCellKind::Weekday: return WeekdayCellType();
    case TEditorCellKind::Month: return MonthCellType();
    case TEditorCellKind::Week: return WeekCellType();
    case TEditorCellKind::DayOfYear: return DayOfYearCellType();
    case TEditorCellKind::Compass: return CompassCellType();
    case TEditorCellKind::Angle:
        return AngleCellType(Decimals, static_cast<const TVexFloat &>(Variable).GetRangeMax());
    case TEditorCellKind::Number: return NumberCellType(Decimals);
    case TEditorCellKind::Text: break;
    }
    return EditCellType(0, EditorTextMaxLength);
}

// ---- Row loading -----------------------------------------------------------

TRowLoader::TRowLoader(TSheetModel &Sheet, const TVex2Dat *DataSet, int Decimals, bool ShowSeconds)
    : m_sheet(Sheet), m_dataSet(DataSet), m_decimals(Decimals), m_showSeconds(ShowSeconds)
{
}

void TRowLoader::WriteHeaderTexts()
{
    m_sheet.SetData(0, TypeRow, QStringLiteral("Type"));
    m_sheet.SetData(0, NameRow, QStringLiteral("Name"));
    if (!m_dataSet)
        return;
    for (int j = 1; j <= m_dataSet->GetVariableCount(); ++j) {
        const TVexVariable *v = m_dataSet->GetVariable(j);
        m_sheet.SetData(j, NameRow, v->GetName());
        m_sheet.SetData(j, TypeRow, VarTypeName(v->GetVarType()));
    }
}

void TRowLoader::LoadCell(int Row, int Col)
{
    const TVexVariable *v = m_dataSet ? m_dataSet->GetVariable(Col) : nullptr;
    if (!v || Row <= HeaderRows)
        return;
    const std::int32_t i = Row - HeaderRows;
    SetVariableCellType(Row, Col, -1, -1, false);
    if (i <= v->GetCount() && !v->IsMissingOrBlank(i)) {
        const QString text = v->GetCellText(i);
        if (CellTextIsShownText(v->GetVarType()))
            m_sheet.SetData(Col, Row, text);
        else
            m_sheet.SetValue(Col, Row, text);
    } else {
        m_sheet.ClearData(Col, Row);
    }
}

void TRowLoader::LoadRows(int First, int Last)
{
    const int vars = m_dataSet ? m_dataSet->GetVariableCount() : 0;
    for (int row = std::max(First, HeaderRows + 1); row <= Last && row > 0; ++row) {
        m_sheet.SetData(0, row, QString::number(row - HeaderRows));
        for (int j = 1; j <= vars; ++j)
            LoadCell(row, j);
    }
}

void TRowLoader::SetVariableCellType(int Row, int Col, int LastRow, int LastCol, bool RebuildLabels)
{
    const TVexVariable *v = m_dataSet ? m_dataSet->GetVariable(Col) : nullptr;
    if (!v)
        return;
    if (Row <= HeaderRows)
        Row = HeaderRows + 1;
    const TCellType type = DataCellType(*v, m_decimals, m_showSeconds);
    if (RebuildLabels && EditorCellKind(*v) == TEditorCellKind::Subgroup) {
        m_sheet.SetCellTypeRange(Col, Row, Col, std::max(Row, m_sheet.MaxRows()), type);
        return;
    }
    if (LastRow < 1 || LastCol < 1)
        m_sheet.SetCellType(Col, Row, type);
    else
        m_sheet.SetCellTypeRange(Col, Row, LastCol, std::max(Row, LastRow), type);
}

// ---- Editing errors ----------------------------------------------------------

TEditErrorAction ResolveEditError(int Code, TCellKind Kind, const QString &Typed, const FormatSettings &Settings)
{
    TEditErrorAction action;
    if (Code == eeLocked) {
        action.Kind = TEditErrorAction::ReadOnly;
        return action;
    }
    if (Code != eeInvalid)
        return action;
    // Dates and times the loose readers understand are written back in the
    // locale's own form instead of being refused.
    if (Kind == TCellKind::Date) {
        const double serial = StrToDateOrMissing(Typed, Settings);
        if (serial != MissingValue) { // exact marker comparison
            action.Kind = TEditErrorAction::Reformat;
            action.Text = DateSerialToStr(serial, Settings);
            return action;
        }
    } else if (Kind == TCellKind::Time) {
        const double fraction = StrToTimeOrMissing(Typed, Settings);
        if (fraction != MissingValue) { // exact marker comparison
            action.Kind = TEditErrorAction::Reformat;
            action.Text = TimeSerialToStr(fraction, Settings);
            return action;
        }
    }
    action.Kind = TEditErrorAction::Reject;
    return action;
}

// ---- Keys --------------------------------------------------------------------

bool HomeEndTarget(bool End, TKeyModifier Modifier, int ActiveCol, int ActiveRow, int ColCount, int SheetRows,
                   std::int32_t CaseCount, TKeyTarget &Target)
{
    if (Modifier == TKeyModifier::Other)
        return false;
    const int lastCol = std::max(1, ColCount);
    if (End) {
        switch (Modifier) {
        case TKeyModifier::Ctrl: Target = {lastCol, std::max(1, SheetRows), TShowPosition::InView}; break;
        case TKeyModifier::Shift: Target = {lastCol, ActiveRow, TShowPosition::InView}; break;
        default: {
            const std::int64_t row = std::int64_t(CaseCount) + HeaderRows;
            Target = {ActiveCol, int(std::min<std::int64_t>(row, std::max(1, SheetRows))), TShowPosition::InView};
            break;
        }
        }
        return true;
    }
    switch (Modifier) {
    case TKeyModifier::Ctrl: Target = {1, 1, TShowPosition::TopLeft}; break;
    case TKeyModifier::Shift: Target = {1, ActiveRow, TShowPosition::InView}; break;
    default: Target = {ActiveCol, TypeRow, TShowPosition::InView}; break;
    }
    return true;
}

// ---- Column widths -------------------------------------------------------------

double BestColWidth(const TBestWidthInput &Input)
{
    constexpr double margin = 1.25;
    double best = Input.FirstColWidth / margin;
    const int lastCol = std::min(Input.VarCount, 100);
    const int lastRow = int(std::min<std::int32_t>(Input.CaseCount, 300));
    if (Input.TextWidth) {
        for (int col = 2; col <= lastCol; ++col)
            for (int row = 1; row <= lastRow; ++row)
                best = std::max(best, Input.TextWidth(col, row));
    }
    const double width = best * margin;
    const int half = Input.SheetPixelWidth / 2;
    if (Input.ToPixels && Input.FromPixels && Input.ToPixels(width) > half)
        return Input.FromPixels(half);
    return width;
}

} // namespace DataSheet
