/*
 * Replaces the global allocation operators with versions on malloc and free that, while a watch is
 * open, note the largest request and count those above a threshold. The watch's state is global
 * and its constructor resets it, so watches must not overlap.
 */
#include "AllocationWatch.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> Watching{false};
std::atomic<std::size_t> LargestRequest{0};
std::atomic<std::size_t> CountFrom{SIZE_MAX};
std::atomic<std::size_t> Counted{0};

void *Allocate(std::size_t Size)
{
    if (Watching.load(std::memory_order_relaxed)) {
        std::size_t seen = LargestRequest.load(std::memory_order_relaxed);
        // A failed exchange puts the current maximum into seen, so the loop stops when Size no
        // longer exceeds it.
        while (Size > seen && !LargestRequest.compare_exchange_weak(seen, Size))
            ;
        if (Size >= CountFrom.load(std::memory_order_relaxed))
            ++Counted;
    }
    // malloc(0) may return null, which would look like a failure, so one byte is requested.
    if (void *p = std::malloc(Size == 0 ? 1 : Size))
        return p;
    throw std::bad_alloc();
}

} // namespace

void *operator new(std::size_t Size) { return Allocate(Size); }
void *operator new[](std::size_t Size) { return Allocate(Size); }
void operator delete(void *P) noexcept { std::free(P); }
void operator delete[](void *P) noexcept { std::free(P); }
void operator delete(void *P, std::size_t) noexcept { std::free(P); }
void operator delete[](void *P, std::size_t) noexcept { std::free(P); }
// The non-throwing forms too (the standard library's temporary buffers and
// Qt use them): each allocation must meet the release of its own family.
void *operator new(std::size_t Size, const std::nothrow_t &) noexcept
{
    // Goes through Allocate so that these requests are watched too, and turns its exception into
    // the null result this form promises.
    try {
        return Allocate(Size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t Size, const std::nothrow_t &Tag) noexcept { return operator new(Size, Tag); }
void operator delete(void *P, const std::nothrow_t &) noexcept { std::free(P); }
void operator delete[](void *P, const std::nothrow_t &) noexcept { std::free(P); }

TAllocationWatch::TAllocationWatch(std::size_t From)
{
    LargestRequest = 0;
    CountFrom = From;
    Counted = 0;
    // Set last, after the counters are reset.
    Watching = true;
}

TAllocationWatch::~TAllocationWatch()
{
    Watching = false;
}

std::size_t TAllocationWatch::Largest() const
{
    return LargestRequest.load();
}

std::size_t TAllocationWatch::Count() const
{
    return Counted.load();
}
