/*
 * Reads the file types that ReadData does not send to the workbook reader. The dialog's choices
 * are turned into library options, a single call fills the data set or returns preview rows, and
 * its result goes into the tabs, the counts and the grid. Each call also gets m_table, which holds
 * a database file's bytes between reads.
 */
#include "import/ImportPreviewDialog.h"

#include "dataset/VexDataSet.h"
#include "import/ImportPreviewGrid.h"
#include "transfer/LibraryImport.h"

#include <QSpinBox>
#include <QTabBar>

#include <algorithm>

namespace {

bool IsDatabaseType(TDataFileType Type)
{
    return Type == dftDBase2 || Type == dftDBase34 || Type == dftParadox;
}

// Locks the grid's redraw while it is filled.
class TLibraryGridUpdate
{
public:
    explicit TLibraryGridUpdate(TDRVSpreadDLL *Grid) : m_grid(Grid) { ImportPreviewGrid::BeginUpdate(m_grid); }
    ~TLibraryGridUpdate() { ImportPreviewGrid::EndUpdate(m_grid); }
    TLibraryGridUpdate(const TLibraryGridUpdate &) = delete;
    TLibraryGridUpdate &operator=(const TLibraryGridUpdate &) = delete;

private:
    TDRVSpreadDLL *m_grid;
};

} // namespace

void TImportPreview::ReadWithDataLibrary(TVex2Dat *Dest, int SheetIndex)
{
    ResetGrid();
    TLibraryGridUpdate update(DataGrid2);
    TakeRange(TImportRange{});
    PreviewCut = false;

    // Database files name their fields themselves.
    const bool database = IsDatabaseType(FileType);
    ColumnNamesChoice->setEnabled(!database);
    NamesRow->setEnabled(!database && ColumnNamesChoice->ItemIndex() == NamesAtRowItem);

    const TImportOptions choices = Options();
    TLibraryImportOptions options;
    options.FileType = FileType;
    // An empty tab bar has the current index -1, which becomes sheet 0.
    options.Sheet = SheetIndex >= 0 ? SheetIndex : std::max(0, TabSet1->currentIndex());
    options.Names = choices.MakeUpNames ? TNamesChoice::MakeUp
                    : choices.GuessNames ? TNamesChoice::Guess
                                         : TNamesChoice::AtRow;
    options.NamesRow = choices.NamesRow;
    options.MaxPreview = choices.MaxPreview;

    const TLibraryImportResult read = ReadWithDataLibraryInto(WorkFileName, options, Dest, &m_table);
    // This runs on every read, so the current tab is kept; otherwise choosing a second sheet would
    // jump back to the first.
    if (!database)
        SetSheetTabs(read.SheetNames, true);
    ColCount = int(read.ColumnNames.size());
    RowCount = read.RowCount;
    // An import ends here: the grid keeps its empty reset state and PreviewCut stays false.
    if (Dest) {
        GuessVariableTypes(*Dest);
        return;
    }
    const int rows = int(read.PreviewRows.size());
    PrepareGrid(ColCount, rows, options.Names == TNamesChoice::MakeUp);
    for (int c = 0; c < ColCount; ++c)
        SetCellText(c + 1, 0, read.ColumnNames[c]);
    // Row 0 of the result goes to grid row 1, below the names. A row may be shorter than ColCount;
    // its remaining cells stay empty.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < ColCount && c < read.PreviewRows[size_t(r)].size(); ++c)
            SetCellText(c + 1, r + 1, read.PreviewRows[size_t(r)][c]);
    PreviewCut = read.PreviewCut;
    if (PreviewCut)
        ShowPreviewCutWarning();
}
