#pragma once

#include "chart/DRVBaseChart.h"
#include "graphs/GraphPages.h"
#include "storage/StreamRoutines.h"

#include <QIODevice>

#include <memory>

// A chart that draws its title and axes, and a saved-graph form of its own:
// the class name "TStubGraphChart", then title, page label and file name as
// stream strings. The page model's and the window's tests keep charts with it,
// so that the bytes of a saved graph are known to the byte.
class TStubGraphChart : public TDRVBaseChart
{
public:
    using TDRVBaseChart::TDRVBaseChart;

protected:
    void DrawChart(TChartCanvas &Canvas) override
    {
        DrawTitleAndLegend(Canvas);
        DrawAxes(Canvas);
    }
    void DrawLegend(TChartCanvas &) override {}
};

inline const QString StubGraphClassName = QStringLiteral("TStubGraphChart");

inline std::unique_ptr<TDRVBaseChart> MakeStubChart(const QString &Title)
{
    auto chart = std::make_unique<TStubGraphChart>();
    chart->SetTitle(Title);
    chart->SetPageLabel(Title);
    // As a builder leaves it: drawing on, rendering once a view sizes it.
    chart->SetDrawEnabled(true);
    return chart;
}

inline TSavedGraphCodec StubGraphCodec()
{
    TSavedGraphCodec codec;
    codec.Write = [](QIODevice &Stream, TDRVBaseChart &Chart) {
        WriteStreamStr(Stream, StubGraphClassName);
        WriteStreamStr(Stream, Chart.Title());
        WriteStreamStr(Stream, Chart.PageLabel());
        WriteStreamStr(Stream, Chart.FileName());
    };
    codec.Read = [](QIODevice &Stream, std::uint16_t) -> std::unique_ptr<TDRVBaseChart> {
        if (ReadStreamStr(Stream) != StubGraphClassName)
            return nullptr;
        auto chart = std::make_unique<TStubGraphChart>();
        chart->SetTitle(ReadStreamStr(Stream));
        chart->SetPageLabel(ReadStreamStr(Stream));
        chart->SetFileName(ReadStreamStr(Stream));
        return chart;
    };
    return codec;
}

// Installs the stub codec for the life of a scope (new page models take it).
class TStubCodecScope
{
public:
    TStubCodecScope()
        : m_previous(SavedGraphCodec())
    {
        InstallSavedGraphCodec(StubGraphCodec());
    }
    ~TStubCodecScope() { InstallSavedGraphCodec(m_previous); }
    TStubCodecScope(const TStubCodecScope &) = delete;
    TStubCodecScope &operator=(const TStubCodecScope &) = delete;

private:
    TSavedGraphCodec m_previous;
};
