/*
 * Loads a whole worksheet into memory, lets libwps recognise and parse it, and turns one chosen
 * sheet into rows of TLibValue. libwps drives the parse by calling the collector: opening a sheet
 * or row sets the position, opening a cell takes its typed value, inserted text gathers in a
 * buffer, and closing the cell stores the result in a sparse map. When the parse has succeeded,
 * the chosen sheet's map is expanded into dense rows. Limits are checked twice, on the cells
 * stored during the parse and on the size of the dense rows before they are allocated.
 */
#include "datalib/DataLibFormats.h"

#include <librevenge-stream/librevenge-stream.h>
#include <librevenge/librevenge.h>
#include <libwps/libwps.h>

#include <QDate>
#include <QString>

#include <cmath>
#include <map>

namespace {

QString Utf8(const librevenge::RVNGString &Text)
{
    // The length passed is size(), which counts bytes; a count of characters would cut off text
    // that holds multi-byte sequences.
    return QString::fromUtf8(Text.cstr(), int(Text.size()));
}

// A property that is absent gives Fallback, which callers use to continue from the previous
// position or to keep a date part they already have.
int IntProperty(const librevenge::RVNGPropertyList &Props, const char *Name, int Fallback)
{
    const librevenge::RVNGProperty *p = Props[Name];
    return p ? p->getInt() : Fallback;
}

// libwps 0.4 gives a date cell as its year, month and day, counting serial s
// as days since 1899-12-31 up to s = 1 and since 1899-12-30 from s = 2 on:
// serials 2 to 60 come a day early (15, 1900-01-15, as 1900-01-14), and 1
// and 2 both as 1900-01-01. The worksheets count serial 1 as 1900-01-01 and
// 60 as the fictitious 1900-02-29 (DataLibFormats::DateOfLotusSerial); the
// date libwps gives is moved back to that numbering.
TLibDate WorksheetDate(const TLibDate &Libwps)
{
    static const QDate origin(1899, 12, 30);
    const QDate day(Libwps.Year, Libwps.Month, Libwps.Day);
    // A date without a real calendar day, such as the all-zero default, goes back unchanged,
    // because no serial can be counted from it.
    if (!day.isValid())
        return Libwps;
    // Counting from 1899-12-30 recovers the serial libwps started from: 1900-01-14 is 15 days on,
    // so serial 15, which is then turned into 1900-01-15.
    const qint64 serial = origin.daysTo(day);
    // Day 2 is 1900-01-01, which libwps gives for serials 1 and 2 alike, so it cannot be told
    // apart and stays. Day 60 (1900-02-28) is the last one moved; from 61, 1900-03-01, both
    // numberings agree.
    if (serial < 3 || serial > 60)
        return Libwps;
    TLibDate d = DataLibFormats::DateOfLotusSerial(double(serial));
    // The serial passed on is a whole number of days, so the time of day has to be carried over
    // from the original.
    d.Hour = Libwps.Hour;
    d.Minute = Libwps.Minute;
    d.Second = Libwps.Second;
    return d;
}

// Collects the cells of every sheet libwps reports. Row and column indices
// and the cell count are bounded, so a damaged file cannot exhaust memory.
class TCellCollector final : public librevenge::RVNGSpreadsheetInterface
{
public:
    struct TSheet
    {
        QString Name;
        // Ordered maps keep the sheet sparse while parsing, and their last keys later give the
        // last row and each row's last column. A row gets an entry only when a cell is stored in
        // it, so no inner map is empty.
        std::map<int, std::map<int, TLibValue>> Cells; // row, column
    };
    std::vector<TSheet> Sheets;
    // Once set, further cells are dropped while the parse runs on. The caller must test it before
    // using Sheets, whose content is then incomplete.
    bool TooLarge = false;

    void openSheet(const librevenge::RVNGPropertyList &Props) override
    {
        TSheet sheet;
        if (const librevenge::RVNGProperty *p = Props["librevenge:sheet-name"])
            sheet.Name = Utf8(p->getStr());
        // The number is taken before the sheet is added, so an unnamed first sheet becomes
        // "Sheet1".
        if (sheet.Name.isEmpty())
            sheet.Name = QStringLiteral("Sheet%1").arg(Sheets.size() + 1);
        Sheets.push_back(std::move(sheet));
        // Numbering restarts for the sheet, so a first row that states no number becomes row 0.
        m_row = -1;
    }
    void closeSheet() override {}
    void openSheetRow(const librevenge::RVNGPropertyList &Props) override
    {
        // A row that states its number may skip ahead; one that does not follows the row before
        // it. The column restarts at -1 so that the first unnumbered cell lands in column 0.
        m_row = IntProperty(Props, "librevenge:row", m_row + 1);
        m_column = -1;
    }
    void closeSheetRow() override {}
    void openSheetCell(const librevenge::RVNGPropertyList &Props) override
    {
        m_inCell = true;
        m_text.clear();
        m_column = IntProperty(Props, "librevenge:column", m_column + 1);
        // A cell may name its own row, which then takes precedence over that of the enclosing row.
        m_cellRow = IntProperty(Props, "librevenge:row", m_row);
        // The value starts out missing and stays so for a text cell or one without a type;
        // closeSheetCell then fills it from the gathered text.
        m_value = TLibValue();
        const librevenge::RVNGProperty *type = Props["librevenge:value-type"];
        const QString kind = type ? Utf8(type->getStr()) : QString();
        const librevenge::RVNGProperty *value = Props["librevenge:value"];
        const bool formula = Props.child("librevenge:formula") != nullptr;
        if (kind == QLatin1String("date") || kind == QLatin1String("time")) {
            const bool isTime = kind == QLatin1String("time");
            // A value, when present, is a serial that seeds all the date parts; each part given as
            // a property of its own then replaces the seeded one.
            TLibDate d = value ? DataLibFormats::DateOfSerial(value->getDouble()) : TLibDate();
            d.Year = IntProperty(Props, "librevenge:year", d.Year);
            d.Month = IntProperty(Props, "librevenge:month", d.Month);
            d.Day = IntProperty(Props, "librevenge:day", d.Day);
            d.Hour = IntProperty(Props, "librevenge:hours", d.Hour);
            d.Minute = IntProperty(Props, "librevenge:minutes", d.Minute);
            d.Second = IntProperty(Props, "librevenge:seconds", d.Second);
            // The correction is for dates that arrive only as year, month and day. One with a
            // serial value has already been converted by DateOfSerial, and a time of day has no
            // calendar day to move.
            if (!isTime && !value)
                d = WorksheetDate(d);
            m_value = TLibValue::OfDate(d, isTime ? TLibVarType::Time : TLibVarType::Date);
        } else if ((value || formula) && kind != QLatin1String("string") && kind != QLatin1String("text") &&
                   !kind.isEmpty()) {
            // libwps hands a formula's cached result without its value when
            // that result is 0.
            const double number = value ? value->getDouble() : 0.0;
            // Booleans are kept as text, TRUE for any number but 0. A number that is infinite or
            // not a number sets nothing, so the cell's text, if it has some, is used instead.
            if (kind == QLatin1String("boolean") || kind == QLatin1String("bool"))
                m_value = TLibValue::OfText(number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            else if (std::isfinite(number))
                m_value = TLibValue::OfNumber(number);
        }
    }
    void closeSheetCell() override
    {
        m_inCell = false;
        // Text counts only when no typed value was set, so a number cell that also delivers text
        // keeps its number. A cell of blanks alone remains missing.
        if (m_value.Missing && !m_text.trimmed().isEmpty())
            m_value = TLibValue::OfText(m_text.trimmed());
        // Missing cells are neither stored nor counted, so trailing empty cells do not lengthen a
        // row.
        if (m_value.Missing || Sheets.empty() || TooLarge)
            return;
        // The count runs over all sheets together and is raised only after both indices have
        // passed their range tests. A second cell at the same position counts again, though it
        // replaces the first.
        if (m_cellRow < 0 || m_cellRow >= DataLibBounds::MaxRows || m_column < 0 ||
            m_column >= DataLibBounds::MaxColumns || ++m_cells > DataLibBounds::MaxCells) {
            TooLarge = true;
            return;
        }
        Sheets.back().Cells[m_cellRow][m_column] = m_value;
    }
    void insertText(const librevenge::RVNGString &Text) override
    {
        // Text can arrive in several pieces, so it is appended; text outside a cell is dropped.
        if (m_inCell)
            m_text += Utf8(Text);
    }
    void insertSpace() override
    {
        if (m_inCell)
            m_text += QLatin1Char(' ');
    }
    void insertTab() override
    {
        if (m_inCell)
            m_text += QLatin1Char('\t');
    }
    void insertLineBreak() override
    {
        if (m_inCell)
            m_text += QLatin1Char('\n');
    }
    void openParagraph(const librevenge::RVNGPropertyList &) override
    {
        // The break goes between paragraphs and not before the first: paragraphs "a" and "b" give
        // "a", a line feed, "b".
        if (m_inCell && !m_text.isEmpty())
            m_text += QLatin1Char('\n');
    }
    void closeParagraph() override {}

    // The events from here on carry nothing the import keeps, but the interface declares them pure
    // virtual, so the class cannot be instantiated unless each has a body.
    void setDocumentMetaData(const librevenge::RVNGPropertyList &) override {}
    void startDocument(const librevenge::RVNGPropertyList &) override {}
    void endDocument() override {}
    void definePageStyle(const librevenge::RVNGPropertyList &) override {}
    void defineEmbeddedFont(const librevenge::RVNGPropertyList &) override {}
    void openPageSpan(const librevenge::RVNGPropertyList &) override {}
    void closePageSpan() override {}
    void openHeader(const librevenge::RVNGPropertyList &) override {}
    void closeHeader() override {}
    void openFooter(const librevenge::RVNGPropertyList &) override {}
    void closeFooter() override {}
    void defineSheetNumberingStyle(const librevenge::RVNGPropertyList &) override {}
    void defineChartStyle(const librevenge::RVNGPropertyList &) override {}
    void openChart(const librevenge::RVNGPropertyList &) override {}
    void closeChart() override {}
    void openChartTextObject(const librevenge::RVNGPropertyList &) override {}
    void closeChartTextObject() override {}
    void openChartPlotArea(const librevenge::RVNGPropertyList &) override {}
    void closeChartPlotArea() override {}
    void insertChartAxis(const librevenge::RVNGPropertyList &) override {}
    void openChartSerie(const librevenge::RVNGPropertyList &) override {}
    void closeChartSerie() override {}
    void defineParagraphStyle(const librevenge::RVNGPropertyList &) override {}
    void defineCharacterStyle(const librevenge::RVNGPropertyList &) override {}
    void openSpan(const librevenge::RVNGPropertyList &) override {}
    void closeSpan() override {}
    void openLink(const librevenge::RVNGPropertyList &) override {}
    void closeLink() override {}
    void defineSectionStyle(const librevenge::RVNGPropertyList &) override {}
    void openSection(const librevenge::RVNGPropertyList &) override {}
    void closeSection() override {}
    void insertField(const librevenge::RVNGPropertyList &) override {}
    void openOrderedListLevel(const librevenge::RVNGPropertyList &) override {}
    void openUnorderedListLevel(const librevenge::RVNGPropertyList &) override {}
    void closeOrderedListLevel() override {}
    void closeUnorderedListLevel() override {}
    void openListElement(const librevenge::RVNGPropertyList &) override {}
    void closeListElement() override {}
    void openFootnote(const librevenge::RVNGPropertyList &) override {}
    void closeFootnote() override {}
    void openComment(const librevenge::RVNGPropertyList &) override {}
    void closeComment() override {}
    void openFrame(const librevenge::RVNGPropertyList &) override {}
    void closeFrame() override {}
    void insertBinaryObject(const librevenge::RVNGPropertyList &) override {}
    void openTextBox(const librevenge::RVNGPropertyList &) override {}
    void closeTextBox() override {}
    void openTable(const librevenge::RVNGPropertyList &) override {}
    void openTableRow(const librevenge::RVNGPropertyList &) override {}
    void closeTableRow() override {}
    void openTableCell(const librevenge::RVNGPropertyList &) override {}
    void closeTableCell() override {}
    void insertCoveredTableCell(const librevenge::RVNGPropertyList &) override {}
    void closeTable() override {}
    void openGroup(const librevenge::RVNGPropertyList &) override {}
    void closeGroup() override {}
    void defineGraphicStyle(const librevenge::RVNGPropertyList &) override {}
    void drawRectangle(const librevenge::RVNGPropertyList &) override {}
    void drawEllipse(const librevenge::RVNGPropertyList &) override {}
    void drawPolygon(const librevenge::RVNGPropertyList &) override {}
    void drawPolyline(const librevenge::RVNGPropertyList &) override {}
    void drawPath(const librevenge::RVNGPropertyList &) override {}
    void drawConnector(const librevenge::RVNGPropertyList &) override {}
    void insertEquation(const librevenge::RVNGPropertyList &) override {}

private:
    int m_row = -1;
    int m_cellRow = 0;
    int m_column = -1;
    qint64 m_cells = 0;
    bool m_inCell = false;
    QString m_text;
    TLibValue m_value;
};

} // namespace

namespace DataLibFormats {

// Gives the names of all sheets but the rows of just one. Failure to recognise or parse the file
// raises EDataLibOpenError; a worksheet that parses but is too large or has nothing to read raises
// EDataLibError.
TLibContent ReadLotusFamily(const QString &FileName, int Sheet)
{
    const QByteArray bytes = ReadWholeFile(FileName);
    const QString cannot = QStringLiteral("The file \"%1\" is not a worksheet libwps can read.").arg(FileName);
    librevenge::RVNGStringStream input(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                       unsigned(bytes.size()));
    libwps::WPSKind kind = libwps::WPS_TEXT;
    libwps::WPSCreator creator = libwps::WPS_MSWORKS;
    bool needEncoding = false; // DOS files: true; the default (code page 437) is kept
    // Emptiness is tested first, so libwps is not asked about a stream without bytes. Anything
    // below excellent confidence is refused, as is a text document or other kind that libwps
    // recognises but that is not a spreadsheet.
    if (bytes.isEmpty() ||
        libwps::WPSDocument::isFileFormatSupported(&input, kind, creator, needEncoding) !=
            libwps::WPS_CONFIDENCE_EXCELLENT ||
        kind != libwps::WPS_SPREADSHEET)
        throw EDataLibOpenError(cannot);
    TCellCollector cells;
    // DOS worksheets carry no code page: libwps reads them as code page 437,
    // which our writer writes and Gnumeric reads too.
    const libwps::WPSResult result = libwps::WPSDocument::parse(&input, &cells, "", "");
    if (result != libwps::WPS_OK)
        throw EDataLibOpenError(cannot);
    if (cells.TooLarge)
        throw EDataLibError(QStringLiteral("The file \"%1\" holds more cells than can be imported.").arg(FileName));
    TLibContent content;
    for (const TCellCollector::TSheet &s : cells.Sheets)
        content.SheetNames << s.Name;
    if (cells.Sheets.empty())
        throw EDataLibError(DataLibText::ErrorReadingDictionary);
    // With three sheets, 0 to 2 are taken as given, while -1 or 3 selects sheet 0. This relies on
    // the test above, which ensures that sheet 0 exists.
    content.Sheet = Sheet >= 0 && Sheet < int(cells.Sheets.size()) ? Sheet : 0;
    const auto &sheet = cells.Sheets[size_t(content.Sheet)].Cells;
    // Only the selected sheet matters here: an empty one is refused even if others hold cells. The
    // rbegin() below needs at least one row.
    if (sheet.empty())
        throw EDataLibError(DataLibText::ErrorReadingDictionary);
    const int lastRow = sheet.rbegin()->first;
    // Rows are held dense up to their last cell: bound what that allocates.
    qint64 dense = lastRow + 1;
    // Each row costs one unit for itself plus its width. Cells at row 0, column 0 and row 9,
    // column 4 make 10 + 1 + 5 = 16. Few cells can cost much: one in column 16383 of each of 245
    // rows comes to 4,014,325, over the limit of 4,000,000.
    for (const auto &entry : sheet)
        dense += entry.second.rbegin()->first + 1;
    if (dense > DataLibBounds::MaxCells)
        throw EDataLibError(QStringLiteral("The file \"%1\" holds more cells than can be imported.").arg(FileName));
    // Rows without cells stay as empty vectors, so an index in Rows is the worksheet's own row
    // number.
    content.Rows.resize(size_t(lastRow) + 1);
    for (const auto &[row, columns] : sheet) {
        TLibRow &r = content.Rows[size_t(row)];
        // The row ends at its last stored cell, and the gaps before it keep the default TLibValue,
        // which is missing. A lone cell in column 4 gives five values, the first four missing.
        r.resize(size_t(columns.rbegin()->first) + 1);
        for (const auto &[column, value] : columns)
            r[size_t(column)] = value;
    }
    return content;
}

} // namespace DataLibFormats
