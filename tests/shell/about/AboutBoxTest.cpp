// The about box, its hidden Alt+X and the clearing of the preferences.
#include "about/AboutBox.h"
#include "about/ClearPrefDialog.h"
#include "interaction/HelpService.h"

#include "ModalAnswer.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QKeySequence>

#include <gtest/gtest.h>

namespace {

TEST(AboutBox, HiddenFixButtonClearsThePreferencesTwiceWithBothMessages)
{
    TScriptedHost host;
    TTempFolder folder;
    const QString previousFolder = TDRVIniFile::RegistryFolder();
    TDRVIniFile::SetRegistryFolder(folder.path());
    auto previous = SetAppSettings(std::make_unique<TDRVIniFile>(SettingsNames::AppSettingsKey, TDRVIniFile::RegistryMode));
    TDRVIniFile *store = AppSettings();
    store->WriteString(SettingsNames::PreferencesSection, QStringLiteral("RecentFiles_Value"), QStringLiteral("3"));
    store->UpdateFile();
    ASSERT_TRUE(QFileInfo::exists(store->BackingFile()));

    TAboutBox box;
    box.show();
    EXPECT_EQ(box.Version->text(), QStringLiteral("Version 4.02"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Vexlor"));
    // Takes no room, yet stays shown and enabled, with Alt+X as its mnemonic.
    EXPECT_EQ(box.FixBtn->size(), QSize(0, 0));
    // Key presses sent by the test harness on the offscreen platform do not
    // reach the shortcut map, so the button is clicked as its accelerator would.
    EXPECT_TRUE(box.FixBtn->isVisible());
    EXPECT_TRUE(box.FixBtn->isEnabled());
    EXPECT_EQ(QKeySequence::mnemonic(box.FixBtn->text()), QKeySequence(Qt::ALT | Qt::Key_X));
    int shown = 0;
    AnswerModalDialog<TClearPrefDlg>("clearing dialog", [&shown, store](TClearPrefDlg &dialog) {
        ++shown;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Clear user preferences"));
        // The preferences are a settings file here, and the dialog names it.
        EXPECT_EQ(dialog.Label1->text(),
                  QStringLiteral("Press the button below to clear all user preferences from this program's settings "
                                 "file (%1). This may help fix peculiar problems that can occur when these settings "
                                 "become corrupted.")
                      .arg(store->BackingFile()));
        EXPECT_EQ(dialog.RegistryBranch(), QStringLiteral("\\Vexlor"));
        dialog.Button1->click();
        dialog.Button1->click();
        dialog.BitBtn1->click();
    });
    box.FixBtn->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(host.ui().messageTexts(),
              (QStringList{QStringLiteral("Preferences reset."),
                           QStringLiteral("Error resetting preferences; they may have already been reset.")}));

    // The same store, emptied: defaults are read, and it still writes.
    EXPECT_EQ(AppSettings(), store);
    EXPECT_EQ(store->ReadString(SettingsNames::PreferencesSection, QStringLiteral("RecentFiles_Value"), QStringLiteral("7")),
              QStringLiteral("7"));
    store->WriteString(QStringLiteral("Dialogs"), QStringLiteral("DesktopNotSaved"), QStringLiteral("0"));
    store->UpdateFile();
    TDRVIniFile reader(SettingsNames::AppSettingsKey, TDRVIniFile::RegistryMode);
    EXPECT_EQ(reader.ReadString(QStringLiteral("Dialogs"), QStringLiteral("DesktopNotSaved"), QString()), QStringLiteral("0"));
    box.done(QDialog::Accepted);

    SetAppSettings(std::move(previous));
    TDRVIniFile::SetRegistryFolder(previousFolder);
}

TEST(AboutBox, OnlyWebAddressesAreOpened)
{
    TScriptedHost host;
    QList<QUrl> opened;
    const auto previous = TAboutBox::OpenUrl;
    TAboutBox::OpenUrl = [&opened](const QUrl &url) { opened << url; return true; };
    TAboutBox box;
    box.URLLabelClick();
    box.URLLabel->setText(QStringLiteral("file:///etc/passwd"));
    box.URLLabelClick();
    TAboutBox::OpenUrl = previous;
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
}

// The website link goes to the desktop through the help service, which tells
// the address when no browser opens it.
TEST(AboutBox, WebsiteNoBrowserOpensIsToldWithItsAddress)
{
    TScriptedHost host;
    HelpService().SetOpener([](const QUrl &) { return false; });
    TAboutBox box;
    box.URLLabelClick();
    HelpService().SetOpener(nullptr);
    ASSERT_EQ(host.ui().messageTexts().size(), 1);
    EXPECT_TRUE(host.ui().messageTexts()[0].contains(box.URLLabel->text()));
}

} // namespace
