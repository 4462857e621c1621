/*
 * Tests the edit and font commands of a graphs window without a user. SetGraphDialogExec installs
 * a lambda that is handed the dialog, may inspect it or set its controls, and returns the result
 * code that stands for OK or Cancel. The tests install the lambda first, then run the command, and
 * afterwards read what it recorded, the chart's data and the undo stack.
 */
#include "editing/GraphEditor.h"

#include "builders/GraphEditing.h"
#include "dialogs/DistGrDialog.h"
#include "dialogs/HistDialog.h"
#include "dialogs/RawDialog.h"
#include "dialogs/Scatter2Dialog.h"
#include "dialogs/TwoVarVectDialog.h"
#include "graphs/GraphPages.h"
#include "hist/VexHistChart.h"
#include "interaction/UndoStack.h"
#include "scatter/VexScatterChart.h"
#include "variables/VarTypes.h"
#include "view/ChartView.h"
#include "graphs/GraphicsWin.h"

#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"

#include <QCheckBox>
#include <QTabWidget>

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
using TWindowPtr = std::unique_ptr<TGraphicsWin, TWindowDeleter>;

class GraphEditorTest : public ::testing::Test
{
protected:
    GraphEditorTest()
    {
        window.reset(TDRVForm::Create<TGraphicsWin>(nullptr, QString()));
        window->AddGroup(QStringLiteral("Graphs"));
    }
    // The lambdas capture locals of a test body by reference, so the hook is emptied before a
    // later test could call one whose locals are gone.
    ~GraphEditorTest() override { SetGraphDialogExec({}); }

    TVexHistChart *AddHist(THistType Kind, bool TwoVariables = false)
    {
        auto chart = std::make_unique<TVexHistChart>();
        // The raw pointer is taken before the move: the window owns the chart from AddPage on, and
        // the caller only looks at it.
        TVexHistChart *c = chart.get();
        c->SetHistType(Kind);
        c->SetTwoVariables(TwoVariables);
        c->SetData({10, 20, 200}, {}, {1, 2, 3}, {}, nullptr, 3, -1);
        window->AddPage(std::move(chart), QStringLiteral("Wind"));
        return c;
    }

    TVexScatterChart *AddScatter()
    {
        auto chart = std::make_unique<TVexScatterChart>();
        TVexScatterChart *c = chart.get();
        c->SetXVarType(vtLinear);
        c->SetYVarType(vtAngles);
        c->SetData({1, 2, 3}, {10, 20, 30}, {}, {}, nullptr, 3, -1);
        window->AddPage(std::move(chart), QStringLiteral("Speed && Wind"));
        return c;
    }

    TScriptedHost host;
    TScopedAppSettings settings;
    // Declared last, so it is destroyed first, while the host and the settings still exist.
    TWindowPtr window;
};

} // namespace

TEST_F(GraphEditorTest, EachChartOpensItsOwnDialogWithoutTheSelectPage)
{
    struct Row
    {
        const char *name;
        THistType kind;
        bool twoVariables;
        const std::type_info &dialog;
    };
    const Row rows[] = {
        {"rose", htRose, false, typeid(THistDialog)},
        {"raw data plot", htRawOuter, false, typeid(TRawDialog)},
        {"circular-linear plot", htCircLinScatter, true, typeid(TTwoVarVectDialog)},
    };
    // Pages pile up in the one window, so each round also shows that the command edits the page
    // just added and not an earlier one.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        AddHist(r.kind, r.twoVariables);
        const std::type_info *shown = nullptr;
        bool selectHidden = false;
        SetGraphDialogExec([&](TBaseNewGrDialog &d) {
            shown = &typeid(d);
            // A page that is not in the pager counts as hidden too: indexOf then gives -1, for
            // which isTabVisible answers false.
            selectHidden = !d.Pager()->isTabVisible(d.Pager()->indexOf(d.SelectPage()));
            EXPECT_FALSE(d.OpenFontsPage);
            return int(QDialog::Rejected);
        });
        GraphEditClick(*window);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(*shown, r.dialog);
        EXPECT_TRUE(selectHidden);
    }
    // Cancel changes nothing and pushes nothing.
    EXPECT_EQ(window->UndoStack()->Count(), 0);
}

TEST_F(GraphEditorTest, FontCommandOpensTheFontsPageAndNothingWithoutGraph)
{
    bool called = false;
    SetGraphDialogExec([&](TBaseNewGrDialog &d) {
        called = true;
        EXPECT_TRUE(d.OpenFontsPage);
        return int(QDialog::Rejected);
    });
    // The window has a group but no page yet, so the hook must not run.
    EditGraph(*window, true);
    EXPECT_FALSE(called);
    AddScatter();
    EditGraph(*window, true);
    EXPECT_TRUE(called);
}

TEST_F(GraphEditorTest, ReverseTwiceThenUndoRestoresTheReversedChart)
{
    TVexScatterChart *chart = AddScatter();
    // On is captured by value in the inner lambda because the hook stays installed after reverse
    // returns. The cast to a reference throws if another dialog opens, which fails the test.
    auto reverse = [&](bool On) {
        SetGraphDialogExec([On](TBaseNewGrDialog &d) {
            auto &s = dynamic_cast<TScatter2Dialog &>(d);
            s.ReverseXY->setChecked(On);
            return int(QDialog::Accepted);
        });
        GraphEditClick(*window);
    };
    reverse(true);
    EXPECT_TRUE(chart->ReversedAxes());
    EXPECT_EQ(chart->XData(), (std::vector<double>{10, 20, 30}));
    // The caption changes between the two edits, so the second undo item has to hold it along with
    // the data. Setting it adds no item: the count below is 2, one for each edit.
    window->SetPageCaption(0, QStringLiteral("Reversed"));
    reverse(false);
    EXPECT_FALSE(chart->ReversedAxes());
    EXPECT_EQ(chart->XData(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(window->UndoStack()->Count(), 2);
    // One step back undoes only the second edit, giving X as 10, 20, 30 and not the first 1, 2, 3.
    // The same chart pointer is read again, so the undo must restore that object in place.
    window->UndoStack()->Undo(1);
    EXPECT_EQ(chart->XData(), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(window->GetPageCaption(0), QStringLiteral("Reversed"));
}
