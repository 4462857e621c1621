#pragma once

#include <cstddef>
#include <cstdint>

// The largest single request to operator new while a watch is open (the
// test program replaces the global operator new to see it). Qt's own
// containers allocate with malloc and are not seen; the arrays of the blocks
// are std::vectors and are.
class TAllocationWatch
{
public:
    // Counts the requests of at least CountFrom bytes as well.
    explicit TAllocationWatch(std::size_t CountFrom = SIZE_MAX);
    ~TAllocationWatch();
    std::size_t Largest() const;
    std::size_t Count() const;
};
