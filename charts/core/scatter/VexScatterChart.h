#pragma once

#include "scatter/DRVScatterChart.h"

#include <cstdint>

// The scatterplot of the graphs window: drawn like its base, with the fields
// the window reads to label and exchange the axes by the kinds of the two
// variables.
class TVexScatterChart : public TDRVScatterChart
{
    Q_OBJECT

public:
    using TDRVScatterChart::TDRVScatterChart;

    // Circular axes run 0 .. 360.
    bool ZeroTo360() const { return FZeroTo360; }
    void SetZeroTo360(bool Value) { FZeroTo360 = Value; }
    // The variable type codes (TVexVarType) of the X and Y variables.
    std::uint8_t XVarType() const { return FXVarType; }
    void SetXVarType(std::uint8_t Value) { FXVarType = Value; }
    std::uint8_t YVarType() const { return FYVarType; }
    void SetYVarType(std::uint8_t Value) { FYVarType = Value; }
    // The cycle length of each variable: 360 for angles, the days or weeks
    // of the year, 1 or 100 for proportions and percentages.
    int XCycle() const { return FXCycle; }
    void SetXCycle(int Value) { FXCycle = Value; }
    int YCycle() const { return FYCycle; }
    void SetYCycle(int Value) { FYCycle = Value; }

    // The scatter block, then (read from version 3) the fields above.
    void SaveToStream(QIODevice &Stream, bool WithData) const override;
    void LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData) override;

private:
    bool FZeroTo360 = false;
    std::uint8_t FXVarType = 0;
    std::uint8_t FYVarType = 0;
    int FXCycle = 0;
    int FYCycle = 0;
};
