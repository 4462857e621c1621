#include "frame/VexFrame.h"

#include "DataSetTestSupport.h"
#include "ModalAnswer.h"
#include "basic/VexBasicStats.h"
#include "dialogs/CorrDialog.h"
#include "dialogs/DistGrDialog.h"
#include "dialogs/Hist2Dialog.h"
#include "dialogs/HistDialog.h"
#include "dialogs/PairTestDialog.h"
#include "dialogs/RawDialog.h"
#include "dialogs/Scatter2Dialog.h"
#include "dialogs/SecondStatsDialog.h"
#include "dialogs/StatDialog.h"
#include "dialogs/TwoVarVectDialog.h"
#include "dispatch/DispatchScope.h"
#include "dispatch/DispatchSupport.h"
#include "editing/GraphEditor.h"
#include "graphs/GraphPages.h"
#include "graphs/GraphicsWin.h"
#include "view/ChartView.h"
#include "dialogs/RadioGroup.h"
#include "grid/DRVSpreadDLL.h"
#include "interaction/StatusCtrls.h"
#include "status/StatusWindow.h"
#include "editor/DataEditor.h"
#include "interaction/UndoStack.h"
#include "results/ResultsWin.h"
#include "variables/VexCircular.h"
#include "variables/VexGroup.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QRadioButton>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

// The fixture: twelve cases of two angle variables, a linear one, a site
// with three cases missing, and a frequency. tests/oracle/dispatch_subgroups.R
// holds the same values.
const double Dir[] = {10, 20, 30, 350, 40, 5, 15, 60, 25, 45, 355, 35};
const double Dir2[] = {200, 210, 190, 170, 220, 185, 195, 240, 230, 205, 175, 215};
const double Speed[] = {1.0, 2.0, 3.0, 4.0, 2.5, 1.5, 3.5, 5.0, 2.2, 4.4, 1.1, 3.3};
const char *const Site[] = {"x", "x", "y", "y", "x", "", "", "y", "x", "y", "", "y"};
const double Count[] = {1, 2, 1, 3, 1, 2.5, 1, 0, 1, 2, 0.5, 1};
constexpr int N = 12;
// Variable positions.
constexpr int DirIndex = 1, Dir2Index = 2, SpeedIndex = 3, SiteIndex = 4, CountIndex = 5;

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString OutputDir()
{
    const QString dir = QStringLiteral(VEX_TEST_OUTPUT_DIR "/dispatch");
    QDir().mkpath(dir);
    return dir;
}

// Every cell text of the results window's active page.
QString PageText()
{
    if (!ResultsWin || !ResultsWin->GetActiveSheet())
        return {};
    TDRVSpreadDLL *sheet = ResultsWin->GetActiveSheet();
    QString text;
    for (int r = 1; r <= sheet->GetMaxRows(); ++r) {
        for (int c = 1; c <= sheet->GetMaxCols(); ++c)
            text += sheet->GetValue(c, r) + QLatin1Char('\t');
        text += QLatin1Char('\n');
    }
    return text;
}

// The dialog's choices on the "Select" page: the named variables checked,
// subgrouping by Site, and optionally frequency mode with Count.
struct TSelect
{
    std::vector<int> Variables;
    bool Subgroups = true;
    bool Frequency = false;
};

void Choose(TBaseNewSelDialog &Dialog, const TSelect &Select)
{
    TVarSelectionModel &m = Dialog.Model();
    if (Select.Frequency) {
        m.SetSelType(TVarSelectionModel::FrequencyIndex);
        const int f = m.FreqSelect().IndexOfVariable(CountIndex);
        ASSERT_GE(f, 0);
        m.SetFreqChecked(f, true);
    }
    for (int i = 0; i < m.VarSelect().Count(); ++i)
        m.SetVarChecked(i, false);
    for (const int v : Select.Variables) {
        const int i = m.VarSelect().IndexOfVariable(v);
        ASSERT_GE(i, 0) << "variable " << v;
        m.SetVarChecked(i, true);
    }
    m.SetGrouping(Select.Subgroups);
    if (Select.Subgroups) {
        const auto &groups = m.GroupVarItems();
        for (int g = 0; g < int(groups.size()); ++g)
            if (groups[std::size_t(g)].VarIndex == SiteIndex)
                m.SetGroupVarIndex(g);
    }
}

// Answers the command's dialog with Select and Extra, then OK.
template <typename TDialog>
void Answer(const TSelect &Select, std::function<void(TDialog &)> Extra = {})
{
    AnswerModalDialog<TDialog>(TDialog::staticMetaObject.className(), [Select, Extra](TDialog &Dialog) {
        // The dialog's own choices first: some of them refill the variable list.
        if (Extra)
            Extra(Dialog);
        Choose(Dialog, Select);
        Dialog.done(QDialog::Accepted);
    });
}

// Answer, for a command that runs the event loop before its dialog shows (as
// the data editor's end of editing does): the answer waits for the dialog, a
// few seconds at most.
template <typename TDialog>
void AnswerOnceShown(const TSelect &Select, int Tries = 500)
{
    QTimer::singleShot(10, qApp, [Select, Tries] {
        if (Tries > 0 && !qobject_cast<TDialog *>(QApplication::activeModalWidget())) {
            AnswerOnceShown<TDialog>(Select, Tries - 1);
            return;
        }
        Answer<TDialog>(Select);
    });
}

class DispatchCommandsTest : public ::testing::Test
{
protected:
    DispatchCommandsTest()
    {
        services.Formats = &formats;
        services.Clock = &clock;
        frame.FormShowOnFirstShow = false;
        frame.resize(1200, 900);
        auto *ds = new TVex2Dat();
        ds->SetVariableServices(&services);
        ds->SetFileName(QStringLiteral("/tmp/fixture.vex"));
        TVexVariable *dir = ds->AddVariable(vtAngles, QStringLiteral("Dir"), -1, N);
        TVexVariable *dir2 = ds->AddVariable(vtAngles, QStringLiteral("Dir2"), -1, N);
        TVexVariable *speed = ds->AddVariable(vtLinear, QStringLiteral("Speed"), -1, N);
        TVexVariable *site = ds->AddVariable(vtSubgroup, QStringLiteral("Site"), -1, N);
        TVexVariable *count = ds->AddVariable(vtLinear, QStringLiteral("Count"), -1, N);
        for (int i = 0; i < N; ++i) {
            dir->SetAsFloat(i + 1, Dir[i]);
            dir2->SetAsFloat(i + 1, Dir2[i]);
            speed->SetAsFloat(i + 1, Speed[i]);
            count->SetAsFloat(i + 1, Count[i]);
            if (*Site[i])
                site->SetAsString(i + 1, QString::fromLatin1(Site[i]));
            else
                site->SetMissing(i + 1);
        }
        CurrentDataSet = ds;
    }

    ~DispatchCommandsTest() override
    {
        settle();
    }

    TVex2Dat &Data() { return *CurrentDataSet; }

    void SaveWindow(QWidget *Window, const QString &Name)
    {
        ASSERT_NE(Window, nullptr);
        Window->resize(1000, 760);
        settle();
        EXPECT_TRUE(Window->grab().save(OutputDir() + QLatin1Char('/') + Name + QStringLiteral(".png")));
    }

    // Replaces the fixture's data set by LargeCases cases of two angle
    // variables and a linear one.
    void UseLargeSample()
    {
        auto *ds = new TVex2Dat();
        ds->SetVariableServices(&services);
        ds->SetFileName(QStringLiteral("/tmp/large.vex"));
        TVexVariable *heading = ds->AddVariable(vtAngles, QStringLiteral("Heading"), -1, LargeCases);
        TVexVariable *distance = ds->AddVariable(vtLinear, QStringLiteral("Distance"), -1, LargeCases);
        TVexVariable *bearing = ds->AddVariable(vtAngles, QStringLiteral("Bearing"), -1, LargeCases);
        for (int i = 1; i <= LargeCases; ++i) {
            // Headings within 0-90 degrees: a concentration for the von Mises plot.
            heading->SetAsFloat(i, std::fmod(i * 7.3, 90.0));
            distance->SetAsFloat(i, i % 97);
            bearing->SetAsFloat(i, std::fmod(i * 11.9, 360.0));
        }
        delete CurrentDataSet;
        CurrentDataSet = ds;
    }

    // Runs Command with Esc, then Yes to "Cancel current operation?", at the
    // first look at the progress at which At holds; answers whether it came.
    bool RunCancelled(const std::function<void()> &Command, const std::function<bool()> &At)
    {
        bool asked = false;
        host.ui().onProcessEvents = [&] {
            if (asked || !At())
                return;
            asked = true;
            host.ui().queueAnswer(mrYes);
            StatusCtrls->AskAbort();
        };
        Command();
        host.ui().onProcessEvents = nullptr;
        settle();
        return asked;
    }

    // The large sample: the von Mises quantiles look at the progress every
    // 65,536 points, circular-linear marks and scatter points every 32,768.
    static constexpr int LargeCases = 70000;
    static constexpr int HeadingIndex = 1, BearingIndex = 3;

    TScriptedHost host;
    TScopedAppSettings settings;
    FormatSettings formats = PinnedFormats::English();
    TFixedClock clock{45728.5};
    TVariableServices services;
    TVexFrame frame;
    TNotificationLog log;
};

int ResultPages()
{
    return ResultsWin ? ResultsWin->PageCount() : 0;
}

int GraphPages()
{
    return GraphicsWin ? GraphicsWin->PageCount() : 0;
}

// What a cancelled analysis must leave as it found it: whether the results
// window is open, its pages, the active page and the modified state.
std::string ResultsWindowState()
{
    if (!ResultsWin)
        return "no results window";
    QStringList pages;
    for (int i = 0; i < ResultsWin->PageCount(); ++i)
        pages << ResultsWin->GetPageCaption(i);
    return QStringLiteral("[%1] active %2, modified %3")
        .arg(pages.join(QLatin1Char(';')))
        .arg(ResultsWin->GetActivePage())
        .arg(ResultsWin->GetModified())
        .toStdString();
}

// What a cancelled graph command must leave as it found it: whether the
// graphs window is open, its groups and pages, the active page, the
// navigator's selection, the undo stack and the modified state.
std::string GraphsWindowState()
{
    if (!GraphicsWin)
        return "no graphs window";
    TGraphPages &pages = GraphicsWin->Pages();
    QString state;
    for (int g = 0, page = 0; g < pages.GroupCount(); ++g) {
        QStringList items;
        for (int i = 0; i < pages.ItemCount(g); ++i, ++page)
            items << pages.PageCaption(page);
        state += pages.GroupCaption(g) + QLatin1Char('[') + items.join(QLatin1Char(';')) + QStringLiteral("] ");
    }
    QStringList selected;
    for (const QTreeWidgetItem *item : GraphicsWin->InspectorBar1->selectedItems())
        selected << item->text(0);
    state += QStringLiteral("active %1, selected {%2}, undo items %3, modified %4")
                 .arg(pages.ActivePageIndex())
                 .arg(selected.join(QLatin1Char(';')))
                 .arg(GraphicsWin->UndoStack()->Count())
                 .arg(GraphicsWin->GetModified());
    return state.toStdString();
}

} // namespace

// Each command from its own dialog to its page, on the fixture with
// subgroups (the missing site included); the pages are written as pictures.
TEST_F(DispatchCommandsTest, EveryCommandReachesItsPageFromItsDialog)
{
    struct TCommand
    {
        const char *Name;
        std::function<void()> Run;
        bool Graph;
        int Pages; // pages added
    };
    const TSelect both{{DirIndex, Dir2Index}};
    const TCommand commands[] = {
        {"stats",
         [&] {
             Answer<TStatDialog>(both);
             frame.AnalysesStatsExecute();
         },
         false, 1},
        {"stats-frequency",
         [&] {
             Answer<TStatDialog>({{DirIndex}, true, true});
             frame.AnalysesStatsExecute();
         },
         false, 1},
        {"pairwise-f",
         [&] {
             Answer<TPairTestDialog>(both);
             frame.AnalysesPairtestsExecute();
         },
         false, 1},
        {"multisample-mww",
         [&] {
             Answer<TPairTestDialog>(both, [](TPairTestDialog &d) {
                 d.MWWTest->click();
                 d.TestType->SetItemIndex(1);
             });
             frame.AnalysesPairtestsExecute();
         },
         false, 1},
        {"correlation-circcirc",
         [&] {
             Answer<TCorrDialog>(both);
             frame.AnalyCorrExecute();
         },
         false, 1},
        {"correlation-circlin",
         [&] {
             Answer<TCorrDialog>({{DirIndex, Dir2Index, SpeedIndex}},
                                 [](TCorrDialog &d) { d.CircLinCorrel->click(); });
             frame.AnalyCorrExecute();
         },
         false, 1},
        {"second-order",
         [&] {
             Answer<TSecondStatsDialog>({{DirIndex, Dir2Index}, false});
             frame.ActAnaly2ndExecute();
         },
         false, 1},
        {"histograms",
         [&] {
             Answer<THistDialog>(both);
             frame.GraphHistogramsExecute();
         },
         true, 2 * 3},
        {"histograms-stacked",
         [&] {
             Answer<THistDialog>(both, [](THistDialog &d) { d.StackCirc->click(); });
             frame.GraphHistogramsExecute();
         },
         true, 2},
        {"two-var-histograms",
         [&] {
             Answer<THist2Dialog>({{DirIndex}});
             frame.GraphHisto2Execute();
         },
         true, 3},
        {"circ-lin",
         [&] {
             Answer<TTwoVarVectDialog>({{DirIndex}});
             frame.Graph2VectExecute();
         },
         true, 3},
        {"raw-data",
         [&] {
             Answer<TRawDialog>({{DirIndex}});
             frame.GraphRawExecute();
         },
         true, 3},
        {"distribution",
         [&] {
             Answer<TDistGrDialog>({{DirIndex}, false});
             frame.GraphDistributionExecute();
         },
         true, 1},
        {"two-sample-scatter",
         [&] {
             Answer<TScatter2Dialog>(both);
             frame.Graph2SampExecute();
         },
         true, 3},
        {"two-sample-qq",
         [&] {
             Answer<TScatter2Dialog>({{DirIndex, Dir2Index}, false},
                                     [](TScatter2Dialog &d) { d.GraphType->SetItemIndex(1); });
             frame.Graph2SampExecute();
         },
         true, 1},
    };
    for (const TCommand &command : commands) {
        SCOPED_TRACE(command.Name);
        const int before = command.Graph ? GraphPages() : ResultPages();
        log.Entries.clear();
        command.Run();
        settle();
        const int after = command.Graph ? GraphPages() : ResultPages();
        EXPECT_EQ(after - before, command.Pages);
        EXPECT_EQ(CurrentDataSet->GetVariableCount(), 5);
        EXPECT_FALSE(StatusCtrls->Busy());
        EXPECT_TRUE(log.Entries.contains(QStringLiteral("DATACHANGED(0)"))) << log.Entries.join(u' ').toStdString();
        SaveWindow(command.Graph ? static_cast<QWidget *>(GraphicsWin) : static_cast<QWidget *>(ResultsWin),
                   QString::fromLatin1(command.Name));
    }
    EXPECT_TRUE(host.ui().messages().isEmpty()) << host.ui().messageTexts().join(u'|').toStdString();
}

// Edit Graph opens the current graph's own dialog, and its OK becomes one
// undo item of the graphs window.
TEST_F(DispatchCommandsTest, EditGraphOpensTheCurrentGraphsDialog)
{
    Answer<THistDialog>(TSelect{{DirIndex}});
    frame.GraphHistogramsExecute();
    settle();
    ASSERT_NE(GraphicsWin, nullptr);
    ASSERT_NE(GraphicsWin->CurrentChart(), nullptr);
    const int pages = GraphPages();
    const std::type_info *shown = nullptr;
    SetGraphDialogExec([&](TBaseNewGrDialog &Dialog) {
        shown = &typeid(Dialog);
        return int(QDialog::Accepted);
    });
    frame.GraphEditExecute();
    SetGraphDialogExec({});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, typeid(THistDialog));
    EXPECT_EQ(GraphicsWin->UndoStack()->Count(), 1);
    EXPECT_EQ(GraphPages(), pages);
}

// The numbers the engine makes of the fixture's subgroups (as the commands
// make the samples) and the page's text, against R.
TEST_F(DispatchCommandsTest, SubgroupSamplesAgreeWithR)
{
    // Rscript dispatch_subgroups.R (R 4.2.2, circular 0.4.95): tests/oracle/dispatch_subgroups.txt
    struct TExpected { const char *Label; int N; double Mean; double Rho; double RayleighP; };
    const TExpected expected[] = {
        {"x", 4, 23.7289261530795, 0.982253285070381, 0.00934659388367902},
        {"y", 5, 32.5323691841619, 0.919736270829216, 0.00645995879934136},
        {"missing", 3, 5, 0.989871835341472, 0.0368734033338097},
    };
    Data().SetSubgroupVariable(Data().GetVariable(SiteIndex), dsNone);
    const TVexTempGroup *group = Data().GetSubgrouping();
    ASSERT_NE(group, nullptr);
    const auto items = ResolveItems(Data(), {DirIndex});
    const auto plan = PlanBasicStats(items, ShapeOf(Data()), true);
    ASSERT_EQ(plan.size(), 3u);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(expected[i].Label);
        const TStatOptions options;
        const TItemSource source{Data().GetVariable(DirIndex), group};
        const auto sample = MakeSample(source, group, plan[i], &options);
        EXPECT_EQ(sample->GetCount(), expected[i].N);
        EXPECT_NEAR(sample->MeanAngle(), expected[i].Mean, 1e-9);
        EXPECT_NEAR(sample->R(), expected[i].Rho, 1e-12);
        // The engine's Rayleigh p follows Zar's eq. 27.4 as circular does.
        EXPECT_NEAR(sample->RayleighP(), expected[i].RayleighP, 1e-6);
    }
    // The page written by the command shows the same means (3 decimals).
    Answer<TStatDialog>({{DirIndex}});
    frame.AnalysesStatsExecute();
    const QString page = PageText();
    // The page rounds to 3 decimals and drops trailing zeros.
    for (const QString &row : {QStringLiteral("Subgroup\tx\ty\tNo group\t"),
                              QStringLiteral("Mean Vector (\u00B5)\t23.729\u00B0\t32.532\u00B0\t5\u00B0\t"),
                              QStringLiteral("Length of Mean Vector (r)\t0.982\t0.92\t0.99\t"),
                              QStringLiteral("Rayleigh Test (p)\t0.009\t0.006\t0.037\t")})
        EXPECT_TRUE(page.contains(row)) << row.toStdString() << "\n" << page.toStdString();
}

// Every pair of the fixture's subgroups (3 to 5 angles each) gets its
// Mardia-Watson-Wheeler W and exact p; none shows "*****".
TEST_F(DispatchCommandsTest, PairwiseMardiaWatsonWheelerOfSmallSubgroupsIsComputed)
{
    Answer<TPairTestDialog>({{DirIndex, Dir2Index}}, [](TPairTestDialog &d) {
        d.MWWTest->click();
        d.TestType->SetItemIndex(0);
    });
    frame.AnalysesPairtestsExecute();
    const QString page = PageText();
    EXPECT_FALSE(page.contains(QStringLiteral("*****"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Can't calculate"))) << page.toStdString();
    // Rscript mww_small_samples.R (R 4.2.2, circular 0.4.95): Dir-x & Dir-y W 2.38743328019953
    // (watson.wheeler.test W times 9/8), exact p 0.428571428571429
    EXPECT_TRUE(page.contains(QStringLiteral("Dir-x & Dir-y (4 & 5)\t2.387\t0.429\t"))) << page.toStdString();
    // Rscript mww_small_samples.R (R 4.2.2, circular 0.4.95): Dir-No group & Dir2-No group W
    // 5.33333333333333 (watson.wheeler.test W times 6/5), exact p 0.3
    EXPECT_TRUE(page.contains(QStringLiteral("Dir-No group & Dir2-No group (3 & 3)\t5.333\t0.3\t")))
        << page.toStdString();
}

// Frequency mode: the same statistics as R's hand-expanded sample (rounding half to even).
TEST_F(DispatchCommandsTest, FrequencyModePageMatchesTheExpandedSample)
{
    // Rscript dispatch_subgroups.R: freq_x n=5 mean=22.9726532693534; freq_missing n=3 mean=8.32956305530232
    Answer<TStatDialog>({{DirIndex}, true, true});
    frame.AnalysesStatsExecute();
    const QString page = PageText();
    EXPECT_TRUE(page.contains(QStringLiteral("Number of Observations\t5\t7\t3\t"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("\t22.973\u00B0\t"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("\t8.33\u00B0\t"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Count")));
}

TEST_F(DispatchCommandsTest, FilteredCopyIsRebuiltOnlyAfterAChange)
{
    TVexVariable *keep = Data().AddVariable(vtLinear, QStringLiteral("Keep"), -1, N);
    for (int i = 1; i <= N; ++i)
        keep->SetAsFloat(i, i <= 8 ? 1 : 0);
    keep->SetFilterOp(foGreater); // keeps the cases above 0
    Data().SetFilterVarIndex(6);
    Data().SetFilterActive(true);
    Data().SetFilterCopyDirty(true);
    TVex2Dat *unfiltered = CurrentDataSet;

    Answer<TStatDialog>({{DirIndex}, false});
    frame.AnalysesStatsExecute();
    EXPECT_EQ(CurrentDataSet, unfiltered);
    EXPECT_FALSE(unfiltered->GetFilterCopyDirty());
    EXPECT_EQ(FilteredDataSet()->GetCaseCount(), 8);
    // A mark on the copy survives the next command: nothing changed, no rebuild.
    FilteredDataSet()->SetTitle(QStringLiteral("kept"));
    Answer<TStatDialog>({{DirIndex}, false});
    frame.AnalysesStatsExecute();
    EXPECT_EQ(FilteredDataSet()->GetTitle(), QStringLiteral("kept"));
    // After a change the copy is made again.
    unfiltered->SetFilterCopyDirty(true);
    Answer<TStatDialog>({{DirIndex}, false});
    frame.AnalysesStatsExecute();
    EXPECT_NE(FilteredDataSet()->GetTitle(), QStringLiteral("kept"));
    EXPECT_EQ(CurrentDataSet, unfiltered);
}

TEST_F(DispatchCommandsTest, AnAbortMidCommandPutsTheUnfilteredDataSetBack)
{
    TVexVariable *keep = Data().AddVariable(vtLinear, QStringLiteral("Keep"), -1, N);
    for (int i = 1; i <= N; ++i)
        keep->SetAsFloat(i, 1);
    Data().SetFilterVarIndex(6);
    Data().SetFilterActive(true);
    TVex2Dat *unfiltered = CurrentDataSet;
    keep->SetFilterOp(foGreater);
    // The user aborts as soon as the command is busy on the filtered copy; the
    // next progress step meets it.
    bool sawFilteredCopy = false;
    const auto connection = QObject::connect(StatusCtrls, &TStatusCtrls::stateChanged, [&](bool busy) {
        if (busy && CurrentDataSet == FilteredDataSet()) {
            sawFilteredCopy = true;
            StatusCtrls->SetAbortRequested(true);
        }
    });
    const int pages = GraphPages();
    log.Entries.clear();
    Answer<THistDialog>({{DirIndex, Dir2Index}});
    frame.GraphHistogramsExecute();
    QObject::disconnect(connection);
    EXPECT_TRUE(sawFilteredCopy);
    EXPECT_EQ(CurrentDataSet, unfiltered);
    EXPECT_EQ(GraphPages(), pages);
    EXPECT_FALSE(StatusCtrls->Busy());
    EXPECT_TRUE(StatusCtrls->MessageStack().isEmpty());
    EXPECT_TRUE(log.Entries.contains(QStringLiteral("DATACHANGED(0)")));
}

TEST_F(DispatchCommandsTest, AxialQuestionComesFirstAndCancelLeavesTheDataSetUntouched)
{
    // All angles within 0-180 and one blank row that the preparation would remove.
    TVex2Dat &ds = Data();
    ds.GetVariable(DirIndex)->SetAsFloat(4, 170);
    ds.GetVariable(DirIndex)->SetAsFloat(11, 175);
    ds.InsertRows(13, 1);
    const QByteArray before = Saved(ds);
    const auto ellipse = [](TTwoVarVectDialog &d) {
        d.SDEllipse->setChecked(true);
        d.Scale180->setChecked(true);
    };
    host.ui().queueAnswer(mrCancel);
    Answer<TTwoVarVectDialog>({{DirIndex}}, ellipse);
    const int pages = GraphPages();
    log.Entries.clear();
    frame.Graph2VectExecute();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.ui().messageTexts().first().contains(QStringLiteral("Data may be axial")));
    EXPECT_EQ(Saved(ds), before);
    EXPECT_EQ(ds.GetCaseCount(), 13);
    EXPECT_EQ(GraphPages(), pages);
    EXPECT_TRUE(log.Entries.isEmpty());

    host.ui().queueAnswer(mrYes);
    Answer<TTwoVarVectDialog>({{DirIndex}}, ellipse);
    frame.Graph2VectExecute();
    EXPECT_EQ(CurrentDataSet->GetVariable(DirIndex)->GetVarType(), vtAxial);
    EXPECT_GT(GraphPages(), pages);
}

TEST_F(DispatchCommandsTest, VonMisesPlotNamesTheSampleWithoutConcentrationAndDrawsTheOthers)
{
    // Site x becomes four opposite directions: R = 0, so its concentration is 0.
    TVexVariable *dir = Data().GetVariable(DirIndex);
    const double opposite[] = {0, 90, 180, 270};
    int k = 0;
    for (int i = 0; i < N; ++i)
        if (QLatin1String(Site[i]) == QLatin1String("x"))
            dir->SetAsFloat(i + 1, opposite[k++]);
    const int pages = GraphPages();
    Answer<TDistGrDialog>({{DirIndex}}, [](TDistGrDialog &d) { d.DistType->SetItemIndex(1); });
    frame.GraphDistributionExecute();
    ASSERT_EQ(host.ui().messages().size(), 1);
    const QString text = host.ui().messageTexts().first();
    EXPECT_TRUE(text.contains(QStringLiteral("Cannot create von Mises distribution plots for"))) << text.toStdString();
    // The message names the variable and the subgroup.
    EXPECT_TRUE(text.contains(QStringLiteral("Dir, subgroup \"x\""))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("subgroup \"y\""))) << text.toStdString();
    EXPECT_EQ(GraphPages() - pages, 2); // y and the missing site
    SaveWindow(GraphicsWin, QStringLiteral("distribution-vonmises"));
}

// When no sample can be plotted, one message names them all and the graphs
// window gets no empty group (which a desktop would save and restore); a
// graphs window the command would have opened is not left open without a page.
TEST_F(DispatchCommandsTest, VonMisesPlotOfNoUsableSampleMakesNoGroupAndNoEmptyWindow)
{
    // Directions evenly spread over the circle (R = 0 up to rounding): over
    // the whole sample, or within each site.
    TVexVariable *dir = Data().GetVariable(DirIndex);
    const auto spread = [&](bool BySite) {
        std::map<std::string, int> size, seen;
        for (int i = 0; i < N; ++i)
            ++size[BySite ? Site[i] : ""];
        for (int i = 0; i < N; ++i) {
            const std::string key = BySite ? Site[i] : "";
            dir->SetAsFloat(i + 1, 360.0 * seen[key]++ / size[key]);
        }
    };
    struct TCase
    {
        const char *Name;
        bool Subgroups;
        int Listed;
        bool WindowOpen; // a graphs window with a page is open before
    };
    const TCase cases[] = {{"whole sample, no window", false, 1, false},
                           {"subgroups, no window", true, 3, false},
                           {"whole sample, window open", false, 1, true},
                           {"subgroups, window open", true, 3, true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        if (GraphicsWin)
            TDRVForm::Destroy(GraphicsWin);
        settle();
        ASSERT_EQ(GraphicsWin, nullptr);
        if (c.WindowOpen) {
            // The uniform plot needs no concentration.
            Answer<TDistGrDialog>({{Dir2Index}, false}, [](TDistGrDialog &d) { d.DistType->SetItemIndex(0); });
            frame.GraphDistributionExecute();
            ASSERT_NE(GraphicsWin, nullptr);
            ASSERT_GT(GraphPages(), 0);
        }
        spread(c.Subgroups);
        host.ui().clearMessages();
        const int pages = GraphPages();
        const int groups = GraphicsWin ? GraphicsWin->Pages().GroupCount() : 0;
        Answer<TDistGrDialog>({{DirIndex}, c.Subgroups}, [](TDistGrDialog &d) { d.DistType->SetItemIndex(1); });
        frame.GraphDistributionExecute();
        settle();
        ASSERT_EQ(host.ui().messages().size(), 1);
        const QString text = host.ui().messageTexts().first();
        EXPECT_EQ(text.count(QStringLiteral("Dir")), c.Listed) << text.toStdString();
        EXPECT_EQ(GraphPages(), pages);
        if (!c.WindowOpen) {
            EXPECT_EQ(GraphicsWin, nullptr);
            continue;
        }
        ASSERT_NE(GraphicsWin, nullptr);
        EXPECT_EQ(GraphicsWin->Pages().GroupCount(), groups);
    }
}

TEST_F(DispatchCommandsTest, SecondOrderResultsThatCannotBeComputedPrintStars)
{
    // Mean directions with their lengths; site y's two-sample results against
    // the missing site are filed although they cannot all be computed.
    Answer<TSecondStatsDialog>({{DirIndex, Dir2Index}}, [](TSecondStatsDialog &d) {
        TVarSelectionModel &m = d.Model();
        for (int i = 0; i < m.FreqSelect().Count(); ++i)
            m.SetFreqChecked(i, m.FreqSelect().Item(i).VarIndex == SpeedIndex ||
                                    m.FreqSelect().Item(i).VarIndex == CountIndex);
    });
    frame.ActAnaly2ndExecute();
    const QString page = PageText();
    EXPECT_TRUE(page.contains(QStringLiteral("*****"))) << page.toStdString();
    SaveWindow(ResultsWin, QStringLiteral("second-order-subgroups"));
}


// Esc and Yes while a graph is drawn: the command leaves nothing behind, as
// a cancelled analysis does; the cancel comes during the page's rendering
// (circular-linear plot, scatterplot), while its chart is made (von Mises
// quantiles) or after its frequency table went to the results window.
// Without a graphs window before, none is left open; with pages before, the
// window is as it was, its active page drawn; the results window likewise.
TEST_F(DispatchCommandsTest, CancelWhileDrawingLeavesTheGraphsWindowAsItWas)
{
    struct TCase
    {
        const char *Name;
        bool PagesBefore;
        bool ResultsBefore;
        std::function<void()> Run;
    };
    const auto circLin = [&] {
        Answer<TTwoVarVectDialog>({{HeadingIndex}, false});
        frame.Graph2VectExecute();
    };
    const auto scatter = [&] {
        Answer<TScatter2Dialog>({{HeadingIndex, BearingIndex}, false});
        frame.Graph2SampExecute();
    };
    const auto vonMises = [&] {
        Answer<TDistGrDialog>({{HeadingIndex}, false}, [](TDistGrDialog &d) { d.DistType->SetItemIndex(1); });
        frame.GraphDistributionExecute();
    };
    const auto tables = [&] {
        Answer<THistDialog>({{HeadingIndex, BearingIndex}, false},
                            [](THistDialog &d) { d.PrintFreqTab->setChecked(true); });
        frame.GraphHistogramsExecute();
    };
    const TCase cases[] = {{"circular-linear plot, no graphs window", false, false, circLin},
                           {"circular-linear plot, pages before", true, false, circLin},
                           {"scatterplot, pages before", true, false, scatter},
                           {"von Mises plot, no graphs window", false, false, vonMises},
                           {"von Mises plot, pages before", true, false, vonMises},
                           {"histograms with frequency tables, no results window", true, false, tables},
                           {"histograms with frequency tables, a results page before", true, true, tables}};
    UseLargeSample();
    // Shown, the graphs window renders its page as the program's does.
    frame.show();
    // The first look at the progress once the command's page exists: inside
    // its rendering, or inside the making of its chart (the von Mises
    // quantiles).
    int pagesBefore = 0;
    const auto insideDrawing = [this, &pagesBefore] {
        return host.ui().statusText() == DispatchTexts::Drawing && GraphPages() > pagesBefore;
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        if (GraphicsWin)
            TDRVForm::Destroy(GraphicsWin);
        if (ResultsWin)
            TDRVForm::Destroy(ResultsWin);
        settle();
        if (c.ResultsBefore) {
            Answer<TStatDialog>({{HeadingIndex}, false});
            frame.AnalysesStatsExecute();
            ResultsWin->SetModified(false);
        }
        if (c.PagesBefore) {
            Answer<THistDialog>({{HeadingIndex, BearingIndex}, false});
            frame.GraphHistogramsExecute();
            settle();
            ASSERT_EQ(GraphPages(), 2);
            GraphicsWin->ShowPage(0);
            // As after saving the desktop.
            GraphicsWin->SetModified(false);
            settle();
        }
        const std::string before = GraphsWindowState();
        const std::string resultsBefore = ResultsWindowState();
        pagesBefore = GraphPages();
        EXPECT_TRUE(RunCancelled(c.Run, insideDrawing));
        EXPECT_EQ(GraphsWindowState(), before);
        EXPECT_EQ(ResultsWindowState(), resultsBefore);
        EXPECT_FALSE(StatusCtrls->Busy());
        EXPECT_FALSE(StatusCtrls->AbortRequested());
        if (c.PagesBefore) {
            ASSERT_NE(GraphicsWin->CurrentChart(), nullptr);
            EXPECT_FALSE(GraphicsWin->CurrentChart()->List().IsEmpty());
        }
    }
}

// Esc and Yes while a graph is drawn or an analysis calculates keep the
// other windows as they were: a data editor or status window that was
// maximized (or minimized) is so again, and the window that was active is
// active again. The command opened the graphs or results window, which took
// the maximized state from the active window (an MDI area shows one window
// maximized at a time), and closed it again.
TEST_F(DispatchCommandsTest, CancelKeepsTheOtherWindowsMaximizedOrMinimized)
{
    struct TState
    {
        const char *Name;
        Qt::WindowStates Editor;
        Qt::WindowStates Status;
        bool EditorActive;
    };
    const TState states[] = {
        {"data editor maximized", Qt::WindowMaximized, Qt::WindowNoState, true},
        {"status window maximized", Qt::WindowNoState, Qt::WindowMaximized, false},
        {"data editor maximized, status window minimized", Qt::WindowMaximized, Qt::WindowMinimized, true},
        {"both normal, the status window active", Qt::WindowNoState, Qt::WindowNoState, false},
    };
    struct TCommand
    {
        const char *Name;
        std::function<void()> Run;
        std::function<bool()> At;
    };
    const TCommand commands[] = {
        {"circular-linear plot",
         [&] {
             AnswerOnceShown<TTwoVarVectDialog>({{HeadingIndex}, false});
             frame.Graph2VectExecute();
         },
         [this] { return host.ui().statusText() == DispatchTexts::Drawing && GraphPages() > 0; }},
        {"statistics",
         [&] {
             AnswerOnceShown<TStatDialog>({{HeadingIndex, BearingIndex}, false});
             frame.AnalysesStatsExecute();
         },
         [this] { return host.ui().statusText() == DispatchTexts::Calculating && ResultPages() > 0; }},
    };
    UseLargeSample();
    frame.show();
    StatusWin = TDRVForm::Create<TStatusWin>();
    frame.AddDocumentWindow(StatusWin);
    frame.DataEditExecute();
    settle();
    ASSERT_NE(DataEditor, nullptr);
    // "editor 2, status 0, active editor": maximized 2, minimized 1.
    const auto shownStates = [] {
        const Qt::WindowStates shown = Qt::WindowMaximized | Qt::WindowMinimized;
        return QStringLiteral("editor %1, status %2, active %3")
            .arg(int(DataEditor->windowState() & shown))
            .arg(int(StatusWin->windowState() & shown))
            .arg(DataEditor->mdiArea()->activeSubWindow() == DataEditor ? QStringLiteral("editor")
                                                                        : QStringLiteral("status"))
            .toStdString();
    };
    for (const TCommand &command : commands) {
        for (const TState &c : states) {
            SCOPED_TRACE(std::string(command.Name) + ", " + c.Name);
            TDRVForm *editor = DataEditor;
            TDRVForm *status = StatusWin;
            editor->showNormal();
            status->showNormal();
            TDRVForm *active = c.EditorActive ? editor : status;
            TDRVForm *other = c.EditorActive ? status : editor;
            frame.mdiArea()->setActiveSubWindow(other);
            other->setWindowState(c.EditorActive ? c.Status : c.Editor);
            frame.mdiArea()->setActiveSubWindow(active);
            active->setWindowState(c.EditorActive ? c.Editor : c.Status);
            settle();
            const std::string before = shownStates();
            ASSERT_EQ(before, QStringLiteral("editor %1, status %2, active %3")
                                  .arg(int(c.Editor))
                                  .arg(int(c.Status))
                                  .arg(c.EditorActive ? QStringLiteral("editor") : QStringLiteral("status"))
                                  .toStdString());
            ASSERT_EQ(GraphicsWin, nullptr);
            ASSERT_EQ(ResultsWin, nullptr);
            EXPECT_TRUE(RunCancelled(command.Run, command.At));
            EXPECT_EQ(GraphicsWin, nullptr);
            EXPECT_EQ(ResultsWin, nullptr);
            EXPECT_EQ(shownStates(), before);
        }
    }
    frame.DataEditExecute();
    TDRVForm::Destroy(StatusWin);
    settle();
}

// The user makes the graphs window larger while a command calculates: the
// page shown is rendered again at its new size within the command's event
// processing, and Esc and Yes come during that rendering. The cancel ends
// the command (which adds nothing); the page stays, and is drawn whole at
// its new size once the command has ended.
TEST_F(DispatchCommandsTest, CancelDuringTheRedrawOfAPageKeepsItAndDrawsItAgain)
{
    UseLargeSample();
    frame.show();
    Answer<TTwoVarVectDialog>({{HeadingIndex}, false});
    frame.Graph2VectExecute();
    settle();
    ASSERT_EQ(GraphPages(), 1);
    TDRVBaseChart *chart = GraphicsWin->CurrentChart();
    ASSERT_FALSE(chart->List().IsEmpty());
    GraphicsWin->SetModified(false);
    const std::string before = GraphsWindowState();
    const int renders = chart->RenderCount();

    const QSize larger = GraphicsWin->size() + QSize(120, 90);
    bool resized = false;
    // The window grows at the command's first look at the progress; the
    // cancel comes at the first look from inside the page's new rendering.
    const auto insideRedraw = [&] {
        if (!resized && host.ui().statusText() == DispatchTexts::Calculating) {
            resized = true;
            GraphicsWin->resize(larger);
            return false;
        }
        return chart->UpdateCount() > 0;
    };
    EXPECT_TRUE(RunCancelled(
        [&] {
            Answer<THistDialog>({{HeadingIndex}, false});
            frame.GraphHistogramsExecute();
        },
        insideRedraw));
    EXPECT_EQ(GraphsWindowState(), before);
    ASSERT_EQ(GraphicsWin->CurrentChart(), chart);
    ASSERT_NE(GraphicsWin->ActiveView(), nullptr);
    EXPECT_GT(chart->RenderCount(), renders);
    EXPECT_EQ(chart->List().Width, GraphicsWin->ActiveView()->width());
    EXPECT_EQ(chart->List().Height, GraphicsWin->ActiveView()->height());
}

// Esc and Yes while an analysis calculates: no results page is left, and a
// results window the analysis opened closes again.
TEST_F(DispatchCommandsTest, CancelWhileCalculatingLeavesNoResultsPage)
{
    struct TCase
    {
        const char *Name;
        bool PageBefore;
        std::function<void()> Run;
    };
    const auto stats = [&] {
        Answer<TStatDialog>({{DirIndex, Dir2Index}, false});
        frame.AnalysesStatsExecute();
    };
    const auto correlation = [&] {
        Answer<TCorrDialog>({{DirIndex, Dir2Index}, false});
        frame.AnalyCorrExecute();
    };
    const TCase cases[] = {{"statistics, no results window", false, stats},
                           {"statistics, a page before", true, stats},
                           {"correlation, a page before", true, correlation}};
    int pagesBefore = 0;
    // The first look at the progress once the analysis's page exists.
    const auto calculating = [this, &pagesBefore] {
        return host.ui().statusText() == DispatchTexts::Calculating && ResultPages() > pagesBefore;
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        if (ResultsWin)
            TDRVForm::Destroy(ResultsWin);
        settle();
        if (c.PageBefore) {
            stats();
            ASSERT_EQ(ResultPages(), 1);
            // As after saving the desktop.
            ResultsWin->SetModified(false);
        }
        const std::string before = ResultsWindowState();
        pagesBefore = ResultPages();
        EXPECT_TRUE(RunCancelled(c.Run, calculating));
        EXPECT_EQ(ResultsWindowState(), before);
        EXPECT_FALSE(StatusCtrls->Busy());
    }
}
