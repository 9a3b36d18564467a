/*
 * Parses "#RRGGBB" or "#RRGGBBAA" into a Color with channels from 0 to 1; null or malformed text
 * gives a default Color.
 */
#include "platform/core/math.h"

#include <cstdlib>
#include <cstring>

namespace hs {

Color Color::FromHex(const char* hex) {
    if (!hex || hex[0] != '#') return {};
    const std::size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return {};
    for (std::size_t i = 1; i <= n; ++i) {
        char c = hex[i];
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!ok) return {};
    }
    unsigned long v = std::strtoul(hex + 1, nullptr, 16);
    // Six digits get full alpha: 0xff8000 becomes 0xff8000ff.
    if (n == 6) v = (v << 8) | 0xff;
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

} // namespace hs
