/*
 * Replaces the global operator new and delete with versions on malloc and free, and notes the
 * largest request while a watch is open. The state is global, so one watch at a time gives a
 * meaningful result.
 */
#include "AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> Watching{false};
std::atomic<std::size_t> LargestRequest{0};

void *Allocate(std::size_t Size)
{
    if (Watching.load(std::memory_order_relaxed)) {
        std::size_t seen = LargestRequest.load(std::memory_order_relaxed);
        // Raises the maximum without a lock: a failed exchange reloads seen, and the loop ends
        // once another thread has stored something as large.
        while (Size > seen && !LargestRequest.compare_exchange_weak(seen, Size))
            ;
    }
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

TAllocationWatch::TAllocationWatch()
{
    LargestRequest = 0;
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
