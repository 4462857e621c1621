// The 8-bit text decoder: every byte string decodes, and what it decodes to
// encodes and decodes back to the same text.
#include "FuzzSupport.h"
#include "text/Text8Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QString text = Text8::Decode(bytes);
    if (Text8::IsMultiByteUtf8(bytes) && text.toUtf8() != bytes)
        FuzzFail("UTF-8 text not decoded as UTF-8");
    if (Text8::Decode(Text8::Encode(text)) != text)
        FuzzFail("decoded text does not survive encoding");
    (void)Text8::HoldsUtf8Sequence(bytes);
    return 0;
}
