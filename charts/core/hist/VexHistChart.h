#pragma once

#include "hist/DRVHistChart.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// The histogram the graphs window creates: the histogram chart with the data
// variable's type code, from which the window's option routines choose time,
// weekday, month, week, day, compass or lunar-phase labels.
class TVexHistChart : public TDRVHistChart
{
    Q_OBJECT

public:
    using TDRVHistChart::TDRVHistChart;

    // Saved as "VarType"; distinct from the base's data type code.
    std::uint8_t VexVarType() const { return FVexVarType; }
    void SetVexVarType(std::uint8_t Value) { FVexVarType = Value; }

    // The type code after the histogram block (HistChartStorage.cpp).
    void SaveToStream(QIODevice &Stream, bool WithData) const override;
    void LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData) override;

private:
    std::uint8_t FVexVarType = 0;
};

// The histogram classes by the names saved graphs store them under.
using THistChartCreator = std::unique_ptr<TDRVHistChart> (*)();

struct THistChartClassEntry
{
    const char *ClassName;
    THistChartCreator Create;
};

const std::array<THistChartClassEntry, 2> &HistChartClassTable();
// A new chart of the named class ("TDRVHistChart", "TVexHistChart"); nil for
// a name the table does not hold.
std::unique_ptr<TDRVHistChart> CreateHistChartOfClass(const QString &ClassName);
