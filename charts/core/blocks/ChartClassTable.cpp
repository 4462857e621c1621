/*
 * Links chart classes to their stored names in both directions, and saves or loads a chart behind
 * its name. Creation scans the table by name, naming scans it by meta-object. The name is written
 * ahead of the chart's block because a reader must know which class to build before it can load
 * the block.
 */
#include "blocks/ChartClassTable.h"

#include "base/VexExceptions.h"
#include "hist/DRVHistChart.h"
#include "hist/VexHistChart.h"
#include "scatter/DRVScatterChart.h"
#include "scatter/DRVUniformChart.h"
#include "scatter/VexScatterChart.h"
#include "storage/StreamRoutines.h"

#include <QMetaObject>

#include <array>

namespace {

template <typename TChart>
std::unique_ptr<TDRVBaseChart> Create(QObject *Parent)
{
    return std::make_unique<TChart>(Parent);
}

template <typename TChart>
constexpr TChartClassEntry Entry(const char *ClassName)
{
    // ClassName is kept as a bare pointer, so it has to outlive the table; a string literal does.
    return TChartClassEntry{ClassName, &TChart::staticMetaObject, &Create<TChart>};
}

const std::array<TChartClassEntry, 6> ClassTable = {
    Entry<TDRVHistChart>("TDRVHistChart"),
    Entry<TVexHistChart>("TVexHistChart"),
    Entry<TDRVScatterChart>("TDRVScatterChart"),
    Entry<TDRVScatter2Plot>("TDRVScatter2Plot"),
    Entry<TDRVUniformChart>("TDRVUniformChart"),
    Entry<TVexScatterChart>("TVexScatterChart"),
};

} // namespace

std::span<const TChartClassEntry> ChartClassTable()
{
    return ClassTable;
}

std::unique_ptr<TDRVBaseChart> CreateChartOfClass(const QString &ClassName, QObject *Parent)
{
    // Stored names compare exactly, case included.
    for (const TChartClassEntry &entry : ClassTable)
        if (ClassName == QLatin1String(entry.ClassName))
            return entry.Create(Parent);
    return nullptr;
}

QString ChartClassName(const TDRVBaseChart &Chart)
{
    // metaObject() is virtual, so comparing addresses tests the run-time class, whereas a cast
    // would accept descendants too.
    for (const TChartClassEntry &entry : ClassTable)
        if (Chart.metaObject() == entry.Class)
            return QString::fromLatin1(entry.ClassName);
    return {};
}

void WriteSavedGraph(QIODevice &Stream, const TDRVBaseChart &Chart)
{
    const QString name = ChartClassName(Chart);
    if (name.isEmpty())
        throw ERangeError(QStringLiteral("Cannot save a chart of class %1")
                              .arg(QString::fromLatin1(Chart.metaObject()->className())));
    WriteStreamStr(Stream, name);
    Chart.SaveToStream(Stream, true);
}

std::unique_ptr<TDRVBaseChart> ReadSavedGraph(QIODevice &Stream, std::uint16_t Version)
{
    const QString name = ReadStreamStr(Stream);
    std::unique_ptr<TDRVBaseChart> chart = CreateChartOfClass(name);
    if (!chart)
        throw EVexDataCorrupt(QStringLiteral("Corrupt stream: a graph of the unknown class \"%1\"").arg(name));
    // The chart is already owned here, so an exception from loading frees the half-read object.
    chart->LoadFromStream(Stream, Version, true);
    return chart;
}
