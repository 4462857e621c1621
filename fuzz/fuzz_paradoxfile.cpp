// The Paradox reader (pxlib behind our header checks) on outside bytes.
#include "DataLibFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return FuzzDataLibReader(data, size, dftParadox, ".db");
}
