#pragma once

#include "dataset/VexDataSet.h"
#include "variables/VariableServices.h"

#include "PinnedFormats.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <initializer_list>

// The open data set of the data dialogs' tests: variables added by type with
// the values given; a scripted user interface, a private settings store,
// pinned English formats and a fixed clock. The data set is CurrentDataSet
// for the life of the test.
class DialogDataTest : public ::testing::Test
{
protected:
    DialogDataTest();
    ~DialogDataTest() override;

    // Appends a variable of Type named Name holding Values (as numbers; date
    // serials for date kinds) and returns it.
    TVexVariable *Add(int Type, const QString &Name, std::initializer_list<double> Values = {10, 20, 30});

    TScriptedHost host;
    TScopedAppSettings settings;
    FormatSettings formats = PinnedFormats::English();
    // 2025-03-12 12:00.
    TFixedClock clock{45728.5};
    TVariableServices services;
    TVex2Dat ds;

private:
    TVex2Dat *m_previousCurrent;
};
