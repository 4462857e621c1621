/*
 * Drives the import preview dialog over six small files in database and spreadsheet formats. For
 * each table row the same dialog reads the file twice: first with no data set, to fill the grid,
 * then into a data set. Both results are held against the same expectations, so the preview and
 * the import have to agree.
 */
#include "import/ImportPreviewDialog.h"
#include "import/ImportPreviewGrid.h"

#include "dataset/VexDataSet.h"

#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <QTabBar>

namespace {

QString Fixture(const char *Name)
{
    return QStringLiteral(VEX_TEST_DATA_DIR "/datalib/") + QLatin1String(Name);
}

} // namespace

// Each fixture of tests/oracle/datalib_fixtures.py through the preview
// offscreen, as a user would import it: the grid shows the names and the
// rows, OK reads the whole file into a data set.
TEST(ImportPreviewLibraryTest, FixturesPreviewAndImport)
{
    TScriptedHost host;
    TScopedAppSettings settings;
    host.ui().setDefaultAnswer(mrNo);
    const struct
    {
        const char *File;
        TDataFileType Type;
        int Cols;
        const char *FirstName;
        const char *FirstCell;
    } cases[] = {{"people.dbf", dftDBase34, 4, "NAME", "Nord"}, {"people.db", dftParadox, 3, "NAME", "Nord"},
                 {"sheet.wks", dftLotus12, 3, "Name", "Nord"},  {"sheet.wk1", dftLotus12, 3, "Name", "Nord"},
                 {"sheet.wq1", dftQuattro, 3, "Name", "Nord"},  {"sheet.wrk", dftSymphony, 3, "Name", "Nord"}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.File);
        TImportPreview dialog(nullptr, Fixture(test.File), test.Type);
        dialog.ReadData(nullptr, -1);
        EXPECT_EQ(dialog.ColCount, test.Cols);
        EXPECT_EQ(dialog.RowCount, 4);
        // The grid is addressed by column, then row. Row 0 holds the names, so cell (1, 1) is the
        // first value; RowCount leaves the name row out, since it equals the case count checked
        // below.
        EXPECT_EQ(ImportPreviewGrid::Text(dialog.DataGrid2, 1, 0), QLatin1String(test.FirstName));
        EXPECT_EQ(ImportPreviewGrid::Text(dialog.DataGrid2, 1, 1), QLatin1String(test.FirstCell));
        EXPECT_EQ(ImportPreviewGrid::Text(dialog.DataGrid2, 1, 2), QStringLiteral("Süd"));
        EXPECT_EQ(dialog.TabSet1->count(), 1);

        TVex2Dat data;
        dialog.ReadData(&data, -1);
        // A wrong count ends the whole test here, before variables 1 and 2 are fetched.
        ASSERT_EQ(data.GetVariableCount(), test.Cols);
        EXPECT_EQ(data.GetCaseCount(), 4);
        // Variables and cases count from 1, so this is the cell the grid showed at (1, 2).
        EXPECT_EQ(data.GetVariable(1)->GetAsString(2), QStringLiteral("Süd"));
        EXPECT_EQ(data.GetVariable(2)->GetAsFloat(2), 180.5);
    }
}
