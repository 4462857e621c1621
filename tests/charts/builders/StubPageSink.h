/*
 * Keeps the pages that builders add in memory, with charts and captions in parallel lists indexed
 * by page number.
 */
#pragma once

#include "builders/GraphPageSink.h"
#include "chart/DRVBaseChart.h"
#include "hist/VexHistChart.h"

#include <QStringList>

#include <memory>
#include <vector>

// The graphs window's pages as the builders see them: one group of pages.
class TStubPageSink : public TGraphPageSink
{
public:
    // Takes ownership of Chart, which is deleted with its page or with the sink.
    int AddPage(TDRVBaseChart *Chart, const QString &Caption) override
    {
        pages.emplace_back(Chart);
        captions << Caption;
        groupOpen = true;
        return int(pages.size()) - 1;
    }
    void SetPageCaption(int Page, const QString &Caption) override { captions[Page] = Caption; }
    // Later pages move down by one, so page numbers held by a caller go stale.
    void RemovePage(int Page) override
    {
        pages.erase(pages.begin() + Page);
        captions.removeAt(Page);
    }
    void RemoveEmptyGroup() override
    {
        if (pages.empty())
            groupOpen = false;
    }
    void SetPagesEdited() override { edited = true; }

    // Null if the page holds another kind of chart; a bad page number throws.
    TVexHistChart *Hist(int Page) const { return dynamic_cast<TVexHistChart *>(pages.at(std::size_t(Page)).get()); }

    std::vector<std::unique_ptr<TDRVBaseChart>> pages;
    QStringList captions;
    bool groupOpen = false;
    bool edited = false;
};
