/*
 * Turns a template field into a JSON object, whether it is written inline or named as an asset
 * that is read and parsed on the spot.
 */
#include "match3/Templates.h"

#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/services/resource_loader.h"

#include <string>

namespace hs {

nlohmann::json ResolveTemplate(EngineServices& engine, const nlohmann::json& value, std::string_view what) {
    if (value.is_object()) return value;
    if (!value.is_string()) {
        Log::Error("{0}: a template must be a template node or the asset name of one.", what);
        return nullptr;
    }
    const std::string asset = value.get<std::string>();
    std::string text, error;
    if (!engine.resources || !engine.resources->ReadNow(asset, text, error)) {
        Log::Error("{0}: can not read template '{1}': {2}", what, asset, error);
        return nullptr;
    }
    // With exceptions switched off, malformed text gives a discarded value instead of a throw, so
    // it ends in the same logged error and null as a file holding an array.
    nlohmann::json node = nlohmann::json::parse(text, nullptr, false);
    if (node.is_discarded() || !node.is_object()) {
        Log::Error("{0}: template '{1}' is not a JSON object.", what, asset);
        return nullptr;
    }
    return node;
}

} // namespace hs
