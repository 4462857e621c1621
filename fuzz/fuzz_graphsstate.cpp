// The graphs window's pages in a desktop file: page and group counts, per
// group its caption and page count, per page a saved graph and its caption,
// then the active page. The first byte picks the format version (0 .. 7:
// version 3 and below hold one group), the rest is the stream. Counts are
// checked against the bytes that remain before anything is made; a state
// that was read must write and read back as the same bytes at the current
// version.
#include "FuzzSupport.h"
#include "base/VexExceptions.h"
#include "chart/ChartBlockStreams.h"
#include "graphs/GraphPages.h"
#include "graphs/GraphsState.h"

#include <QBuffer>

namespace {

// The least a stored page takes (its class name's and caption's lengths).
constexpr qint64 kMinPageBytes = 8;

QByteArray StateOf(const TGraphPages &Pages)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    WriteGraphsState(out, Pages);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzStartSilently();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto version = static_cast<std::uint16_t>(data[0] % (ChartBlockVersion + 1));
    QByteArray bytes = FuzzBytes(data + 1, size - 1);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TGraphPages pages;
    try {
        ReadGraphsState(buffer, version, pages);
    } catch (const EVexError &) {
        if (qint64(pages.PageCount()) * kMinPageBytes > qint64(size))
            FuzzFail("more pages were made than the input can hold");
        return 0;
    }
    if (qint64(pages.PageCount()) * kMinPageBytes > qint64(size) ||
        pages.GroupCount() > qint64(size))
        FuzzFail("more pages or groups were made than the input can hold");
    if (pages.PageCount() > 0 &&
        (pages.ActivePageIndex() < 0 || pages.ActivePageIndex() >= pages.PageCount()))
        FuzzFail("the active page is no page");
    QByteArray written;
    try {
        written = StateOf(pages);
    } catch (const EVexError &) {
        FuzzFail("a state that was read cannot be written");
    }
    QBuffer in(&written);
    in.open(QIODevice::ReadOnly);
    TGraphPages again;
    try {
        ReadGraphsState(in, ChartBlockVersion, again);
    } catch (const EVexError &) {
        FuzzFail("a state written again cannot be read");
    }
    if (!in.atEnd() || StateOf(again) != written)
        FuzzFail("a state written again does not read back as the same bytes");
    return 0;
}
