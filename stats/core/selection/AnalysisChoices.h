#pragma once

#include "options/AnalysisOptions.h"

#include <optional>

class TVex2Dat;

// The rules of the analysis option dialogs, apart from their windows: which
// controls are greyed by the other choices, the values forced by the data
// set, and the options value each dialog hands to the engine on OK. The
// dialog passes every change of its controls in and shows what comes out.

// Single-sample statistics.
class TStatChoices
{
public:
    // The dialog is shown with these (stored or initial) choices: the
    // chi-squared choice is remembered, and without grouped circular data
    // it is unchecked and greyed.
    void Open(const TStatOptions &Choices, const TVex2Dat *DataSet);
    void Set(const TStatOptions &Choices);
    const TStatOptions &Options() const { return m_options; }

    bool HasGroupedData() const { return m_hasGroupedData; }
    bool SavedChiSq() const { return m_savedChiSq; }
    bool ChiSqEnabled() const { return m_hasGroupedData; }
    // The expected mean and its label follow the V test.
    bool ExpMeanEnabled() const { return m_options.VTest; }
    // The test distribution serves Watson's U² and Kuiper's test.
    bool WatsonDistEnabled() const { return m_options.WatsonsU2 || m_options.Kuipers; }
    // After OK without grouped data: the chi-squared choice to keep stored in
    // place of the state forced off, so that the user's choice returns with
    // the next grouped data set. None with grouped data.
    std::optional<bool> ChiSqToStore() const;

    // Some circular variable of the data set is grouped.
    static bool DataSetHasGroupedData(const TVex2Dat *DataSet);

private:
    TStatOptions m_options;
    bool m_savedChiSq = false;
    bool m_hasGroupedData = false;
};

// Multisample and paired tests.
class TPairTestChoices
{
public:
    using Test = TPairTestOptions::Test;
    static constexpr int PairwiseIndex = 0;
    static constexpr int MultisampleIndex = 1;

    // The dialog is shown with these choices: the test type is remembered,
    // the class width starts at the group width of the first grouped
    // circular variable (when there is one), and the chosen test's rules apply.
    void Open(const TPairTestOptions &Choices, const TVex2Dat *DataSet);
    // A test button was chosen: Watson's U² is pairwise only, so the test
    // type is kept aside and "Pairwise" shown; the other tests get it back.
    void ChooseTest(Test Chosen);
    // The user chose a test type (only possible while it is enabled); it is
    // the one a later change of test gives back.
    void SetTestType(int Index);
    void SetCWidth(double Width) { m_options.CWidth = Width; }
    void SetDropZero(bool Flag) { m_options.DropZero = Flag; }
    const TPairTestOptions &Options() const { return m_options; }

    int SavedTestType() const { return m_savedTestType; }
    // Class width and empty classes concern the chi-squared test only.
    bool ChiOptionsEnabled() const { return m_options.Chosen == Test::ChiSq; }
    // Pairwise or multisample is a choice for the F, chi-squared and
    // Mardia-Watson-Wheeler tests only.
    bool TestTypeEnabled() const;

    // The group width of the first variable in data-set order that is
    // circular, grouped and of a kind measured in degrees (angles, axial,
    // circular proportions and percentages, times, lunar phases).
    static std::optional<double> FirstGroupWidth(const TVex2Dat *DataSet);

private:
    TPairTestOptions m_options;
    int m_savedTestType = PairwiseIndex;
};

// Correlations.
class TCorrChoices
{
public:
    void Set(const TCorrOptions &Choices) { m_options = Choices; }
    const TCorrOptions &Options() const { return m_options; }
    // Linear variables are listed for circular-linear correlations only.
    bool IncludeLinear() const { return !m_options.CircCircCorrel; }
    // Jackknifed probabilities exist for circular-circular correlations only.
    bool CalcProbEnabled() const { return m_options.CircCircCorrel; }

private:
    TCorrOptions m_options;
};
