#pragma once
// Where a running game's memory goes, by part, so a change can be weighed: what the
// process maps (from /proc/self/smaps on Linux) and what the engine's caches hold.
#include <cstddef>
#include <string>
#include <vector>

namespace hs {

class EngineServices;

struct MemoryPart {
    std::string name;
    std::size_t bytes = 0;
};

struct MemoryReport {
    std::size_t peakBytes = 0;     // VmHWM
    std::size_t residentBytes = 0; // VmRSS
    std::vector<MemoryPart> parts; // they add up to residentBytes ("the rest" last)
};

// Bytes the heap has handed out now (glibc's count; 0 where it is not known).
std::size_t HeapInUse();

// The report for this process. `tableBytes` is what the tables took (heap growth while
// they loaded), measured by the caller.
MemoryReport ReportMemory(EngineServices& engine, std::size_t tableBytes);
std::string FormatMemoryReport(const MemoryReport& r, const std::string& when);

} // namespace hs
