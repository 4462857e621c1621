/*
 * Drives the statistics, multisample, correlation and second-order dialogs through their own
 * widgets and checks three results: the options handed over, the values stored in the settings and
 * the selection left in the data set. A test first fills ds and, where needed, the settings store,
 * because a dialog takes its starting state from both. ShowAndAct then runs the clicks inside the
 * modal loop and returns the dialog's result. A lambda that clicks OK ends with Accepted; one that
 * leaves the dialog open ends in a cancel, which stores nothing. The options are read after the
 * dialog has closed.
 */
#include "dialogs/CheckListBox.h"
#include "dialogs/CorrDialog.h"
#include "dialogs/PairTestDialog.h"
#include "dialogs/RadioGroup.h"
#include "dialogs/SecondStatsDialog.h"
#include "dialogs/StatDialog.h"
#include "selection/SecondStatsSelection.h"

#include "SelectionTestData.h"
#include "ShowDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

// Googletest builds a new fixture for each test, so variables added to ds in one test are gone in
// the next.
class AnalysisDialogsTest : public SelectionDataTest
{
protected:
    AnalysisDialogsTest() { MakeCurrent(); }

    // Reads a value back from the settings file through a separate QSettings, so a test sees what
    // was written out and not what the store holds in memory. A key that was not stored gives an
    // empty string, which tells it apart from a stored "0".
    QString Stored(const QString &section, const QString &name)
    {
        // Must come before the read: values still pending in the store are not in the file yet.
        settings.store().UpdateFile();
        QSettings file(settings.filePath(), QSettings::IniFormat);
        return file.value(section + "/" + name).toString();
    }
};

TEST_F(AnalysisDialogsTest, StatDialogHandsTheChosenTestsOverOnOk)
{
    // Grouped data is needed here: without it ChiSq is disabled, and click() on a disabled button
    // does nothing.
    AddGrouped(vtAngles, "Wind", 30)->SetSelected(true);
    TStatDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Statistics");
    EXPECT_EQ(dialog.Pager()->isTabVisible(1), false);
    const int result = ShowAndAct(dialog, [&] {
        EXPECT_EQ(dialog.WatsonDist->count(), 2);
        EXPECT_EQ(dialog.WatsonDist->itemText(1), "von Mises");
        dialog.VTest->click();
        dialog.ExpMean->setValue(45.5);
        dialog.Kuipers->click();
        dialog.WatsonDist->setCurrentIndex(1);
        dialog.ChiSq->click();
        // MeanAng starts checked, so this click clears it, while LenVect is left alone and must
        // still be on in the options.
        dialog.MeanAng->click();
        dialog.SaveMeans->click();
        // OK closes the dialog inside the lambda, so ShowAndAct finds it hidden and does not
        // cancel it.
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    const TStatOptions o = dialog.Options();
    EXPECT_FALSE(o.MeanAng);
    EXPECT_TRUE(o.LenVect);
    EXPECT_TRUE(o.VTest);
    EXPECT_EQ(o.ExpMean, 45.5);
    EXPECT_TRUE(o.Kuipers);
    EXPECT_EQ(o.WatsonDist, 1);
    EXPECT_TRUE(o.ChiSq);
    EXPECT_TRUE(o.SaveMeans);
    // Stored under the dialog's name, Booleans as numbers; SaveMeans is not kept.
    EXPECT_EQ(Stored("StatDialog", "MeanAng_Checked"), "0");
    EXPECT_EQ(Stored("StatDialog", "VTest_Checked"), "1");
    EXPECT_EQ(Stored("StatDialog", "ExpMean_FloatValue"), "45.5");
    EXPECT_EQ(Stored("StatDialog", "WatsonDist_ItemIndex"), "1");
    EXPECT_EQ(Stored("StatDialog", "ChiSq_Checked"), "1");
    // Empty means the key is absent; a box that was stored unchecked would read "0", as MeanAng
    // does above.
    EXPECT_EQ(Stored("StatDialog", "SaveMeans_Checked"), "");
}

// The lambda does not click OK, so the dialog ends in a cancel and the enabled states are checked
// while it is still open.
TEST_F(AnalysisDialogsTest, StatDialogGreysOptionsOfTestsNotChosen)
{
    Add(vtAngles, "Wind", true);
    TStatDialog dialog;
    ShowAndAct(dialog, [&] {
        EXPECT_FALSE(dialog.ExpMean->isEnabled());
        EXPECT_FALSE(dialog.ExpMeanLab->isEnabled());
        EXPECT_FALSE(dialog.WatsonDist->isEnabled());
        EXPECT_FALSE(dialog.WatsonDistLabel->isEnabled());
        dialog.VTest->click();
        EXPECT_TRUE(dialog.ExpMean->isEnabled());
        EXPECT_TRUE(dialog.ExpMeanLab->isEnabled());
        // WatsonDist serves two tests. WatsonsU2 enables it, clearing WatsonsU2 greys it again as
        // Kuipers is off too, and Kuipers alone then brings it back.
        dialog.WatsonsU2->click();
        EXPECT_TRUE(dialog.WatsonDist->isEnabled());
        dialog.WatsonsU2->click();
        EXPECT_FALSE(dialog.WatsonDist->isEnabled());
        dialog.Kuipers->click();
        EXPECT_TRUE(dialog.WatsonDistLabel->isEnabled());
    });
}

// The expected mean is the V test's option: a label of its own with its
// access key, not a dash standing before the words.
TEST_F(AnalysisDialogsTest, ExpectedMeanLabelReadsAsTheVTestOption)
{
    Add(vtAngles, "Wind", true);
    TStatDialog dialog;
    ShowAndAct(dialog, [&] {
        EXPECT_EQ(dialog.ExpMeanLab->text(), QStringLiteral("E&xpected Mean:"));
        // The access key of a QLabel acts through its buddy: without one, Alt+X would not move the
        // focus to ExpMean.
        EXPECT_EQ(dialog.ExpMeanLab->buddy(), dialog.ExpMean);
    });
}

TEST_F(AnalysisDialogsTest, ChiSquaredChoiceSurvivesADataSetWithoutGroupedData)
{
    Add(vtAngles, "Wind", true);
    // Stored before the dialog is built, as if ChiSq had been chosen earlier with grouped data.
    settings.store().WriteInteger("StatDialog", "ChiSq_Checked", 1);
    TStatDialog dialog;
    const int result = ShowAndAct(dialog, [&] {
        EXPECT_FALSE(dialog.ChiSq->isChecked());
        EXPECT_FALSE(dialog.ChiSq->isEnabled());
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(dialog.Options().ChiSq);
    // The box was shown unchecked and the options say false, yet the stored 1 survives OK. Writing
    // the greyed state back would lose the user's choice for the next grouped data set.
    EXPECT_EQ(Stored("StatDialog", "ChiSq_Checked"), "1");

    // Cancel leaves every stored value alone.
    settings.store().WriteInteger("StatDialog", "Rayl_Checked", 1);
    // The click flips Rayl in the dialog alone; ShowAndAct then cancels, so the stored 1 must
    // remain.
    TStatDialog cancelled;
    ShowAndAct(cancelled, [&] { cancelled.Rayl->click(); });
    EXPECT_EQ(Stored("StatDialog", "Rayl_Checked"), "1");
}

TEST_F(AnalysisDialogsTest, MultisampleDialogSwitchesToPairwiseForWatsonU2)
{
    Add(vtAngles, "A", true);
    Add(vtAngles, "B", true);
    TPairTestDialog dialog;
    const int result = ShowAndAct(dialog, [&] {
        EXPECT_FALSE(dialog.SelType()->isEnabled());
        EXPECT_FALSE(dialog.CWidth->isEnabled());
        EXPECT_FALSE(dialog.DropZero->isEnabled());
        // Picks index 1 first, so that the forced change to 0 by WatsonU2 can be seen.
        dialog.TestType->Button(1)->click();
        dialog.WatsonU2->click();
        EXPECT_EQ(dialog.TestType->ItemIndex(), 0);
        EXPECT_FALSE(dialog.TestType->isEnabled());
        // Leaving WatsonU2 restores the earlier choice: TestType goes from 1 to a locked 0 and
        // back to 1, free to change again.
        dialog.FTest->click();
        EXPECT_EQ(dialog.TestType->ItemIndex(), 1);
        EXPECT_TRUE(dialog.TestType->isEnabled());
        // ChiSq must be chosen before DropZero is clicked, since DropZero is disabled until then
        // and would ignore the click.
        dialog.ChiSq->click();
        EXPECT_TRUE(dialog.CWidth->isEnabled());
        EXPECT_TRUE(dialog.CWidthLabel->isEnabled());
        dialog.DropZero->click();
        dialog.CWidth->setValue(22.5);
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    const TPairTestOptions o = dialog.Options();
    // The tests exclude one another: the options hold a single Chosen value, while the settings
    // keep one flag per test, 1 for ChiSq and 0 for FTest.
    EXPECT_EQ(o.Chosen, TPairTestOptions::Test::ChiSq);
    EXPECT_EQ(o.TestType, 1);
    EXPECT_EQ(o.CWidth, 22.5);
    EXPECT_TRUE(o.DropZero);
    EXPECT_EQ(Stored("PairTestDialog", "ChiSq_Checked"), "1");
    EXPECT_EQ(Stored("PairTestDialog", "FTest_Checked"), "0");
    EXPECT_EQ(Stored("PairTestDialog", "TestType_ItemIndex"), "1");
    EXPECT_EQ(Stored("PairTestDialog", "CWidth_FloatValue"), "22.5");
}

TEST_F(AnalysisDialogsTest, MultisampleDialogRefusesOneVariable)
{
    Add(vtAngles, "A", true);
    Add(vtAngles, "B", false);
    TPairTestDialog dialog;
    ShowAndAct(dialog, [&] {
        dialog.OKBtn()->click();
        // OK was refused, so the dialog is still open here and ShowAndAct closes it with Cancel.
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(host.ui().messageTexts(), QStringList{"At least two variables must be selected."});
}

TEST_F(AnalysisDialogsTest, ClassWidthStartsAtTheGroupWidth)
{
    AddGrouped(vtAngles, "A", 30)->SetSelected(true);
    // Differs from the group width of 30, so the value shown tells which source won.
    settings.store().WriteString("PairTestDialog", "CWidth_FloatValue", "12.5");
    TPairTestDialog dialog;
    // The group width beats the stored 12.5. This dialog is cancelled, so 30 does not replace the
    // 12.5 that the second dialog has to find.
    ShowAndAct(dialog, [&] { EXPECT_EQ(dialog.CWidth->value(), 30.0); });
    EXPECT_EQ(dialog.Options().CWidth, 30.0);

    // With ungrouped data there is no group width to take, so the stored value is used.
    TVex2Dat plain;
    plain.AddVariable(vtAngles, "B", -1, 3);
    CurrentDataSet = &plain;
    TPairTestDialog stored;
    ShowAndAct(stored, [&] { EXPECT_EQ(stored.CWidth->value(), 12.5); });
    // plain is destroyed at the end of this test, so the global must not be left pointing to it.
    CurrentDataSet = &ds;
}

TEST_F(AnalysisDialogsTest, CircularLinearCorrelationListsLinearVariables)
{
    Add(vtAngles, "A", true);
    Add(vtLinear, "X", true);
    Add(vtAngles, "B", true);
    TCorrDialog dialog;
    const int result = ShowAndAct(dialog, [&] {
        EXPECT_FALSE(dialog.SelType()->isEnabled());
        EXPECT_EQ(dialog.VarSelect()->count(), 2);
        EXPECT_TRUE(dialog.CalcProb->isEnabled());
        dialog.CircLinCorrel->click();
        // Asserted because item(1) is null in a shorter list. A failure leaves the lambda only;
        // the dialog is then cancelled and the result check fails as well.
        ASSERT_EQ(dialog.VarSelect()->count(), 3);
        // The linear variable takes its place in data set order, between A and B, and is not
        // appended to the end.
        EXPECT_EQ(dialog.VarSelect()->item(1)->text(), "X");
        EXPECT_FALSE(dialog.CalcProb->isEnabled());
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(dialog.Options().CircCircCorrel);
    EXPECT_EQ(Stored("CorrDialog", "CircLinCorrel_Checked"), "1");
    EXPECT_EQ(Stored("CorrDialog", "CircCircCorrel_Checked"), "0");
}

TEST_F(AnalysisDialogsTest, SecondOrderDialogShowsTheLengthList)
{
    // This flag lives outside the fixture, so the test sets it itself and does not depend on which
    // tests ran before.
    SecondStatsFirstShow = true;
    Add(vtAngles, "Mean1", true);
    Add(vtAngles, "Mean2", true);
    Add(vtLinear, "R1");
    Add(vtLinear, "R2");
    Add(vtLinear, "R3");
    TSecondStatsDialog dialog;
    const int result = ShowAndAct(dialog, [&] {
        EXPECT_EQ(dialog.VarGroupBox()->title(), "Means");
        EXPECT_EQ(dialog.FreqLab()->text(), "Mean Vector Lengths (r)");
        EXPECT_FALSE(dialog.FreqSelect()->isHidden());
        EXPECT_EQ(dialog.FreqSelect()->CheckKind(), TCheckKind::CheckBoxes);
        EXPECT_EQ(dialog.FreqSelect()->count(), 3);
        // Two means are selected and the first two of the three lengths are checked; R3 stays
        // unchecked.
        EXPECT_TRUE(dialog.FreqSelect()->IsChecked(1));
        EXPECT_FALSE(dialog.FreqSelect()->IsChecked(2));
        dialog.Moores1->click();
        dialog.OKBtn()->click();
    });
    ASSERT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(dialog.Options().Moores1);
    EXPECT_TRUE(dialog.Options().GrandR);
    // Variables count from 1 in the order added, so R2 is 4 and R3 is 5. OK turns the checked
    // lengths into selected variables and sets no weight variable.
    EXPECT_TRUE(ds.GetVariable(4)->GetSelected());
    EXPECT_FALSE(ds.GetVariable(5)->GetSelected());
    EXPECT_EQ(ds.GetWeightVariable(), nullptr);
    EXPECT_EQ(Stored("SecondStatsDialog", "Moores1_Checked"), "0");
}

} // namespace
