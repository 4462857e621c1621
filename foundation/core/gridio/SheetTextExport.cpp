/*
 * Turns a sheet's cells into delimited text and saves it through the safe file writer. One shared
 * loop walks the export range row by row, and each format passes in its own function for making a
 * cell's text fit. The whole text is built and encoded before the file is touched.
 */
#include "gridio/SheetTextExport.h"

#include "gridio/SheetFile.h"
#include "grid/SheetModel.h"
#include "text/Text8Codec.h"

namespace {

const QLatin1String kCrLf("\r\n");

template <class CellFn>
QString JoinCells(const TSheetModel &model, const QString &separator, const QString &lineEnd,
                  const TCellTextFn &cellText, CellFn cell)
{
    QString text;
    const TCellRange range = ExportRange(model);
    if (range.IsEmpty())
        return text;
    const QString eol = lineEnd.isEmpty() ? QString(kCrLf) : lineEnd;
    for (int row = range.Row1; row <= range.Row2; ++row) {
        for (int col = range.Col1; col <= range.Col2; ++col) {
            if (col > range.Col1)
                text += separator;
            // cellText sees only cells with text, and runs before the format's own quoting or
            // cleaning, so whatever it returns is escaped too.
            const QString shown = model.GetData(col, row);
            text += cell(cellText && !shown.isEmpty() ? cellText(shown) : shown);
        }
        // The last row gets a line end as well.
        text += eol;
    }
    return text;
}

} // namespace

// The range starts at the first cell even when the contents do not, so positions are kept:
// contents in columns 2..3 and rows 2..4 export columns 1..3 and rows 1..4.
TCellRange ExportRange(const TSheetModel &model)
{
    const TCellRange used = model.UsedRange();
    if (used.IsEmpty())
        return TCellRange{};
    return TCellRange{1, 1, used.Col2, used.Row2};
}

QString SheetTabText(const TSheetModel &model, const TCellTextFn &cellText)
{
    return JoinCells(model, QStringLiteral("\t"), QString(), cellText, [](QString text) {
        // Tabs and line breaks would split the cell; each becomes one space, so a CR LF pair
        // leaves two.
        for (QChar &c : text)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        return text;
    });
}

QString SheetDelimitedText(const TSheetModel &model, const QString &quote, const QString &separator,
                           const QString &lineEnd, const TCellTextFn &cellText)
{
    return JoinCells(model, separator, lineEnd, cellText, [&quote](QString text) {
        if (quote.isEmpty())
            return text;
        // Inner quotes are doubled before the outer ones are added, so say "hi" becomes "say
        // ""hi""".
        text.replace(quote, quote + quote);
        return quote + text + quote;
    });
}

void SaveSheetTabFile(const TSheetModel &model, const QString &fileName)
{
    WriteFileReplacing(fileName, Text8::Encode(SheetTabText(model)));
}

void ExportSheetText(const TSheetModel &model, const QString &fileName, const QString &quote,
                     const QString &separator, const QString &lineEnd)
{
    WriteFileReplacing(fileName, Text8::Encode(SheetDelimitedText(model, quote, separator, lineEnd)));
}
