#pragma once

#include "variables/VariableServices.h"

#include "PinnedFormats.h"

#include <gtest/gtest.h>

// Base of the tests over data sets: pinned English formats, a clock standing
// still and fixed editor display settings, gathered in the variable services
// that the test hands its data sets.
class PinnedServicesTest : public ::testing::Test
{
protected:
    PinnedServicesTest(int Decimals, bool ShowSeconds)
        : display(Decimals, ShowSeconds)
    {
        services.Formats = &formats;
        services.Clock = &clock;
        services.Editor = &display;
    }

    FormatSettings formats = PinnedFormats::English();
    TFixedClock clock{45728.5};
    TFixedEditorDisplaySettings display;
    TVariableServices services;
};
