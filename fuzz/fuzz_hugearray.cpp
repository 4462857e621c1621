// The huge arrays' stream loaders: the first byte picks the class.
#include "FuzzSupport.h"
#include "storage/HugeArray.h"
#include "base/VexExceptions.h"

#include <QBuffer>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const char *const names[] = {"THugeDoubleArray", "THugeIntArray", "THugeLongIntArray",
                                        "THugeBoolArray",   "THugeStringArray", "THugePCharArray",
                                        "THugePointerArray"};
    const char *name = names[data[0] % 7];
    QByteArray bytes = FuzzBytes(data + 1, size - 1);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<THugeArray> array = CreateHugeArray(QString::fromLatin1(name), 3);
    if (!array)
        FuzzFail("registered class missing");
    const std::int32_t before = array->Count();
    try {
        array->LoadFromStream(buffer);
    } catch (const EVexError &) {
        // A corrupt stream leaves the array as it was.
        if (array->Count() != before)
            FuzzFail("array changed by a corrupt stream");
        return 0;
    }
    // Numbers and Booleans write back to the very bytes they were read from
    // (bytes beyond the array's own are not its).
    QByteArray out;
    QBuffer outBuffer(&out);
    outBuffer.open(QIODevice::WriteOnly);
    try {
        array->SaveToStream(outBuffer);
    } catch (const EVexError &) {
        FuzzFail("array read from a stream cannot be written");
    }
    // And read back to the same array.
    std::unique_ptr<THugeArray> copy = array->NewOfSameClass(0);
    QBuffer inBuffer(&out);
    inBuffer.open(QIODevice::ReadOnly);
    try {
        copy->LoadFromStream(inBuffer);
    } catch (const EVexError &) {
        FuzzFail("array written to a stream cannot be read back");
    }
    if (copy->Count() != array->Count() || !inBuffer.atEnd())
        FuzzFail("array does not read back as written");
    const int kind = data[0] % 7;
    for (std::int32_t i = 1; kind != 5 && i <= array->Count(); ++i)
        if (copy->GetAsVariant(i) != array->GetAsVariant(i) &&
            !(kind == 0 && std::isnan(array->GetAsVariant(i).toDouble())))
            FuzzFail("array item does not read back as written");
    if (kind <= 3 && out != bytes.left(out.size()))
        FuzzFail("array does not write back the bytes it was read from");
    return 0;
}
