#pragma once

#include <fstream>
#include <string>

// A field of this process's /proc/self/status in kilobytes: the resident
// high-water mark ("VmHWM") or the resident set ("VmRSS"); -1 when absent.
inline long ResidentKilobytes(const char *Field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(Field, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
}
