#include "secondorder/TwoSampleU2.h"

#include "base/MissingMarkers.h"

#include <algorithm>

double WatsonTwoSampleU2(std::vector<double> A, std::vector<double> B)
{
    if (A.empty() || B.empty())
        return NotComputedValue;
    std::sort(A.begin(), A.end());
    std::sort(B.begin(), B.end());
    const auto n1 = static_cast<double>(A.size());
    const auto n2 = static_cast<double>(B.size());
    const double N = n1 + n2;

    std::size_t q = 0; // observations of A at or below the current value
    std::size_t r = 0;
    double sumTd = 0;
    double sumTd2 = 0;
    while (q < A.size() || r < B.size()) {
        double v;
        if (q == A.size())
            v = B[r];
        else if (r == B.size())
            v = A[q];
        else
            v = std::min(A[q], B[r]);
        std::size_t t = 0;
        // Equal values are one step of the distribution functions: ties are exact.
        while (q < A.size() && !(v < A[q])) {
            ++q;
            ++t;
        }
        while (r < B.size() && !(v < B[r])) {
            ++r;
            ++t;
        }
        const double d = static_cast<double>(q) / n1 - static_cast<double>(r) / n2;
        sumTd += static_cast<double>(t) * d;
        sumTd2 += static_cast<double>(t) * d * d;
    }
    return n1 * n2 / (N * N) * (sumTd2 - sumTd * sumTd / N);
}
