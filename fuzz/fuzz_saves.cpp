// Save files and slot names from outside: reading never crashes, whatever reads back
// writes the same text again, and every name maps to one safe file name and back.
#include "platform/core/log.h"
#include "player/ArchiveInfo.h"
#include "player/JsonForm.h"
#include "player/PlayerInfo.h"
#include "player/SaveFileNames.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

template <class T>
void RoundTrip(std::string_view text) {
    auto obj = hs::ToObject<T>(text);
    if (!obj) return;
    const std::string once = hs::ToJson(*obj);
    bool lossy = true;
    auto again = hs::ToObject<T>(once, &lossy);
    if (!again || lossy || !(*again == *obj) || hs::ToJson(*again) != once) std::abort();
}

void Names(std::string_view name) {
    const std::string stem = hs::SettingFileStem(hs::SlotSettingName(name));
    if (stem.empty() || stem.size() > hs::MaxStemBytes) std::abort();
    for (char c : stem)
        if (c == '/' || c == '\\' || c == '.' || static_cast<unsigned char>(c) < 0x21) std::abort();
    if (stem.find('~') != std::string::npos) return;  // hashed long names are not reversible
    const auto setting = hs::SettingNameOfFileStem(stem);
    if (!setting || hs::SlotNameOfSetting(*setting) != std::string(name)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hs::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: RoundTrip<hs::PlayerInfo>(text); break;
        case 1: RoundTrip<hs::ArchiveInfo>(text); break;
        default: Names(text); break;
    }
    return 0;
}
