#pragma once

#include "chart/DRVBaseChart.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class QIODevice;
struct QMetaObject;

// The chart classes a saved graph names, in one fixed table: the stored class
// name, the class it stands for and how to make one. A chart is matched by
// its exact class, so a descendant that is not in the table has no name and
// is never saved under its base's.

using TChartCreator = std::unique_ptr<TDRVBaseChart> (*)(QObject *Parent);

struct TChartClassEntry
{
    const char *ClassName;
    const QMetaObject *Class;
    TChartCreator Create;
};

std::span<const TChartClassEntry> ChartClassTable();

// A new chart of the class stored as ClassName (drawing off); nil for a name
// the table does not hold.
std::unique_ptr<TDRVBaseChart> CreateChartOfClass(const QString &ClassName, QObject *Parent = nullptr);
// The stored name of Chart's class; empty when the table does not hold it.
QString ChartClassName(const TDRVBaseChart &Chart);

// A saved graph: the chart's class name as a string, then its block with
// data. Writing a chart whose class the table does not hold raises
// ERangeError before anything is written.
void WriteSavedGraph(QIODevice &Stream, const TDRVBaseChart &Chart);
// Reads a saved graph from a stream of Version. An unknown class name raises
// EVexDataCorrupt; a stream that ends early EStreamError; either way no chart
// is returned.
std::unique_ptr<TDRVBaseChart> ReadSavedGraph(QIODevice &Stream, std::uint16_t Version);
