/*
 * Writes a data set to a file by one of three routes: its own writer for version 1, the
 * spreadsheet exporter for workbooks and plain text, and the data library for the rest. On the
 * library route the variables are first described as typed fields, then each case is converted to
 * a row when the writer asks for it. Fields and variables are matched by position, so both lists
 * must be built in the same order. Outside version 1, blank rows are removed from the data set
 * itself, not from a copy.
 */
#include "transfer/DataExport.h"

#include "dataset/VexDataSet.h"
#include "datalib/DataLibFormats.h"
#include "exchange/DataSetExport.h"
#include "variables/VariableServices.h"
#include "variables/VexCircular.h"

#include "interaction/BusyState.h"
#include "interaction/MessageDialogs.h"
#include "interaction/StatusCtrls.h"
#include "storage/FileStream.h"
#include "values/CircularUnits.h"

#include <algorithm>
#include <variant>

namespace {

constexpr int MostDecimals = 14;
constexpr int DateWidth = 8;

// The type picked here also selects the getter used in ValueOf, so a kind moved to another group
// must be readable in that form.
TLibVarType LibTypeOf(TVexVarType Type)
{
    switch (Type) {
    case vtAngles:
    case vtAxial:
    case vtCircProport:
    case vtCircPercent:
    case vtLinear:
        return TLibVarType::Number;
    case vtTime:
        return TLibVarType::Time;
    case vtDate:
    case vtLunar:
        return TLibVarType::Date;
    default:
        return TLibVarType::Text;
    }
}

double NumberOf(const TVexVariant &Value)
{
    if (const double *d = std::get_if<double>(&Value))
        return *d;
    if (const std::int32_t *i = std::get_if<std::int32_t>(&Value))
        return *i;
    // A variant holding neither number type counts as 0 instead of raising an error.
    return 0;
}

TLibValue ValueOf(const TVexVariable &V, TLibVarType Type, std::int32_t Case)
{
    // The file has as many rows as the longest variable, so a case past the end of a shorter one
    // becomes a missing value. The range test stands first to keep IsMissingOrBlank from being
    // asked about a case that does not exist.
    if (Case > V.GetCount() || V.IsMissingOrBlank(Case))
        return TLibValue();
    switch (Type) {
    case TLibVarType::Number:
        return TLibValue::OfNumber(NumberOf(V.GetAsVariant(Case)));
    case TLibVarType::Time: {
        // A circular variable hands over its angle, which is what DecodeAngleTime works from; any
        // other class falls back to its float value. The milliseconds are decoded but not passed
        // on, so times in the file stop at whole seconds.
        const auto *circular = dynamic_cast<const TVexCircular *>(&V);
        std::uint16_t h = 0, m = 0, s = 0, ms = 0;
        DecodeAngleTime(circular ? circular->GetAngle(Case) : V.GetAsFloat(Case), h, m, s, ms);
        TLibDate d;
        d.Hour = h;
        d.Minute = m;
        d.Second = s;
        return TLibValue::OfDate(d, TLibVarType::Time);
    }
    case TLibVarType::Date:
        return TLibValue::OfDate(DataLibFormats::DateOfSerial(V.GetAsDateTime(Case)));
    case TLibVarType::Text:
        break;
    }
    return TLibValue::OfText(V.GetAsString(Case));
}

void ExportWithDataLibrary(const TVex2Dat &Data, const QString &FileName, TDataFileType FileType)
{
    const std::vector<TLibField> fields =
        ExportFieldsFor(Data, FileType, TStoredEditorDisplaySettings().Decimals());
    std::vector<const TVexVariable *> vars;
    std::int32_t cases = 0;
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        vars.push_back(Data.GetVariable(i));
        cases = std::max(cases, vars.back()->GetCount());
    }
    QStringList warnings;
    {
        TStatusBusyScope status(StatusCtrls, QStringLiteral("Exporting data..."));
        // The dBase writer goes through the cases twice.
        if (StatusCtrls)
            StatusCtrls->SetTotal(FileType == dftDBase34 ? 2 * qint64(cases) : cases);
        StartWait();
        struct TEnd
        {
            // Runs also when the writer throws, so StartWait stays paired with StopWait.
            ~TEnd()
            {
                StopWait();
                if (StatusCtrls)
                    StatusCtrls->ResetProgress();
            }
        } end;
        WriteDataLibraryFile(
            FileName, FileType, fields, cases,
            [&](std::int32_t Index, TLibRow &Record) {
                // Index counts from 0 and cases from 1. Progress moves in whole hundreds: 250
                // cases give two steps per pass, so a dBase export reaches 400 of its total of
                // 500.
                for (size_t j = 0; j < vars.size(); ++j)
                    Record[j] = ValueOf(*vars[j], fields[j].Type, Index + 1);
                if (StatusCtrls && (Index + 1) % 100 == 0)
                    StatusCtrls->StepBy(100);
            },
            &warnings);
    }
    // What the file could not hold as it was, once the file is in place.
    for (const QString &warning : warnings)
        TaskMessageDlg(warning, TMsgDlgType::mtWarning, mbOK);
}

} // namespace

std::vector<TLibField> ExportFieldsFor(const TVex2Dat &Data, TDataFileType FileType, int EditorDecimals)
{
    const bool database = FileType == dftDBase34 || FileType == dftParadox;
    const int decimals = std::clamp(EditorDecimals, 0, MostDecimals);
    const int nameLength = Data.GetMaxNameLength();
    std::vector<TLibField> fields;
    QStringList names;
    for (int i = 1; i <= Data.GetVariableCount(); ++i) {
        const TVexVariable &v = *Data.GetVariable(i);
        TLibField f;
        f.SourceName = v.GetName();
        f.Type = LibTypeOf(v.GetVarType());
        f.Decimals = decimals;
        switch (f.Type) {
        case TLibVarType::Number:
            // With 4 decimals a linear number gets 10 + 4 + 1 = 15 characters and a circular one 3
            // + 4 + 1 = 8.
            f.Width = (v.GetVarType() == vtLinear ? 10 : 3) + decimals + 1;
            break;
        case TLibVarType::Date:
        case TLibVarType::Time:
            f.Width = DateWidth;
            break;
        case TLibVarType::Text:
            // At least 1: a character field of width 0 is invalid.
            f.Width = std::max(1, v.GetMaxTextLength());
            break;
        }
        if (!database)
            f.Width = std::max(f.Width, nameLength);
        // The cap follows the raise to the name length, so a very long name cannot push a field
        // past the limit.
        f.Width = std::min(f.Width, DataLibLimits::FieldWidth);
        if (f.Type != TLibVarType::Number)
            f.Decimals = 0;
        fields.push_back(f);
        names << v.GetName();
    }
    // Shortened names can collide, so the whole list is renamed in one call after the loop.
    // SourceName keeps the variable's full name.
    if (database)
        names = FieldNamesFor(names, FileType == dftDBase34 ? DataLibLimits::DBaseNameLength
                                                            : DataLibLimits::ParadoxNameLength);
    for (size_t j = 0; j < fields.size(); ++j)
        fields[j].Name = names[int(j)];
    return fields;
}

void ExportDataFile(TVex2Dat &Data, const QString &FileName, TDataFileType FileType,
                    const std::function<void()> &UpdateInfo)
{
    // A file held open (the data set's own file, one another process holds)
    // is refused by every export alike, before the data set is touched; the
    // version-1 writer lets go of the data set's own file while it writes.
    TReplacedFileLock(FileName).Release();
    if (FileType == dftVersion1) {
        // The version-1 writer removes blank rows itself.
        Data.WriteFile(FileName, 1);
        return;
    }
    Data.RemoveBlankRows();
    // Calling an empty std::function throws, and the parameter is empty by default. The call
    // follows the row removal so that it sees the reduced data set.
    if (UpdateInfo)
        UpdateInfo();
    switch (FileType) {
    case dftExcel97:
    case dftExcel2007:
    case dftCommaText:
    case dftTabText:
        ExportToSpreadsheet(Data, FileName, FileType);
        break;
    default:
        ExportWithDataLibrary(Data, FileName, FileType);
        break;
    }
}
