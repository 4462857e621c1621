#include "storage/HugePageAllocator.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::uintptr_t HugePageBytes = std::uintptr_t(2) << 20;

} // namespace

void AdviseHugePages(void *Block, std::size_t Bytes) noexcept
{
    if (Bytes < HugePageAdviceBytes)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(Block);
    const std::uintptr_t first = (start + HugePageBytes - 1) & ~(HugePageBytes - 1);
    const std::uintptr_t last = (start + Bytes) & ~(HugePageBytes - 1);
    if (last <= first)
        return;
    // Advice only: a kernel without transparent huge pages refuses it, and
    // the block then stays in small pages.
    madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}
