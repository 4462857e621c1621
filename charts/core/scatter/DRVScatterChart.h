#pragma once

#include "chart/DRVBaseChart.h"

#include <cstdint>

// Fields of the scatter block that the chart keeps without using them: the
// two bytes and the integer before LineMode and the byte after it.
struct TScatterChartReserved
{
    std::uint8_t Flag1 = 0;
    std::uint8_t Flag2 = 0;
    std::int32_t Integer = 0;
    std::uint8_t Flag3 = 0;
};

// A scatterplot of X against Y: one symbol per case, symbols and colours by
// subgroup, and an optional diagonal reference line from the bottom-left to
// the top-right corner of the plot.
class TDRVScatterChart : public TDRVBaseChart
{
    Q_OBJECT

public:
    // LineMode that draws the diagonal reference line.
    static constexpr std::uint8_t DiagonalLineMode = 5;

    explicit TDRVScatterChart(QObject *parent = nullptr);

    // DiagonalLineMode draws the reference line; other values draw none.
    std::uint8_t LineMode() const { return FLineMode; }
    void SetLineMode(std::uint8_t Value);
    // The number of points drawn; 0 stands for the length of XData and is
    // replaced by it at the next drawing.
    int PointCount() const { return FPointCount; }
    void SetPointCount(int Value) { FPointCount = Value; }

    // The pixel size of the point symbols at a render size and resolution:
    // SymbolSize per 600 pixels of height plus width, but never below the
    // symbol's own size (SymbolSize times MinSymbolPixels at 96 dpi, scaled
    // with the resolution), so that points stay visible on small pages.
    int SymbolPixels(int RenderWidth, int RenderHeight, int PixelsPerInch = ScreenPixelsPerInch) const;
    static constexpr int MinSymbolPixels = 3;
    // Series index of the symbol and of the colour of a point of group g
    // (MissingInt: the missing group, drawn as the last group name) by
    // SubgroupRepresentation; HasGroups false draws series 0 for both.
    void PointSeries(bool HasGroups, int g, int &SymbolIndex, int &ColourIndex) const;

    // The base block, then the reserved fields, LineMode and PointCount.
    void SaveToStream(QIODevice &Stream, bool WithData) const override;
    void LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData) override;
    const TScatterChartReserved &ScatterReserved() const { return FScatterReserved; }
    void SetScatterReserved(const TScatterChartReserved &Value) { FScatterReserved = Value; }

protected:
    void DrawChart(TChartCanvas &Canvas) override;
    void DrawLegend(TChartCanvas &Canvas) override;
    // Title, legend, axes and the points: the scatter drawing that the
    // distribution chart runs after setting up its axes.
    void DrawScatter(TChartCanvas &Canvas);

private:
    void DrawPoints(TChartCanvas &Canvas);

    std::uint8_t FLineMode = 0;
    int FPointCount = 0;
    TScatterChartReserved FScatterReserved;
};

// The same chart under the name a two-sample scatterplot is saved with.
class TDRVScatter2Plot : public TDRVScatterChart
{
    Q_OBJECT

public:
    using TDRVScatterChart::TDRVScatterChart;
};
