/*
 * Drives the graphs window through its public handlers and checks that page model, navigator tree,
 * notebook sheets and the one chart view stay in step. Most tests start from ThreeGroups, whose
 * pages A to E have the indexes 0 to 4, then act and compare the tree's text, the active index and
 * the charts. Others follow pages out of the window, to image files, a PDF, a desktop block or the
 * undo stack, and back. Dialog answers are armed before the call that opens the dialog, because
 * that call does not return until the dialog closes. The fixture supplies stub charts, scripted
 * user interface, settings and a temporary folder.
 */
#include "graphs/GraphicsWin.h"
#include "ExternalTool.h"
#include "ModalAnswer.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "StubGraphChart.h"
#include "TempFolder.h"
#include "base/VexExceptions.h"
#include "drawing/EmfWriter.h"
#include "filechoice/DRVFileDialog.h"
#include "graphs/EditLabelDialog.h"
#include "graphs/OverwriteAllDialog.h"
#include "interaction/HelpService.h"
#include "interaction/StatusCtrls.h"
#include "interaction/UndoStack.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"
#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "statusinfo/DesktopInterface.h"
#include "view/ChartView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QSplitter>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

// Lets a unique_ptr own a form that has to be ended through TDRVForm::Destroy instead of a plain
// delete, so a test that stops early at an ASSERT still releases its window.
struct TWindowDeleter
{
    void operator()(TDRVForm *form) const
    {
        if (form)
            TDRVForm::Destroy(form);
    }
};
using TWindowPtr = std::unique_ptr<TGraphicsWin, TWindowDeleter>;

// "G1[A B] G2[C]": the navigator's groups and items as shown.
QString NavigatorText(const TGraphicsWin &window)
{
    QStringList parts;
    for (int g = 0; g < window.InspectorBar1->topLevelItemCount(); ++g) {
        QTreeWidgetItem *panel = window.InspectorBar1->topLevelItem(g);
        QStringList items;
        for (int i = 0; i < panel->childCount(); ++i)
            items << panel->child(i)->text(0);
        parts << panel->text(0) + QLatin1Char('[') + items.join(QLatin1Char(' ')) +
                     QLatin1Char(']');
    }
    return parts.join(QLatin1Char(' '));
}

// A free function because the test that uses the program's own chart codec runs without the
// fixture. The window is not const: saving also clears its modified state, which
// DesktopStateComesBackAsItWasSaved checks.
QByteArray DesktopBlockOf(TGraphicsWin &window)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    window.SaveToDesktop(buffer);
    return buffer.data();
}

// The members are set up before the test body runs and outlive the windows, which are locals of
// the test. The stub codec is therefore in place when a window makes its page model and stays
// until the window is gone.
class GraphicsWinTest : public ::testing::Test
{
protected:
    TWindowPtr MakeWindow()
    {
        TWindowPtr window(TDRVForm::Create<TGraphicsWin>(nullptr, QString()));
        return window;
    }

    // Groups "G1" (A, B), "G2" (C), "G3" (D, E), as the builders make them.
    TWindowPtr ThreeGroups()
    {
        TWindowPtr window = MakeWindow();
        const struct
        {
            const char *group;
            std::vector<const char *> pages;
        } groups[] = {{"G1", {"A", "B"}}, {"G2", {"C"}}, {"G3", {"D", "E"}}};
        // AddPage names no group: a page joins the group added just before it, so the order of the
        // calls decides the grouping. The last page added, E with index 4, ends up active.
        for (const auto &g : groups) {
            window->AddGroup(QString::fromLatin1(g.group), -1, false);
            for (const char *p : g.pages)
                window->AddPage(MakeStubChart(QString::fromLatin1(p)), QString::fromLatin1(p));
        }
        return window;
    }

    // Waiting for exposure and then running the events gives the shown page a real size and lets
    // it paint. Tests that read render counts or the notebook's size depend on both.
    static void Show(TGraphicsWin &window)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }

    static QByteArray DesktopBlock(TGraphicsWin &window) { return DesktopBlockOf(window); }

    // Prints with the scripted print dialog to a PDF file.
    QString PrintToPdf(TGraphicsWin &window, const QString &name, bool currentPage, int copies)
    {
        const QString pdf = folder.filePath(name);
        host.ui().onChoosePrint = [&](TPrintRequest &request) {
            // The request holds the printer by a more general type; the PDF settings below exist
            // only on QPrinter, so a request with another kind of printer is turned down.
            auto *printer = dynamic_cast<QPrinter *>(request.Printer);
            if (!printer)
                return false;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printer->setPageSize(QPageSize(QPageSize::A4));
            // For PDF output the copies appear as repeated pages in the one file, so a single page
            // with two copies gives a document of two pages.
            printer->setCopyCount(copies);
            request.CurrentPage = currentPage;
            return true;
        };
        window.Print();
        return pdf;
    }

    void SetUp() override
    {
        // The status calls run no event loop, so that an answer waiting for
        // a modal dialog is not spent before the dialog shows.
        host.ui().setProcessQtEvents(false);
    }

    TStubCodecScope codec;
    TScopedAppSettings settings;
    TScriptedHost host;
    TTempFolder folder;
};

} // namespace

TEST_F(GraphicsWinTest, NewWindowIsEmptyAndNamed)
{
    TWindowPtr window = MakeWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vexlor Graphs"));
    EXPECT_EQ(window->size(), QSize(560, 420));
    EXPECT_TRUE(window->IsEmpty());
    EXPECT_EQ(window->ChartOfPage(0), nullptr);
    EXPECT_FALSE(window->GetModified());
    window->LoadSettings();
    // The global pointer follows the window's life: it names the live window here and must be null
    // again after the reset, or later users would reach a destroyed form.
    EXPECT_EQ(GraphicsWin, window.get());
    window.reset();
    EXPECT_EQ(GraphicsWin, nullptr);
}

TEST_F(GraphicsWinTest, NavigatorListsGroupsAndPagesInPageOrder)
{
    TWindowPtr window = ThreeGroups();
    EXPECT_EQ(NavigatorText(*window), QStringLiteral("G1[A B] G2[C] G3[D E]"));
    EXPECT_EQ(window->PageCount(), 5);
    EXPECT_EQ(window->Notebook->count(), 5);
    EXPECT_EQ(window->ActivePageIndex(), 4);
    // The valid indexes are 0 to 4, so 5 is the first one past the end; asking for it gives null
    // instead of failing.
    EXPECT_EQ(window->ChartOfPage(window->PageCount()), nullptr);
    // The page's sheet and its item point at each other.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QWidget *sheet = window->PageSheet(i);
        EXPECT_EQ(window->IndexOfPage(sheet), i);
        ASSERT_NE(window->FindPageItem(sheet), nullptr);
        EXPECT_EQ(window->FindPageItem(sheet)->text(0), window->GetPageCaption(i));
    }
    // Only the page shown has a view.
    EXPECT_EQ(window->ActiveView()->parentWidget(), window->PageSheet(4));
    EXPECT_TRUE(window->FindPageItem(window->PageSheet(4))->isSelected());

    // A stamped group and a caption with "&&", shown as one "&".
    const int group = window->AddGroup(QStringLiteral("Rose diagrams"), -1, true);
    // The last argument of AddGroup asks for a stamp after the caption, so only the start of the
    // text can be compared. The returned index serves for the model's group as well as for the
    // tree's top-level item.
    EXPECT_TRUE(window->Pages().GroupCaption(group).startsWith(QStringLiteral("Rose diagrams - ")));
    window->AddPage(MakeStubChart(QStringLiteral("F")), QStringLiteral("Wind && rain"));
    EXPECT_EQ(window->InspectorBar1->topLevelItem(group)->child(0)->text(0),
              QStringLiteral("Wind & rain"));
    // The caption kept by the window still has the doubled "&&"; only the navigator's text is
    // reduced. Comparing the two directly would fail for such captions.
    EXPECT_EQ(window->GetPageCaption(5), QStringLiteral("Wind && rain"));

    // Clicking an item shows its page.
    window->InspectorBar1ItemClick(window->InspectorBar1->topLevelItem(0)->child(1));
    EXPECT_EQ(window->ActivePageIndex(), 1);
    EXPECT_EQ(window->Notebook->currentIndex(), 1);
    // There is one view that moves from sheet to sheet, so after a click it has to hold the chart
    // of the page now shown, not that of the page left behind.
    EXPECT_EQ(window->ActiveView()->Chart(), window->ChartOfPage(1));
}

TEST_F(GraphicsWinTest, OnlyThePageShownRenders)
{
    TWindowPtr window = ThreeGroups();
    Show(*window);
    EXPECT_GT(window->ChartOfPage(4)->RenderCount(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->ChartOfPage(i)->RenderCount(), 0) << i;
    // Adding F hides page 4. Its count is remembered so that an unneeded second rendering during
    // the switch would be noticed.
    const int before = window->ChartOfPage(4)->RenderCount();
    window->AddPage(MakeStubChart(QStringLiteral("F")), QStringLiteral("F"));
    QApplication::processEvents();
    EXPECT_GT(window->ChartOfPage(5)->RenderCount(), 0);
    EXPECT_EQ(window->ChartOfPage(4)->RenderCount(), before);
    // The new chart renders at the page area's size.
    EXPECT_EQ(window->ChartOfPage(5)->RenderWidth(), window->Notebook->width());
    EXPECT_EQ(window->ChartOfPage(5)->RenderHeight(), window->Notebook->height());
}

// A desktop of many pages restored into a shown window: no page added lays
// out the whole navigator (which resizes its scroll range) or sits among
// every other sheet (Qt walks a widget's siblings to show or repaint it);
// once the event loop runs, the last page is the navigator's current item,
// scrolled into view, and the only one selected.
TEST_F(GraphicsWinTest, ManyPagesAddedToAShownWindowCostNoWalkOverEveryPage)
{
    TWindowPtr window = MakeWindow();
    Show(*window);
    QTreeWidget *navigator = window->InspectorBar1;
    // The scroll bar reports a new range when the tree is laid out with more rows, so the number
    // of these signals stands for the number of layouts. No events are run until the loop and the
    // checks after it are done.
    QSignalSpy layouts(navigator->verticalScrollBar(), &QScrollBar::rangeChanged);
    constexpr int kPages = 300;
    for (int i = 0; i < kPages; ++i) {
        if (i % 10 == 0)
            window->AddGroup(QStringLiteral("Roses"), -1, false);
        window->AddPage(MakeStubChart(QString::number(i)), QString::number(i));
    }
    EXPECT_EQ(layouts.count(), 0);
    // Climbs from each sheet to the window and keeps the largest number of children found in a
    // parent on the way, the window included. With all 300 sheets under one parent this would be
    // at least 300, so the limit of 70 requires them to be spread over several parents. The type
    // matches what size() returns, as std::max needs.
    qsizetype crowd = 0;
    for (int i = 0; i < kPages; ++i)
        for (QWidget *w = window->PageSheet(i); w && w != window.get(); w = w->parentWidget())
            crowd = std::max(crowd, w->parentWidget()->children().size());
    EXPECT_LE(crowd, 70);
    QTreeWidgetItem *last = window->FindPageItem(window->PageSheet(kPages - 1));
    ASSERT_NE(last, nullptr);
    // The selection is already right before the event loop runs, whereas the current item and the
    // scrolling are checked after it. Code that needs the current item straight after AddPage
    // cannot count on it.
    EXPECT_EQ(navigator->selectedItems(), QList<QTreeWidgetItem *>{last});

    QApplication::processEvents();
    EXPECT_EQ(navigator->currentItem(), last);
    EXPECT_TRUE(navigator->viewport()->rect().contains(navigator->visualItemRect(last)));
    EXPECT_EQ(navigator->selectedItems(), QList<QTreeWidgetItem *>{last});
    EXPECT_EQ(window->Notebook->currentIndex(), kPages - 1);
    // Goes through all the sheets because a page left visible under the last one would not be seen
    // on screen but would still take part in painting.
    for (int i = 0; i < kPages; ++i)
        ASSERT_EQ(window->PageSheet(i)->isVisible(), i == kPages - 1) << i;
    EXPECT_EQ(window->ActiveView()->parentWidget(), window->PageSheet(kPages - 1));

    // Clicking an early item brings its page back in the same place.
    window->InspectorBar1ItemClick(navigator->topLevelItem(0)->child(3));
    QApplication::processEvents();
    // A new group starts at every tenth page, so the first group holds pages 0 to 9 and its child
    // 3 is page 3.
    EXPECT_EQ(window->Notebook->currentIndex(), 3);
    EXPECT_TRUE(window->PageSheet(3)->isVisible());
    EXPECT_FALSE(window->PageSheet(kPages - 1)->isVisible());
    // A sheet's geometry is given in its parent's coordinates and rect() starts at 0,0, so
    // equality means the sheet sits at its parent's origin with the full size of the page area.
    EXPECT_EQ(window->PageSheet(3)->geometry(), window->Notebook->rect());
    EXPECT_EQ(navigator->currentItem(), navigator->topLevelItem(0)->child(3));
}

// The only page of the middle group, deleted through the navigator's menu:
// the group goes, and undo brings both back between the others.
TEST_F(GraphicsWinTest, DeletingAndUndoingFollowTheNavigator)
{
    TWindowPtr window = ThreeGroups();
    // The handler takes the group's item and the page's item and remembers what the menu is meant
    // for. The popup handler then sets the menu entries from that, so the order of the two calls
    // matters.
    window->InspectorBar1ItemRightClick(window->InspectorBar1->topLevelItem(1),
                                        window->InspectorBar1->topLevelItem(1)->child(0));
    window->ItemAdvPopupMenuPopup();
    EXPECT_TRUE(window->Deletepage2->isEnabled());
    EXPECT_TRUE(window->DeleteGroup2->isEnabled());
    window->ActDelPageExecute();
    EXPECT_EQ(NavigatorText(*window), QStringLiteral("G1[A B] G3[D E]"));
    // C had index 2, so the page before it, B with index 1, is shown.
    EXPECT_EQ(window->ActivePageIndex(), 1);
    // The tree item the menu was opened for is gone with its page. A pointer kept here would be
    // stale, and the next popup would offer to delete a page that no longer exists.
    EXPECT_EQ(window->ContextItem, nullptr);
    window->ItemAdvPopupMenuPopup();
    EXPECT_FALSE(window->Deletepage2->isEnabled());
    EXPECT_TRUE(window->GetModified());

    // One step is enough to restore the page together with its group, although the navigator lost
    // both. The restored page also becomes the active one again, at its old index 2.
    window->UndoStack()->Undo(1);
    EXPECT_EQ(NavigatorText(*window), QStringLiteral("G1[A B] G2[C] G3[D E]"));
    EXPECT_EQ(window->ActivePageIndex(), 2);
    EXPECT_EQ(window->ActiveView()->Chart(), window->ChartOfPage(2));
    EXPECT_EQ(window->CurrentChart()->Title(), QStringLiteral("C"));

    // A group by its caption's menu.
    window->InspectorBar1PanelCaptionClick(window->InspectorBar1->topLevelItem(2));
    // After a click on a caption the context is the whole group, so both D and E go, and a single
    // undo step brings them back.
    window->ActDelGroupExecute();
    EXPECT_EQ(NavigatorText(*window), QStringLiteral("G1[A B] G2[C]"));
    window->UndoStack()->Undo(1);
    EXPECT_EQ(NavigatorText(*window), QStringLiteral("G1[A B] G2[C] G3[D E]"));

    // Delete Page of the frame takes the active page.
    window->ShowPage(0);
    window->DeletePage(-1);
    // The index -1 stands for the active page, here A. B then moves down to index 0, which is why
    // the active index stays 0 although another chart is shown.
    EXPECT_EQ(NavigatorText(*window), QStringLiteral("G1[B] G2[C] G3[D E]"));
    EXPECT_EQ(window->ActivePageIndex(), 0);

    // Closing and opening the groups.
    window->ActCloseAllExecute();
    EXPECT_FALSE(window->InspectorBar1->topLevelItem(0)->isExpanded());
    // The open state is held by the page model as well as by the tree, and both have to change.
    // Looking at the tree alone would miss a model that keeps the old state.
    EXPECT_FALSE(window->Pages().GroupOpen(2));
    window->ActOpenAllExecute();
    EXPECT_TRUE(window->InspectorBar1->topLevelItem(2)->isExpanded());
}

TEST_F(GraphicsWinTest, DoubleClickRenamesThePage)
{
    TWindowPtr window = ThreeGroups();
    // Building the pages may already have marked the window as modified, so the mark is cleared to
    // let the check below see the effect of the rename itself.
    window->SetModified(false);
    QTreeWidgetItem *item = window->InspectorBar1->topLevelItem(0)->child(1);
    window->InspectorBar1ItemClick(item);
    QString shown;
    AnswerModalDialog<TEditLabelDialog>("rename dialog", [&](TEditLabelDialog &dialog) {
        shown = dialog.Edit1->text();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vexlor Graphs"));
        // Read inside the callback, because the dialog's own state can only be seen while it is
        // open.
        EXPECT_FALSE(dialog.HelpBtn()->isVisible());
        dialog.Edit1->setText(QStringLiteral("North && south"));
        dialog.accept();
    });
    window->InspectorBar1ItemDblClick(item);
    EXPECT_EQ(shown, QStringLiteral("B"));
    EXPECT_EQ(window->GetPageCaption(1), QStringLiteral("North && south"));
    EXPECT_EQ(window->ChartOfPage(1)->PageLabel(), QStringLiteral("North && south"));
    // The item is renamed in place: the same pointer is still valid here and is used again for the
    // second double click below.
    EXPECT_EQ(item->text(0), QStringLiteral("North & south"));
    EXPECT_TRUE(window->PagesEdited);
    EXPECT_TRUE(window->GetModified());
    // Renaming is no undo item.
    EXPECT_EQ(window->UndoStack()->Count(), 0);

    // Cancel keeps the caption.
    AnswerModalDialog<TEditLabelDialog>("rename dialog", [&](TEditLabelDialog &dialog) {
        // A different text is typed before the rejection, so the check fails if the dialog's text
        // is taken over without regard to how it was closed.
        dialog.Edit1->setText(QStringLiteral("other"));
        dialog.reject();
    });
    window->InspectorBar1ItemDblClick(item);
    EXPECT_EQ(window->GetPageCaption(1), QStringLiteral("North && south"));
}

TEST_F(GraphicsWinTest, PrintingMakesAPagePerChartAndCopy)
{
    TWindowPtr window = MakeWindow();
    window->AddGroup(QStringLiteral("G"), -1, false);
    // The titles share no word, so finding or missing one in the PDF's text tells exactly which
    // chart was printed.
    for (const char *title : {"Alpha north", "Bravo south", "Charlie east"})
        window->AddPage(MakeStubChart(QString::fromLatin1(title)), QString::fromLatin1(title));
    window->ShowPage(1);
    const struct
    {
        const char *name;
        bool current;
        int copies;
        int pages;
        QStringList titles;
    } cases[] = {
        {"all", false, 1, 3, {"Alpha north", "Bravo south", "Charlie east"}},
        {"current page", true, 1, 1, {"Bravo south"}},
        {"current page, two copies", true, 2, 2, {"Bravo south"}},
    };
    // Numbers the output files, so that each case is judged by its own PDF and not by one left
    // from the case before.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf =
            PrintToPdf(*window, QStringLiteral("print%1.pdf").arg(++n), c.current, c.copies);
        EXPECT_TRUE(host.ui().lastPrintRequest().CurrentPageAllowed);
        // True even for the case "all", whose callback sets CurrentPage to false. What is recorded
        // is therefore the request as the window filled it in, with the current page preselected,
        // and not the answer.
        EXPECT_TRUE(host.ui().lastPrintRequest().CurrentPage);
        // The count is charts times copies: 3 x 1 for all pages, 1 x 1 for the current page and 1
        // x 2 for two copies of it.
        EXPECT_EQ(PdfPageCount(pdf), c.pages);
        const QString text = PdfText(pdf);
        for (const QString &title : c.titles)
            EXPECT_TRUE(text.contains(title)) << text.toStdString();
        if (c.current) {
            EXPECT_FALSE(text.contains(QStringLiteral("Alpha"))) << text.toStdString();
        }
        // Checked after each case, because a busy state left on by one print job would carry over
        // to the next.
        EXPECT_FALSE(host.status().Busy());
    }
}

TEST_F(GraphicsWinTest, ExportWritesImagesAtThePageAreasSize)
{
    TWindowPtr window = ThreeGroups();
    Show(*window);
    const QSize area = window->Notebook->size();
    // The name typed always ends in .png, so the cases show that the chosen filter decides both
    // format and suffix: filter 5 turns "rose.png" into rose1.jpg to rose5.jpg.
    const struct
    {
        const char *name;
        int filter;
        const char *format;
        const char *suffix;
    } cases[] = {
        {"PNG filter", 4, "png", ".png"},
        {"JPEG filter, png typed", 5, "jpeg", ".jpg"},
        {"BMP filter", 3, "bmp", ".bmp"},
        {"GIF filter", 6, "gif", ".gif"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each format gets a folder of its own, so no file exists beforehand and no question about
        // replacing can open; nothing here is armed to answer one.
        const QString sub = folder.filePath(QString::fromLatin1(c.format));
        ASSERT_TRUE(QDir().mkpath(sub));
        window->ExportTo(sub + QStringLiteral("/rose.png"), c.filter, true);
        // File numbers start at 1 while page indexes start at 0, so rose1 belongs to page 0 and
        // rose5 to page 4.
        for (int i = 1; i <= 5; ++i) {
            const QString file =
                sub + QStringLiteral("/rose%1%2").arg(i).arg(QString::fromLatin1(c.suffix));
            QImageReader reader(file);
            EXPECT_EQ(reader.format(), QByteArray(c.format)) << file.toStdString();
            EXPECT_EQ(reader.size(), area) << file.toStdString();
        }
        // The export remembers its filter and the all-pages choice in the settings. The defaults
        // given here, 0 and false, differ from the expected values, so a missing key fails the
        // check.
        EXPECT_EQ(settings.store().ReadInteger(SettingsNames::ImportExportSection,
                                               QStringLiteral("ExGraphType"), 0),
                  c.filter);
        EXPECT_TRUE(settings.store().ReadBool(SettingsNames::ImportExportSection,
                                              QStringLiteral("ExGraAllPages"), false));
        EXPECT_FALSE(host.status().Busy());
    }
    // The chart keeps the name it was written under.
    EXPECT_EQ(window->ChartOfPage(0)->FileName(), folder.filePath(QStringLiteral("gif/rose1.gif")));

    // A metafile of a page never shown: its rendering at the page area's size.
    window->ExportTo(folder.filePath(QStringLiteral("meta.emf")), 1, true);
    // Exporting gave the page a display list although it was never on screen. Writing that list
    // again must produce the file's exact bytes; page 2 went to meta3.emf because of the numbering
    // from 1.
    const TDisplayList &list = window->ChartOfPage(2)->List();
    EXPECT_EQ(QSize(list.Width, list.Height), area);
    EXPECT_EQ(TTempFolder::readFile(folder.filePath(QStringLiteral("meta3.emf"))),
              TEmfWriter::Write(list));

    // A target that cannot be written (a folder) is refused before anything.
    const QString target = folder.filePath(QStringLiteral("dir.png"));
    // A folder that bears the chosen name makes the target impossible to write on any platform,
    // without a need to change access rights.
    ASSERT_TRUE(QDir().mkpath(target));
    window->ExportTo(target, 4, false);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, GraphicsWinTexts::CannotWrite);
    // The refusal must not lead to a numbered name beside the target either, so dir1.png has to be
    // absent.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("dir1.png"))));
}

TEST_F(GraphicsWinTest, ReplacingFilesIsAsked)
{
    TWindowPtr window = ThreeGroups();
    Show(*window);
    const QByteArray old("old");
    // The old content is no image, so a file that was replaced can be told from one that was left
    // alone by comparing bytes or by reading its format.
    folder.writeFile(QStringLiteral("g1.png"), old);
    folder.writeFile(QStringLiteral("g3.png"), old);
    const QString chosen = folder.filePath(QStringLiteral("g.png"));

    // No to All at the first existing file: no more questions, new files
    // still written.
    QString question;
    // Armed once for an export of five pages of which two exist already. A second question, for
    // g3.png, would find no answer waiting.
    AnswerModalDialog<TOverwriteAllDialog>("overwrite question", [&](TOverwriteAllDialog &dialog) {
        question = dialog.Label1->text();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirm File Replace"));
        EXPECT_TRUE(dialog.YesAllBtn->isEnabled());
        dialog.NoAllBtn->click();
    });
    window->ExportTo(chosen, 4, true);
    EXPECT_EQ(question,
              QStringLiteral(
                  "The folder %1 already contains a file named g1.png. Do you want to replace it?")
                  .arg(QFileInfo(chosen).absolutePath()));
    EXPECT_EQ(TTempFolder::readFile(folder.filePath(QStringLiteral("g1.png"))), old);
    EXPECT_EQ(TTempFolder::readFile(folder.filePath(QStringLiteral("g3.png"))), old);
    for (const char *written : {"g2.png", "g4.png", "g5.png"})
        EXPECT_EQ(QImageReader(folder.filePath(QString::fromLatin1(written))).format(),
                  QByteArray("png"))
            << written;

    // The current page alone offers Yes, No and Cancel; Cancel writes nothing.
    window->ShowPage(0);
    // Starts as true so that the check below also fails if the question never opens and the
    // callback does not run.
    bool allOffered = true;
    AnswerModalDialog<TOverwriteAllDialog>("overwrite question", [&](TOverwriteAllDialog &dialog) {
        allOffered = dialog.YesAllBtn->isEnabled() || dialog.NoAllBtn->isEnabled();
        dialog.CancelBtn->click();
    });
    // With the current page alone the name is used as typed, without a number, so this export
    // meets the g1.png that is already there.
    window->ExportTo(folder.filePath(QStringLiteral("g1.png")), 4, false);
    EXPECT_FALSE(allOffered);
    EXPECT_EQ(TTempFolder::readFile(folder.filePath(QStringLiteral("g1.png"))), old);
    AnswerModalDialog<TOverwriteAllDialog>(
        "overwrite question", [&](TOverwriteAllDialog &dialog) { dialog.YesBtn->click(); });
    window->ExportTo(folder.filePath(QStringLiteral("g1.png")), 4, false);
    EXPECT_EQ(QImageReader(folder.filePath(QStringLiteral("g1.png"))).format(), QByteArray("png"));
}

// The export dialog starts from the chart's file name and the stored choices.
TEST_F(GraphicsWinTest, SaveAsOffersTheChartsFileType)
{
    TWindowPtr window = ThreeGroups();
    Show(*window);
    window->CurrentChart()->SetFileName(folder.filePath(QStringLiteral("wind.gif")));
    // Stored as true, against the default of false used when reading this key, so that a ticked
    // box in the dialog shows the setting was really read.
    settings.store().WriteBool(SettingsNames::ImportExportSection, QStringLiteral("ExGraAllPages"),
                               true);
    QString title;
    int filterIndex = 0;
    bool allPages = false;
    const QString file = folder.filePath(QStringLiteral("wind.gif"));
    AnswerModalDialog<TSaveDRVFileDialog>("export dialog", [&](TSaveDRVFileDialog &dialog) {
        title = dialog.windowTitle();
        filterIndex = dialog.FilterIndex();
        allPages = dialog.ExportAll();
        // Unticked after its state was noted. An export of all pages would write numbered files,
        // and the plain wind.gif looked for below would not be made.
        dialog.ExportAllBox()->setChecked(false);
        dialog.selectFile(file);
        // QFileDialog declares accept() as protected, while it is public in QDialog. Calling
        // through the base reference gets past that, and the virtual call still runs the file
        // dialog's own version.
        static_cast<QDialog &>(dialog).accept();
    });
    window->SaveAs();
    EXPECT_EQ(title, QStringLiteral("Export graphs"));
    // The filter follows from the suffix of the chart's file name: .gif selects 6, the GIF filter
    // also used in the export test.
    EXPECT_EQ(filterIndex, 6);
    EXPECT_TRUE(allPages);
    EXPECT_EQ(QImageReader(file).format(), QByteArray("gif"));
}

TEST_F(GraphicsWinTest, ClosingAsksOnlyWhenGraphsWouldBeLost)
{
    // The overrides do nothing, because the close query is only tested for whether a desktop is
    // open, which decides the wording of the question.
    struct TOpenDesktop : TDesktopInterface
    {
        void CloseAll() override {}
        void UpdateCaption() override {}
    } desktop;
    // A question is expected only when there are pages and they were edited. Without a desktop the
    // text is CloseUnsaved, with one it is CloseDesktop, and the answer No keeps the window open.
    // A null text means that no question may appear.
    const struct
    {
        const char *name;
        bool pages;
        bool edited;
        bool desktop;
        int answer;
        bool closes;
        const QString *asked;
    } cases[] = {
        {"no change since the desktop was saved", true, false, true, mrNo, true, nullptr},
        {"no pages", false, true, false, mrNo, true, nullptr},
        {"edited, no desktop, Yes", true, true, false, mrYes, true,
         &GraphicsWinTexts::CloseUnsaved},
        {"edited, desktop, No", true, true, true, mrNo, false, &GraphicsWinTexts::CloseDesktop},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.ui().clearMessages();
        // Declared before the window, so the window is destroyed first, while the desktop of this
        // case is still in place.
        TDesktopScope scope(c.desktop ? &desktop : nullptr);
        TWindowPtr window = c.pages ? ThreeGroups() : MakeWindow();
        window->SetModified(false);
        window->PagesEdited = c.edited;
        // Queued only where a question is due; an unused answer would otherwise wait for a later
        // case.
        if (c.asked)
            host.ui().queueAnswer(c.answer);
        EXPECT_EQ(window->FormCloseQuery(), c.closes);
        // An ASSERT, since the lines below read the first message and need it to exist.
        ASSERT_EQ(host.ui().messages().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(host.ui().messages()[0].text, *c.asked);
            EXPECT_EQ(host.ui().messages()[0].iniKey, QStringLiteral("CloseWinWarn"));
        }
        // The navigator's width is kept whatever the answer.
        EXPECT_EQ(settings.store().ReadInteger(SettingsNames::WindowsInfoSection,
                                               QStringLiteral("GraphWindow_PanelWidth"), -5),
                  std::max(1, window->InspectorBar1->width()));
    }
}

TEST_F(GraphicsWinTest, DesktopStateComesBackAsItWasSaved)
{
    TWindowPtr window = ThreeGroups();
    window->SetPageCaption(2, QStringLiteral("Wind && rain"));
    window->ShowPage(3);
    // Set by hand so that the check after saving has something to see: writing the desktop block
    // must leave the window unmodified.
    window->PagesEdited = true;
    const QByteArray saved = DesktopBlock(*window);
    EXPECT_FALSE(window->GetModified());

    TWindowPtr again = MakeWindow();
    QByteArray bytes = saved;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    again->LoadFromDesktop(buffer, 7);
    EXPECT_TRUE(buffer.atEnd());
    // The first window still exists, yet the global pointer now names the one that was restored.
    EXPECT_EQ(GraphicsWin, again.get());
    EXPECT_EQ(NavigatorText(*again), QStringLiteral("G1[A B] G2[Wind & rain] G3[D E]"));
    EXPECT_EQ(again->ActivePageIndex(), 3);
    EXPECT_EQ(again->ActiveView()->Chart(), again->ChartOfPage(3));
    EXPECT_FALSE(again->GetModified());
    // Saving the restored window must give the same bytes. This also covers stored values that the
    // checks above do not look at one by one.
    EXPECT_EQ(DesktopBlock(*again), saved);
    // Shown only after loading, so the render counts reveal whether restoring itself rendered
    // charts: page 3 alone may have a count above 0.
    Show(*again);
    for (int i = 0; i < again->PageCount(); ++i)
        EXPECT_EQ(again->ChartOfPage(i)->RenderCount() > 0, i == 3) << i;

    // A damaged block is refused as corrupt.
    QByteArray damaged = saved.left(saved.size() - 20);
    QBuffer cut(&damaged);
    cut.open(QIODevice::ReadOnly);
    TWindowPtr third = MakeWindow();
    // The check also accepts exceptions derived from EVexError, so it does not depend on which
    // part of the reading notices the end.
    EXPECT_THROW(third->LoadFromDesktop(cut, 7), EVexError);
}

// A desktop restores its windows with the MDI area's updates off; the
// navigator paints again once the area's are back on.
TEST_F(GraphicsWinTest, NavigatorPaintsAgainAfterARestoreUnderAFrozenContainer)
{
    const QByteArray saved = DesktopBlock(*ThreeGroups());
    QWidget container;
    container.resize(800, 600);
    container.show();
    // Turning updates off for a parent turns them off for its children too, so a window placed
    // inside starts frozen without having asked for it.
    container.setUpdatesEnabled(false);
    TWindowPtr window = MakeWindow();
    window->setParent(&container);
    window->show();
    QByteArray bytes = saved;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    window->LoadFromDesktop(buffer, 7);
    // A page added while everything is still frozen joins the last restored group, which shows
    // that the navigator's content keeps up even when it cannot paint.
    window->AddPage(MakeStubChart(QStringLiteral("F")), QStringLiteral("F"));
    container.setUpdatesEnabled(true);
    QApplication::processEvents();
    EXPECT_EQ(NavigatorText(*window), QStringLiteral("G1[A B] G2[C] G3[D E F]"));
    // Turning the parent's updates on again does not reach a child that had its own switched off
    // explicitly. These two checks therefore fail if the navigator or its viewport was left that
    // way during the restore.
    EXPECT_TRUE(window->InspectorBar1->updatesEnabled());
    EXPECT_TRUE(window->InspectorBar1->viewport()->updatesEnabled());
    // Takes the window out of the container, which as its Qt parent would also own it, so that the
    // smart pointer is again the one owner.
    window->setParent(nullptr);
}

// A picture of the window with two groups and the navigator's menu open,
// under VEX_TEST_OUTPUT_DIR/graphswin for a person to look at.
TEST_F(GraphicsWinTest, WindowWithTwoGroupsAndItsMenu)
{
    TWindowPtr window = MakeWindow();
    window->resize(700, 460);
    window->AddGroup(QStringLiteral("Rose diagrams - 10:15:00"), -1, false);
    for (const char *title : {"Wind speed", "Wind direction"})
        window->AddPage(MakeStubChart(QString::fromLatin1(title)), QString::fromLatin1(title));
    window->AddGroup(QStringLiteral("Scatterplots - 10:16:30"), -1, false);
    window->AddPage(MakeStubChart(QStringLiteral("Speed & direction")),
                    QStringLiteral("Speed && direction"));
    window->ShowPage(1);
    Show(*window);
    QTreeWidgetItem *item = window->InspectorBar1->topLevelItem(0)->child(1);
    // visualItemRect() answers in the viewport's coordinates, so the point is later mapped to the
    // screen through the viewport and not through the tree widget, whose frame would shift it.
    const QPoint at = window->InspectorBar1->visualItemRect(item).center();
    window->InspectorBar1ItemRightClick(item->parent(), item);
    window->ItemAdvPopupMenuPopup();
    // popup() returns at once, unlike exec(), so the test can go on and take the picture while the
    // menu is open.
    window->ItemAdvPopupMenu->popup(window->InspectorBar1->viewport()->mapToGlobal(at));
    QApplication::processEvents();
    ASSERT_TRUE(window->ItemAdvPopupMenu->isVisible());

    // Grabbing the window does not include the menu, which is a top-level window of its own. The
    // menu is grabbed separately and painted in at its position relative to the window.
    QImage picture = window->grab().toImage();
    {
        // The inner block ends the painter before the picture is used further; an image should not
        // be saved while a painter is still active on it.
        QPainter painter(&picture);
        const QPoint menuAt = window->mapFromGlobal(window->ItemAdvPopupMenu->pos());
        painter.drawImage(menuAt, window->ItemAdvPopupMenu->grab().toImage());
    }
    window->ItemAdvPopupMenu->hide();
    ASSERT_FALSE(picture.isNull());
    const QString dir = qEnvironmentVariable("VEX_TEST_OUTPUT_DIR");
    // Files are written only when the variable is set. The checks on the menu, the picture and the
    // navigator's text run in either case.
    if (!dir.isEmpty()) {
        QDir().mkpath(dir + QStringLiteral("/graphswin"));
        picture.save(dir + QStringLiteral("/graphswin/graphs-window-menu.png"));
        // The pages as the export and the printer make them, to look at
        // beside it (those of an earlier run removed, so that no question
        // about replacing them is asked).
        for (int i = 1; i <= window->PageCount(); ++i)
            QFile::remove(dir + QStringLiteral("/graphswin/graphs-page%1.png").arg(i));
        window->ExportTo(dir + QStringLiteral("/graphswin/graphs-page.png"), 4, true);
        const QString pdf = PrintToPdf(*window, QStringLiteral("graphs.pdf"), false, 1);
        const QString kept = dir + QStringLiteral("/graphswin/graphs-print.pdf");
        // QFile::copy() does not overwrite, so an older file has to go first. The copy is needed
        // because the PDF was printed into the test's temporary folder.
        QFile::remove(kept);
        QFile::copy(pdf, kept);
    }
    EXPECT_EQ(
        NavigatorText(*window),
        QStringLiteral(
            "Rose diagrams - 10:15:00[Wind speed Wind direction] Scatterplots - 10:16:30[Speed & "
            "direction]"));
}

// With the program's own saved graphs (the chart class table): scatter
// charts survive the desktop and the undo file as the class they were.
TEST(GraphicsWinSavedGraphsTest, ChartsKeepTheirClassThroughDesktopAndUndo)
{
    // No stub codec is installed here, so the charts pass through the program's own saving and
    // loading. For the same reason the test does not use the fixture.
    TScopedAppSettings settings;
    TScriptedHost host;
    TWindowPtr window(TDRVForm::Create<TGraphicsWin>(nullptr, QString()));
    window->AddGroup(QStringLiteral("Scatterplots"), -1, false);
    auto scatter = std::make_unique<TVexScatterChart>();
    scatter->SetTitle(QStringLiteral("Speed against direction"));
    scatter->SetXCycle(360);
    scatter->SetData(TDRVDynArrayDouble{10, 20, 30}, TDRVDynArrayDouble{1, 2, 3},
                     TDRVDynArrayDouble{}, TDRVDynArrayInt{0, 0, 0}, nullptr, 3, 1);
    window->AddPage(std::move(scatter), QStringLiteral("Speed"));
    window->AddGroup(QStringLiteral("Q-Q plots"), -1, false);
    window->AddPage(std::make_unique<TDRVUniformChart>(), QStringLiteral("Uniform"));
    // The captions stay the same, but in the page model a caption set this way also becomes the
    // chart's page label, which these charts, unlike the stubs, were not given when they were
    // made.
    window->SetPageCaption(0, QStringLiteral("Speed"));
    window->SetPageCaption(1, QStringLiteral("Uniform"));

    const QByteArray saved = DesktopBlockOf(*window);
    TWindowPtr again(TDRVForm::Create<TGraphicsWin>(nullptr, QString()));
    QByteArray bytes = saved;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    again->LoadFromDesktop(buffer, 7);
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_EQ(DesktopBlockOf(*again), saved);
    // The cast gives null for a chart of any other class, so a chart that came back as a plain
    // base chart is caught. The cycle of 360 then shows that the scatter chart's own data were
    // read too.
    auto *restored = qobject_cast<TVexScatterChart *>(again->ChartOfPage(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->XCycle(), 360);
    EXPECT_EQ(restored->Title(), QStringLiteral("Speed against direction"));
    EXPECT_NE(qobject_cast<TDRVUniformChart *>(again->ChartOfPage(1)), nullptr);

    // Deleting the scatter page and undoing it: the same class comes back.
    again->DeletePage(0);
    // The group "Scatterplots" had only this page and goes with it. The undo below therefore has
    // to rebuild the group in front of "Q-Q plots" as well as the chart.
    EXPECT_EQ(again->PageCount(), 1);
    again->UndoStack()->Undo(1);
    ASSERT_NE(qobject_cast<TVexScatterChart *>(again->ChartOfPage(0)), nullptr);
    EXPECT_EQ(again->GetPageCaption(0), QStringLiteral("Speed"));
    EXPECT_EQ(NavigatorText(*again), QStringLiteral("Scatterplots[Speed] Q-Q plots[Uniform]"));
}

TEST_F(GraphicsWinTest, DeletingAPageShowsThePageBefore)
{
    // The page shown is the one before the deleted page, and never below 0: deleting 5 shows 4,
    // deleting 1 shows 0, and deleting 0 shows the page that moves into its place. Page 6 is
    // active beforehand, so the result follows from the deleted index and not from the active one.
    const struct
    {
        int deleted;
        int shown;
    } cases[] = {{0, 0}, {1, 0}, {5, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deleted);
        TWindowPtr window = MakeWindow();
        for (int i = 0; i < 7; ++i)
            window->AddPage(MakeStubChart(QString::number(i)), QString::number(i));
        window->DeletePage(c.deleted);
        EXPECT_EQ(window->ActivePageIndex(), c.shown);
        EXPECT_EQ(window->Notebook->currentIndex(), c.shown);
        EXPECT_EQ(window->ActiveView()->Chart(), window->ChartOfPage(c.shown));
        EXPECT_TRUE(window->FindPageItem(window->PageSheet(c.shown))->isSelected());
    }
}

TEST_F(GraphicsWinTest, OldDesktopsRestoreIntoOneGroup)
{
    // The window's own block, as an empty window writes it before its
    // 12 bytes of pages (no pages, no groups, active page -1).
    TWindowPtr empty = MakeWindow();
    const QByteArray emptyBlock = DesktopBlock(*empty);
    // Makes sure that the block really ends in the empty page state before its last 12 bytes are
    // cut off; otherwise the old pages would be joined on at the wrong place.
    ASSERT_TRUE(emptyBlock.endsWith(QByteArray::fromHex("0000000000000000ffffffff")));
    // tests/oracle/graphs_window_state.py, case version3.
    QByteArray bytes =
        emptyBlock.left(emptyBlock.size() - 12) +
        QByteArray::fromHex(
            "020000000f000000545374756247726170684368617274010000004e050000004e6f7274"
            "6800000000050000004e6f7274680f000000545374756247726170684368617274010000"
            "005305000000536f7574680000000005000000536f75746801000000");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TWindowPtr window = MakeWindow();
    // The version given here makes the reader expect pages without group data. The window's own
    // part in front of them is unchanged.
    window->LoadFromDesktop(buffer, 3);
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_EQ(NavigatorText(*window), QStringLiteral("Graphs[North South]"));
    EXPECT_EQ(window->ActivePageIndex(), 1);
}

TEST_F(GraphicsWinTest, F1OpensTheWindowsHelpPage)
{
    TWindowPtr window = ThreeGroups();
    // The help page has to exist in the chosen folder under the name of its number, and its
    // content does not matter because nothing displays it.
    folder.writeFile(QStringLiteral("65002.html"), QByteArray("<html></html>"));
    QString opened;
    HelpService().SetHelpFolder(folder.path());
    // Takes the place of the real opener, so the address is recorded and no browser starts.
    HelpService().SetOpener([&](const QUrl &url) {
        opened = url.toLocalFile();
        return true;
    });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    window->FormKeyDown(&f1);
    // The help service is shared by the whole program and its opener refers to a local variable of
    // this test, so it is removed before that variable goes out of scope.
    HelpService().SetOpener({});
    HelpService().SetHelpFolder(QString());
    EXPECT_TRUE(f1.isAccepted());
    EXPECT_EQ(QFileInfo(opened).fileName(), QStringLiteral("65002.html"));
}

// A stored navigator width that is no number, empty, negative or wider than
// any screen leaves the navigator at its own width instead of stopping the
// window's show.
TEST_F(GraphicsWinTest, DamagedPanelWidthGivesTheNavigatorItsOwnWidth)
{
    const QString key = QStringLiteral("GraphWindow_PanelWidth");
    // With no stored width the window shows the navigator at its own width, which gives the sizes
    // that the damaged values are compared with.
    settings.store().DeleteKey(SettingsNames::WindowsInfoSection, key);
    TWindowPtr plain = MakeWindow();
    plain->FormShow();
    const QList<int> ownSizes = plain->AdvSplitter1->sizes();
    for (const char *value : {"wide", "", "-5", "2000000000"}) {
        SCOPED_TRACE(value);
        // Written as text, since some of these values are no numbers. A new window is made for
        // each value so that no splitter sizes carry over from the one before.
        settings.store().WriteString(SettingsNames::WindowsInfoSection, key, QLatin1String(value));
        TWindowPtr window = MakeWindow();
        EXPECT_NO_THROW(window->FormShow());
        EXPECT_EQ(window->AdvSplitter1->sizes(), ownSizes);
    }
}
