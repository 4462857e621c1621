/*
 * Forwards the builders' page calls to TGraphPages, taking the group with the highest index as the
 * current one both for adding pages and for removing an empty group.
 */
#include "builders/GraphPagesSink.h"

#include "chart/DRVBaseChart.h"
#include "graphs/GraphPages.h"

#include <memory>

int TGraphPagesSink::AddPage(TDRVBaseChart *Chart, const QString &Caption)
{
    std::unique_ptr<TDRVBaseChart> owned(Chart);
    // Without any group this is -1.
    const int group = m_pages.GroupCount() - 1;
    return m_pages.AddPage(std::move(owned), Caption, -1, group, -1);
}

void TGraphPagesSink::SetPageCaption(int Page, const QString &Caption) { m_pages.SetPageCaption(Page, Caption); }

void TGraphPagesSink::RemovePage(int Page) { m_pages.RemovePage(Page, false); }

void TGraphPagesSink::RemoveEmptyGroup()
{
    if (m_pages.GroupCount() > 0)
        m_pages.RemoveEmptyGroup(m_pages.GroupCount() - 1);
}
