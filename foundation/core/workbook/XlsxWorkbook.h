#pragma once

#include <QString>

#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// An Excel 2007 workbook written through libxlsxwriter. The library writes a
// file by name, so the workbook goes to a private temporary file first and is
// then copied to the target by the safe save (TDRVFileStream): a failed
// or abandoned workbook never touches the target. Cells are addressed from 0
// by column and row.
class TXlsxWorkbook
{
public:
    // The style of a cell without a number format.
    static constexpr int GeneralStyle = 0;

    // RowOrdered: every sheet is filled row after row, each row's cells left
    // to right, and only the current row is kept in memory (libxlsxwriter's
    // constant-memory mode; texts are then written inline). A cell set out of
    // that order is a programming error (ERangeError). Otherwise cells may come
    // in any order and the whole workbook is held in memory until saved.
    explicit TXlsxWorkbook(bool RowOrdered = false);
    ~TXlsxWorkbook();
    TXlsxWorkbook(const TXlsxWorkbook &) = delete;
    TXlsxWorkbook &operator=(const TXlsxWorkbook &) = delete;

    // A new empty sheet; gives its index from 0. ERangeError for a name the
    // format refuses (empty, above 31 characters, "[]:*?/\", a duplicate) or
    // its XML cannot carry (control characters, U+FFFE, U+FFFF).
    int AddSheet(const QString &Name);
    // A style showing numbers with Excel's format code Code; the same code
    // gives the same style.
    int AddNumberFormat(const QString &Code);

    // EWorkbookLimit for a column or row beyond the format's (16,384 columns,
    // 1,048,576 rows) and for a text above 32,767 characters; ERangeError for a
    // value that is not finite, an unknown sheet or style. Characters XML
    // cannot carry are stored in the format's escape (_x0001_, _xFFFE_).
    void SetNumber(int Sheet, int Col, int Row, double Value, int Style = GeneralStyle);
    void SetText(int Sheet, int Col, int Row, const QString &Text);

    // The width of a column in characters of the default font (0 to 255).
    // ERangeError for an unknown sheet, EWorkbookLimit for a column beyond
    // the format's.
    void SetColumnWidth(int Sheet, int Col, double Width);

    // Finishes the workbook and saves it as FileName (once; the workbook is
    // closed afterwards). The finished workbook is read back before it
    // replaces the target (XlsxPackageCheck.h). EVexError with libxlsxwriter's
    // reason when the workbook cannot be finished, EInOutError or
    // EFCreateError naming FileName when the workbook or the file cannot be
    // written or a part came out incomplete; the old file then stays as it was.
    void SaveToFile(const QString &FileName);

private:
    void CheckCell(int Sheet, int Col, int Row);
    void Check(int Error, const char *What) const;

    QString m_tempFile;
    lxw_workbook *m_workbook = nullptr;
    std::vector<lxw_worksheet *> m_sheets;
    std::vector<int> m_lastRow;
    std::vector<int> m_lastCol;
    std::vector<QString> m_formatCodes;
    std::vector<lxw_format *> m_formats; // owned by the workbook
    bool m_rowOrdered;
};
