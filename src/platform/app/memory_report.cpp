/*
 * Splits resident memory into named parts. ReportMemory takes the kernel's figures for each
 * mapping from ReadMapped, adds the sizes that the renderer and sound services give and the
 * caller's table figure, and puts the remainder in a last entry. FormatMemoryReport turns the
 * result into text. Where the /proc files cannot be opened, the mapped figures stay 0.
 */
#include "platform/app/memory_report.h"

#include "platform/app/engine_services.h"
#include "platform/render/renderer.h"
#include "platform/services/sound_manager.h"

#include <fmt/core.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hs {

std::size_t HeapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // The two fields add up because glibc counts blocks it mapped separately (large allocations)
    // in hblkhd, not in uordblks.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#else
    return 0;
#endif
}

namespace {
struct Mapped {
    std::size_t font = 0, frame = 0, code = 0, rss = 0, hwm = 0;
};

Mapped ReadMapped(const std::string& fontPath) {
    Mapped m;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    while (std::getline(smaps, line)) {
        // A mapping's header line: "start-end perms offset dev inode [path]".
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            std::istringstream in(line);
            std::string range, perms, offset, dev, inode;
            in >> range >> perms >> offset >> dev >> inode;
            name.clear();  // anonymous mappings have none
            // Read to the end of the line, since a path may contain spaces. On an anonymous
            // mapping this read fails without touching name, so only the clear above stops the
            // previous path from being charged again.
            std::getline(in >> std::ws, name);
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        const std::size_t kb = std::strtoull(line.c_str() + 4, nullptr, 10);
        const std::size_t bytes = kb * 1024;
        // The font goes first because its path also starts with '/' and would count as code.
        // Anonymous and bracketed mappings such as [heap] match no branch and end up in "the
        // rest".
        if (!fontPath.empty() && name == fontPath) m.font += bytes;
        else if (name.rfind("/SYSV", 0) == 0) m.frame += bytes;
        else if (!name.empty() && name[0] == '/') m.code += bytes;
    }
    std::ifstream status("/proc/self/status");
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) m.rss = std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
        if (line.rfind("VmHWM:", 0) == 0) m.hwm = std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
    }
    return m;
}
} // namespace

MemoryReport ReportMemory(EngineServices& engine, std::size_t tableBytes) {
    Renderer* r = engine.Get<Renderer>();
    const SoundManager* sound = engine.Get<SoundManager>();
    std::string font = r ? r->Fonts().Path() : std::string();
    std::error_code ec;
    // smaps lists resolved paths, so a relative or linked font path would never compare equal.
    if (!font.empty()) font = std::filesystem::weakly_canonical(font, ec).string();
    const Mapped m = ReadMapped(font);
    MemoryReport out;
    out.peakBytes = m.hwm;
    out.residentBytes = m.rss;
    out.parts = {
        {"program and libraries (code, their data)", m.code},
        {"font file (pages touched)", m.font},
        {"window frame (shared with the display)", m.frame},
        {"pictures (kept at screen size)", r ? r->PictureBytes() : 0},
        {"glyph cache", r ? r->Fonts().GlyphTextureBytes() : 0},
        {"tables (heap while they loaded)", tableBytes},
        {"audio buffers", sound ? sound->AudioBytes() : 0},
    };
    std::size_t known = 0;
    for (const MemoryPart& p : out.parts) known += p.bytes;
    // The parts are measured in different ways and can exceed the resident size; the check keeps
    // the unsigned subtraction from wrapping.
    out.parts.push_back({"the rest (heap, stacks)", m.rss > known ? m.rss - known : 0});
    return out;
}

std::string FormatMemoryReport(const MemoryReport& r, const std::string& when) {
    auto mib = [](std::size_t b) { return static_cast<double>(b) / (1024.0 * 1024.0); };
    std::string s = fmt::format("memory {0}: peak {1:.1f} MiB (VmHWM), now {2:.1f} MiB (VmRSS)\n", when, mib(r.peakBytes),
                                mib(r.residentBytes));
    for (const MemoryPart& p : r.parts) s += fmt::format("  {0:<44} {1:6.2f} MiB\n", p.name, mib(p.bytes));
    return s;
}

} // namespace hs
