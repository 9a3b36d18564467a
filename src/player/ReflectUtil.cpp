/*
 * Keeps a map from type name to a maker and the views its objects may be asked for. Registrations
 * go straight to RawTypes, while lookups go through Types, which first adds the player records.
 */
#include "player/ReflectUtil.h"

#include "platform/core/log.h"
#include "player/ArchiveInfo.h"
#include "player/PlayerInfo.h"

#include <map>

namespace hs {
namespace {

using TypeMap = std::map<std::string, ReflectUtil::Entry, std::less<>>;

// Made on first use, so registrations from other files' start-up code are never lost.
TypeMap& RawTypes() {
    static TypeMap types;
    return types;
}

} // namespace

// The player records are always known; they join on the first lookup.
static TypeMap& Types() {
    static bool recordsAdded = false;
    if (!recordsAdded) {
        // From here on the records are in place; one of these names registered earlier by other
        // code is replaced by the record.
        recordsAdded = true;
        ReflectUtil::Register<PlayerInfo>("PlayerInfo");
        ReflectUtil::Register<RoleData>("RoleData");
        ReflectUtil::Register<StoryData>("StoryData");
        ReflectUtil::Register<StoryBase>("StoryBase");
        ReflectUtil::Register<FightData>("FightData");
        ReflectUtil::Register<FightElement>("FightElement");
        ReflectUtil::Register<MiniGameData>("MiniGameData");
        ReflectUtil::Register<MiniGameBase>("MiniGameBase");
        ReflectUtil::Register<GuideData>("GuideData");
        ReflectUtil::Register<ArchiveInfo>("ArchiveInfo");
        ReflectUtil::Register<ArchiveBaseInfo>("ArchiveBaseInfo");
    }
    return RawTypes();
}

void ReflectUtil::Add(std::string name, Entry e) { RawTypes().insert_or_assign(std::move(name), std::move(e)); }

bool ReflectUtil::IsRegistered(std::string_view name) {
    TypeMap& types = Types();
    return types.find(name) != types.end();
}

std::shared_ptr<void> ReflectUtil::Create(std::string_view name, TypeKey as) {
    TypeMap& types = Types();
    auto it = types.find(name);
    if (it == types.end()) {
        Log::Error("Reflect name is null {0}", name);
        return nullptr;
    }
    // The view is matched before anything is made. The cast matters: CreateObject turns the void
    // pointer straight into T, so it must already hold the address of that base within the object.
    for (const View& v : it->second.views)
        if (v.key == as) return v.cast(it->second.create());
    // The name is known but was not registered for this type; unlike an unknown name, this is not
    // logged.
    return nullptr;
}

} // namespace hs
