// The readers of typed entries: dates, times and numbers as users type them
// (also what imports and pastes hand over). None may raise but the strict
// readers' own conversion errors.
#include "FuzzSupport.h"
#include "values/FormatSettings.h"
#include "values/NumberText.h"
#include "text/Text8Codec.h"
#include "values/TypedTimeDate.h"
#include "base/VexExceptions.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const FormatSettings invariant = FormatSettings::Invariant();
    static FormatSettings comma = [] {
        FormatSettings fs = FormatSettings::Invariant();
        fs.DecimalSeparator = QLatin1Char(',');
        fs.ThousandSeparator = QLatin1Char('.');
        fs.DateSeparator = QLatin1Char('.');
        fs.ShortDateFormat = QStringLiteral("d.M.yyyy");
        fs.DateOrder = TDateOrder::DMY;
        fs.TimeAMString.clear();
        fs.TimePMString.clear();
        return fs;
    }();
    const FormatSettings &fs = (data[0] & 1) ? comma : invariant;
    const int referenceYear = 1900 + (data[0] >> 1) * 2;
    const QString text = Text8::Decode(FuzzBytes(data + 1, size - 1));

    (void)LooseStrToDate(text, fs, referenceYear);
    (void)LooseStrToTime(text, fs);
    (void)StrToTimeOrMissing(text, fs);
    (void)CellTextToTimeAngle(text, fs);
    (void)StrToDateOrMissing(text, fs, referenceYear);
    (void)HasNonMidnightChars(text, fs);
    (void)IsNotDayZeroText(text, fs);

    double value = 0;
    if (TryStrToFloat(text, value, fs) && !std::isfinite(value))
        FuzzFail("strict number reading gave a non-finite value");
    (void)IsNumeric(text, fs);
    (void)StrToFloatDefault(text, 0.0);
    int integer = 0;
    (void)TryStrToInt(text, integer);
    try {
        (void)StrToFloat(text, fs);
    } catch (const EConvertError &) {
    }
    try {
        (void)StrToInt(text);
    } catch (const EConvertError &) {
    }
    return 0;
}
