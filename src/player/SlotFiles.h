#pragma once
// The slot files in the data folder, as the slot list is rebuilt from them, and the few
// rules of their layout beyond the setting file names (SaveFileNames.h).
//
// - A slot whose name is too long for its file name (a hashed stem) carries its name
//   inside its file, as the extra member SlotNameMember after the model's own; readers
//   of the model skip it, and a rebuilt list takes the name from there.
// - A plain-layout file "<name>.json" (the name used as it stands) is the slot's file
//   when its own escaped file does not exist; it is read, never written.
#include "player/ArchiveInfo.h"

#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hs {

class JsonFileSettingHelper;
struct PlayerInfo;

inline constexpr std::string_view SlotNameMember = "SlotName";

// True when the slot's file name cannot give its name back.
bool SlotNameIsHashed(std::string_view slotName);
// The JSON text of the model with the slot's name inside.
std::string SlotFileTextWithName(const PlayerInfo& model, std::string_view slotName);

// True when "<name>.json" is a safe file name as it stands and the file of no other
// setting: no separators, control characters or reserved names.
bool IsPlainSlotFileName(std::string_view name);

// Why a slot list text is unusable ("" when it is fine), with the entries that can be
// kept from it (each with a name) in `kept`.
std::string SlotListProblem(std::string_view text, std::vector<std::pair<std::string, ArchiveBaseInfo>>& kept);

struct FoundSlot {
    std::string name;
    std::time_t modified;
};
// Every slot file in the folder, oldest first. Hashed files whose name cannot be read
// from inside are logged and left out.
std::vector<FoundSlot> FindSlotFiles(const JsonFileSettingHelper& files);

} // namespace hs
