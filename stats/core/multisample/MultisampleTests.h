#pragma once

#include "multisample/PairTestResult.h"

#include "base/VexExceptions.h"

// Watson-Williams F test of equal mean directions (Watson and Williams 1956;
// Zar 2010, eq. 27.18, with the correction factor 1 + 3/(8κ) of Stephens
// 1972), κ estimated from the samples' mean resultant length ΣRᵢ/N.
// ErrorCode 7 for axial and vectorial samples mixed, 2 when a sample's
// concentration was not computed; F and Prob -998 for data grouped wider
// than 10 degrees.
class TFTestResult final : public TPairTestResult
{
public:
    explicit TFTestResult(TPairTestSamples Samples);

    double F() const { return m_f; }
    // The pooled mean direction, degrees (halved back for axial samples).
    double MeanAngle() const { return m_meanAngle; }
    bool KappaFailed() const { return m_kappaFailed; }
    // The pooled concentration is above 1, where the test is reliable.
    bool KappaOK() const { return m_kappaOK; }

private:
    void Compute() override;

    double m_f;
    double m_meanAngle;
    bool m_kappaFailed = false;
    bool m_kappaOK = false;
};

// Chi-squared contingency test of equal distributions (Zar 2010, §23.3) on the
// samples counted in classes of ClassWidth degrees (grouped samples in their
// own group width, which must agree: ErrorCode 3). DropZero leaves out the
// classes empty in every sample.
class TChiTestResult final : public TPairTestResult
{
public:
    // ClassWidth: degrees, made to divide the circle (half circle when every
    // sample is axial).
    TChiTestResult(bool DropZero, TPairTestSamples Samples, double ClassWidth);

    double ChiSquare() const { return m_chiSquare; }
    bool DropZero() const { return m_dropZero; }
    // More than 2·k·m/5 cells (k samples, m classes) expect fewer than 5.
    bool SmallExpected() const { return m_smallExpected; }
    double ClassWidth() const { return m_classWidth; }

private:
    void Compute() override;

    double m_chiSquare;
    bool m_dropZero;
    bool m_smallExpected = false;
    double m_classWidth;
};

// Raised when the uniform scores of the Mardia-Watson-Wheeler test do not sum
// to the zero vector, which only a fault of the computation can cause.
class EVexInvalidMWWRAll : public EVexError
{
public:
    using EVexError::EVexError;
    const char *className() const noexcept override { return "EVexInvalidMWWRAll"; }
};

// Mardia-Watson-Wheeler uniform-scores test (Mardia and Jupp 2000, §8.3.6;
// Zar 2010, §27.5): W = 2 Σⱼ (Cⱼ² + Sⱼ²)/nⱼ on the scores 360·r/N of the
// pooled ranks, chi-squared with 2(k − 1) degrees of freedom. Directions are
// ranked on the circle [0, 360) (axes on [0, 180)), so 0 and 360 tie. Tied
// angles take their mean rank: each angle of a tie over the ranks r+1 .. r+t
// scores the mean of those t scores (the score at the mean rank shortened by
// sin(πt/N)/(t·sin(π/N))), which keeps the scores summing to the zero vector;
// all angles tied, or two identical samples, give W = 0. With more than two
// samples a sample of fewer than 10 is dropped with a Warning (down to two).
// Two samples, one of fewer than 10, are tested exactly: Prob is the share of
// all splits of the pooled scores into samples of their sizes whose W reaches
// the observed one (W's exact permutation distribution under equal
// distributions), since its chi-squared approximation needs samples of 10 or
// more; ErrorCode 4 only when the splits exceed 10^7.
// O(N log N), the exact test O(C(N, min n)).
class TMWWTestResult final : public TPairTestResult
{
public:
    explicit TMWWTestResult(TPairTestSamples Samples);

    double W() const { return m_w; }
    // Two or more of the pooled angles were equal and shared their scores.
    bool TiesPresent() const { return m_tiesPresent; }
    // Prob is W's exact tail, not the chi-squared approximation.
    bool ExactProb() const { return m_exactProb; }

private:
    void Compute() override;

    double m_w;
    bool m_tiesPresent = false;
    bool m_exactProb = false;
};

// Watson's two-sample U² of the first two samples (Watson 1962; Zar 2010,
// §27.4) on the circle [0, 360) (axes on [0, 180)), so that 0 and 360 are one
// direction, with ties; its significance is a p-level text (ProbText) from the
// table for the two sizes, which Df1 and Df2 carry (smaller, larger).
// ErrorCode 5 for a sample of fewer than 5; -998 and "-----" for grouped data.
class TWatsonU2TestResult final : public TPairTestResult
{
public:
    explicit TWatsonU2TestResult(TPairTestSamples Samples);

    double U2() const { return m_u2; }

private:
    void Compute() override;

    double m_u2;
};

// Hotelling's and Moore's paired tests of the first two samples' variables,
// case by case (ComputePairedTest). Under a subgrouping only the cases of the
// samples' subgroup are paired; two samples of different subgroups are not
// a pair and give NotComputedValue. F and Prob -998 for grouped data.
class THotellingMoorePairedTestResult final : public TPairTestResult
{
public:
    explicit THotellingMoorePairedTestResult(TPairTestSamples Samples);

    // Hotelling's paired F (2 and TotalN − 2 degrees of freedom).
    double F() const { return m_f; }
    // Moore's R*; its p-level text is ProbText.
    double MooreR() const { return m_mooreR; }

private:
    void Compute() override;

    double m_f;
    double m_mooreR;
};
