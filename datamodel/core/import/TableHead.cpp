#include "import/TableHead.h"

#include "import/TextImport.h"
#include "workbook/CellSheet.h"

#include <algorithm>

namespace {

bool IsNumberCell(TCellValueKind Kind)
{
    switch (Kind) {
    case TCellValueKind::Number:
    case TCellValueKind::DateTime:
    case TCellValueKind::FormulaNumber:
    case TCellValueKind::FormulaDateTime:
    case TCellValueKind::ArrayFormulaNumber:
        return true;
    default:
        return false;
    }
}

// The shapes of Count rows from First on, spans counted from column FirstCol.
std::vector<TRowShape> ShapesOfRows(const TCellSheet &Sheet, std::int64_t First, int Count, std::uint32_t FirstCol)
{
    std::vector<TRowShape> shapes(size_t(std::max(0, Count)));
    if (shapes.empty() || First < 0 || First > std::int64_t(UINT32_MAX))
        return shapes;
    const auto last = std::uint32_t(std::min<std::int64_t>(First + Count - 1, UINT32_MAX));
    Sheet.ForEachCellInRows(
        std::uint32_t(First), last,
        [&](const TCellSheet::TCellRef &Cell) {
            TRowShape &shape = shapes[size_t(Cell.Row - First)];
            const std::int64_t col = std::int64_t(Cell.Col) - FirstCol + 1;
            shape.Reach = std::max(shape.Reach, col);
            // A blank cell or an empty text (an empty field of a text) holds
            // no value: it only reaches its column.
            if (Cell.Kind == TCellValueKind::Blank || (Cell.Kind == TCellValueKind::String && Cell.Text.isEmpty()))
                return;
            ++shape.Cells;
            shape.Span = std::max(shape.Span, col);
            shape.AllTexts = shape.AllTexts && IsTextLikeCell(Cell.Kind);
            shape.HoldsNumber = shape.HoldsNumber || IsNumberCell(Cell.Kind);
            if (col == 1)
                shape.FirstIsNumeral = IsNumberCell(Cell.Kind) || IsNumeral(Cell.Text);
        },
        true, true);
    return shapes;
}

// A names row: two or more cells, all texts.
bool IsNamesRowShape(const TRowShape &Row)
{
    return Row.Cells >= 2 && Row.AllTexts;
}

// Rows[Names] stands over rows of a table holding numbers: the first row
// below it that is not blank holds one, and most rows below it that are not
// blank reach two columns or more, as the names row does (a list of one
// column with a text cut at a semicolon, "x;y", has no names row).
bool StandsOverNumbers(const std::vector<TRowShape> &Rows, size_t Names)
{
    int rows = 0, wide = 0;
    bool number = false;
    for (size_t row = Names + 1; row < Rows.size(); ++row) {
        if (Rows[row].Cells == 0)
            continue;
        number = number || (rows == 0 && Rows[row].HoldsNumber);
        ++rows;
        wide += Rows[row].Reach >= 2 ? 1 : 0;
    }
    return number && 2 * wide > rows;
}

// Row is a title above the names row Rows[Names] (blank rows go with the titles).
bool IsTitleAbove(const TRowShape &Row, const std::vector<TRowShape> &Rows, size_t Names)
{
    if (Row.Cells == 0)
        return true;
    if (!Row.AllTexts)
        return false;
    // R's names row over one variable and its row names ("","Site") holds its
    // one name over the last column of the rows below, beyond the first: a
    // title stands in the first column or over the table's inside.
    if (Row.Cells == 1)
        return Row.Span == 1 || Row.Span < Rows[Names].Span;
    // A title holding the delimiter ("Survey at the north colony, May 2026"
    // above four names) is shorter than the names.
    return Row.Span < Rows[Names].Span;
}

} // namespace

bool IsNumeral(const QString &Text)
{
    return !Text.isEmpty() && std::all_of(Text.cbegin(), Text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int CountTitleRows(const std::vector<TRowShape> &Rows)
{
    // The most title rows that stand above a names row: "Bird survey" above
    // "North colony, May 2026" above the names are two titles, not a title
    // above two names. Taking names for a title loses them and the cells
    // above, taking a title for names loses nothing: the names row must stand
    // over numbers, so that a table of texts keeps its first row as its names
    // (a remark beside a list of texts, one name over two columns of texts).
    for (size_t names = std::min(size_t(MaxTitleRows), Rows.empty() ? 0 : Rows.size() - 1); names >= 1; --names) {
        const auto title = [&](const TRowShape &Row) { return IsTitleAbove(Row, Rows, names); };
        if (IsNamesRowShape(Rows[names]) && StandsOverNumbers(Rows, names)
            && std::all_of(Rows.begin(), Rows.begin() + std::ptrdiff_t(names), title))
            return int(names);
    }
    return 0;
}

TRowShape ShapeOfSheetRow(const TCellSheet &Sheet, std::int64_t Row)
{
    return ShapesOfSheetRows(Sheet, Row, 1).front();
}

std::vector<TRowShape> ShapesOfSheetRows(const TCellSheet &Sheet, std::int64_t First, int Count)
{
    return ShapesOfRows(Sheet, First, Count, Sheet.IsEmpty() ? 0 : Sheet.FirstCol());
}

std::vector<TRowShape> ShapesOfTextLines(const QStringList &Lines, QChar Delimiter, const FormatSettings &Formats)
{
    const bool blank = Delimiter == QLatin1Char(' ');
    TCellSheet sheet;
    TTextCellReader cells(Formats);
    for (qsizetype i = 0; i < Lines.size(); ++i)
        cells.PutRecord(sheet, std::uint32_t(i), 0, Lines[i], Delimiter, blank);
    std::vector<TRowShape> shapes = ShapesOfRows(sheet, 0, int(Lines.size()), 0);
    if (!blank)
        return shapes;
    // From the last line up: a line wider than every line below it (as they
    // are read) is a sentence.
    std::int64_t widestBelow = 0;
    for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape) {
        if (widestBelow > 0 && shape->Span > widestBelow)
            *shape = TRowShape{1, 1, 1, true, false, false};
        widestBelow = std::max(widestBelow, shape->Span);
    }
    return shapes;
}

int CountTextTitleLines(const QStringList &Lines, QChar Delimiter, const FormatSettings &Formats)
{
    return CountTitleRows(ShapesOfTextLines(Lines.mid(0, TitleRuleRows), Delimiter, Formats));
}

bool NamesSkipRowNames(const TRowShape &Names, const std::vector<TRowShape> &Below, std::int64_t Width)
{
    if (Below.empty())
        return false;
    // The empty fields that a delimiter ending every row below makes reach no
    // column, in the names row either (R's write.table(eol = ";\n") ends it so).
    std::int64_t trailing = Below.front().Reach - Width;
    for (const TRowShape &Row : Below)
        trailing = std::min(trailing, Row.Reach - Width);
    trailing = std::max<std::int64_t>(0, trailing);
    const auto reach = [&](const TRowShape &Row) { return std::max(Row.Span, Row.Reach - trailing); };
    if (!Names.AllTexts || Names.Cells < 1 || Names.Cells != Names.Span || reach(Names) != Width - 1)
        return false;
    return std::all_of(Below.begin(), Below.end(), [&](const TRowShape &Row) { return reach(Row) == Width; })
           && (std::any_of(Below.begin(), Below.end(), [](const TRowShape &Row) { return Row.HoldsNumber; })
               || std::all_of(Below.begin(), Below.end(), [](const TRowShape &Row) { return Row.FirstIsNumeral; }));
}
