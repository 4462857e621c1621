#include "variables/VexVariant.h"

#include "base/MissingMarkers.h"
#include "values/NumberText.h"
#include "base/VexExceptions.h"

#include <cmath>
#include <limits>

namespace {

const char *TypeNameOf(const TVexVariant &V)
{
    switch (V.index()) {
    case 0:
        return "Double";
    case 1:
        return "Integer";
    default:
        return "String";
    }
}

[[noreturn]] void RaiseCast(const TVexVariant &V, const char *target)
{
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(QLatin1String(TypeNameOf(V)), QLatin1String(target)));
}

} // namespace

// The markers are compared exactly, as every store compares them.
bool IsMissingVariant(const TVexVariant &V)
{
    if (const double *d = std::get_if<double>(&V))
        return *d == MissingValue || *d == double(MissingInt);
    if (const std::int32_t *i = std::get_if<std::int32_t>(&V))
        return *i == MissingInt;
    return false;
}

bool IsBlankVariant(const TVexVariant &V)
{
    if (const double *d = std::get_if<double>(&V))
        return *d == BlankValue || *d == double(BlankInt);
    if (const std::int32_t *i = std::get_if<std::int32_t>(&V))
        return *i == BlankInt;
    return false;
}

bool IsTextVariant(const TVexVariant &V)
{
    return std::holds_alternative<QString>(V);
}

double VariantToDouble(const TVexVariant &V, const FormatSettings &fs)
{
    if (const double *d = std::get_if<double>(&V))
        return *d;
    if (const std::int32_t *i = std::get_if<std::int32_t>(&V))
        return *i;
    double value = 0;
    if (!TryStrToFloat(std::get<QString>(V), value, fs))
        RaiseCast(V, "Double");
    return value;
}

std::int32_t VariantToInt(const TVexVariant &V, const FormatSettings &fs)
{
    if (const std::int32_t *i = std::get_if<std::int32_t>(&V))
        return *i;
    const double x = VariantToDouble(V, fs);
    const double r = std::nearbyint(x); // ties to even in the default rounding mode
    if (!(r >= double(std::numeric_limits<std::int32_t>::min()) && r <= double(std::numeric_limits<std::int32_t>::max())))
        RaiseCast(V, "Integer");
    return static_cast<std::int32_t>(r);
}

QString VariantToText(const TVexVariant &V, const FormatSettings &fs)
{
    if (const double *d = std::get_if<double>(&V))
        return FormatGeneral(*d, fs);
    if (const std::int32_t *i = std::get_if<std::int32_t>(&V))
        return QString::number(*i);
    return std::get<QString>(V);
}
