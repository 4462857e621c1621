/*
 * Tests that a settings edit on a chart page can be applied, undone and redone, and that a failing
 * edit leaves the chart and the undo stack alone. The fixture holds the pages, the stack and the
 * formats that go into ApplyGraphEdit, while a test keeps a plain pointer to the page's chart to
 * look at the result. Whole chart states are compared as saved bytes, also against the files named
 * by the undo item. Which dialog a chart gets is checked without any page.
 */
#include "builders/GraphEditing.h"

#include "base/MissingMarkers.h"
#include "graphs/GraphPages.h"
#include "hist/VexHistChart.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"
#include "variables/VarTypes.h"

#include "PinnedFormats.h"
#include "ScriptedUserInterface.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray Saved(const TDRVBaseChart &Chart)
{
    // The buffer owns its bytes and must be open before the save, because a closed QBuffer takes
    // no writes.
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    Chart.SaveToStream(b, true);
    return b.data();
}

QByteArray FileBytes(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class GraphEditingTest : public ::testing::Test
{
protected:
    TVexScatterChart *AddScatter()
    {
        auto chart = std::make_unique<TVexScatterChart>();
        // Taken before the move, as the unique_ptr is empty afterwards. The pointer is good only
        // as long as the chart lives.
        TVexScatterChart *c = chart.get();
        c->SetXVarType(vtLinear);
        c->SetYVarType(vtAngles);
        c->SetYCycle(360);
        c->SetData({1, 2, 3}, {10, 20, 30}, {}, {}, nullptr, 3, -1);
        c->SetXAxisTitle(QStringLiteral("Speed"));
        c->SetYAxisTitle(QStringLiteral("Wind"));
        pages.AddGroup(QStringLiteral("Graphs"));
        pages.AddPage(std::move(chart), QStringLiteral("Speed && Wind"));
        return c;
    }

    // Members are built in this order and destroyed in reverse, so the host is there before the
    // pages and the stack and outlives them.
    TScriptedHost host;
    TGraphPages pages;
    TUndoStack stack;
    FormatSettings formats = PinnedFormats::English();
};

} // namespace

TEST_F(GraphEditingTest, EachChartOpensItsOwnDialog)
{
    struct Row
    {
        const char *name;
        THistType kind;
        bool twoVariables;
        TEditDialogKind expected;
    };
    // The last two rows both have two variables, yet only the rose gets Hist2: the circular-linear
    // kind outweighs the flag.
    const Row rows[] = {
        {"rose", htRose, false, TEditDialogKind::Hist},
        {"raw data plot", htStackRawOuter, false, TEditDialogKind::Raw},
        {"circular-linear plot", htCircLinWedge, true, TEditDialogKind::CircLin},
        {"two-variable rose", htStackRose, true, TEditDialogKind::Hist2},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        TVexHistChart chart;
        chart.SetHistType(r.kind);
        chart.SetTwoVariables(r.twoVariables);
        EXPECT_EQ(EditDialogKindOf(&chart), r.expected);
    }
    TVexScatterChart scatter;
    EXPECT_EQ(EditDialogKindOf(&scatter), TEditDialogKind::Scatter);
    TDRVUniformChart uniform;
    EXPECT_EQ(EditDialogKindOf(&uniform), TEditDialogKind::Dist);
    uniform.SetQuantileKind(2);
    EXPECT_EQ(EditDialogKindOf(&uniform), TEditDialogKind::Scatter);
    EXPECT_EQ(EditDialogKindOf(nullptr), TEditDialogKind::None);
}

TEST_F(GraphEditingTest, ReversingTwiceBringsTheAxesBackAndUndoRestores)
{
    TVexScatterChart *chart = AddScatter();
    TScatterGraphOptions o;
    o.XAxisTitle = QStringLiteral("Speed");
    o.YAxisTitle = QStringLiteral("Wind");
    // ReverseXY is the state wanted, not a toggle: true swaps X and Y here, and false in the
    // second edit swaps them back. The titles are given in unreversed order and swap along with
    // the data, so X becomes Wind with 10, 20, 30.
    o.ReverseXY = true;
    ASSERT_TRUE(ApplyGraphEdit(pages, stack, o, formats));
    EXPECT_TRUE(chart->ReversedAxes());
    EXPECT_EQ(chart->XData(), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(chart->XVarType(), vtAngles);
    EXPECT_EQ(chart->XAxisTitle(), QStringLiteral("Wind"));
    const QByteArray reversed = Saved(*chart);

    // The caption is also the chart's page label, which is saved with it.
    pages.SetPageCaption(0, QStringLiteral("Reversed"));
    const QByteArray reversedWithCaption = Saved(*chart);
    EXPECT_NE(reversedWithCaption, reversed);
    o.ReverseXY = false;
    ASSERT_TRUE(ApplyGraphEdit(pages, stack, o, formats));
    EXPECT_FALSE(chart->ReversedAxes());
    EXPECT_EQ(chart->XData(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(chart->XVarType(), vtLinear);
    EXPECT_TRUE(chart->DrawEnabled());

    auto *item = dynamic_cast<TGREditGraphUndoItem *>(stack.CurrentUndoItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetUndoHint(), QStringLiteral("Undo changing graph settings"));
    EXPECT_EQ(item->GetRedoCaption(), QStringLiteral("&Redo edit graph"));
    // Read before the undo, so that the contents can be compared again once undo and redo have
    // run.
    const QByteArray before = FileBytes(item->BeforeFile);
    const QByteArray after = FileBytes(item->AfterFile);
    EXPECT_EQ(before, reversedWithCaption);

    stack.Undo(1);
    // ReversedAxes is not saved: the restored block holds the reversed data.
    EXPECT_EQ(chart->XData(), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(pages.PageCaption(0), QStringLiteral("Reversed"));
    EXPECT_EQ(Saved(*chart), before);
    stack.Redo(1);
    EXPECT_EQ(chart->XData(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Saved(*chart), after);
    // The files stay as they were written across undo and redo.
    EXPECT_EQ(FileBytes(item->BeforeFile), before);
    EXPECT_EQ(FileBytes(item->AfterFile), after);
}

TEST_F(GraphEditingTest, FailedEditLeavesTheChartAsItWasAndNoItem)
{
    auto owned = std::make_unique<TVexHistChart>();
    TVexHistChart *chart = owned.get();
    chart->SetData({10, 20, 200}, {}, {}, {}, nullptr, 3, -1);
    // Classes of 30 degrees give 360 / 30 = 12, the table size that must still be there after the
    // failed edit.
    chart->SetClassWidth(30);
    chart->ComputeFrequencies();
    chart->SetDrawEnabled(true);
    pages.AddGroup(QStringLiteral("Graphs"));
    pages.AddPage(std::move(owned), QStringLiteral("Wind"));
    const QByteArray before = Saved(*chart);
    // Every case blank: the new frequency table has no element and is refused.
    chart->SetXData({BlankValue, BlankValue});
    THistGraphOptions o;
    o.Kind = htLin;
    o.NumBars = 36;
    EXPECT_ANY_THROW(ApplyGraphEdit(pages, stack, o, formats));
    // The kind, class width and data of before the edit (a linear kind with
    // 12 classes was being applied).
    EXPECT_EQ(chart->XData(), (std::vector<double>{BlankValue, BlankValue}));
    EXPECT_DOUBLE_EQ(chart->ClassWidth(), 30);
    // The bytes differ because SetXData ran after they were taken, so they can't serve to show the
    // rollback; the separate fields do.
    EXPECT_NE(Saved(*chart), before);
    EXPECT_EQ(chart->FreqTable().front().size(), 12u);
    EXPECT_EQ(chart->HistType(), htRose);
    EXPECT_TRUE(chart->DrawEnabled());
    EXPECT_EQ(stack.Count(), 0);
}
