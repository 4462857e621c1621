#pragma once

#include <cstdint>
#include <vector>

// The statistics of the one-sample tests, from the sorted angles (degrees,
// ascending) or from their distribution-function values. TVexBasicStats runs
// them on its sample; they are apart so that they can be checked alone.

// Rayleigh's probability of Z = n R̄² for n uniform angles. Below n = 50
// Greenwood and Durand's (1955) series while it holds,
// that is while its first correction (Z² − 2Z)/4n is at most 0.9 of the
// leading term, Z ≤ 1 + √(1 + 3.6n); past that the series turns negative for
// concentrated small samples and falls far too slowly for larger ones, so
// Zar's approximation exp(√(1 + 4n + 4(n² − nZ)) − (1 + 2n)) (Zar 2010,
// eq. 27.4) carries on, scaled to meet the series there. From n = 50 on e^-Z.
// The answer lies in (0, 1] and falls as Z grows.
double RayleighProbability(std::int32_t N, double Z);

// The V test's probability of u = sqrt(2n) V (Durand and Greenwood 1958;
// Batschelet 1981, §4.3), clamped into [0, 1].
double VTestProbability(std::int32_t N, double U);

// Rao's spacing U = ½ Σ |Tᵢ − 360/n| over the n spacings of the sorted angles,
// the last one wrapping round (Rao 1976; Zar 2010, eq. 27.10); degrees.
double RaoSpacingU(const double *Sorted, std::int32_t N);

// Watson's U² and Kuiper's V of the distribution-function values zᵢ = F(θᵢ)
// of the sorted angles, taken one at a time in order, so that no array of them
// is kept:
// - Watson's U² = Σ (zᵢ − (2i − 1)/2n)² − n (z̄ − ½)² + 1/12n, with the values
//   floored at 0 (Watson 1961; Mardia and Jupp 2000, §6.3.2); Uniform applies
//   the modification for a fully specified distribution,
//   (U² − 0.1/n + 0.1/n²)(1 + 0.8/n) (Stephens 1970);
// - Kuiper's modified V = (D⁺ + D⁻)(√n + 0.155 + 0.24/√n) with
//   D⁺ = max (i/n − zᵢ), D⁻ = max (zᵢ − (i − 1)/n) (Kuiper 1960; Stephens
//   1970; Fisher 1993, §4.3.1).
class TFitStatistics
{
public:
    // N: the number of values that will be added.
    explicit TFitStatistics(std::int32_t N) : m_n(N), m_step(1.0 / N), m_halfStep(0.5L / N) {}
    // The next value, in the order of the sorted angles.
    void Add(double Z);
    double WatsonU2(bool Uniform) const;
    double KuiperV() const;

private:
    std::int32_t m_n;
    double m_step;          // 1/n
    long double m_halfStep; // 1/2n
    std::int32_t m_added = 0;
    long double m_sumZ = 0;
    long double m_sumSquares = 0;
    double m_dPlus = -1e307;
    double m_dMinus = -1e307;
};

// The two statistics of a whole array of values, in order.
double WatsonU2Statistic(const std::vector<double> &Z, bool Uniform);
double KuiperVStatistic(const std::vector<double> &Z);
