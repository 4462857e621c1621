#pragma once

#include <QString>

class TVex2Dat;

// "Change data layout": which changes the data allow, the one preselected,
// and the description shown above the choices.

enum class TLayoutChoice { Consolidate, Separate, RawToFrequency, FrequencyToRaw };

struct TLayoutChoices
{
    // Raw data to a frequency table is always offered.
    bool ConsolidateEnabled = false;
    bool SeparateEnabled = false;
    bool FrequencyToRawEnabled = false;
    // The last enabled of consolidate, separate, frequency to raw; else raw to frequency.
    TLayoutChoice Chosen = TLayoutChoice::RawToFrequency;
    // The description (rich text), with a note on what the types prevent.
    QString Description;
};

TLayoutChoices LayoutChoicesFor(const TVex2Dat &DataSet);
