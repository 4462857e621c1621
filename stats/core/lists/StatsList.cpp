/*
 * Summarises a list of sample statistics, either as second-order statistics over the sample means
 * or as a data set with one case per sample, which can be saved to a file.
 */
#include "lists/StatsList.h"

#include "lists/ResultSettings.h"

#include "base/MissingMarkers.h"
#include "dataset/VexDataSet.h"
#include "variables/VarTypes.h"
#include "variables/VexVariable.h"

namespace {

const QString MeansName = QStringLiteral("Means");
const QString RsName = QStringLiteral("Rs");
const QString SampleName = QStringLiteral("Sample");

// Save mode of TVex2Dat::SaveByMode that always asks for a file name.
constexpr int SaveAsMode = 2;

// A value not computed is a missing case: the marker is no angle, and an
// angles variable refuses it.
double StoredValue(double Value)
{
    return Value == NotComputedValue ? MissingValue : Value; // marker, compared exactly
}

} // namespace

// Both settings are read once here, so a later change does not affect an existing list.
TStatsList::TStatsList() : m_decimals(ResultDecimals()), m_showSeconds(ResultShowSeconds()) {}

TStatsList::~TStatsList() = default;

bool TStatsList::AllAxial() const
{
    // An empty list would give true; ComputeSecondOrder returns before asking in that case.
    for (std::int32_t i = 1; i <= Count(); ++i)
        if (!GetItem(i).IsAxial())
            return false;
    return true;
}

void TStatsList::ComputeSecondOrder()
{
    if (Count() < 1)
        return;
    auto second = std::make_unique<TVex2ndStats>(AllAxial());
    for (std::int32_t i = 1; i <= Count(); ++i) {
        const TVexBasicStats &s = GetItem(i);
        second->AddSample(s.IsGrouped(), s.MeanAngle(), s.R());
    }
    // The first sample's variable type stands for the whole list.
    second->SetVarType(GetItem(1).GetVarType());
    second->Compute();
    // Stored only after Compute has finished, so an exception leaves the earlier second-order
    // result in place.
    m_secondOrder = std::move(second);
}

std::unique_ptr<TVex2Dat> TStatsList::MeansDataSet() const
{
    auto data = std::make_unique<TVex2Dat>();
    TVexVariable *means = data->AddVariable(vtAngles, MeansName, -1, -1);
    TVexVariable *rs = data->AddVariable(vtLinear, RsName, -1, -1);
    TVexVariable *names = data->AddVariable(vtLabel, SampleName, -1, -1);
    // Each pass appends one value to all three variables, which keeps case i belonging to sample
    // i.
    for (std::int32_t i = 1; i <= Count(); ++i) {
        const TVexBasicStats &s = GetItem(i);
        means->AppendFloat(StoredValue(s.MeanAngle()));
        rs->AppendFloat(StoredValue(s.R()));
        names->AppendString(s.SampleName());
    }
    return data;
}

int TStatsList::SaveMeansToFile() const
{
    const std::unique_ptr<TVex2Dat> data = MeansDataSet();
    return data->SaveByMode(SaveAsMode);
}
