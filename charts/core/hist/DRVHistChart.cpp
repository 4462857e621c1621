/*
 * Turns the chart's data into a frequency table, a frequency range and a labelled frequency axis,
 * and maps data angles to drawing angles. ComputeFrequencies fills the table and hands over to
 * ComputeFrequencyScale, which finds the range and the observation total; SetFrequencyAxis divides
 * by that total for percentages and so has to run after it. Under choArea the table holds square
 * roots of counts, so totals and labels square the values again.
 */
#include "hist/DRVHistChart.h"

#include "base/VexExceptions.h"
#include "interaction/MessageDialogs.h"
#include "values/AxisScale.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char NoDataBelow180Message[] =
    "The sample has no data less than 180\u00B0 and cannot be plotted with the \"Plot 0-180\u00B0\" option.";
constexpr char LogScaleMessage[] =
    "A negative or zero data value was found in variable \"%1\".\r\n\r\n"
    "These cannot be plotted on log scale graphs,so they will be ignored.";

// Indexed by TNPlaceType, so the order must follow the enumeration: nptLeft is 2 and gives 270.
constexpr double NPlacementAngles[NPlaceTypeCount] = {0, 90, 270, 180, 45, 315, 135, 225};

// Nearest integer, ties to even.
int RoundEven(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

double Entry(const TFreqTable &Table, std::size_t Row, std::size_t Column)
{
    // Anything outside the table reads as an empty class, so callers may scan a full circle of
    // classes over short or missing rows.
    if (Row >= Table.size() || Column >= Table[Row].size())
        return 0;
    return Table[Row][Column];
}

} // namespace

// Listed in the order of TNPlaceType, like the angles above.
const QStringList NPlacementNames = {
    QStringLiteral("Top"),       QStringLiteral("Right"),        QStringLiteral("Left"),
    QStringLiteral("Bottom"),    QStringLiteral("Top Right"),    QStringLiteral("Top Left"),
    QStringLiteral("Bottom Right"), QStringLiteral("Bottom Left"),
};

const QStringList MinorDivisionNames = {
    QStringLiteral("Basic \u2013 90\u00B0/E/6:00"),   QStringLiteral("Coarse - 45\u00B0/NE/3:00"),
    QStringLiteral("Medium - 22.5\u00B0/NNE/1:30"),   QStringLiteral("Medium fine - 15\u00B0/1:00"),
    QStringLiteral("Fine - 10\u00B0/1:00"),           QStringLiteral("No Grid"),
};

double NPlacementAngle(TNPlaceType P)
{
    return P < NPlaceTypeCount ? NPlacementAngles[P] : 0;
}

TDRVHistChart::TDRVHistChart(QObject *parent)
    : TDRVBaseHistChart(parent)
{
}

TDRVHistChart::~TDRVHistChart() = default;

void TDRVHistChart::SetHistType(THistType Value)
{
    FHistType = Value;
    Changed();
}

void TDRVHistChart::SetCircHistOpt(TCircHistOpt Value)
{
    // The table holds roots only under choArea, so it matches a changed option only after
    // ComputeFrequencies has run again.
    FCircHistOpt = Value;
    Changed();
}

void TDRVHistChart::SetNPlacement(TNPlaceType P)
{
    FNPlacement = P;
    if (P < NPlaceTypeCount)
        FZeroOffset = NPlacementAngles[P];
}

double TDRVHistChart::GetClassWidth() const
{
    // Symbol kinds count in one-degree classes; the stored class width stays as it is for the
    // other kinds.
    return InHistTypes(SymbolHistTypes, FHistType) ? 1 : ClassWidth();
}

double TDRVHistChart::ToScreenAngle(bool WithWidth, double X) const
{
    if (FClockwise)
        return ModFloat(360, X + FZeroOffset);
    // A class covers its width times the angle factor on the circle (twice the
    // width when only 0-180 is plotted); taking off the bare width would stand
    // every doubled shape one class width too far round.
    const double w = WithWidth ? GetClassWidth() * AngleFactor() : 0;
    // Anticlockwise angles are mirrored, which swaps the ends of a class. With no offset and a
    // width of 10, the class 30 to 40 covers 320 to 330 on the drawing, so its shape starts at 360
    // - 10 - 30 = 320.
    return 360 - w - ModFloat(360, X - FZeroOffset);
}

// ---------------------------------------------------------------- frequencies

void TDRVHistChart::ComputeFrequencies()
{
    // These kinds keep one case per column, angle above value, so there is nothing to count, and
    // the frequency range is left untouched too.
    if (InHistTypes(CircLinHistTypes, FHistType))
        return;
    SetGroupCount(NumGroups());
    const double w = GetClassWidth();
    const double offset = CentredClasses() ? w / 2 : 0;
    const bool both = InHistTypes(LinearHistTypes, FHistType) && FLinHistOpt == lhoDouble;
    const bool stacked = InHistTypes(StackedHistTypes, FHistType);
    // A stacked kind of a single subgroup stacks one row of every case (its
    // group indices would select none of them).
    if (stacked && GetGroupCount() > 1) {
        BuildFrequencyTable(GetGroupCount(), both, Axial(), w, FreqTable(), nullptr, XData(), GroupIndex(), -1,
                            offset, FExcludeZeros);
    } else if (stacked) {
        BuildFrequencyTable(1, both, Axial(), w, FreqTable(), nullptr, XData(), {}, -1, offset, FExcludeZeros);
    } else {
        if (!GroupIndex().empty() && DataGroupCount() != 0)
            BuildFrequencyTable(1, both, Axial(), w, FreqTable(), nullptr, XData(), GroupIndex(), DataGroupCount(),
                                offset, FExcludeZeros);
        else
            BuildFrequencyTable(1, both, Axial(), w, FreqTable(), nullptr, XData(), {}, -1, offset, FExcludeZeros);
        if (GetGroupCount() != 1)
            SetGroupCount(1);
    }
    // A radius that is the root of the count makes the wedge's area proportional to the count: 9
    // cases give radius 3. The roots replace the counts in place, so this must happen just once
    // per table built.
    if (FCircHistOpt == choArea) {
        for (auto &row : FreqTable())
            for (double &v : row)
                if (v > 0)
                    v = std::sqrt(v);
    }
    // The classes of one turn are scanned, 36 for a width of 10, even when a linear plot is
    // doubled.
    ComputeFrequencyScale(RoundEven(360 / w), stacked, false, FCircHistOpt == choArea);
}

void TDRVHistChart::ComputeFrequencyScale(int Classes, bool Stacked, bool CircLin, bool Area, bool Silent)
{
    const TFreqTable &table = FreqTable();
    // Starting values that any real entry replaces; if no class is scanned the range stays
    // inverted, with the minimum above the maximum.
    FFreqTabMax = -1e307;
    FFreqTabMin = 1e307;
    if (CircLin) {
        double sum = 0;
        for (int i = 0; i < Classes; ++i) {
            const double angle = Entry(table, 0, std::size_t(i));
            if (FLinHistOpt == lhoHalf && angle > 180)
                continue;
            const double v = Entry(table, 1, std::size_t(i));
            sum += v;
            FFreqTabMin = std::min(FFreqTabMin, v);
            FFreqTabMax = std::max(FFreqTabMax, v);
        }
        FFreqDataYMax = sum;
        if (FLinHistOpt == lhoHalf && sum == 0 && !Silent)
            ShowErrorMessage(QString::fromUtf8(NoDataBelow180Message), 0, true);
    } else {
        FFreqDataYMax = 0;
        for (int c = 0; c < Classes; ++c) {
            // Keeps the classes of the first half circle: of 36 classes, 17 / 35 = 0.49 stays and
            // 18 / 35 = 0.51 is skipped. The test on Classes avoids a division by zero.
            if (FLinHistOpt == lhoHalf && Classes > 1 && double(c) / (Classes - 1) > 0.5)
                continue;
            double total = 0;
            for (std::size_t g = 0; g < table.size(); ++g) {
                const double v = Entry(table, g, std::size_t(c));
                // Roots must be squared before they are added: groups of 9 and 16 cases are held
                // as 3 and 4 and add up to 25.
                total += Area ? v * v : v;
                if (!Stacked) {
                    FFreqTabMax = std::max(FFreqTabMax, v);
                    FFreqTabMin = std::min(FFreqTabMin, v);
                }
            }
            // A stack is as high as its whole class, so its range comes from class totals and not
            // from single groups.
            if (Stacked) {
                FFreqTabMax = std::max(FFreqTabMax, total);
                FFreqTabMin = std::min(FFreqTabMin, total);
            }
            FFreqDataYMax += total;
        }
        // Back from counts to radii, so a total of 25 gives 5. The clamp at 0 keeps the negative
        // starting maximum of an empty scan from becoming NaN.
        if (Stacked && Area) {
            FFreqTabMin = std::sqrt(std::max(0.0, FFreqTabMin));
            FFreqTabMax = std::sqrt(std::max(0.0, FFreqTabMax));
        }
    }
    // Each axial case was counted at both ends of its axis.
    if (Axial())
        FFreqDataYMax /= 2;
}

// ---------------------------------------------------------------- frequency axis

void TDRVHistChart::SetFrequencyAxis(bool Manual, double Max, double Min)
{
    const FormatSettings &fs = Formats();
    const bool area = FCircHistOpt == choArea;
    double yMax = Max;
    double yMin = Min;
    // Records the scale really used, which can differ from the LogY setting after the fallback
    // below.
    FDrawLogY = LogY();
    if (FDrawLogY && yMin < 0) {
        // While building or editing the user is told and the operation ends;
        // a drawing (every paint) shows nothing and falls back to the linear scale.
        if (!FDrawing)
            ShowErrorMessage(QString::fromLatin1(LogScaleMessage).arg(YAxisTitle()), 0, true);
        FDrawLogY = false;
    }
    QStringList labels;
    if (FDrawLogY) {
        if (yMin > 0)
            yMin = 0;
        // A largest class of 1 (or none) would give a maximum of 10^0 = 1, whose
        // logarithm every frequency is divided by: the scale spans at least a decade.
        const double power = yMax > 0 ? std::nearbyint(std::log10(yMax) + 0.499999) : 1;
        // Adding 0.499999 before rounding acts as a ceiling that spares exact powers: a largest
        // class of 20 gives 100, while 10 stays 10.
        yMax = std::pow(10.0, std::max(1.0, power));
        // Counts the labelled lines, not the gaps: a maximum of 100 has three, at 1, 10 and 100.
        const int divisions = RoundEven(std::log10(yMax)) + 1;
        SetYMin(yMin);
        SetYMax(yMax);
        SetYDivisions(divisions);
        for (int k = 1; k <= divisions; ++k) {
            double v = std::pow(10.0, k - 1) + yMin;
            if (area)
                v *= v;
            labels.append(FormatFloatDigits(YDecimals(), v, fs));
        }
        SetYLabels(labels);
        return;
    }

    const double D = FFreqDataYMax;
    double step = 0;
    int divisions = YDivisions();
    if (Manual) {
        if (yMin > 0) {
            yMin = 0;
        } else if (yMin < 0) {
            // Rounds a negative minimum down to a multiple of 1, 5 or 50, by its size: -12.3
            // becomes -13, -42 becomes -45 and -120 becomes -150.
            const double s = yMin < -100 ? 50 : (yMin >= -15 ? 1 : 5);
            yMin = s * std::trunc(yMin / s - 0.999);
        }
        // Two lines are the least that leave a gap to divide by.
        divisions = std::max(2, divisions);
        step = (yMax - yMin) / (divisions - 1);
    } else {
        if (yMin > 0)
            yMin = 0;
        double start = 0;
        double end = 0;
        try {
            if (PercentScale() && D > 0) {
                // The interval is chosen on fractions of the total and then scaled back. Area
                // radii are roots, so their unit is the root of the total.
                const double scale = area ? std::sqrt(D) : D;
                DRVInterval(3, 6, yMin / scale, yMax / scale, start, step, end);
                yMax = RoundToDecimals(4, end * scale);
                step *= scale;
                start *= scale;
            } else {
                DRVInterval(3, 6, yMin, yMax, start, step, end);
                yMax = RoundToDecimals(4, end);
            }
        } catch (const EVexError &) {
            // No finite range (an empty table): a plain unit scale.
            start = 0;
            step = 1;
            yMax = 1;
        }
        yMin = RoundToDecimals(4, start);
        // A range of 0 to 20 in steps of 5 has five lines. Otherwise the given number of lines is
        // kept and the step is fitted to the range.
        if (YAutoDivisions() || divisions < 2) {
            step = RoundToDecimals(4, step);
            divisions = step > 0 ? RoundEven((yMax - yMin) / step) + 1 : 2;
        } else {
            step = (yMax - yMin) / (divisions - 1);
        }
        // An area rose's radii are square roots of counts: rings a whole step
        // apart stand at whole counts (1, 4, 9), not at 0.0625 or 6.25; the
        // number of rings follows from the step.
        if (area && !(PercentScale() && D > 0)) {
            // The 1e-9 keeps rounding noise from pushing a whole step up to the next one.
            const double whole = std::max(1.0, std::ceil(step - 1e-9));
            if (whole != step) {
                step = whole;
                // The maximum grows to a whole number of steps: 0 to 2.5 in steps of 0.5 becomes 0
                // to 3 in steps of 1, labelled 0, 1, 4 and 9.
                yMax = yMin + step * std::max(1.0, std::ceil((yMax - yMin) / step - 1e-9));
                divisions = RoundEven((yMax - yMin) / step) + 1;
            }
        }
    }
    SetYMin(yMin);
    SetYMax(yMax);
    SetYDivisions(divisions);
    for (int k = 1; k <= divisions; ++k) {
        double v = (k - 1) * step + yMin;
        if (area)
            v *= v;
        // With 36 cases, an area ring at radius 3 stands for 9 of them and reads 25%.
        if (PercentScale() && D > 0) {
            double p = v / D;
            // Rounding the fraction to four decimals clears noise from the automatic steps; a
            // manual scale keeps its exact fractions.
            if (!Manual)
                p = RoundToDecimals(4, p);
            labels.append(FormatFloatDigits(YDecimals(), p * 100, fs) + QLatin1Char('%'));
        } else {
            labels.append(FormatFloatDigits(YDecimals(), v, fs));
        }
    }
    SetYLabels(labels);
}
