/*
 * Decides which page the report wizard shows next and where the dialog sits when it unfolds. Next
 * pushes the page NextPage chooses, and Back pops it. StartPage is never removed, so Current has
 * an entry to return.
 */
#include "reporting/ErrorReportWizard.h"

#include <algorithm>

void TReportWizardNav::Restart()
{
    m_stack.clear();
    m_stack << TReportPage::StartPage;
}

bool TReportWizardNav::CanGoNext() const
{
    switch (Current()) {
    case TReportPage::StartPage:
    case TReportPage::DescrPage:
    case TReportPage::ReportMethodPage:
    case TReportPage::AttachPage:
        return true;
    default:
        return false;
    }
}

TReportPage TReportWizardNav::NextPage(int methodIndex) const
{
    switch (Current()) {
    case TReportPage::StartPage:
        return TReportPage::DescrPage;
    case TReportPage::DescrPage:
        return TReportPage::ReportMethodPage;
    case TReportPage::ReportMethodPage:
        // Without e-mail the buttons move up by one, so index 1 means CopyPage with it and
        // PrintPage without.
        if (m_emailPossible) {
            if (methodIndex == 0)
                return TReportPage::AttachPage;
            return methodIndex == 1 ? TReportPage::CopyPage : TReportPage::PrintPage;
        }
        return methodIndex == 0 ? TReportPage::CopyPage : TReportPage::PrintPage;
    case TReportPage::AttachPage:
        return TReportPage::MailPage;
    default:
        return Current();
    }
}

TReportPage TReportWizardNav::Next(int methodIndex)
{
    if (!CanGoNext())
        return Current();
    m_stack << NextPage(methodIndex);
    return Current();
}

TReportPage TReportWizardNav::Back()
{
    if (CanGoBack())
        m_stack.removeLast();
    return Current();
}

TUnfoldPlacement::Geometry TUnfoldPlacement::Toggle(int currentTop)
{
    if (!m_firstTopTaken) {
        m_firstTop = currentTop;
        m_firstTopTaken = true;
    }
    m_unfolded = !m_unfolded;
    if (m_unfolded) {
        // With heights 200 and 500 and a first top of 300 the dialog moves to 150; a first top of
        // 100 would give -50 and becomes 0.
        const int top = m_firstTop - (m_fullHeight - m_collapsedHeight) / 2;
        return {m_fullHeight, std::max(0, top)};
    }
    return {m_collapsedHeight, std::max(0, m_firstTop)};
}
