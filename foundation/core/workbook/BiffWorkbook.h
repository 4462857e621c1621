#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

class QIODevice;

// An Excel 97 workbook (BIFF8 in an OLE2 compound file) built in memory and
// written in one go: one or several sheets of number and text cells, texts
// kept once in the shared string table, and number formats for cells that
// hold dates and times (date serials: days since 1899-12-30, the 1900 date
// system). Cells are addressed from 0 by column and row and may be set in any
// order; setting a cell again replaces it.
class TBiffWorkbook
{
public:
    // The style of a cell without a number format.
    static constexpr int GeneralStyle = 15;

    // A new empty sheet; gives its index from 0. Name: 1 to 31 characters, none
    // of "[]:*?/\", unique ignoring case (ERangeError otherwise).
    int AddSheet(const QString &Name);
    int SheetCount() const { return int(m_sheets.size()); }

    // A style showing numbers with Excel's format code Code ("yyyy-mm-dd",
    // "hh:mm:ss"); the same code gives the same style.
    int AddNumberFormat(const QString &Code);

    // EWorkbookLimit for a column or row beyond the format's (256 columns,
    // 65,536 rows) and for a text above 32,767 characters; ERangeError for a
    // value that is not finite, an unknown sheet or style.
    void SetNumber(int Sheet, int Col, int Row, double Value, int Style = GeneralStyle);
    // An empty text leaves a blank cell (as Excel keeps no empty texts).
    void SetText(int Sheet, int Col, int Row, const QString &Text);

    // The width of a column in characters of the default font (0 to 255);
    // columns without one keep Excel's default width. ERangeError for an
    // unknown sheet, EWorkbookLimit for a column beyond the format's.
    void SetColumnWidth(int Sheet, int Col, double Width);

    // The BIFF8 "Workbook" stream.
    QByteArray WorkbookStream() const;
    // The whole file: the compound file holding the stream.
    void Write(QIODevice &Device, const QString &FileName) const;
    // Saved as FileName by the safe save (TDRVFileStream); EInOutError
    // or EFCreateError when that fails, the old file then left as it was.
    void SaveToFile(const QString &FileName) const;

private:
    struct TCell
    {
        std::uint32_t Row;
        std::uint16_t Col;
        std::uint16_t Xf;
        enum TKind : std::uint8_t { NumberCell, TextCell, BlankCell } Kind;
        std::uint32_t Sst; // text cells: index in the shared strings
        double Number;     // number cells
    };
    struct TSheet
    {
        QString Name;
        std::vector<TCell> Cells;
        std::map<int, double> ColWidths;
    };

    void CheckCell(int Sheet, int Col, int Row) const;
    // The sheet's substream; adds its text cells to TextCells.
    QByteArray SheetStream(const TSheet &Sheet, bool First, std::uint32_t &TextCells) const;
    void AppendSst(QByteArray &Out, std::uint32_t TextCells) const;

    std::vector<TSheet> m_sheets;
    QStringList m_formats; // custom number formats, numbered from 164
    QStringList m_strings; // shared strings in order of first use
    QHash<QString, std::uint32_t> m_stringIndex;
};
