#pragma once

#include "builders/GraphPageSink.h"

class TGraphPages;

// The builders' page sink over the graphs window's pages: new pages go into
// the current (last) group.
class TGraphPagesSink : public TGraphPageSink
{
public:
    explicit TGraphPagesSink(TGraphPages &Pages)
        : m_pages(Pages)
    {}

    int AddPage(TDRVBaseChart *Chart, const QString &Caption) override;
    void SetPageCaption(int Page, const QString &Caption) override;
    void RemovePage(int Page) override;
    void RemoveEmptyGroup() override;
    void SetPagesEdited() override { m_edited = true; }
    bool PagesEdited() const { return m_edited; }

private:
    TGraphPages &m_pages;
    bool m_edited = false;
};
