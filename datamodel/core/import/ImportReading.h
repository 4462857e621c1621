#pragma once

#include "values/FormatSettings.h"
#include "workbook/CellSheet.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

class TVex2Dat;
class TVexLabel;
class TVexVariable;

// Reading one sheet of typed cells into the import preview or into a data
// set: where the data lie, which row gives the names, how the cells' kinds
// type the columns, and how each value is stored.

// Texts the import shows.
namespace ImportTexts {
inline const QString NoDataFound = QStringLiteral("Error reading file\r\n\r\nNo data found in selected file or page.");
inline const QString AreaTooLarge =
    QStringLiteral("Error reading file\r\n\r\nThe used area of the selected page (%1 columns, %2 rows) is too large to import.");
inline const QString MaxPreviewWarning =
    QStringLiteral("Only %1 rows of imported data will be previewed.\r\n\r\nThe whole file will be imported when "
                   "the OK button on the preview dialog is pressed.");
inline const QString MaxPreviewKey = QStringLiteral("MaxPreview");
inline const QString Preparing = QStringLiteral("Preparing to import data, please wait...");
inline const QString ImportingCase = QStringLiteral("Importing data, case %1 of %2");
inline const QString TextsCutWarning = QStringLiteral(
    "%L1 cell texts of the workbook are longer than %L2 characters, the most a cell holds: they are imported cut "
    "to that length.");
} // namespace ImportTexts

// How the column names are found and how much is previewed.
struct TImportOptions
{
    // Names C1, C2, ... (no names row).
    bool MakeUpNames = false;
    // Names from the first row below the title rows (TableHead.h); otherwise from NamesRow.
    bool GuessNames = true;
    // 1-based row of the names when neither made up nor guessed.
    int NamesRow = 1;
    // The most cases the preview shows.
    int MaxPreview = 500;
    // The sheet holds a delimited text: a names row one name short over rows
    // of row names names the columns after the first (NamesSkipRowNames), as
    // R and pandas read such a text. A workbook's names stand over their columns.
    bool DelimitedText = false;
};

// Where the data of a sheet lie (0-based sheet rows and columns).
struct TImportRange
{
    int ColCount = 0;
    std::uint32_t FirstCol = 0;
    // The names row or, with made-up names, the first data row.
    std::int64_t FirstRow = 0;
    std::int64_t LastRow = -1;
    // Rows from FirstRow to LastRow, the names row included when there is one.
    std::int64_t RowCount = 0;
    int NamesRowIndex = 0;
    bool MadeUpNames = false;
    // The names row's cells name the columns this many to their right (1
    // over a first column of row names).
    int NamesShift = 0;

    // The cases these rows give: RowCount less the names row.
    std::int64_t CaseCount() const { return MadeUpNames ? RowCount : std::max<std::int64_t>(0, RowCount - 1); }
    // The case number of sheet row Row; 0 for the names row.
    std::int64_t CaseOfRow(std::int64_t Row) const { return Row - FirstRow + (MadeUpNames ? 1 : 0); }
};

// The warning for the cell texts a reader cut in all sheets of Book; empty
// when none was cut.
QString TextsCutWarning(const TCellBook &Book);

// Non-empty cells of a sheet row.
int CountCellsInRow(const TCellSheet &Sheet, std::int64_t Row);
// The row gives the names: names are not made up, and Row is FirstRow when
// guessing, else the names row.
bool IsNamesRow(const TImportRange &Range, const TImportOptions &Options, std::int64_t Row);
// The used area, the names row and the rows to read. Nothing to read (an
// empty sheet, a names row at or beyond the last row) gives RowCount 0 and
// CaseCount 0.
TImportRange FindDataRange(const TCellSheet &Sheet, const TImportOptions &Options);

// A cell as the import reads it.
struct TImportCell
{
    TCellValueKind Kind = TCellValueKind::Blank;
    double Number = 0;
    QString Text;
    // The text's index among the texts of the sheet read that many cells
    // share (NotShared for none): a label column cleans each such text once.
    std::uint32_t Shared = NotShared;
    static constexpr std::uint32_t NotShared = UINT32_MAX;
};

// The text a cell shows: numbers in the general form, date-times in the
// short date and long time formats, booleans TRUE and FALSE, strings and
// errors as they are.
QString ImportCellText(const TImportCell &Cell, const FormatSettings &Formats);

// The preview's grid as the import fills it (the dialog implements it).
class TImportGrid
{
public:
    virtual ~TImportGrid() = default;
    // Cols columns and Rows data rows, all empty; headers "C1", "C2", ...
    // with made-up names, else blank.
    virtual void PrepareGrid(int Cols, int Rows, bool MadeUpNames) = 0;
    // Col and Row from 1; Row 0 is the header.
    virtual void SetCellText(int Col, int Row, const QString &Text) = 0;
};

// Where the cells of one read go: the grid (every value as its text) or a
// data set (typed variables). Cases count from 1; case 0 is the names row.
class TImportTarget
{
public:
    // Exactly one of Dest and Grid; neither is owned.
    TImportTarget(TVex2Dat *Dest, TImportGrid *Grid, const FormatSettings &Formats);

    bool IsPreview() const { return m_dest == nullptr; }
    TVex2Dat *Dest() const { return m_dest; }
    const FormatSettings &Formats() const { return m_formats; }

    // Sizes the grid (at most MaxPreview rows; Range.LastRow is cut to the
    // last previewed row) or clears the data set and gives it Range.ColCount
    // Linear variables (named C1, C2, ... with made-up names, else blank) of
    // CaseCount cases. Nothing to read shows "No data found" and aborts; an
    // area beyond the data set's bounds shows why and aborts.
    void Prepare(TImportRange &Range, const TImportOptions &Options);
    // Takes the variables anew from the data set (after a change outside).
    void RefreshVariables();
    // Gives the data set all the cases Prepare announced (the cases beyond
    // the type detection are added when the first of them comes).
    void Finish();

    // One cell of variable Var (from 1) at case Case (0: the names row).
    // Detect: the cell may change the variable's type (a date-time makes it
    // Time or Date, a text or truth value Label).
    void PutCell(std::int64_t Case, int Var, const TImportCell &Cell, bool Detect);
    // The shared texts' indices of the cells to come belong to another
    // sheet read: the cleaned labels kept for them are dropped.
    void ForgetSharedTexts() { m_cleanLabels.clear(); }

private:
    void Detect(int Var, const TImportCell &Cell, std::int64_t Case);
    void Store(int Var, std::int64_t Case, const TImportCell &Cell);
    // The label variable Var when the cell's text is a shared one it stores
    // as it is; else null.
    TVexLabel *SharedLabelTarget(int Var, const TImportCell &Cell) const;
    // The cell's shared text as a label stores it, cleaned once per text.
    const QString &CleanLabelOf(const TImportCell &Cell);
    void ChangeType(int Var, int NewType);
    // Adds the cases beyond the detection rows.
    void AddRemainingCases();

    TVex2Dat *m_dest;
    TImportGrid *m_grid;
    FormatSettings m_formats;
    std::vector<TVexVariable *> m_vars; // 1-based
    std::vector<TVexLabel *> m_labels;  // 1-based; null where not a label variable
    // The label each shared text stores as (null: not cleaned yet).
    std::vector<QString> m_cleanLabels;
    // The cases the data set gets; until the first case beyond the detection
    // rows arrives it holds only those, so that a type change there
    // converts ten cases, not the whole column.
    std::int64_t m_caseCount = 0;
    bool m_allCases = true;
    // Each column's cells of the detection rows, kept so that a column that
    // turns Label can store every earlier cell with its own text.
    std::vector<std::vector<std::pair<std::int64_t, TImportCell>>> m_detected;
};

// Cases up to this one may change a column's type.
inline constexpr std::int64_t DetectionCases = 10;

// Reads the rows of Range from Sheet into Target (and finishes it), calling
// Progress with each case number (for the status text; may raise SilentAbort).
void ImportSheetRows(const TCellSheet &Sheet, const TImportRange &Range, const TImportOptions &Options,
                     TImportTarget &Target, const std::function<void(std::int64_t Case)> &Progress = {});

// Progress steps: every row up to 100 rows, every 10 up to 1000, every 100 up
// to 10000, every 1000 beyond.
std::int64_t ImportProgressStep(std::int64_t RowCount);
