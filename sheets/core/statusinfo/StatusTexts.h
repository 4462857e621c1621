#pragma once

#include <QString>

class TVex2Dat;

// The texts of the "Currently open file" window for a data set.
struct TStatusTexts
{
    // The data file's name ("Unnamed" without one, " (read only)" added),
    // or "None" without data.
    QString DataFilename;
    // Size, subgrouping, vector pairs, filter and title; lines end in "\n".
    // Empty without data.
    QString FileInfo;
    // The data file's name for error reports; empty without data.
    QString ReportFileName;
};

// The texts for DataSet (null or without variables: no data).
TStatusTexts BuildStatusTexts(const TVex2Dat *DataSet);
