#include "distributions/VonMises.h"

#include "distributions/BesselFunctions.h"
#include "interaction/MessageDialogs.h"
#include "base/MissingMarkers.h"
#include "distributions/RunTimeRandom.h"
#include "base/VexExceptions.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;
constexpr long double TwoPi = 2 * Pi;

// Tolerance of the comparisons of R with 0 and 1: the relative resolution of
// doubles, 1e-15, times a fuzz factor of 1000.
constexpr double RCompareTolerance = 1e-12;

// Bisection of the inverse distribution function.
constexpr double InverseTolerance = 1e-9;
constexpr int InverseMaxSteps = 1000;

// x reduced into [0, 2 pi).
long double ReduceRadians(long double x)
{
    long double r = std::fmod(x, TwoPi);
    if (r < 0)
        r += TwoPi;
    if (r >= TwoPi) // -tiny + 2 pi rounds up to 2 pi
        r = 0;
    return r;
}

// The distribution function is F(X) = X / (2 pi) + (1 / pi) sum_p c_p sin(pX) with
// c_p = (Ip / I0) / p (Mardia and Jupp 2000, ch. 3.5; Hill 1977). The
// coefficients depend on kappa alone, so they are made once per kappa and serve
// every X.
//
// The ratios Ip / I0 come from the stable backward recurrence: a forward
// recurrence from I0 and I1 loses accuracy at every order and put errors of up
// to 2e-5 into F. The series ends at the first coefficient below the tolerance,
// the largest the term can be, not at the first term that happens to be small:
// near an X where sin(pX) almost vanishes that would drop the rest of the series
// (at X = 7 pi / 25 and kappa = 37 the 25th term is 3e-21 and the rest adds -2e-6).
std::vector<long double> SeriesCoefficients(long double kappa, long double tolerance)
{
    if (kappa <= 0) // Ip(0) = 0 for p >= 1; a negative kappa ends the series at once
        return {};
    // A NaN or infinite kappa gives NaN coefficients.
    std::vector<long double> coefficients = BesselIRatiosToI0(kappa, tolerance);
    for (size_t i = 0; i < coefficients.size(); ++i) {
        coefficients[i] /= static_cast<long double>(i + 1);
        if (coefficients[i] < tolerance) {
            coefficients.resize(i + 1);
            break;
        }
    }
    return coefficients;
}

// The series at x from sin x and cos x.
long double SeriesCdf(const std::vector<long double> &coefficients, long double x, long double sinX, long double cosX)
{
    // sin(pX) by turning (cos pX, sin pX) through X at each order: the rounding
    // errors grow only linearly with p, to about 1e-16 at the thousand orders of
    // kappa = 11000, and the loop needs no sine per order.
    long double sinPX = sinX;
    long double cosPX = cosX;
    long double sum = 0;
    for (long double coefficient : coefficients) {
        const long double term = coefficient * sinPX;
        if (term == 0) // deliberate: sin(pX) is exactly 0 only at X = 0
            break;
        sum += term;
        const long double nextSin = sinPX * cosX + cosPX * sinX;
        cosPX = cosPX * cosX - sinPX * sinX;
        sinPX = nextSin;
    }
    return x / TwoPi + sum / Pi;
}

long double SeriesCdf(const std::vector<long double> &coefficients, long double x)
{
    return SeriesCdf(coefficients, x, std::sin(x), std::cos(x));
}

// The same with sin x and cos x in double precision: an extended-precision
// sine costs ten times as much, and the error it adds to F stays below
// (1 / pi) sum_p (Ip / I0) 1e-16, about 5e-15 at kappa = 11000.
long double SeriesCdfFast(const std::vector<long double> &coefficients, long double x)
{
    double sinX;
    double cosX;
    ::sincos(double(x), &sinX, &cosX);
    return SeriesCdf(coefficients, x, sinX, cosX);
}

// The two values of the series at the mean that every X of one distribution shares.
struct TMeanTerms
{
    long double mean = 0;      // in [0, 2 pi)
    long double atMean = 0;    // SeriesCdf at mean
    long double beforeMean = 0; // SeriesCdf at 2 pi - mean
};

TMeanTerms MeanTerms(const std::vector<long double> &coefficients, double Mean)
{
    TMeanTerms terms;
    // The case split below needs the mean in [0, 2 pi): a negative mean would
    // otherwise count the whole circle once more.
    terms.mean = ReduceRadians(Mean);
    if (terms.mean != 0) { // deliberate exact test: the distribution centred on 0
        terms.atMean = SeriesCdf(coefficients, terms.mean);
        terms.beforeMean = SeriesCdf(coefficients, ReduceRadians(-terms.mean));
    }
    return terms;
}

// P(0 <= theta <= X) for mean direction Mean, from the coefficients of kappa;
// cdf is SeriesCdf or SeriesCdfFast.
template <typename Cdf = long double (*)(const std::vector<long double> &, long double)>
double SeriesIntervalProb(const std::vector<long double> &coefficients, double X, const TMeanTerms &terms,
                          Cdf cdf = static_cast<long double (*)(const std::vector<long double> &, long double)>(
                              SeriesCdf))
{
    const long double x = X;
    const long double mean = terms.mean;

    long double result;
    if (mean == 0) // deliberate exact test: the distribution centred on 0
        result = cdf(coefficients, x);
    else if (mean < x)
        result = cdf(coefficients, x - mean) + terms.atMean;
    else {
        long double d = ReduceRadians(x - mean);
        if (d == 0)
            d = TwoPi;
        result = cdf(coefficients, d) - terms.beforeMean;
    }
    // Rounding may carry the sum a hair outside [0, 1].
    if (!(result >= 0))
        return 0;
    if (result > 1)
        return 1;
    return double(result);
}

// The same for one X: only the term at the mean that X needs is summed.
double SeriesIntervalProb(const std::vector<long double> &coefficients, double X, double Mean)
{
    TMeanTerms terms;
    terms.mean = ReduceRadians(Mean);
    if (terms.mean != 0) { // deliberate exact test, as above
        if (terms.mean < static_cast<long double>(X))
            terms.atMean = SeriesCdf(coefficients, terms.mean);
        else
            terms.beforeMean = SeriesCdf(coefficients, ReduceRadians(-terms.mean));
    }
    return SeriesIntervalProb(coefficients, X, terms);
}

void CheckVonMisesKappa(double kappa)
{
    if (kappa > MaxVonMisesKappa) {
        ShowErrorMessage(QStringLiteral("Concentration value too large\r\n\r\nThe von Mises distribution "
                                        "can't be calculated for concentration values greater than %1")
                             .arg(MaxVonMisesKappa),
                         0, true);
        Abort(); // not reached: ShowErrorMessage aborts
    }
}

} // namespace

double KappaFromR(int n, double R)
{
    if (!(R >= -RCompareTolerance && R <= 1 + RCompareTolerance))
        throw ERangeError(QStringLiteral("Illegal R value in concentration"));
    if (std::fabs(R - 1) <= RCompareTolerance)
        return NotComputedValue;

    double kappa;
    if (R < 0.53)
        kappa = 2 * R + R * R * R + 5 * std::pow(R, 5) / 6;
    else if (R < 0.85)
        kappa = -0.4 + 1.39 * R + 0.43 / (1 - R);
    else
        kappa = 1 / (R * R * R - 4 * R * R + 3 * R);

    if (n <= 15) {
        if (kappa < 2) {
            // Division by n kappa: R = 0 or n = 0 gives NotComputedValue rather
            // than a division by zero.
            const double denominator = double(n) * kappa;
            if (denominator == 0) // deliberate exact test of a zero divisor
                return NotComputedValue;
            kappa = std::max(kappa - 2 / denominator, 0.0);
        } else {
            const double cube = double(n) * n * n;
            if (cube + n == 0)
                return NotComputedValue;
            kappa = (double(n) - 1) * (n - 1) * (n - 1) * kappa / (cube + n);
        }
    }
    return std::isfinite(kappa) ? kappa : NotComputedValue;
}

long double VonMisesCDF(long double X, long double kappa, long double tolerance)
{
    return SeriesCdf(SeriesCoefficients(kappa, tolerance), X);
}

double VonMisesIntervalProb(double X, double Mean, double kappa)
{
    CheckVonMisesKappa(kappa);
    return SeriesIntervalProb(SeriesCoefficients(kappa, VonMisesSeriesTolerance), X, Mean);
}

TVonMisesIntervalProb::TVonMisesIntervalProb(double Mean, double kappa)
{
    CheckVonMisesKappa(kappa);
    m_coefficients = SeriesCoefficients(kappa, VonMisesSeriesTolerance);
    const TMeanTerms terms = MeanTerms(m_coefficients, Mean);
    m_mean = terms.mean;
    m_atMean = terms.atMean;
    m_beforeMean = terms.beforeMean;
}

double TVonMisesIntervalProb::operator()(double X) const
{
    return SeriesIntervalProb(m_coefficients, X, TMeanTerms{m_mean, m_atMean, m_beforeMean}, SeriesCdfFast);
}

double VonMisesInverseCDF(double P, double Mean, double kappa)
{
    if (P <= 0)
        return Mean - double(Pi);
    if (P >= 1)
        return Mean + double(Pi);
    CheckVonMisesKappa(kappa);
    const std::vector<long double> coefficients = SeriesCoefficients(kappa, VonMisesSeriesTolerance);
    const TMeanTerms terms = MeanTerms(coefficients, Mean);
    double lo = 0;
    double fLo = 0;
    double hi = double(TwoPi);
    double mid = 0;
    for (int step = 0; step < InverseMaxSteps; ++step) {
        mid = (lo + hi) / 2;
        const double f = SeriesIntervalProb(coefficients, mid, terms);
        if (std::fabs(f - P) < InverseTolerance)
            break;
        if ((f - P < 0) == (fLo - P < 0)) {
            lo = mid;
            fLo = f;
        } else {
            hi = mid;
        }
    }
    return mid;
}

double RayleighCriticalR(int n, double p)
{
    if (n < 1 || !(p > 0))
        return NotComputedValue;
    const double lnP = std::log(p);
    const double z = -lnP - (2 * lnP + lnP * lnP) / (4.0 * n);
    // For n = 1 and p below about 0.0025 the approximation has no real root.
    if (!(z >= 0) || !std::isfinite(z))
        return NotComputedValue;
    return std::sqrt(z / n);
}

long double IntegrateExpKCos(long double a, long double b, long double kappa)
{
    static constexpr long double Nodes[3] = {0.238619186083197L, 0.661209386466265L, 0.932469514203152L};
    static constexpr long double Weights[3] = {0.467913934572691L, 0.360761573048139L, 0.171324492379170L};
    const long double m = (a + b) / 2;
    const long double h = (b - a) / 2;
    long double sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += Weights[i]
               * (std::exp(kappa * std::cos(m + h * Nodes[i])) + std::exp(kappa * std::cos(m - h * Nodes[i])));
    return h * sum;
}

TVonMisesDeviateTable::TVonMisesDeviateTable(double kappa)
{
    // Test in floating point first: a huge kappa must not reach the integer cast.
    if (!(kappa >= 0) || 2 * kappa + 1 >= MaxVonMisesDeviatePieces + 1)
        throw EMathError(QStringLiteral("Invalid Value"));
    const int m = int(2 * kappa + 1);
    m_kappa = kappa;
    const long double k = kappa;

    // Pieces of [0, pi] on which G = kappa (1 - cos theta) - (j - 1) lies in [0, 1].
    // When 2 kappa is whole the last breakpoint is pi itself; that empty piece is
    // left out (its weight would be 0).
    m_bounds.assign(1, 0.0L);
    if (kappa > 0.5) {
        for (int j = 1; j < m; ++j) {
            const long double theta = std::acos(1 - j / k);
            if (theta < Pi)
                m_bounds.push_back(theta);
        }
    }
    m_bounds.push_back(Pi);
    const int pieces = int(m_bounds.size()) - 1;
    m_weights.assign(pieces, 1.0L);
    if (pieces > 1) {
        long double total = 0;
        for (int j = 0; j < pieces; ++j) {
            m_weights[j] = IntegrateExpKCos(m_bounds[j], m_bounds[j + 1], k);
            total += m_weights[j];
        }
        for (long double &w : m_weights)
            w /= total;
    }
}

double TVonMisesDeviateTable::Draw(const TUniformGenerator &uniform) const
{
    const long double k = m_kappa;
    const int pieces = int(m_weights.size());
    // Choose a piece with probability its weight; the remainder of the draw is a
    // fresh uniform within it. When rounding leaves the draw unspent, the top of
    // the last piece is taken.
    long double running = uniform();
    int piece = pieces - 1;
    long double l = 1;
    for (int j = 0; j < pieces; ++j) {
        running -= m_weights[j];
        if (running < 0) {
            piece = j;
            l = -running / m_weights[j];
            break;
        }
    }

    for (;;) {
        const long double theta = m_bounds[piece] + l * (m_bounds[piece + 1] - m_bounds[piece]);
        const long double g = k * (1 - std::cos(theta)) - piece;
        // Forsythe: accept with probability exp(-g), i.e. when the run of
        // decreasing uniforms below g has even length.
        long double threshold = g;
        long double draw;
        int count = 1;
        for (;;) {
            draw = uniform();
            if (draw > threshold)
                break;
            ++count;
            threshold = draw;
        }
        if (count % 2 == 1) {
            // The last draw is uniform above the threshold: it gives the sign.
            const long double sign = (draw - threshold) / (1 - threshold) - 0.5L;
            return double(sign >= 0 ? theta : -theta);
        }
        l = uniform();
    }
}

double VonMisesDeviate(const TUniformGenerator &uniform, double kappa)
{
    return TVonMisesDeviateTable(kappa).Draw(uniform);
}

double VonMisesRandom(double kappa)
{
    return VonMisesDeviate(UniformRandom, kappa);
}
