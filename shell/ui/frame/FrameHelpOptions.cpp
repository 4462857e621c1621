// The frame's Options > Preferences, Help > Check for updates and Help >
// About, the theme colour and the scheduled update check.
#include "frame/VexFrame.h"

#include "about/AboutBox.h"
#include "desktop/Desktop.h"
#include "prefs/VexPreferencesDialog.h"
#include "update/CheckUpdDialog.h"
#include "update/StartupUpdateCheck.h"
#include "update/UpdateSettings.h"

#include "base/ProgramStrings.h"
#include "editor/DataEditor.h"
#include "graphs/GraphicsWin.h"
#include "view/ChartView.h"
#include "interaction/BaseDialog.h"
#include "interaction/CommandGuard.h"
#include "prefs/GlobalPrefs.h"
#include "results/ResultsWin.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {

// The version the update check compares with the published one.
const QString InstalledVersion = QStringLiteral("4.02");

QString InfoAddress()
{
    const TDRVIniFile *store = AppSettings();
    return store ? UpdateInfoAddress(*store, UpdateKeys::Section) : UpdateDefaults::InfoAddress;
}

} // namespace

void TVexFrame::OptionsPreferencesExecute()
{
    TVexPreferences dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (DataEditor)
        DataEditor->SetGridLines(dialog.GridDataEditor->isChecked());
    if (ResultsWin)
        ResultsWin->SetGridLines(dialog.GridResWin->isChecked());
}

void TVexFrame::HelpUpdatesExecute()
{
    TCheckUpdDlg dialog(this);
    dialog.CurrentVersion = InstalledVersion;
    dialog.AppName = ProductName;
    dialog.VersionAddress = InfoAddress();
    dialog.SettingsSection = UpdateKeys::Section;
    dialog.CloseAllWindows = [this] {
        if (desktop())
            desktop()->CloseAll();
    };
    dialog.exec();
}

void TVexFrame::HelpAboutExecute()
{
    TAboutBox box(this);
    box.exec();
}

void TVexFrame::ApplyColors()
{
    QColor colour = TBaseDialog::ColorFromTColor(GlobalPrefs() ? GlobalPrefs()->GetThemeColor() : clBtnFace);
    // The button face: the style's own window colour.
    if (!colour.isValid())
        colour = QApplication::palette().color(QPalette::Window);
    TBaseDialog::ApplyThemeColor(this, colour);
    m_mdiArea->setBackground(colour.darker(115));
    for (QMdiSubWindow *child : m_mdiArea->subWindowList()) {
        if (QWidget *form = child->widget())
            TBaseDialog::ApplyThemeColor(form, colour);
    }
    m_mdiArea->viewport()->update();
    if (GraphicsWin)
        GraphicsWin->StylePanels(nullptr);
}

void TVexFrame::StartupUpdateCheck()
{
    // After the frame has shown: a slow or silent server delays nothing of
    // the start, and the fetch gives up after the transfer timeout.
    QPointer<TVexFrame> frame(this);
    QTimer::singleShot(0, this, [frame] {
        if (!frame)
            return;
        RunCommand([&frame] {
            CheckForUpdatesAtStart(UpdateKeys::Section, ProductName, InstalledVersion, InfoAddress(), frame);
        });
    });
}
