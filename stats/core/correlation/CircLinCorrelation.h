#pragma once

#include "multisample/PairTestResult.h"

#include <span>

// The circular-linear correlation of directions Theta (radians) with linear
// values X (Mardia 1976; Fisher 1993, §6.2.3; Zar 2010, eq. 27.47):
// R² = (r_xc² + r_xs² − 2 r_xc r_xs r_cs) / (1 − r_cs²), the squared multiple
// correlation of x on cos θ and sin θ, with its regression F test
// F = R²(n − 3) / (2(1 − R²)) on 2 and n − 3 degrees of freedom.
struct TCircLinCorrelation {
    // NotComputedValue when a Pearson coefficient cannot be formed (a
    // constant variable) or cos θ and sin θ are collinear (1 − r_cs² below
    // 1e-12: the directions lie on one axis).
    double R;
    // NotComputedValue with R, for three pairs or fewer (no degrees of
    // freedom) and for R = 1 (F is infinite).
    double F;
    // NotComputedValue with R and for three pairs or fewer; 0 for R = 1.
    double Prob;
};
TCircLinCorrelation CircLinCorrelation(std::span<const double> Theta, std::span<const double> X);

// The circular-linear correlation of the first sample's variable with the
// linear variable LinearVariable, case by case (CircLinPairs). ProbText is
// "*****" when the probability was not computed and empty otherwise (Prob
// holds it). Variables with data up to different last cases give ErrorCode 6.
class TCircLinCorrTestResult final : public TPairTestResult
{
public:
    // ListOption: the list's jackknife option at creation, kept for the
    // writer; the computation does not use it. LinearVariable is not owned.
    TCircLinCorrTestResult(TPairTestSamples Samples, bool ListOption, const TVexVariable &LinearVariable);

    bool ListOption() const { return m_listOption; }
    double R() const { return m_r; }
    double F() const { return m_f; }

private:
    void Compute() override;

    bool m_listOption;
    double m_r;
    double m_f;
};
