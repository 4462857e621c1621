#include "workbook/XlsxWorkbook.h"

#include "storage/FileRoutines.h"
#include "storage/FileStream.h"
#include "workbook/WorkbookLimits.h"
#include "workbook/XlsxPackageCheck.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// The noncharacters U+FFFE and U+FFFF: besides the control characters and
// the surrogates, the only characters of the basic plane XML cannot carry.
bool IsXmlNonCharacter(QChar c)
{
    return c.unicode() == 0xFFFE || c.unicode() == 0xFFFF;
}

// Sheet names go into the workbook's XML as they are: control characters
// and the noncharacters would make it invalid.
bool XmlCarriesName(const QString &Name)
{
    return std::none_of(Name.begin(), Name.end(), [](QChar c) { return c.unicode() < 0x20 || IsXmlNonCharacter(c); });
}

// libxlsxwriter writes the control characters of a text in the format's own
// escape (_x0001_) but passes U+FFFE and U+FFFF on raw, which makes the part
// invalid XML; they get the same escape here.
QString XmlEscapedText(const QString &Text)
{
    if (std::none_of(Text.begin(), Text.end(), IsXmlNonCharacter))
        return Text;
    QString escaped;
    escaped.reserve(Text.size() + 8);
    for (QChar c : Text) {
        if (IsXmlNonCharacter(c))
            escaped += c.unicode() == 0xFFFE ? QLatin1String("_xFFFE_") : QLatin1String("_xFFFF_");
        else
            escaped += c;
    }
    return escaped;
}

// The errors of workbook_close that come from writing its files.
bool IsFileError(lxw_error Error)
{
    switch (Error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return true;
    default: return false;
    }
}

} // namespace

TXlsxWorkbook::TXlsxWorkbook(bool RowOrdered) : m_rowOrdered(RowOrdered)
{
    m_tempFile = MakeTempFileName();
    const QByteArray path = QFile::encodeName(m_tempFile);
    const QByteArray tmpDir = QFile::encodeName(UserTempFolder());
    lxw_workbook_options options{};
    options.constant_memory = RowOrdered ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = const_cast<char *>(tmpDir.constData()); // copied by the library
    m_workbook = workbook_new_opt(path.constData(), &options);
    if (!m_workbook) {
        QFile::remove(m_tempFile);
        throw EVexError(QStringLiteral("The workbook cannot be created"));
    }
}

TXlsxWorkbook::~TXlsxWorkbook()
{
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    QFile::remove(m_tempFile);
}

void TXlsxWorkbook::Check(int Error, const char *What) const
{
    if (Error != LXW_NO_ERROR)
        throw EVexError(QStringLiteral("%1: %2").arg(QLatin1String(What),
                                                     QString::fromUtf8(lxw_strerror(lxw_error(Error)))));
}

int TXlsxWorkbook::AddSheet(const QString &Name)
{
    if (!m_workbook)
        throw ERangeError(QStringLiteral("The workbook is closed"));
    const QByteArray name = Name.toUtf8();
    if (Name.isEmpty() || !XmlCarriesName(Name) ||
        workbook_validate_sheet_name(m_workbook, name.constData()) != LXW_NO_ERROR)
        throw ERangeError(QStringLiteral("Invalid sheet name \"%1\"").arg(Name));
    lxw_worksheet *sheet = workbook_add_worksheet(m_workbook, name.constData());
    if (!sheet)
        throw EVexError(QStringLiteral("The sheet \"%1\" cannot be added").arg(Name));
    m_sheets.push_back(sheet);
    m_lastRow.push_back(-1);
    m_lastCol.push_back(-1);
    return int(m_sheets.size()) - 1;
}

int TXlsxWorkbook::AddNumberFormat(const QString &Code)
{
    for (size_t i = 0; i < m_formatCodes.size(); ++i)
        if (m_formatCodes[i] == Code)
            return int(i) + 1;
    lxw_format *format = workbook_add_format(m_workbook);
    format_set_num_format(format, Code.toUtf8().constData());
    m_formatCodes.push_back(Code);
    m_formats.push_back(format);
    return int(m_formats.size());
}

void TXlsxWorkbook::CheckCell(int Sheet, int Col, int Row)
{
    if (Sheet < 0 || Sheet >= int(m_sheets.size()) || !m_workbook)
        throw ERangeError(QStringLiteral("Sheet %1 does not exist").arg(Sheet));
    WorkbookLimits::CheckCellInSheet(Col, Row, WorkbookLimits::Excel2007Rows, WorkbookLimits::Excel2007Columns,
                                     "Excel 2007");
    if (m_rowOrdered) {
        // The library would drop such a cell without a word.
        const size_t s = size_t(Sheet);
        if (Row < m_lastRow[s] || (Row == m_lastRow[s] && Col <= m_lastCol[s]))
            throw ERangeError(QStringLiteral("Cell (column %1, row %2) set out of row order").arg(Col + 1).arg(Row + 1));
        m_lastRow[s] = Row;
        m_lastCol[s] = Col;
    }
}

void TXlsxWorkbook::SetNumber(int Sheet, int Col, int Row, double Value, int Style)
{
    if (!std::isfinite(Value))
        throw ERangeError(QStringLiteral("A workbook cell cannot hold a value that is not a number"));
    if (Style < 0 || Style > int(m_formats.size()))
        throw ERangeError(QStringLiteral("Unknown cell style %1").arg(Style));
    CheckCell(Sheet, Col, Row);
    lxw_format *format = Style ? m_formats[size_t(Style - 1)] : nullptr;
    Check(worksheet_write_number(m_sheets[size_t(Sheet)], lxw_row_t(Row), lxw_col_t(Col), Value, format),
          "Writing a number cell");
}

void TXlsxWorkbook::SetText(int Sheet, int Col, int Row, const QString &Text)
{
    if (Text.size() > WorkbookLimits::CellTextLength)
        throw EWorkbookLimit(QStringLiteral("The text of cell (column %1, row %2) has %3 characters; a workbook "
                                            "cell holds at most %4")
                                 .arg(Col + 1)
                                 .arg(Row + 1)
                                 .arg(Text.size())
                                 .arg(WorkbookLimits::CellTextLength));
    CheckCell(Sheet, Col, Row);
    Check(worksheet_write_string(m_sheets[size_t(Sheet)], lxw_row_t(Row), lxw_col_t(Col),
                                 XmlEscapedText(Text).toUtf8().constData(), nullptr),
          "Writing a text cell");
}

void TXlsxWorkbook::SetColumnWidth(int Sheet, int Col, double Width)
{
    if (Sheet < 0 || Sheet >= int(m_sheets.size()) || !m_workbook)
        throw ERangeError(QStringLiteral("Sheet %1 does not exist").arg(Sheet));
    WorkbookLimits::CheckCellInSheet(Col, 0, WorkbookLimits::Excel2007Rows, WorkbookLimits::Excel2007Columns,
                                     "Excel 2007");
    if (!(Width >= 0 && Width <= 255))
        throw ERangeError(QStringLiteral("Column width %1 is outside 0 to 255").arg(Width));
    Check(worksheet_set_column(m_sheets[size_t(Sheet)], lxw_col_t(Col), lxw_col_t(Col), Width, nullptr),
          "Setting a column width");
}

void TXlsxWorkbook::SaveToFile(const QString &FileName)
{
    if (!m_workbook)
        throw ERangeError(QStringLiteral("The workbook is closed"));
    lxw_workbook *workbook = m_workbook;
    m_workbook = nullptr; // closing frees it, also when it fails
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    if (IsFileError(closed)) {
        const int code = errno;
        const QString reason = QString::fromUtf8(lxw_strerror(closed)) +
                               (code != 0 ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code)) : QString());
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2.").arg(FileName, reason), code);
    }
    Check(closed, "Writing the workbook");
    // The library reports success even when a part was cut short in its own
    // temporary files; the workbook is read back before it replaces the target.
    CheckXlsxPackage(m_tempFile, FileName);

    const std::unique_ptr<QFile> in = OpenForReading(m_tempFile);
    TDRVFileStream out(FileName, fmCreate);
    for (QByteArray chunk = ReadChunk(*in, FileCopyChunk, m_tempFile); !chunk.isEmpty();
         chunk = ReadChunk(*in, FileCopyChunk, m_tempFile))
        WriteAll(out, chunk.constData(), chunk.size(), FileName);
    out.Commit();
}
