/*
 * Turns a sheet of cells into the variables and cases of a data set, or into the text of a preview
 * grid. FindDataRange works out which rows and columns hold names and data, and Prepare sizes the
 * target for that range. ImportSheetRows then walks the cells and hands each to PutCell, where
 * case 0 stands for the names row. In a data set the first DetectionCases cases may still change a
 * column's type; the remaining cases are added only after that. Prepare must therefore run before
 * ImportSheetRows, which ends by calling Finish.
 */
#include "import/ImportReading.h"

#include "base/VexExceptions.h"
#include "dataset/VexDataSet.h"
#include "import/TableHead.h"
#include "interaction/MessageDialogs.h"
#include "values/DateTimeSerial.h"
#include "values/DateTimeText.h"
#include "values/NumberText.h"
#include "variables/VarTypes.h"
#include "variables/VexLabel.h"
#include "variables/VexVariable.h"
#include "workbook/WorkbookLimits.h"

#include <cmath>

QString TextsCutWarning(const TCellBook &Book)
{
    std::int64_t cut = 0;
    for (const TCellSheet &sheet : Book)
        cut += sheet.TextsCut();
    return cut == 0 ? QString() : ImportTexts::TextsCutWarning.arg(cut).arg(WorkbookLimits::CellTextLength);
}

int CountCellsInRow(const TCellSheet &Sheet, std::int64_t Row)
{
    // Tested before the cast below, which would wrap an out-of-range number round to some other
    // row and count that one.
    if (Row < 0 || Row > std::int64_t(UINT32_MAX))
        return 0;
    return Sheet.CountCellsInRow(std::uint32_t(Row));
}

bool IsNamesRow(const TImportRange &Range, const TImportOptions &Options, std::int64_t Row)
{
    if (Options.MakeUpNames)
        return false;
    // A guessed names row is the first row of the range; a given one is Options.NamesRow less one,
    // since sheet rows count from 0 here.
    return Row == (Options.GuessNames ? Range.FirstRow : std::int64_t(Range.NamesRowIndex));
}

TImportRange FindDataRange(const TCellSheet &Sheet, const TImportOptions &Options)
{
    TImportRange range;
    range.MadeUpNames = Options.MakeUpNames;
    range.NamesRowIndex = Options.NamesRow - 1;
    // An empty sheet has no first or last cell to measure, so the range goes back with its column
    // and row fields as they were initialised.
    if (Sheet.IsEmpty())
        return range;
    range.FirstCol = Sheet.FirstCol();
    range.ColCount = int(Sheet.LastCol() - Sheet.FirstCol() + 1);
    range.LastRow = Sheet.LastRow();
    if (Options.MakeUpNames) {
        // Counting from row 0 keeps empty rows at the top of the sheet as cases: with the last
        // used row at index 9, RowCount is 10 even if the first cell stands in row 3.
        range.FirstRow = 0;
    } else if (Options.GuessNames) {
        range.FirstRow = Sheet.FirstRow() + CountTitleRows(ShapesOfSheetRows(Sheet, Sheet.FirstRow(), TitleRuleRows));
    } else {
        range.FirstRow = range.NamesRowIndex;
    }
    if (!Options.MakeUpNames && Options.DelimitedText) {
        // The clamp gives 0 for a names row at or beyond the last row, so no negative count
        // reaches ShapesOfSheetRows.
        const int below = int(std::clamp<std::int64_t>(range.LastRow - range.FirstRow, 0, TitleRuleRows));
        if (NamesSkipRowNames(ShapeOfSheetRow(Sheet, range.FirstRow),
                              ShapesOfSheetRows(Sheet, range.FirstRow + 1, below), range.ColCount))
            range.NamesShift = 1;
    }
    // A names row beyond the data leaves nothing to read (never a negative count).
    range.RowCount = std::max<std::int64_t>(0, range.LastRow - range.FirstRow + 1);
    // Names with no row of data below are nothing to read either (a sheet of
    // one note, taken for its names row).
    if (!Options.MakeUpNames && range.RowCount == 1)
        range.RowCount = 0;
    // RowCount includes the names row. With names in row index 2 and the last row at 9 it is 8, of
    // which 7 are cases.
    return range;
}

QString ImportCellText(const TImportCell &Cell, const FormatSettings &Formats)
{
    switch (Cell.Kind) {
    case TCellValueKind::Blank:
        return {};
    case TCellValueKind::Number:
    case TCellValueKind::FormulaNumber:
    case TCellValueKind::ArrayFormulaNumber:
        return FormatGeneral(Cell.Number, Formats);
    case TCellValueKind::Boolean:
    case TCellValueKind::FormulaBoolean:
        // A Boolean cell that brings its own text shows that; the number decides only where the
        // text is empty.
        if (Cell.Text.isEmpty())
            return Cell.Number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return Cell.Text;
    case TCellValueKind::DateTime:
    case TCellValueKind::FormulaDateTime: {
        const double day = std::trunc(Cell.Number);
        // The order matters for serial 0, which also equals its whole day: it is shown as a time.
        // So 0.5 gives a time, 2.0 a date and 2.5 both.
        if (day == 0) // exactly: no whole day
            return TimeSerialToStr(Cell.Number, Formats);
        if (Cell.Number == day) // exactly: no time of day
            return DateSerialToStr(Cell.Number, Formats);
        return DateSerialToStr(Cell.Number, Formats) + QLatin1Char(' ') + TimeSerialToStr(Cell.Number, Formats);
    }
    default:
        return Cell.Text;
    }
}

TImportTarget::TImportTarget(TVex2Dat *Dest, TImportGrid *Grid, const FormatSettings &Formats)
    : m_dest(Dest), m_grid(Grid), m_formats(Formats)
{
}

void TImportTarget::Prepare(TImportRange &Range, const TImportOptions &Options)
{
    const std::int64_t cases = std::max<std::int64_t>(0, Range.CaseCount());
    if (IsPreview()) {
        const std::int64_t rows = std::min<std::int64_t>(cases, std::max(0, Options.MaxPreview));
        // Shortens the range so that ImportSheetRows stops at the last previewed row. With names
        // in row 0, 100 cases and a limit of 20, LastRow becomes 0 + 1 + 20 - 1 = 20.
        if (cases > rows)
            Range.LastRow = Range.FirstRow + (Range.MadeUpNames ? 0 : 1) + rows - 1;
        if (m_grid)
            m_grid->PrepareGrid(Range.ColCount, int(rows), Range.MadeUpNames);
        return;
    }
    if (Range.ColCount < 1 || cases < 1)
        ShowErrorMessage(ImportTexts::NoDataFound, 0, true);
    // One cell far out (XFD1048576) must not size a data set of billions of cells.
    if (cases * Range.ColCount > TCellSheet::MaxCells)
        ShowErrorMessage(ImportTexts::AreaTooLarge.arg(Range.ColCount).arg(cases), 0, true);
    // Asked before Clear, so that an abort here leaves the data set's present content in place.
    if (!m_dest->CanHoldSize(cases, Range.ColCount))
        Abort();
    m_dest->Clear();
    for (int s = 1; s <= Range.ColCount; ++s)
        m_dest->AddVariable(vtLinear, Range.MadeUpNames ? QStringLiteral("C%1").arg(s) : QStringLiteral(" "), -1, 0);
    // InsertRows makes every variable anew.
    m_caseCount = cases;
    m_allCases = cases <= DetectionCases;
    // Only the cases that take part in type detection exist at first, so a type change converts at
    // most DetectionCases values, however long the import is.
    m_dest->InsertRows(1, std::int32_t(std::min(cases, DetectionCases)));
    RefreshVariables();
    m_detected.assign(size_t(Range.ColCount) + 1, {});
}

// Caches the variable pointers, and the label cast of each, to spare a lookup per cell. Both
// vectors are indexed from 1 like the variables, slot 0 staying null. It must be called after
// every InsertRows, which makes the variables anew and leaves the old pointers dangling.
void TImportTarget::RefreshVariables()
{
    if (!m_dest)
        return;
    m_vars.assign(size_t(m_dest->GetVariableCount()) + 1, nullptr);
    m_labels.assign(m_vars.size(), nullptr);
    for (int i = 1; i <= m_dest->GetVariableCount(); ++i) {
        m_vars[size_t(i)] = m_dest->GetVariable(i);
        m_labels[size_t(i)] = dynamic_cast<TVexLabel *>(m_vars[size_t(i)]);
    }
}

void TImportTarget::AddRemainingCases()
{
    m_allCases = true;
    const std::int32_t have = m_dest->GetCaseCount();
    if (have < m_caseCount) {
        m_dest->InsertRows(have + 1, std::int32_t(m_caseCount - have));
        RefreshVariables();
    }
}

// Needed even when no cell lies beyond the detection cases: trailing empty rows still have to
// become cases of the data set.
void TImportTarget::Finish()
{
    if (m_dest)
        AddRemainingCases();
}

void TImportTarget::ChangeType(int Var, int NewType)
{
    m_dest->ChangeVarType(Var, NewType, false, false, -1, 100);
    // Both cached pointers are fetched again, since Store writes through them right after Detect.
    m_vars[size_t(Var)] = m_dest->GetVariable(Var);
    m_labels[size_t(Var)] = dynamic_cast<TVexLabel *>(m_vars[size_t(Var)]);
}

// Moves a column's type to fit the cell. Numbers change nothing, and a label column is final, as
// both branches exclude it. Serials 45000.0 and then 0.5 turn a linear column first into Date,
// then into Time.
void TImportTarget::Detect(int Var, const TImportCell &Cell, std::int64_t Case)
{
    const int type = m_vars[size_t(Var)]->GetVarType();
    if (IsDateTimeCell(Cell.Kind) && type != vtLabel) {
        // A date column becomes Time when a time of day alone turns up; a
        // time column never becomes Date.
        if (std::trunc(Cell.Number) == 0) {
            if (type != vtTime)
                ChangeType(Var, vtTime);
        } else if (type != vtTime && type != vtDate && type != vtLunar) {
            ChangeType(Var, vtDate);
        }
    } else if (IsTextLikeCell(Cell.Kind) && type != vtLabel) {
        ChangeType(Var, vtLabel);
        // Earlier cells keep their own texts, not the old type's rendering
        // of them ("1" would come back as "1.000").
        TVexVariable *v = m_vars[size_t(Var)];
        for (const auto &[c, cell] : m_detected[size_t(Var)])
            v->SetAsString(std::int32_t(c), ImportCellText(cell, m_formats));
    }
    // The cell is kept for a later change to labels. It joins after the loop above because Store
    // writes the current cell itself.
    if (size_t(Var) < m_detected.size())
        m_detected[size_t(Var)].emplace_back(Case, Cell);
}

void TImportTarget::Store(int Var, std::int64_t Case, const TImportCell &Cell)
{
    TVexVariable *V = m_vars[size_t(Var)];
    const int type = V->GetVarType();
    const auto at = std::int32_t(Case);
    if (IsDateTimeCell(Cell.Kind) && (type == vtTime || type == vtDate || type == vtLunar))
        V->SetAsDateTime(at, Cell.Number);
    else if (type == vtLinear
             && (Cell.Kind == TCellValueKind::Number || Cell.Kind == TCellValueKind::FormulaNumber
                 || Cell.Kind == TCellValueKind::ArrayFormulaNumber))
        V->SetAsFloat(at, Cell.Number); // the value its text would give, without the round trip
    else if (TVexLabel *label = SharedLabelTarget(Var, Cell))
        label->SetCleanText(at, CleanLabelOf(Cell));
    else
        V->SetAsString(at, ImportCellText(Cell, m_formats));
}

// Returns the label variable if the cell's cleaned text may be shared, else null, also for a
// column that is no label. Numbers, dates and Booleans are left out because ImportCellText may
// build their text from the value.
TVexLabel *TImportTarget::SharedLabelTarget(int Var, const TImportCell &Cell) const
{
    if (Cell.Shared == TImportCell::NotShared)
        return nullptr;
    // The kinds whose shown text is the cell's own text.
    switch (Cell.Kind) {
    case TCellValueKind::String:
    case TCellValueKind::Error:
    case TCellValueKind::FormulaString:
    case TCellValueKind::FormulaError:
    case TCellValueKind::ArrayFormulaString:
        break;
    default:
        return nullptr;
    }
    return m_labels[size_t(Var)];
}

// Cleans each shared text once, on first use, a null string marking one not yet made. The
// reference points into m_cleanLabels, so it must be used before the next call, which may resize
// the vector.
const QString &TImportTarget::CleanLabelOf(const TImportCell &Cell)
{
    if (Cell.Shared >= m_cleanLabels.size())
        m_cleanLabels.resize(size_t(Cell.Shared) + 1);
    QString &clean = m_cleanLabels[Cell.Shared];
    if (clean.isNull())
        clean = TVexLabel::CleanText(Cell.Text);
    return clean;
}

void TImportTarget::PutCell(std::int64_t Case, int Var, const TImportCell &Cell, bool DetectType)
{
    if (Case == 0) {
        const QString name = ImportCellText(Cell, m_formats);
        if (IsPreview()) {
            if (m_grid)
                m_grid->SetCellText(Var, 0, name);
        } else if (Var >= 1 && size_t(Var) < m_vars.size() && !name.isEmpty()) {
            // An empty names cell (an empty text) leaves the blank name of a column without one.
            m_vars[size_t(Var)]->SetName(name);
        }
        return;
    }
    if (IsPreview()) {
        if (m_grid)
            m_grid->SetCellText(Var, int(Case), ImportCellText(Cell, m_formats));
        return;
    }
    // The first case past the detection range brings in all the others, and must do so before the
    // count check below, which would otherwise drop the cell.
    if (Case > DetectionCases && !m_allCases)
        AddRemainingCases();
    if (Var < 1 || size_t(Var) >= m_vars.size() || Case > m_vars[size_t(Var)]->GetCount())
        return;
    // Empty cells leave before Detect, so an empty text in a column of numbers does not turn it
    // into labels. Booleans are excepted, as ImportCellText shows TRUE or FALSE for an empty text.
    if (Cell.Kind == TCellValueKind::Blank || (Cell.Text.isEmpty() && IsTextLikeCell(Cell.Kind) && Cell.Kind != TCellValueKind::Boolean
                                           && Cell.Kind != TCellValueKind::FormulaBoolean)) {
        m_vars[size_t(Var)]->ClearValue(std::int32_t(Case));
        return;
    }
    if (DetectType)
        Detect(Var, Cell, Case);
    Store(Var, Case, Cell);
}

// Spaces out the progress calls by size: 5000 rows report at every 100th case.
std::int64_t ImportProgressStep(std::int64_t RowCount)
{
    if (RowCount <= 100)
        return 1;
    if (RowCount <= 1000)
        return 10;
    if (RowCount <= 10000)
        return 100;
    return 1000;
}

void ImportSheetRows(const TCellSheet &Sheet, const TImportRange &Range, const TImportOptions &Options,
                     TImportTarget &Target, const std::function<void(std::int64_t Case)> &Progress)
{
    // LastRow can lie before FirstRow when a preview with made-up names is limited to no rows.
    // Finish still runs, so a prepared data set gets its full number of cases.
    if (Range.RowCount < 1 || Range.LastRow < Range.FirstRow || Range.FirstRow > std::int64_t(UINT32_MAX)) {
        Target.Finish();
        return;
    }
    const std::int64_t step = ImportProgressStep(Range.RowCount);
    // Text indices belong to one sheet; cleaned labels left from another sheet would be stored
    // under the wrong index.
    Target.ForgetSharedTexts();
    // Each text of the first text indices is made once and shared by every
    // cell that holds it (a label column repeats a few texts for all cases).
    constexpr std::uint32_t SharedTexts = 1 << 16;
    std::vector<QString> shared;
    const auto textOf = [&](std::uint32_t Index) {
        if (Index >= SharedTexts)
            return Sheet.TextAt(Index);
        if (Index >= shared.size())
            shared.resize(size_t(Index) + 1);
        QString &text = shared[Index];
        if (text.isNull())
            text = Sheet.TextAt(Index);
        return text;
    };
    std::int64_t lastRow = -1;
    const std::uint32_t lastCol = Range.FirstCol + std::uint32_t(Range.ColCount) - 1;
    Sheet.ForEachCellInRows(std::uint32_t(Range.FirstRow), std::uint32_t(std::min<std::int64_t>(Range.LastRow, UINT32_MAX)),
                            [&](const TCellSheet::TCellRef &c) {
                                if (c.Col < Range.FirstCol || c.Col > lastCol)
                                    return;
                                const std::int64_t casenum =
                                    IsNamesRow(Range, Options, c.Row) ? 0 : Range.CaseOfRow(c.Row);
                                // Reports once per row, at its first cell within the columns. A
                                // row without such cells reports nothing, so some steps may be
                                // passed over.
                                if (c.Row != lastRow) {
                                    lastRow = c.Row;
                                    if (Progress && casenum % step == 0)
                                        Progress(casenum);
                                }
                                // Rows above a names row given by number are not read.
                                if (casenum < 0 || (!Range.MadeUpNames && casenum == 0 && !IsNamesRow(Range, Options, c.Row)))
                                    return;
                                const bool detect = casenum >= 1 && casenum <= DetectionCases;
                                const std::uint32_t sharedIndex =
                                    c.TextIndex < SharedTexts ? c.TextIndex : TImportCell::NotShared;
                                // Only names are shifted: with a shift of 1, the name in the first
                                // column goes to variable 2, while the data stay in their own
                                // columns.
                                const int shift = casenum == 0 ? Range.NamesShift : 0;
                                Target.PutCell(casenum, int(c.Col - Range.FirstCol) + 1 + shift,
                                               TImportCell{c.Kind, c.Number, textOf(c.TextIndex), sharedIndex}, detect);
                            },
                            false);
    Target.Finish();
}
