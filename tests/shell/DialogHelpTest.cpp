/*
 * Drives a table of dialogs through the help service and checks that what opens is the right part
 * of the HTML help in the source tree. The fixture sets up preferences, a current data set and an
 * import file, and replaces the help viewer with one that records the requested URLs. For each row
 * the test builds and shows the dialog, sends F1, clicks Help where there is such a button, and
 * compares the recorded URLs with the row. It then reads the opened page from disk and looks for
 * the dialog's words in the section that the anchor selects.
 */
#include "Vex1ExpVarTypeDialog.h"
#include "about/AboutBox.h"
#include "about/ClearPrefDialog.h"
#include "datacommands/DataFilterDialog.h"
#include "datacommands/DataTitleDialog.h"
#include "datacommands/MergeFilesDialog.h"
#include "datacommands/NewFileDialog.h"
#include "datacommands/NewFileWizDialog.h"
#include "datacommands/SetGroupDialog.h"
#include "dataset/VexDataSet.h"
#include "dialogs/ChangeVarTypeDialog.h"
#include "dialogs/CorrDialog.h"
#include "dialogs/DistGrDialog.h"
#include "dialogs/Hist2Dialog.h"
#include "dialogs/HistDialog.h"
#include "dialogs/PairTestDialog.h"
#include "dialogs/RawDialog.h"
#include "dialogs/Scatter2Dialog.h"
#include "dialogs/SecondStatsDialog.h"
#include "dialogs/SortDialog.h"
#include "dialogs/StatDialog.h"
#include "dialogs/TimeZoneDialog.h"
#include "dialogs/TwoVarVectDialog.h"
#include "editor/FindReplaceDialog.h"
#include "graphs/EditLabelDialog.h"
#include "graphs/OverwriteAllDialog.h"
#include "import/ImportPreviewDialog.h"
#include "interaction/HelpService.h"
#include "prefs/GlobalPrefs.h"
#include "prefs/VexPreferencesDialog.h"
#include "printing/PageSetupDlg.h"
#include "QStringPrinter.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"
#include "update/CheckUpdDialog.h"
#include "update/UpdateFrequencyDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString HelpTree = QStringLiteral(VEX_SOURCE_DIR "/share/vexlor/help");

QString ReadText(const QString &File)
{
    // A file that cannot be opened gives an empty string, which the test later reports as an empty
    // section.
    QFile file(File);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The words of a page or title, without markup, accelerators and case.
QString PlainWords(QString Text)
{
    Text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    Text.remove(QLatin1Char('&'));
    // Collapsing white space lets a phrase match even where the page source wraps it:
    // "<b>Edit</b>\n  Label" becomes "edit label". Titles and page text must both go through here
    // to be comparable.
    return Text.simplified().toLower();
}

// The part of a page an anchor opens: from the element with that id to the
// next heading of its level or above (the whole page without an anchor).
QString SectionOf(const QString &Page, const QString &Anchor)
{
    if (Anchor.isEmpty())
        return Page;
    const qsizetype at = Page.indexOf(QStringLiteral("id=\"%1\"").arg(Anchor));
    // A missing anchor gives an empty result rather than the whole page, so a broken link cannot
    // pass by matching words elsewhere on the page.
    if (at < 0)
        return QString();
    // The match for the id lies inside its opening tag, so a search from there does not stop at
    // the section's own heading. An h3 does not end the section.
    const qsizetype next = Page.indexOf(QRegularExpression(QStringLiteral("<h[12][ >]")), at + 1);
    // With the id at 100 and the next heading at 250, this takes 150 characters; a length of -1
    // takes the rest of the page.
    return Page.mid(at, next < 0 ? -1 : next - at);
}

// The visible Help button of a dialog, if it has one.
QPushButton *HelpButtonOf(QWidget &Dialog)
{
    // The search covers nested children too, so the button may sit inside a button box or panel.
    for (QPushButton *button : Dialog.findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("&Help") && !button->isHidden())
            return button;
    return nullptr;
}

// One row of the table, filled by position; the last two fields have defaults so that ordinary
// dialogs can leave them out.
struct TDialogCase
{
    const char *Name;
    // A factory, not a dialog, so that each one is built in its turn in the loop and is gone
    // before the next.
    std::function<std::unique_ptr<QDialog>()> Make;
    // The page (and anchor) that describes the dialog.
    const char *Page;
    // Words of the dialog that its part of the page names; empty: its title.
    const char *Describes = "";
    // The small prompts without room for a Help button are reached with F1.
    bool HelpButton = true;
};

class DialogHelp : public ::testing::Test
{
protected:
    DialogHelp()
    {
        // Preferences that already exist are left alone; m_prefs is set just when this fixture
        // creates them, which tells the destructor whether to free them.
        m_prefs = GlobalPrefs() ? nullptr : CreateGlobalPrefs();
        TVexVariable *angles = data.AddVariable(vtAngles, QStringLiteral("Wind"), -1, -1);
        // Fills cases 1 to 5 with 10, 20, 30, 40 and 50.
        for (int c = 1; c <= 5; ++c)
            angles->SetAsFloat(c, 10.0 * c);
        m_previousCurrent = CurrentDataSet;
        CurrentDataSet = &data;
        importFile = folder.writeFile("import.csv", "Wind,Speed\n10,2\n20,3\n");
        HelpService().SetHelpFolder(HelpTree);
        // The viewer captures this fixture, so it must be removed before the fixture goes away.
        HelpService().SetViewer([this](const QUrl &Url) {
            asked << Url;
            return true;
        });
    }
    // Undoes the global changes while the members still exist: the viewer refers to asked, and
    // CurrentDataSet points at data.
    ~DialogHelp() override
    {
        HelpService().SetViewer(nullptr);
        HelpService().SetHelpFolder(QString());
        CurrentDataSet = m_previousCurrent;
        if (m_prefs)
            FreeGlobalPrefs();
    }

    TScriptedHost host;
    TScopedAppSettings settings;
    TTempFolder folder;
    TVex2Dat data;
    QString importFile;
    // URLs requested since the last clear, in order: F1 first, then the Help button.
    QList<QUrl> asked;

private:
    TGlobalPrefs *m_prefs = nullptr;
    TVex2Dat *m_previousCurrent = nullptr;
};

// Builds a factory that keeps copies of its arguments, so it can run after the call that made it
// has ended. Dialogs that need the fixture's own data set use a lambda capturing this instead.
template <class D, class... A>
std::function<std::unique_ptr<QDialog>()> Make(A &&...Args)
{
    return [=]() -> std::unique_ptr<QDialog> { return std::make_unique<D>(Args...); };
}

} // namespace

// Each dialog, shown as the program shows it, opens with F1 the page that
// describes it, wherever the focus is; its Help button opens the same page.
TEST_F(DialogHelp, FOneAndHelpOpenThePageThatDescribesEachDialog)
{
    // Page is compared as a whole, file name and anchor. Find and Replace share an anchor, so that
    // one section has to name both titles.
    const TDialogCase cases[] = {
        {"Statistics", Make<TStatDialog>(), "basic-statistics.html"},
        {"Multisample Tests", Make<TPairTestDialog>(), "multisample-tests.html"},
        {"Correlations", Make<TCorrDialog>(), "correlations.html"},
        {"Second order", Make<TSecondStatsDialog>(), "second-order.html"},
        {"Histograms", Make<THistDialog>(), "histograms.html"},
        {"Two-variable histograms", Make<THist2Dialog>(), "two-variable-histograms.html"},
        {"Circular-linear", Make<TTwoVarVectDialog>(), "circular-linear-plots.html"},
        {"Raw data", Make<TRawDialog>(), "raw-data-plots.html"},
        {"Distribution", Make<TDistGrDialog>(), "distribution-plots.html"},
        {"Two sample", Make<TScatter2Dialog>(), "two-sample-plots.html"},
        {"Import preview",
         [this] { return std::unique_ptr<QDialog>(new TImportPreview(nullptr, importFile, dftCommaText)); },
         "import.html", "preview"},
        {"Preferences", [] { return std::unique_ptr<QDialog>(new TVexPreferences(nullptr)); },
         "preferences.html#general", "General"},
        {"New File Wizard", Make<TNewFileWizDlg>(), "new-file.html#wizard"},
        {"New data file", Make<TNewFileDlg>(), "new-file.html#new-file"},
        {"Data Title", Make<TDataTitleDlg>(), "data-files.html#title"},
        {"Filter", [this] { return std::unique_ptr<QDialog>(new TDataFilterDialog(data)); }, "filter.html"},
        {"Merge Files", Make<TMergeFilesDialog>(), "merge-files.html"},
        {"Set Group", [this] { return std::unique_ptr<QDialog>(new TSetGroup(data)); }, "subgrouping.html"},
        {"Version 1 export type", Make<TVex1ExpVarTypeDlg>(), "data-files.html#version-1", "variable type", false},
        {"Time Zone", Make<TTimeZoneDlg>(), "change-variable-type.html#time-zone", "time zone"},
        {"Edit Label", Make<TEditLabelDialog>(), "graphs-window.html#labels", "Edit label", false},
        {"Page setup", Make<TPageSetupDlg>(), "page-setup.html"},
        {"Sort", Make<TSortDialog>(), "sort-data.html"},
        {"Find", Make<TFindReplaceDialog>(TFindReplaceDialog::TKind::Find), "data-editor.html#find", "", false},
        {"Replace", Make<TFindReplaceDialog>(TFindReplaceDialog::TKind::Replace), "data-editor.html#find", "", false},
        {"Check for Updates",
         [] {
             // Written out because these fields have to be set between construction and showing.
             auto dialog = std::make_unique<TCheckUpdDlg>();
             // Shown on its welcome page: nothing is fetched from this address.
             dialog->AppName = QStringLiteral("Vexlor");
             dialog->VersionAddress = QStringLiteral("http://127.0.0.1:9/update.txt");
             return std::unique_ptr<QDialog>(std::move(dialog));
         },
         "updates.html#check"},
        {"Ask to check for updates", Make<TAskCheckUpdateDialog>(), "updates.html#ask",
         "check on the Internet for updates", false},
        {"Update check frequency", Make<TCheckUpdateOptsDialog>(), "updates.html#frequency", "", false},
        {"About", Make<TAboutBox>(), "about.html#about", "", false},
        {"Clear preferences", Make<TClearPrefDlg>(), "about.html#clear-preferences", "", false},
        {"Confirm File Replace", Make<TOverwriteAllDialog>(), "graphs-window.html#commands", "", false},
    };
    for (const TDialogCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts the count afresh, so requests from the previous dialog are not counted here.
        asked.clear();
        std::unique_ptr<QDialog> dialog = c.Make();
        dialog->show();
        QApplication::processEvents();

        // The key goes to the focused child, as a user's would; the dialog itself receives it if
        // no child has focus.
        QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog.get();
        QTest::keyClick(focus, Qt::Key_F1);
        // Both no request and a repeated one count as failures. Moving on to the next row avoids
        // reading asked[0] from an empty list and still tests the other dialogs.
        if (asked.size() != 1) {
            ADD_FAILURE() << "F1 in " << focus->metaObject()->className() << " asked for " << asked.size() << " pages";
            continue;
        }
        const QUrl page = asked[0];
        // Rebuilds the table's form from the URL: a path ending in new-file.html with fragment
        // wizard gives "new-file.html#wizard".
        EXPECT_EQ(QFileInfo(page.toLocalFile()).fileName() + (page.hasFragment() ? "#" + page.fragment() : QString()),
                  QString::fromLatin1(c.Page));
        EXPECT_EQ(QFileInfo(page.toLocalFile()).absolutePath(), QFileInfo(HelpTree).absoluteFilePath());

        QPushButton *help = HelpButtonOf(*dialog);
        // Checked both ways: a row marked false fails if its dialog does have a Help button.
        EXPECT_EQ(help != nullptr, c.HelpButton);
        if (help) {
            help->click();
            // If the click requested nothing, value(1) yields an empty URL and the comparison
            // fails without reading past the end.
            EXPECT_EQ(asked.value(1), page) << "Help button";
        }

        const QString section = PlainWords(SectionOf(ReadText(page.toLocalFile()), page.fragment()));
        EXPECT_FALSE(section.isEmpty()) << page.toString().toStdString();
        // An empty Describes starts with the terminating zero, which selects the window title.
        const QString describes = *c.Describes ? QString::fromLatin1(c.Describes) : dialog->windowTitle();
        EXPECT_TRUE(section.contains(PlainWords(describes))) << describes.toStdString();
        dialog->hide();
    }
    // Checked once after the loop, so a message box raised by any of the dialogs fails the test.
    EXPECT_TRUE(host.ui().messageTexts().isEmpty()) << host.ui().messageTexts().join(QLatin1Char('|')).toStdString();
}
