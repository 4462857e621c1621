#pragma once

#include "FuzzSupport.h"
#include "base/VexExceptions.h"
#include "blocks/ChartClassTable.h"
#include "chart/ChartBlockStreams.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <memory>

// The saved graph of a fuzzing input: the first byte picks the format
// version (0 .. ChartBlockVersion), the rest is the stream. Nil when the
// reader refuses it with the program's own errors.
inline std::unique_ptr<TDRVBaseChart> ReadFuzzedGraph(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return nullptr;
    const auto version = static_cast<std::uint16_t>(data[0] % (ChartBlockVersion + 1));
    QByteArray bytes = FuzzBytes(data + 1, size - 1);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        return ReadSavedGraph(buffer, version);
    } catch (const EVexError &) {
        return nullptr;
    }
}
