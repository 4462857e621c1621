/*
 * Checks the dialog that asks which kind of circular variable to export, and the prompt that wraps
 * it. The dialog tests set a request directly and inspect the widgets without showing them. The
 * prompt tests go through ChooseWith, which queues a callback that clicks buttons while ChooseKind
 * is waiting for the user.
 */
#include "Vex1ExpVarTypeDialog.h"

#include "ScopedAppSettings.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One request and the button expected to be checked for it. In each row the request's last member
// names the same kind as checked.
struct KindRequestCase
{
    const char *name;
    TVer1KindRequest request;
    TVer1Kind checked;
};

class KindDialogTest : public ::testing::TestWithParam<KindRequestCase>
{
protected:
    TScopedAppSettings settings;
};

TEST_P(KindDialogTest, OnlyKindsThatOccurAreEnabledAndTheFirstIsChecked)
{
    const KindRequestCase &c = GetParam();
    TVex1ExpVarTypeDlg dialog;
    dialog.SetRequest(c.request);
    EXPECT_EQ(dialog.ExpTime()->isEnabled(), c.request.TimeEnabled);
    EXPECT_EQ(dialog.ExpAxial()->isEnabled(), c.request.AxialEnabled);
    EXPECT_EQ(dialog.ExpOthers()->isEnabled(), c.request.OthersEnabled);
    EXPECT_EQ(dialog.CheckedKind(), c.checked);
}

// The suite has no instantiation prefix, and the generator names each test after its row, such as
// AllThree. These names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , KindDialogTest,
    ::testing::Values(KindRequestCase{"TimeAndOthers", {true, false, true, TVer1Kind::Time}, TVer1Kind::Time},
                      KindRequestCase{"AxialAndOthers", {false, true, true, TVer1Kind::Axial}, TVer1Kind::Axial},
                      KindRequestCase{"AllThree", {true, true, true, TVer1Kind::Time}, TVer1Kind::Time}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(KindDialogFormTest, CaptionTextsAndNoHelpButton)
{
    TScopedAppSettings settings;
    TVex1ExpVarTypeDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Choose variable type");
    EXPECT_EQ(dialog.InfoLabel()->text(),
              "Vexlor ver. 1 files can only have a single data type, but this file has multiple types.\n\n"
              "Please choose which type of variable to export.");
    EXPECT_EQ(dialog.KindGroup()->title(), "Circular variable type");
    EXPECT_EQ(dialog.ExpTime()->text(), "Time");
    EXPECT_EQ(dialog.ExpAxial()->text(), "Axial");
    EXPECT_EQ(dialog.ExpOthers()->text(), "All other circular data");
    // The dialog is never shown here, so isVisible would be false for every button; isHidden
    // singles out one that was hidden itself.
    EXPECT_TRUE(dialog.HelpBtn()->isHidden());
}

// Runs the prompt; once its dialog is up, act(dialog) runs.
std::optional<TVer1Kind> ChooseWith(const TVer1KindRequest &Request,
                                    const std::function<void(TVex1ExpVarTypeDlg &)> &act)
{
    // ChooseKind returns only after the dialog closes, so the action has to be queued before the
    // call. The zero timer then fires from the event loop that runs while the dialog is open.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<TVex1ExpVarTypeDlg *>(w); dialog && dialog->isVisible()) {
                act(*dialog);
                return;
            }
        }
        ADD_FAILURE() << "no dialog shown";
    });
    TVex1ExpVarTypePrompt prompt;
    return prompt.ChooseKind(Request);
}

TEST(KindPromptTest, OkTakesTheCheckedKindAndCancelGivesNone)
{
    TScopedAppSettings settings;
    const TVer1KindRequest request{true, true, true, TVer1Kind::Time};
    EXPECT_EQ(ChooseWith(request,
                         [](TVex1ExpVarTypeDlg &d) {
                             // The button for all other circular data stands for
                             // TVer1Kind::Vector.
                             d.ExpOthers()->click();
                             d.OKBtn()->click();
                         }),
              TVer1Kind::Vector);
    // With no button clicked first, OK returns the kind preset by the request's last member.
    EXPECT_EQ(ChooseWith(request, [](TVex1ExpVarTypeDlg &d) { d.OKBtn()->click(); }), TVer1Kind::Time);
    EXPECT_EQ(ChooseWith(request,
                         [](TVex1ExpVarTypeDlg &d) {
                             // Axial is selected first, so the empty result shows that Cancel
                             // discards a selection already made.
                             d.ExpAxial()->click();
                             d.CancelBtn()->click();
                         }),
              std::nullopt);
}

} // namespace
