#include "variables/StreamTexts.h"

#include "storage/HugeArray.h"
#include "storage/StreamRoutines.h"
#include "text/Text8Codec.h"

#include <QByteArray>

namespace {

// A string takes at least its 32-bit length.
constexpr qint64 MinStringBytes = 4;

} // namespace

QString ReadStreamText(QIODevice &Stream)
{
    const std::int32_t length = ReadStreamCount(Stream, 1);
    QByteArray bytes(length, Qt::Uninitialized);
    ReadStreamBytes(Stream, bytes.data(), length);
    return Text8::Decode(bytes);
}

void ReadStreamTexts(QIODevice &Stream, QStringList &List)
{
    const std::int32_t count = ReadStreamCount(Stream, MinStringBytes);
    QStringList texts;
    texts.reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
        texts.append(ReadStreamText(Stream));
    List = texts;
}

std::unique_ptr<THugeStringArray> ReadStreamTextArray(QIODevice &Stream)
{
    const std::int32_t count = ReadStreamCount(Stream, MinStringBytes);
    auto texts = std::make_unique<THugeStringArray>(count);
    for (std::int32_t i = 1; i <= count; ++i)
        texts->SetItem(i, ReadStreamText(Stream));
    return texts;
}
