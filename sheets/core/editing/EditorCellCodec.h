#pragma once

#include "values/FormatSettings.h"

#include <QString>

#include <cstdint>

class TVexVariable;

// The texts of the data editor's cells, shared by the editor (which types and
// loads the cells) and the cell-change undo item (which reads an edited cell
// back). A cell has two texts: the value text in its kind's fixed form
// (GetValue / SetValue: numbers with ".", dates "MMDDYYYY", times "hhmmss"
// on the 24-hour clock, drop-downs the 0-based index of the item, whose item
// 0 is the empty entry) and the shown text (GetData / SetData: the sheet's
// format, drop-downs the item's text).

// The kind of cell the editor gives the cases of a variable, by the
// variable's class, tested in the order listed.
enum class TEditorCellKind : std::uint8_t {
    Time,      // TVexTime: time cell
    Subgroup,  // TVexGroup: drop-down of the variable's labels
    Date,      // TVexDate and TVexLunar: date cell
    Weekday,   // TVexDOW: weekday drop-down
    Month,     // TVexMOY: month drop-down
    Week,      // TVexWOY: week number cell, 1..53
    DayOfYear, // TVexDOY: day-of-year cell, 1..366
    Compass,   // TVexCompass: compass-point drop-down
    Angle,     // TVexAngles and its descendants: angle cell up to the variable's RangeMax
    Number,    // any other TVexFloat (Linear): number cell with the form's decimals
    Text,      // anything else (labels): text cell of at most 255 characters
};

TEditorCellKind EditorCellKind(const TVexVariable &V);

// Longest text of the name row and of a label cell.
inline constexpr int EditorNameMaxLength = 60;
inline constexpr int EditorTextMaxLength = 255;

// How a case's GetCellText is written into its cell: as the shown text
// (SetData) for the numbers of Angles, Axial, Circ. Proportional, Circ.
// Percentage and Linear (type codes 1-4 and 12), as the value text (SetValue)
// for every other type code.
bool CellTextIsShownText(int VarType);

// The type row's drop-down lists the 15 type names without an empty entry:
// index = type code - 1. An index outside 0..14 gives 0.
int VarTypeToCellIndex(int VarType);
int CellIndexToVarType(int Index);

// The text of an edited case cell that the change item keeps and stores for
// a non-numeric variable: the label (shown text) of a subgroup drop-down, the
// value text for every other kind.
QString EditedCaseText(const TVexVariable &V, const QString &ValueText, const QString &ShownText);

// The value an edited case cell gives a variable, by the variable's class
// (tested in this order): time "hhmmss" -> angle; date and lunar
// "MMDDYYYY" -> date serial; weekday, month and compass drop-down index ->
// angle (index 0, the empty entry, -> MissingValue); for these six an empty
// (trimmed) text gives MissingValue; any other non-numeric variable ->
// BlankValue; any other numeric variable -> the value text read as a number
// with ".", MissingValue when it is none. Shown texts the value text lacks
// (a typed date that has not become a value) are read with the loose readers
// of Fs as a fallback.
double EditedCaseValue(const TVexVariable &V, const QString &ValueText, const QString &ShownText,
                       const FormatSettings &Fs);

// The value texts of dates and times, both ways; MissingValue and an empty
// text for anything else.
QString DateSerialToCellValue(double Serial);
double CellValueToDateSerial(const QString &Value);
QString TimeAngleToCellValue(double Angle);
double CellValueToTimeAngle(const QString &Value);
