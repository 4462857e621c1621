/*
 * Drives the graph option dialogs by clicks and value changes, then checks the state of the
 * controls, the options value after OK and what reaches the settings file. A test first fills the
 * data set and, where needed, the settings, then builds a dialog, calls SetChart() for edit mode
 * and acts inside ShowAndAct(). The order matters because a dialog takes its starting state from
 * data, settings and chart. Rows of a case table get a new dialog each, but the data set and
 * settings belong to the fixture and carry over from row to row unless a test resets them.
 */
#include "dialogs/CheckListBox.h"
#include "dialogs/ColorCombo.h"
#include "dialogs/DistGrDialog.h"
#include "dialogs/Hist2Dialog.h"
#include "dialogs/HistDialog.h"
#include "dialogs/RadioGroup.h"
#include "dialogs/RawDialog.h"
#include "dialogs/Scatter2Dialog.h"
#include "dialogs/SymbolCombo.h"
#include "dialogs/TwoVarVectDialog.h"
#include "hist/DRVHistChart.h"
#include "options/GraphChoices.h"
#include "pickers/PenStyleCombo.h"
#include "pickers/PenWidthCombo.h"
#include "variables/VexFloat.h"

#include "SelectionTestData.h"
#include "ShowDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using namespace GraphChoices;

class GraphDialogsTest : public SelectionDataTest
{
protected:
    GraphDialogsTest() { MakeCurrent(); }

    // Reads the value back from the file through a separate QSettings object, so a test sees what
    // was really written. A key that is absent gives an empty string, which the test of Cancel
    // relies on.
    QString Stored(const QString &section, const QString &name)
    {
        // Has to come before the file is opened, so that the values written so far are in it.
        settings.store().UpdateFile();
        QSettings file(settings.filePath(), QSettings::IniFormat);
        return file.value(section + "/" + name).toString();
    }

    // Angles and a linear variable paired with them, so that weighted means are offered.
    void AddVectors()
    {
        TVexVariable *angles = Add(vtAngles, "Wind", true);
        TVexVariable *lengths = Add(vtLinear, "Speed");
        // The cast is to a reference, so a variable of another class throws std::bad_cast here and
        // the setup cannot go on without its pair.
        dynamic_cast<TVexFloat &>(*angles).SetPairedVariable(lengths);
    }
};

QStringList Texts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

TEST_F(GraphDialogsTest, FirstRunShowsTheDefaultSeriesAndBoxes)
{
    Add(vtAngles, "Wind", true);
    THistDialog dialog;
    ShowAndAct(dialog, [&] {
        const QStringList colors = {"Blue",  "Red",   "Yellow", "Fuchsia", "Silver", "Lime",       "Aqua",
                                    "Black", "Maroon", "Gray",  "Green",   "White",  "Olive",      "Navy",
                                    "Purple", "Teal", "MoneyGreen", "SkyBlue", "Cream", "MedGray"};
        QStringList expected;
        // Rows count from 0 but the labels from 1: row 0 must read "Series 1 - Blue" and row 19
        // "Series 20 - MedGray".
        for (int i = 0; i < 20; ++i)
            expected << QStringLiteral("Series %1 - %2").arg(i + 1).arg(colors[i]);
        EXPECT_EQ(Texts(dialog.PlotSeries), expected);
        // The three series lists have their own lengths: 20 colours, 8 patterns and 12 symbols.
        EXPECT_EQ(Texts(dialog.PatternSeries).size(), 8);
        EXPECT_EQ(Texts(dialog.PatternSeries).last(), "Series 8 - DiagCross");
        EXPECT_EQ(Texts(dialog.SymbolSeries).size(), 12);
        EXPECT_EQ(Texts(dialog.SymbolSeries).first(), "Series 1 - " + SymbolNames[0]);
        EXPECT_EQ(dialog.TitleBox->currentText(), "None");
        EXPECT_EQ(dialog.LegendBox->currentText(), "Single");
        EXPECT_EQ(dialog.LegendPos->currentText(), "Top Right");
        // Page order after the three selection pages.
        QStringList tabs;
        for (int i = 0; i < dialog.Pager()->count(); ++i)
            tabs << dialog.Pager()->tabText(i);
        // The doubled ampersand is how Qt writes a plain one in a tab text; a single one would
        // mark a shortcut key.
        EXPECT_EQ(tabs, (QStringList{"Main", "Options", "Select", "Axes", "Colors", "Lines && Patterns", "Symbols",
                                     "Titles", "Fonts"}));
    });
}

TEST_F(GraphDialogsTest, MalformedStoredListsAreSkippedAndTheDialogStillOpens)
{
    Add(vtAngles, "Wind", true);
    // Colours are stored as decimal 0x00BBGGRR numbers: 255 is red and 65280, or 0x00FF00, is
    // Lime. The word between them is dropped and the rest close up, so Lime becomes series 2.
    settings.store().WriteString("HistDialog", "PlotColors", "255,red,65280");
    // Two entries must go: x is no number and 9 lies beyond the 8 patterns, whose last index is 7.
    // What remains, 1 and 2, reads Clear and Horizontal.
    settings.store().WriteString("HistDialog", "PlotPatterns", "1,x,9,2");
    // No entry survives here, so the list falls back to the 12 default symbols and does not stay
    // empty.
    settings.store().WriteString("HistDialog", "PlotSymbols", "junk");
    THistDialog dialog;
    ShowAndAct(dialog, [&] {
        EXPECT_EQ(Texts(dialog.PlotSeries), (QStringList{"Series 1 - Red", "Series 2 - Lime"}));
        EXPECT_EQ(Texts(dialog.PatternSeries), (QStringList{"Series 1 - Clear", "Series 2 - Horizontal"}));
        EXPECT_EQ(dialog.SymbolSeries->count(), 12);
    });
}

TEST_F(GraphDialogsTest, OkInEditModeStoresTheChartsSeriesAndFontsAsNextDefaults)
{
    AddVectors();
    TDRVHistChart chart;
    chart.SetSeriesColor(0, 0x0000FF);
    chart.SetSeriesPattern(0, bsCross);
    chart.SetSeriesSymbol(0, skStar);
    TDRVFont title;
    title.Name = "DejaVu Sans";
    title.Size = 21;
    chart.SetTitleFont(title);
    {
        // The inner scope ends this dialog's life before the settings are read and the next dialog
        // is built, so nothing can pass between the two except through the settings.
        THistDialog dialog;
        dialog.SetChart(&chart);
        ASSERT_EQ(ShowAndAct(dialog, [&] { dialog.OKBtn()->click(); }), QDialog::Accepted);
    }
    // The first entry of each list is the chart's series 0: red 0x0000FF as decimal 255, bsCross
    // as 6 and skStar as 9. The comma in the prefix keeps a longer number such as 2550 from
    // passing.
    EXPECT_TRUE(Stored("HistDialog", "PlotColors").startsWith("255,"));
    EXPECT_TRUE(Stored("HistDialog", "PlotPatterns").startsWith("6,"));
    EXPECT_TRUE(Stored("HistDialog", "PlotSymbols").startsWith("9,"));
    // Opened without a chart: what it shows can come from the stored values alone, not from the
    // chart edited above.
    THistDialog next;
    ShowAndAct(next, [&] {
        EXPECT_EQ(next.PlotSeries->item(0)->text(), "Series 1 - Red");
        EXPECT_EQ(next.PatternSeries->item(0)->text(), "Series 1 - Cross");
        EXPECT_EQ(next.SymbolSeries->item(0)->text(), "Series 1 - " + SymbolNames[skStar]);
        EXPECT_EQ(next.ExampleFont(0).Name, "DejaVu Sans");
        EXPECT_EQ(next.ExampleFont(0).Size, 21);
    });
}

TEST_F(GraphDialogsTest, BaseRules)
{
    Add(vtAngles, "Wind", true);
    TDRVHistChart chart;
    // One row per rule. Edit decides whether the dialog gets the chart before it is shown, and
    // Check runs while the dialog is up, on a dialog no other row has touched.
    struct Case
    {
        const char *Name;
        bool Edit;
        std::function<void(THistDialog &)> Check;
    };
    const Case cases[] = {
        {"dashed axes set width 1, width 3 sets solid", false,
         [](THistDialog &d) {
             // The width starts at 3 so that the fall to 1 is seen to come from choosing the
             // dashed style.
             d.AxesWidth->SetPenWidth(3);
             d.AxesStyle->SetPenStyle(psDash);
             EXPECT_EQ(d.AxesWidth->GetPenWidth(), 1);
             // The coupling works in the other direction too: a wide pen gives up the dashes, so
             // the two boxes never rest on a dashed line of width 3.
             d.AxesWidth->SetPenWidth(3);
             EXPECT_EQ(d.AxesStyle->GetPenStyle(), psSolid);
             // The statistics pens are not coupled.
             d.StatsWidth->SetPenWidth(3);
             d.StatsStyle->SetPenStyle(psDot);
             EXPECT_EQ(d.StatsWidth->GetPenWidth(), 3);
         }},
        {"monochrome greys the colour controls only", false,
         [](THistDialog &d) {
             d.MonoPlot->click();
             for (QWidget *w : std::initializer_list<QWidget *>{d.ChartBack, d.GridBack, d.TitleBack, d.LegendBack,
                                                               d.AxesColor, d.GridColor, d.StatsColor,
                                                               d.InaccStatsColor, d.SeriesColor, d.PlotSeries})
                 EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
             // The label is looked up by its object name; it has to grey together with its box.
             EXPECT_FALSE(d.findChild<QLabel *>("ChartBackLabel")->isEnabled());
             // The check box must stay usable, or monochrome could not be switched off again, as
             // the second click below does.
             EXPECT_TRUE(d.MonoPlot->isEnabled());
             EXPECT_TRUE(d.SetSeriesColorGroup->isEnabled());
             d.MonoPlot->click();
             EXPECT_TRUE(d.ChartBack->isEnabled());
         }},
        {"append subgroup stays disabled in edit mode", true,
         [](THistDialog &d) {
             EXPECT_FALSE(d.AppendSubgroup->isEnabled());
             // Two clicks bring the title back to checked. A rule that enabled the append box
             // whenever the title is on would show itself after the second click, though the first
             // check had passed.
             d.ShowMainTitle->click();
             d.ShowMainTitle->click();
             EXPECT_TRUE(d.ShowMainTitle->isChecked());
             EXPECT_FALSE(d.AppendSubgroup->isEnabled());
         }},
        {"append subgroup follows the main title in new mode", false,
         [](THistDialog &d) {
             EXPECT_TRUE(d.AppendSubgroup->isEnabled());
             d.ShowMainTitle->click();
             EXPECT_FALSE(d.AppendSubgroup->isEnabled());
             EXPECT_FALSE(d.MainTitle->isEnabled());
         }},
        {"series colour from the list and back", false,
         [this](THistDialog &d) {
             EXPECT_FALSE(d.SeriesColor->isEnabled());
             // The colour box has no series to act on until a row is current. Row 2 is series 3,
             // Yellow, which is 0x00FFFF in the blue-green-red order.
             d.PlotSeries->setCurrentRow(2);
             EXPECT_TRUE(d.SeriesColor->isEnabled());
             EXPECT_EQ(d.SeriesColor->Selected(), 0x00FFFF);
             // "Custom…" asks the user interface; the scripted answer is a dark orange.
             host.ui().onChooseColor = [](int &color) {
                 color = 0x0060C0;
                 return true;
             };
             d.SeriesColor->setCurrentIndex(d.SeriesColor->count() - 1);
             // QComboBox sends activated for a choice by the user, not for setCurrentIndex() in
             // code, so the test sends it itself.
             emit d.SeriesColor->activated(d.SeriesColor->count() - 1);
             // The item holds the colour twice, as a number in its user data and as a name in its
             // text, and both must follow the choice.
             EXPECT_EQ(d.PlotSeries->item(2)->data(Qt::UserRole).toInt(), 0x0060C0);
             EXPECT_EQ(d.PlotSeries->item(2)->text(), "Series 3 - " + ColorToNameNoPrefix(0x0060C0));
         }},
        {"symbol from the list and back", false,
         [](THistDialog &d) {
             // In the default list the symbol index equals the row, so row 4 shows symbol 4.
             // Moving to 7 must then change the text of that same row, series 5.
             d.SymbolSeries->setCurrentRow(4);
             EXPECT_EQ(d.SymbolType->currentIndex(), 4);
             d.SymbolType->setCurrentIndex(7);
             emit d.SymbolType->activated(7);
             EXPECT_EQ(d.SymbolSeries->item(4)->text(), "Series 5 - " + SymbolNames[7]);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        THistDialog dialog;
        // Edit mode has to be set before the dialog is shown. The chart is shared by the rows of
        // the table.
        if (c.Edit)
            dialog.SetChart(&chart);
        ShowAndAct(dialog, [&] { c.Check(dialog); });
    }
}

TEST_F(GraphDialogsTest, EditModeOpensOnTheStoredPageOrTheFontsPage)
{
    Add(vtAngles, "Wind", true);
    TDRVHistChart chart;
    // Stored is a tab index kept from an earlier session, and Page is the object name of the page
    // expected to open. Index 4 is Colors, 2 is Select and 42 is past the nine tabs. The last row
    // stores a valid page as well, to show that the font command wins over it.
    struct Case
    {
        const char *Name;
        int Stored;
        bool Fonts;
        const char *Page;
    };
    const Case cases[] = {
        {"stored page", 4, false, "ColorsPage"},
        {"hidden page gives the main page", 2, false, "MainPage"},
        {"out of range gives the main page", 42, false, "MainPage"},
        {"font command", 4, true, "FontsPage"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        settings.store().WriteInteger("HistDialog", "PrevPage", c.Stored);
        THistDialog dialog;
        dialog.SetChart(&chart);
        dialog.OpenFontsPage = c.Fonts;
        // Hidden before the dialog is shown, because the starting page is checked on opening. The
        // second row depends on it: without this line index 2 would be a page like the others.
        dialog.Pager()->setTabVisible(2, false);
        ShowAndAct(dialog, [&] { EXPECT_EQ(dialog.Pager()->currentWidget()->objectName(), c.Page); });
    }
}

TEST_F(GraphDialogsTest, FontButtonsChangeTheirExampleOnlyWhenChosen)
{
    Add(vtAngles, "Wind", true);
    THistDialog dialog;
    ShowAndAct(dialog, [&] {
        const TDRVFont before = dialog.ExampleFont(2);
        // No answer for the font dialog is scripted yet, so this click ends without a choice and
        // the example must stay as it was.
        dialog.LargeAxBtn->click();
        EXPECT_EQ(dialog.ExampleFont(2), before);
        host.ui().onChooseFont = [](QFont &font) {
            font.setFamily("DejaVu Serif");
            font.setPointSize(14);
            return true;
        };
        dialog.LargeAxBtn->click();
        EXPECT_EQ(dialog.ExampleFont(2).Name, "DejaVu Serif");
        EXPECT_EQ(dialog.ExampleFont(2).Size, 14);
        // Checks the label as well as the font the dialog keeps for it, since the two could drift
        // apart.
        EXPECT_EQ(dialog.LargeAxEx->font().family(), "DejaVu Serif");
        dialog.OKBtn()->click();
    });
    EXPECT_TRUE(Stored("HistDialog", "LargeAxFont").startsWith("DejaVu Serif,14"));
}

// Qt's font dialog has no colour: the colour box beside each font button sets
// the font's colour, shows it on the example and stores it with the font; a
// font chosen afterwards keeps it.
TEST_F(GraphDialogsTest, ColourBoxBesideEachFontSetsItsColour)
{
    Add(vtAngles, "Wind", true);
    THistDialog dialog;
    ShowAndAct(dialog, [&] {
        // The box is found by its object name, which is the button's name with "Color" added.
        auto *colour = dialog.findChild<TColorCombo *>(QStringLiteral("LargeAxBtnColor"));
        ASSERT_NE(colour, nullptr);
        // 0x00BBGGRR: red.
        colour->SetSelected(0x0000FF);
        // Red is the lowest byte of the stored number, so 0x0000FF must reach the palette as
        // QColor(255, 0, 0) and not as blue.
        EXPECT_EQ(dialog.ExampleFont(2).Color, 0x0000FF);
        EXPECT_EQ(dialog.LargeAxEx->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The answer changes the size alone. A QFont carries no colour, so the code that takes the
        // chosen font back has to keep the old colour itself.
        host.ui().onChooseFont = [](QFont &font) {
            font.setPointSize(14);
            return true;
        };
        dialog.LargeAxBtn->click();
        EXPECT_EQ(dialog.ExampleFont(2).Color, 0x0000FF);
        EXPECT_EQ(colour->Selected(), 0x0000FF);
        dialog.OKBtn()->click();
    });
    // A second dialog shows that the colour also survives the way through the settings. It is left
    // with reject(), as nothing in it is to be stored.
    THistDialog again;
    ShowAndAct(again, [&] {
        EXPECT_EQ(again.ExampleFont(2).Color, 0x0000FF);
        EXPECT_EQ(again.findChild<TColorCombo *>(QStringLiteral("LargeAxBtnColor"))->Selected(), 0x0000FF);
        again.reject();
    });
}

TEST_F(GraphDialogsTest, DisabledXTitleBoxIsNotWritten)
{
    Add(vtAngles, "Wind", true);
    // Set by hand as if the user had once asked for the title. The rose shows the box unchecked,
    // but OK must leave the 1 alone, so that the choice is not lost for plots that do have an X
    // axis.
    settings.store().WriteInteger("HistDialog", "ShowXTitle_Checked", 1);
    THistDialog dialog;
    ShowAndAct(dialog, [&] {
        // A rose has no X axis title.
        EXPECT_FALSE(dialog.ShowXTitle->isEnabled());
        EXPECT_FALSE(dialog.ShowXTitle->isChecked());
        dialog.OKBtn()->click();
    });
    EXPECT_EQ(Stored("HistDialog", "ShowXTitle_Checked"), "1");
    // Shows that OK did store something; without this the check above would also pass if nothing
    // had been written at all.
    EXPECT_EQ(Stored("HistDialog", "PrevPage"), "0");
}

TEST_F(GraphDialogsTest, HistogramBarsFollowTheData)
{
    struct Case
    {
        const char *Name;
        std::function<void()> Fill;
        bool Enabled;
        int NumBars;
        bool Centred;
    };
    // Grouping by 10 degrees gives 360 / 10 = 36 bars. Weekdays lock the number of bars and leave
    // the box at 18, while lunar data sets 30 and also centres the bars.
    const Case cases[] = {
        {"weekdays", [this] { Add(vtDayOfWeek, "Days", true); }, false, 18, false},
        {"angles grouped by 10", [this] { AddGrouped(vtAngles, "Wind", 10)->SetSelected(true); }, true, 36, false},
        {"lunar", [this] { Add(vtLunar, "Moon", true); }, true, 30, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Has to come before Fill, or the variables of the row before would still be there and
        // could decide the bars.
        ds.Clear();
        c.Fill();
        THistDialog dialog;
        ShowAndAct(dialog, [&] {
            EXPECT_EQ(dialog.NumBars->isEnabled(), c.Enabled);
            EXPECT_EQ(dialog.NumBarsLabel->isEnabled(), c.Enabled);
            EXPECT_EQ(dialog.NumBars->value(), c.NumBars);
            EXPECT_EQ(dialog.CenterBars->isChecked(), c.Centred);
        });
    }
}

TEST_F(GraphDialogsTest, WidthLabelIsInTheUnitsOfTheData)
{
    struct Case
    {
        int Type;
        const char *Expected;
    };
    // 24 bars of 15°: one hour of the day, 1/24 of a proportion.
    const Case cases[] = {{vtTime, "(Width: 01:00:00)"}, {vtCircProport, "(Width: 0.042)"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Expected);
        ds.Clear();
        Add(c.Type, "A", true, true);
        THistDialog dialog;
        ShowAndAct(dialog, [&] {
            // 360 / 24 is 15 degrees. In time of day that is 24 / 24 = 1 hour, and as a proportion
            // 1 / 24 = 0.0417, shown with three decimals as 0.042.
            dialog.NumBars->setValue(24);
            EXPECT_EQ(dialog.WidthLabel->text(), c.Expected);
        });
    }
}

TEST_F(GraphDialogsTest, HistogramScaleAndStatisticsRules)
{
    AddVectors();
    THistDialog dialog;
    ShowAndAct(dialog, [&] {
        // Manual and percent scale are switched on first, so that the logarithmic scale has
        // something to clear.
        dialog.ManScale->click();
        dialog.PercentScale->click();
        EXPECT_EQ(dialog.MaxY->value(), 100);
        // A logarithmic scale excludes both others: they lose their checks as well as being
        // greyed, so that OK cannot carry a hidden choice into the options.
        dialog.LogScale->click();
        EXPECT_FALSE(dialog.ManScale->isChecked());
        EXPECT_FALSE(dialog.ManScale->isEnabled());
        EXPECT_FALSE(dialog.PercentScale->isChecked());
        EXPECT_FALSE(dialog.PercentScale->isEnabled());
        EXPECT_FALSE(dialog.MaxY->isEnabled());

        // Available because AddVectors() paired the angles with a linear variable;
        // WithoutVectorPairsWeightedMeanIsOff covers the opposite case.
        EXPECT_TRUE(dialog.WeightedMean->isEnabled());
        dialog.WeightedMean->click();
        EXPECT_FALSE(dialog.ConfInt->isChecked());
        for (QWidget *w : std::initializer_list<QWidget *>{dialog.ConfInt, dialog.Conf95, dialog.Conf99,
                                                          dialog.PlotCritical})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // The second click takes the weighting off again. The critical value is offered for the r
        // vector without weights, so both clicks are needed before the next check.
        dialog.WeightedMean->click();
        dialog.RVect->click();
        EXPECT_TRUE(dialog.PlotCritical->isEnabled());
        dialog.PlotCritical->click();
        EXPECT_TRUE(dialog.PValue->isEnabled());
        // The critical value needs p above 0.
        dialog.PValue->setValue(0);
        EXPECT_GT(dialog.PValue->value(), 0);
        // A linear plot has no r vector: the check goes to the mean.
        dialog.Linear->click();
        // The r vector was checked a moment ago. Greying it alone would leave no statistic chosen,
        // hence the move to the mean.
        EXPECT_FALSE(dialog.RVect->isEnabled());
        EXPECT_TRUE(dialog.Mean->isChecked());
        EXPECT_TRUE(dialog.ShowXTitle->isEnabled());
        dialog.OKBtn()->click();
    });
    // Read after the dialog has closed. The values are the outcome of the rules above: the mean
    // was never clicked, and the logarithmic scale outlived the change to a linear plot.
    const THistGraphOptions o = dialog.Options();
    EXPECT_EQ(o.Kind, htLin);
    EXPECT_TRUE(o.Mean);
    EXPECT_TRUE(o.LogScale);
}

TEST_F(GraphDialogsTest, WithoutVectorPairsWeightedMeanIsOff)
{
    Add(vtAngles, "Wind", true);
    // A check stored when paired data was at hand must not come back checked while its box is
    // greyed.
    settings.store().WriteInteger("HistDialog", "WeightedMean_Checked", 1);
    THistDialog dialog;
    ShowAndAct(dialog, [&] {
        EXPECT_FALSE(dialog.WeightedMean->isEnabled());
        EXPECT_FALSE(dialog.WeightedMean->isChecked());
    });
}

TEST_F(GraphDialogsTest, HistogramEditMode)
{
    AddVectors();
    {
        SCOPED_TRACE("fixed class width");
        TDRVHistChart chart;
        // A chart with a fixed class width does not let the number of bars be chosen. The clicks
        // on Linear and Circ below set off the rules for the plot kind again, and none of them may
        // unlock the box.
        chart.SetFixedClassWidth(true);
        THistDialog dialog;
        dialog.SetChart(&chart);
        ShowAndAct(dialog, [&] {
            EXPECT_FALSE(dialog.NumBars->isEnabled());
            dialog.Linear->click();
            EXPECT_FALSE(dialog.NumBars->isEnabled());
            dialog.Circ->click();
            EXPECT_FALSE(dialog.NumBars->isEnabled());
            EXPECT_FALSE(dialog.PrintFreqTab->isEnabled());
        });
    }
    {
        SCOPED_TRACE("weighted r vector");
        TDRVHistChart chart;
        // One overlay value of the chart has to be split over two controls: RVect for the
        // statistic and WeightedMean for the weights. Mean must stay clear, although the weighted
        // box carries that word.
        chart.SetStatsOverlay(soWeightedRVector);
        chart.SetHistType(htArrow);
        THistDialog dialog;
        dialog.SetChart(&chart);
        ShowAndAct(dialog, [&] {
            EXPECT_TRUE(dialog.RVect->isChecked());
            EXPECT_TRUE(dialog.WeightedMean->isChecked());
            EXPECT_FALSE(dialog.Mean->isChecked());
            EXPECT_TRUE(dialog.Arrow->isChecked());
            EXPECT_TRUE(dialog.VarArrowhead->isEnabled());
        });
    }
}

TEST_F(GraphDialogsTest, TwoVariableListsKeepTheirChecksApart)
{
    Add(vtAngles, "Wind", true); // 1
    Add(vtLinear, "Speed");      // 2
    Add(vtLinear, "Height");     // 3
    Add(vtSubgroup, "Site");     // 4
    THist2Dialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Two-Variable Histograms");
    ShowAndAct(dialog, [&] {
        EXPECT_TRUE(dialog.VarSelect()->RadioChecks());
        EXPECT_TRUE(dialog.Var2->RadioChecks());
        // The rows are Speed and Height, so row 0 stands for variable 2. Row numbers and variable
        // numbers must not be mixed up in the checks below.
        ASSERT_EQ(dialog.Var2->count(), 2);
        EXPECT_TRUE(dialog.Var2->IsChecked(0));
        // Subgrouping by Speed greys its item and moves the check on.
        dialog.Grouping()->click();
        dialog.GroupVar()->setCurrentIndex(dialog.GroupVar()->findText("Speed"));
        EXPECT_FALSE(dialog.Var2->item(0)->flags() & Qt::ItemIsEnabled);
        EXPECT_TRUE(dialog.Var2->IsChecked(1));
        // Without grouping Speed is free again and the check returns to it; it does not stay on
        // Height, where it had been moved.
        dialog.NoGrouping()->click();
        EXPECT_TRUE(dialog.Var2->IsChecked(0));
        // Boundaries are listed in ascending order.
        dialog.ManualSeg->click();
        EXPECT_TRUE(dialog.NewBound->isEnabled());
        EXPECT_FALSE(dialog.NumSegs->isEnabled());
        // Entered out of order, so that a list which simply appended would read 10, 2, 5.
        for (double b : {10.0, 2.0, 5.0}) {
            dialog.NewBound->setValue(b);
            dialog.AddBound->click();
        }
        EXPECT_EQ(Texts(dialog.SegBoundListbox), (QStringList{"2", "5", "10"}));
        // Row 1 is the 5. Removing needs a current row, and the button is enabled by this choice.
        dialog.SegBoundListbox->setCurrentRow(1);
        EXPECT_TRUE(dialog.RemoveBound->isEnabled());
        dialog.RemoveBound->click();
        EXPECT_EQ(Texts(dialog.SegBoundListbox), (QStringList{"2", "10"}));
        // Puts the 5 back between two bounds already listed, a middle insertion, which the loop
        // above ends with as well, but here after a removal.
        dialog.NewBound->setValue(5);
        dialog.AddBound->click();
        dialog.OKBtn()->click();
    });
    const THist2GraphOptions o = dialog.Options();
    EXPECT_EQ(o.FirstVariable, 1);
    EXPECT_EQ(o.SecondVariable, 2);
    EXPECT_EQ(o.SegMode, TSegmentMode::Manual);
    EXPECT_EQ(o.Bounds, (std::vector<double>{2, 5, 10}));
    EXPECT_EQ(o.Kind, htStackRose);
    // The same bounds are checked in three forms: texts in the list box, numbers in the options
    // and one text joined by commas in the settings.
    EXPECT_EQ(Stored("Hist2Dialog", "SegBoundListbox_Items"), "2,5,10");
    // OK also sets the second variable of the data set. GetVariable() counts from 1, as the
    // options do, so 2 is Speed.
    EXPECT_EQ(ds.GetSecondVariable(), ds.GetVariable(2));
}

TEST_F(GraphDialogsTest, SecondVariableCheckMovesTheCircularCheck)
{
    Add(vtAngles, "Wind", true); // 1
    Add(vtAngles, "Gusts");      // 2
    Add(vtLinear, "Speed");      // 3
    THist2Dialog dialog;
    ShowAndAct(dialog, [&] {
        ASSERT_TRUE(dialog.VarSelect()->IsChecked(0));
        // Checking Wind as the second variable moves the circular check on.
        dialog.Var2->item(0)->setCheckState(Qt::Checked);
        // The list reports a click by this signal; setting the check state in code stands in for
        // the click, and the signal is sent by hand to set off the rule.
        emit dialog.Var2->CheckClicked(0, true);
        EXPECT_TRUE(dialog.Var2->IsChecked(0));
        // One variable cannot be both the circular and the second one. The newer choice wins, and
        // the circular check goes on to Gusts in row 1.
        EXPECT_FALSE(dialog.VarSelect()->IsChecked(0));
        EXPECT_TRUE(dialog.VarSelect()->IsChecked(1));
    });
}

TEST_F(GraphDialogsTest, DistributionAndTwoSampleRules)
{
    Add(vtAngles, "Wind", true);
    Add(vtAngles, "Gusts");
    Add(vtSubgroup, "Site");
    {
        TDistGrDialog dialog;
        ShowAndAct(dialog, [&] {
            EXPECT_TRUE(dialog.ExtAxesBox->isEnabled());
            // The way back is tested too: button 0 must enable the box again, not just button 1
            // disable it.
            dialog.DistType->Button(1)->click();
            EXPECT_FALSE(dialog.ExtAxesBox->isEnabled());
            dialog.DistType->Button(0)->click();
            EXPECT_TRUE(dialog.ExtAxesBox->isEnabled());
            EXPECT_FALSE(dialog.MonoPlot->isVisible());
        });
    }
    {
        TScatter2Dialog dialog;
        ShowAndAct(dialog, [&] {
            // These choices are made before the graph type changes, so that the checks below see
            // them being cleared and not merely unset from the start.
            dialog.LogScaleX->click();
            dialog.ManScaleY->click();
            // Set for X alone. After the change of type the Y box must show the same 5 while
            // greyed, as it then follows X.
            dialog.NumGridLinesX->setCurrentIndex(5);
            EXPECT_TRUE(dialog.MinY->isEnabled());
            dialog.GraphType->Button(1)->click();
            for (QCheckBox *b : {dialog.LogScaleX, dialog.LogScaleY, dialog.ManScaleX, dialog.ManScaleY}) {
                EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            }
            EXPECT_EQ(dialog.NumGridLinesY->currentIndex(), 5);
            EXPECT_FALSE(dialog.NumGridLinesY->isEnabled());
            EXPECT_FALSE(dialog.Scale360->isEnabled());
            // It was enabled by the manual Y scale; clearing that scale has to grey it too.
            EXPECT_FALSE(dialog.MinY->isEnabled());
        });
    }
}

TEST_F(GraphDialogsTest, QQPlotOfSubgroupsAcceptsOneVariable)
{
    Add(vtAngles, "Wind", true);
    Add(vtAngles, "Gusts");
    Add(vtSubgroup, "Site");
    struct Case
    {
        const char *Name;
        bool Grouping;
        int Result;
    };
    // Two samples can come from two variables or from the subgroups of one. Just Wind is selected,
    // so without subgroups there is no second sample and OK is refused.
    const Case cases[] = {{"with subgroups", true, QDialog::Accepted}, {"without", false, QDialog::Rejected}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this, a message left by an earlier row would count for this one.
        host.ui().clearMessages();
        TScatter2Dialog dialog;
        const int result = ShowAndAct(dialog, [&] {
            dialog.GraphType->Button(1)->click();
            if (c.Grouping)
                dialog.Grouping()->click();
            dialog.OKBtn()->click();
        });
        EXPECT_EQ(result, c.Result);
        // Ties the message to the refusal: a rejected dialog must say something, and an accepted
        // one must stay silent.
        EXPECT_EQ(host.ui().messages().isEmpty(), c.Grouping);
    }
}

TEST_F(GraphDialogsTest, RawDiameterFollowsTheArrangementAndCancelWritesNothing)
{
    Add(vtAngles, "Wind", true);
    TRawDialog dialog;
    ShowAndAct(dialog, [&] {
        EXPECT_EQ(dialog.CircleDiam->currentText(), "1/9");
        EXPECT_FALSE(dialog.CircleDiam->isEnabled());
        // Chosen while the box is still disabled, to give the inner arrangement a value other than
        // its default 1/9. It can then be recognised when the arrangement comes back.
        dialog.CircleDiam->setCurrentIndex(dialog.CircleDiam->findText("1/5"));
        dialog.RawMarginOut->click();
        EXPECT_TRUE(dialog.CircleDiam->isEnabled());
        // The outer arrangement has its own list, starting with "Full size", and its own choice.
        // The 1/5 must not be carried into it, nor 11/14 back into the inner one, which shows 1/5
        // again below.
        EXPECT_EQ(dialog.CircleDiam->currentText(), "11/14");
        EXPECT_EQ(dialog.CircleDiam->itemText(0), "Full size");
        dialog.RawMarginIn->click();
        EXPECT_EQ(dialog.CircleDiam->currentText(), "1/5");
        dialog.RawCenterOut->click();
        EXPECT_FALSE(dialog.Stacked->isEnabled());
        dialog.CancelBtn()->click();
    });
    // An empty text means that the key is not in the file. Both a changed option and a series list
    // are looked at, as Cancel must hold back either sort.
    EXPECT_EQ(Stored("RawDialog", "RawCenterOut_Checked"), "");
    EXPECT_EQ(Stored("RawDialog", "PlotColors"), "");
}

TEST_F(GraphDialogsTest, CircularLinearEditModeOpensOnTheChartsKind)
{
    Add(vtAngles, "Wind", true);
    Add(vtLinear, "Speed");
    Add(vtSubgroup, "Site");
    // Variable 3 is Site. Grouping is on, so the greyed SubgrSinglePlot below comes from the
    // edited chart and not from a lack of subgroups.
    SubgroupBy(3);
    TDRVHistChart chart;
    chart.SetHistType(htCircLinBar);
    chart.SetStatsOverlay(soEllipse);
    TTwoVarVectDialog dialog;
    dialog.SetChart(&chart);
    ShowAndAct(dialog, [&] {
        EXPECT_TRUE(dialog.BarBtn->isChecked());
        EXPECT_TRUE(dialog.SDEllipse->isChecked());
        EXPECT_FALSE(dialog.SubgrSinglePlot->isEnabled());
        EXPECT_TRUE(dialog.WeightedMean->isEnabled());
        EXPECT_TRUE(dialog.CircleDiam->isEnabled());
        EXPECT_FALSE(dialog.RotateSymb->isEnabled());
        dialog.OKBtn()->click();
    });
    // The kind must survive the whole way from chart to controls to options; here nothing but OK
    // was clicked.
    EXPECT_EQ(dialog.Options().Kind, htCircLinBar);
}

// The options value after OK on a first run, typed from the dialogs' design values.
TEST_F(GraphDialogsTest, OptionsAfterOkOnAFirstRun)
{
    Add(vtAngles, "Wind", true);
    Add(vtLinear, "Speed");
    // Holds what the dialogs have in common. The blocks below copy it into their own options type
    // and then change just the fields that differ, so a change of a shared default is made here
    // once.
    TGraphCommonOptions common;
    common.PlotColors = DefaultPlotColors();
    common.PlotPatterns = DefaultPlotPatterns();
    common.PlotSymbols = DefaultPlotSymbols();
    // "Arial" of 40, 23, 16, 10 and 10 pixels, in points at 96 pixels per inch.
    for (auto [font, size] : {std::pair{&common.TitleFont, 30}, std::pair{&common.AxesFont, 17},
                              std::pair{&common.LargeAxFont, 12}, std::pair{&common.SmallAxFont, 8},
                              std::pair{&common.LegendFont, 8}}) {
        // Points are pixels * 72 / 96, rounded: 40 gives 30, 23 gives 17.25 and so 17, 16 gives
        // 12, and 10 gives 7.5 and so 8.
        font->Name = "Arial";
        font->Size = size;
    }
    // Rose plots have no axis titles, nor a legend title without subgroups.
    common.ShowXTitle = common.ShowYTitle = common.ShowLegendTitle = false;
    {
        SCOPED_TRACE("Histograms");
        THistDialog dialog;
        ASSERT_EQ(ShowAndAct(dialog, [&] { dialog.OKBtn()->click(); }), QDialog::Accepted);
        THistGraphOptions expected;
        // Assigning through the base reference replaces the shared part alone; the histogram
        // fields keep the defaults of their type, which are thus part of the expectation.
        static_cast<TGraphCommonOptions &>(expected) = common;
        EXPECT_TRUE(dialog.Options() == expected);
    }
    {
        SCOPED_TRACE("Raw data plots");
        TRawDialog dialog;
        ASSERT_EQ(ShowAndAct(dialog, [&] { dialog.OKBtn()->click(); }), QDialog::Accepted);
        TRawGraphOptions expected;
        static_cast<TGraphCommonOptions &>(expected) = common;
        expected.Kind = htRaw;
        expected.CircleDiam = 7;
        expected.RotateSymb = true;
        EXPECT_TRUE(dialog.Options() == expected);
    }
    {
        SCOPED_TRACE("Distribution Plots");
        TDistGrDialog dialog;
        ASSERT_EQ(ShowAndAct(dialog, [&] { dialog.OKBtn()->click(); }), QDialog::Accepted);
        TDistGraphOptions expected;
        static_cast<TGraphCommonOptions &>(expected) = common;
        // Distribution plots do have axis titles, so the three values switched off for the rose
        // plots are on again.
        expected.ShowXTitle = expected.ShowYTitle = expected.ShowLegendTitle = true;
        EXPECT_TRUE(dialog.Options() == expected);
    }
    {
        SCOPED_TRACE("Two-Variable Histograms");
        THist2Dialog dialog;
        ASSERT_EQ(ShowAndAct(dialog, [&] { dialog.OKBtn()->click(); }), QDialog::Accepted);
        THist2GraphOptions expected;
        static_cast<TGraphCommonOptions &>(expected) = common;
        expected.Kind = htStackRose;
        // The legend title box is read from its stored value, whose default is
        // the state the inherited rule left (unchecked without subgroups).
        expected.ShowLegendTitle = false;
        // Numbers count from 1: Wind is 1 and Speed is 2. Speed gets in though the test did not
        // select it, as the dialog checks a second variable itself.
        expected.FirstVariable = 1;
        expected.SecondVariable = 2;
        const THist2GraphOptions actual = dialog.Options();
        // Compared in layers, from the common part to the histogram part to single fields, so that
        // a failure shows where the difference lies before the whole value is compared.
        EXPECT_TRUE(static_cast<const TGraphCommonOptions &>(actual) == common);
        EXPECT_TRUE(static_cast<const THistGraphOptions &>(actual) == static_cast<const THistGraphOptions &>(expected));
        EXPECT_EQ(actual.ShowLegendTitle, expected.ShowLegendTitle);
        EXPECT_EQ(actual.Kind, expected.Kind);
        EXPECT_EQ(actual.ShowXTitle, expected.ShowXTitle);
        EXPECT_EQ(actual.FirstVariable, 1);
        EXPECT_EQ(actual.SecondVariable, 2);
        EXPECT_TRUE(actual == expected);
    }
    {
        SCOPED_TRACE("Circular-Linear Plot");
        TTwoVarVectDialog dialog;
        ASSERT_EQ(ShowAndAct(dialog, [&] { dialog.OKBtn()->click(); }), QDialog::Accepted);
        TCircLinGraphOptions expected;
        static_cast<TGraphCommonOptions &>(expected) = common;
        expected.Kind = htCircLinScatter;
        expected.FirstVariable = 1;
        expected.SecondVariable = 2;
        EXPECT_TRUE(dialog.Options() == expected);
    }
    {
        SCOPED_TRACE("Two Sample Plots");
        // This dialog is given two selected variables, as the plot takes two samples and there is
        // no grouping. It is done in the last block because the selection stays in the data set
        // and would reach any block placed after it.
        ds.GetVariable(2)->SetSelected(true);
        TScatter2Dialog dialog;
        ASSERT_EQ(ShowAndAct(dialog, [&] { dialog.OKBtn()->click(); }), QDialog::Accepted);
        TScatterGraphOptions expected;
        static_cast<TGraphCommonOptions &>(expected) = common;
        expected.ShowXTitle = expected.ShowYTitle = expected.ShowLegendTitle = true;
        EXPECT_TRUE(dialog.Options() == expected);
    }
}

} // namespace
