/*
 * Does the path lookup and the logging behind FindPart, so that a caller who gets null has nothing
 * left to report.
 */
#include "platform/ui/find_part.h"

#include "platform/core/log.h"

namespace hs {

GameObject* FindPartObject(GameObject& root, std::string_view path) {
    if (path.empty()) return &root;
    GameObject* o = root.Find(path);
    if (!o) Log::Error("Form '{0}' has no part '{1}'.", root.Name(), path);
    return o;
}

void LogMissingComponent(const GameObject& root, std::string_view path, const char* type) {
    Log::Error("Form '{0}': part '{1}' has no {2}.", root.Name(), path, type);
}

} // namespace hs
