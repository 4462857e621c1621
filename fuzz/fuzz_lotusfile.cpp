// The Lotus-family reader (libwps with our cell bounds) on outside bytes.
#include "DataLibFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return FuzzDataLibReader(data, size, dftLotus12, ".wk1");
}
