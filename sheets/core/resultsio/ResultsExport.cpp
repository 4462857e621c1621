/*
 * Turns results pages into delimited text, text for a copy or a workbook, with one rule for which
 * cells are numbers. ResultCellNumber applies that rule, using the decimal separator of the page's
 * own sheet; the text paths then leave numbers unmarked, and the workbook path chooses between
 * number and string cells. Text exports gather all pages in memory and write the file at the end.
 * Workbook exports fill a book object, through templates shared by both formats, and save it last.
 */
#include "resultsio/ResultsExport.h"

#include "grid/SheetModel.h"
#include "gridio/SheetClipboard.h"
#include "gridio/SheetFile.h"
#include "gridio/SheetTextExport.h"
#include "resultsio/WorksheetNames.h"
#include "text/Text8Codec.h"
#include "values/NumberText.h"
#include "workbook/BiffWorkbook.h"
#include "workbook/DelimitedText.h"
#include "workbook/WorkbookLimits.h"
#include "workbook/XlsxWorkbook.h"

#include <QObject>

#include <algorithm>
#include <map>

namespace {

const QChar DegreeSign(0x00B0);

// The widest column a workbook takes, in characters.
constexpr double kMaxColumnWidth = 255;

// Format with the decimal separator of the sheet that shows the numbers.
FormatSettings SheetFormat(const TSheetModel &sheet, const FormatSettings &format)
{
    FormatSettings sheetFormat = format;
    sheetFormat.DecimalSeparator = sheet.DecimalSeparator();
    return sheetFormat;
}

TCellTextFn MarkingCellText(const TSheetModel &sheet, const FormatSettings &format)
{
    // The settings are captured by value, so the function does not depend on format staying alive.
    return [sheetFormat = SheetFormat(sheet, format)](const QString &text) {
        return ResultCellText(text, sheetFormat);
    };
}

QString PageText(const TSheetModel &sheet, TResultsTextKind kind, const FormatSettings &format)
{
    const TCellTextFn cellText = MarkingCellText(sheet, format);
    return kind == TResultsTextKind::Tab
               ? SheetTabText(sheet, cellText)
               : SheetDelimitedText(sheet, QStringLiteral("\""), QStringLiteral(","), QString(), cellText);
}

void CheckExcel97Size(const TExportPage &page)
{
    const TCellRange used = page.Sheet->UsedRange();
    if (used.IsEmpty())
        return;
    // Rows and columns count from 1, so Row2 and Col2 are also the numbers of rows and columns
    // needed from the first cell on.
    if (used.Row2 > WorkbookLimits::Excel97Rows || used.Col2 > WorkbookLimits::Excel97Columns)
        throw EWorkbookLimit(QObject::tr("The results page \"%1\" has %2 rows and %3 columns; an Excel 97 "
                                         "worksheet holds at most %4 rows and %5 columns. Export it as "
                                         "Excel 2007 instead.")
                                 .arg(page.Caption)
                                 .arg(used.Row2)
                                 .arg(used.Col2)
                                 .arg(WorkbookLimits::Excel97Rows)
                                 .arg(WorkbookLimits::Excel97Columns));
}

template <class TBook>
void WritePage(TBook &book, int index, const TExportPage &page, const FormatSettings &format)
{
    const FormatSettings pageFormat = SheetFormat(*page.Sheet, format);
    // Longest text of each column (0-based).
    std::map<int, qsizetype> longest;
    // Sheet cells count from 1, workbook cells from 0, hence the - 1 on both.
    page.Sheet->ForEachShownCell(ExportRange(*page.Sheet), [&](int col, int row, const QString &text) {
        double value = 0;
        // On a sheet with a decimal comma, "3,5" is stored as the number 3.5. Other text needs no
        // mark here, since it becomes a string cell.
        if (ResultCellNumber(text, pageFormat, value))
            book.SetNumber(index, col - 1, row - 1, value);
        else
            book.SetText(index, col - 1, row - 1, text);
        // A new column starts at 0, and number cells count with their shown text. A longest text
        // of 10 gives a width of 12; one of 300 is capped at 255.
        qsizetype &width = longest[col - 1];
        width = std::max(width, text.size());
    });
    // The library has no fitting of its own: a column is as wide as its
    // longest text and a little margin.
    for (const auto &[col, length] : longest)
        book.SetColumnWidth(index, col, std::min(kMaxColumnWidth, double(length) + 2));
}

template <class TBook>
void WriteBook(TBook &book, const std::vector<TExportPage> &pages, bool numbered, const FormatSettings &format,
               const TExportStep &step)
{
    QStringList captions;
    for (const TExportPage &page : pages)
        captions.append(page.Caption);
    const QStringList names = WorksheetNames::Make(captions, numbered);
    // All sheets are added first and in page order, so that index i below means the same page and
    // sheet.
    for (const QString &name : names)
        book.AddSheet(name);
    for (size_t i = 0; i < pages.size(); ++i) {
        WritePage(book, int(i), pages[i], format);
        if (step)
            step();
    }
}

} // namespace

bool ResultCellNumber(const QString &Text, const FormatSettings &Format, double &Value)
{
    QString text = Text;
    // "45°" reads as 45. Only the copy loses the sign, so ResultCellText can still return the text
    // as shown.
    text.remove(DegreeSign);
    return TryStrToFloat(text, Value, Format);
}

QString ResultCellText(const QString &Text, const FormatSettings &Format)
{
    double value = 0;
    return ResultCellNumber(Text, Format, value) ? Text : DelimitedText::MarkedText(Text);
}

std::optional<QString> CopyResultsText(const TSheetModel &Sheet, const FormatSettings &Format)
{
    return CopySheetText(Sheet, MarkingCellText(Sheet, Format));
}

void ExportResultsText(const std::vector<TExportPage> &Pages, const QString &FileName, TResultsTextKind Kind,
                       const FormatSettings &Format, const TExportStep &Step)
{
    QString text;
    for (size_t i = 0; i < Pages.size(); ++i) {
        // The separator goes between pages only: three pages get two.
        if (i > 0)
            text += QLatin1Char(kPageSeparator);
        text += PageText(*Pages[i].Sheet, Kind, Format);
        if (Step)
            Step();
    }
    WriteFileReplacing(FileName, Text8::Encode(text));
}

void ExportResultsWorkbook(const std::vector<TExportPage> &Pages, const QString &FileName,
                           TResultsWorkbookVersion Version, bool Numbered, const FormatSettings &Format,
                           const TExportStep &Step)
{
    if (Version == TResultsWorkbookVersion::Excel97) {
        // All pages are checked before the book is begun, so one that is too large stops the
        // export before any step is reported.
        for (const TExportPage &page : Pages)
            CheckExcel97Size(page);
        TBiffWorkbook book;
        WriteBook(book, Pages, Numbered, Format, Step);
        book.SaveToFile(FileName);
    } else {
        TXlsxWorkbook book;
        WriteBook(book, Pages, Numbered, Format, Step);
        book.SaveToFile(FileName);
    }
}
