/*
 * Brings a foreign file into a data set, or into a list of preview texts when no data set is
 * given. Database files are streamed: the field callback sizes the variables from the listed
 * record count, then the record callback stores one row per call. Worksheets are loaded whole
 * first, because the names row and the column types have to be found before a variable can be
 * created. Both routes pass read failures through ReadShowingFailures and store cells with
 * StoreValue.
 */
#include "transfer/LibraryImport.h"

#include "dataset/VexDataSet.h"
#include "variables/VarTypes.h"

#include "datalib/DataLibFormats.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"

#include <algorithm>
#include <optional>

namespace {

// Does not return: Abort raises the silent exception, so the code after a call can rely on the
// refused condition being false.
void Refuse(const QString &Message)
{
    ShowErrorMessage(Message);
    Abort();
}

// dBase II is told by the first byte of the bytes read, so that the import
// opens the file once.
bool IsDBase2(const QByteArray &Table)
{
    return !Table.isEmpty() && Table[0] == 2;
}

// Runs Read with the readers' failures shown as the import shows them.
template<typename TRead>
void ReadShowingFailures(const QString &FileName, const TLibraryImportOptions &Options, const TRead &Read)
{
    if (Options.FileType == dftDBase2)
        Refuse(LibraryImportText::DBase2.arg(FileName));
    try {
        Read();
    } catch (const EDataLibOpenError &e) {
        ShowErrorMessage(e.message());
        Refuse(LibraryImportText::CannotOpen.arg(FileName));
    } catch (const EDataLibError &e) {
        // An unreadable dictionary is recognised by its message text alone, so the reader must
        // raise it with this same constant. Other library errors pass on unchanged.
        if (e.message() == DataLibText::ErrorReadingDictionary)
            Refuse(LibraryImportText::NoData);
        throw;
    }
}

// Numbers become linear whatever they measured, so a circular variable that was exported as
// numbers comes back as a linear one.
int VarTypeOf(TLibVarType Type)
{
    switch (Type) {
    case TLibVarType::Number:
        return vtLinear;
    case TLibVarType::Date:
        return vtDate;
    case TLibVarType::Time:
        return vtTime;
    case TLibVarType::Text:
        break;
    }
    return vtLabel;
}

// Stores V as case Case of variable Var: numbers and dates as values, so no
// locale's separators or date order come between the file and the data.
void StoreValue(TVexVariable &Var, std::int32_t Case, const TLibValue &V)
{
    if (V.Missing) {
        Var.SetMissing(Case);
        return;
    }
    const TVexVarType type = Var.GetVarType();
    const bool dated = type == vtDate || type == vtTime || type == vtLunar;
    // The branch follows the cell's type, not the variable's, because a column typed by its first
    // value can hold other kinds further down. A number in a label column is stored as its display
    // text, and one in a date column is taken as a serial.
    switch (V.Type) {
    case TLibVarType::Number:
        if (type == vtLabel)
            Var.SetAsString(Case, V.DisplayText());
        else if (dated)
            Var.SetAsDateTime(Case, V.Number);
        else
            Var.SetAsFloat(Case, V.Number);
        return;
    case TLibVarType::Date:
    case TLibVarType::Time:
        if (dated) {
            double serial = DataLibFormats::DateSerial(V.Date);
            // A time is stored as a fraction of a day, without its date: 06:00:00 gives 21600 /
            // 86400 = 0.25.
            if (V.Type == TLibVarType::Time)
                serial = (V.Date.Hour * 3600.0 + V.Date.Minute * 60.0 + V.Date.Second) / 86400.0;
            Var.SetAsDateTime(Case, serial);
        } else {
            Var.SetAsString(Case, V.DisplayText());
        }
        return;
    case TLibVarType::Text:
        Var.SetAsString(Case, V.Text.trimmed());
        return;
    }
}

const TLibValue &CellAt(const TLibRow &Row, int Column)
{
    // Rows can be shorter than the sheet is wide. The value is static so that the returned
    // reference stays valid after the call.
    static const TLibValue missing;
    return Column < int(Row.size()) ? Row[size_t(Column)] : missing;
}

// A database file's records go straight into Dest's variables, one record
// at a time, so that the import holds no copy of the file's values beside
// the data set it builds. On a failure Dest is left empty.
TLibraryImportResult ReadDatabaseInto(const QString &FileName, const TLibraryImportOptions &Options, TVex2Dat *Dest,
                                      std::optional<QByteArray> *Table)
{
    TLibraryImportResult result;
    std::int32_t listed = 0;
    std::int32_t rows = 0;
    bool filling = false;
    const auto onFields = [&](const std::vector<TLibField> &Fields, std::int32_t ListedRecords) {
        for (const TLibField &f : Fields) {
            result.ColumnNames << f.Name;
            result.ColumnTypes.push_back(f.Type);
        }
        listed = ListedRecords;
        if (!Dest || ListedRecords == 0)
            return;
        // Checked before Clear and while filling is still false, so a file too large for the data
        // set leaves Dest's old contents in place.
        if (!Dest->CanHoldSize(ListedRecords, std::int64_t(Fields.size())))
            Abort();
        Dest->Clear();
        filling = true;
        for (size_t c = 0; c < Fields.size(); ++c)
            Dest->AddVariable(VarTypeOf(Fields[c].Type), Fields[c].Name, -1, ListedRecords);
    };
    const auto onRecord = [&](const TLibRow &Row) {
        // Raised before storing, since cases count from 1. Rows beyond the preview limit are
        // counted too, so RowCount and PreviewCut reflect the whole file.
        ++rows;
        if (Dest) {
            for (size_t c = 0; c < Row.size(); ++c)
                StoreValue(*Dest->GetVariable(int(c) + 1), rows, Row[c]);
            if (StatusCtrls && rows % 100 == 0)
                StatusCtrls->SetPosition(rows);
        } else if (rows <= std::max(1, Options.MaxPreview)) {
            QStringList texts;
            for (const TLibValue &v : Row)
                texts << v.DisplayText().trimmed();
            result.PreviewRows.push_back(texts);
        }
    };
    try {
        std::optional<QByteArray> read;
        std::optional<QByteArray> &table = Table ? *Table : read;
        ReadShowingFailures(FileName, Options, [&] {
            if (!table)
                table = LoadDataLibraryTable(FileName);
            if (Options.FileType == dftDBase34 && IsDBase2(*table))
                Refuse(LibraryImportText::DBase2.arg(FileName));
            ReadDataLibraryRecords(FileName, *table, Options.FileType, onFields, onRecord, &result.Warnings);
        });
        // This test belongs inside the try: when all listed records turn out to be deleted, the
        // variables already added are cleared again before the refusal passes on.
        if (result.ColumnNames.isEmpty() || rows == 0)
            Refuse(LibraryImportText::NoData);
    } catch (...) {
        if (filling)
            Dest->Clear();
        throw;
    }
    // Deleted records were counted in the header but not read.
    if (Dest && rows < listed)
        Dest->DeleteRows(rows + 1, listed - rows);
    result.PreviewCut = !Dest && rows > std::max(1, Options.MaxPreview);
    result.RowCount = rows;
    return result;
}

} // namespace

TLibraryImportResult ReadWithDataLibraryInto(const QString &FileName, const TLibraryImportOptions &Options,
                                             TVex2Dat *Dest, std::optional<QByteArray> *Table)
{
    TStatusBusyScope status(StatusCtrls, QStringLiteral("Preparing to import data, please wait..."));
    // dBase II takes this route as well, where ReadShowingFailures refuses it.
    if (IsDataLibDatabase(Options.FileType) || Options.FileType == dftDBase2) {
        TLibraryImportResult result = ReadDatabaseInto(FileName, Options, Dest, Table);
        if (Dest)
            for (const QString &warning : result.Warnings)
                TaskMessageDlg(warning, TMsgDlgType::mtWarning, mbOK);
        return result;
    }
    TLibContent content;
    ReadShowingFailures(FileName, Options,
                        [&] { content = ReadDataLibraryFile(FileName, Options.FileType, Options.Sheet); });
    TLibraryImportResult result;
    result.SheetNames = content.SheetNames;
    result.Sheet = content.Sheet;

    // The rows that are cases, and the names.
    int first = 0;
    const int columns = content.ColumnCount();
    if (content.IsDatabase) {
        for (const TLibField &f : content.Fields) {
            result.ColumnNames << f.Name;
            result.ColumnTypes.push_back(f.Type);
        }
    } else {
        // namesRow counts from 0; -1 means no names row, which makes the very first row a case. A
        // NamesRow of 3 gives namesRow 2 and first 3, so the rows above the names are skipped too.
        // A NamesRow below 1 is treated as 1.
        const int namesRow = Options.Names == TNamesChoice::Guess   ? 0
                             : Options.Names == TNamesChoice::AtRow ? std::max(0, Options.NamesRow - 1)
                                                                    : -1;
        first = namesRow + 1;
        for (int c = 0; c < columns; ++c) {
            QString name = QStringLiteral("C%1").arg(c + 1);
            if (namesRow >= 0 && namesRow < int(content.Rows.size())) {
                const QString text = CellAt(content.Rows[size_t(namesRow)], c).DisplayText().trimmed();
                name = text;
            }
            result.ColumnNames << name;
            // A column's type is that of its first value.
            TLibVarType type = TLibVarType::Text;
            // The search starts below the names, since a heading would otherwise turn a column of
            // numbers into text. A column without a single value stays text.
            for (size_t r = size_t(first); r < content.Rows.size(); ++r)
                if (const TLibValue &v = CellAt(content.Rows[r], c); !v.Missing) {
                    type = v.Type;
                    break;
                }
            result.ColumnTypes.push_back(type);
        }
    }
    // The size is made an int before subtracting, as an unsigned result would wrap. Names in row
    // 10 of a sheet with 4 rows give 4 - 10 = -6, which is raised to 0 and refused as no data.
    const int rows = std::max(0, int(content.Rows.size()) - first);
    if (columns == 0 || rows == 0)
        Refuse(LibraryImportText::NoData);

    if (!Dest) {
        // At least one row is shown even when MaxPreview is 0 or negative. With 1200 rows and a
        // limit of 500, 500 are shown, PreviewCut is true and RowCount is still 1200.
        const int shown = std::min(rows, std::max(1, Options.MaxPreview));
        result.PreviewCut = rows > shown;
        for (int r = 0; r < shown; ++r) {
            const TLibRow &row = content.Rows[size_t(first + r)];
            QStringList texts;
            for (int c = 0; c < columns; ++c)
                texts << CellAt(row, c).DisplayText().trimmed();
            result.PreviewRows.push_back(texts);
        }
        result.RowCount = rows;
        return result;
    }

    // The file has been read in full by now, so neither a read error nor this size check costs
    // Dest its old contents.
    if (!Dest->CanHoldSize(rows, columns))
        Abort();
    Dest->Clear();
    for (int c = 0; c < columns; ++c)
        Dest->AddVariable(VarTypeOf(result.ColumnTypes[size_t(c)]), result.ColumnNames[c], -1, rows);
    for (int r = 0; r < rows; ++r) {
        const TLibRow &row = content.Rows[size_t(first + r)];
        for (int c = 0; c < columns; ++c)
            StoreValue(*Dest->GetVariable(c + 1), r + 1, CellAt(row, c));
        if (StatusCtrls && (r + 1) % 100 == 0)
            StatusCtrls->SetPosition(r + 1);
    }
    result.RowCount = rows;
    return result;
}
