#include "editing/DataEditorUndoItems.h"
#include "editing/FreqModeTable.h"

#include "DataSetTestSupport.h"
#include "FakeDataEditor.h"

#include "base/VexExceptions.h"
#include "interaction/UndoStack.h"
#include "storage/FileStream.h"
#include "variables/VexCircular.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

class DataEditorUndoItemsTest : public DataSetTest
{
protected:
    // Dir (Angles), Len (Linear) and Site (Subgroup), five cases each.
    void MakeStandardData()
    {
        AddAngles(QStringLiteral("Dir"), {10, 20, 30, 40, 50});
        AddLinear(QStringLiteral("Len"), {1, 2, std::nullopt, 4, 5});
        TVexVariable *site = ds.AddVariable(vtSubgroup, QStringLiteral("Site"), -1, -1);
        const char *labels[] = {"A", "B", "A", "", "B"};
        for (std::int32_t i = 1; i <= 5; ++i) {
            if (*labels[i - 1])
                site->SetAsString(i, QString::fromLatin1(labels[i - 1]));
            else
                site->SetMissing(i);
        }
        ds.SetTitle(QStringLiteral("Tracks"));
        fake.Cols = 3;
        fake.Rows = 22;
    }

    // The standard data with what the binary stream and the variable copies
    // leave out: Dir paired with Len as a vector, subgrouped by Site,
    // filtered by Len > 1, Dir confirmed as not grouped, and the variables
    // the dialogs remember.
    void MakeLinkedData()
    {
        MakeStandardData();
        auto *dir = dynamic_cast<TVexCircular *>(ds.GetVariable(1));
        dir->SetPairedVariable(ds.GetVariable(2));
        dir->SetGroupingConfirmed(true);
        ds.SetSubgroupVariable(ds.GetVariable(3), dsNone);
        ds.GetVariable(2)->SetFilterOp(foGreater);
        ds.GetVariable(2)->SetFilterValue(1.0);
        ds.SetFilterVarIndex(2);
        ds.SetFilterActive(true);
        ds.GetVariable(3)->SetSelected(false);
        ds.SetSelectedVariable(ds.GetVariable(1));
        ds.SetWeightVariable(ds.GetVariable(2));
    }

    TFakeDataEditor fake{&ds};
    TUndoStack stack;
};

// What the caller makes (and does) before pushing, and what must hold after the push.
struct ItemCase
{
    const char *Name;
    std::function<std::unique_ptr<TUndoItem>(DataEditorUndoItemsTest &, TFakeDataEditor &, TVex2Dat &)> Make;
    std::function<void(TVex2Dat &)> Check;
};

QByteArray ReadWhole(const QString &FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Overwrite(const QString &FileName, const QByteArray &Bytes)
{
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(Bytes), Bytes.size());
}

const TVexVariable &Var(const TVex2Dat &Data, int Index)
{
    return *Data.GetVariable(Index);
}

std::vector<ItemCase> ItemCases(TFreqModeTable &Table)
{
    return {
        {"NameCell",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             e.Type(2, 2, QStringLiteral("Length"));
             return std::make_unique<TSSChangeCellUndoItem>(e, -1, 2, 2);
         },
         [](TVex2Dat &d) { EXPECT_EQ(d.GetVarName(2), QStringLiteral("Length")); }},
        {"CaseCell",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             e.Type(1, 4, QStringLiteral("123.5"));
             return std::make_unique<TSSChangeCellUndoItem>(e, -1, 1, 4);
         },
         [](TVex2Dat &d) { EXPECT_EQ(Var(d, 1).GetAsFloat(2), 123.5); }},
        {"CaseThreeRowsBelowTheLastAddsThreeCases",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             e.Type(2, 10, QStringLiteral("7"));
             return std::make_unique<TSSChangeCellUndoItem>(e, -1, 2, 10);
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetCaseCount(), 8);
             EXPECT_EQ(Var(d, 2).GetAsFloat(8), 7);
             EXPECT_TRUE(Var(d, 1).IsMissing(6));
         }},
        {"TypeCell",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             e.Type(1, 1, QStringLiteral("11"), QStringLiteral("Linear"));
             return std::make_unique<TSSChangeCellUndoItem>(e, -1, 1, 1);
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(Var(d, 1).GetVarType(), vtLinear);
             EXPECT_EQ(Var(d, 1).GetAsFloat(5), 50);
         }},
        {"SubgroupCellWithANewLabel",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             e.Type(3, 3, QStringLiteral("3"), QStringLiteral("C"));
             return std::make_unique<TSSChangeCellUndoItem>(e, -1, 3, 3);
         },
         [](TVex2Dat &d) { EXPECT_EQ(Var(d, 3).GetAsString(1), QStringLiteral("C")); }},
        {"ClearFromTheNameRowEmptiesNamesAndCases",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSClearCellsUndoItem>(e, -1, 1, 2, 2, 5);
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetVarName(1), QString());
             EXPECT_EQ(d.GetVarName(2), QString());
             EXPECT_TRUE(Var(d, 1).IsMissing(3));
             EXPECT_TRUE(Var(d, 2).IsMissing(1));
             EXPECT_EQ(Var(d, 1).GetAsFloat(4), 40);
             EXPECT_EQ(d.GetVarName(3), QStringLiteral("Site"));
         }},
        {"ClearCasesPastTheLastCase",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSClearCellsUndoItem>(e, -1, 2, 5, 3, 12);
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetCaseCount(), 5);
             EXPECT_TRUE(Var(d, 3).IsMissing(5));
             EXPECT_EQ(Var(d, 2).GetAsFloat(2), 2);
         }},
        {"PasteTwoRowsBelowTheLastCaseAddsExactlyTwoCases",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSPasteCellsUndoItem>(e, -1, 1, 8, QStringLiteral("60\t6\r\n70\t7\r\n"));
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetCaseCount(), 7);
             EXPECT_EQ(Var(d, 1).GetAsFloat(7), 70);
             EXPECT_EQ(Var(d, 2).GetAsFloat(6), 6);
         }},
        {"PasteBeyondTheLastVariableAddsVariables",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSPasteCellsUndoItem>(e, -1, 3, 3, QStringLiteral("A\t1.5\tx"));
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetVariableCount(), 5);
             EXPECT_EQ(Var(d, 4).GetAsFloat(1), 1.5);
             EXPECT_EQ(Var(d, 5).GetAsString(1), QStringLiteral("x"));
         }},
        {"PasteWithNames",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSPasteCellsUndoItem>(e, -1, 1, 2, QStringLiteral("North\tEast\n1\t2\n"));
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetVarName(1), QStringLiteral("North"));
             EXPECT_EQ(Var(d, 2).GetAsFloat(1), 2);
         }},
        {"DeleteEveryVariableLeavesOneEmptyAngles",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) { return std::make_unique<TSSDelColsUndoItem>(e, -1, 1, 3); },
         [](TVex2Dat &d) {
             ASSERT_EQ(d.GetVariableCount(), 1);
             EXPECT_EQ(Var(d, 1).GetVarType(), vtAngles);
             EXPECT_EQ(d.GetCaseCount(), 0);
         }},
        {"DeleteColumnsPastTheLastAreClipped",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) { return std::make_unique<TSSDelColsUndoItem>(e, -1, 2, 9); },
         [](TVex2Dat &d) { EXPECT_EQ(d.GetVariableCount(), 1); }},
        {"DeleteRows",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) { return std::make_unique<TSSDelRowsUndoItem>(e, -1, 4, 2); },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetCaseCount(), 3);
             EXPECT_EQ(Var(d, 1).GetAsFloat(2), 40);
         }},
        {"DeleteRowsPastTheLastCaseAreClipped",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) { return std::make_unique<TSSDelRowsUndoItem>(e, -1, 6, 10); },
         [](TVex2Dat &d) { EXPECT_EQ(d.GetCaseCount(), 3); }},
        {"InsertColumns",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) { return std::make_unique<TSSInsColsUndoItem>(e, -1, 2, 2); },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetVariableCount(), 5);
             EXPECT_EQ(d.GetVarName(4), QStringLiteral("Len"));
             EXPECT_EQ(d.GetCaseCount(), 5);
         }},
        {"InsertRows",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) { return std::make_unique<TSSInsRowsUndoItem>(e, -1, 4, 3); },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetCaseCount(), 8);
             EXPECT_TRUE(Var(d, 1).IsMissing(3));
             EXPECT_EQ(Var(d, 1).GetAsFloat(5), 20);
         }},
        {"ChangeTypeInPlace",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSChangeVarTypeUndoItem>(e, -1, 1, 3, 1, vtAxial, false, 0, false, 0);
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetVariableCount(), 3);
             EXPECT_EQ(Var(d, 1).GetVarType(), vtAxial);
         }},
        {"ChangeTypeIntoANewVariable",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSChangeVarTypeUndoItem>(e, -1, 1, 3, 1, vtLinear, false, 0, true, 0);
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetVariableCount(), 4);
             EXPECT_EQ(Var(d, 1).GetVarType(), vtAngles);
             EXPECT_EQ(Var(d, 2).GetVarType(), vtLinear);
             EXPECT_EQ(Var(d, 2).GetAsFloat(3), 30);
         }},
        {"FillPastTheLastCase",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             TFillDataParams p;
             p.FillMode = fmIncrementing;
             p.VarIndex = 2;
             p.StartRow = 4;
             p.NumRows = 4;
             p.EndRow = 7;
             p.StartValue = QStringLiteral("1");
             p.Increment = QStringLiteral("2");
             return std::make_unique<TSSFillDataUndoItem>(e, -1, 2, 6, p);
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetCaseCount(), 7);
             EXPECT_EQ(Var(d, 2).GetAsFloat(7), 7);
             EXPECT_EQ(Var(d, 2).GetAsFloat(1), 1);
         }},
        {"FrequencyTableRaisingTheTotalAddsCases",
         [&Table](auto &, TFakeDataEditor &e, TVex2Dat &) {
             Table.Records = {{QStringLiteral("10"), 3}, {QStringLiteral("90"), 4}};
             return std::make_unique<TSSFreqDataEditUndoItem>(e, -1, 1, 3, Table);
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(d.GetCaseCount(), 7);
             EXPECT_EQ(Var(d, 1).GetAsFloat(3), 10);
             EXPECT_EQ(Var(d, 1).GetAsFloat(7), 90);
             EXPECT_TRUE(Var(d, 2).IsMissing(7));
         }},
        {"ConvertXY",
         [](auto &, TFakeDataEditor &e, TVex2Dat &d) {
             auto item = std::make_unique<TSSConvertXYUndoItem>(e, -1, 1, 3);
             d.ConvertXYToVectors(d.GetVariable(1), d.GetVariable(2), d.GetVariable(2), d.GetVariable(1));
             d.StepModified(true);
             return item;
         },
         [](TVex2Dat &d) { EXPECT_EQ(d.GetVariableCount(), 5); }},
        {"SortDescending",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSSortDataUndoItem>(e, -1, 1, 3, 1, 0, false, true);
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(Var(d, 1).GetAsFloat(1), 50);
             EXPECT_EQ(Var(d, 2).GetAsFloat(1), 5);
         }},
        {"SortOnlyTheSelectedColumns",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             e.Block = TCellRange{1, -1, 1, -1};
             return std::make_unique<TSSSortDataUndoItem>(e, -1, 1, 3, 1, 0, false, true);
         },
         [](TVex2Dat &d) {
             EXPECT_EQ(Var(d, 1).GetAsFloat(1), 50);
             EXPECT_EQ(Var(d, 2).GetAsFloat(1), 1);
         }},
        {"TransformSquareRoot",
         [](auto &, TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSTransformDataUndoItem>(e, -1, 2, 3, 2, 5, false);
         },
         [](TVex2Dat &d) { EXPECT_DOUBLE_EQ(Var(d, 2).GetAsFloat(4), 2); }},
        {"ReplaceAll",
         [](auto &, TFakeDataEditor &e, TVex2Dat &d) {
             auto item = std::make_unique<TSSReplaceAllUndoItem>(e, -1, 1, 3);
             d.GetVariable(1)->SetAsString(1, QStringLiteral("11"));
             d.GetVariable(1)->SetAsString(3, QStringLiteral("33"));
             d.StepModified(true);
             return item;
         },
         [](TVex2Dat &d) { EXPECT_EQ(Var(d, 1).GetAsFloat(3), 33); }},
        {"ChangeLayout",
         [](auto &, TFakeDataEditor &e, TVex2Dat &d) {
             auto item = std::make_unique<TSSChangeLayoutUndoItem>(e, -1, 1, 3);
             d.ConsolidateToSubgroups();
             d.StepModified(true);
             return item;
         },
         nullptr},
    };
}

// Every item: Execute then Undo gives the data set from before, Undo then
// Redo the one after Execute, twice over: the binary stream byte for byte,
// and the whole state, with the vector pairs, the subgrouping, the filter
// and the other links the stream leaves out. The modified count goes up
// with Execute and Redo and down with Undo.
TEST_F(DataEditorUndoItemsTest, UndoAndRedoRestoreTheWholeDataSetState)
{
    TFreqModeTable table;
    for (const ItemCase &c : ItemCases(table)) {
        SCOPED_TRACE(c.Name);
        ds.Clear();
        stack.Clear();
        fake = TFakeDataEditor(&ds);
        MakeLinkedData();
        if (std::string(c.Name) == "ChangeLayout") {
            // Consolidation takes variables of one type.
            ds.DeleteVariables(2, 2);
            AddAngles(QStringLiteral("More"), {15, 25, 35, 45, 55});
        }
        ds.ClearModified();
        const QByteArray before = Saved(ds);
        TDataSetState stateBefore = DataSetState(ds);
        std::unique_ptr<TUndoItem> item = c.Make(*this, fake, ds);
        stack.Push(std::move(item), false);
        const QByteArray after = Saved(ds);
        const TDataSetState stateAfter = DataSetState(ds);
        EXPECT_NE(after, before);
        if (c.Check)
            c.Check(ds);
        const std::int32_t modifiedAfter = ds.GetModifiedCount();
        EXPECT_GE(modifiedAfter, 1);
        // Items made before the caller's own change count that change too.
        stateBefore.ModifiedCount = modifiedAfter - 1;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            stack.Undo(1);
            EXPECT_EQ(Saved(ds), before) << "undo";
            ExpectSameDataSetState(stateBefore, DataSetState(ds));
            stack.Redo(1);
            EXPECT_EQ(Saved(ds), after) << "redo";
            ExpectSameDataSetState(stateAfter, DataSetState(ds));
        }
    }
}

// The whole-data items keep every value the data set stores: days of the
// year up to 366, dates from year 1, labels with controls and zero
// characters, through the undo and the redo file.
TEST_F(DataEditorUndoItemsTest, WholeDataItemsRestoreEveryStoredValue)
{
    const struct
    {
        const char *name;
        std::function<std::unique_ptr<TUndoItem>(TFakeDataEditor &, TVex2Dat &)> make;
    } items[] = {
        {"Sort",
         [](TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSSortDataUndoItem>(e, -1, 1, 3, 1, 0, true, true);
         }},
        {"Transform",
         [](TFakeDataEditor &e, TVex2Dat &) {
             return std::make_unique<TSSTransformDataUndoItem>(e, -1, 4, 3, 4, 5, false);
         }},
        {"ReplaceAll",
         [](TFakeDataEditor &e, TVex2Dat &d) {
             auto item = std::make_unique<TSSReplaceAllUndoItem>(e, -1, 1, 3);
             d.GetVariable(1)->SetAsString(2, QStringLiteral("12"));
             d.StepModified(true);
             return item;
         }},
    };
    for (const auto &c : items) {
        SCOPED_TRACE(c.name);
        ds.Clear();
        stack.Clear();
        fake = TFakeDataEditor(&ds);
        // 31 December of a leap year, and the first and last days of year 1
        // and year 99 (the readers' own tokens).
        TVexVariable *days = ds.AddVariable(vtDayOfYear, QStringLiteral("Day"), -1, -1);
        TVexVariable *dates = ds.AddVariable(vtDate, QStringLiteral("When"), -1, -1);
        TVexVariable *labels = ds.AddVariable(vtLabel, QStringLiteral("Note"), -1, -1);
        AddLinear(QStringLiteral("Len"), {4, 9, 16});
        const char *dayTokens[] = {"366", "1", "365"};
        const char *dateTokens[] = {"0099-12-31", "0001-01-01", "9999-12-31"};
        const QString texts[] = {QString::fromUtf16(u"a\0b", 3), QString::fromUtf8("\x01\x1b"), QStringLiteral("z")};
        for (std::int32_t i = 1; i <= 3; ++i) {
            days->SetFileText(i, QString::fromLatin1(dayTokens[i - 1]));
            dates->SetFileText(i, QString::fromLatin1(dateTokens[i - 1]));
            labels->SetAsString(i, texts[i - 1]);
        }
        ds.ClearModified();
        TDataSetState before = DataSetState(ds);
        stack.Push(c.make(fake, ds), false);
        const TDataSetState after = DataSetState(ds);
        before.ModifiedCount = after.ModifiedCount - 1;
        ASSERT_NO_THROW(stack.Undo(1));
        ExpectSameDataSetState(before, DataSetState(ds));
        ASSERT_NO_THROW(stack.Redo(1));
        ExpectSameDataSetState(after, DataSetState(ds));
    }
}

// A whole-data item whose file cannot be read leaves the data set as it is,
// says that the data set was not restored and why, and stays the item to
// undo (or redo), so that nothing is lost and the user can try again.
TEST_F(DataEditorUndoItemsTest, WholeDataItemThatCannotReadItsFileSaysSoAndCanBeTriedAgain)
{
    MakeLinkedData();
    ds.ClearModified();
    const TDataSetState unsorted = DataSetState(ds);
    auto owned = std::make_unique<TSSSortDataUndoItem>(fake, -1, 1, 3, 1, 0, false, true);
    TSSSortDataUndoItem *item = owned.get();
    stack.Push(std::move(owned), false);
    const TDataSetState sorted = DataSetState(ds);
    stack.Undo(1);
    stack.Redo(1);

    const struct
    {
        const char *name;
        bool undo;
    } directions[] = {{"Undo", true}, {"Redo", false}};
    for (const auto &d : directions) {
        SCOPED_TRACE(d.name);
        const QString file = d.undo ? item->UndoFile : item->RedoFile;
        const QByteArray whole = ReadWhole(file);
        ASSERT_FALSE(whole.isEmpty());
        // The stream cut within the title's length: "Stream read error".
        Overwrite(file, whole.left(2));
        const TDataSetState shown = DataSetState(ds);
        host.ui().clearMessages();
        EXPECT_THROW(d.undo ? stack.Undo(1) : stack.Redo(1), SilentAbort);
        ASSERT_EQ(host.ui().messages().size(), 1);
        EXPECT_EQ(host.ui().messages()[0].text,
                  QStringLiteral("%1 failed\r\n\r\nThe data set was not restored: Stream read error\r\n\r\n"
                                 "It has been left as it was, and the %2 can be tried again.")
                      .arg(QLatin1String(d.name), QString::fromLatin1(d.name).toLower()));
        ExpectSameDataSetState(shown, DataSetState(ds));
        EXPECT_EQ(d.undo ? stack.CurrentUndoItem() : stack.CurrentRedoItem(), item);

        Overwrite(file, whole);
        ASSERT_NO_THROW(d.undo ? stack.Undo(1) : stack.Redo(1));
        TDataSetState expected = d.undo ? unsorted : sorted;
        expected.ModifiedCount = d.undo ? 0 : 1;
        ExpectSameDataSetState(expected, DataSetState(ds));
    }
}

TEST_F(DataEditorUndoItemsTest, UndoOfDeletedColumnsKeepsALoneRealVariable)
{
    ds.AddVariable(vtAngles, QStringLiteral("A"), -1, -1);
    ds.AddVariable(vtLinear, QStringLiteral("B"), -1, -1);
    ASSERT_EQ(ds.GetCaseCount(), 0);
    stack.Push(std::make_unique<TSSDelColsUndoItem>(fake, -1, 1, 1), false);
    ASSERT_EQ(ds.GetVariableCount(), 1);
    stack.Undo(1);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(ds.GetVariable(2)->GetVarType(), vtLinear);
}

TEST_F(DataEditorUndoItemsTest, UndoOfDeletingEveryVariableRemovesOnlyThePlaceholder)
{
    MakeStandardData();
    stack.Push(std::make_unique<TSSDelColsUndoItem>(fake, -1, 1, 3), false);
    stack.Undo(1);
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Dir"), QStringLiteral("Len"), QStringLiteral("Site")}));
}

TEST_F(DataEditorUndoItemsTest, PasteUndoRemovesTheCasesThePasteAdded)
{
    MakeStandardData();
    auto item = std::make_unique<TSSPasteCellsUndoItem>(fake, -1, 1, 8, QStringLiteral("1\n2\n"));
    EXPECT_EQ(item->CaseCountBefore, 5);
    EXPECT_EQ(fake.Rows, 22);
    stack.Push(std::move(item), false);
    EXPECT_EQ(ds.GetCaseCount(), 7);
    stack.Undo(1);
    EXPECT_EQ(ds.GetCaseCount(), 5);
}

// A paste two columns beyond the last variable adds an empty variable before
// its block; undo takes that one away too, redo puts the block back in its column.
TEST_F(DataEditorUndoItemsTest, PasteBeyondTheNextColumnUndoesToTheVariablesBeforeAndRedoesInItsColumn)
{
    MakeLinkedData();
    const TDataSetState before = DataSetState(ds);
    stack.Push(std::make_unique<TSSPasteCellsUndoItem>(fake, -1, 5, 3, QStringLiteral("1.5\t2.5\n")), false);
    const TDataSetState after = DataSetState(ds);
    ASSERT_EQ(ds.GetVariableCount(), 6);
    stack.Undo(1);
    ExpectSameDataSetState(before, DataSetState(ds));
    stack.Redo(1);
    ExpectSameDataSetState(after, DataSetState(ds));
    EXPECT_EQ(ds.GetVariable(5)->GetAsFloat(1), 1.5);
}

TEST_F(DataEditorUndoItemsTest, CellChangeWhilePastingIsNotCountedAsAModification)
{
    MakeStandardData();
    ds.ClearModified();
    fake.IsPasting = true;
    fake.Type(1, 3, QStringLiteral("99"));
    TSSChangeCellUndoItem item(fake, -1, 1, 3);
    item.Execute();
    EXPECT_EQ(ds.GetVariable(1)->GetAsFloat(1), 99);
    EXPECT_EQ(ds.GetModifiedCount(), 0);
}

TEST_F(DataEditorUndoItemsTest, EmptiedCaseCellStoresMissingAndUndoReloadsTheCell)
{
    MakeStandardData();
    fake.Type(2, 4, QString());
    stack.Push(std::make_unique<TSSChangeCellUndoItem>(fake, -1, 2, 4), false);
    EXPECT_TRUE(ds.GetVariable(2)->IsMissing(2));
    stack.Undo(1);
    EXPECT_EQ(ds.GetVariable(2)->GetAsFloat(2), 2);
    EXPECT_EQ(fake.LastLoaded, (QPair<int, int>{2, 4}));
}

TEST_F(DataEditorUndoItemsTest, SortRedoReadsTheRedoFileWithoutSortingAgain)
{
    MakeLinkedData();
    auto owned = std::make_unique<TSSSortDataUndoItem>(fake, -1, 1, 3, 1, 0, false, true);
    TSSSortDataUndoItem *item = owned.get();
    stack.Push(std::move(owned), false);
    stack.Undo(1);
    ASSERT_FALSE(item->RedoFile.isEmpty());
    // Whatever the redo file holds comes back, so a sort run again would show.
    TVex2Dat marker;
    marker.SetTitle(QStringLiteral("from the redo file"));
    marker.AddVariable(vtLinear, QStringLiteral("Only"), -1, 2);
    {
        QFile file(item->RedoFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        marker.SaveToStream(file);
    }
    stack.Redo(1);
    EXPECT_EQ(ds.GetTitle(), QStringLiteral("from the redo file"));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("Only")});
    // The links kept for the sorted data name variables this file does not
    // hold: none of them is put back.
    EXPECT_EQ(dynamic_cast<TVexFloat &>(*ds.GetVariable(1)).GetPairIndex(), 0);
    EXPECT_EQ(ds.GetFilterVarIndex(), 0);
    EXPECT_EQ(ds.GetSubgrouping(), nullptr);
    EXPECT_EQ(ds.GetWeightVariable(), nullptr);
}

TEST_F(DataEditorUndoItemsTest, TemporaryFilesArePrivateAndGoWithTheItem)
{
    MakeStandardData();
    auto owned = std::make_unique<TSSTransformDataUndoItem>(fake, -1, 2, 3, 2, 5, false);
    TSSTransformDataUndoItem *item = owned.get();
    stack.Push(std::move(owned), false);
    stack.Undo(1);
    const QStringList files{item->UndoFile, item->RedoFile};
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_GT(st.st_size, 0);
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("~DRV")));
    }
    stack.Clear();
    for (const QString &file : files)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
}

TEST_F(DataEditorUndoItemsTest, FrequencyTotalBeyondTheDataSetLimitIsRefusedBeforeAnyChange)
{
    MakeStandardData();
    const QByteArray before = Saved(ds);
    TFreqModeTable table;
    // Two counts that pass 2^31 together: a 32-bit sum would wrap.
    table.Records = {{QStringLiteral("10"), 2147483647}, {QStringLiteral("20"), 2147483647}};
    EXPECT_EQ(table.TotalCount(), 4294967294LL);
    EXPECT_FALSE(table.TotalFits());
    try {
        stack.Push(std::make_unique<TSSFreqDataEditUndoItem>(fake, -1, 1, 3, table), false);
        FAIL() << "the total was not refused";
    } catch (const EVexError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Too many cases"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("4294967294")));
    }
    EXPECT_EQ(stack.Count(), 0);
    EXPECT_EQ(Saved(ds), before);
    // Just at the limit it fits.
    table.Records = {{QStringLiteral("10"), TVex2Dat::MaxCaseCount}};
    EXPECT_TRUE(table.TotalFits());
}

TEST_F(DataEditorUndoItemsTest, ItemsWorkOnTheDataSetTheEditorShowsWhenTheyRun)
{
    MakeStandardData();
    stack.Push(std::make_unique<TSSInsRowsUndoItem>(fake, -1, 3, 1), false);
    TVex2Dat other;
    other.SetVariableServices(&services);
    other.AddVariable(vtLinear, QStringLiteral("X"), -1, 4);
    fake.DataSet = &other;
    stack.Undo(1);
    EXPECT_EQ(other.GetCaseCount(), 3);
    EXPECT_EQ(ds.GetCaseCount(), 6);
}

} // namespace
