#pragma once

#include "scatter/DRVScatterChart.h"

#include <cstdint>

// Probability plots of one sample of angles against uniform or von Mises
// quantiles, and quantile-quantile plots of two samples, on fixed axes; a
// uniform plot may be extended by a fifth of its points beyond each end of
// the unit square.
class TDRVUniformChart : public TDRVScatterChart
{
    Q_OBJECT

public:
    // QuantileKind values.
    static constexpr std::uint8_t UniformKind = 0;
    static constexpr std::uint8_t VonMisesKind = 1;
    static constexpr std::uint8_t TwoSampleKind = 2;

    explicit TDRVUniformChart(QObject *parent = nullptr);

    // The base's SetData, then SampleValues := a copy of Y, SampleSize :=
    // Count, and the quantiles. For a two-sample plot X and Y hold the two
    // samples (already made plotting positions) and Count is the smaller
    // length.
    void SetData(TDRVDynArrayDouble X, const TDRVDynArrayDouble &Y, TDRVDynArrayDouble Lengths,
                 const TDRVDynArrayInt &GroupIndex, const QStringList *GroupNames, int Count,
                 int GroupCount) override;

    // Makes the plotted points from the data: uniform or von Mises
    // quantiles against the sorted sample, or the two samples paired by
    // rank; then the extension and the data ranges.
    void ComputeQuantiles();
    // Fixed axis ranges, divisions and tick labels for the kind.
    void SetupAxes();

    std::uint8_t QuantileKind() const { return FQuantileKind; }
    void SetQuantileKind(std::uint8_t Value) { FQuantileKind = Value; }
    bool ExtendedAxes() const { return FExtendedAxes; }
    void SetExtendedAxes(bool Value) { FExtendedAxes = Value; }
    int SampleSize() const { return FSampleSize; }
    void SetSampleSize(int Value) { FSampleSize = Value; }
    int PlotCount() const { return FPlotCount; }
    void SetPlotCount(int Value) { FPlotCount = Value; }
    // The concentration and the mean direction (degrees) of the fitted von
    // Mises distribution.
    double Kappa() const { return FKappa; }
    void SetKappa(double Value) { FKappa = Value; }
    double MeanDirection() const { return FMeanDirection; }
    void SetMeanDirection(double Value) { FMeanDirection = Value; }
    // The sample as given to SetData (degrees).
    const TDRVDynArrayDouble &SampleValues() const { return FSampleValues; }
    void SetSampleValues(const TDRVDynArrayDouble &Value) { FSampleValues = Value; }

    // The scatter block, then the distribution's fields; SampleValues is
    // written also without data. Reading leaves the quantiles as they were
    // stored (nothing is computed again).
    void SaveToStream(QIODevice &Stream, bool WithData) const override;
    void LoadFromStream(QIODevice &Stream, std::uint16_t Version, bool WithData) override;

protected:
    void DrawChart(TChartCanvas &Canvas) override;

private:
    // The sorted plotting positions of the sample (Y) with their group
    // indices, from Position (a sample value in degrees to its position).
    template <typename TPosition>
    void SortedSample(int n, TPosition Position, TDRVDynArrayDouble &Y, TDRVDynArrayInt &Groups) const;
    void TwoSampleQuantiles(TDRVDynArrayDouble &X, TDRVDynArrayDouble &Y, TDRVDynArrayInt &Groups) const;
    static void ExtendPoints(TDRVDynArrayDouble &X, TDRVDynArrayDouble &Y, TDRVDynArrayInt &Groups);
    void SetupUniformExtendedAxes(bool Automatic);
    // Both axes from Low to High in steps of Step; the tick labels.
    void SetCommonAxes(double Low, double High, double Step);

    std::uint8_t FQuantileKind = UniformKind;
    bool FExtendedAxes = false;
    int FSampleSize = 0;
    int FPlotCount = 0;
    double FKappa = 0;
    double FMeanDirection = 0;
    TDRVDynArrayDouble FSampleValues;
    // The group indices in case order as SetData gave them, which the sorted
    // samples take along; empty for a chart read back from a saved block,
    // whose group indices are already in plotted order.
    TDRVDynArrayInt FCaseGroups;
};
