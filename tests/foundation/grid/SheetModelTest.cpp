// The sheet model without a window: value conventions of every cell kind,
// entry validation and the edit-error protocol, locks, addressing with -1 and
// the headers, selection blocks, sizes and the bulk-update bracket.
#include "grid/SheetModel.h"
#include "grid/SheetValues.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

// A locale with "," as decimal sign and day-first dates, so that the tests see
// the sheet's own format and not "." by accident.
TSheetFormat CommaFormat()
{
    TSheetFormat f;
    f.DecimalSeparator = QLatin1Char(',');
    f.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    f.LongTimeFormat = QStringLiteral("HH:mm:ss");
    // Time cells without seconds are shown with this format, those with seconds with the long one.
    f.ShortTimeFormat = QStringLiteral("HH:mm");
    return f;
}

class SheetModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.SetMaxCols(10);
        model.SetMaxRows(100);
        model.SetFormat(CommaFormat());
    }
    TSheetModel model;
};

// The empty first item takes index 0, so Monday has the value "1" and Tuesday "2".
const QStringList kDays{QString(), QStringLiteral("Monday"), QStringLiteral("Tuesday")};

// Two table tests share this type: the first writes the text with SetData, the second with
// SetValue. An empty expected value means that the input is refused.
struct TKindCase
{
    const char *name;
    TCellType type;
    QString written;   // written with SetData
    QString value;     // GetValue afterwards ("" = empty cell)
    QString shown;     // GetData afterwards
};

// SetData and GetData speak the sheet's format, GetValue a fixed one: a point for decimals,
// MMDDYYYY for dates, hhmmss for times, the item's index for drop-downs. So 31.12.2020 reads back
// as 12312020 and 13:05:09 as 130509.
TEST_F(SheetModelTest, EveryKindReadsItsShownTextIntoItsValueConvention)
{
    // Rounding touches only the shown text: 1234567,26 with one decimal shows 1234567,3 but keeps
    // 1234567.26. Eight bare digits in a date cell are read month first, so 07041999 shows as
    // 04.07.1999. A two-digit year 49 becomes 2049.
    const TKindCase cases[] = {
        {"number with the sheet's comma", TCellType::Number(2, -1e306, 1e306), "12,5", "12.5", "12,50"},
        {"number refuses the point of another notation", TCellType::Number(2, -1e306, 1e306), "12.5", "", ""},
        {"number is never grouped", TCellType::Number(1, -1e306, 1e306), "1234567,26", "1234567.26", "1234567,3"},
        {"negative number rounding to zero shows zero", TCellType::Number(2, -1e306, 1e306), "-0,001", "-0.001", "0,00"},
        {"number with exponent", TCellType::Number(0, -1e306, 1e306), "1E3", "1000", "1000"},
        {"unreadable number leaves the cell empty", TCellType::Number(2, -1e306, 1e306), "12a", "", ""},
        {"count", TCellType::Count(), "42", "42", "42"},
        {"count refuses fractions", TCellType::Count(), "4,2", "", ""},
        {"integer", TCellType::Integer(1, 53), "-7", "-7", "-7"},
        {"date in the short format", TCellType::Date(), "31.12.2020", "12312020", "31.12.2020"},
        {"date with one-digit day and month", TCellType::Date(), "1.2.2021", "02012021", "01.02.2021"},
        {"date with a two-digit year", TCellType::Date(), "05.06.49", "06052049", "05.06.2049"},
        {"date in the value form", TCellType::Date(), "07041999", "07041999", "04.07.1999"},
        {"impossible date", TCellType::Date(), "31.02.2020", "", ""},
        {"time with seconds", TCellType::Time(true), "13:05:09", "130509", "13:05:09"},
        {"time shown without seconds", TCellType::Time(false), "13:05:09", "130509", "13:05"},
        {"time with a designator", TCellType::Time(true), "1:05 PM", "130500", "13:05:00"},
        {"drop-down item by text, any case", TCellType::ComboBox(kDays, false), "tuesday", "2", "Tuesday"},
        {"drop-down refuses other text", TCellType::ComboBox(kDays, false), "Friday", "", ""},
        {"editable drop-down keeps other text", TCellType::ComboBox(kDays, true), "Friday", "Friday", "Friday"},
        {"text cut to its maximum length", TCellType::Text(5), "abcdefg", "abcde", "abcde"},
    };
    for (const TKindCase &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetCellType(2, 3, c.type);
        // An unreadable text must leave an empty cell; clearing first keeps a former case's
        // contents out of that check.
        model.ClearData(2, 3);
        model.SetData(2, 3, c.written);
        EXPECT_EQ(model.GetValue(2, 3), c.value);
        EXPECT_EQ(model.GetData(2, 3), c.shown);
        EXPECT_EQ(model.CellType(2, 3), c.type);
    }
}

TEST_F(SheetModelTest, SetValueTakesTheFixedValueForms)
{
    // These forms don't depend on the sheet's format: the comma refused here is the one SetData
    // needs, and the results are still shown as 1234,50 or 04.07.1999. Index 9 is refused since
    // the list has only the items 0 to 2.
    const TKindCase cases[] = {
        {"number with a point only", TCellType::Number(2, -1e306, 1e306), "1234.5", "1234.5", "1234,50"},
        {"number refuses the comma", TCellType::Number(2, -1e306, 1e306), "1234,5", "", ""},
        {"date MMDDYYYY", TCellType::Date(), "07041999", "07041999", "04.07.1999"},
        {"time hhmmss", TCellType::Time(false), "083000", "083000", "08:30"},
        {"drop-down index", TCellType::ComboBox(kDays, false), "1", "1", "Monday"},
        {"drop-down index out of the list", TCellType::ComboBox(kDays, false), "9", "", ""},
        {"count", TCellType::Count(), "17", "17", "17"},
        {"text", TCellType::Text(), "a\tb", "a\tb", "a\tb"},
    };
    for (const TKindCase &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetCellType(4, 5, c.type);
        model.ClearData(4, 5);
        model.SetValue(4, 5, c.written);
        EXPECT_EQ(model.GetValue(4, 5), c.value);
        EXPECT_EQ(model.GetData(4, 5), c.shown);
    }
}

struct TEntryCase
{
    const char *name;
    TCellType type;
    QString typed;
    bool accepted;
};

TEST_F(SheetModelTest, EntriesOutsideTheKindOrItsRangeRaiseEditError5)
{
    // The rows sit on both sides of the limits: 360 and 360,1 for the angle, 53 and 54 for the
    // week, and 2147483648 is one more than the largest 32-bit integer. 12.31.2021 fails because
    // the day comes first and there is no month 31.
    const TEntryCase cases[] = {
        {"angle at its maximum", TCellType::Number(1, 0, 360), "360", true},
        {"angle above its maximum", TCellType::Number(1, 0, 360), "360,1", false},
        {"angle below its minimum", TCellType::Number(1, 0, 360), "-1", false},
        {"letters in a number", TCellType::Number(1, 0, 360), "abc", false},
        {"count zero", TCellType::Count(), "0", true},
        {"negative count", TCellType::Count(), "-1", false},
        {"count beyond 32 bits", TCellType::Count(), "2147483648", false},
        {"week 53", TCellType::Integer(1, 53), "53", true},
        {"week 54", TCellType::Integer(1, 53), "54", false},
        {"week 0", TCellType::Integer(1, 53), "0", false},
        {"impossible date", TCellType::Date(), "30.02.2021", false},
        {"date with month and day swapped", TCellType::Date(), "12.31.2021", false},
        {"hour 25", TCellType::Time(true), "25:00", false},
        {"time", TCellType::Time(true), "23:59:59", true},
        {"item of a list-only drop-down", TCellType::ComboBox(kDays, false), "Monday", true},
        {"other text in a list-only drop-down", TCellType::ComboBox(kDays, false), "Someday", false},
        {"other text in an editable drop-down", TCellType::ComboBox(kDays, true), "Someday", true},
        {"empty entry clears any kind", TCellType::Integer(1, 53), "", true},
    };
    QSignalSpy errors(&model, &TSheetModel::editError);
    QSignalSpy changes(&model, &TSheetModel::cellChanged);
    for (const TEntryCase &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetCellType(1, 1, c.type);
        model.SetValue(1, 1, QString()); // start empty
        // An editable drop-down keeps this text, whereas a number or a list-only drop-down can't
        // read it and stays empty, so the cases start from different contents.
        model.SetData(1, 1, QStringLiteral("X"));
        errors.clear();
        changes.clear();
        // IsValidEntry only answers; the single error counted below comes from CommitEntry.
        EXPECT_EQ(model.IsValidEntry(1, 1, c.typed), c.accepted);
        EXPECT_EQ(model.CommitEntry(1, 1, c.typed), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(errors.count(), 0);
        } else {
            ASSERT_EQ(errors.count(), 1);
            EXPECT_EQ(errors.at(0), (QVariantList{1, 1, 5}));
            EXPECT_EQ(changes.count(), 0);
        }
    }
}

TEST_F(SheetModelTest, ProgrammaticWritesRaiseNoEvents)
{
    QSignalSpy errors(&model, &TSheetModel::editError);
    QSignalSpy changes(&model, &TSheetModel::cellChanged);
    model.SetCellType(1, 1, TCellType::Number(1, 0, 360));
    model.SetData(1, 1, QStringLiteral("500")); // outside the user's range: stored all the same
    model.SetValue(1, 2, QStringLiteral("abc"));
    model.SetLock(1, 3, true);
    model.SetData(1, 3, QStringLiteral("locked but written by the program"));
    model.ClearData(-1, -1);
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SheetModelTest, EditError5ShowsTheTypedTextAndCommitsTheHandlersRepair)
{
    model.SetCellType(2, 2, TCellType::Date());
    model.SetData(2, 2, QStringLiteral("01.01.2000"));
    QStringList events;
    // The handler of a date cell reads the rejected text and writes it back in
    // the short format, as a loose date reader would.
    QObject::connect(&model, &TSheetModel::editError, [&](int col, int row, int code) {
        // While the signal runs, GetData returns the rejected text and not the old date, which is
        // how a handler gets to see what was typed.
        events << QStringLiteral("error %1 '%2'").arg(code).arg(model.GetData(col, row));
        // This write is what turns the rejection into a success: CommitEntry finds the handler's
        // new contents afterwards, raises the change and returns true.
        model.SetData(col, row, QStringLiteral("03.04.2021"));
    });
    QObject::connect(&model, &TSheetModel::cellChanged,
                     [&](int col, int row) { events << QStringLiteral("change %1").arg(model.GetValue(col, row)); });
    EXPECT_TRUE(model.CommitEntry(2, 2, QStringLiteral("April 3rd")));
    // The order matters to listeners: the error comes first, and when the change arrives the cell
    // already holds the repaired date, 3 April 2021 as 04032021.
    EXPECT_EQ(events, (QStringList{"error 5 'April 3rd'", "change 04032021"}));
    EXPECT_EQ(model.GetData(2, 2), QStringLiteral("03.04.2021"));
}

TEST_F(SheetModelTest, EditError5WithoutRepairKeepsTheOldContents)
{
    model.SetCellType(2, 2, TCellType::Integer(1, 53));
    model.SetData(2, 2, QStringLiteral("12"));
    QSignalSpy changes(&model, &TSheetModel::cellChanged);
    QString seen;
    QObject::connect(&model, &TSheetModel::editError, [&](int col, int row, int) { seen = model.GetData(col, row); });
    EXPECT_FALSE(model.CommitEntry(2, 2, QStringLiteral("99")));
    // The rejected text is seen in the cell only while the handlers run; with no repair from them
    // the 12 is back afterwards.
    EXPECT_EQ(seen, QStringLiteral("99"));
    EXPECT_EQ(model.GetData(2, 2), QStringLiteral("12"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SheetModelTest, EditError5HandlerThatClearsTheCellCommitsTheEmptyCell)
{
    model.SetCellType(2, 2, TCellType::Integer(1, 53));
    model.SetData(2, 2, QStringLiteral("12"));
    QSignalSpy changes(&model, &TSheetModel::cellChanged);
    QObject::connect(&model, &TSheetModel::editError, [&](int col, int row, int) { model.ClearData(col, row); });
    // A clear counts as the handler's own decision, so the old 12 isn't restored and the commit
    // succeeds with an empty cell.
    EXPECT_TRUE(model.CommitEntry(2, 2, QStringLiteral("99")));
    EXPECT_FALSE(model.HasData(2, 2));
    // The data behind the cell hears of it: the cell never shows what it did not receive.
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SheetModelTest, LockedCellsAndProtectedSheetsRaiseError1AndKeepTheirContents)
{
    struct TLockCase
    {
        const char *name;
        bool protect;
        bool lockCell;
    };
    const TLockCase cases[] = {{"locked cell", false, true}, {"protected sheet", true, false}};
    for (const TLockCase &c : cases) {
        SCOPED_TRACE(c.name);
        TSheetModel m;
        m.SetMaxCols(5);
        m.SetMaxRows(5);
        m.SetData(2, 3, QStringLiteral("kept"));
        m.SetProtect(c.protect);
        // The row -1 locks the whole of column 2, which covers (2, 3) but leaves (1, 3) free for
        // the check at the end.
        m.SetLock(2, -1, c.lockCell);
        QSignalSpy errors(&m, &TSheetModel::editError);
        QSignalSpy changes(&m, &TSheetModel::cellChanged);
        m.SetActiveCell(2, 3);
        EXPECT_FALSE(m.BeginEdit(QStringLiteral("x")));
        EXPECT_FALSE(m.IsEditing());
        EXPECT_FALSE(m.CommitEntry(2, 3, QStringLiteral("y")));
        // One error comes from BeginEdit and one from CommitEntry: both ways into the cell check
        // the lock.
        ASSERT_EQ(errors.count(), 2);
        EXPECT_EQ(errors.at(0), (QVariantList{2, 3, 1}));
        EXPECT_EQ(m.GetData(2, 3), QStringLiteral("kept"));
        EXPECT_EQ(changes.count(), 0);
        // Other cells stay editable unless the sheet is protected.
        m.SetActiveCell(1, 3);
        EXPECT_EQ(m.BeginEdit(QStringLiteral("z")), !c.protect);
        m.CancelEdit();
    }
}

TEST_F(SheetModelTest, EndingEditModeCommitsThePendingEdit)
{
    QSignalSpy changes(&model, &TSheetModel::cellChanged);
    model.SetCellType(-1, -1, TCellType::Number(3, -1e306, 1e306));
    model.SetActiveCell(3, 4);
    // BeginEdit opens the edit with the typed text and SetEditText replaces it, so the commit
    // below stores only 7.25 and raises a single change.
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("5")));
    model.SetEditText(QStringLiteral("7,25"));
    model.SetEditMode(false);
    EXPECT_FALSE(model.IsEditing());
    EXPECT_EQ(model.GetValue(3, 4), QStringLiteral("7.25"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0), (QVariantList{3, 4}));
    // The same text again is no change.
    model.SetEditMode(true);
    model.SetEditMode(false);
    EXPECT_EQ(changes.count(), 1);
    // Moving the active cell commits too; cancelling forgets.
    model.BeginEdit(QStringLiteral("1"));
    model.SetActiveCell(3, 5);
    // The pending text goes into the cell being left, (3, 4), not into the new active cell (3, 5).
    EXPECT_EQ(model.GetValue(3, 4), QStringLiteral("1"));
    model.BeginEdit(QStringLiteral("2"));
    model.CancelEdit();
    EXPECT_FALSE(model.HasData(3, 5));
}

TEST_F(SheetModelTest, LastWriteWinsWhateverTheShapeOfTheBlock)
{
    // The results page: all cells numbers, column 1 text; then a data editor
    // style row of drop-downs and single cells.
    model.SetCellType(-1, -1, TCellType::Number(3, -1e306, 1e306));
    // Each later write covers part of the earlier ones: column 1 over all cells, then row 1 over
    // both, so (1, 1) ends as a drop-down.
    model.SetCellType(1, -1, TCellType::Text(255));
    model.SetCellType(-1, 1, TCellType::ComboBox(kDays, false));
    // The arguments run column, row, column, row: this is column 2, rows 3 to 60, which is why row
    // 61 is still a number.
    model.SetCellTypeRange(2, 3, 2, 60, TCellType::Date());
    model.SetCellType(2, 10, TCellType::Time(true));
    struct TAt
    {
        int col;
        int row;
        TCellKind kind;
    };
    const TAt expected[] = {
        {1, 1, TCellKind::ComboBox}, {1, 2, TCellKind::Text},   {3, 2, TCellKind::Number},
        {2, 2, TCellKind::Number},   {2, 3, TCellKind::Date},   {2, 10, TCellKind::Time},
        {2, 61, TCellKind::Number},  {5, 1, TCellKind::ComboBox}, {0, 0, TCellKind::Text},
    };
    for (const TAt &e : expected) {
        SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(e.col).arg(e.row).toStdString());
        EXPECT_EQ(model.CellType(e.col, e.row).Kind, e.kind);
    }
    // A later block over an earlier single cell replaces it.
    model.SetCellTypeRange(2, 1, 2, 100, TCellType::Count());
    EXPECT_EQ(model.CellType(2, 10).Kind, TCellKind::Count);
    EXPECT_EQ(model.CellType(1, 1).Kind, TCellKind::ComboBox);
}

TEST_F(SheetModelTest, RepeatedBlockWritesDoNotPileUp)
{
    for (int i = 0; i < 1000; ++i) {
        // The block covers its own earlier copy and the date cell at (3, 5), so both are discarded
        // before the date is written again. Two entries remain after 1000 rounds instead of 2000.
        model.SetCellTypeRange(3, 3, 3, 100, TCellType::Number(i % 5, 0, 360));
        model.SetCellType(3, 5, TCellType::Date());
    }
    // The last block and the last single cell are all that remain.
    EXPECT_EQ(model.TypeLayer().Entries().size(), 2u);
    // The last round has i = 999, so the decimals are 999 % 5 = 4; row 4 is read because row 5 is
    // the date cell.
    EXPECT_EQ(model.CellType(3, 4).Decimals, 999 % 5);
}

TEST_F(SheetModelTest, RowFormatsWrittenAgainReplaceTheirEarlierWrites)
{
    // A results page colours each row it writes, then colours them again.
    model.SetMaxRows(2000);
    const QColor first(255, 255, 224);
    const QColor second(224, 255, 224);
    for (const QColor &colour : {first, second})
        for (int r = 1; r <= 2000; ++r)
            model.SetColorRange(1, r, 10, r, colour, QColor());
    EXPECT_EQ(model.BackColorLayer().Entries().size(), 2000u);
    EXPECT_EQ(model.BackColor(5, 1234), second);
    // A block over many rows covers each row's block.
    model.SetColorRange(1, 1000, 10, 2000, QColor(Qt::yellow), QColor());
    // Rows 1 to 999 keep their own entries and the new block adds one, which makes 1000.
    EXPECT_EQ(model.BackColorLayer().Entries().size(), 1000u);
    EXPECT_EQ(model.BackColor(10, 999), second);
    EXPECT_EQ(model.BackColor(1, 1000), QColor(Qt::yellow));
    model.SetColor(-1, -1, QColor(Qt::cyan), QColor());
    EXPECT_EQ(model.BackColorLayer().Entries().size(), 1u);
}

TEST_F(SheetModelTest, BordersOfARowComeOldestFirstAndTheSameBlockAndSidesReplaceTheEarlierOne)
{
    // The blocks and sides are chosen to part the cases: under and over share a block but not a
    // side, so neither replaces the other, while underAgain matches under in both and takes its
    // place.
    const TBorder outline{{1, 1, 10, 100}, bsOutline, TBorderStyle::Solid, QColor(Qt::black)};
    const TBorder under{{2, 5, 4, 5}, bsBottom, TBorderStyle::Dash, QColor(Qt::red)};
    const TBorder column{{3, 4, 3, 9}, bsLeft, TBorderStyle::Dot, QColor(Qt::blue)};
    const TBorder over{{2, 5, 4, 5}, bsTop, TBorderStyle::Solid, QColor(Qt::green)};
    const TBorder underAgain{{2, 5, 4, 5}, bsBottom, TBorderStyle::Solid, QColor(Qt::magenta)};
    for (const TBorder &b : {outline, under, column, over, underAgain})
        model.SetBorderRange(b.Range.Col1, b.Range.Row1, b.Range.Col2, b.Range.Row2, b.Sides, b.Style, b.Color);

    // The bottom border set again replaces the first one and is now the newest.
    EXPECT_EQ(model.Borders(), (std::vector<TBorder>{outline, column, over, underAgain}));
    // Row 5 crosses all four: outline spans rows 1 to 100, column rows 4 to 9 and the other two
    // row 5 alone. Row 3 meets only the outline.
    EXPECT_EQ(model.BordersInRow(5), (std::vector<TBorder>{outline, column, over, underAgain}));
    EXPECT_EQ(model.BordersInRow(9), (std::vector<TBorder>{outline, column}));
    EXPECT_EQ(model.BordersInRow(3), (std::vector<TBorder>{outline}));
    EXPECT_TRUE(model.BordersInRow(101).empty());

    // Style None removes the borders lying inside its block, and only those.
    model.SetBorderRange(1, 4, 10, 9, 0, TBorderStyle::None, QColor());
    // Column (rows 4 to 9) and the two borders of row 5 lie inside the block from (1, 4) to (10,
    // 9); outline reaches beyond it and stays.
    EXPECT_EQ(model.Borders(), (std::vector<TBorder>{outline}));
    model.ClearRange(-1, -1, -1, -1);
    EXPECT_TRUE(model.Borders().empty());
}

TEST_F(SheetModelTest, HeadersAreCellsOfRowAndColumnZero)
{
    model.SetMaxCols(30);
    EXPECT_EQ(model.HeaderLabel(1, 0), QStringLiteral("A"));
    EXPECT_EQ(model.HeaderLabel(26, 0), QStringLiteral("Z"));
    // Letters run on past Z, giving AA for column 27. Labels are made from the number as long as
    // the header cell holds no text of its own.
    EXPECT_EQ(model.HeaderLabel(27, 0), QStringLiteral("AA"));
    EXPECT_EQ(model.HeaderLabel(0, 7), QStringLiteral("7"));
    model.SetData(2, 0, QStringLiteral("Frequency"));
    model.SetData(0, 1, QStringLiteral("Type"));
    EXPECT_EQ(model.HeaderLabel(2, 0), QStringLiteral("Frequency"));
    EXPECT_EQ(model.GetData(0, 1), QStringLiteral("Type"));
    model.SetRowHeaderDisplay(THeaderDisplay::Blank);
    model.SetColHeaderDisplay(THeaderDisplay::Numbers);
    // The display modes decide only the labels without a text: row 7 turns blank and column 3
    // becomes 3, but row 1 keeps "Type".
    EXPECT_EQ(model.HeaderLabel(0, 7), QString());
    EXPECT_EQ(model.HeaderLabel(0, 1), QStringLiteral("Type"));
    EXPECT_EQ(model.HeaderLabel(3, 0), QStringLiteral("3"));
    // Fonts: all cells, then the header row and column on their own.
    QFont bold;
    bold.setBold(true);
    QFont italic;
    italic.setItalic(true);
    model.SetFont(-1, -1, italic);
    // The later writes address row 0 and column 0 themselves, so ordinary cells such as (3, 3)
    // keep the italic font.
    model.SetFont(-1, 0, bold);
    model.SetFont(0, -1, bold);
    EXPECT_TRUE(model.Font(3, 0).bold());
    EXPECT_TRUE(model.Font(0, 3).bold());
    EXPECT_TRUE(model.Font(3, 3).italic());
    EXPECT_FALSE(model.Font(3, 3).bold());
    // Header colours unless a colour was set for the cell.
    model.SetShadowColors(QColor(10, 20, 30), QColor(), QColor(), QColor());
    EXPECT_EQ(model.BackColor(0, 5), QColor(10, 20, 30));
    EXPECT_EQ(model.BackColor(5, 5), QColor(Qt::white));
    model.SetColor(5, 5, QColor(Qt::red), QColor());
    model.SetColor(5, 5, QColor(), QColor(Qt::blue)); // an invalid colour leaves the other as it is
    EXPECT_EQ(model.BackColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(model.ForeColor(5, 5), QColor(Qt::blue));
}

TEST_F(SheetModelTest, WholeRowAndWholeColumnBlocksUseMinusOne)
{
    QSignalSpy blocks(&model, &TSheetModel::blockSelected);
    struct TBlockCase
    {
        const char *name;
        TCellRange block;
        TCellRange cells;
    };
    // Each case pairs the block as given with the cells it stands for: -1 opens out to 1 to 10 for
    // columns and 1 to 100 for rows, and reversed corners are put in order.
    const TBlockCase cases[] = {
        {"whole rows 3 to 5", {-1, 3, -1, 5}, {1, 3, 10, 5}},
        {"whole columns 2 to 4", {2, -1, 4, -1}, {2, 1, 4, 100}},
        {"whole sheet", {-1, -1, -1, -1}, {1, 1, 10, 100}},
        {"block given corner to corner backwards", {4, 9, 2, 7}, {2, 7, 4, 9}},
    };
    for (const TBlockCase &c : cases) {
        SCOPED_TRACE(c.name);
        blocks.clear();
        model.UserSelectBlock(c.block);
        ASSERT_TRUE(model.HasSelectBlock());
        EXPECT_EQ(model.SelectBlockCells(), c.cells);
        ASSERT_EQ(blocks.count(), 1);
        const TCellRange b = model.SelectBlock();
        // The signal carries the block with its -1 kept, not the resolved cells, so a listener can
        // tell whole rows from a block that happens to span ten columns.
        EXPECT_EQ(blocks.at(0), (QVariantList{b.Col1, b.Row1, b.Col2, b.Row2}));
        EXPECT_EQ(b.Col1 == -1, c.block.Col1 == -1);
        EXPECT_EQ(b.Row1 == -1, c.block.Row1 == -1);
    }
    // Moving the active cell as the user does ends the block.
    model.UserMoveTo(2, 2);
    EXPECT_FALSE(model.HasSelectBlock());
}

TEST_F(SheetModelTest, SeveralBlocksAreAddedOnlyWhenAllowedAndEndTogether)
{
    model.SetActiveCell(1, 1);
    // Without the option a Ctrl+click is a plain move.
    EXPECT_TRUE(model.UserAddBlockAt(6, 2));
    EXPECT_TRUE(model.SelectBlocks().isEmpty());
    EXPECT_EQ(model.ActiveCol(), 6);

    model.SetAllowMultiBlocks(true);
    model.SetActiveCell(1, 1);
    // With no block yet, this makes two: the active cell (1, 1) and a new one at (3, 3).
    // SetCurrentBlock then reshapes only the newest.
    ASSERT_TRUE(model.UserAddBlockAt(3, 3));
    model.SetCurrentBlock(TCellRange{3, 3, 4, 5});
    ASSERT_TRUE(model.UserAddBlockAt(7, 1));
    model.SetCurrentBlock(TCellRange{7, kSheetAll, 7, kSheetAll});
    // The active cell before the first Ctrl+click is a block of its own.
    EXPECT_EQ(model.SelectBlocks(),
              (QList<TCellRange>{{1, 1, 1, 1}, {3, 3, 4, 5}, {7, kSheetAll, 7, kSheetAll}}));
    EXPECT_EQ(model.SelectBlock(), (TCellRange{7, kSheetAll, 7, kSheetAll}));
    EXPECT_EQ(model.SelectBlocksCells().back(), (TCellRange{7, 1, 7, 100}));
    EXPECT_EQ(model.ActiveCol(), 7);
    const struct
    {
        int col;
        int row;
        bool selected;
    } cells[] = {{1, 1, true}, {4, 5, true}, {5, 5, false}, {7, 100, true}, {2, 2, false}};
    // (5, 5) is one column right of the second block and (2, 2) lies between the first two, so
    // InSelection must test the blocks singly and not their bounding rectangle; (7, 100) is in
    // through the whole column 7.
    for (const auto &c : cells) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        EXPECT_EQ(model.InSelection(c.col, c.row), c.selected);
    }

    // A block set by the program is the only one; so is the last one kept
    // when the option goes off; a plain move ends them all.
    const QList<TCellRange> three = model.SelectBlocks();
    model.SetSelectBlock(TCellRange{2, 2, 3, 3});
    EXPECT_EQ(model.SelectBlocks(), (QList<TCellRange>{{2, 2, 3, 3}}));
    model.UserAddBlockAt(5, 5);
    // At this point there are two blocks, {2, 2, 3, 3} and the one at (5, 5); the newer one
    // survives.
    model.SetAllowMultiBlocks(false);
    EXPECT_EQ(model.SelectBlocks(), (QList<TCellRange>{{5, 5, 5, 5}}));
    model.SetAllowMultiBlocks(true);
    model.UserAddBlockAt(8, 8);
    model.UserMoveTo(9, 9);
    EXPECT_TRUE(model.SelectBlocks().isEmpty());
    EXPECT_FALSE(model.InSelection(8, 8));
    EXPECT_EQ(three.size(), 3);
}

TEST_F(SheetModelTest, MergedSpansCoverTheirBlockAndReplaceTheSpansTheyOverlap)
{
    // Column and row counts become corners: 3 by 2 cells from (2, 2) are {2, 2, 4, 3}, since 2 + 3
    // - 1 = 4 and 2 + 2 - 1 = 3. Three columns from column 9 would end at 11, past the tenth.
    const struct
    {
        const char *name;
        int col, row, cols, rows;
        bool added;
    } cases[] = {
        {"three by two", 2, 2, 3, 2, true},
        {"one cell is no span", 6, 6, 1, 1, false},
        {"past the last column", 9, 1, 3, 1, false},
        {"header row", 1, 0, 2, 1, false},
        {"apart from the first", 6, 6, 1, 4, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model.AddCellSpan(c.col, c.row, c.cols, c.rows), c.added);
    }
    EXPECT_EQ(model.CellSpans(), (QList<TCellRange>{{2, 2, 4, 3}, {6, 6, 6, 9}}));
    TCellRange span;
    ASSERT_TRUE(model.GetCellSpan(4, 3, span));
    EXPECT_EQ(span, (TCellRange{2, 2, 4, 3}));
    EXPECT_FALSE(model.GetCellSpan(5, 3, span));

    // Overlapping the first span replaces it; removing goes by the anchor.
    ASSERT_TRUE(model.AddCellSpan(4, 1, 2, 2));
    // The new span {4, 1, 5, 2} shares the cell (4, 2) with {2, 2, 4, 3}, so the old one goes
    // whole and the new one is added at the end.
    EXPECT_EQ(model.CellSpans(), (QList<TCellRange>{{6, 6, 6, 9}, {4, 1, 5, 2}}));
    // (6, 7) is covered by the span but isn't its anchor, so nothing is removed.
    model.RemoveCellSpan(6, 7);
    EXPECT_EQ(model.CellSpans().size(), 2);
    model.RemoveCellSpan(6, 6);
    EXPECT_EQ(model.CellSpans(), (QList<TCellRange>{{4, 1, 5, 2}}));
}

TEST_F(SheetModelTest, EnterMovesStepOverASpanAsOneCell)
{
    // Columns 9..10 and rows 4..5 of the ten-column sheet form one cell.
    ASSERT_TRUE(model.AddCellSpan(9, 4, 2, 2));
    // A step leaves a span on its far side, and a step onto a covered cell lands on the anchor.
    // Down from (9, 4) skips row 5. Next from there finds columns 9 and 10 used up and wraps to
    // column 1 of row 6, and Previous from (1, 6) comes to (10, 5), which belongs to the anchor
    // (9, 4).
    const struct
    {
        const char *name;
        TEnterAction action;
        int fromCol, fromRow;
        int toCol, toRow;
    } cases[] = {
        {"down from the anchor", TEnterAction::Down, 9, 4, 9, 6},
        {"down onto a covered cell", TEnterAction::Down, 10, 3, 9, 4},
        {"left out of the span", TEnterAction::Left, 9, 4, 8, 4},
        {"next wraps below the span", TEnterAction::Next, 9, 4, 1, 6},
        {"next onto the span", TEnterAction::Next, 8, 5, 9, 4},
        {"next row below the span", TEnterAction::NextRow, 9, 4, 1, 6},
        {"previous from the row below", TEnterAction::Previous, 1, 6, 9, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetEditEnterAction(c.action);
        model.SetActiveCell(c.fromCol, c.fromRow);
        model.UserEnterMove();
        EXPECT_EQ(model.ActiveCol(), c.toCol);
        EXPECT_EQ(model.ActiveRow(), c.toRow);
    }
}

TEST_F(SheetModelTest, SpansFollowTheSheetAndAreSetOnlyByTheSpanRule)
{
    // A span list is taken whole or not at all.
    // Spans that touch without sharing a cell are apart.
    const QList<TCellRange> apart{{1, 1, 2, 2}, {3, 1, 3, 4}, {1, 3, 2, 4}, {1, 90, 10, 100}};
    // The second list has a span that ends in row 1 before the clash at (2, 3), so the check must
    // still compare spans that begin later. In the third, the small span lies wholly inside the
    // wide one and shares none of its corners.
    const struct
    {
        const char *name;
        QList<TCellRange> spans;
    } refused[] = {
        {"overlapping", {{1, 1, 2, 2}, {2, 2, 3, 3}}},
        {"overlapping below a span that ended", {{1, 1, 4, 1}, {1, 3, 2, 3}, {2, 2, 2, 3}}},
        {"inside a wide span", {{1, 10, 10, 20}, {8, 12, 9, 12}}},
        {"one cell", {{4, 4, 4, 4}}},
        {"header column", {{0, 1, 1, 1}}},
        {"past the last row", {{1, 100, 1, 101}}},
        {"reversed", {{2, 1, 1, 1}}},
    };
    ASSERT_TRUE(model.SetCellSpans(apart));
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(model.SetCellSpans(c.spans));
        EXPECT_EQ(model.CellSpans(), apart);
    }

    // Rows and columns cut from the end cut the spans they cross; a span left
    // with one cell or none is gone.
    model.SetMaxRows(95);
    EXPECT_EQ(model.CellSpans(), (QList<TCellRange>{{1, 1, 2, 2}, {3, 1, 3, 4}, {1, 3, 2, 4}, {1, 90, 10, 95}}));
    model.SetMaxCols(1);
    // Column 1 keeps a one-column strip of each span that began there; {3, 1, 3, 4} lies wholly
    // beyond and disappears.
    EXPECT_EQ(model.CellSpans(), (QList<TCellRange>{{1, 1, 1, 2}, {1, 3, 1, 4}, {1, 90, 1, 95}}));
    model.SetMaxRows(1);
    // {1, 1, 1, 2} is cut to the single cell (1, 1), which is no span, and the others begin below
    // row 1.
    EXPECT_TRUE(model.CellSpans().isEmpty());
}

TEST_F(SheetModelTest, RowAndColumnCountsGrowAndShrinkKeepingCells)
{
    model.SetData(3, 4, QStringLiteral("in"));
    model.SetData(3, 50, QStringLiteral("beyond"));
    model.SetData(9, 4, QStringLiteral("right"));
    model.SetMaxRows(200);
    EXPECT_EQ(model.GetData(3, 50), QStringLiteral("beyond"));
    model.SetMaxRows(10);
    model.SetMaxCols(5);
    EXPECT_EQ(model.GetData(3, 4), QStringLiteral("in"));
    model.SetMaxRows(100);
    model.SetMaxCols(10);
    // Growing back gives empty cells: what lay beyond the smaller sheet was dropped when it
    // shrank, not hidden.
    EXPECT_FALSE(model.HasData(3, 50));
    EXPECT_FALSE(model.HasData(9, 4));
    EXPECT_EQ(model.UsedRange(), (TCellRange{3, 4, 3, 4}));
    // Writes outside the sheet are refused.
    EXPECT_FALSE(model.SetData(11, 1, QStringLiteral("x")));
    EXPECT_FALSE(model.SetData(1, 101, QStringLiteral("x")));
}

TEST_F(SheetModelTest, AHugeSheetCostsNothingUntilWritten)
{
    model.SetMaxRows(INT_MAX);
    model.SetCellTypeRange(1, 3, 1, INT_MAX, TCellType::Date());
    model.SetColor(-1, -1, QColor(Qt::yellow), QColor());
    model.SetRowHeight(-1, 20.0);
    model.SetRowHeight(7, 30.0);
    // Types, colours and heights are kept as blocks, not per cell; no contents have been written,
    // so the count of cells is 0.
    EXPECT_EQ(model.CellCount(), 0u);
    // The last row's number is the largest int, so the lookups here also check that no index is
    // pushed past it.
    EXPECT_EQ(model.CellType(1, INT_MAX).Kind, TCellKind::Date);
    EXPECT_DOUBLE_EQ(model.RowHeight(INT_MAX), 20.0);
    EXPECT_DOUBLE_EQ(model.RowHeight(7), 30.0);
    // Setting every row again is one assignment and drops the overrides.
    model.SetRowHeight(-1, 12.0);
    EXPECT_DOUBLE_EQ(model.RowHeight(7), 12.0);
    EXPECT_TRUE(model.RowHeightOverrides().empty());
    EXPECT_EQ(model.MaxTopRow() > INT_MAX - 100, true);
    model.SetTopLeft(1, INT_MAX);
    // A top row at the very end leaves one row to show, and the last visible row must stop there
    // rather than run over the int range.
    EXPECT_EQ(model.LastVisibleRow(), INT_MAX);
}

TEST_F(SheetModelTest, WidthsConvertBetweenCharactersAndPixels)
{
    for (const int px : {0, 1, 7, 64, 200, 1000}) {
        SCOPED_TRACE(px);
        // Going through a width in characters must give the same pixel count back, or a size
        // converted to and fro would drift.
        EXPECT_EQ(model.ColWidthToPixels(model.PixelsToColWidth(px)), px);
        EXPECT_EQ(TSheetModel::RowHeightToPixels(TSheetModel::PixelsToRowHeight(px)), px);
    }
    model.SetColWidth(-1, 9.0);
    model.SetColWidth(3, 4.0);
    EXPECT_DOUBLE_EQ(model.ColWidth(2), 9.0);
    EXPECT_DOUBLE_EQ(model.ColWidth(3), 4.0);
    model.SetData(1, 1, QStringLiteral("short"));
    model.SetData(1, 2, QStringLiteral("a considerably longer label"));
    const QSizeF shortSize = model.MaxTextCellSize(1, 1);
    const QSizeF longSize = model.MaxTextCellSize(1, 2);
    EXPECT_GT(longSize.width(), 3 * shortSize.width());
    // A bold font needs at least as much room.
    QFont bold = model.DefaultFont();
    bold.setBold(true);
    model.SetFont(1, 2, bold);
    EXPECT_GE(model.MaxTextCellSize(1, 2).width(), longSize.width());
}

TEST_F(SheetModelTest, NestedUpdatesSuspendRepaintingUntilTheCountReturnsToZero)
{
    QSignalSpy repaints(&model, &TSheetModel::repaintNeeded);
    model.BeginUpdate();
    model.BeginUpdate();
    model.EndUpdate();
    EXPECT_FALSE(model.ReDraw());
    model.SetData(1, 1, QStringLiteral("quiet"));
    // The write inside the bracket isn't repainted on its own; the final EndUpdate raises one
    // repaint for all of it.
    EXPECT_EQ(repaints.count(), 0);
    model.EndUpdate();
    EXPECT_TRUE(model.ReDraw());
    EXPECT_EQ(repaints.count(), 1);
    model.EndUpdate();
    EXPECT_TRUE(model.ReDraw());
    EXPECT_EQ(model.UpdateLockCount(), 0);
}

TEST_F(SheetModelTest, MaxRowsInVirtualModeIsTheVirtualMaximum)
{
    model.SetMaxRows(40);
    model.SetVirtualMode(true);
    // In virtual mode the setter writes the virtual maximum, and the plain count of 40 waits
    // unchanged until the mode ends.
    model.SetMaxRows(5000);
    EXPECT_EQ(model.MaxRows(), 5000);
    EXPECT_EQ(model.VirtualMaxRows(), 5000);
    EXPECT_EQ(model.PlainMaxRows(), 40);
    model.SetVirtualMode(false);
    EXPECT_EQ(model.MaxRows(), 40);
}

TEST_F(SheetModelTest, ShowCellPutsACellTopLeftOrJustIntoView)
{
    model.SetMaxRows(1000);
    model.SetMaxCols(100);
    model.SetFreeze(1, 2);
    model.SetClientSize(QSize(400, 300));
    model.ShowCell(5, 500, TShowPosition::TopLeft);
    EXPECT_EQ(model.TopRow(), 500);
    EXPECT_EQ(model.LeftCol(), 5);
    // The row that was at the top before the jump: 3, the first one below the two frozen rows.
    EXPECT_EQ(model.PrevTopRow(), 3);
    // Just into view: the row ends the screen.
    model.ShowCell(5, 600, TShowPosition::InView);
    EXPECT_TRUE(model.IsVisible(5, 600, true));
    EXPECT_FALSE(model.IsVisible(5, 601, true));
    // Already in view: nothing moves. Frozen cells are always in view.
    const int top = model.TopRow();
    model.ShowCell(5, 599, TShowPosition::InView);
    EXPECT_EQ(model.TopRow(), top);
    EXPECT_TRUE(model.IsVisible(1, 2, true));
    model.ShowCell(1, 1, TShowPosition::InView);
    EXPECT_EQ(model.TopRow(), top); // a frozen cell is in view as it is
}

TEST_F(SheetModelTest, AFrozenCellPutAtTheTopLeftScrollsBackToTheStart)
{
    // Going to cell (1, 1) of a sheet whose first rows and column are frozen
    // must show the sheet from its start, not leave it scrolled far down.
    model.SetMaxRows(1000);
    model.SetMaxCols(100);
    model.SetFreeze(1, 2);
    model.SetClientSize(QSize(400, 300));
    model.ShowCell(40, 700, TShowPosition::TopLeft);
    model.ShowCell(1, 1, TShowPosition::TopLeft);
    // Rows 1 and 2 and column 1 are frozen, so the nearest scrolling row and column, 3 and 2, go
    // to the top left instead.
    EXPECT_EQ(model.TopRow(), 3);
    EXPECT_EQ(model.LeftCol(), 2);
}

TEST_F(SheetModelTest, TopPositionPutsTheRowAtTheTopAndTheColumnJustIntoView)
{
    model.SetMaxRows(1000);
    model.SetMaxCols(100);
    model.SetFreeze(1, 2);
    model.SetClientSize(QSize(400, 300));
    model.ShowCell(30, 900, TShowPosition::TopLeft);
    // The cases run on from one another, starting at column 30 and row 900: column 31 leaves the
    // left column at 30, column 10 moves it to 10, and there it stays for the last two.
    const struct
    {
        const char *name;
        int col, row;
        int top, left; // expected top row and left column
    } cases[] = {
        {"row below the top, column already in view", 31, 950, 950, 30},
        {"row above the top, column left of the view", 10, 400, 400, 10},
        {"frozen row scrolls to the first scrolling row", 10, 1, 3, 10},
        {"frozen column stays as it is", 1, 20, 20, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model.ShowCell(c.col, c.row, TShowPosition::Top);
        EXPECT_EQ(model.TopRow(), c.top);
        EXPECT_EQ(model.LeftCol(), c.left);
    }
    // A column beyond the right edge is brought just into view.
    model.ShowCell(80, 20, TShowPosition::Top);
    EXPECT_TRUE(model.IsVisible(80, 20, true));
    // The left column ends up between the old one and the target: had column 80 itself become the
    // left column, as with TopLeft, the second bound would fail.
    EXPECT_GT(model.LeftCol(), 10);
    EXPECT_LT(model.LeftCol(), 80);
}

TEST_F(SheetModelTest, HeaderSizesAndTheRowHeightRuleCanBeResetToTheirDefaults)
{
    // An untouched model supplies the defaults, so the test needs no numbers that depend on the
    // font.
    const TSheetModel fresh;
    model.SetColWidth(0, 12.0);
    model.SetRowHeight(0, 40.0);
    model.SetRowHeight(kSheetAll, 33.0);
    model.SetRowHeight(5, 50.0);
    // Setting a height for all rows switches off the rule that derives it from the font.
    EXPECT_FALSE(model.RowHeightFollowsFont());
    model.ResetColWidth(0);
    model.ResetRowHeight(0);
    // This drops the override of row 5 and the height for all rows together and lets the font
    // decide again.
    model.ResetRowHeights();
    EXPECT_EQ(model.ColWidth(0), fresh.ColWidth(0));
    EXPECT_EQ(model.RowHeight(0), fresh.RowHeight(0));
    EXPECT_EQ(model.RowHeight(5), fresh.RowHeight(5));
    EXPECT_TRUE(model.RowHeightOverrides().empty());
    EXPECT_TRUE(model.RowHeightFollowsFont());
    // Following the font again: a larger font gives taller rows.
    const double before = model.RowHeight(7);
    model.SetDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 24));
    EXPECT_GT(model.RowHeight(7), before);
}

// The layer against the rule it keeps, applied by brute force: a cell shows
// the value of the latest write whose block covers it. The blocks have every
// shape the model writes and lie around the rows where the row index changes
// its levels: the first rows, a large power of two and the last row.
TEST(SheetLayerTest, EveryCellShowsTheLatestWriteThatCoversIt)
{
    struct TWrite
    {
        TCellRange Range;
        int Value;
    };
    constexpr int kBand = 120;
    constexpr int kCols = 14;
    // The second band straddles row 2^20, with 60 rows on each side; the third ends just below
    // kSheetMaxIndex.
    const int bases[] = {0, (1 << 20) - kBand / 2, kSheetMaxIndex - kBand};
    std::mt19937 random(1234567);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // The sum is made in 64 bits and then clamped, since a row near kSheetMaxIndex plus up to
    // 3000000 would go past it.
    auto upTo = [](int from, int extra) { return static_cast<int>(std::min<qint64>(qint64(from) + extra, kSheetMaxIndex)); };

    // -1 is the value of uncovered cells; the writes carry 0 to 2499, so the two can't be
    // confused.
    TSheetLayer<int> layer(-1);
    std::vector<TWrite> writes;
    std::uint64_t stamp = 0;
    int band = bases[0];
    int row = band;
    for (int i = 0; i < 2500; ++i) {
        // Half the writes go to the row below the one before, as a results
        // page formats its rows; the others anywhere.
        if (pick(0, 1) == 0 || row + 1 >= band + kBand) {
            band = bases[pick(0, 2)];
            row = band + pick(0, kBand - 1);
        } else {
            ++row;
        }
        // A start column of at most 10 plus a width of up to 3 more ends at 13; column 14 is
        // reached only by the whole-row writes.
        const int col = pick(0, kCols - 4);
        TCellRange r;
        // Whole columns wipe out what lies under them, so they come only once in 250 writes, at i
        // = 249, 499 and so on.
        switch (i % 250 == 249 ? 6 : pick(0, 5)) {
        case 0: r = {col, row, col, row}; break;                                            // one cell
        case 1: r = {col, row, col + pick(1, 3), row}; break;                               // part of a row
        case 2: r = TCellRange::Addressed(kSheetAll, row); break;                           // a whole row
        case 3: r = {col, row, col, upTo(row, pick(1, 40))}; break;                         // part of a column
        case 4: r = {col, row, col + pick(1, 3), upTo(row, pick(1, 40))}; break;            // a rectangle
        case 5: r = {col, row, col + pick(0, 2), upTo(row, pick(60, 3000000))}; break;      // tall, across bands
        default: r = {col, 0, col + pick(0, 2), kSheetMaxIndex}; break;                     // whole columns
        }
        layer.Set(r, i, ++stamp);
        writes.push_back({r, i});
    }

    TSheetLayer<int> replayed(-1);
    // Entries come oldest first: the last loop takes a higher index for a later write, and
    // replaying them with their stamps must rebuild a layer that answers the same.
    const std::vector<TSheetLayer<int>::TEntry> entries = layer.Entries();
    for (const auto &e : entries)
        replayed.Set(e.Range, e.Value, e.Stamp);
    for (const int base : bases) {
        for (int r = base; r < base + kBand; ++r) {
            for (int c = 0; c <= kCols; ++c) {
                int expected = -1;
                // The history is searched from the newest write back, so the first block that
                // contains the cell gives the expected value.
                for (auto w = writes.rbegin(); w != writes.rend(); ++w) {
                    if (w->Range.Contains(c, r)) {
                        expected = w->Value;
                        break;
                    }
                }
                ASSERT_EQ(layer.At(c, r), expected) << "cell " << c << "," << r;
                ASSERT_EQ(replayed.At(c, r), expected) << "replayed cell " << c << "," << r;
            }
        }
    }
    // No write kept is covered whole by a later one.
    for (std::size_t a = 0; a < entries.size(); ++a)
        for (std::size_t b = a + 1; b < entries.size(); ++b)
            ASSERT_FALSE(entries[b].Range.Contains(entries[a].Range)) << "entry " << a << " covered by " << b;
}

} // namespace
