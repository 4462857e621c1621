/*
 * Makes labels fit by trying ever stronger cuts, each tested with the same check of neighbouring
 * labels: first as given, then with short names, then thinned, and at last with a single label.
 * Widths come from the caller's function, so no font is handled here.
 */
#include "chart/AxisLabelFit.h"

#include <QHash>

bool AxisLabelsFit(const QStringList &Labels, double Pitch, int Gap,
                   const std::function<int(const QString &)> &TextWidth)
{
    qsizetype last = -1;
    int lastWidth = 0;
    for (qsizetype i = 0; i < Labels.size(); ++i) {
        if (Labels[i].isEmpty())
            continue;
        const int width = TextWidth(Labels[i]);
        // Empty labels are skipped and so widen the room. Widths 40 and 30 with a gap of 4 need 39
        // pixels: at a pitch of 20, adjacent ticks are too close, but ticks two apart give 40.
        if (last >= 0 && (lastWidth + width) / 2.0 + Gap > double(i - last) * Pitch)
            return false;
        last = i;
        lastWidth = width;
    }
    return true;
}

QStringList FitAxisLabels(const QStringList &Labels, double Pitch, int Gap,
                          const std::function<int(const QString &)> &TextWidth, const FormatSettings &Formats)
{
    if (AxisLabelsFit(Labels, Pitch, Gap, TextWidth))
        return Labels;

    QHash<QString, QString> shortNames;
    for (int m = 1; m <= 12; ++m)
        shortNames.insert(Formats.LongMonthName(m), Formats.ShortMonthName(m));
    for (int d = 1; d <= 7; ++d)
        shortNames.insert(Formats.LongDayName(d), Formats.ShortDayName(d));
    QStringList shortened;
    shortened.reserve(Labels.size());
    for (const QString &text : Labels) {
        // Only a label that is a long name as a whole is found; any other text yields an empty
        // string and stays unchanged.
        const QString shortText = shortNames.value(text);
        shortened.append(text.isEmpty() || shortText.isEmpty() ? text : shortText);
    }
    if (AxisLabelsFit(shortened, Pitch, Gap, TextWidth))
        return shortened;

    // Thinned by the labels that are there: an axis that already leaves
    // ticks unlabelled keeps its pattern, every k-th shown label kept.
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < shortened.size(); ++i)
        if (!shortened[i].isEmpty())
            shown.append(i);
    // Steps count shown labels, not ticks: of five, a step of 2 keeps the first, third and fifth.
    // A step as large as their number would leave just the first, which is handled below.
    for (qsizetype every = 2; every < shown.size(); ++every) {
        QStringList thinned = shortened;
        for (qsizetype k = 0; k < shown.size(); ++k)
            if (k % every != 0)
                thinned[shown[k]].clear();
        if (AxisLabelsFit(thinned, Pitch, Gap, TextWidth))
            return thinned;
    }
    // One label is all that is left.
    QStringList first(shortened.size());
    if (!shown.isEmpty())
        first[shown.front()] = shortened[shown.front()];
    return first;
}
