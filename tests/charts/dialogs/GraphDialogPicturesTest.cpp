/*
 * Opens the graph option dialogs over a small data set and saves pictures of their pages and open
 * pickers to be looked at. The fixture fills the data set in its constructor, so the data is there
 * before a test body builds a dialog. GraphDialogs() hands out factories, not dialogs, so each
 * pass starts from a new one, and GrabPages() walks its tabs inside ShowAndAct(). The checks cover
 * that page images and their files exist and that tabs fit; the pixels are not compared here.
 */
#include "dialogs/ColorCombo.h"
#include "dialogs/DistGrDialog.h"
#include "dialogs/Hist2Dialog.h"
#include "dialogs/HistDialog.h"
#include "dialogs/RawDialog.h"
#include "dialogs/Scatter2Dialog.h"
#include "dialogs/SymbolCombo.h"
#include "dialogs/TwoVarVectDialog.h"
#include "hist/DRVHistChart.h"
#include "pickers/BrushStyleCombo.h"

#include "PictureCompare.h"
#include "SelectionTestData.h"
#include "ShowDialog.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <vector>

namespace {

class GraphDialogPicturesTest : public SelectionDataTest
{
protected:
    GraphDialogPicturesTest()
    {
        MakeCurrent();
        // The three types differ on purpose: the two-variable and circular-linear dialogs need a
        // variable beside the angles, and grouping needs a subgroup variable.
        Add(vtAngles, "Wind", true);
        Add(vtLinear, "Speed");
        Add(vtSubgroup, "Site");
    }

    // Grabs every visible page of the dialog as "<name>-<page index>".
    void GrabPages(TBaseNewSelDialog &dialog, const QString &name)
    {
        ShowAndAct(dialog, [&] {
            dialog.resize(800, 720);
            for (int i = 0; i < dialog.Pager()->count(); ++i) {
                // Hidden pages leave a gap in the numbering, because the file name takes the tab
                // index: with page 2 hidden the files end in -1 and then -3.
                if (!dialog.Pager()->isTabVisible(i))
                    continue;
                // QTabWidget shows the current page alone, so the page has to be switched before
                // the grab.
                dialog.Pager()->setCurrentIndex(i);
                const QImage image = dialog.grab().toImage();
                EXPECT_FALSE(image.isNull());
                const QString path =
                    SavePictureForReview(image, QStringLiteral("graphdialog-%1-%2").arg(name).arg(i));
                EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
            }
        });
    }
};

namespace {

using TDialogMaker = std::function<std::unique_ptr<TBaseNewGrDialog>()>;

// Every graph option dialog, by a short name.
const std::vector<std::pair<const char *, TDialogMaker>> &GraphDialogs()
{
    // Built once, on the first call; the dialogs themselves are made anew by each call of a maker.
    // The short names go into the picture names and also decide below which dialogs get an edit
    // pass, so renaming one can drop pictures.
    static const std::vector<std::pair<const char *, TDialogMaker>> dialogs = {
        {"hist", [] { return std::make_unique<THistDialog>(); }},
        {"hist2", [] { return std::make_unique<THist2Dialog>(); }},
        {"circlin", [] { return std::make_unique<TTwoVarVectDialog>(); }},
        {"raw", [] { return std::make_unique<TRawDialog>(); }},
        {"dist", [] { return std::make_unique<TDistGrDialog>(); }},
        {"scatter", [] { return std::make_unique<TScatter2Dialog>(); }},
    };
    return dialogs;
}

} // namespace

TEST_F(GraphDialogPicturesTest, EveryPageOfEveryDialogInBothModes)
{
    // Declared outside the loop so that it outlives the dialogs that are given its address.
    TDRVHistChart chart;
    chart.SetHistType(htStackRose);
    chart.SetStatsOverlay(soMean95);
    for (const auto &[name, make] : GraphDialogs()) {
        SCOPED_TRACE(name);
        {
            auto dialog = make();
            GrabPages(*dialog, QStringLiteral("%1-new").arg(name));
        }
        // The histogram family edits a histogram chart.
        if (QString(name).startsWith("hist") || QString(name) == "raw" || QString(name) == "circlin") {
            // Reached for hist, hist2, circlin and raw; dist and scatter are pictured in new mode
            // alone.
            auto dialog = make();
            dialog->SetChart(&chart);
            GrabPages(*dialog, QStringLiteral("%1-edit").arg(name));
        }
    }
}

// At the dialog's own size every page tab shows whole (the Fonts page was
// reachable only through small scroll arrows).
TEST_F(GraphDialogPicturesTest, EveryTabShowsAtTheDialogsOwnSize)
{
    for (const auto &[name, make] : GraphDialogs()) {
        SCOPED_TRACE(name);
        auto dialog = make();
        ShowAndAct(*dialog, [&] {
            // Sizes the dialog from its layout's size hint, without the fixed 800 by 720 that
            // GrabPages() asks for.
            dialog->adjustSize();
            QTabBar *tabs = dialog->Pager()->tabBar();
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                SCOPED_TRACE(tabs->tabText(i).toStdString());
                // When the tabs need more room than the bar has, the rectangles of those scrolled
                // out reach beyond the bar's own rectangle.
                EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->height();
            }
        });
    }
}

TEST_F(GraphDialogPicturesTest, PickersOpen)
{
    THistDialog dialog;
    ShowAndAct(dialog, [&] {
        dialog.Pager()->setCurrentWidget(dialog.SymbolsPage);
        // Enabled directly, without going through the choices that normally do it, since this test
        // is about the open list.
        dialog.SetSeriesSymbolGroup->setEnabled(true);
        dialog.SymbolType->setEnabled(true);
        dialog.SymbolType->showPopup();
        // The list lives in a top-level window of its own; grabbing the combo box would give just
        // the closed box.
        QWidget *popup = dialog.SymbolType->view()->window();
        EXPECT_TRUE(popup->isVisible());
        SavePictureForReview(popup->grab().toImage(), "graphdialog-symbol-picker-open");
        dialog.SymbolType->hidePopup();
        dialog.Pager()->setCurrentWidget(dialog.LinesPage);
        dialog.PatternSeries->setCurrentRow(0);
        dialog.SeriesPattern->showPopup();
        QWidget *patterns = dialog.SeriesPattern->view()->window();
        SavePictureForReview(patterns->grab().toImage(), "graphdialog-pattern-picker-open");
        dialog.SeriesPattern->hidePopup();
        dialog.Pager()->setCurrentWidget(dialog.ColorsPage);
        dialog.ChartBack->showPopup();
        SavePictureForReview(dialog.ChartBack->view()->window()->grab().toImage(), "graphdialog-color-picker-open");
        dialog.ChartBack->hidePopup();
    });
}

} // namespace
