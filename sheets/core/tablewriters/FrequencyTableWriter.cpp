/*
 * Writes the frequency tables of a histogram to a results sheet, row by row. WriteFrequencyTable
 * writes the header lines, copies the counts so that all groups have the same number of classes,
 * and asks FrequencyTableLayout how many classes are listed. With several groups a table over all
 * of them comes first, then one per group, through the same TTableWriter. Totals cover the listed
 * classes only and are summed before a table starts, because each row's percentage divides by its
 * table's total.
 */
#include "tablewriters/FrequencyTableWriter.h"

#include "tablewriters/FrequencyTableText.h"

#include "writers/ResultsOutput.h"

#include "grid/SheetModel.h"
#include "values/DRVFont.h"

#include <cstddef>

namespace {

const QString kFullTableTitle = QStringLiteral("Full frequency table");
const QString kGroupTitle = QStringLiteral("Group/Segment: ");
const QString kTotalText = QStringLiteral("Total");

// Holds Output and Layout by reference, so both must outlive the writer.
struct TTableWriter
{
    TResultsOutput &Output;
    const TFrequencyTableLayout &Layout;
    TVexVarType VarType;

    void Headings()
    {
        Output.WriteText(1, QStringLiteral("Frequency bin"), false, fsBold);
        Output.WriteText(2, QStringLiteral("Frequency"), false, fsBold);
        Output.WriteText(3, QStringLiteral("Percentage"), true, fsBold);
    }

    // One table: a row per class listed (its label, count and percentage of
    // Total), then the total. Count(c) gives the count of class c.
    template <typename TCount> void Table(double Total, TCount Count)
    {
        Headings();
        for (int c = 0; c <= Layout.LastClass; ++c) {
            const double count = Count(static_cast<std::size_t>(c));
            Output.WriteText(1,
                             FrequencyClassLabel(Layout, VarType, c, Output.Host().ShowSeconds(),
                                                 Output.Format()),
                             false);
            // The label's row is still open here, so Row() is the row that holds it.
            Output.NoteLabelWidth(Output.Row());
            Output.WriteValue(2, vtUnknown, false, 0, count);
            Output.WriteValue(3, vtUnknown, true, 0, FrequencyPercent(count, Total));
        }
        Output.WriteText(1, kTotalText, false, fsBold);
        Output.WriteValue(2, vtUnknown, true, fsBold, Total);
        // The total has ended its own row; this call leaves an empty row after the table.
        Output.NextRow();
    }
};

} // namespace

void WriteFrequencyTable(TResultsOutput &Output, const TFreqTable &Freqs,
                         const QStringList &GroupNames, TVexVarType VarType, const QString &Title,
                         bool WithHeader, bool CentredClasses, bool SquareValues,
                         const TVex2Dat *DataSet)
{
    TResultsWriteBracket bracket(Output);
    const QString typeName = QStringLiteral("Variable type: ") + VarTypeName(VarType);
    if (WithHeader) {
        Output.WriteAnalysisHeader(QStringLiteral("Frequency table"), DataSet);
        Output.WriteText(1, QStringLiteral("Graph title: ") + Title, true);
        Output.WriteText(1, typeName, true);
        Output.NextRow();
    } else {
        Output.NextRow();
        Output.WriteText(1, QStringLiteral("Variable: ") + Title, true);
        Output.WriteText(1, typeName, true);
    }

    const std::size_t classes = Freqs.empty() ? 0 : Freqs.front().size();
    if (classes == 0)
        return;
    TFreqTable f = Freqs;
    for (auto &group : f) {
        // Shorter groups are filled with zeros and longer ones cut to the first group's size, so
        // indexing by class below stays in range.
        group.resize(classes, 0.0);
        // Squaring comes before any total, so the percentages are those of the squares: counts 1
        // and 3 become 1 and 9, or 10% and 90%.
        if (SquareValues) {
            for (double &v : group)
                v *= v;
        }
    }

    const TFrequencyTableLayout layout =
        FrequencyTableLayout(VarType, static_cast<int>(classes), CentredClasses);
    // For axial data 36 classes give LastClass 17, so 18 are summed and listed; other types list
    // all 36.
    const auto listed = static_cast<std::size_t>(layout.LastClass + 1);
    TTableWriter writer{Output, layout, VarType};
    const double labelWidth = Output.Sheet().ColWidth(1);

    if (f.size() > 1) {
        Output.WriteText(1, kFullTableTitle, true, fsBold);
        double total = 0.0;
        for (const auto &group : f) {
            for (std::size_t c = 0; c < listed; ++c)
                total += group[c];
        }
        writer.Table(total, [&f](std::size_t c) {
            double sum = 0.0;
            for (const auto &group : f)
                sum += group[c];
            return sum;
        });
    }
    for (std::size_t g = 0; g < f.size(); ++g) {
        const auto &group = f[g];
        double total = 0.0;
        for (std::size_t c = 0; c < listed; ++c)
            total += group[c];
        // A single group needs no heading. value() gives an empty name where GroupNames is too
        // short.
        if (f.size() > 1)
            Output.WriteText(1, kGroupTitle + GroupNames.value(static_cast<qsizetype>(g)), true,
                             fsBold);
        writer.Table(total, [&group](std::size_t c) { return group[c]; });
    }
    // The class labels keep their column wide enough; a header may have made
    // it wider already.
    if (Output.WidestLabel() > labelWidth)
        Output.ApplyLabelWidth();
}
