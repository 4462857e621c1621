// Copy and paste of data through the clipboard: the tab-separated text, the
// private block with the variables' types, and the type detection of text
// pasted from other programs.
#include "DataSetTestSupport.h"

#include "exchange/DataSetClipboard.h"

#include "text/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <random>

namespace {

// Fixture for the clipboard tests. The data set ds, the services and the host that records
// messages come from DataSetTest; the helpers here fill variables, read a data set back as lists,
// and build type blocks byte by byte.
class ClipboardTest : public DataSetTest
{
protected:
    // The clipboard belongs to the application and outlives a single test. A type block left by
    // one test would still be there when a later one pastes text whose types are meant to be
    // guessed.
    ClipboardTest() { QGuiApplication::clipboard()->clear(); }

    // List index i goes to case i + 1, as cases count from 1. The variable converts the text
    // according to its own type, so one helper serves times, labels and compass points alike.
    TVexVariable *AddTexts(int Type, const QString &Name, const QStringList &Texts)
    {
        TVexVariable *v = ds.AddVariable(Type, Name, -1, -1);
        for (int i = 0; i < Texts.size(); ++i)
            v->SetAsString(i + 1, Texts[i]);
        return v;
    }
    // Missing and blank cases come out as ".", so an expected list can name them in place. A label
    // holding just a dot would look the same.
    QStringList Texts(const TVex2Dat &Data, int Index) const
    {
        QStringList texts;
        const TVexVariable *v = Data.GetVariable(Index);
        for (std::int32_t i = 1; i <= v->GetCount(); ++i)
            texts << (v->IsMissingOrBlank(i) ? QStringLiteral(".") : v->GetAsString(i));
        return texts;
    }
    QList<TVexVarType> Types(const TVex2Dat &Data) const
    {
        QList<TVexVarType> types;
        for (int i = 1; i <= Data.GetVariableCount(); ++i)
            types << Data.GetVariable(i)->GetVarType();
        return types;
    }
    // Gives an empty array both when the clipboard holds nothing and when its data has no private
    // block, so a comparison fails instead of following a null pointer.
    QByteArray ClipboardBlock() const
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data ? data->data(QString::fromLatin1(VexDataTypesMimeType)) : QByteArray();
    }
    // A block as another program might write it: a count, then records.
    static QByteArray Block(qint32 Count, const std::vector<std::pair<qint32, int>> &Records)
    {
        // Count is written as given and not compared with Records, so a test can announce more
        // records than it supplies.
        QByteArray block(4, '\0');
        qToLittleEndian<qint32>(Count, block.data());
        for (const auto &[position, type] : Records) {
            // A record is 8 bytes: the position in bytes 0 to 3, low byte first, the type in byte
            // 4, and zeros in bytes 5 to 7. {2, 13} becomes 02 00 00 00 0d 00 00 00.
            QByteArray record(8, '\0');
            qToLittleEndian<qint32>(position, record.data());
            record[4] = char(type);
            block += record;
        }
        return block;
    }
    // A data set of empty Angles variables that the pastes go into.
    void MakeEmptyTarget(TVex2Dat &Target, int Variables)
    {
        // With the fixture's services, questions and warnings about the target reach host.ui(),
        // where the tests queue answers and read messages.
        Target.SetVariableServices(&services);
        Target.AddEmptyVariables(vtAngles, -1, Variables);
    }
};

// The variable in front of the copied range shows that the block numbers the copied variables from
// 1: Wind is variable 2 of the data set but position 1 in the block.
TEST_F(ClipboardTest, CopyPutsTextAndTypeBlockOnTheClipboard)
{
    AddLinear("Skip", {1, 2, 3, 4, 5});
    AddTexts(vtCompass, "Wind", {"N", "NE", "E", "SE", "S"});
    AddTexts(vtLabel, "Who", {"ann", "bob", "cy", "di", "ed"});

    // Variables 2 to 3, cases 0 to 5. Case 0 stands for the line of names, which is why the text
    // starts with "Wind\tWho".
    ds.CopyToClipboard(2, 3, 0, 5);

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "Wind\tWho\r\nN\tann\r\nNE\tbob\r\nE\tcy\r\nSE\tdi\r\nS\ted\r\n");
    // N = 2, then (1, Compass Direction = 10) and (2, Label = 13), little-endian.
    EXPECT_EQ(ClipboardBlock(), QByteArray("\x02\0\0\0" "\x01\0\0\0" "\x0a\0\0\0" "\x02\0\0\0" "\x0d\0\0\0", 20));
}

TEST_F(ClipboardTest, CopyStopsAtTheLastCase)
{
    AddLinear("A", {1, 2});
    // Cases 1 to 10 are asked for but two exist; the range is cut there and no blank lines follow.
    // Starting at case 1 leaves out the line of names.
    const QString text = DataSetClipboardText(ds, 1, 1, 1, 10);
    // Linear variables show 3 decimals.
    EXPECT_EQ(text, "1.000\r\n2.000\r\n");
}

TEST_F(ClipboardTest, CopiedTypesComeBackInEmptyVariables)
{
    AddTexts(vtTime, "When", {"01:00", "13:30"});
    // The label "12" could pass for a number, so it also checks that the type is taken from the
    // block and not from the look of the text.
    AddTexts(vtLabel, "Who", {"ann", "12"});
    AddTexts(vtSubgroup, "Site", {"north", "south"});
    TVexVariable *p = ds.AddVariable(vtCircProport, "P", -1, -1);
    p->SetAsString(1, "0.25");
    p->SetAsString(2, "0.1");
    ds.CopyToClipboard(1, 4, 0, 2);

    QStringList lines;
    int rows = 0;
    int cols = 0;
    // PasteText receives just these lines. The types have to come from the block that the copy
    // left on the clipboard, so nothing may replace the clipboard's content between copy and
    // paste.
    GetClipboardRowsCols(rows, cols, &lines);
    TVex2Dat target;
    MakeEmptyTarget(target, 4);
    target.PasteText(lines, 1, 4, 0, 2);

    EXPECT_EQ(Types(target), Types(ds));
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(target.GetVarName(i), ds.GetVarName(i));
        EXPECT_EQ(Texts(target, i), Texts(ds, i));
    }
    // No question and no warning: the types came with the data.
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(ClipboardTest, ForeignBlocksAreReadOnlyWithinTheirBounds)
{
    struct TBlockCase
    {
        const char *Name;
        QByteArray Block;
        bool Accepted;
        int Records;
    };
    // A block must hold 4 + 8 * count bytes. Two records make 20 bytes, so a count of 3, needing
    // 28, is refused; one record needs 12, and the three bytes after it are ignored.
    const std::vector<TBlockCase> cases = {
        {"empty block", QByteArray(), false, 0},
        {"shorter than the count", QByteArray("\x01\0", 2), false, 0},
        {"no records", Block(0, {}), true, 0},
        {"two records", Block(2, {{1, 5}, {2, 13}}), true, 2},
        {"negative count", Block(-1, {{1, 5}}), false, 0},
        {"count beyond the block", Block(3, {{1, 5}, {2, 13}}), false, 0},
        // 4 + 8N wraps round to 4 in 32 bits.
        {"count that wraps round", Block(0x20000000, {}), false, 0},
        {"trailing bytes", Block(1, {{1, 5}}) + "xyz", true, 1},
    };
    for (const TBlockCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TVexClipVarTypes types;
        // A record put in beforehand shows that ReadBlock replaces the list: a refused block
        // leaves it empty, and an accepted one leaves its own records alone.
        types.Add({9, 9});
        EXPECT_EQ(types.ReadBlock(c.Block), c.Accepted);
        EXPECT_EQ(types.GetCount(), c.Records);
    }
}

TEST_F(ClipboardTest, ForeignRecordsChangeOnlyEmptyVariablesOfThePasteRange)
{
    AddLinear("Full", {1});
    ds.AddEmptyVariables(vtAngles, -1, 3);
    ASSERT_EQ(ds.GetVariableCount(), 4);
    // Positions count from variable 2, the first of the range 2..3.
    const QByteArray block = Block(7, {{1, vtTime},      // variable 2: empty, becomes Time
                                       {2, 0},           // type 0: skipped
                                       {2, 16},          // no type: skipped
                                       {3, vtLabel},     // variable 4 lies outside the range
                                       {0, vtLabel},     // no position
                                       {-5, vtLabel},    // no position
                                       {2, vtCompass}}); // variable 3: empty, becomes Compass
    TVexClipVarTypes types;
    ASSERT_TRUE(types.ReadBlock(block));

    // The line goes to case 1, so it is data and not names. The records must take effect before
    // the fields are written, so that 07:30 is read as a time and NE as a compass direction.
    PasteDataLines(ds, {"07:30\tNE"}, &types, 2, 3, 1);

    EXPECT_EQ(Types(ds), QList<TVexVarType>({vtLinear, vtTime, vtCompass, vtAngles}));
    EXPECT_FALSE(ds.GetVariable(2)->IsMissingOrBlank(1));
    EXPECT_EQ(Texts(ds, 3), QStringList({"NE"}));
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(ClipboardTest, RecordsLeaveVariablesWithDataAsTheyAre)
{
    AddLinear("Full", {1, 2});
    TVexClipVarTypes types;
    types.Add({1, vtTime});
    // The record asks for Time, but variable 1 already holds data and stays Linear. The 3 then
    // replaces the value of case 2.
    PasteDataLines(ds, {"3"}, &types, 1, 1, 2);
    EXPECT_EQ(Types(ds), QList<TVexVarType>({vtLinear}));
    EXPECT_EQ(Column(1), QStringList({"1", "3"}));
}

TEST_F(ClipboardTest, PasteBeyondTheLastCaseGrowsEveryVariableFirst)
{
    AddLinear("A", {1});
    AddLinear("B", {2});
    AddLinear("Outside", {3});

    // Three lines from case 2 into A and B only: every variable grows to
    // case 4 (written afterwards, the pasted ones would stand longer than
    // "Outside" and the data set would be out of step); missing fields are
    // missing cases.
    ASSERT_NO_THROW(PasteDataLines(ds, {"10\t20", "11", "12\t22"}, nullptr, 1, 2, 2));

    // The last pasted case is the first case plus the lines less one: 2 + 3 - 1 = 4.
    EXPECT_EQ(ds.GetCaseCount(), 4);
    EXPECT_EQ(Column(1), QStringList({"1", "10", "11", "12"}));
    EXPECT_EQ(Column(2), QStringList({"2", "20", ".", "22"}));
    EXPECT_EQ(Column(3), QStringList({"3", ".", ".", "."}));
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(ClipboardTest, NamesLineRenamesAndEmptyLinesKeepTheirCase)
{
    AddLinear("A", {1, 2, 3});
    AddLinear("B", {4, 5, 6});

    // From case 0 the first line holds names and line i after it belongs to case i. The empty line
    // stands for case 2, which keeps 2 and 5, and "9\t10" still lands in case 3.
    PasteDataLines(ds, {"Speed\tDepth", "7\t8", "", "9\t10"}, nullptr, 1, 2, 0);

    EXPECT_EQ(Names(), QStringList({"Speed", "Depth"}));
    EXPECT_EQ(Column(1), QStringList({"7", "2", "9"}));
    EXPECT_EQ(Column(2), QStringList({"8", "5", "10"}));
}

TEST_F(ClipboardTest, UnreadableFieldsBecomeMissingWithOneWarning)
{
    AddLinear("A", {1, 2});
    AddLinear("B", {1, 2});

    // Three of the four fields (x, y and z) can't be read as numbers, yet the whole paste gives
    // one message. The readable 3 is kept although its neighbour fails.
    PasteDataLines(ds, {"x\ty", "z\t3"}, nullptr, 1, 2, 1);

    EXPECT_EQ(Column(1), QStringList({".", "."}));
    EXPECT_EQ(Column(2), QStringList({".", "3"}));
    ASSERT_EQ(host.ui().messages().size(), 1);
    EXPECT_EQ(host.ui().messages()[0].text,
              "Error converting data\r\n\r\nSome data being pasted are not compatible with the type of variable.These "
              "have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ");
}

// ---- Type detection of foreign text -----------------------------------------

struct TDetectCase
{
    const char *Name;
    QStringList Lines;
    TVexVarType Expected;
    QString Question; // empty: none
    // The button to queue for the question; 0 queues nothing.
    int Answer;
};

TEST_F(ClipboardTest, PastedTextSuggestsTheTypeOfEmptyAnglesVariables)
{
    QStringList days = {"Day"};
    // Line 1 is always sampled, the others at random: the lines that decide
    // a case come first.
    QStringList upTo60 = {"N", "60"};
    for (int i = 1; i <= 7; ++i)
        days << QString::number(i);
    // The 60 stands on the line that is sampled for certain, so the range exceeds 1-12 whichever
    // of these lines are drawn, and no question about days or months comes up.
    for (int i = 1; i <= 59; ++i)
        upTo60 << QString::number(i);
    // Numbers 1-7 also lie within 1-12, but the question is about weekdays, the narrower range.
    // After No the variable stays Angles, and the single message shows that months aren't asked
    // about next.
    const std::vector<TDetectCase> cases = {
        {"whole numbers 1-7", days, vtDayOfWeek,
         "Confirm variable type\r\n\r\nThe data in variable 1 (Day) are in the range of 1-7; are they numeric days of "
         "the week?",
         mrYes},
        {"whole numbers 1-7, answered No", days, vtAngles,
         "Confirm variable type\r\n\r\nThe data in variable 1 (Day) are in the range of 1-7; are they numeric days of "
         "the week?",
         mrNo},
        {"whole numbers 1-12", {"M", "12", "9", "10"}, vtMonthOfYear,
         "Confirm variable type\r\n\r\nThe data in variable 1 (M) are in the range of 1-12; are they numeric months "
         "of the year?",
         mrYes},
        {"numbers 1-60", upTo60, vtAngles, QString(), 0},
        {"one angle", {"245"}, vtAngles, QString(), 0},
        {"times", {"When", "10:30", "11:45", "23:10"}, vtTime, QString(), 0},
        {"a word among times", {"When", "lunch", "11:45", "23:10"}, vtLabel, QString(), 0},
        {"numbers above 360", {"X", "400.5", "12"}, vtLinear, QString(), 0},
        {"empty first sample", {"X", "", "10"}, vtLabel, QString(), 0},
    };
    for (const TDetectCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The host is shared by all cases of the loop, so messages of the previous case would
        // spoil the count below.
        host.ui().clearMessages();
        TVex2Dat target;
        MakeEmptyTarget(target, 1);
        // An answer is queued just where a question is expected; a leftover one could answer the
        // question of a later case.
        if (c.Answer != 0)
            host.ui().queueAnswer(c.Answer);
        // A fixed seed gives the same random numbers in each run, so a failure can be repeated.
        std::mt19937 random(7);

        DetectPastedTypes(target, c.Lines, 1, 1, random);

        EXPECT_EQ(target.GetVariable(1)->GetVarType(), c.Expected);
        if (c.Question.isEmpty()) {
            EXPECT_TRUE(host.ui().messages().isEmpty());
        } else {
            ASSERT_EQ(host.ui().messages().size(), 1);
            EXPECT_EQ(host.ui().messages()[0].text, c.Question);
        }
    }
}

TEST_F(ClipboardTest, ForeignTextIntoEmptyAnglesTakesTheGuessedType)
{
    // No private block on the clipboard: the paste guesses from the text.
    TVex2Dat target;
    MakeEmptyTarget(target, 2);
    // The first line names the variables because the range starts at case 0; the other two fill
    // cases 1 and 2.
    target.PasteText({"Arrival\tWho", "10:30\tann", "11:45\tbob"}, 1, 2, 0, 2);

    EXPECT_EQ(Types(target), QList<TVexVarType>({vtTime, vtLabel}));
    EXPECT_EQ(target.GetVarName(1), "Arrival");
    EXPECT_EQ(Texts(target, 2), QStringList({"ann", "bob"}));
    EXPECT_FALSE(target.GetVariable(1)->IsMissingOrBlank(2));
    EXPECT_TRUE(host.ui().messages().isEmpty());
}

TEST_F(ClipboardTest, DetectionRenamesOnlyDefaultNames)
{
    TVex2Dat target;
    MakeEmptyTarget(target, 2);
    target.SetVarName(2, "Arrival");

    std::mt19937 random(7);
    // Both columns hold times. Variable 1 still has its default name and becomes "Time", not the
    // heading "a", while the name given to variable 2 stays.
    DetectPastedTypes(target, {"a\tb", "10:30\t10:30"}, 1, 2, random);

    EXPECT_EQ(target.GetVarName(1), "Time");
    EXPECT_EQ(target.GetVarName(2), "Arrival");
    EXPECT_EQ(Types(target), QList<TVexVarType>({vtTime, vtTime}));
}

TEST_F(ClipboardTest, SampleSizeFollowsTheNumberOfLines)
{
    // The sizes fit three steps in whole-number division: all lines up to 200, a fifth plus one up
    // to 1000, a twentieth plus one beyond. So 201 / 5 + 1 = 41 and 1001 / 20 + 1 = 51, and the
    // sample shrinks just past each step.
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {200, 200}, {201, 41}, {1000, 201}, {1001, 51},
                                                    {100000, 5001}};
    for (const auto &[lines, sample] : sizes) {
        SCOPED_TRACE(lines);
        EXPECT_EQ(PasteSampleSize(lines), sample);
    }
}

} // namespace
