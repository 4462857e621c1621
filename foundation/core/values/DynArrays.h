#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Growable arrays the charts and the engine keep their numbers in:
// contiguous, zero-based, owned by value.
using TDRVDynArrayDouble = std::vector<double>;
using TDRVDynArrayInt = std::vector<std::int32_t>;
using TDRVDynArrayLongInt = std::vector<std::int32_t>;
using TDRVDynArrayBool = std::vector<std::uint8_t>;
using TDRVDynArrayPointer = std::vector<void *>;
using TDRVDynArrayStr = std::vector<QString>;
using TDRV2dDynArrayDouble = std::vector<std::vector<double>>;
using TDRV3dDynArrayDouble = std::vector<std::vector<std::vector<double>>>;
using TDRV3dDynArrayStr = std::vector<std::vector<std::vector<QString>>>;
using TDRV3dDynArrayBool = std::vector<std::vector<std::vector<std::uint8_t>>>;
