#include "multisample/MultisampleTests.h"

#include "basic/VexBasicStats.h"

#include "base/MissingMarkers.h"
#include "secondorder/PairedTest.h"
#include "secondorder/SubgroupCases.h"
#include "tables/CriticalTables.h"
#include "variables/VariableFactory.h"
#include "variables/VexCircular.h"

#include <algorithm>

namespace {

// A copy of Source holding only the cases 1 .. Count that belong to the
// subgroup Label of Group, in order: both variables of a pair are cut alike,
// so that their cases stay paired.
std::unique_ptr<TVexCircular> SubgroupCopy(const TVexCircular &Source, const TVexVariable *Group,
                                           const QString &Label, std::int32_t Count)
{
    std::unique_ptr<TVexVariable> copy =
        CreateVariableOfClass(QString::fromLatin1(Source.ClassName()), nullptr, Source.GetName(), Source.GetCount());
    auto *circular = dynamic_cast<TVexCircular *>(copy.get());
    if (!circular)
        throw Source.AccessError(QStringLiteral("circular"));
    circular->Assign(Source);
    double *values = circular->Values().Data();
    std::int32_t kept = 0;
    for (std::int32_t j = 1; j <= Count; ++j)
        if (CaseInSubgroup(Group, Label, j))
            values[kept++] = values[j - 1];
    circular->Resize(kept, kept);
    circular->SetAllMissingDirty(true);
    copy.release();
    return std::unique_ptr<TVexCircular>(circular);
}

} // namespace

THotellingMoorePairedTestResult::THotellingMoorePairedTestResult(TPairTestSamples Samples)
    : TPairTestResult(std::move(Samples), true)
    , m_f(NotComputedValue)
    , m_mooreR(NotComputedValue)
{
    Initialize();
}

void THotellingMoorePairedTestResult::Compute()
{
    m_probText = NotComputedText;
    if (SampleCount() < 2)
        return;
    const TVexBasicStats &a = Sample(1);
    const TVexBasicStats &b = Sample(2);
    if (a.IsGrouped() || b.IsGrouped()) {
        m_f = GroupedInvalidValue;
        m_prob = GroupedInvalidValue;
        m_mooreR = GroupedInvalidValue;
        m_probText = GroupedInvalidText;
        return;
    }
    // The source variables, not the samples' copies: the pairs are cases.
    const auto *A = dynamic_cast<const TVexCircular *>(a.Variable());
    const auto *B = dynamic_cast<const TVexCircular *>(b.Variable());
    if (!A || !B)
        return;

    TPairedSSCP sscp;
    const TVexVariable *groupA = a.SubgroupLabel().isEmpty() ? nullptr : a.GroupVariable();
    const TVexVariable *groupB = b.SubgroupLabel().isEmpty() ? nullptr : b.GroupVariable();
    if (groupA || groupB) {
        // Under a subgrouping a pair is the same cases of two variables, so
        // only the cases of the samples' common subgroup are paired; samples
        // of different subgroups are no pair at all.
        if (groupA != groupB || a.SubgroupLabel() != b.SubgroupLabel()) {
            m_totalN = 0;
            return;
        }
        const std::int32_t count = std::min(A->GetCount(), B->GetCount());
        const auto subA = SubgroupCopy(*A, groupA, a.SubgroupLabel(), count);
        const auto subB = SubgroupCopy(*B, groupA, a.SubgroupLabel(), count);
        sscp = ComputePairedTest(*subA, *subB);
    } else {
        sscp = ComputePairedTest(*A, *B);
    }
    m_f = sscp.F;
    m_prob = sscp.FProb;
    m_totalN = sscp.N;
    m_mooreR = sscp.MooreR;
    m_probText = sscp.MoorePText.isEmpty() ? NotComputedText : sscp.MoorePText;
}
