/*
 * Reads a pointer rectangle's size and sorting order from JSON, passing the object's path as
 * context.
 */
#include "platform/ui/pointer_area.h"

#include "platform/ui/json_fields.h"

namespace hs {

void PointerArea::Load(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (PointerArea)";
    fields::ReadVec2(j, "size", size, where);
    fields::ReadInt(j, "sortingOrder", sortingOrder, where);
}

} // namespace hs
