/*
 * Treats the visited pages as a stack whose last element is the page shown, so going back only
 * shortens it.
 */
#include "interaction/WizardHistory.h"

void TWizardHistory::Start(int Page)
{
    m_pages = {Page};
}

void TWizardHistory::Push(int Page)
{
    m_pages.append(Page);
}

int TWizardHistory::Back()
{
    if (!CanGoBack())
        return -1;
    m_pages.removeLast();
    return m_pages.last();
}

int TWizardHistory::ToFirst()
{
    if (m_pages.isEmpty())
        return -1;
    m_pages.resize(1);
    return m_pages.first();
}
