#include "variables/VexFloat.h"

#include "variables/TimeZoneCarrier.h"

#include "values/CircularUnits.h"
#include "storage/HugeArraySort.h"
#include "cycles/LunarPhase.h"
#include "interaction/MessageDialogs.h"
#include "base/MissingMarkers.h"
#include "values/NumberText.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

const QString FloatConversionWarning = QStringLiteral(
    "Error converting data\r\n\r\nSome data in variable '%1' could not be converted to valid numbers. These have "
    "been replaced with missing values. Choose Edit|Undo if this is not acceptable. ");

// Radians up to a full turn, and degrees per radian.
constexpr double TwoPi = 6.283185307179586477;
constexpr double DegreesPerRadian = 57.295779513082320877;

[[noreturn]] void RaiseInvalidOperation()
{
    throw EMathError(QStringLiteral("Invalid floating point operation"));
}

} // namespace

namespace VariableText {

const FormatSettings &FileFormats()
{
    static const FormatSettings formats = [] {
        FormatSettings f = FormatSettings::Invariant();
        f.DecimalSeparator = QLatin1Char('.');
        return f;
    }();
    return formats;
}

QString FixedPrecision15(double Value, int Decimals, const FormatSettings &fs)
{
    constexpr int Precision = 15;
    if (!std::isfinite(Value))
        return FormatGeneral(Value, fs);
    Decimals = std::max(0, Decimals);
    const TDecimalDigits r = RoundToFixedDigits(Value, Decimals, Precision);
    if (r.exponent > Precision)
        return FormatGeneral(Value, fs, Precision);
    auto digitAt = [&r](int i) {
        return i >= 0 && size_t(i) < r.digits.size() ? QLatin1Char(r.digits[size_t(i)]) : QLatin1Char('0');
    };
    QString s;
    if (r.negative)
        s += QLatin1Char('-');
    if (r.isZero() || r.exponent <= 0)
        s += QLatin1Char('0');
    else
        for (int i = 0; i < r.exponent; ++i)
            s += digitAt(i);
    if (Decimals > 0) {
        s += fs.DecimalSeparator;
        const int start = r.isZero() ? 0 : r.exponent;
        for (int i = 0; i < Decimals; ++i)
            s += digitAt(start + i);
    }
    return s;
}

} // namespace VariableText

TVexFloat::TVexFloat(TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                     const TVariableServices *Services)
    : TVexFloat(vtLinear, Owner, Name, Capacity, Services)
{
}

TVexFloat::TVexFloat(TVexVarType Type, TVexVariableOwner *Owner, const QString &Name, std::int32_t Capacity,
                     const TVariableServices *Services)
    : TVexVariable(Type, Owner, Name, Services), m_values(Capacity)
{
    std::fill_n(m_values.Data(), Capacity, BlankValue);
}

void TVexFloat::SetScaling(double ScaleFactor, double RangeMax)
{
    m_scaled = true;
    m_scaleFactor = ScaleFactor;
    m_rangeMax = RangeMax;
}

double TVexFloat::Unscaled(double Stored) const
{
    // Markers are compared exactly, as every store compares them.
    if (!m_scaled || Stored == MissingValue || Stored == double(MissingInt) || Stored == BlankValue)
        return Stored;
    return Stored / m_scaleFactor;
}

// ---- Storage ---------------------------------------------------------------

double TVexFloat::GetRawValue(std::int32_t I) const
{
    return m_values.GetItem(I);
}

void TVexFloat::SetRawValue(std::int32_t I, double Value)
{
    GrowFor(I);
    m_values.SetItem(I, Value);
    const std::int32_t count = GetCount();
    if (I > count) {
        double *rows = m_values.Data();
        for (std::int32_t j = count + 1; j < I; ++j) {
            if (rows[j - 1] == BlankValue)
                rows[j - 1] = MissingValue;
        }
        SetCount(I);
    }
    SetAllMissingDirty(true);
}

bool TVexFloat::IsValidRawValue(double) const
{
    return true;
}

void TVexFloat::StoreMissingMarker(std::int32_t I)
{
    m_values.SetItem(I, MissingValue);
}

void TVexFloat::SetMissing(std::int32_t I)
{
    SetRawValue(I, MissingValue);
}

void TVexFloat::SetBlank(std::int32_t I)
{
    m_values.SetItem(I, BlankValue);
    SetAllMissingDirty(true);
}

bool TVexFloat::IsMissing(std::int32_t I) const
{
    const double x = m_values.GetItem(I);
    return x == MissingValue || x == double(MissingInt);
}

bool TVexFloat::IsBlank(std::int32_t I) const
{
    return m_values.GetItem(I) == BlankValue;
}

void TVexFloat::CopyValues(const TVexFloat &Source)
{
    m_values.Assign(Source.Values());
    SetCount(Source.GetCount());
    SetAllMissingDirty(true);
}

std::int32_t TVexFloat::AppendFloat(double Value)
{
    const std::int32_t i = GetCount() + 1;
    SetRawValue(i, Value);
    return i;
}

std::int32_t TVexFloat::AppendInteger(std::int32_t Value)
{
    return AppendFloat(Value);
}

std::int32_t TVexFloat::AppendString(const QString &Text)
{
    const std::int32_t i = GetCount() + 1;
    SetAsString(i, Text);
    return i;
}

void TVexFloat::SortValues()
{
    HugeSort::QuickSortItems(m_values.Data(), GetCount(), nullptr, std::less<double>());
}

// ---- Filter ----------------------------------------------------------------

bool TVexFloat::IsFilteredOut(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return true;
    // The filter value is compared exactly with the stored value.
    const double x = m_values.GetItem(I);
    const double f = m_filterValue;
    switch (GetFilterOp()) {
    case foEqual:
        return !(x == f);
    case foNotEqual:
        return !(x != f);
    case foGreater:
        return !(x > f);
    case foLess:
        return !(x < f);
    case foGreaterEqual:
        return !(x >= f);
    case foLessEqual:
        return !(x <= f);
    default:
        return false;
    }
}

TVexVariant TVexFloat::GetFilterValue() const
{
    return m_filterValue;
}

void TVexFloat::SetFilterValue(const TVexVariant &Value)
{
    m_filterValue = VariantToDouble(Value, Formats());
}

QString TVexFloat::GetFilterValueText() const
{
    return FormatGeneral(m_scaled ? m_filterValue / m_scaleFactor : m_filterValue, Formats());
}

// ---- Texts and numbers -----------------------------------------------------

QString TVexFloat::GetFileText(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QStringLiteral(".");
    // A save must not change the data: the variable's decimals only when
    // their text reads back to the stored double, else the shortest text that
    // does (0.00012 with 3 decimals is "0.00012", not "0.000").
    const double stored = m_values.GetItem(I);
    const FormatSettings &fs = VariableText::FileFormats();
    const double shown = Unscaled(stored);
    QString text = FormatFixed(shown, GetDecimals(), fs);
    if (FileTextReadsBack(text, stored))
        return text;
    text = FormatShortest(shown, fs);
    if (!m_scaled || FileTextReadsBack(text, stored))
        return text;
    // A scaled value: the text of a neighbouring double of the user's units
    // may be the one that scales back exactly (it is for every value entered
    // in those units); when none does, the nearest text stays.
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    double below = shown;
    double above = shown;
    for (int step = 0; step < 4; ++step) {
        below = std::nextafter(below, -Infinity);
        above = std::nextafter(above, Infinity);
        for (const double near : {below, above}) {
            const QString candidate = FormatShortest(near, fs);
            if (FileTextReadsBack(candidate, stored))
                return candidate;
        }
    }
    return text;
}

bool TVexFloat::FileTextReadsBack(const QString &Text, double Stored) const
{
    double x = 0;
    if (!TryStrToFloat(Text, x, VariableText::FileFormats()))
        return false;
    return (m_scaled ? x * m_scaleFactor : x) == Stored; // exact: the file must give back the stored double
}

double TVexFloat::ReadFileNumber(const QString &Token) const
{
    double x = 0;
    const qsizetype comma = Token.indexOf(QLatin1Char(','));
    if (comma < 0) {
        if (!TryStrToFloat(Token, x, VariableText::FileFormats()))
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Token));
    } else {
        QString dotted = Token;
        dotted[comma] = QLatin1Char('.');
        if (!TryStrToFloat(dotted, x, VariableText::FileFormats()))
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(dotted));
    }
    return m_scaled ? x * m_scaleFactor : x;
}

void TVexFloat::SetFileText(std::int32_t I, const QString &Token)
{
    CheckToken(Token);
    if (Token == QLatin1String("."))
        SetMissing(I);
    else
        SetRawValue(I, ReadFileNumber(Token));
}

double TVexFloat::GetAsFloat(std::int32_t I) const
{
    return Unscaled(m_values.GetItem(I));
}

void TVexFloat::SetAsFloat(std::int32_t I, double Value)
{
    const TVexVariant v = Value;
    if (m_scaled && !IsMissingVariant(v) && !IsBlankVariant(v))
        SetRawValue(I, Value * m_scaleFactor);
    else
        SetRawValue(I, Value);
}

std::int32_t TVexFloat::GetAsInteger(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        RaiseInvalidOperation();
    const double r = std::nearbyint(GetAsFloat(I));
    if (!(r >= double(std::numeric_limits<std::int32_t>::min()) && r <= double(std::numeric_limits<std::int32_t>::max())))
        RaiseInvalidOperation();
    return static_cast<std::int32_t>(r);
}

void TVexFloat::SetAsInteger(std::int32_t I, std::int32_t Value)
{
    SetAsFloat(I, Value);
}

QString TVexFloat::GetAsString(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return VariableText::FixedPrecision15(GetAsFloat(I), GetDecimals(), Formats());
}

void TVexFloat::SetAsString(std::int32_t I, const QString &Text)
{
    double x = 0;
    if (!TryStrToFloat(Text, x, Formats()))
        SetRawValue(I, MissingValue);
    else
        SetRawValue(I, m_scaled ? x * m_scaleFactor : x);
}

TVexVariant TVexFloat::GetAsVariant(std::int32_t I) const
{
    return GetAsFloat(I);
}

void TVexFloat::SetAsVariant(std::int32_t I, const TVexVariant &Value)
{
    const double x = VariantToDouble(Value, Formats());
    if (!m_scaled || IsMissingVariant(Value) || IsBlankVariant(Value))
        SetRawValue(I, x);
    else
        SetRawValue(I, x * m_scaleFactor);
}

QString TVexFloat::GetCellText(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return FormatGeneral(GetAsFloat(I), Formats());
}

QString TVexFloat::GetDisplayText(std::int32_t I) const
{
    if (IsMissingOrBlank(I))
        return QString();
    return FormatFixed(GetAsFloat(I), Services().editor().Decimals(), Formats());
}

// ---- Pairs -----------------------------------------------------------------

void TVexFloat::SetPairedVariable(const TVexVariable *Variable)
{
    m_pairIndex = Variable ? Variable->GetIndex() : 0;
}

TVexFloat *TVexFloat::GetPairedVariable() const
{
    const TVexVariableOwner *owner = GetOwner();
    if (m_pairIndex <= 0 || !owner)
        return nullptr;
    if (m_pairIndex > owner->VariableCount())
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(m_pairIndex));
    TVexVariable *partner = owner->VariableAt(m_pairIndex);
    auto *numeric = dynamic_cast<TVexFloat *>(partner);
    if (partner && !numeric)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return numeric;
}

// ---- Summaries -------------------------------------------------------------

std::int32_t TVexFloat::MeanAndSD(double &Mean, double &SD) const
{
    // Welford (1962): mean_k = mean_(k-1) + (x - mean_(k-1)) / k,
    // S += (k - 1) / k (x - mean_(k-1))^2.
    double mean = 0;
    double s = 0;
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (IsMissingOrBlank(i))
            continue;
        const double x = m_values.GetItem(i);
        ++k;
        const double d = x - mean;
        s += double(k - 1) / double(k) * d * d;
        mean += d / double(k);
    }
    Mean = k > 0 ? mean : NotComputedValue;
    // n - 1 = 0 has no sample deviation; dividing would give NaN.
    SD = k > 1 ? std::sqrt(s / double(k - 1)) : NotComputedValue;
    return k;
}

std::int32_t TVexFloat::ComputeMeanSD()
{
    return MeanAndSD(m_meanCache, m_sdCache);
}

double TVexFloat::GetMean() const
{
    double mean = 0;
    double sd = 0;
    MeanAndSD(mean, sd);
    return mean;
}

double TVexFloat::GetStdDev() const
{
    double mean = 0;
    double sd = 0;
    MeanAndSD(mean, sd);
    return sd;
}

double TVexFloat::GetMaxValue() const
{
    double best = -3.4e38;
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (!IsMissingOrBlank(i))
            best = std::max(best, m_values.GetItem(i));
    }
    return best;
}

double TVexFloat::GetMinValue() const
{
    double best = 3.4e38;
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (!IsMissingOrBlank(i))
            best = std::min(best, m_values.GetItem(i));
    }
    return best;
}

double TVexFloat::GetSum() const
{
    double sum = 0;
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (!IsMissingOrBlank(i))
            sum += m_values.GetItem(i);
    }
    return sum;
}

std::vector<double> TVexFloat::GetDistinctValues() const
{
    std::vector<double> values;
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (!IsMissingOrBlank(i))
            values.push_back(m_values.GetItem(i));
    }
    std::sort(values.begin(), values.end());
    // Exact comparison: distinct stored doubles stay apart.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// ---- Assignment ------------------------------------------------------------

void TVexFloat::Assign(const TVexVariable &Source)
{
    const auto *numeric = dynamic_cast<const TVexFloat *>(&Source);
    if (numeric)
        m_pairIndex = numeric->GetPairIndex();
    if (!m_valuesAssigned) {
        m_valuesAssigned = true;
        // The stored angle of a weekday or month case.
        auto angleOf = [&](std::int32_t i) { return numeric ? numeric->GetRawValue(i) : Source.GetAsFloat(i); };
        switch (Source.GetVarType()) {
        case vtCircProport:
        case vtCircPercent:
            ConvertCases(Source, [&](std::int32_t i) {
                SetRawValue(i, Source.GetAsFloat(i));
                return true;
            });
            break;
        case vtDayOfWeek:
            ConvertCases(Source, [&](std::int32_t i) {
                SetRawValue(i, AngleToDayOfWeek(angleOf(i)));
                return true;
            });
            break;
        case vtMonthOfYear:
            ConvertCases(Source, [&](std::int32_t i) {
                SetRawValue(i, AngleToMonth(angleOf(i)));
                return true;
            });
            break;
        case vtLunar: {
            const auto *zone = dynamic_cast<const TTimeZoneCarrier *>(&Source);
            const int minutes = zone ? zone->GetTimeZone() : 0;
            ConvertCases(Source, [&](std::int32_t i) {
                SetRawValue(i, DateToLunarDay(true, minutes, Source.GetAsDateTime(i)) + 1);
                return true;
            });
            break;
        }
        default:
            if (numeric) {
                CopyValues(*numeric);
            } else {
                const int failures = ConvertCases(Source, [&](std::int32_t i) {
                    const double x = Source.GetAsFloat(i);
                    // Exact comparison with the marker a text that is no number reads as.
                    if (x == NonNumericValue || !std::isfinite(x)) {
                        SetMissing(i);
                        return false;
                    }
                    SetRawValue(i, x);
                    return true;
                });
                if (failures > 0)
                    WarnConversion(FloatConversionWarning, Source);
            }
            break;
        }
    }
    TVexVariable::Assign(Source);
}

// ---- Transforms ------------------------------------------------------------

void TVexFloat::Transform(int Kind, bool AddOne)
{
    const TVexVarType type = GetVarType();
    // Angles take radians to degrees only: the other transforms would leave the circle.
    const bool applies = type == vtLinear || ((type == vtAngles || type == vtAxial) && Kind == 1);
    if (!applies)
        return;
    bool changed = false;
    switch (Kind) {
    case 1:
        changed = RadiansToDegrees();
        break;
    case 2:
        changed = Logarithm(false, AddOne);
        break;
    case 3:
        changed = Logarithm(true, AddOne);
        break;
    case 4:
        changed = Standardize();
        break;
    case 5:
        changed = SquareRoot();
        break;
    default:
        break;
    }
    if (changed)
        SetAllMissingDirty(true);
}

bool TVexFloat::RadiansToDegrees()
{
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (IsMissingOrBlank(i))
            continue;
        const double x = m_values.GetItem(i);
        if (!(x >= 0 && x <= TwoPi)) {
            ShowErrorMessage(QStringLiteral("Invalid value found\r\n\r\nA data value outside the range of valid radians "
                                            "data (0 - 2*pi or 6.2832) was found in row %1 of variable %2; this "
                                            "transformation cannot be used")
                                 .arg(i)
                                 .arg(GetName()));
            return false;
        }
    }
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (!IsMissingOrBlank(i))
            m_values.SetItem(i, m_values.GetItem(i) * DegreesPerRadian);
    }
    return true;
}

std::int32_t TVexFloat::FirstNegativeCase() const
{
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (!IsMissingOrBlank(i) && m_values.GetItem(i) < 0)
            return i;
    }
    return 0;
}

namespace {

void ShowNegativeValue(std::int32_t Row, const QString &Name)
{
    ShowErrorMessage(QStringLiteral("Negative value found\r\n\r\nA negative data value was found in row %1 of "
                                    "variable %2; this transformation cannot be used")
                         .arg(Row)
                         .arg(Name));
}

} // namespace

bool TVexFloat::Logarithm(bool Natural, bool AddOne)
{
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (IsMissingOrBlank(i))
            continue;
        const double x = m_values.GetItem(i);
        if (x < 0) {
            ShowNegativeValue(i, GetName());
            return false;
        }
        if (x == 0 && !AddOne) {
            const int answer = TaskMessageDlg(
                QStringLiteral("Zero value found\r\n\r\nA value of 0 was found in row %1 of variable %2, which cannot "
                               "be log transformed. However, these data can be transformed by adding 1 to all values. "
                               "Do you wish to do this?")
                    .arg(i)
                    .arg(GetName()),
                TMsgDlgType::mtConfirmation, mbYesNo);
            if (answer != mrYes)
                return false;
            AddOne = true;
        }
    }
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (IsMissingOrBlank(i))
            continue;
        const double x = m_values.GetItem(i) + (AddOne ? 1.0 : 0.0);
        m_values.SetItem(i, Natural ? std::log(x) : std::log10(x));
    }
    return true;
}

bool TVexFloat::Standardize()
{
    const std::int32_t n = ComputeMeanSD();
    // Fewer than two values have no sample deviation, and an overflowing sum
    // has no finite one: both would turn every value into NaN.
    if (n < 2 || !(m_sdCache > 0) || !std::isfinite(m_sdCache) || !std::isfinite(m_meanCache)) {
        ShowErrorMessage(QStringLiteral("Standard deviation is 0; data cannot be standardized"));
        return false;
    }
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (!IsMissingOrBlank(i))
            m_values.SetItem(i, (m_values.GetItem(i) - m_meanCache) / m_sdCache);
    }
    return true;
}

bool TVexFloat::SquareRoot()
{
    if (const std::int32_t row = FirstNegativeCase()) {
        ShowNegativeValue(row, GetName());
        return false;
    }
    for (std::int32_t i = 1; i <= GetCount(); ++i) {
        if (!IsMissingOrBlank(i))
            m_values.SetItem(i, std::sqrt(m_values.GetItem(i)));
    }
    return true;
}
