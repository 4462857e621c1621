#include "graphs/GraphsState.h"

#include "graphs/GraphPages.h"
#include "interaction/StatusCtrls.h"
#include "storage/StreamRoutines.h"

#include <memory>

namespace {

// The least a stored page takes: its class name's and its caption's lengths.
constexpr qint64 kMinPageBytes = 8;
// The least a stored group takes: its caption's length and its page count.
constexpr qint64 kMinGroupBytes = 8;
// The last version whose pages are all in one group.
constexpr std::uint16_t kLastSingleGroupVersion = 3;

void StepProgress()
{
    if (StatusCtrls)
        StatusCtrls->StepBy(1);
}

void ReadPages(QIODevice &Stream, std::uint16_t Version, TGraphPages &Pages, std::int32_t Count)
{
    for (std::int32_t i = 0; i < Count; ++i) {
        std::unique_ptr<TDRVBaseChart> chart = Pages.ReadChart(Stream, Version);
        TDRVBaseChart *added = chart.get();
        const int page = Pages.AddPage(std::move(chart), QStringLiteral("temp"));
        Pages.SetPageCaption(page, ReadStreamStr(Stream));
        StepProgress();
        // Drawing on: a chart renders once its view gives it a size, so only
        // the page shown renders now.
        added->SetDrawEnabled(true);
    }
}

} // namespace

void WriteGraphsState(QIODevice &Stream, const TGraphPages &Pages)
{
    WriteStreamInt32(Stream, Pages.PageCount());
    WriteStreamInt32(Stream, Pages.GroupCount());
    int page = 0;
    for (int g = 0; g < Pages.GroupCount(); ++g) {
        WriteStreamStr(Stream, Pages.GroupCaption(g));
        const int count = Pages.ItemCount(g);
        WriteStreamInt32(Stream, count);
        for (int item = 0; item < count; ++item, ++page) {
            Pages.WriteChart(Stream, page);
            WriteStreamStr(Stream, Pages.PageCaption(page));
            StepProgress();
        }
    }
    WriteStreamInt32(Stream, Pages.IsEmpty() ? -1 : Pages.ActivePageIndex());
}

void ReadGraphsState(QIODevice &Stream, std::uint16_t Version, TGraphPages &Pages)
{
    if (Version > kLastSingleGroupVersion) {
        // The page count is not needed (the groups give it) but must be one
        // the stream can hold.
        ReadStreamCount(Stream, kMinPageBytes);
        const std::int32_t groups = ReadStreamCount(Stream, kMinGroupBytes);
        for (std::int32_t g = 0; g < groups; ++g) {
            const QString caption = ReadStreamStr(Stream);
            Pages.AddGroup(caption, -1);
            ReadPages(Stream, Version, Pages, ReadStreamCount(Stream, kMinPageBytes));
        }
    } else {
        const std::int32_t count = ReadStreamCount(Stream, kMinPageBytes);
        Pages.AddGroup(TGraphPages::DefaultGroupCaption, -1);
        ReadPages(Stream, Version, Pages, count);
    }
    Pages.SetActivePage(ReadStreamInt32(Stream));
}
