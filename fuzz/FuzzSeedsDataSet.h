#pragma once

#include <QString>

class TVex2Dat;

// A variable of every kind with three cases and two subgroup labels.
void FillSeedDataSet(TVex2Dat &Data);

// Seeds of the version-1 file and binary-stream harnesses, under Root.
void WriteDataSetSeeds(const QString &Root);
