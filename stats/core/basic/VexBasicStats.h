#pragma once

#include "basic/FrequencyTable.h"
#include "basic/OneSampleTests.h"

#include "variables/VarTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The mean vector has no direction when its length (a mean resultant length,
// 0..1) is at most this: the angles 0 and 180 leave about 6e-17 in floating
// point, which must count as 0. Every zero test of a mean vector (and of a
// concentration) uses it.
inline constexpr double MeanVectorZeroTolerance = 1e-12;

struct TStatOptions;
class TVexAngles;
class TVexCircular;
class TVexFloat;
class TVexVariable;

// The single-sample statistics of one circular variable, or of the cases of
// one subgroup value of it: mean direction, mean vector length, concentration,
// circular variance and deviation, standard error and confidence intervals of
// the mean, median direction, the weighted mean vector when the variable is
// paired with a linear variable, and the one-sample tests the options ask for.
//
// Everything is computed in the constructor; afterwards the object is only
// read. The sorted copy of the angles is made only when something needs the
// order (the median, Rao's, Watson's and Kuiper's tests, or a reader of
// Angles() or GetAngle()): Rayleigh's and the V test need sums alone.
//
// Angles are degrees. Axial samples are analysed on doubled angles and every
// direction reported (mean, weighted mean, median) and every spread measure
// is halved back. A value that cannot be computed is NotComputedValue
// (-999), one not valid for grouped data GroupedInvalidValue (-998); p-level
// texts are then "*****" and "-----".
class TVexBasicStats
{
public:
    // Variable: a circular variable of the data set (not owned; a sample of
    // all its cases reads it in place, so it must outlive the object,
    // Angles() and GetAngle() included). GroupVariable
    // (not owned, may be nil) and GroupLabel choose the cases of one subgroup;
    // MissingSubgroupLabel() takes the cases whose subgroup is missing, and
    // the sample is then labelled "No group". ExpectedMean: degrees, the
    // V test's. DistIndex: the goodness-of-fit tests' distribution, 0 uniform,
    // 1 von Mises. Options: the tests and the median asked for; nil runs no
    // test (not owned, read only while constructing). ForceMedian computes the
    // median without being asked.
    //
    // An angle above 360 raises EVexError "Invalid angle encountered (%g)";
    // a test that cannot proceed leaves its results at the markers instead.
    TVexBasicStats(const TVexVariable &Variable, const TVexVariable *GroupVariable, const QString &GroupLabel,
                   double ExpectedMean, std::uint8_t DistIndex, const TStatOptions *Options,
                   std::uint8_t ForceMedian);
    ~TVexBasicStats();
    TVexBasicStats(const TVexBasicStats &) = delete;
    TVexBasicStats &operator=(const TVexBasicStats &) = delete;

    // The I-th smallest angle (from 1) of the working copy: degrees, doubled
    // for axial samples. Sorts the copy on first use.
    double GetAngle(std::int32_t I) const;
    TVexVarType GetVarType() const;
    std::int32_t GetCount() const { return m_n; }
    bool IsAxial() const;
    bool IsGrouped() const;
    // "Uniform" or "von Mises".
    QString GetDistName() const;
    // The concentration is too small for the confidence intervals to be
    // trusted (a Kappa of -999 counts as too small).
    bool KappaTooSmall() const;

    // Inputs.
    const TVexVariable *Variable() const { return m_variable; }
    const TVexVariable *GroupVariable() const { return m_groupVariable; }
    const QString &GroupLabel() const { return m_groupLabel; }
    // The label the sample was made with (MissingSubgroupLabel() for the
    // "No group" sample), to select the same cases again.
    const QString &SubgroupLabel() const { return m_subgroupLabel; }
    const QString &SampleName() const { return m_sampleName; }
    double ExpectedMean() const { return m_expectedMean; }
    std::uint8_t DistIndex() const { return m_distIndex; }
    bool ForceMedian() const { return m_forceMedian; }

    // Working data.
    // The analysed cases without missing or blank ones, of Variable's class:
    // Variable itself when every case is in the sample.
    const TVexCircular &SampleVar() const { return *m_sampleVar; }
    // The sorted angles (doubled for axial samples), sorted on first use.
    const TVexAngles &Angles() const;
    // The weights paired case by case with SampleVar; nil without a pair.
    const TVexFloat *Weights() const { return m_weights.get(); }
    long double SumCos() const { return m_sumCos; }
    long double SumSin() const { return m_sumSin; }
    long double SumWeightedX() const { return m_sumWeightedX; }
    long double SumWeightedY() const { return m_sumWeightedY; }
    // The observed counts of the chi-square test, row 0 (empty until it runs).
    const TFreqTable &FreqTable() const { return m_freqTable; }

    // Descriptive results (degrees where angles).
    double MeanAngle() const { return m_meanAngle; }
    // Mean vector length, grouping-corrected, at most 1.
    double R() const { return m_r; }
    double Kappa() const { return m_kappa; }
    double CircVariance() const { return m_circVariance; }
    double CircStdDev() const { return m_circStdDev; }
    double StdError() const { return m_stdError; }
    // Half-widths of the confidence intervals of the mean.
    double ConfInt95() const { return m_confInt95; }
    double ConfInt99() const { return m_confInt99; }
    double MedianAngle() const { return m_medianAngle; }

    // Tests.
    double RayleighZ() const { return m_rayleighZ; }
    double RayleighP() const { return m_rayleighP; }
    double VTestV() const { return m_vTestV; }
    double VTestU() const { return m_vTestU; }
    double VTestP() const { return m_vTestP; }
    double RaoU() const { return m_raoU; }
    const QString &RaoPText() const { return m_raoPText; }
    double WatsonU2() const { return m_watsonU2; }
    const QString &WatsonPText() const { return m_watsonPText; }
    double KuiperV() const { return m_kuiperV; }
    const QString &KuiperPText() const { return m_kuiperPText; }
    double ChiSquare() const { return m_chiSquare; }
    double ChiSquareP() const { return m_chiSquareP; }

    // Weighted part (the variable paired with a linear variable as vectors).
    double WeightedMeanAngle() const { return m_weightedMeanAngle; }
    // In the units of the weights.
    double WeightedR() const { return m_weightedR; }
    // WeightedR over the largest weight.
    double WeightedRScaled() const { return m_weightedRScaled; }
    double WeightMean() const { return m_weightMean; }
    double WeightStdDev() const { return m_weightStdDev; }
    double WeightMax() const { return m_weightMax; }
    // Standard deviations of the weighted vector components, for the
    // deviation ellipse of the weighted mean vector.
    double EllipseX() const { return m_ellipseX; }
    double EllipseY() const { return m_ellipseY; }
    // Moore's and Hotelling's one-sample tests of the weighted vectors; 0 and
    // empty until the weighted part sets them.
    double MooreR() const { return m_mooreR; }
    const QString &MoorePText() const { return m_moorePText; }
    double HotellingF() const { return m_hotellingF; }
    double HotellingP() const { return m_hotellingP; }

private:
    // The sample as a copy of Variable (and the weights as a copy of its
    // pair) cut down to the cases of the sample.
    void CopyCases();
    void SelectCases();
    void Compute(const TStatOptions *Options);
    void ResetResults();
    void ComputeSums();
    // The sums of the cosines and sines of the sample without weights;
    // false, with nothing kept, when a sample read in place meets a case
    // without a value.
    bool SumAngles();
    void ComputeWeighted();
    // Hotelling's and Moore's tests of the weighted vectors.
    void ComputeWeightedTests();
    void ComputeMedian(bool Axial);
    // The mean vector is too short to have a direction.
    bool ZeroMeanVector() const;

    // The one-sample tests (OneSampleTests.cpp).
    void RayleighTest();
    void VTest();
    void RaoSpacingTest();
    void WatsonU2Test(int DistIndex);
    void KuiperTest(int DistIndex);
    void ChiSquareTest();
    // Watson's U² and Kuiper's V of F(θᵢ) over the sorted angles under the
    // distribution DistIndex: the uniform or the von Mises at the sample's
    // mean and concentration. One pass, shared by the two tests.
    const TFitStatistics &FitStatistics(int DistIndex);
    // The von Mises concentration cannot serve the goodness-of-fit tests.
    bool KappaUnusable() const;

    const TVexVariable *m_variable;
    const TVexVariable *m_groupVariable;
    QString m_groupLabel;
    QString m_subgroupLabel;
    QString m_sampleName;
    double m_expectedMean;
    std::uint8_t m_distIndex;
    bool m_forceMedian;

    // The analysed cases: Variable itself, or m_sampleCopy.
    const TVexCircular *m_sampleVar = nullptr;
    std::unique_ptr<TVexCircular> m_sampleCopy;
    // Made by Angles() when first needed.
    mutable std::unique_ptr<TVexAngles> m_angles;
    std::unique_ptr<TVexFloat> m_weights;
    std::int32_t m_n = 0;
    long double m_sumCos = 0;
    long double m_sumSin = 0;
    long double m_sumWeightedX = 0;
    long double m_sumWeightedY = 0;
    long double m_sumAbsWeight = 0;
    TFreqTable m_freqTable;
    std::optional<TFitStatistics> m_fitStatistics;
    int m_fitIndex = -1;

    double m_meanAngle;
    double m_r;
    double m_kappa;
    double m_circVariance;
    double m_circStdDev;
    double m_stdError;
    double m_confInt95;
    double m_confInt99;
    double m_medianAngle;
    double m_rayleighZ;
    double m_rayleighP;
    double m_vTestV;
    double m_vTestU;
    double m_vTestP;
    double m_raoU;
    QString m_raoPText;
    double m_watsonU2;
    QString m_watsonPText;
    double m_kuiperV;
    QString m_kuiperPText;
    double m_chiSquare;
    double m_chiSquareP;
    double m_weightedMeanAngle;
    double m_weightedR;
    double m_weightedRScaled;
    double m_weightMean;
    double m_weightStdDev;
    double m_weightMax;
    double m_ellipseX;
    double m_ellipseY;
    double m_mooreR = 0;
    QString m_moorePText;
    double m_hotellingF = 0;
    double m_hotellingP = 0;
};
