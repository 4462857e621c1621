#include "editor/DataEditor.h"
#include "editor/FindReplaceDialog.h"
#include "freqedit/FreqModeEditDialog.h"

#include "dataset/VexDataSet.h"
#include "dialogs/FillDialog.h"
#include "dialogs/InsDelRowColDialog.h"
#include "grid/DRVSpreadDLL.h"
#include "interaction/UndoStack.h"
#include "values/CalendarNames.h"
#include "variables/VarTypes.h"
#include "variables/VariableServices.h"

#include "ExternalTool.h"
#include "PinnedFormats.h"
#include "PinnedServicesTest.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"
#include "TempFolder.h"

#include "dialogs/RadioGroup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <memory>

namespace {

struct TFormDeleter
{
    void operator()(TDRVForm *form) const { TDRVForm::Destroy(form); }
};
using TEditorPtr = std::unique_ptr<TDataEditor, TFormDeleter>;

// An editor over a data set of an Angles variable "A" and a Label variable
// "L" with five cases, on pinned English formats and whole-number display.
class DataEditorCommandsTest : public PinnedServicesTest
{
protected:
    DataEditorCommandsTest()
        : PinnedServicesTest(0, false)
    {
        ds.SetVariableServices(&services);
        ds.SetTitle(QStringLiteral("Nests"));
        ds.SetFileName(QStringLiteral("/data/nests.vdf"));
        TVexVariable *a = ds.AddVariable(vtAngles, QStringLiteral("A"), -1, 5);
        TVexVariable *l = ds.AddVariable(vtLabel, QStringLiteral("L"), -1, 5);
        const char *labels[] = {"north", "x", "east", "x", "north"};
        for (std::int32_t i = 1; i <= 5; ++i) {
            a->SetAsFloat(i, 10 * i);
            l->SetAsString(i, QString::fromLatin1(labels[i - 1]));
        }
        ds.ClearModified();
        // The data dialogs list the variables of the open data set.
        CurrentDataSet = &ds;
    }
    ~DataEditorCommandsTest() override { CurrentDataSet = nullptr; }

    TEditorPtr Open()
    {
        TEditorPtr editor(TDRVForm::Create<TDataEditor>(&ds));
        editor->resize(640, 480);
        editor->show();
        QCoreApplication::processEvents();
        return editor;
    }

    QStringList Column(int Index) const
    {
        QStringList list;
        const TVexVariable *v = ds.GetVariable(Index);
        for (std::int32_t i = 1; i <= v->GetCount(); ++i)
            list << (v->IsMissing(i) ? QStringLiteral(".") : v->GetDisplayText(i));
        return list;
    }

    static void Select(TDataEditor &editor, int Col1, int Row1, int Col2, int Row2)
    {
        editor.Sheet->SetSelectBlock({Col1, Row1}, {Col2, Row2});
    }

    TScopedAppSettings settings;
    TScriptedHost host;
    TVex2Dat ds;
};

// Python's csv module, tab dialect, reads the clipboard text back into rows.
const char *const CsvTabScript = "import csv, io, json, sys\n"
                                 "rows = list(csv.reader(io.StringIO(sys.stdin.read(), newline=''), "
                                 "dialect='excel-tab'))\n"
                                 "print(json.dumps(rows))\n";

TEST_F(DataEditorCommandsTest, CopyFromTheTypeRowStartsAtTheNames)
{
    TEditorPtr editor = Open();
    Select(*editor, 1, 1, 2, 4);
    editor->CopyToClipboard();
    const QString text = QGuiApplication::clipboard()->text();
    const TTable rows = RunPythonTable(QString::fromLatin1(CsvTabScript), {}, text.toUtf8());
    // Angles are copied with the variable's decimals (3).
    const TTable expected{{"A", "L"}, {"10.000", "north"}, {"20.000", "x"}};
    EXPECT_EQ(rows, expected);
}

TEST_F(DataEditorCommandsTest, CopyOfOneDataCellCopiesOneCase)
{
    TEditorPtr editor = Open();
    editor->Sheet->SetActiveCell(2, 5);
    editor->CopyToClipboard();
    const TTable rows = RunPythonTable(QString::fromLatin1(CsvTabScript), {},
                                       QGuiApplication::clipboard()->text().toUtf8());
    EXPECT_EQ(rows, (TTable{{"east"}}));
}

TEST_F(DataEditorCommandsTest, PasteOntoTheTypeRowPastesFromTheNameRow)
{
    TEditorPtr editor = Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("B\tM\r\n300\tsouth\r\n"));
    editor->Sheet->SetActiveCell(1, 1);
    editor->PasteFromClipboard();
    EXPECT_EQ(editor->Sheet->ActiveRow(), 2);
    EXPECT_EQ(ds.GetVarName(1), "B");
    EXPECT_EQ(ds.GetVarName(2), "M");
    EXPECT_EQ(Column(1).first(), "300");
    EXPECT_EQ(Column(2).first(), "south");
    EXPECT_EQ(editor->UndoStack()->Count(), 1);
    EXPECT_FALSE(editor->Pasting);
}

// LibreOffice Calc writes a cell holding a line break between double quotes;
// pasted onto the last case it fills that one case, so the data set keeps
// its five cases and the cell after it stays in its column.
TEST_F(DataEditorCommandsTest, PastedCellWithALineBreakStaysOneCase)
{
    TEditorPtr editor = Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("\"north\nside\"\t250\n"));
    editor->Sheet->SetActiveCell(2, 7);
    editor->PasteFromClipboard();
    EXPECT_EQ(ds.GetCaseCount(), 5);
    EXPECT_EQ(ds.GetVariable(2)->GetAsString(5), QStringLiteral("north side"));
    ASSERT_EQ(ds.GetVariableCount(), 3);
    EXPECT_EQ(ds.GetVariable(3)->GetDisplayText(5), QStringLiteral("250"));
    editor->UndoStack()->Undo(1);
    EXPECT_EQ(ds.GetVariable(2)->GetAsString(5), QStringLiteral("north"));
}

TEST_F(DataEditorCommandsTest, DeletingRowsFromAHeaderRowDeletesFromTheFirstCase)
{
    TEditorPtr editor = Open();
    editor->DeleteRows(2, 4);
    EXPECT_EQ(Column(1), (QStringList{"30", "40", "50"}));
    editor->UndoStack()->Undo(1);
    EXPECT_EQ(Column(1), (QStringList{"10", "20", "30", "40", "50"}));
}

TEST_F(DataEditorCommandsTest, DeleteAtTheEndDeletesTheLastCases)
{
    TEditorPtr editor = Open();
    editor->ExecuteDialog = [](QDialog &d) {
        auto &dialog = dynamic_cast<TInsDelRowColDlg &>(d);
        dialog.InsertType->SetItemIndex(0); // rows
        dialog.InsertWhere->SetItemIndex(1); // at the end
        dialog.NumAdd->setValue(2);
        return int(QDialog::Accepted);
    };
    editor->DeleteRowsCols();
    EXPECT_EQ(Column(1), (QStringList{"10", "20", "30"}));
    EXPECT_TRUE(ds.IsModified());
}

TEST_F(DataEditorCommandsTest, DeletingRowsBelowTheDataRecordsNothing)
{
    TEditorPtr editor = Open();
    editor->DeleteRows(10, 22);
    EXPECT_EQ(ds.GetCaseCount(), 5);
    EXPECT_EQ(editor->UndoStack()->Count(), 0);
    EXPECT_FALSE(ds.IsModified());
}

TEST_F(DataEditorCommandsTest, InsertingRowsBelowTheDataAddsCasesUpToTheLastRow)
{
    TEditorPtr editor = Open();
    // 22 sheet rows: rows 23..24 asked for add cases 6 to 22.
    editor->InsertRows(23, 24);
    EXPECT_EQ(ds.GetCaseCount(), 22);
    EXPECT_EQ(editor->UndoStack()->Count(), 1);
}

TEST_F(DataEditorCommandsTest, GrowthBeyondTheDataSetLimitIsRefusedBeforeAnythingChanges)
{
    TEditorPtr editor = Open();
    editor->ExecuteDialog = [](QDialog &d) {
        auto &dialog = dynamic_cast<TInsDelRowColDlg &>(d);
        dialog.InsertType->SetItemIndex(0);
        dialog.InsertWhere->SetItemIndex(1);
        dialog.NumAdd->setValue(2000000000);
        return int(QDialog::Accepted);
    };
    editor->InsertRowsCols();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.ui().messages()[0].text.startsWith(QLatin1String("Too many cases")));
    EXPECT_EQ(ds.GetCaseCount(), 5);
    EXPECT_EQ(editor->UndoStack()->Count(), 0);
    EXPECT_FALSE(ds.IsModified());
}

TEST_F(DataEditorCommandsTest, FillBeyondTheDataSetLimitIsRefusedBeforeAnythingChanges)
{
    // The fill dialog asked to fill Rows cases from row 1 with the value 5.
    const auto fillFives = [](int Rows) {
        return [Rows](QDialog &d) {
            auto &dialog = dynamic_cast<TFillDialog &>(d);
            dialog.show();
            dialog.FillIdent->setChecked(true);
            dialog.StartVal->setText(QStringLiteral("5"));
            dialog.StartRow->setValue(1);
            dialog.NumRows->setValue(Rows);
            dialog.accept();
            return dialog.result();
        };
    };
    TEditorPtr editor = Open();
    editor->ExecuteDialog = fillFives(2000000000);
    editor->FillData();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_TRUE(host.ui().messages()[0].text.startsWith(QLatin1String("Too many cases")));
    EXPECT_EQ(ds.GetCaseCount(), 5);
    EXPECT_EQ(editor->UndoStack()->Count(), 0);
    EXPECT_FALSE(ds.IsModified());

    // Within the limit the same request fills.
    editor->ExecuteDialog = fillFives(7);
    editor->FillData();
    EXPECT_EQ(Column(1), (QStringList{"5", "5", "5", "5", "5", "5", "5"}));
    EXPECT_EQ(editor->UndoStack()->Count(), 1);
}

TEST_F(DataEditorCommandsTest, ReplaceAllCountsOnlyValidReplacementsAndUndoes)
{
    TEditorPtr editor = Open();
    editor->ShowReplace();
    TFindReplaceDialog *dialog = editor->ReplaceDialog1;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    // "0" -> "00": 100, 200, 300 in A ("400" and "500" are no angles).
    dialog->SetFindText(QStringLiteral("0"));
    dialog->SetReplaceText(QStringLiteral("00"));
    dialog->ReplaceAllBtn->click();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, "Entire file has been searched; 3 replacements made.");
    EXPECT_EQ(Column(1), (QStringList{"100", "200", "300", "40", "50"}));
    EXPECT_TRUE(editor->Sheet->GetData(1, 3).startsWith(QLatin1String("100")));
    EXPECT_TRUE(ds.IsModified());
    editor->UndoStack()->Undo(1);
    EXPECT_EQ(Column(1), (QStringList{"10", "20", "30", "40", "50"}));
    dialog->CancelBtn->click();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DataEditorCommandsTest, FindVisitsEveryMatchAndReportsTheEnd)
{
    ds.GetVariable(2)->SetBlank(2);
    TEditorPtr editor = Open();
    editor->Sheet->SetActiveCell(2, 4); // a blank start cell
    editor->ShowFind();
    TFindReplaceDialog *dialog = editor->FindDialog1;
    dialog->SetFindText(QStringLiteral("NORTH"));
    dialog->SetOptions({false, true, true});
    std::vector<TSheetCell> found;
    for (int step = 0; step < 10 && host.ui().messages().isEmpty(); ++step) {
        dialog->FindNextBtn->click();
        found.push_back({editor->FoundCol, editor->FoundRow});
    }
    const std::vector<TSheetCell> expected{{2, 7}, {2, 3}, {-2, -2}};
    EXPECT_EQ(found, expected);
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text, "Entire file has been searched");
    dialog->SetFindText(QStringLiteral("south"));
    editor->FoundCol = editor->FoundRow = -1;
    dialog->FindNextBtn->click();
    EXPECT_EQ(host.ui().messages().last().text, "\"south\" not found");
}

TEST_F(DataEditorCommandsTest, ReplaceKeepsMatchCaseAndRecordsOneEdit)
{
    ds.GetVariable(2)->SetAsString(1, QStringLiteral("North north"));
    TEditorPtr editor = Open();
    editor->Sheet->SetActiveCell(2, 3);
    editor->ShowReplace();
    TFindReplaceDialog *dialog = editor->ReplaceDialog1;
    dialog->SetFindText(QStringLiteral("north"));
    dialog->SetReplaceText(QStringLiteral("N"));
    dialog->SetOptions({true, false, true});
    dialog->ReplaceBtn->click(); // finds (2, 3), replaces, moves on to (2, 7)
    EXPECT_EQ(Column(2).first(), "North N");
    EXPECT_EQ(editor->UndoStack()->Count(), 1);
    EXPECT_EQ((TSheetCell{editor->FoundCol, editor->FoundRow}), (TSheetCell{2, 7}));
}

// The editor shows whole numbers and times without seconds here: Replace
// and Replace All match what it shows and keep the hidden digits and seconds.
// Replace writes the found cell and lets the editor read it back, so the cell
// must take a form the editor reads.
TEST_F(DataEditorCommandsTest, ReplaceKeepsHiddenDigitsAndSeconds)
{
    const struct
    {
        const char *name;
        TVexVarType type;
        const char *stored;
        const char *find;
        const char *replace;
        const char *expected; // the replacement made by hand on the stored text
    } cases[] = {
        {"number shown 1", vtLinear, "1.23456", "1", "2", "2.23456"},
        {"time shown 12:30 PM", vtTime, "12:30:45 PM", "12", "11", "11:30:45 PM"},
        // Nothing hidden: the cell takes the case's value form as the editor loads it.
        {"date", vtDate, "3/12/2024", "3/", "4/", "4/12/2024"},
        {"weekday", vtDayOfWeek, "Monday", "Mon", "Tues", "Tuesday"},
    };
    // The weekday cells list the day names, which the program builds at start.
    BuildCalendarNameLists(formats);
    for (const bool all : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (all ? ", Replace All" : ", Replace"));
            TVexVariable *v = ds.AddVariable(c.type, QStringLiteral("V"), -1, 5);
            v->SetAsString(1, QString::fromLatin1(c.stored));
            const int col = ds.GetVariableCount();
            {
                TEditorPtr editor = Open();
                editor->Sheet->SetActiveCell(col, 3);
                editor->ShowReplace();
                TFindReplaceDialog *dialog = editor->ReplaceDialog1;
                dialog->SetFindText(QString::fromLatin1(c.find));
                dialog->SetReplaceText(QString::fromLatin1(c.replace));
                Select(*editor, col, 3, col, 7);
                (all ? dialog->ReplaceAllBtn : dialog->ReplaceBtn)->click();
                dialog->CancelBtn->click();
            }
            v = ds.GetVariable(col);
            TVexVariable *expected = ds.AddVariable(c.type, QStringLiteral("E"), -1, 5);
            expected->SetAsString(1, QString::fromLatin1(c.expected));
            // The same double as the expected text gives: exact by design.
            EXPECT_EQ(v->GetAsFloat(1), expected->GetAsFloat(1));
            ds.DeleteVariables(col, 2);
        }
    }
    ClearCalendarNameLists();
}

TEST_F(DataEditorCommandsTest, FindDialogPositionIsKeptInTheSettings)
{
    TEditorPtr editor = Open();
    editor->ShowFind();
    TFindReplaceDialog *dialog = editor->FindDialog1;
    dialog->move(40, 50);
    dialog->CancelBtn->click();
    EXPECT_EQ(settings.store().ReadString(QStringLiteral("WindowsInfo"), QStringLiteral("FindDialogPos"), QString()),
              QStringLiteral("40,50"));
    editor->ShowFind();
    EXPECT_EQ(dialog->pos(), QPoint(40, 50));
}

TEST_F(DataEditorCommandsTest, PrintOfAThousandCasesShowsTitleFileAndLastCase)
{
    ds.SetSize(1000, 2);
    TVexVariable *a = ds.GetVariable(1);
    for (std::int32_t i = 1; i <= 1000; ++i)
        a->SetAsFloat(i, i % 360);
    TEditorPtr editor = Open();
    TTempFolder folder;
    const QString pdf = qEnvironmentVariable("VEX_KEEP_PDF", folder.path() + QStringLiteral("/editor.pdf"));
    host.ui().onChoosePrint = [&](TPrintRequest &r) {
        auto *printer = dynamic_cast<QPrinter *>(r.Printer);
        if (!printer)
            return false;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        r.Range = TPrintRange::AllPages;
        return true;
    };
    editor->Print();
    // 44 sheet rows to a Letter page at the default row height and margins;
    // the column header and the frozen type and name rows head every page,
    // leaving 41 of the 1000 cases to a page: 25 pages.
    EXPECT_EQ(PdfPageCount(pdf), 25);
    const QString first = PdfText(pdf, 1, 1);
    EXPECT_TRUE(first.contains(QLatin1String("Nests")));
    EXPECT_TRUE(first.contains(QLatin1String("/data/nests.vdf")));
    EXPECT_TRUE(first.contains(QLatin1String("Angles")));
    // The last case, 1000 mod 360 = 280, with the variable's 3 decimals.
    const QString last = PdfText(pdf, 25, 25);
    EXPECT_TRUE(last.contains(QLatin1String("280.000")));
    EXPECT_TRUE(last.contains(QLatin1String("Nests")));
    EXPECT_TRUE(last.contains(QLatin1String("Angles")));
}

TEST_F(DataEditorCommandsTest, FrequencyEditingOfPairedDataAsksFirst)
{
    TEditorPtr editor = Open();
    ds.GetVariable(1)->SetAsFloat(1, 30); // 30, 20, 30, 40, 50
    // No: nothing is shown or recorded.
    host.ui().queueAnswer(mrNo);
    editor->EditFrequencies();
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].iniKey, "FreqEditWarning");
    EXPECT_TRUE(host.ui().messages()[0].text.startsWith(QLatin1String("Frequency mode editing and paired data")));
    EXPECT_EQ(editor->UndoStack()->Count(), 0);

    // Yes, then OK in the frequency editor: the values come back in ascending order.
    host.ui().queueAnswer(mrYes);
    // Pending events are processed before the editor shows, so the user's
    // OK is retried until the frequency editor is up.
    bool shown = false;
    QTimer ok;
    ok.setInterval(10);
    QObject::connect(&ok, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *f = qobject_cast<TFreqModeEdit *>(w); f && f->isVisible()) {
                shown = true;
                ok.stop();
                f->Accept();
            }
        }
    });
    ok.start();
    editor->EditFrequencies();
    EXPECT_TRUE(shown);
    EXPECT_EQ(editor->UndoStack()->Count(), 1);
    EXPECT_EQ(Column(1), (QStringList{"20", "30", "30", "40", "50"}));
}

TEST_F(DataEditorCommandsTest, FindAndReplaceDialogsShowTheCommonOptions)
{
    TEditorPtr editor = Open();
    editor->ShowFind();
    editor->ShowReplace();
    TFindReplaceDialog *find = editor->FindDialog1;
    TFindReplaceDialog *replace = editor->ReplaceDialog1;
    EXPECT_EQ(find->windowTitle(), "Find");
    EXPECT_EQ(replace->windowTitle(), "Replace");
    EXPECT_NE(find->UpRadio, nullptr);
    EXPECT_EQ(replace->UpRadio, nullptr);
    EXPECT_FALSE(find->FindNextBtn->isEnabled());
    find->SetFindText(QStringLiteral("x"));
    EXPECT_TRUE(find->FindNextBtn->isEnabled());
    const QString dir = qEnvironmentVariable("VEX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        find->grab().save(dir + QStringLiteral("/find-dialog.png"));
        replace->grab().save(dir + QStringLiteral("/replace-dialog.png"));
    }
}

} // namespace
