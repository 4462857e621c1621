#pragma once

#include "dataset/VexDataSet.h"
#include "variables/VariableServices.h"

#include "PinnedFormats.h"
#include "ScopedAppSettings.h"
#include "ScriptedUserInterface.h"

#include <gtest/gtest.h>

// A data set for the selection tests: variables are added by type with three
// cases each; linear variables get values unless asked to stay all missing.
// Installs a scripted user interface and a private settings store.
class SelectionDataTest : public ::testing::Test
{
protected:
    SelectionDataTest();
    ~SelectionDataTest() override;

    // Adds a variable of Type named Name (empty: unnamed) and returns it.
    TVexVariable *Add(int Type, const QString &Name, bool Selected = false, bool AllMissing = false);
    // Adds angles grouped by Width degrees.
    TVexVariable *AddGrouped(int Type, const QString &Name, double Width);
    // Subgroups the data set by variable Index (1-based).
    void SubgroupBy(int Index, TDateSummary Summary = dsNone);
    // Makes the data set the open one (CurrentDataSet) until the test ends.
    void MakeCurrent();

    TScriptedHost host;
    TScopedAppSettings settings;
    FormatSettings formats = PinnedFormats::English();
    TFixedClock clock{45728.5};
    TVariableServices services;
    TVex2Dat ds;

private:
    TVex2Dat *m_previousCurrent = nullptr;
    bool m_madeCurrent = false;
};
