#include "editing/GraphBuilders.h"

#include "basic/VexBasicStats.h"
#include "dialogs/HistDialog.h"
#include "editing/GraphEditor.h"
#include "grid/DRVSpreadDLL.h"
#include "hist/VexHistChart.h"
#include "interaction/UndoStack.h"
#include "results/ResultsWin.h"
#include "variables/VarTypes.h"
#include "view/ChartView.h"
// The window holds its view in a QPointer, which needs the complete class.
#include "graphs/GraphicsWin.h"

#include "SelectionTestData.h"

#include <QAction>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

struct TWindowDeleter
{
    void operator()(TDRVForm *form) const
    {
        if (form)
            TDRVForm::Destroy(form);
    }
};
using TGraphsPtr = std::unique_ptr<TGraphicsWin, TWindowDeleter>;

// A graphs window with one group, and twelve wind directions.
class GraphBuildersTest : public SelectionDataTest
{
protected:
    GraphBuildersTest()
    {
        graphs.reset(TDRVForm::Create<TGraphicsWin>(nullptr, QString()));
        graphs->AddGroup(QStringLiteral("Graphs"));
        wind = ds.AddVariable(vtAngles, QStringLiteral("Wind"), -1, 12);
        const double angles[12] = {10, 20, 35, 50, 80, 95, 110, 180, 200, 260, 300, 350};
        for (int i = 1; i <= 12; ++i)
            wind->SetAsFloat(i, angles[i - 1]);
        stats = std::make_unique<TVexBasicStats>(*wind, nullptr, QString(), 0, 0, nullptr, 0);
    }
    ~GraphBuildersTest() override
    {
        SetGraphDialogExec({});
        if (ResultsWin != nullptr)
            TDRVForm::Destroy(ResultsWin);
    }

    // Whether the active results page holds Text in its first columns.
    static bool ResultsShow(const QString &Text)
    {
        TDRVSpreadDLL *sheet = ResultsWin->GetActiveSheet();
        for (int row = 1; row <= 60; ++row)
            for (int col = 1; col <= 6; ++col)
                if (sheet->GetData(col, row).contains(Text))
                    return true;
        return false;
    }

    // The second column of the active results page's row headed Heading.
    static QString CountOfRow(const QString &Heading)
    {
        TDRVSpreadDLL *sheet = ResultsWin->GetActiveSheet();
        for (int row = 1; row <= 60; ++row)
            if (sheet->GetData(1, row) == Heading)
                return sheet->GetData(2, row);
        return QStringLiteral("(no row)");
    }

    TGraphsPtr graphs;
    TVexVariable *wind = nullptr;
    std::unique_ptr<TVexBasicStats> stats;
};

} // namespace

// The table goes to a new frequency-table page: the results window is made
// for the first one and gets a page more for the next.
TEST_F(GraphBuildersTest, FrequencyTablesGoToNewResultsPages)
{
    ASSERT_EQ(ResultsWin, nullptr);
    THistGraphOptions o;
    o.Kind = htRose;
    o.PrintFreqTab = true;
    ASSERT_EQ(AddHistogram(*graphs, *stats, o, THistDialogKind::Hist, formats, &ds), 0);
    ASSERT_NE(ResultsWin, nullptr);
    EXPECT_EQ(ResultsWin->PageCount(), 1);
    ASSERT_NE(ResultsWin->ActiveSheetInfo(), nullptr);
    EXPECT_EQ(ResultsWin->ActiveSheetInfo()->PageKind, 8);
    EXPECT_TRUE(ResultsShow(QStringLiteral("FREQUENCY TABLE")));
    EXPECT_TRUE(ResultsShow(QStringLiteral("Graph title: ") + graphs->CurrentChart()->PageLabel()));
    // Twelve directions in 20-degree classes: 20 and 35 share one, 80 and 95
    // another; the classes run up to the total.
    EXPECT_EQ(CountOfRow(QStringLiteral("20.00 - <40.00")), QStringLiteral("2"));
    EXPECT_EQ(CountOfRow(QStringLiteral("60.00 - <80.00")), QStringLiteral("0"));
    EXPECT_EQ(CountOfRow(QStringLiteral("340.00 - <0.00")), QStringLiteral("1"));
    EXPECT_EQ(CountOfRow(QStringLiteral("Total")), QStringLiteral("12"));

    SendFrequencyTable(*graphs);
    EXPECT_EQ(ResultsWin->PageCount(), 2);
    EXPECT_EQ(ResultsWin->ActiveSheetInfo()->PageKind, 8);
    EXPECT_TRUE(ResultsShow(QStringLiteral("FREQUENCY TABLE")));

    // Without the option no table is sent.
    o.PrintFreqTab = false;
    ASSERT_EQ(AddHistogram(*graphs, *stats, o, THistDialogKind::Hist, formats, &ds), 1);
    EXPECT_EQ(ResultsWin->PageCount(), 2);
}

// A histogram built through the window is edited through the window's own
// Edit Graph command: its dialog opens, and OK makes one undo item.
TEST_F(GraphBuildersTest, BuiltHistogramIsEditedThroughTheEditGraphCommand)
{
    THistGraphOptions o;
    o.Kind = htRose;
    ASSERT_EQ(AddHistogram(*graphs, *stats, o, THistDialogKind::Hist, formats, &ds), 0);
    auto *chart = dynamic_cast<TVexHistChart *>(graphs->CurrentChart());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->XData().size(), 12u);
    EXPECT_EQ(graphs->GetPageCaption(0), QStringLiteral("Wind"));

    ASSERT_TRUE(TGraphicsWin::EditGraphHandler());
    const std::type_info *shown = nullptr;
    SetGraphDialogExec([&](TBaseNewGrDialog &d) {
        shown = &typeid(d);
        return int(QDialog::Accepted);
    });
    graphs->EditGraph1->trigger();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, typeid(THistDialog));
    EXPECT_EQ(graphs->UndoStack()->Count(), 1);
    EXPECT_EQ(graphs->PageCount(), 1);
}

// Options > Font reaches the graphs window's own ChangeFont: the current
// graph's dialog opens on its Fonts page, and OK makes one undo item.
TEST_F(GraphBuildersTest, ChangeFontEditsTheGraphOnItsFontsPage)
{
    THistGraphOptions o;
    o.Kind = htRose;
    ASSERT_EQ(AddHistogram(*graphs, *stats, o, THistDialogKind::Hist, formats, &ds), 0);
    int shown = 0;
    bool fontsPage = false;
    SetGraphDialogExec([&](TBaseNewGrDialog &d) {
        ++shown;
        fontsPage = d.OpenFontsPage;
        return int(QDialog::Accepted);
    });
    graphs->ChangeFont();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(fontsPage);
    EXPECT_EQ(graphs->UndoStack()->Count(), 1);
}

// A frequency table sent with no results window open makes one that joins
// the graphs window's frame and is shown, as the analysis commands make
// theirs; the graphs window stays in front.
TEST_F(GraphBuildersTest, FrequencyTableMakesItsResultsWindowInTheFrame)
{
    QMdiArea area;
    area.addSubWindow(graphs.get());
    area.show();
    graphs->show();
    ASSERT_EQ(ResultsWin, nullptr);
    THistGraphOptions o;
    o.Kind = htRose;
    o.PrintFreqTab = true;
    ASSERT_EQ(AddHistogram(*graphs, *stats, o, THistDialogKind::Hist, formats, &ds), 0);
    ASSERT_NE(ResultsWin, nullptr);
    EXPECT_EQ(ResultsWin->mdiArea(), &area);
    EXPECT_TRUE(area.subWindowList().contains(ResultsWin));
    EXPECT_TRUE(ResultsWin->isVisible());
    EXPECT_EQ(area.activeSubWindow(), graphs.get());
    // Released before the area, which would otherwise delete its windows.
    TDRVForm::Destroy(ResultsWin);
    area.removeSubWindow(graphs.get());
}
