#pragma once

#include "multisample/PairTestResult.h"

#include <cstdint>
#include <span>

// The circular-circular correlation coefficient ρ_T of Fisher and Lee (1983)
// (Fisher 1993, eq. 6.36) of the paired directions X and Y (radians):
// ρ_T = 4(AB − CD) / √((n² − E² − F²)(n² − G² − H²)) with A = Σ cos x cos y,
// B = Σ sin x sin y, C = Σ cos x sin y, D = Σ sin x cos y, E = Σ cos 2x,
// F = Σ sin 2x, G = Σ cos 2y, H = Σ sin 2y. It is 1 for y = x + c and −1 for
// y = c − x. 0 when either set of directions has no spread about a single
// axis (a factor of the denominator is numerically zero, below 1e-12·n²).
double CircCircCorrelation(std::span<const double> X, std::span<const double> Y);

// The jackknife of ρ_T (Fisher 1993, §6.3.3; Efron 1982, ch. 3) from the n
// leave-one-out coefficients r₍ₛ₎ with mean r̄: the estimate
// J = n·r − (n − 1)·r̄, the standard error √((n − 1)/n · Σ(r₍ₛ₎ − r̄)²) and the
// approximate 95% interval J ± 1.96·StdError. Every value NotComputedValue
// below three pairs (the leave-one-out coefficients of two pairs carry no
// information: one pair has no correlation).
struct TCircCircJackknife {
    double R;
    double RBar;
    double Estimate;
    double StdError;
    double Low;
    double High;
};
TCircCircJackknife CircCircJackknife(std::span<const double> X, std::span<const double> Y);

// The circular-circular correlation of the variables of the first two
// samples, case by case (CircCircPairs). With Jackknife, ProbText is "< 0.05"
// when the jackknife interval excludes 0 and "ns" otherwise; without it "-".
// Prob is −1. Variables with data up to different last cases give ErrorCode
// 6, R and Prob NotComputedValue and "*****".
class TCircCircCorrTestResult final : public TPairTestResult
{
public:
    TCircCircCorrTestResult(TPairTestSamples Samples, bool Jackknife);

    bool Jackknife() const { return m_jackknife; }
    double R() const { return m_r; }
    // The jackknife estimate and interval; NotComputedValue without Jackknife.
    double JackknifeEstimate() const { return m_jackknifeEstimate; }
    double JackknifeLow() const { return m_jackknifeLow; }
    double JackknifeHigh() const { return m_jackknifeHigh; }

private:
    void Compute() override;

    bool m_jackknife;
    double m_r;
    double m_jackknifeEstimate;
    double m_jackknifeLow;
    double m_jackknifeHigh;
};
