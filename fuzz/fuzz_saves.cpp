// Save files and slot names from outside: reading never crashes, whatever reads back
// writes the same text again, every name maps to one safe file name and back, a slot
// list of any shape is judged safely, and the kept form of a typed name is stable.
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "player/ArchiveInfo.h"
#include "player/JsonForm.h"
#include "player/PlayerInfo.h"
#include "player/SaveFileNames.h"
#include "player/SlotFiles.h"
#include "player/SlotNameForm.h"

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

// A slot list of any shape: judged without a crash, and every entry kept has its name.
void ListShape(std::string_view text) {
    std::vector<std::pair<std::string, hs::ArchiveBaseInfo>> kept;
    hs::SlotListProblem(text, kept);
    for (const auto& [key, header] : kept)
        if (header.Name != key) std::abort();
}

// The kept form of a typed name is valid UTF-8 and already its own form.
void NameForm(std::string_view typed) {
    const std::string kept = hs::SlotNameForm(typed);
    if (!hs::IsValidUtf8(kept) || hs::SlotNameForm(kept) != kept || hs::ToNfc(kept) != kept) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hs::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 5) {
        case 0: RoundTrip<hs::PlayerInfo>(text); break;
        case 1: RoundTrip<hs::ArchiveInfo>(text); break;
        case 2: Names(text); break;
        case 3: ListShape(text); break;
        default: NameForm(text); break;
    }
    return 0;
}
