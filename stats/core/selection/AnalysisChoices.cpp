/*
 * Holds the option values behind two dialogs and adjusts them to the data set and to each other.
 * Both classes start with Open, which copies the stored options, looks through the data set for
 * grouped circular variables and keeps aside the user's value that a rule may override. Later
 * changes work on the copy, and the value kept aside is what is restored or stored again.
 */
#include "selection/AnalysisChoices.h"

#include "dataset/VexDataSet.h"
#include "variables/VexCircular.h"

void TStatChoices::Open(const TStatOptions &Choices, const TVex2Dat *DataSet)
{
    m_options = Choices;
    m_savedChiSq = Choices.ChiSq;
    m_hasGroupedData = DataSetHasGroupedData(DataSet);
    if (!m_hasGroupedData)
        m_options.ChiSq = false;
}

// Relies on the grouped-data state found by Open, and leaves the remembered chi-squared choice
// alone.
void TStatChoices::Set(const TStatOptions &Choices)
{
    m_options = Choices;
    if (!m_hasGroupedData)
        m_options.ChiSq = false;
}

std::optional<bool> TStatChoices::ChiSqToStore() const
{
    if (m_hasGroupedData)
        return std::nullopt;
    return m_savedChiSq;
}

bool TStatChoices::DataSetHasGroupedData(const TVex2Dat *DataSet)
{
    if (!DataSet)
        return false;
    for (int i = 1; i <= DataSet->GetVariableCount(); ++i) {
        const auto *c = dynamic_cast<const TVexCircular *>(DataSet->GetVariable(i));
        if (c && c->IsGrouped())
            return true;
    }
    return false;
}

void TPairTestChoices::Open(const TPairTestOptions &Choices, const TVex2Dat *DataSet)
{
    m_options = Choices;
    m_savedTestType = Choices.TestType;
    if (const std::optional<double> width = FirstGroupWidth(DataSet))
        m_options.CWidth = *width;
    ChooseTest(m_options.Chosen);
}

void TPairTestChoices::ChooseTest(Test Chosen)
{
    m_options.Chosen = Chosen;
    // Going from the F test with type 1 to Watson's U² keeps 1 aside and shows 0, and going back
    // restores 1.
    if (Chosen == Test::WatsonU2) {
        m_savedTestType = m_options.TestType;
        m_options.TestType = PairwiseIndex;
    } else {
        m_options.TestType = m_savedTestType;
        m_savedTestType = m_options.TestType;
    }
}

void TPairTestChoices::SetTestType(int Index)
{
    m_options.TestType = Index == MultisampleIndex ? MultisampleIndex : PairwiseIndex;
    // The user's own choice is the one to give back after Watson's U², not
    // the one the dialog opened with.
    if (TestTypeEnabled())
        m_savedTestType = m_options.TestType;
}

bool TPairTestChoices::TestTypeEnabled() const
{
    return m_options.Chosen == Test::MWWTest || m_options.Chosen == Test::ChiSq || m_options.Chosen == Test::FTest;
}

std::optional<double> TPairTestChoices::FirstGroupWidth(const TVex2Dat *DataSet)
{
    if (!DataSet)
        return std::nullopt;
    for (int i = 1; i <= DataSet->GetVariableCount(); ++i) {
        const auto *c = dynamic_cast<const TVexCircular *>(DataSet->GetVariable(i));
        if (!c || !c->IsGrouped())
            continue;
        const int type = c->GetVarType();
        // The range test depends on the order of the type constants, and vtLunar is tested
        // separately.
        if ((type >= vtAngles && type <= vtTime) || type == vtLunar)
            return c->GetGroupWidth();
    }
    return std::nullopt;
}
