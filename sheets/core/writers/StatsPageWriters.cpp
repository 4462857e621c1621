/*
 * Writes the pages of basic and second-order circular statistics. A page builds a list of rows
 * from the options; WriteColumns writes the labels down column 1 and then runs the same list once
 * per result, putting result i into column i + 1. The row callbacks write through TResultsOutput,
 * whose flags gather on the way, so the footnotes come last. Both entry points open a
 * TResultsWriteBracket first and return early on an empty list, which is what allows the code
 * after that to read item 1.
 */
#include "writers/StatsPageWriters.h"

#include "writers/ResultsOutput.h"

#include "base/MissingMarkers.h"
#include "cycles/CompassPoints.h"
#include "cycles/LunarPhase.h"
#include "cycles/TimeZoneList.h"
#include "dataset/VexDataSet.h"
#include "grid/SheetModel.h"
#include "interaction/StatusCtrls.h"
#include "lists/ResultSettings.h"
#include "options/AnalysisOptions.h"
#include "values/CircularUnits.h"
#include "values/NumberRoutines.h"
#include "values/NumberText.h"
#include "variables/TimeZoneCarrier.h"
#include "variables/VexCircular.h"
#include "variables/VexFloat.h"
#include "variables/VexYearNumbers.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kIdleEvery = 25;
// Year lengths for variables that do not carry their own, and for a grand mean, which is taken
// over several means and has no year of its own.
constexpr int kWeeksOfGrandMean = 52;
constexpr int kDaysOfGrandMean = 365;

// One row of a page whose label stands in column 1 and whose values stand in
// the result columns. A page is a list of these, made once from the options:
// the labels and every result's values are written from the same list, so a
// value can only be written beside its own label. Rows without a Value stay
// empty in the result columns (headings, empty rows).
template <class TItem> struct TPageRow
{
    // An empty label writes nothing into column 1 and is not measured, but its row still takes up
    // its place.
    QString Label;
    TFontStyles LabelStyle = 0;
    // Writes into the current output row and must not move it, because WriteValues steps down
    // exactly one row per entry; a callback that started a new line would shift the values below
    // it away from their labels.
    std::function<void(TResultsOutput &, int Column, const TItem &)> Value;
};

// The ordered rows of one table. Labels and values both advance one row per entry, so entry n,
// counted from 0, lies n rows below the start in either pass.
template <class TItem> class TPageRows
{
public:
    using TValue = std::function<void(TResultsOutput &, int, const TItem &)>;

    void Add(const QString &Label, TValue Value = {}, TFontStyles Style = 0)
    {
        m_rows.push_back(TPageRow<TItem>{Label, Style, std::move(Value)});
    }
    void AddEmpty() { Add(QString()); }
    // The rows written so far stay in view while the page scrolls.
    void FreezeHere() { m_frozen = int(m_rows.size()); }
    // Zero when FreezeHere was not called; WriteColumns then leaves the frozen rows of the sheet
    // as they are.
    int Frozen() const { return m_frozen; }
    int Size() const { return int(m_rows.size()); }

    // Writes the labels into column 1 from the output row, keeping the widest.
    void WriteLabels(TResultsOutput &Output) const
    {
        for (const auto &row : m_rows) {
            if (!row.Label.isEmpty()) {
                Output.WriteText(1, row.Label, false, row.LabelStyle);
                // Measured before NextRow, while the output row is still the row of this label.
                Output.NoteLabelWidth(Output.Row());
            }
            Output.NextRow(1);
        }
    }

    // Writes one result's values into Column from row First, one per row.
    void WriteValues(TResultsOutput &Output, int First, int Column, const TItem &Item) const
    {
        // Goes back to the first label row, so that each result fills its own column from the top.
        // These rows exist already, since WriteLabels has moved past them.
        Output.Host().SetOutputRow(First);
        for (const auto &row : m_rows) {
            // Headings and empty rows have no callback, and calling an empty std::function would
            // throw.
            if (row.Value)
                row.Value(Output, Column, Item);
            Output.NextRow(1);
        }
    }

private:
    std::vector<TPageRow<TItem>> m_rows;
    int m_frozen = 0;
};

// The markers are stored exactly; comparing them exactly is deliberate.
bool IsMarker(double value)
{
    return value == NotComputedValue || value == GroupedInvalidValue;
}

bool IsCalendarType(TVexVarType type)
{
    // Relies on the order of TVexVarType: whatever lies between vtDayOfWeek and vtCompass counts
    // as a calendar type. A type inserted there would be given group rows as well.
    return (type >= vtDayOfWeek && type <= vtCompass) || type == vtLunar;
}

// One calendar sample is enough to give the whole page its group rows; samples of other types
// leave them empty, because CalendarGroup returns no text for them.
bool HasCalendarType(const TStatsList &List)
{
    for (std::int32_t i = 1; i <= List.Count(); ++i) {
        if (IsCalendarType(List.GetItem(i).GetVarType()))
            return true;
    }
    return false;
}

// The day name of a weekday numbered from Monday = 1.
QString DayNameMon(const FormatSettings &fs, int day)
{
    if (day < 1 || day > 7)
        return {};
    // Turns Monday = 1 into the numbering LongDayName is called with, where Sunday comes first:
    // Monday 1 becomes 2, Saturday 6 becomes 7, and Sunday 7 becomes 7 % 7 + 1 = 1.
    return fs.LongDayName(day % 7 + 1);
}

// The calendar group of a direction: the weekday, month, week, day of the
// year, compass point or moon phase it falls in; empty for other types and
// for the markers. Weeks and Days are the lengths of the variable's year.
QString CalendarGroup(const FormatSettings &fs, TVexVarType type, double angle, int weeks, int days)
{
    // The range test is written as a negation so that a NaN, for which both comparisons are false,
    // is turned away too.
    if (IsMarker(angle) || !(angle >= 0 && angle <= 360))
        return {};
    switch (type) {
    case vtDayOfWeek:
        return DayNameMon(fs, AngleToDayOfWeek(angle));
    case vtMonthOfYear: {
        const int month = AngleToMonth(angle);
        return month >= 1 && month <= 12 ? fs.LongMonthName(month) : QString();
    }
    case vtWeekOfYear:
        return QString::number(AngleToWeek(angle, weeks));
    case vtDayOfYear:
        return QString::number(AngleToDayOfYear(angle, days));
    case vtCompass:
        // The compass and moon-phase objects may be absent; the group is then empty and the
        // callers write no cell.
        return CompassObj() ? CompassObj()->AngleToAbbrev(angle) : QString();
    case vtLunar:
        return LunarPhaseObj() ? LunarPhaseObj()->GetPhaseLabel(angle) : QString();
    default:
        return {};
    }
}

int WeeksOf(const TVexVariable *variable)
{
    // A dynamic_cast of a null pointer gives null, so a sample without a variable gets the default
    // length just as a variable of another type does. DaysOf works the same way.
    const auto *weeks = dynamic_cast<const TVexWOY *>(variable);
    return weeks ? weeks->GetWeeksInYear() : kWeeksOfGrandMean;
}

int DaysOf(const TVexVariable *variable)
{
    const auto *days = dynamic_cast<const TVexDOY *>(variable);
    return days ? days->GetDaysInYear() : kDaysOfGrandMean;
}

void WriteRightText(TResultsOutput &Output, int Column, const QString &Text, TFontStyles Style = 0)
{
    Output.WriteText(Column, Text, false, Style, resRight);
}

void IdleStep(int index)
{
    // Calls Idle at results 25, 50, 75 and so on, so that a long list does not pay for it at every
    // column.
    if (index % kIdleEvery == 0 && StatusCtrls)
        StatusCtrls->Idle();
}

// ---- Basic statistics page -------------------------------------------------

using TBasicRows = TPageRows<TVexBasicStats>;

// Strike-out for the standard error and the intervals of a sample whose
// concentration is too small for them.
TFontStyles LowConcentrationStyle(const TStatOptions &Options, const TVexBasicStats &S)
{
    // Either option is enough, and the standard error row and the interval rows all ask here, so
    // within one sample they are struck out together or not at all.
    return S.KappaTooSmall() && (Options.StdErr || Options.ConfInt) ? fsStrikeOut : 0;
}

void WriteMisfitWarnings(TResultsOutput &Output, const TStatsList &List)
{
    const FormatSettings &fs = Output.Format();
    // The misfit is the whole variable's: its samples (subgroups) share it,
    // and the warning is written once, naming the variable.
    std::vector<const TVexCircular *> warned;
    for (std::int32_t i = 1; i <= List.Count(); ++i) {
        const TVexBasicStats &s = List.GetItem(i);
        const TVexVarType type = s.GetVarType();
        // Other types are passed over before the variable is looked at, so a misfit is reported
        // only for the types named here.
        if (!((type >= vtAngles && type <= vtTime) || type == vtLunar))
            continue;
        const auto *variable = dynamic_cast<const TVexCircular *>(s.Variable());
        // The order of the tests matters: the pointer is checked before it is used, and a variable
        // that already has its warning is not examined again for its next subgroup.
        if (!variable || std::find(warned.begin(), warned.end(), variable) != warned.end()
            || !variable->HasGroupWidthMisfit(-1))
            continue;
        warned.push_back(variable);
        const double estimate = variable->EstimateGroupWidth();
        // An estimate of 0 means the data look continuous: a width of 0 is no suggestion.
        const QString text =
            estimate == 0
                ? QStringLiteral("Confirm data grouping\r\n\r\nThe data in variable \"%1\" appear to be "
                                 "continuous, not grouped.")
                      .arg(variable->GetName())
                : QStringLiteral("Confirm data grouping\r\n\r\nThe data in variable \"%1\" do not appear to "
                                 "fit the requested group width of %2. A value of %3 seems to be a better fit.")
                      .arg(variable->GetName(), FormatGeneral(variable->GetGroupWidth(), fs),
                           FormatGeneral(estimate, fs));
        Output.WriteText(1, text, true);
    }
    // Written with or without warnings, so there is a gap above the table either way.
    Output.NextRow(1);
}

// Decides which rows exist for the whole page. Calendar and Lunar speak for the page and not for a
// single sample, so a callback may find that its row does not apply to its own sample and then
// leaves the cell empty.
void AddDescriptiveRows(TBasicRows &Rows, const TStatOptions &Options, const TStatsList &List,
                        bool Calendar, bool Lunar)
{
    Rows.Add(QStringLiteral("Variable"), [](TResultsOutput &O, int C, const TVexBasicStats &S) {
        O.WriteText(C, S.SampleName(), false, fsBold);
    });
    // The first sample decides for the page whether there is a subgroup row, so the list must not
    // be empty here.
    if (List.GetItem(1).GroupVariable()) {
        Rows.Add(QStringLiteral("Subgroup"), [](TResultsOutput &O, int C, const TVexBasicStats &S) {
            O.WriteText(C, S.GroupLabel(), false, fsBold);
        });
    }
    // Freezes the one or two naming rows, so that the sample names stay visible above the
    // statistics.
    Rows.FreezeHere();
    Rows.Add(QStringLiteral("Data Type"), [](TResultsOutput &O, int C, const TVexBasicStats &S) {
        O.WriteText(C, S.Variable() ? S.Variable()->GetTypeName() : QString(), false);
    });
    if (Lunar) {
        Rows.Add(QStringLiteral("Time zone (hours from UTC)"),
                 [](TResultsOutput &O, int C, const TVexBasicStats &S) {
                     const auto *carrier = dynamic_cast<const TTimeZoneCarrier *>(S.Variable());
                     // A page can mix moon-phase samples with others; only a lunar sample whose
                     // variable carries a time zone gets an entry.
                     if (S.GetVarType() != vtLunar || !carrier)
                         return;
                     WriteRightText(O, C, ZoneHoursText(carrier->GetTimeZone(), O.Format()));
                 });
    }
    Rows.Add(QStringLiteral("Number of Observations"),
             [](TResultsOutput &O, int C, const TVexBasicStats &S) {
                 O.WriteInteger(C, S.GetCount(), false);
             });
    Rows.Add(QStringLiteral("Data Grouped?"),
             [](TResultsOutput &O, int C, const TVexBasicStats &S) {
                 WriteRightText(O, C, S.IsGrouped() ? QStringLiteral("Yes") : QStringLiteral("No"));
             });
    Rows.Add(QStringLiteral("Group Width (& Number of Groups)"), [](TResultsOutput &O, int C,
                                                                    const TVexBasicStats &S) {
        // The cell stays empty for ungrouped data, which has no width to show.
        if (!S.IsGrouped())
            return;
        const TVexCircular &var = S.SampleVar();
        // A width of 30 with 12 groups gives 30 at the result decimals, the degree sign and then
        // (12).
        WriteRightText(O, C,
                       FormatResultValue(ResultDecimals(), false, var.GetGroupWidth(), O.Format()) +
                           kDegreeSign + QStringLiteral(" (") +
                           QString::number(var.GetNumberOfGroups()) + QLatin1Char(')'));
    });

    // Rows is held by reference because this helper runs only inside the function. The callback it
    // stores lives on in the list, so that one copies the member pointer and keeps no reference to
    // anything local.
    const auto groupRow = [&Rows](const QString &Label, double (TVexBasicStats::*Angle)() const) {
        Rows.Add(Label, [Angle](TResultsOutput &O, int C, const TVexBasicStats &S) {
            const QString group = CalendarGroup(O.Format(), S.GetVarType(), (S.*Angle)(),
                                                WeeksOf(S.Variable()), DaysOf(S.Variable()));
            if (!group.isEmpty())
                WriteRightText(O, C, group);
        });
    };
    if (Options.MeanAng) {
        Rows.Add(QStringLiteral("Mean Vector (µ)"),
                 [](TResultsOutput &O, int C, const TVexBasicStats &S) {
                     // The sample's own type makes the mean appear in the unit of the variable,
                     // for example as a clock time with the degrees in brackets.
                     O.WriteValue(C, S.GetVarType(), false, 0, S.MeanAngle());
                 });
        if (Calendar)
            groupRow(QStringLiteral("Mean Group"), &TVexBasicStats::MeanAngle);
    }
    if (Options.LenVect) {
        Rows.Add(QStringLiteral("Length of Mean Vector (r)"),
                 [](TResultsOutput &O, int C, const TVexBasicStats &S) {
                     // A length is not a direction; vtUnknown gives the plain number, where the
                     // sample's type could add a degree sign.
                     O.WriteValue(C, vtUnknown, false, 0, S.R());
                 });
    }
    if (Options.MedianAng) {
        Rows.Add(QStringLiteral("Median"), [](TResultsOutput &O, int C, const TVexBasicStats &S) {
            O.WriteValue(C, S.GetVarType(), false, 0, S.MedianAngle());
        });
        if (Calendar)
            groupRow(QStringLiteral("Median Group"), &TVexBasicStats::MedianAngle);
    }
    if (Options.Conc) {
        Rows.Add(QStringLiteral("Concentration"),
                 [](TResultsOutput &O, int C, const TVexBasicStats &S) {
                     O.WriteValue(C, vtUnknown, false, 0, S.Kappa());
                 });
    }
    if (Options.Variance) {
        Rows.Add(QStringLiteral("Circular Variance"),
                 [](TResultsOutput &O, int C, const TVexBasicStats &S) {
                     O.WriteValue(C, vtUnknown, false, 0, S.CircVariance());
                 });
    }
    if (Options.StdDev) {
        Rows.Add(QStringLiteral("Circular Standard Deviation"),
                 [](TResultsOutput &O, int C, const TVexBasicStats &S) {
                     O.WriteValue(C, S.GetVarType(), false, 0, S.CircStdDev());
                 });
    }
    if (Options.StdErr) {
        // The callback keeps its own copy of Options, so the stored row does not depend on how
        // long the caller's object lives.
        Rows.Add(QStringLiteral("Standard Error of Mean"),
                 [Options](TResultsOutput &O, int C, const TVexBasicStats &S) {
                     const TFontStyles style = LowConcentrationStyle(Options, S);
                     // The style only draws the line through the value; it is this flag that
                     // brings the low-concentration warning to the foot of the page.
                     if (style)
                         O.Flags().StruckOut = true;
                     O.WriteValue(C, S.GetVarType(), false, style, S.StdError());
                 });
    }
    if (Options.ConfInt) {
        // The limits are the mean less and plus the half-width, reduced onto
        // the circle with their decimals kept; without a standard error there
        // are none.
        const auto limit = [Options](bool NinetyNine, double Sign) {
            // Makes one callback per limit: Sign -1 gives the lower and +1 the upper one, and
            // NinetyNine selects the half-width. All three settings are copied, because the
            // callback runs long after this function has returned.
            return [Options, NinetyNine, Sign](TResultsOutput &O, int C, const TVexBasicStats &S) {
                const TFontStyles style = LowConcentrationStyle(Options, S);
                if (style)
                    O.Flags().StruckOut = true;
                if (S.StdError() == NotComputedValue) {
                    O.WriteValue(C, S.GetVarType(), false, 0, NotComputedValue);
                    return;
                }
                const double half = NinetyNine ? S.ConfInt99() : S.ConfInt95();
                // The reduction is needed near the zero point: a mean of 350 with a half-width of
                // 20 has its upper limit at 370, which is written as 10, and a mean of 10 has its
                // lower limit at -10, written as 350.
                O.WriteValue(C, S.GetVarType(), false, style,
                             ModFloat(360, S.MeanAngle() + Sign * half));
            };
        };
        Rows.Add(QStringLiteral("95% Confidence Interval (-/+) for µ"), limit(false, -1));
        // The upper limit has no label of its own; the (-/+) in the label above covers both rows.
        Rows.Add(QString(), limit(false, 1));
        Rows.Add(QStringLiteral("99% Confidence Interval (-/+) for µ"), limit(true, -1));
        Rows.Add(QString(), limit(true, 1));
    }
    Rows.AddEmpty();
}

void AddWeightedRows(TBasicRows &Rows, const TStatOptions &Options)
{
    Rows.Add(QStringLiteral("Weighted Statistics"), {}, fsBold);
    const auto value = [](TVexVarType Type, double (TVexBasicStats::*Field)() const) {
        return [Type, Field](TResultsOutput &O, int C, const TVexBasicStats &S) {
            // Type acts as a switch here: vtUnknown is passed on, while any other value only means
            // that the sample's own type is to be used.
            O.WriteValue(C, Type == vtUnknown ? vtUnknown : S.GetVarType(), false, 0, (S.*Field)());
        };
    };
    // The sample's own type for the direction; statistics for the rest.
    Rows.Add(QStringLiteral("Weighted Mean Vector (WMV)"),
             value(vtAngles, &TVexBasicStats::WeightedMeanAngle));
    Rows.Add(QStringLiteral("Length of WMV (in variable units)"),
             value(vtUnknown, &TVexBasicStats::WeightedR));
    Rows.Add(QStringLiteral("Length of WMV (r, scaled 0-1)"),
             value(vtUnknown, &TVexBasicStats::WeightedRScaled));
    Rows.Add(QStringLiteral("WMV Standard Deviation Ellipse, X"),
             value(vtUnknown, &TVexBasicStats::EllipseX));
    Rows.Add(QStringLiteral("WMV Standard Deviation Ellipse, Y"),
             value(vtUnknown, &TVexBasicStats::EllipseY));
    // The weighting variable's rows stay empty for a sample without one.
    const auto paired = [](auto Write) {
        // Wraps another callback behind a test for a weighting variable. The row exists for every
        // sample, so the test has to be made for each one as its column is written.
        return [Write](TResultsOutput &O, int C, const TVexBasicStats &S) {
            if (S.Weights())
                Write(O, C, S);
        };
    };
    Rows.Add(QStringLiteral("Weighting Variable"),
             paired([](TResultsOutput &O, int C, const TVexBasicStats &S) {
                 // Weights() can be dereferenced without a test because paired has already made
                 // sure that it is not null.
                 O.WriteText(C, S.Weights()->GetName(), false);
             }));
    Rows.Add(QStringLiteral("Weighting Variable Mean"),
             paired(value(vtUnknown, &TVexBasicStats::WeightMean)));
    Rows.Add(QStringLiteral("Weighting Variable Standard Deviation"),
             paired(value(vtUnknown, &TVexBasicStats::WeightStdDev)));
    Rows.Add(QStringLiteral("Weighting Variable Maximum"),
             paired(value(vtUnknown, &TVexBasicStats::WeightMax)));
    if (Options.Hotellings) {
        Rows.Add(QStringLiteral("Hotelling's Test (F)"),
                 paired(value(vtUnknown, &TVexBasicStats::HotellingF)));
        Rows.Add(QStringLiteral("Hotelling's Test (p)"),
                 paired([](TResultsOutput &O, int C, const TVexBasicStats &S) {
                     // Written out instead of using the value helper, which would replace vtLinear
                     // with the sample's type and turn the probability into an angle or a date.
                     O.WriteValue(C, vtLinear, false, 0, S.HotellingP());
                 }));
    }
    if (Options.Moores) {
        Rows.Add(QStringLiteral("Moore's Modified Rayleigh Test (R*)"),
                 paired(value(vtUnknown, &TVexBasicStats::MooreR)));
        Rows.Add(QStringLiteral("Moore's Modified Rayleigh Test (p)"),
                 paired([](TResultsOutput &O, int C, const TVexBasicStats &S) {
                     // This p arrives as finished text, so it is only aligned; neither the result
                     // decimals nor the marker handling of WriteValue touch it.
                     WriteRightText(O, C, S.MoorePText());
                 }));
    }
    Rows.AddEmpty();
}

// First only supplies the distribution name for the labels of two tests. A label stands for all
// columns, so the name in it comes from the first sample; the values are still read from each
// sample.
void AddTestRows(TBasicRows &Rows, const TStatOptions &Options, const TVexBasicStats &First,
                 const FormatSettings &fs)
{
    Rows.Add(QStringLiteral("One Sample Tests"), {}, fsBold);
    // These three helpers turn a getter into a row callback: statistic writes a plain number,
    // probability uses vtLinear so that a zero is shown as a less-than text, and pText is for
    // results that are text already.
    const auto statistic = [](double (TVexBasicStats::*Field)() const) {
        return [Field](TResultsOutput &O, int C, const TVexBasicStats &S) {
            O.WriteValue(C, vtUnknown, false, 0, (S.*Field)());
        };
    };
    const auto probability = [](double (TVexBasicStats::*Field)() const) {
        return [Field](TResultsOutput &O, int C, const TVexBasicStats &S) {
            O.WriteValue(C, vtLinear, false, 0, (S.*Field)());
        };
    };
    const auto pText = [](const QString &(TVexBasicStats::*Field)() const) {
        return [Field](TResultsOutput &O, int C, const TVexBasicStats &S) {
            WriteRightText(O, C, (S.*Field)());
        };
    };
    if (Options.Rayl) {
        Rows.Add(QStringLiteral("Rayleigh Test (Z)"), statistic(&TVexBasicStats::RayleighZ));
        Rows.Add(QStringLiteral("Rayleigh Test (p)"), probability(&TVexBasicStats::RayleighP));
    }
    if (Options.RaoSpace) {
        Rows.Add(QStringLiteral("Rao's Spacing Test (U)"), statistic(&TVexBasicStats::RaoU));
        Rows.Add(QStringLiteral("Rao's Spacing Test (p)"), pText(&TVexBasicStats::RaoPText));
    }
    if (Options.WatsonsU2) {
        Rows.Add(QStringLiteral("Watson's U² Test (%1, U²)").arg(First.GetDistName()),
                 statistic(&TVexBasicStats::WatsonU2));
        Rows.Add(QStringLiteral("Watson's U² Test (p)"), pText(&TVexBasicStats::WatsonPText));
    }
    if (Options.Kuipers) {
        Rows.Add(QStringLiteral("Kuiper's Test (%1, V)").arg(First.GetDistName()),
                 statistic(&TVexBasicStats::KuiperV));
        Rows.Add(QStringLiteral("Kuiper's Test (p)"), pText(&TVexBasicStats::KuiperPText));
    }
    if (Options.ChiSq) {
        Rows.Add(QStringLiteral("Chi-Squared Test (Uniform, X²)"),
                 statistic(&TVexBasicStats::ChiSquare));
        Rows.Add(QStringLiteral("Chi-Squared Test (p)"), probability(&TVexBasicStats::ChiSquareP));
    }
    if (Options.VTest) {
        // The expected mean is an option shared by all samples, so it stands in the label and not
        // in each column.
        Rows.Add(
            QStringLiteral("V Test (V; expected mean %1°)").arg(FormatGeneral(Options.ExpMean, fs)),
            statistic(&TVexBasicStats::VTestV));
        Rows.Add(QStringLiteral("V Test (u)"), statistic(&TVexBasicStats::VTestU));
        Rows.Add(QStringLiteral("V Test (p)"), probability(&TVexBasicStats::VTestP));
    }
}

// Label in column 1 and value in column 2 on the same row, then a new line.
void WriteLabelled(TResultsOutput &Output, const QString &Label,
                   const std::function<void()> &Value = {})
{
    if (!Label.isEmpty()) {
        Output.WriteText(1, Label, false);
        Output.NoteLabelWidth(Output.Row());
    }
    // Value runs before this function returns, so the lambdas of the callers may refer to their
    // local variables, unlike the callbacks kept in a TPageRows list.
    if (Value)
        Value();
    Output.NextRow(1);
}

void WriteSecondOrderBlock(TResultsOutput &Output, const TStatOptions &Options, TStatsList &List,
                           bool Calendar)
{
    // Has to come before SecondOrder() is read, and it changes the list, which is why List is not
    // const here or in WriteBasicStats.
    List.ComputeSecondOrder();
    const TVex2ndStats *second = List.SecondOrder();
    // Without a second-order result nothing is written, not even the heading.
    if (!second)
        return;
    // The grand mean and its limits are shown in the type of the first sample, which then speaks
    // for the whole list.
    const TVexVarType type = List.GetItem(1).GetVarType();
    Output.WriteText(1, QStringLiteral("Second Order Statistics"), false, fsBold);
    Output.NoteLabelWidth(Output.Row());
    Output.NextRow(1);
    WriteLabelled(Output, QStringLiteral("Grand Mean Vector (GM)"),
                  [&] { Output.WriteValue(2, type, false, 0, second->MeanAngle()); });
    if (Calendar) {
        WriteLabelled(Output, QStringLiteral("Grand Mean Group"), [&] {
            // The grand mean belongs to no single variable, so the week and day groups are taken
            // from years of 52 weeks and 365 days.
            const QString group = CalendarGroup(Output.Format(), type, second->MeanAngle(),
                                                kWeeksOfGrandMean, kDaysOfGrandMean);
            if (!group.isEmpty())
                WriteRightText(Output, 2, group);
        });
    }
    WriteLabelled(Output, QStringLiteral("Length of Grand Mean Vector (r)"),
                  [&] { Output.WriteValue(2, vtUnknown, false, 0, second->R()); });
    WriteLabelled(Output, QStringLiteral("Number of Means"),
                  [&] { Output.WriteInteger(2, second->N(), false); });
    if (Options.ConfInt) {
        WriteLabelled(Output, QStringLiteral("95% Confidence Interval (-/+) for GM"),
                      [&] { Output.WriteValue(2, type, false, 0, second->ConfLow95()); });
        WriteLabelled(Output, QString(),
                      [&] { Output.WriteValue(2, type, false, 0, second->ConfHigh95()); });
        WriteLabelled(Output, QStringLiteral("99% Confidence Interval (-/+) for GM"),
                      [&] { Output.WriteValue(2, type, false, 0, second->ConfLow99()); });
        WriteLabelled(Output, QString(),
                      [&] { Output.WriteValue(2, type, false, 0, second->ConfHigh99()); });
    }
    if (Options.Hotellings) {
        WriteLabelled(Output, QStringLiteral("Hotelling's Test (F)"),
                      [&] { Output.WriteValue(2, vtUnknown, false, 0, second->HotellingF()); });
        WriteLabelled(Output, QStringLiteral("Hotelling's Test (p)"),
                      [&] { Output.WriteValue(2, vtLinear, false, 0, second->HotellingP()); });
    }
    if (Options.Moores) {
        WriteLabelled(Output, QStringLiteral("Moore's Modified Rayleigh Test (R*)"),
                      [&] { Output.WriteValue(2, vtUnknown, false, 0, second->MooreR()); });
        WriteLabelled(Output, QStringLiteral("Moore's Modified Rayleigh Test (p)"),
                      [&] { WriteRightText(Output, 2, second->MoorePText()); });
    }
    Output.NextRow(1);
    // The labels of this block stand in the same column as those of the table above. The widest
    // label is kept across both, so this call can widen the column for the new labels but does not
    // cut the earlier ones.
    Output.ApplyLabelWidth();
}

// ---- Second-order page -----------------------------------------------------

using TSecondRows = TPageRows<TVex2ndStats>;
using TTwoSampleRows = TPageRows<TVex2nd2SampStats>;

bool HasCalendarType(const T2ndOrderStatsList &List)
{
    for (std::int32_t i = 1; i <= List.Count(); ++i) {
        if (IsCalendarType(List.GetItem(i).VarType()))
            return true;
    }
    return false;
}

// Adds the rows of the table with one column per pair of mean and length variables. Subgroups and
// Calendar hold for the whole table, so all of its columns have the same rows.
void AddOneSampleRows(TSecondRows &Rows, const TSecondStatsOptions &Options, bool Subgroups,
                      bool Calendar)
{
    Rows.Add(QStringLiteral("Variable"), [](TResultsOutput &O, int C, const TVex2ndStats &S) {
        O.WriteText(C, S.MeanVarName() + QStringLiteral(" & ") + S.RVarName(), false, fsBold);
    });
    if (Subgroups) {
        Rows.Add(QStringLiteral("Subgroup"), [](TResultsOutput &O, int C, const TVex2ndStats &S) {
            O.WriteText(C, S.GroupLabel(), false, fsBold);
        });
    }
    Rows.FreezeHere();
    Rows.Add(
        QStringLiteral("Number of Means"),
        [](TResultsOutput &O, int C, const TVex2ndStats &S) { O.WriteInteger(C, S.N(), false); });
    if (Options.GrandMeanAng) {
        Rows.Add(QStringLiteral("Grand Mean Vector (GM)"),
                 [](TResultsOutput &O, int C, const TVex2ndStats &S) {
                     O.WriteValue(C, S.VarType(), false, 0, S.MeanAngle());
                 });
        if (Calendar) {
            // Weeks and days of the year have no group here: their year
            // length is not known from the means.
            Rows.Add(QStringLiteral("Grand Mean Group"),
                     [](TResultsOutput &O, int C, const TVex2ndStats &S) {
                         const TVexVarType type = S.VarType();
                         if (type == vtWeekOfYear || type == vtDayOfYear)
                             return;
                         const QString group = CalendarGroup(O.Format(), type, S.MeanAngle(),
                                                             kWeeksOfGrandMean, kDaysOfGrandMean);
                         if (!group.isEmpty())
                             WriteRightText(O, C, group);
                     });
        }
    }
    if (Options.GrandR) {
        Rows.Add(QStringLiteral("Length of Grand Mean Vector (r)"),
                 [](TResultsOutput &O, int C, const TVex2ndStats &S) {
                     O.WriteValue(C, vtUnknown, false, 0, S.R());
                 });
    }
    if (Options.ConfInt) {
        // Without a lower 95% limit there are no limits at all.
        const auto limit = [](double (TVex2ndStats::*Field)() const) {
            return [Field](TResultsOutput &O, int C, const TVex2ndStats &S) {
                const double value =
                    S.ConfLow95() == NotComputedValue ? NotComputedValue : (S.*Field)();
                // The marker goes through WriteValue like a number, which also raises the flag for
                // the footnote that explains the asterisks.
                O.WriteValue(C, S.VarType(), false, 0, value);
            };
        };
        Rows.Add(QStringLiteral("95% Confidence Interval (-/+) for GM"),
                 limit(&TVex2ndStats::ConfLow95));
        Rows.Add(QString(), limit(&TVex2ndStats::ConfHigh95));
        Rows.Add(QStringLiteral("99% Confidence Interval (-/+) for GM"),
                 limit(&TVex2ndStats::ConfLow99));
        Rows.Add(QString(), limit(&TVex2ndStats::ConfHigh99));
    }
    Rows.AddEmpty();
    if (Options.Hotellings1Samp) {
        Rows.Add(QStringLiteral("Hotelling's Test (F)"),
                 [](TResultsOutput &O, int C, const TVex2ndStats &S) {
                     O.WriteValue(C, vtLinear, false, 0, S.HotellingF());
                 });
        Rows.Add(QStringLiteral("Hotelling's Test (p)"),
                 [](TResultsOutput &O, int C, const TVex2ndStats &S) {
                     O.WriteValue(C, vtLinear, false, 0, S.HotellingP());
                 });
    }
    if (Options.Moores1) {
        Rows.Add(QStringLiteral("Moore's Modified Rayleigh Test (R*)"),
                 [](TResultsOutput &O, int C, const TVex2ndStats &S) {
                     O.WriteValue(C, vtLinear, false, 0, S.MooreR());
                 });
        Rows.Add(QStringLiteral("Moore's Modified Rayleigh Test (p)"),
                 [](TResultsOutput &O, int C, const TVex2ndStats &S) {
                     WriteRightText(O, C, S.MoorePText());
                 });
    }
}

// Makes no call to FreezeHere, so Frozen() stays 0 and WriteColumns keeps the rows frozen for the
// first table. Freezing here would move the boundary down to the second table.
void AddTwoSampleRows(TTwoSampleRows &Rows, const TSecondStatsOptions &Options, bool Subgroups)
{
    // These helpers take a getter and return the callback for its row, so that each row below
    // names its label and its getter side by side.
    const auto name = [](const QString &(TVex2nd2SampStats::*Field)() const) {
        return [Field](TResultsOutput &O, int C, const TVex2nd2SampStats &S) {
            O.WriteText(C, (S.*Field)(), false);
        };
    };
    const auto count = [](std::int32_t (TVex2nd2SampStats::*Field)() const) {
        return [Field](TResultsOutput &O, int C, const TVex2nd2SampStats &S) {
            O.WriteInteger(C, (S.*Field)(), false);
        };
    };
    const auto probability = [](double (TVex2nd2SampStats::*Field)() const) {
        return [Field](TResultsOutput &O, int C, const TVex2nd2SampStats &S) {
            O.WriteValue(C, vtLinear, false, 0, (S.*Field)());
        };
    };
    const auto pText = [](const QString &(TVex2nd2SampStats::*Field)() const) {
        return [Field](TResultsOutput &O, int C, const TVex2nd2SampStats &S) {
            WriteRightText(O, C, (S.*Field)());
        };
    };
    Rows.Add(QStringLiteral("1st sample means"), name(&TVex2nd2SampStats::Means1Name));
    Rows.Add(QStringLiteral("1st sample vector lengths"), name(&TVex2nd2SampStats::Rs1Name));
    Rows.Add(QStringLiteral("Number of means"), count(&TVex2nd2SampStats::N1));
    Rows.Add(QStringLiteral("2nd sample means"), name(&TVex2nd2SampStats::Means2Name));
    Rows.Add(QStringLiteral("2nd sample vector lengths"), name(&TVex2nd2SampStats::Rs2Name));
    Rows.Add(QStringLiteral("Number of means"), count(&TVex2nd2SampStats::N2));
    // The subgroup row and its values follow the same condition, so that the
    // labels of the results never stand beside another row.
    if (Subgroups)
        Rows.Add(QStringLiteral("Subgroup"), name(&TVex2nd2SampStats::Label));
    Rows.AddEmpty();
    if (Options.Hotellings2Samp) {
        Rows.Add(QStringLiteral("Hotelling's two sample F"),
                 probability(&TVex2nd2SampStats::HotellingF));
        Rows.Add(QStringLiteral("Hotelling's two sample p"),
                 probability(&TVex2nd2SampStats::HotellingP));
    }
    if (Options.Mardia2samp) {
        Rows.Add(QStringLiteral("Mardia's two sample U"), probability(&TVex2nd2SampStats::U2));
        Rows.Add(QStringLiteral("Mardia's two sample p"), pText(&TVex2nd2SampStats::U2PText));
    }
    if (Options.HotellingsPairedSamp) {
        Rows.Add(QStringLiteral("Hotelling's paired F"), probability(&TVex2nd2SampStats::PairedF));
        Rows.Add(QStringLiteral("Hotelling's paired p"), probability(&TVex2nd2SampStats::PairedP));
    }
    if (Options.Moores) {
        Rows.Add(QStringLiteral("Moore's paired R'"), probability(&TVex2nd2SampStats::MooreR));
        Rows.Add(QStringLiteral("Moore's paired p"), pText(&TVex2nd2SampStats::MoorePText));
    }
    // Both paired tests work on the same pairs, so the count appears once if either of them is
    // chosen.
    if (Options.HotellingsPairedSamp || Options.Moores)
        Rows.Add(QStringLiteral("Number of pairs"), count(&TVex2nd2SampStats::PairedN));
}

// Writes one table from the current output row. The labels go first because walking through them
// makes the sheet long enough and shows how wide column 1 must be; each result then returns to the
// same first row.
template <class TItem, class TList>
void WriteColumns(TResultsOutput &Output, const TPageRows<TItem> &Rows, const TList &List)
{
    const int first = Output.Row();
    Rows.WriteLabels(Output);
    // The last frozen row is counted from the sheet's top: a table that starts in row 7 with two
    // naming rows freezes down to 7 + 2 - 1 = 8.
    if (Rows.Frozen() > 0)
        Output.Sheet().SetFreeze(1, first + Rows.Frozen() - 1);
    Output.ApplyLabelWidth();
    for (std::int32_t i = 1; i <= List.Count(); ++i) {
        IdleStep(i);
        // Results count from 1 and column 1 holds the labels, so result 1 goes into column 2.
        Rows.WriteValues(Output, first, i + 1, List.GetItem(i));
    }
    // Leaves the output row just below the table, whatever the number of results: a start in row 7
    // with 30 rows ends in row 37.
    Output.Host().SetOutputRow(first + Rows.Size());
}

} // namespace

void WriteBasicStats(TResultsOutput &Output, const TStatOptions &Options, TStatsList &List,
                     const TVex2Dat *DataSet)
{
    // Has to stand before any output, because it clears the flags and the label width. Being a
    // local object, it also closes the page on the early return below.
    TResultsWriteBracket bracket(Output);
    Output.WriteAnalysisHeader(QStringLiteral("Basic statistics"), DataSet);
    if (List.Count() == 0) {
        Output.WriteText(1, kNoStatisticsText, true);
        return;
    }
    if (!List.Title().isEmpty())
        Output.WriteText(1, QStringLiteral("Frequency variable: ") + List.Title(), true);
    // Fixes the label column and passes the present number of frozen rows back unchanged;
    // WriteColumns sets the rows once it knows where the table starts.
    Output.Sheet().SetFreeze(1, Output.Sheet().FrozenRows());
    const bool calendar = HasCalendarType(List);
    // Must be done before the table, which takes its first row from wherever the output row stands
    // after the warnings.
    WriteMisfitWarnings(Output, List);

    TBasicRows rows;
    // The time zone row depends on the data set and not on the samples in the list, so without a
    // data set there is none.
    AddDescriptiveRows(rows, Options, List, calendar, DataSet && DataSet->HasLunarVariables());
    // The weighted block appears only when the mean direction is asked for as well and the data
    // set has vector pairs.
    if (Options.MeanAng && DataSet && DataSet->HasVectorPairs())
        AddWeightedRows(rows, Options);
    AddTestRows(rows, Options, List.GetItem(1), Output.Format());
    WriteColumns(Output, rows, List);

    Output.NextRow(1);
    // With a single sample there is only one mean, so the block is left out.
    if (List.Count() > 1 && Options.MeanAng)
        WriteSecondOrderBlock(Output, Options, List, calendar);
    Output.NextRow(1);
    // Comes after every table, since the flags are complete only when the last value has been
    // written.
    Output.WriteFootnotes(true);
}

void WriteSecondOrderStats(TResultsOutput &Output, const TSecondStatsOptions &Options,
                           const T2ndOrderStatsList &List, const T2ndOrder2SampStatsList &List2,
                           const TVex2Dat *DataSet)
{
    TResultsWriteBracket bracket(Output);
    Output.WriteAnalysisHeader(QStringLiteral("Second order statistics"), DataSet);
    if (List.Count() == 0) {
        Output.WriteText(1, kNoStatisticsText, true);
        return;
    }
    Output.Sheet().SetFreeze(1, Output.Sheet().FrozenRows());
    Output.NextRow(1);
    // The first result decides for both tables whether they have a subgroup row.
    const bool subgroups = List.GetItem(1).GroupVariable() != nullptr;

    TSecondRows rows;
    AddOneSampleRows(rows, Options, subgroups, HasCalendarType(List));
    WriteColumns(Output, rows, List);

    if (List2.Count() > 0) {
        // The second table starts below the first in the same columns; its own call of
        // WriteColumns picks up the output row from here.
        Output.NextRow(2);
        Output.WriteText(1, QStringLiteral("Two sample second order statistics"), true, fsBold);
        Output.WriteText(1, QStringLiteral("Variables"), true, fsBold);
        TTwoSampleRows twoRows;
        AddTwoSampleRows(twoRows, Options, subgroups);
        WriteColumns(Output, twoRows, List2);
    }
    Output.ApplyLabelWidth();
    Output.NextRow(1);
    // Nothing on this page is struck out, so the low-concentration warning is left off and only
    // the marker notes can appear.
    Output.WriteFootnotes(false);
}
