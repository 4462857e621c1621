#include "exchange/DataSetExport.h"

#include "dataset/VexDataSet.h"

#include "gridio/SheetFile.h"
#include "import/TextImport.h"
#include "interaction/MessageDialogs.h"
#include "text/Text8Codec.h"
#include "values/NumberText.h"
#include "workbook/BiffWorkbook.h"
#include "workbook/DelimitedText.h"
#include "workbook/NumberFormatCodes.h"
#include "workbook/WorkbookLimits.h"
#include "workbook/XlsxWorkbook.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

enum class TCellKind { Number, DateTime, Text };

TCellKind KindOf(TVexVarType Type)
{
    switch (Type) {
    case vtAngles:
    case vtAxial:
    case vtWeekOfYear:
    case vtDayOfYear:
    case vtLinear:
        return TCellKind::Number;
    case vtTime:
    case vtDate:
    case vtLunar:
        return TCellKind::DateTime;
    default:
        return TCellKind::Text;
    }
}

// Texts the user typed (names, labels, subgroups), which may begin like a
// formula; the other text cells are numbers, dates or fixed words.
bool IsFreeText(TVexVarType Type)
{
    return Type == vtLabel || Type == vtSubgroup;
}

// Excel format codes of the date cells.
QString DateFormatOf(TVexVarType Type)
{
    switch (Type) {
    case vtTime:
        return QStringLiteral("hh:mm:ss");
    case vtDate:
        return QStringLiteral("yyyy-mm-dd");
    default:
        return QStringLiteral("yyyy-mm-dd hh:mm:ss");
    }
}

std::vector<const TVexVariable *> VariablesOf(const TVex2Dat &Data)
{
    std::vector<const TVexVariable *> vars;
    for (int i = 1; i <= Data.GetVariableCount(); ++i)
        vars.push_back(Data.GetVariable(i));
    return vars;
}

std::int32_t LongestCount(const std::vector<const TVexVariable *> &Vars)
{
    std::int32_t n = 0;
    for (const TVexVariable *v : Vars)
        n = std::max(n, v->GetCount());
    return n;
}

bool HasValue(const TVexVariable &V, std::int32_t Case)
{
    return Case <= V.GetCount() && !V.IsMissingOrBlank(Case);
}

const char *FormatName(TDataFileType FileType)
{
    return FileType == dftExcel97 ? "an Excel 97" : "an Excel 2007";
}

// Refuses, before anything is written, a data set the sheet cannot hold.
void CheckSheetSize(TDataFileType FileType, std::int32_t Cases, int Variables)
{
    const int rows = FileType == dftExcel97 ? WorkbookLimits::Excel97Rows : WorkbookLimits::Excel2007Rows;
    const int cols = FileType == dftExcel97 ? WorkbookLimits::Excel97Columns : WorkbookLimits::Excel2007Columns;
    if (qint64(Cases) + 1 > rows || Variables > cols)
        throw EWorkbookLimit(QStringLiteral("The data set has %1 cases and %2 variables; %3 workbook holds at most "
                                            "%4 cases (below the row of names) and %5 variables. Nothing was "
                                            "exported.")
                                 .arg(Cases)
                                 .arg(Variables)
                                 .arg(QLatin1String(FormatName(FileType)))
                                 .arg(rows - 1)
                                 .arg(cols));
}

// Case 0 is the variable's name.
void CheckText(const QString &Text, const TVexVariable &V, std::int32_t Case)
{
    if (Text.size() <= WorkbookLimits::CellTextLength)
        return;
    const QString what = Case == 0 ? QStringLiteral("The name of variable %1").arg(V.GetName().left(40))
                                   : QStringLiteral("Case %1 of variable \"%2\"").arg(Case).arg(V.GetName());
    throw EWorkbookLimit(QStringLiteral("%1 holds %2 characters; a workbook cell holds at most %3. Nothing was "
                                        "exported.")
                             .arg(what)
                             .arg(Text.size())
                             .arg(WorkbookLimits::CellTextLength));
}

// Fills sheet 0 of Book row after row (the order the Excel 2007 writer's
// constant-memory mode needs). AsText gets the names of the variables whose
// dates were written as texts.
template <class TBook>
void FillWorkbook(TBook &Book, const std::vector<const TVexVariable *> &Vars, std::int32_t Cases,
                  QStringList &AsText)
{
    const int sheet = Book.AddSheet(QStringLiteral("Sheet1"));
    std::vector<int> styles;
    for (size_t j = 0; j < Vars.size(); ++j) {
        const TVexVariable &v = *Vars[j];
        CheckText(v.GetName(), v, 0);
        Book.SetText(sheet, int(j), 0, v.GetName());
        styles.push_back(KindOf(v.GetVarType()) == TCellKind::DateTime
                             ? Book.AddNumberFormat(DateFormatOf(v.GetVarType()))
                             : 0);
    }
    for (std::int32_t k = 1; k <= Cases; ++k) {
        for (size_t j = 0; j < Vars.size(); ++j) {
            const TVexVariable &v = *Vars[j];
            if (!HasValue(v, k))
                continue;
            switch (KindOf(v.GetVarType())) {
            case TCellKind::Number:
                Book.SetNumber(sheet, int(j), k, v.GetAsFloat(k));
                break;
            case TCellKind::DateTime: {
                const double days = v.GetAsDateTime(k);
                if (v.GetVarType() != vtTime && days < NumberFormatCodes::FirstPlainSerial) {
                    // Before 1900-03-01 the workbooks' serials are ambiguous
                    // (xlrd refuses them) or none at all: the date's text.
                    const QString text = v.GetAsString(k);
                    CheckText(text, v, k);
                    Book.SetText(sheet, int(j), k, text);
                    if (!AsText.contains(v.GetName()))
                        AsText.append(v.GetName());
                } else {
                    Book.SetNumber(sheet, int(j), k, days, styles[j]);
                }
                break;
            }
            case TCellKind::Text: {
                const QString text = v.GetAsString(k);
                CheckText(text, v, k);
                Book.SetText(sheet, int(j), k, text);
                break;
            }
            }
        }
    }
}

// A text field (a name, a label or a subgroup), marked when a spreadsheet
// would take it for a formula. It is quoted only when it must be: when it
// holds the separator, a quote or a line end, or when the text import would
// read it bare as something else (007 as a number, 'x' without its
// apostrophes, a marked =x' as =x). Quoting every text would cost numbers
// their signs in Gnumeric, whose separator guess takes what follows a closing
// quote (",-" before a negative number) for the separator.
void AppendMarkedField(QString &Line, const QString &Text, QChar Separator, TTextCellReader &Reader)
{
    const QString marked = DelimitedText::MarkedText(Text);
    if (DelimitedText::NeedsQuotes(marked, Separator, QLatin1Char('"')) || Reader.BareText(marked) != Text) {
        QString quoted = marked;
        Line += QLatin1Char('"') + quoted.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        return;
    }
    Line += marked;
}

QString DataSetText(const std::vector<const TVexVariable *> &Vars, std::int32_t Cases, QChar Separator)
{
    const FormatSettings numbers = FormatSettings::Invariant();
    // Reads as the text import will when the file is opened again.
    TTextCellReader reader(FormatSettings::System());
    QString text;
    QString line;
    for (std::int32_t k = 0; k <= Cases; ++k) {
        line.clear();
        for (size_t j = 0; j < Vars.size(); ++j) {
            const TVexVariable &v = *Vars[j];
            if (j > 0)
                line += Separator;
            if (k == 0)
                AppendMarkedField(line, v.GetName(), Separator, reader);
            else if (!HasValue(v, k))
                continue;
            else if (KindOf(v.GetVarType()) == TCellKind::Number)
                line += FormatGeneral(v.GetAsFloat(k), numbers);
            else if (IsFreeText(v.GetVarType()))
                AppendMarkedField(line, v.GetAsString(k), Separator, reader);
            else
                DelimitedText::AppendField(line, v.GetAsString(k), Separator);
        }
        text += line;
        text += DelimitedText::LineEnd;
    }
    return text;
}

void WarnDatesAsText(const QStringList &AsText)
{
    if (AsText.isEmpty())
        return;
    const QString names = QStringLiteral("\"%1\"").arg(AsText.join(QStringLiteral("\", \"")));
    TaskMessageDlg(QStringLiteral("Dates before 1900-03-01 of %1 %2 cannot be held by a workbook as dates and "
                                  "were written as texts.")
                       .arg(AsText.size() == 1 ? QStringLiteral("variable") : QStringLiteral("variables"), names),
                   TMsgDlgType::mtWarning, mbOK);
}

} // namespace

void ExportToSpreadsheet(const TVex2Dat &Data, const QString &FileName, TDataFileType FileType)
{
    const std::vector<const TVexVariable *> vars = VariablesOf(Data);
    const std::int32_t cases = LongestCount(vars);
    switch (FileType) {
    case dftExcel97: {
        CheckSheetSize(FileType, cases, int(vars.size()));
        TBiffWorkbook book;
        QStringList asText;
        FillWorkbook(book, vars, cases, asText);
        book.SaveToFile(FileName);
        WarnDatesAsText(asText);
        break;
    }
    case dftExcel2007: {
        CheckSheetSize(FileType, cases, int(vars.size()));
        TXlsxWorkbook book(true);
        QStringList asText;
        FillWorkbook(book, vars, cases, asText);
        book.SaveToFile(FileName);
        WarnDatesAsText(asText);
        break;
    }
    case dftCommaText:
    case dftTabText: {
        const QChar separator = FileType == dftCommaText ? QLatin1Char(',') : QLatin1Char('\t');
        WriteFileReplacing(FileName, Text8::Encode(DataSetText(vars, cases, separator)));
        break;
    }
    default:
        throw EVexError(QStringLiteral("File type %1 is not written as a spreadsheet").arg(int(FileType)));
    }
}

void TVex2Dat::ExportToSpreadsheet(const QString &FileName, int FileType) const
{
    ::ExportToSpreadsheet(*this, FileName, TDataFileType(FileType));
}
