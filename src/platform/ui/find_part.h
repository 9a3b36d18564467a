#pragma once
// Finding the parts of a form by path, with a clear log line when one is missing:
//   auto* ok = FindPart<Button>(root, "Panel/OkButton");
// logs "Form '{0}' has no part '{1}'." (or "Form '{0}': part '{1}' has no {2}.") and
// answers null. An empty path is the root itself.
#include "platform/core/object.h"

#include <string_view>

namespace hs {

GameObject* FindPartObject(GameObject& root, std::string_view path);
void LogMissingComponent(const GameObject& root, std::string_view path, const char* type);

template <typename T>
T* FindPart(GameObject& root, std::string_view path) {
    GameObject* obj = FindPartObject(root, path);
    if (!obj) return nullptr;
    T* c = obj->GetComponent<T>();
    if (!c) LogMissingComponent(root, path, T{}.TypeName());
    return c;
}

} // namespace hs
