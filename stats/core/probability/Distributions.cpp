#include "probability/Distributions.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>
#include <numbers>

namespace {

// Every argument is checked before Boost.Math sees it; this policy only makes
// sure that what slips through (an evaluation that fails to converge) comes
// back as a value instead of an exception.
using TQuietPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>>;

// A probability from Boost.Math, with anything not finite taken as out of domain.
double FiniteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

bool IsDegreesOfFreedom(double nu)
{
    return std::isfinite(nu) && nu >= 1.0;
}

} // namespace

double FUpperTailProb(double nu1, double nu2, double F)
{
    if (!IsDegreesOfFreedom(nu1) || !IsDegreesOfFreedom(nu2) || !(F >= 0.0))
        return 0.0;
    if (std::isinf(F))
        return 0.0;
    const double x = nu2 / (nu2 + nu1 * F);
    return FiniteOrZero(boost::math::ibeta(nu2 / 2, nu1 / 2, x, TQuietPolicy()));
}

double ChiSquareUpperTail(double nu, double chi2)
{
    if (!(nu > 0.0) || std::isinf(nu) || !(chi2 > 0.0))
        return 0.0;
    if (std::isinf(chi2))
        return 0.0;
    return FiniteOrZero(boost::math::gamma_q(nu / 2, chi2 / 2, TQuietPolicy()));
}

double NormalTwoTailProb(double u)
{
    if (std::isnan(u))
        return 0.0;
    return FiniteOrZero(boost::math::erfc(std::fabs(u) / std::numbers::sqrt2, TQuietPolicy()));
}

double NormalDensity(double u)
{
    const double exponent = u * u / 2;
    if (!(exponent <= NormalDensityExponentLimit))
        return 0.0;
    return std::exp(-exponent) / std::sqrt(2 * std::numbers::pi);
}

double FQuantile(double nu1, double nu2, double p)
{
    if (!IsDegreesOfFreedom(nu1) || !IsDegreesOfFreedom(nu2) || !(p >= 0.0 && p < 1.0))
        return 0.0;
    const boost::math::fisher_f_distribution<double, TQuietPolicy> distribution(nu1, nu2);
    return FiniteOrZero(boost::math::quantile(distribution, p));
}
