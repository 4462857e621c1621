#pragma once

#include "dataset/VexDataSet.h"
#include "variables/VexGroup.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>

// Fills an empty data set with the benches' usual data: Cases cases in four
// variables (angles, linear, time of day in whole seconds, a subgroup of four
// sites), drawn from a fixed seed so that every run reads the same values.
inline void FillBenchDataSet(TVex2Dat &d, std::int32_t Cases)
{
    d.SetTitle(QStringLiteral("Bench"));
    TVexVariable *angles = d.AddVariable(vtAngles, QStringLiteral("Dir"), -1, Cases);
    TVexVariable *linear = d.AddVariable(vtLinear, QStringLiteral("Len"), -1, Cases);
    TVexVariable *time = d.AddVariable(vtTime, QStringLiteral("Hour"), -1, Cases);
    auto *group =
        dynamic_cast<TVexGroup *>(d.AddVariable(vtSubgroup, QStringLiteral("Site"), -1, Cases));
    group->Labels() = QStringList({"North", "East", "South", "West"});
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> circle(0, 360);
    std::uniform_real_distribution<double> length(0, 1000);
    for (std::int32_t i = 1; i <= Cases; ++i) {
        angles->SetAsFloat(i, circle(rng));
        linear->SetAsFloat(i, length(rng));
        time->SetAsFloat(i, double(rng() % 86400) / 240);
        group->SetLabelIndex(i, std::int32_t(rng() % 4));
    }
}
