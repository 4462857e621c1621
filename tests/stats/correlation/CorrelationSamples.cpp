#include "CorrelationSamples.h"

#include <cstdint>

namespace {

template <typename Var>
void Fill(Var &v, const std::vector<double> &Values)
{
    for (const double x : Values) {
        // Gap is an exact sentinel of the tests.
        if (x == Gap)
            v.SetMissing(v.GetCount() + 1);
        else
            v.AppendFloat(x);
    }
}

} // namespace

std::unique_ptr<TVexAngles> MakeAngleVar(const std::vector<double> &Values, bool Axial)
{
    std::unique_ptr<TVexAngles> v = Axial ? std::make_unique<TVexAxial>(nullptr, QStringLiteral("Axes"))
                                          : std::make_unique<TVexAngles>(nullptr, QStringLiteral("Angles"));
    Fill(*v, Values);
    return v;
}

std::unique_ptr<TVexFloat> MakeLinearVar(const std::vector<double> &Values)
{
    auto v = std::make_unique<TVexFloat>(nullptr, QStringLiteral("Linear"));
    Fill(*v, Values);
    return v;
}

std::unique_ptr<TVexBasicStats> MakeSample(const TVexVariable &Variable, const TVexVariable *Group,
                                           const QString &Label)
{
    return std::make_unique<TVexBasicStats>(Variable, Group, Label, 0.0, std::uint8_t(0), nullptr,
                                            std::uint8_t(0));
}

TPairTestSamples MakeSamples(std::unique_ptr<TVexBasicStats> A, std::unique_ptr<TVexBasicStats> B)
{
    TPairTestSamples samples;
    samples.push_back(std::move(A));
    if (B)
        samples.push_back(std::move(B));
    return samples;
}
