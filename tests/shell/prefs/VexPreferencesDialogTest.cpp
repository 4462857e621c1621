// The preferences dialog: what OK stores (read back by Python's
// configparser), what Cancel undoes, and the themes.
#include "prefs/AppTheme.h"
#include "prefs/ThemePresets.h"
#include "prefs/VexPreferencesDialog.h"

#include "frame/VexFrame.h"

#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "base/ProgramStrings.h"
#include "base/SystemVocabulary.h"
#include "cycles/CompassPoints.h"
#include "cycles/LunarPhase.h"
#include "cycles/TimeZoneList.h"
#include "desktop/Desktop.h"
#include "dialogs/CheckListBox.h"
#include "filechoice/RecentFileList.h"
#include "interaction/MessageDialogs.h"
#include "prefs/AppStyler.h"
#include "prefs/GlobalPrefs.h"
#include "settings/AppSettings.h"
#include "values/ColorContrast.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Gives each test its own settings and the global objects the dialog works on. The members are
// built before the constructor's body runs, so the Create calls already find the scripted host and
// the scoped settings in place.
class Preferences : public ::testing::Test
{
protected:
    Preferences()
    {
        CreateGlobalPrefs();
        CreateAppStylerModule();
        CreateCompassObj();
        CreateLunarPhaseObj();
        // Three zones; the list orders them by offset, westernmost first.
        m_zones = SetTimeZoneList(std::make_unique<TDRVTimeZoneList>(std::vector<TTimeZoneItem>{
            {QStringLiteral("(UTC-05:00) America/New_York"), "America/New_York", 300},
            {QStringLiteral("(UTC) UTC"), "UTC", 0},
            {QStringLiteral("(UTC+01:00) Europe/Berlin"), "Europe/Berlin", -60},
        }));
    }
    // Takes the globals down in the reverse order of their creation. Handing m_zones back
    // reinstalls the list that was there before the test and destroys the three-zone one.
    ~Preferences() override
    {
        SetTimeZoneList(std::move(m_zones));
        FreeLunarPhaseObj();
        FreeCompassObj();
        FreeAppStylerModule();
        FreeGlobalPrefs();
    }

    // The settings file as Python's configparser reads it: "section/key=value".
    QStringList ReadWithConfigparser()
    {
        // The values have to be on disk before another process can read them.
        settings.store().UpdateFile();
        QProcess python;
        // Python is started without a shell, so the file path arrives unchanged as sys.argv[1].
        // Setting optionxform to str keeps the case of the keys, which configparser would
        // otherwise turn to lower case, and without interpolation a percent sign in a value is
        // read as it stands.
        python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(
            "import configparser,sys\n"
            "c=configparser.ConfigParser(interpolation=None)\n"
            "c.optionxform=str\n"
            "c.read(sys.argv[1])\n"
            "[print(s+'/'+k+'='+v) for s in c.sections() for k,v in c[s].items()]\n"),
            settings.filePath()});
        // If Python cannot be started or prints nothing, the list comes back empty and the
        // callers' searches fail.
        python.waitForFinished(30000);
        return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TScriptedHost host;
    TScopedAppSettings settings;
    // Holds the list that was installed before the test, not the one in use during it.
    std::unique_ptr<TDRVTimeZoneList> m_zones;
};

// Changes a few controls, accepts the dialog and then looks at the result from three sides: the
// file as another program reads it, the live preferences object, and a question that must now stay
// silent.
TEST_F(Preferences, OkStoresEveryValueWhereOtherProgramsReadIt)
{
    TVexPreferences dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Program Preferences"));
    // The warnings are addressed by their index, so the list must have one entry for each of them
    // before one is unchecked.
    ASSERT_EQ(dialog.OptWarnings->count(), WarningCount);
    ASSERT_EQ(dialog.Pager()->currentWidget(), dialog.GeneralPage);
    dialog.RecentFiles->setValue(3);
    dialog.CreateBAKFiles->setChecked(false);
    dialog.GridResWin->setChecked(true);
    // Index 2 is Berlin in the fixture's list. OK stores both this index and the zone's id, and
    // both are expected below.
    dialog.TimeZoneCombo->setCurrentIndex(2);
    // Disable followed by Enable leaves the warnings checked, whatever they were before. The
    // single one unchecked afterwards is then stored as 0, while TypeConvCompat is stored as 1.
    dialog.DisableAllBtnClick();
    dialog.EnableAllBtnClick();
    // Unchecking "Desktop not saved" by the user's click.
    emit dialog.OptWarnings->CheckClicked(wiDesktopNotSaved, false);
    // Closes the dialog as OK does, without running a modal loop.
    dialog.done(QDialog::Accepted);

    const QStringList stored = ReadWithConfigparser();
    // GridDataEditor and ThemeCombo are not touched above, so finding them here shows that OK also
    // stores controls the user left alone. Each entry must match a whole line of the output.
    for (const char *expected : {"VexPreferences/RecentFiles_Value=3", "VexPreferences/CreateBAKFiles_Checked=0",
                                 "VexPreferences/GridResWin_Checked=1", "VexPreferences/GridDataEditor_Checked=1",
                                 "VexPreferences/TimeZoneCombo_ItemIndex=2",
                                 "VexPreferences/TimeZoneCombo_ZoneId=Europe/Berlin", "Dialogs/DesktopNotSaved=0",
                                 "Dialogs/TypeConvCompat=1", "VexPreferences/ThemeCombo_ItemIndex=8"}) {
        EXPECT_TRUE(stored.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                     << stored.join('\n').toStdString();
    }
    // The object that existed before the dialog opened gives the new values, so no restart is
    // needed.
    EXPECT_FALSE(GlobalPrefs()->GetCreateBAKFiles());
    EXPECT_EQ(GlobalPrefs()->GetRecentFilesCount(), 3);

    // The question the warning names is no longer asked.
    host.ui().clearMessages();
    // Uses the key that belongs to the unchecked warning. If the dialog had stored its 0 under
    // another key, the question would be recorded here.
    MessageDlgShowAgain(DesktopTexts::ModifiedQuestion, WarningKeys[wiDesktopNotSaved],
                        TMsgDlgType::mtConfirmation, mbYesNoCancel);
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(Preferences, TimeZoneIsFoundByItsIdWhenTheIndexMoved)
{
    settings.store().WriteInteger(SettingsNames::PreferencesSection, PrefNames::TimeZoneCombo, 2);
    // Only the index is stored so far. The list holds -60 for Berlin and the result is 60, so the
    // sign is turned round on the way out.
    EXPECT_EQ(GlobalPrefs()->GetTimeZone(), 60);
    // A new zone database put another zone at index 2; the id still names Berlin.
    settings.store().WriteString(SettingsNames::PreferencesSection, PrefNames::TimeZoneId, QStringLiteral("Europe/Berlin"));
    // London now sits at index 2 with offset 0 and Berlin has moved to 3. The index alone would
    // give 0, so the 60 below can only come from the id.
    auto moved = SetTimeZoneList(std::make_unique<TDRVTimeZoneList>(std::vector<TTimeZoneItem>{
        {QStringLiteral("(UTC-05:00) America/New_York"), "America/New_York", 300},
        {QStringLiteral("(UTC) UTC"), "UTC", 0},
        {QStringLiteral("(UTC) Europe/London"), "Europe/London", 0},
        {QStringLiteral("(UTC+01:00) Europe/Berlin"), "Europe/Berlin", -60},
    }));
    EXPECT_EQ(GlobalPrefs()->GetTimeZone(), 60);
    // An id the list does not hold falls back to the index.
    settings.store().WriteString(SettingsNames::PreferencesSection, PrefNames::TimeZoneId, QStringLiteral("Mars/Olympus"));
    // Index 2 is London in the changed list, hence 0.
    EXPECT_EQ(GlobalPrefs()->GetTimeZone(), 0);
    // Puts the fixture's three zones back and destroys the four-zone list, so the destructor finds
    // what it expects.
    SetTimeZoneList(std::move(moved));
}

// Opens three dialogs in turn, each in its own block so that it is gone before the stored state is
// examined. The first is cancelled, the second accepted, and the third is refused on OK and then
// cancelled.
TEST_F(Preferences, CompassAndLunarResetsAreStoredOnlyOnOk)
{
    {
        TVexPreferences dialog(nullptr);
        dialog.show();
        ASSERT_EQ(dialog.CompassGrid->rowCount(), 16);
        ASSERT_EQ(dialog.LunarGrid->rowCount(), 8);
        // Grid rows count from zero while abbreviations and phase labels count from one: row 0 is
        // abbreviation 1, and row 4 is label 5. Column 1 holds the text being edited.
        dialog.CompassGrid->item(0, 1)->setText(QStringLiteral("Nord"));
        dialog.ResetButtonClick();
        EXPECT_EQ(dialog.CompassGrid->item(0, 1)->text(), DefaultCompassAbbrevs.at(1));
        // Edits the cell again after the reset, so that Cancel has a change to discard.
        dialog.CompassGrid->item(0, 1)->setText(QStringLiteral("Nord"));
        dialog.LunarGrid->item(4, 1)->setText(QStringLiteral("Vollmond"));
        dialog.done(QDialog::Rejected);
    }
    EXPECT_EQ(CompassObj()->GetAbbrev(1), DefaultCompassAbbrevs.at(1));
    // Cancel must leave no key behind at all, not even one holding the default.
    EXPECT_FALSE(settings.store().ValueExists(SettingsNames::PreferencesSection, CompassAbbrevKey));
    {
        TVexPreferences dialog(nullptr);
        dialog.show();
        dialog.CompassGrid->item(0, 1)->setText(QStringLiteral("Nord"));
        dialog.LunarGrid->item(4, 1)->setText(QStringLiteral("Vollmond"));
        dialog.done(QDialog::Accepted);
    }
    EXPECT_EQ(CompassObj()->GetAbbrev(1), QStringLiteral("Nord"));
    EXPECT_EQ(LunarPhaseObj()->GetLabel(5), QStringLiteral("Vollmond"));
    EXPECT_TRUE(settings.store().ValueExists(SettingsNames::PreferencesSection, CompassAbbrevKey));
    {
        TVexPreferences dialog(nullptr);
        dialog.show();
        dialog.ResetLunarButtonClick();
        // The reset fills the grid with the default names at once, while the stored label stays
        // Vollmond, as the end of the test shows.
        EXPECT_EQ(dialog.LunarGrid->item(4, 1)->text(), QStringLiteral("Full"));
        EXPECT_EQ(dialog.LunarGrid->item(0, 1)->text(), QStringLiteral("New"));
        // Two equal abbreviations keep the dialog open with the reason.
        dialog.CompassGrid->item(1, 1)->setText(QStringLiteral("nord"));
        dialog.done(QDialog::Accepted);
        // Row 0 still holds the Nord accepted before, so nord in row 1 counts as equal: the
        // comparison ignores case. OK is refused and the dialog stays open.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(host.ui().messages().size(), 1);
        dialog.done(QDialog::Rejected);
    }
    // Neither the refused OK nor the Cancel after it stored the reset names.
    EXPECT_EQ(LunarPhaseObj()->GetLabel(5), QStringLiteral("Vollmond"));
}

TEST_F(Preferences, TheCustomStyleShowsOffice2010Silver)
{
    AppStylerModule()->AdvAppStyler1->SetStyle(tsCustom);
    TVexPreferences dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.ThemeCombo->currentText(), QStringLiteral("Office 2010 Silver"));
    EXPECT_EQ(dialog.ThemeCombo->count(), ThemeCount);
    dialog.done(QDialog::Rejected);
}

// A theme reaches the styler, the application's palette, the stored theme colour, the dialog and
// the frame. The test follows it through all of them, first when it is tried and then when it is
// taken back.
TEST_F(Preferences, ATriedThemeShowsAtOnceAndCancelUndoesIt)
{
    TVexFrame frame;
    frame.FormShowOnFirstShow = false;
    // Begins from a known theme, so that Cancel has a definite state to return to.
    SetAppTheme(StyleToThemeIndex(tsOffice2010Silver));
    const TColor before = GlobalPrefs()->GetThemeColor();
    const QPalette paletteBefore = QApplication::palette();
    TVexPreferences dialog(&frame);
    dialog.show();
    // Looks the theme up by name, so the test does not depend on its position in the list.
    const int terminal = int(std::find(ThemeNames.begin(), ThemeNames.end(), QStringLiteral("Terminal")) - ThemeNames.begin());
    dialog.ThemeCombo->setCurrentIndex(terminal);
    dialog.ThemeComboChange();
    EXPECT_EQ(AppStylerModule()->AdvAppStyler1->Style(), tsTerminal);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(GlobalPrefs()->GetThemeColor(), ThemeColorTo(terminal));
    EXPECT_EQ(dialog.DialogColor(), ThemeColorTo(terminal));
    EXPECT_EQ(frame.palette().color(QPalette::Window), TBaseDialog::ColorFromTColor(ThemeColorTo(terminal)));
    dialog.done(QDialog::Rejected);
    EXPECT_EQ(AppStylerModule()->AdvAppStyler1->Style(), tsOffice2010Silver);
    EXPECT_EQ(GlobalPrefs()->GetThemeColor(), before);
    EXPECT_NE(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
    // Compares the whole palette, since a single restored colour could hide others left over from
    // the tried theme.
    EXPECT_EQ(QApplication::palette(), paletteBefore);
    // Trying a theme must not store it; that is left to OK.
    EXPECT_FALSE(settings.store().ValueExists(SettingsNames::PreferencesSection, PrefNames::ThemeCombo));
}

// Every theme keeps its text readable: each text colour on the background it
// is drawn on, and the window text on the theme colour that fills the frame
// and the dialogs, at WCAG 2.1's 4.5:1 or more.
TEST(ThemePresets, EveryThemeKeepsTextContrast)
{
    // Pairs each text role with the background it is drawn on. A theme that draws text on another
    // role needs a further row here.
    const struct
    {
        const char *name;
        QPalette::ColorRole text;
        QPalette::ColorRole back;
    } pairs[] = {
        {"window text", QPalette::WindowText, QPalette::Window},
        {"button text", QPalette::ButtonText, QPalette::Button},
        {"text", QPalette::Text, QPalette::Base},
        {"text on alternate rows", QPalette::Text, QPalette::AlternateBase},
        {"selected text", QPalette::HighlightedText, QPalette::Highlight},
        {"tool tip", QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    for (int theme = 0; theme < ThemeCount; ++theme) {
        SCOPED_TRACE(ThemeNames[size_t(theme)].toStdString());
        // The palette is computed without applying the theme, which is why this test needs no
        // fixture.
        const QPalette palette = ThemePalette(theme);
        for (const auto &pair : pairs)
            EXPECT_GE(ContrastRatio(palette.color(pair.text), palette.color(pair.back)), MinTextContrast) << pair.name;
        // The theme colour comes from a separate function and need not equal the palette's Window
        // colour, so it is measured on its own.
        EXPECT_GE(ContrastRatio(palette.color(QPalette::WindowText), TBaseDialog::ColorFromTColor(ThemeColorTo(theme))),
                  MinTextContrast)
            << "text on the theme colour";
    }
}

TEST_F(Preferences, ThreeRecentFilesShrinkTheReopenMenu)
{
    TTempFolder folder;
    TVexFrame frame;
    // With this off, the test makes the FormShow call itself.
    frame.FormShowOnFirstShow = false;
    frame.FormShow();
    for (int i = 0; i < 6; ++i)
        frame.recentFiles()->AddFile(folder.writeFile(QStringLiteral("f%1.vex").arg(i), "x"));
    // Six entries must be there first, or the shrink to three would prove nothing.
    ASSERT_EQ(frame.recentFiles()->Count(), 6);
    TVexPreferences dialog(&frame);
    dialog.show();
    dialog.RecentFiles->setValue(3);
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(frame.recentFiles()->Count(), 3);
    int entries = 0;
    // The menu may also hold actions that stand for no file. These give an empty name and are not
    // counted.
    for (const QAction *action : frame.Reopen3->actions())
        entries += frame.recentFiles()->GetFileOfAction(action).isEmpty() ? 0 : 1;
    EXPECT_EQ(entries, 3);
}

// Three themes of the dialog, as pictures to look at.
TEST_F(Preferences, ThemePictures)
{
    const QString folder = QStringLiteral(VEX_TEST_OUTPUT_DIR) + QStringLiteral("/preferences");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *name : {"Office 2007 Luna", "Office 2010 Black", "Terminal"}) {
        SCOPED_TRACE(name);
        TVexPreferences dialog(nullptr);
        dialog.resize(520, 420);
        dialog.show();
        const int index = int(std::find(ThemeNames.begin(), ThemeNames.end(), QString::fromLatin1(name)) - ThemeNames.begin());
        dialog.ThemeCombo->setCurrentIndex(index);
        dialog.ThemeComboChange();
        // Lets pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        // Spaces become underscores, so the first picture is Office_2007_Luna.png.
        const QString file = folder + QLatin1Char('/') + QString::fromLatin1(name).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".png");
        EXPECT_TRUE(dialog.grab().save(file));
        // Cancel takes the tried theme back before the next one is shown.
        dialog.done(QDialog::Rejected);
    }
}

} // namespace
