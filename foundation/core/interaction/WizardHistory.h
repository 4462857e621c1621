#pragma once

#include <QList>

// The path through a wizard: the pages visited in order, the first shown
// page first. Back returns along the path actually taken, not along the
// pages' order. Pages are the wizard's page indexes (0-based).
class TWizardHistory
{
public:
    // Forgets the path; Page is the page shown first.
    void Start(int Page);
    // Page has been reached by going forward.
    void Push(int Page);
    // Drops the last page and returns the one now last; -1 (and nothing
    // dropped) when the path holds a single page or none.
    int Back();
    // Goes back to the first page of the path; -1 when the path is empty.
    int ToFirst();

    bool CanGoBack() const { return m_pages.size() > 1; }
    // The page shown now; -1 when the path is empty.
    int Current() const { return m_pages.isEmpty() ? -1 : m_pages.last(); }
    const QList<int> &Pages() const { return m_pages; }

private:
    QList<int> m_pages;
};
