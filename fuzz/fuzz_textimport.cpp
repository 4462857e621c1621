// The delimited-text reader and the import behind it: any bytes read as a
// file give a sheet within its bounds, and the sheet reads into a data set
// with its type suggestions; the delimiter guess reads the same file. The
// first byte chooses the delimiter (and, for a blank, merging); the rest is
// the file.
#include "FuzzSupport.h"

#include "dataset/VexDataSet.h"
#include "import/ImportReading.h"
#include "import/TextDelimiterGuess.h"
#include "import/TextImport.h"
#include "import/VarTypeGuess.h"
#include "base/VexExceptions.h"
#include "workbook/CellSheet.h"

#include <QTemporaryFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzStartSilently();
    if (size < 1)
        return 0;
    static const char delimiters[] = {',', ';', '\t', ' ', '|'};
    const QChar delimiter = QLatin1Char(delimiters[data[0] % sizeof(delimiters)]);
    const bool merge = delimiter == QLatin1Char(' ') && (data[0] & 0x80) != 0;
    const QByteArray bytes = FuzzBytes(data + 1, size - 1);

    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return 0;
    const FormatSettings formats = FormatSettings::System();
    // The delimiter guess reads the same bytes (title lines too) and offers
    // one of the delimiters it reads lines for.
    if (!QStringLiteral("\t;, ").contains(GuessFileDelimiter(file.fileName(), formats)))
        FuzzFail("the delimiter guess offered a delimiter it does not read for");
    TCellSheet sheet;
    ImportTextFile(sheet, 0, merge, delimiter, file.fileName(), 0, formats);

    // Every record splits into at least one field, and a record whose first
    // field has no delimiter outside quotes is that one field.
    TTextRecordReader reader(file.fileName(), delimiter);
    QString record;
    while (reader.Next(record)) {
        const QList<TTextField> fields = SplitTextRecord(record, delimiter, merge);
        if (!record.isEmpty() && fields.isEmpty())
            FuzzFail("a record gave no field");
        if (FindUnquotedDelimiter(delimiter, record) < 0 && fields.size() > 1)
            FuzzFail("fields split where no delimiter was found");
    }
    if (reader.Position() != reader.Size())
        FuzzFail("the reader stopped before the end of the file");

    for (const bool madeUp : {false, true}) {
        TImportOptions options;
        options.MakeUpNames = madeUp;
        options.GuessNames = !madeUp;
        options.DelimitedText = true;
        TImportRange range = FindDataRange(sheet, options);
        if (range.RowCount < 0 || range.ColCount < 0)
            FuzzFail("negative range");
        TVex2Dat dataSet;
        TImportTarget target(&dataSet, nullptr, formats);
        try {
            target.Prepare(range, options);
        } catch (const SilentAbort &) {
            continue; // no data, or an area too large: shown and aborted
        }
        ImportSheetRows(sheet, range, options, target);
        if (dataSet.GetCaseCount() != range.CaseCount())
            FuzzFail("case count differs from the range");
        GuessVariableTypes(dataSet, formats, [](const QString &) { return true; });
    }
    return 0;
}
