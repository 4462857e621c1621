#pragma once

#include "values/FormatSettings.h"

#include <QString>

#include <memory>

class TDRVBaseChart;

// What the graph builders need of the graphs window: pages to put a new chart
// on and to take it off again when the graph is refused or has nothing to
// show. The window implements it by forwarding; tests use a stub.
class TGraphPageSink
{
public:
    virtual ~TGraphPageSink() = default;

    // Adds a page showing Chart (the sink takes ownership) under the current
    // group; its index, or -1 when no page could be added (the chart is then
    // freed).
    virtual int AddPage(TDRVBaseChart *Chart, const QString &Caption) = 0;
    virtual void SetPageCaption(int Page, const QString &Caption) = 0;
    // Removes the page and frees its chart.
    virtual void RemovePage(int Page) = 0;
    // Removes the current group when no page is left in it.
    virtual void RemoveEmptyGroup() = 0;
    virtual void SetPagesEdited() = 0;
};

// Takes a builder's page off again, with its group when that is left empty.
struct TGraphPageGuard
{
    TGraphPageSink &Sink;
    int Page;
    void Drop() const
    {
        Sink.RemovePage(Page);
        Sink.RemoveEmptyGroup();
    }
};

// A new chart of TChart in Formats on a new page of the sink (caption "P"
// until the builder names it); nil when no page could be added.
template <class TChart>
TChart *AddChartPage(TGraphPageSink &Sink, const FormatSettings &Formats, int &Page)
{
    auto owned = std::make_unique<TChart>();
    TChart *chart = owned.get();
    chart->SetFormats(Formats);
    Page = Sink.AddPage(owned.release(), QStringLiteral("P"));
    return Page < 0 ? nullptr : chart;
}
