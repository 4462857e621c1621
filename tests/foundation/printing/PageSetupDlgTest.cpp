/*
 * Drives the page setup dialog through its widgets and compares what the edits show with the
 * margins in its model. The model keeps inches whichever unit is shown, so a change of unit alters
 * only the display. OK stores the unit and keeps the margins, while Cancel restores the margins
 * and leaves the stored unit as it was.
 */
#include "printing/PageSetupDlg.h"

#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "documents/DocumentSettings.h"
#include "settings/AppSettings.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class PageSetupDlgTest : public ::testing::Test
{
protected:
    // A dialog for a letter page with the given margins, shown (not modal).
    std::unique_ptr<TPageSetupDlg> Open(const TPageMargins &margins, bool cm = false)
    {
        // The unit is stored before the dialog is built, and margins and page are set before it is
        // shown, so both are in place when the edits appear.
        settings.store().WriteBool(SettingsNames::WindowsInfoSection, DocumentKeys::UseCentimetres, cm);
        auto dlg = std::make_unique<TPageSetupDlg>();
        dlg->Model().Margins = margins;
        dlg->Model().PageWidth = 8.5;
        dlg->Model().PageHeight = 11;
        dlg->show();
        return dlg;
    }

    // Each test gets a new fixture, so a unit stored by one test is not seen by the next.
    TScopedAppSettings settings;
    TScriptedHost host;
};

TEST_F(PageSetupDlgTest, OneInchShownInCentimetresReads2point54)
{
    auto dlg = Open(TPageMargins{});
    EXPECT_TRUE(dlg->Inches->isChecked());
    EXPECT_EQ(dlg->LeftMarg->value(), 1.0);
    dlg->Centimeters->click();
    EXPECT_DOUBLE_EQ(dlg->LeftMarg->value(), 2.54);
    EXPECT_DOUBLE_EQ(dlg->BottMarg->value(), 2.54);
    EXPECT_EQ(dlg->Model().Margins, TPageMargins{});
    // The unit is kept only when the dialog closes with OK.
    dlg->accept();
    EXPECT_TRUE(settings.store().ReadBool(SettingsNames::WindowsInfoSection, DocumentKeys::UseCentimetres, false));
    EXPECT_EQ(dlg->Model().Margins, TPageMargins{});
}

TEST_F(PageSetupDlgTest, StoredUnitChoiceIsShown)
{
    auto dlg = Open(TPageMargins{0.5, 0.5, 0.5, 0.5}, true);
    EXPECT_TRUE(dlg->Centimeters->isChecked());
    // 0.5 x 2.54 = 1.27.
    EXPECT_DOUBLE_EQ(dlg->TopMarg->value(), 1.27);
}

// 8.5 / 2.2 = 3.8636 inches, shown with two decimals.
TEST_F(PageSetupDlgTest, LetterPageAllowsMarginsUpTo3point86Inches)
{
    auto dlg = Open(TPageMargins{});
    EXPECT_DOUBLE_EQ(dlg->LeftMarg->maximum(), 3.86);
    EXPECT_DOUBLE_EQ(dlg->RightMarg->maximum(), 3.86);
    // 11 / 2.2 = 5 inches.
    EXPECT_DOUBLE_EQ(dlg->TopMarg->maximum(), 5.0);
    // The edit cuts 6 down to its maximum, and that cut value is what reaches the model.
    dlg->LeftMarg->setValue(6);
    EXPECT_DOUBLE_EQ(dlg->Model().Margins.Left, 3.86);
    // In centimetres the limit is 8.5 x 2.54 / 2.2 = 9.8136...
    dlg->Centimeters->click();
    EXPECT_DOUBLE_EQ(dlg->RightMarg->maximum(), 9.81);
}

TEST_F(PageSetupDlgTest, CancelRestoresTheMarginsAndKeepsTheUnit)
{
    auto dlg = Open(TPageMargins{0.75, 1, 1, 1});
    dlg->LeftMarg->setValue(2);
    dlg->Centimeters->click();
    // 5.08 cm is 2 inches, the unit in which the model takes it.
    dlg->BottMarg->setValue(5.08);
    EXPECT_DOUBLE_EQ(dlg->Model().Margins.Left, 2);
    EXPECT_DOUBLE_EQ(dlg->Model().Margins.Bottom, 2);
    dlg->reject();
    EXPECT_EQ(dlg->Model().Margins, (TPageMargins{0.75, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(dlg->Model().PageWidth, 8.5);
    EXPECT_FALSE(settings.store().ReadBool(SettingsNames::WindowsInfoSection, DocumentKeys::UseCentimetres, false));
}

// The edits show a decimal comma under a comma locale; switching units must
// still leave 0.75 in as it is (not 1.91 cm read back as 0.752 in).
TEST_F(PageSetupDlgTest, SwitchingUnitsUnderACommaLocaleKeepsTheMargins)
{
    // A default-constructed QLocale holds the default of this moment, which is put back below.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto dlg = Open(TPageMargins{0.75, 0.33, 1.1, 2.49});
    EXPECT_EQ(dlg->LeftMarg->text(), QStringLiteral("0,75"));
    // Repeated so that a rounding error made on each switch would add up and show.
    for (int i = 0; i < 3; ++i) {
        dlg->Centimeters->click();
        dlg->Inches->click();
    }
    dlg->Centimeters->click();
    // 0.75 x 2.54 = 1.905, shown with two decimals.
    EXPECT_EQ(dlg->LeftMarg->text(), QStringLiteral("1,91"));
    dlg->accept();
    QLocale::setDefault(previous);
    EXPECT_EQ(dlg->Model().Margins, (TPageMargins{0.75, 0.33, 1.1, 2.49}));
}

} // namespace
