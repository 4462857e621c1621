#pragma once

#include <cstddef>

// The largest single request to operator new while a watch is open (the
// test program replaces the global operator new to see it). Qt's own
// containers allocate with malloc and are not seen; the arrays of the blocks
// are std::vectors and are.
class TAllocationWatch
{
public:
    TAllocationWatch();
    ~TAllocationWatch();
    std::size_t Largest() const;
};
