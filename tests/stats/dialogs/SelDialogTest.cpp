/*
 * Tests the base selection dialog and its check list: what they show for a data set, how clicks
 * change them and what OK or Cancel leaves behind. Selections go from the variables into the
 * dialog's model and lists, clicks change the model at once, and OK writes the result to the data
 * set and the settings. ShowAndAct runs the clicks while the dialog is modal and cancels it if it
 * is still open. Some tests also set state that outlives the fixture, such as the filter action
 * and the help service, and must reset it before they end.
 */
#include "dialogs/BaseNewSelDialog.h"
#include "dialogs/CheckListBox.h"
#include "dialogs/RadioGroup.h"

#include "dataset/DataSetNotifier.h"
#include "interaction/HelpService.h"

#include "SelectionTestData.h"
#include "ShowDialog.h"
#include "TempFolder.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

// Gives the checks of the whole list in item order, so one comparison also catches an item that
// changed when it should not have.
QList<bool> Checks(const TCheckListBox &list)
{
    QList<bool> checks;
    for (int i = 0; i < list.count(); ++i)
        checks << list.IsChecked(i);
    return checks;
}

// The user clicks the check of item I.
void ClickCheck(TCheckListBox &list, int i)
{
    QListWidgetItem *item = list.item(i);
    // Changing the check state makes the list widget emit itemChanged, so the dialog is told of
    // the change without a mouse event.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// The global CurrentDataSet is set up again for each test, so a test may clear it without
// restoring it.
class SelDialogTest : public SelectionDataTest
{
protected:
    SelDialogTest() { MakeCurrent(); }
};

TEST_F(SelDialogTest, ChecksMoveBetweenTheListAndTheVariables)
{
    Add(vtAngles, "Wind", true);
    Add(vtAngles, "Current", false);
    Add(vtAngles, "Swell", true);
    TBaseNewSelDialog dialog;
    const int result = ShowAndAct(dialog, [&] {
        TCheckListBox &list = *dialog.VarSelect();
        ASSERT_EQ(list.count(), 3);
        EXPECT_EQ(list.item(2)->text(), "Swell");
        EXPECT_EQ(Checks(list), QList<bool>({true, false, true}));
        ClickCheck(list, 0);
        ClickCheck(list, 1);
        // The model follows the clicks before OK: the checks go from true, false, true to false,
        // true, true, which leaves two checked.
        EXPECT_EQ(dialog.Model().VarSelect().CheckedCount(), 2);
        EXPECT_FALSE(dialog.Model().VarSelect().Item(0).Checked);
        dialog.OKBtn()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // List items count from 0 and variables from 1, so item 0 is variable 1. The data set takes
    // over the checks on OK.
    EXPECT_FALSE(ds.GetVariable(1)->GetSelected());
    EXPECT_TRUE(ds.GetVariable(2)->GetSelected());
    EXPECT_TRUE(ds.GetVariable(3)->GetSelected());
    EXPECT_EQ(dialog.Selection().Variables, std::vector<int>({2, 3}));
}

TEST_F(SelDialogTest, PopupMenuSelectsAndDeselectsAll)
{
    Add(vtAngles, "A");
    Add(vtAngles, "B");
    TBaseNewSelDialog dialog;
    ShowAndAct(dialog, [&] {
        // The actions are triggered directly, so no popup has to open and wait for input inside
        // the modal loop.
        dialog.SelectAll1()->trigger();
        EXPECT_EQ(Checks(*dialog.VarSelect()), QList<bool>({true, true}));
        dialog.DeselectAll1()->trigger();
        EXPECT_EQ(Checks(*dialog.VarSelect()), QList<bool>({false, false}));
    });
}

TEST_F(SelDialogTest, SubgroupingVariableIsGreyedInTheList)
{
    Add(vtAngles, "Wind", true);
    Add(vtAngles, "Current", true);
    Add(vtDate, "Day");
    TBaseNewSelDialog dialog;
    ShowAndAct(dialog, [&] {
        EXPECT_TRUE(dialog.NoGrouping()->isChecked());
        EXPECT_FALSE(dialog.GroupVar()->isEnabled());
        EXPECT_EQ(dialog.GroupVar()->currentText(), "Day");
        dialog.Grouping()->click();
        EXPECT_TRUE(dialog.GroupVar()->isEnabled());
        EXPECT_TRUE(dialog.SummType()->isEnabled());
        // Index 1 is Current, an angle variable. Grouping by it disables SummType, which was
        // enabled for the date variable Day.
        dialog.GroupVar()->setCurrentIndex(1);
        EXPECT_FALSE(dialog.SummType()->isEnabled());
        const QListWidgetItem *current = dialog.VarSelect()->item(1);
        EXPECT_FALSE(current->flags().testFlag(Qt::ItemIsEnabled));
        // A variable cannot be analysed and form the subgroups at once, so its check is taken away
        // along with its enabled state.
        EXPECT_EQ(current->checkState(), Qt::Unchecked);
        dialog.NoGrouping()->click();
        EXPECT_TRUE(dialog.VarSelect()->item(1)->flags().testFlag(Qt::ItemIsEnabled));
        // The check was only suspended: Current was selected at the start and is checked again
        // once grouping is off.
        EXPECT_EQ(dialog.VarSelect()->item(1)->checkState(), Qt::Checked);
    });
}

TEST_F(SelDialogTest, FrequencyModeShowsRadioChecksAndTheFrequencyList)
{
    Add(vtAngles, "Wind", true);
    Add(vtAngles, "Current", true);
    // The linear variable is what makes the frequency choice available; with circular variables
    // alone SelType is greyed.
    Add(vtLinear, "Count");
    TBaseNewSelDialog dialog;
    const int result = ShowAndAct(dialog, [&] {
        EXPECT_TRUE(dialog.SelType()->isEnabled());
        EXPECT_TRUE(dialog.FreqSelect()->isHidden());
        EXPECT_TRUE(dialog.FreqLab()->isHidden());
        dialog.SelType()->Button(1)->click();
        EXPECT_FALSE(dialog.FreqSelect()->isHidden());
        EXPECT_EQ(dialog.VarSelect()->CheckKind(), TCheckKind::RadioButtons);
        EXPECT_TRUE(dialog.VarSelect()->property("radioChecks").toBool());
        // Radio mode allows one check, so of the two selected variables the first keeps its check
        // and the second loses it.
        EXPECT_EQ(Checks(*dialog.VarSelect()), QList<bool>({true, false}));
        ClickCheck(*dialog.VarSelect(), 1);
        // Checking one item clears the other, as with radio buttons.
        EXPECT_EQ(Checks(*dialog.VarSelect()), QList<bool>({false, true}));
        // Count was not clicked: it is the sole candidate for the frequencies and comes up
        // checked.
        EXPECT_EQ(Checks(*dialog.FreqSelect()), QList<bool>({true}));
        dialog.OKBtn()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(dialog.IsFrequencyMode());
    // Current is variable 2 and becomes the one selected variable; Count is variable 3 and becomes
    // the weight variable.
    EXPECT_EQ(ds.GetSelectedVariable(), ds.GetVariable(2));
    EXPECT_EQ(ds.GetWeightVariable(), ds.GetVariable(3));
    // The default of -1 cannot be mistaken for a stored index, so a missing key fails the check.
    EXPECT_EQ(settings.store().ReadInteger("BaseNewSelDialog", "SelType_ItemIndex", -1), 1);
}

TEST(CheckListBoxTest, RadioChecksAreDrawnUnlikeCheckBoxes)
{
    TCheckList list;
    list.Add(TSelItem{1, "Wind", true, true});
    list.Add(TSelItem{2, "Current", false, true});
    TCheckListBox box;
    // A fixed size keeps the two pictures comparable; images of different sizes would differ
    // whatever was drawn.
    box.resize(160, 80);
    box.ShowList(list);
    const QImage boxes = box.grab().toImage();
    list.SetKind(TCheckKind::RadioButtons);
    box.ShowList(list);
    EXPECT_EQ(box.CheckKind(), TCheckKind::RadioButtons);
    const QImage radios = box.grab().toImage();
    // A null image would differ from any real picture, and the comparison below would pass without
    // proof.
    ASSERT_FALSE(boxes.isNull());
    // Items, checks and size are the same in both pictures, so the difference comes from the kind
    // of check.
    EXPECT_NE(boxes, radios);
}

TEST_F(SelDialogTest, OnlyCircularVariablesGreyTheRawChoice)
{
    Add(vtAngles, "Wind", true);
    // Asks for the frequency mode, which needs a linear variable. With none in the data set the
    // stored 1 is overridden by 0.
    settings.store().WriteInteger("BaseNewSelDialog", "SelType_ItemIndex", 1);
    TBaseNewSelDialog dialog;
    ShowAndAct(dialog, [&] {
        EXPECT_FALSE(dialog.SelType()->isEnabled());
        EXPECT_EQ(dialog.SelType()->ItemIndex(), 0);
        EXPECT_TRUE(dialog.FreqSelect()->isHidden());
    });
}

TEST_F(SelDialogTest, TooFewVariablesAreRefusedWithTheHostsMessage)
{
    Add(vtAngles, "Wind", true);
    Add(vtAngles, "Current", false);
    TBaseNewSelDialog dialog;
    const int result = ShowAndAct(dialog, [&] {
        dialog.Model().SetMinSelected(2);
        // Leaves the selection page first, so that the refusal can be seen to bring it back.
        dialog.Pager()->setCurrentWidget(dialog.MainPage());
        dialog.OKBtn()->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.Pager()->currentWidget(), dialog.SelectPage());
        // Asserted because the next lines index the first message.
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text, "At least two variables must be selected.");
        EXPECT_EQ(host.ui().messages()[0].type, TMsgDlgType::mtInformation);
        // Raises the checked count from one to the required two, so the second OK is accepted.
        ClickCheck(*dialog.VarSelect(), 1);
        dialog.OKBtn()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // Still the one message from the first OK; the accepted one added none.
    EXPECT_EQ(host.ui().messages().size(), 1);
}

TEST_F(SelDialogTest, CancelWritesNothing)
{
    Add(vtAngles, "Wind", true);
    Add(vtAngles, "Current", false);
    Add(vtLinear, "Count");
    TBaseNewSelDialog dialog;
    const int result = ShowAndAct(dialog, [&] {
        ClickCheck(*dialog.VarSelect(), 0);
        ClickCheck(*dialog.VarSelect(), 1);
        // Switches the mode as well, since with OK this would set a weight variable and store
        // SelType.
        dialog.SelType()->Button(1)->click();
        dialog.CancelBtn()->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(ds.GetVariable(1)->GetSelected());
    EXPECT_FALSE(ds.GetVariable(2)->GetSelected());
    EXPECT_EQ(ds.GetWeightVariable(), nullptr);
    EXPECT_EQ(ds.GetSelectedVariable(), nullptr);
    settings.store().UpdateFile();
    // The whole section must be absent, so even unchanged values were not written.
    EXPECT_FALSE(settings.store().SectionExists("BaseNewSelDialog"));
}

TEST_F(SelDialogTest, FilterCaptionFollowsTheFilterChangedSignal)
{
    Add(vtAngles, "Wind", true);
    ds.SetFilterActive(true);
    TBaseNewSelDialog dialog;
    ShowAndAct(dialog, [&] {
        // The global handle points to the dialog while it is shown and is null again after it
        // closes.
        EXPECT_EQ(SelDialogHandle, &dialog);
        EXPECT_EQ(dialog.FilterButton()->text(), "Filtering - Active");
        ds.SetFilterActive(false);
        // The test sends the signal itself, and the dialog answers by reading the filter state
        // again.
        emit DataSetNotifier().WM_FILTERCHANGED();
        EXPECT_EQ(dialog.FilterButton()->text(), "Filtering");
    });
    EXPECT_EQ(SelDialogHandle, nullptr);
    // A closed dialog no longer listens.
    ds.SetFilterActive(true);
    emit DataSetNotifier().WM_FILTERCHANGED();
    // The filter is active again, so a dialog still listening would show "Filtering - Active"
    // here.
    EXPECT_EQ(dialog.FilterButton()->text(), "Filtering");
}

TEST_F(SelDialogTest, FilterButtonRunsTheFramesFilterCommand)
{
    Add(vtAngles, "Wind", true);
    QAction filter;
    // Stands in for the frame's command: it only switches the filter on and sends no signal, so
    // the new caption comes from the dialog's handling of the click.
    QObject::connect(&filter, &QAction::triggered, [&] { ds.SetFilterActive(true); });
    TBaseNewSelDialog::SetFilterAction(&filter);
    TBaseNewSelDialog dialog;
    ShowAndAct(dialog, [&] {
        dialog.FilterButton()->click();
        EXPECT_EQ(dialog.FilterButton()->text(), "Filtering - Active");
    });
    // The action is a local variable while the registration is static, so it is cleared before the
    // action is destroyed.
    TBaseNewSelDialog::SetFilterAction(nullptr);
}

TEST_F(SelDialogTest, HelpOpensTheActivePagesTopic)
{
    Add(vtAngles, "Wind", true);
    TTempFolder folder;
    // Creates the topic's page in the temporary folder, so the help service has a file to open.
    folder.writeFile("261000.html", "<html></html>");
    QList<QUrl> opened;
    HelpService().SetHelpFolder(folder.path());
    // Records the address instead of starting a browser, and returns true to report success.
    HelpService().SetOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    TBaseNewSelDialog dialog;
    ShowAndAct(dialog, [&] {
        // The base's main page has no topic.
        dialog.HelpBtn()->click();
        EXPECT_TRUE(opened.isEmpty());
        dialog.Pager()->setCurrentWidget(dialog.SelectPage());
        dialog.HelpBtn()->click();
    });
    // Reset before the assertion below, which leaves the test when it fails. The service outlives
    // this test, and its opener refers to the local list opened.
    HelpService().SetHelpFolder(QString());
    HelpService().SetOpener(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder.filePath("261000.html")));
    // The list carries a help context of its own, 118000, yet the button opened 261000, the topic
    // of the page.
    EXPECT_EQ(dialog.VarSelect()->property(HelpContextProperty).toInt(), 118000);
}

TEST_F(SelDialogTest, WithoutDataSetTheListsStayEmpty)
{
    // Cleared before the dialog is built, so that it starts with no variables to list.
    CurrentDataSet = nullptr;
    TBaseNewSelDialog dialog;
    ShowAndAct(dialog, [&] {
        EXPECT_EQ(dialog.VarSelect()->count(), 0);
        EXPECT_EQ(dialog.GroupVar()->count(), 0);
        EXPECT_FALSE(dialog.Grouping()->isEnabled());
        EXPECT_EQ(dialog.FilterButton()->text(), "Filtering");
    });
}

} // namespace
