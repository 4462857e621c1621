/*
 * Generates values for a range of cases in one variable, from texts typed by the user.
 * FillVariable checks the request, seeds the generator for random modes and hands over to a
 * TFiller, which picks a routine by fill mode and then a branch by variable type. Each branch
 * first turns the texts into numbers, then runs a loop that writes one case and, in stepping
 * fills, moves the counter on for the next. The wrap and step functions keep those counters on
 * their circle or calendar. Scope objects reset the status bar and announce the refresh on every
 * way out.
 */
#include "operations/VariableFill.h"

#include "dataset/DataSetNotifier.h"
#include "dataset/VexDataSet.h"
#include "variables/CalendarText.h"
#include "variables/VexCompass.h"
#include "variables/VexFloat.h"
#include "variables/VexLunar.h"

#include "base/MissingMarkers.h"
#include "base/VexExceptions.h"
#include "cycles/CompassPoints.h"
#include "cycles/LunarPhase.h"
#include "distributions/RunTimeRandom.h"
#include "distributions/VonMises.h"
#include "interaction/StatusCtrls.h"
#include "text/TextRoutines.h"
#include "values/CircularUnits.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"
#include "values/TypedTimeDate.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

const std::array<QString, 10> FillModeCaptions = {
    QStringLiteral("Iden&tical"), QStringLiteral("In&crementing"), QStringLiteral("&Random"),
    QStringLiteral("&Von Mises Random"), QStringLiteral("&Date"), QStringLiteral("D&ay"),
    QStringLiteral("&Weekday"), QStringLiteral("Wee&k"), QStringLiteral("&Month"),
    QStringLiteral("&Year"),
};

namespace {

// Cases between two progress reports; the test in ForEachCase uses the row number itself, not the
// count since the start row.
constexpr std::int32_t ProgressStep = 1000;
constexpr double DegreesPerRadian = 57.295779513082320877;
constexpr double RadiansPerDegree = 0.017453292519943295769;
constexpr double TwoPiRadians = 6.283185307179586477;
// Wrapping subtracts whole cycles one at a time, as a counter stepping by
// less than a cycle needs; beyond this many cycles it reduces at once.
constexpr double MaxCyclesStepped = 1e6;

// ---- Dates -------------------------------------------------------------------

// Day 0 of the date serials.
const QDate &SerialEpoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

struct TSerialParts
{
    QDate Day;
    // The time of day, as a fraction carried with the serial's sign.
    double Fraction = 0;
};

TSerialParts SplitSerial(double Serial)
{
    // Truncation goes toward zero, so serial -1.25 splits into day -1 (29 Dec 1899) and fraction
    // -0.25, while 1.25 gives day 1 and 0.25.
    const double whole = std::trunc(Serial);
    return {SerialEpoch().addDays(static_cast<qint64>(whole)), Serial - whole};
}

double JoinSerial(const QDate &Day, double Fraction)
{
    const double days = double(SerialEpoch().daysTo(Day));
    // The fraction is put on with the sign of the new day, whichever side of day 0 it came from. A
    // time of 0.25 kept from serial -1.25 becomes 30.25 when the date moves to day 30; adding the
    // signed fraction would give 29.75, another day and time.
    return days < 0 ? days - std::fabs(Fraction) : days + std::fabs(Fraction);
}

// ---- Reading the typed texts ------------------------------------------------------

double ReadNumber(const QString &Text, const FormatSettings &fs)
{
    return StrToFloat(Text.trimmed(), fs);
}

double ReadTimeAngle(const QString &Text, const FormatSettings &fs)
{
    // The reader reports a bad text by returning the missing marker, which must not go on into the
    // angle conversion as if it were a time.
    const double t = StrToTimeOrMissing(Text, fs);
    // Exact comparison with the marker the reader returns.
    if (t == MissingValue)
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(Text));
    return TimeToAngle(t);
}

double ReadDate(const QString &Text, const FormatSettings &fs)
{
    const double d = StrToDateOrMissing(Text, fs);
    // Exact comparison with the marker the reader returns.
    if (d == MissingValue)
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Text));
    return d;
}

int ReadWeekday(const QString &Text, const FormatSettings &fs)
{
    const int day = CalendarText::MatchWeekdayName(Text, fs);
    if (day == 0)
        throw EConvertError(QStringLiteral("'%1' is not a valid day of the week").arg(Text));
    return day;
}

int ReadMonth(const QString &Text, const FormatSettings &fs)
{
    const int month = CalendarText::MatchMonthName(Text, fs);
    if (month == 0)
        throw EConvertError(QStringLiteral("'%1' is not a valid month").arg(Text));
    return month;
}

int ReadCompassPoint(const QString &Text)
{
    return TVexCompass::Compass().CompassStrToCompass(Text.trimmed());
}

// The unit number a weekday, month or compass variable reads from Text.
int ReadUnitNumber(TVexVarType Type, const QString &Text, const FormatSettings &fs)
{
    switch (Type) {
    case vtDayOfWeek:
        return ReadWeekday(Text, fs);
    case vtMonthOfYear:
        return ReadMonth(Text, fs);
    default:
        return ReadCompassPoint(Text);
    }
}

double UnitNumberToAngle(TVexVarType Type, int N)
{
    switch (Type) {
    case vtDayOfWeek:
        return DayOfWeekToAngle(N);
    case vtMonthOfYear:
        return MonthToAngle(N);
    default:
        return CompassDirToAngle(N);
    }
}

// Weeks and days of the year use a fixed 52 and 365 here, the same numbers passed to the angle
// conversions of the Von Mises fill. With these, the week after 52 is 1.
int UnitsInCycle(TVexVarType Type)
{
    switch (Type) {
    case vtDayOfWeek:
        return 7;
    case vtMonthOfYear:
        return 12;
    case vtWeekOfYear:
        return 52;
    case vtDayOfYear:
        return 365;
    default:
        return 16;
    }
}

// The circular scale maximum of a variable's user units.
double ScaleMaximum(TVexVarType Type)
{
    // Linear variables also land in the default, so callers test for vtLinear before they wrap or
    // clamp with this value.
    switch (Type) {
    case vtCircProport:
        return 1;
    case vtCircPercent:
        return 100;
    default:
        return 360;
    }
}

// Delphi's Random(Range): the next seed scaled into 0 .. Range - 1.
std::int32_t RandomBelow(std::int32_t Range)
{
    // Called only to advance the seed; its result is dropped. The seed is then read as a fraction
    // of 2^32: a seed of 2^31 with Range 7 gives 3.5, cut to 3. The product is formed in 64 bits
    // because it does not fit 32. A Range of zero or less yields 0.
    UniformRandom();
    return std::int32_t((quint64(RandSeed()) * quint64(std::max(Range, 0))) >> 32);
}

// ---- The fill of one kind ------------------------------------------------------------

class TFiller
{
public:
    // Keeps references to the variable, the request and the formats, so all of them must outlive
    // the filler.
    TFiller(TVexVariable &V, const TFillDataParams &P) : m_v(V), m_p(P), m_fs(V.Formats()), m_type(V.GetVarType()) {}

    void Run()
    {
        switch (m_p.FillMode) {
        case fmIdentical:
        case fmIncrementing:
            FillSteps();
            break;
        case fmRandom:
            FillUniform();
            break;
        case fmVonMisesRandom:
            FillVonMises();
            break;
        case fmDay:
        case fmWeekday:
        case fmWeek:
        case fmMonth:
        case fmYear:
            FillDates();
            break;
        }
    }

private:
    template <typename Store>
    void ForEachCase(Store store)
    {
        // Both ends are included, and rows are visited in ascending order, which the stepping
        // fills rely on because each value is derived from the one before.
        for (std::int32_t row = m_p.StartRow; row <= m_p.EndRow; ++row) {
            store(row);
            if (StatusCtrls && row % ProgressStep == 0)
                StatusCtrls->StepBy(ProgressStep);
        }
    }

    void FillSteps();
    void FillUniform();
    void FillVonMises();
    void FillDates();
    double VonMisesMeanDegrees() const;

    TVexVariable &m_v;
    const TFillDataParams &m_p;
    const FormatSettings &m_fs;
    const TVexVarType m_type;
};

void TFiller::FillSteps()
{
    const QString &s = m_p.StartValue;
    const QString &inc = m_p.Increment;
    switch (m_type) {
    case vtAngles:
    case vtAxial:
    case vtCircProport:
    case vtCircPercent:
    case vtLinear: {
        double x = ReadNumber(s, m_fs);
        // Read for identical fills too, so the increment must be a valid number even when it is
        // not used; the request carries "0" in that case.
        const double step = ReadNumber(inc, m_fs);
        const double top = ScaleMaximum(m_type);
        ForEachCase([&](std::int32_t row) {
            // Written before stepping, so the first case gets the start value as typed. Angles
            // from 350 by 20 run 350, 10, 30. Linear values have no circle and simply keep
            // growing.
            m_v.SetAsVariant(row, x);
            AddFillStepFloat(x, step, m_p);
            if (m_type != vtLinear)
                x = WrapCircular(x, top);
        });
        break;
    }
    case vtTime: {
        double x = ReadTimeAngle(s, m_fs);
        // The increment is typed as a time as well. Both become angles, so passing midnight is an
        // ordinary wrap at 360.
        const double step = ReadTimeAngle(inc, m_fs);
        ForEachCase([&](std::int32_t row) {
            m_v.SetAsVariant(row, x);
            AddFillStepFloat(x, step, m_p);
            x = WrapCircular(x, 360);
        });
        break;
    }
    case vtDayOfWeek:
    case vtMonthOfYear:
    case vtCompass: {
        std::int32_t n = ReadUnitNumber(m_type, s, m_fs);
        // Here the start is a name but the increment is a plain count of units. Counting stays in
        // whole units and the angle is worked out afresh for each case, so no rounding error
        // builds up.
        const std::int32_t step = StrToInt(inc.trimmed());
        const std::int32_t units = UnitsInCycle(m_type);
        ForEachCase([&](std::int32_t row) {
            m_v.SetAsVariant(row, UnitNumberToAngle(m_type, n));
            // The sum is made in 64 bits so that a large typed step cannot overflow before the
            // wrap. Month 11 with step 3 gives 14, which wraps to 2.
            if (m_p.FillMode == fmIncrementing)
                n = WrapUnitNumber(std::int64_t(n) + step, units);
        });
        break;
    }
    case vtWeekOfYear:
    case vtDayOfYear: {
        std::int32_t n = StrToInt(s.trimmed());
        const std::int32_t step = StrToInt(inc.trimmed());
        const std::int32_t units = UnitsInCycle(m_type);
        ForEachCase([&](std::int32_t row) {
            // These types are written as the unit number itself, not as an angle like weekdays and
            // months.
            m_v.SetAsVariant(row, n);
            if (m_p.FillMode == fmIncrementing)
                n = WrapUnitNumber(std::int64_t(n) + step, units);
        });
        break;
    }
    case vtDate:
    case vtLunar: {
        double d = ReadDate(s, m_fs);
        // The step is in days and may have decimals: 0.5 moves the serial on by twelve hours.
        const double step = ReadNumber(inc, m_fs);
        ForEachCase([&](std::int32_t row) {
            m_v.SetAsVariant(row, d);
            AddFillStepFloat(d, step, m_p);
        });
        break;
    }
    case vtLabel: {
        QString text = s;
        // Read only when it will be used, so an identical label fill accepts whatever text stands
        // in the increment.
        const std::int32_t step = m_p.FillMode == fmIncrementing ? StrToInt(inc.trimmed()) : 0;
        // Decided once from the start text, so the whole fill follows a single way of counting.
        const bool numbered = HasDigit(text);
        ForEachCase([&](std::int32_t row) {
            m_v.SetAsVariant(row, text);
            if (m_p.FillMode != fmIncrementing)
                return;
            if (numbered)
                text = IncrementNumberInText(text, step);
            else
                IncrementLabel(text, step);
        });
        break;
    }
    // Subgroups have no order to step through: each case gets the same text, in incrementing mode
    // too.
    case vtSubgroup:
        ForEachCase([&](std::int32_t row) { m_v.SetAsVariant(row, s); });
        break;
    case vtUnknown:
        break;
    }
}

void TFiller::FillUniform()
{
    // Copies, because the texts are swapped together with their numbers: the decimal separator
    // test below has to look at the text that belongs to each bound.
    QString lowText = m_p.StartValue;
    QString highText = m_p.Increment;
    switch (m_type) {
    case vtAngles:
    case vtAxial:
    case vtCircProport:
    case vtCircPercent:
    case vtLinear: {
        double low = ReadNumber(lowText, m_fs);
        double high = ReadNumber(highText, m_fs);
        if (low > high) {
            std::swap(low, high);
            std::swap(lowText, highText);
        }
        // A whole number typed with decimals asks for real values.
        if (IsIntegral(low) && lowText.contains(m_fs.DecimalSeparator))
            low += 1e-10;
        // Both bounds are nudged inwards, so "1.0" to "5.0" becomes 1.0000000001 to 4.9999999999
        // and is drawn as real values, while "1" to "5" gives whole numbers only.
        if (IsIntegral(high) && highText.contains(m_fs.DecimalSeparator))
            high -= 1e-10;
        // Circular bounds are cut to the scale, not wrapped: angles from -10 to 400 are drawn from
        // 0 to 360.
        if (m_type != vtLinear) {
            const double top = ScaleMaximum(m_type);
            low = std::clamp(low, 0.0, top);
            high = std::clamp(high, 0.0, top);
        }
        // Whole numbers need the range to fit the integer draw.
        const bool whole = IsIntegral(low) && IsIntegral(high) && m_type != vtCircProport && m_type != vtCircPercent
                           && high - low < double(std::numeric_limits<std::int32_t>::max());
        if (whole) {
            // The added 1 makes the upper bound reachable: 10 to 12 gives a range of 3, and
            // offsets 0, 1 and 2. Proportions and percentages do not come here, since whole
            // numbers would leave a proportion only 0 and 1.
            const std::int32_t range = std::int32_t(std::nearbyint(high - low)) + 1;
            ForEachCase([&](std::int32_t row) { m_v.SetAsVariant(row, low + RandomBelow(range)); });
        } else {
            ForEachCase([&](std::int32_t row) { m_v.SetAsVariant(row, low + UniformRandom() * (high - low)); });
        }
        break;
    }
    case vtTime:
    case vtDate:
    case vtLunar: {
        const bool time = m_type == vtTime;
        double low = time ? ReadTimeAngle(lowText, m_fs) : ReadDate(lowText, m_fs);
        double high = time ? ReadTimeAngle(highText, m_fs) : ReadDate(highText, m_fs);
        // The bounds are put in order, not read as an arc: 22:00 to 2:00 draws times between 2:00
        // and 22:00, not across midnight.
        if (low > high)
            std::swap(low, high);
        ForEachCase([&](std::int32_t row) { m_v.SetAsVariant(row, low + UniformRandom() * (high - low)); });
        break;
    }
    case vtDayOfWeek:
    case vtMonthOfYear:
    case vtCompass: {
        // By value: minmax of two temporaries would hand back references to them.
        const std::pair<int, int> range =
            std::minmax(ReadUnitNumber(m_type, lowText, m_fs), ReadUnitNumber(m_type, highText, m_fs));
        // The same ordering applies to names: the draw covers the unit numbers from the smaller to
        // the larger, both included.
        ForEachCase([&, r = range.first, q = range.second](std::int32_t row) {
            m_v.SetAsVariant(row, UnitNumberToAngle(m_type, r + RandomBelow(q - r + 1)));
        });
        break;
    }
    case vtWeekOfYear:
    case vtDayOfYear: {
        const bool weeks = m_type == vtWeekOfYear;
        // Numbers below 1 become 1. Week 53 and day 366 are let through as typed; anything beyond
        // them falls back to 52 or 365.
        auto bound = [&](const QString &text) {
            std::int32_t n = std::max(StrToInt(text.trimmed()), 1);
            if (weeks && n > 53)
                n = 52;
            if (!weeks && n > 366)
                n = 365;
            return n;
        };
        const std::pair<std::int32_t, std::int32_t> range = std::minmax(bound(lowText), bound(highText));
        ForEachCase([&, r = range.first, q = range.second](std::int32_t row) {
            m_v.SetAsVariant(row, r + RandomBelow(q - r + 1));
        });
        break;
    }
    // No random values are defined for these types, so the cases keep what they hold.
    case vtLabel:
    case vtSubgroup:
    case vtUnknown:
        break;
    }
}

double TFiller::VonMisesMeanDegrees() const
{
    // Brings the typed mean to degrees whatever the variable's units: proportion 0.25 and
    // percentage 25 both give 90. Types without a branch of their own are read as degrees already.
    const QString &s = m_p.StartValue;
    switch (m_type) {
    case vtCircProport:
        return ReadNumber(s, m_fs) * 360;
    case vtCircPercent:
        return ReadNumber(s, m_fs) * 3.6;
    case vtTime:
        return ReadTimeAngle(s, m_fs);
    case vtDayOfWeek:
    case vtMonthOfYear:
    case vtCompass:
        return UnitNumberToAngle(m_type, ReadUnitNumber(m_type, s, m_fs));
    case vtWeekOfYear:
    case vtDayOfYear: {
        const bool weeks = m_type == vtWeekOfYear;
        // Read as a real number, so a mean week of "12.4" is accepted and rounded to 12 before the
        // conversion. The limits are those of the uniform fill.
        double n = std::max(ReadNumber(s, m_fs), 1.0);
        if (weeks && n > 53)
            n = 52;
        if (!weeks && n > 366)
            n = 365;
        const int whole = int(std::nearbyint(n));
        return weeks ? WeekToAngle(whole, 52) : DayOfYearToAngle(whole, 365);
    }
    case vtLunar: {
        const auto *lunar = dynamic_cast<const TVexLunar *>(&m_v);
        return DateToLunarAngle(lunar ? lunar->GetTimeZone() : 0, ReadDate(s, m_fs));
    }
    default:
        return ReadNumber(s, m_fs);
    }
}

void TFiller::FillVonMises()
{
    // The deviates are drawn in radians, so the mean is converted once here and the sum goes back
    // to degrees for each case.
    const double mu = VonMisesMeanDegrees() * RadiansPerDegree;
    const double kappa = ReadNumber(m_p.Increment, m_fs);
    // The pieces of the deviate generator once for the whole fill: the
    // same angles as drawing each through VonMisesRandom, without a
    // quadrature per value.
    const TVonMisesDeviateTable table(kappa);
    const TUniformGenerator uniform = UniformRandom;
    const auto *numeric = dynamic_cast<const TVexFloat *>(&m_v);
    // Drawn degrees are divided by this to reach the variable's own units; 1 leaves them
    // unchanged.
    const double scale = numeric && numeric->IsScaled() ? numeric->GetScaleFactor() : 1;
    const auto *lunar = dynamic_cast<const TVexLunar *>(&m_v);
    // The typed date serves twice: as the mean angle, and as the reference that tells which date a
    // drawn lunar angle stands for. It is read for lunar variables only, because for others the
    // text need not be a date and would raise an error.
    const double lunarRef = m_type == vtLunar ? ReadDate(m_p.StartValue, m_fs) : 0;
    // The deviate is added to the mean and the sum taken modulo a full circle: a mean of 350
    // degrees with a deviate of 20 gives 10.
    ForEachCase([&](std::int32_t row) {
        // Rounding can carry 2 pi - epsilon a hair past 360 degrees.
        const double theta = std::min(ModFloat(TwoPiRadians, table.Draw(uniform) + mu) * DegreesPerRadian, 360.0);
        switch (m_type) {
        case vtCircProport:
        case vtCircPercent:
            m_v.SetAsVariant(row, theta / scale);
            break;
        case vtWeekOfYear:
            m_v.SetAsVariant(row, AngleToWeek(theta, 52));
            break;
        case vtDayOfYear:
            m_v.SetAsVariant(row, AngleToDayOfYear(theta, 365));
            break;
        case vtLunar:
            m_v.SetAsVariant(row, LunarAngleToDate(lunar ? lunar->GetTimeZone() : 0, lunarRef, theta));
            break;
        default:
            m_v.SetAsVariant(row, theta);
            break;
        }
    });
}

void TFiller::FillDates()
{
    double d = ReadDate(m_p.StartValue, m_fs);
    // Remembered from the first date, since a month step may be clipped: once 31 Jan has become 28
    // Feb, the running date no longer tells that the 31st was wanted.
    const int startDay = SplitSerial(d).Day.day();
    switch (m_p.FillMode) {
    case fmDay:
    case fmWeekday:
    case fmWeek: {
        const double step = ReadNumber(m_p.Increment, m_fs);
        ForEachCase([&](std::int32_t row) {
            // The typed date is written as it stands, even if it is a Saturday in a weekday fill;
            // only the later dates are moved off weekends.
            m_v.SetAsVariant(row, d);
            if (m_p.FillMode == fmDay)
                d += step;
            else if (m_p.FillMode == fmWeek)
                d += 7 * step;
            else
                d = StepWeekday(d, step);
        });
        break;
    }
    case fmMonth:
    case fmYear: {
        // Months and years have no fixed length in days, so they step by whole numbers only,
        // whereas the day, week and weekday modes accept decimals.
        const int step = StrToInt(m_p.Increment.trimmed());
        ForEachCase([&](std::int32_t row) {
            m_v.SetAsVariant(row, d);
            d = m_p.FillMode == fmMonth ? StepMonths(d, step, startDay) : StepYears(d, step);
        });
        break;
    }
    default:
        break;
    }
}

// The status bar of the fill and the windows' refresh, also when the fill fails.
class TFillFrame
{
public:
    explicit TFillFrame(std::int64_t Total) : m_busy(StatusCtrls, QStringLiteral("Filling with data..."))
    {
        if (StatusCtrls)
            StatusCtrls->SetTotal(Total);
    }
    // The body runs before m_busy is destroyed, so progress is reset while the busy scope is still
    // in force. There may be no status bar at all, hence the null tests.
    ~TFillFrame()
    {
        if (StatusCtrls)
            StatusCtrls->ResetProgress();
    }
    TFillFrame(const TFillFrame &) = delete;
    TFillFrame &operator=(const TFillFrame &) = delete;

private:
    TStatusBusyScope m_busy;
};

} // namespace

void AddFillStepInt(std::int32_t &Counter, std::int32_t Step, const TFillDataParams &Params)
{
    if (Params.FillMode == fmIncrementing)
        Counter += Step;
}

void AddFillStepFloat(double &Counter, double Step, const TFillDataParams &Params)
{
    if (Params.FillMode == fmIncrementing)
        Counter += Step;
}

double WrapCircular(double Value, double Top)
{
    // Infinity minus Top is still infinity, so the loops below would never end.
    if (!std::isfinite(Value))
        return Value;
    // fmod keeps the sign, so a large negative value comes out between -Top and 0 and is lifted by
    // the second loop. Without this step a huge increment would take millions of subtractions per
    // case.
    if (std::fabs(Value) > MaxCyclesStepped * Top)
        Value = std::fmod(Value, Top);
    // The comparison is strict, so 360 stays 360 and does not become 0. With Top 360, 725 goes to
    // 365 and then 5, and -10 becomes 350.
    while (Value > Top)
        Value -= Top;
    while (Value < 0)
        Value += Top;
    return Value;
}

std::int32_t WrapUnitNumber(std::int64_t Value, std::int32_t Units)
{
    // 1..Units: the remainder taken toward minus infinity.
    std::int64_t r = (Value - 1) % Units;
    // The C++ remainder takes the sign of the dividend. For Value 0 and Units 7 it is -1, raised
    // to 6, and the result is 7: one step back from the first unit is the last.
    if (r < 0)
        r += Units;
    return std::int32_t(r + 1);
}

double StepWeekday(double Date, double Days)
{
    // Days counts calendar days, weekends included; only the landing day is corrected. Thursday
    // plus 3 lands on Sunday and moves to Monday, while Thursday plus 5 is simply Tuesday.
    double d = Date + Days;
    const int weekday = SplitSerial(d).Day.dayOfWeek();
    // Backward steps land on the Friday before a weekend: moving forward
    // from there would bring a Monday back again and again.
    if (Days < 0) {
        // Monday minus 1 is a Sunday, taken back two days to Friday.
        if (weekday == Qt::Saturday)
            d -= 1;
        else if (weekday == Qt::Sunday)
            d -= 2;
    } else {
        // A step of 0 also takes this branch, so a Saturday start moves to Monday and then stays
        // there.
        if (weekday == Qt::Saturday)
            d += 2;
        else if (weekday == Qt::Sunday)
            d += 1;
    }
    return d;
}

double StepMonths(double Date, int Months, int StartDay)
{
    const TSerialParts parts = SplitSerial(Date);
    // addMonths clips to the end of the month. From 28 Feb with StartDay 31 it gives 28 Mar, which
    // has room for more and is set to 31 Mar; the next step gives 30 Apr, already the last day,
    // and is left alone.
    QDate next = parts.Day.addMonths(Months);
    if (next.day() != StartDay && next.daysInMonth() > next.day())
        next.setDate(next.year(), next.month(), std::min(StartDay, next.daysInMonth()));
    return JoinSerial(next, parts.Fraction);
}

double StepYears(double Date, int Years)
{
    const TSerialParts parts = SplitSerial(Date);
    // No start day is restored here: 29 Feb plus one year is clipped to 28 Feb, and later steps go
    // on from the 28th.
    return JoinSerial(parts.Day.addYears(Years), parts.Fraction);
}

void FillVariable(TVex2Dat &DataSet, const TFillDataParams &Params, std::optional<quint32> Seed)
{
    // Declared before the frame and so destroyed after it: the windows are told to refresh once
    // the status bar has been reset, also when an exception leaves the function.
    struct TRefreshAtEnd
    {
        ~TRefreshAtEnd() { emit DataSetNotifier().WM_REFRESHDATA(); }
    } refresh;
    // The difference is taken in 64 bits and held at 0, so an empty range gives no negative total.
    TFillFrame frame(std::max<std::int64_t>(std::int64_t(Params.EndRow) - Params.StartRow, 0));
    TVexVariable *v = DataSet.GetVariable(Params.VarIndex);
    if (!v)
        throw EVexInvalidVarAccess(QStringLiteral("Variable %1 does not exist").arg(Params.VarIndex));
    // Tested before the start row and before seeding: an empty range raises no error for its rows,
    // reads no text and leaves the generator as it was.
    if (Params.EndRow < Params.StartRow)
        return;
    if (Params.StartRow < 1)
        throw EVexInvalidVarAccess(QStringLiteral("Case %1 does not exist").arg(Params.StartRow));
    // Only modes that draw numbers touch the seed, so other fills do not disturb a sequence in
    // progress.
    if (Params.FillMode == fmRandom || Params.FillMode == fmVonMisesRandom) {
        if (Seed)
            SetRandSeed(*Seed);
        else
            Randomize();
    }
    // The typed numbers, dates and names are converted before the first case is written, so a text
    // that fails to convert leaves the variable's values unchanged.
    TFiller(*v, Params).Run();
}
