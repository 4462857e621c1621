#pragma once

#include <cstddef>
#include <new>

// Marks the whole 2 MiB pages inside [Block, Block + Bytes) for transparent
// huge pages (madvise MADV_HUGEPAGE): the kernel then faults them in one huge
// page at a time instead of 512 small ones, which is most of the cost of
// touching a fresh block of tens of megabytes. Blocks below
// HugePageAdviceBytes, and systems without the advice, are left as they are.
void AdviseHugePages(void *Block, std::size_t Bytes) noexcept;

// Two huge pages: the least that still holds one whole aligned huge page
// however the block lies.
inline constexpr std::size_t HugePageAdviceBytes = std::size_t(4) << 20;

// std::allocator that advises its large blocks for huge pages. The memory
// still comes from operator new, so heap accounting sees it as it sees
// std::allocator's.
template <typename T>
class THugePageAllocator
{
public:
    using value_type = T;

    THugePageAllocator() noexcept = default;
    template <typename U>
    THugePageAllocator(const THugePageAllocator<U> &) noexcept
    {
    }

    T *allocate(std::size_t N)
    {
        if (N > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void *block = ::operator new(N * sizeof(T));
        if (N * sizeof(T) >= HugePageAdviceBytes)
            AdviseHugePages(block, N * sizeof(T));
        return static_cast<T *>(block);
    }
    void deallocate(T *Block, std::size_t) noexcept { ::operator delete(Block); }

    friend bool operator==(const THugePageAllocator &, const THugePageAllocator &) noexcept { return true; }
};
