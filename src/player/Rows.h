#pragma once
// Row lookups and arithmetic for the player model: nullptr when no game runs, the table was never
// loaded, or the row is missing, so a model can be made anywhere (tools, benchmarks).
#include "platform/app/engine_services.h"
#include "platform/services/data_table_store.h"

#include <cstdint>

namespace hs {

template <class T>
const T* FindRow(int id) {
    EngineServices* engine = EngineServices::Current();
    if (!engine || !engine->dataTables) return nullptr;
    const DataTable<T>* table = engine->dataTables->template GetDataTable<T>();
    return table ? table->GetDataRow(id) : nullptr;
}

// a + b held within the 32-bit range: saved numbers come from outside and must not
// wrap around (a count that wraps is a save that lies).
inline std::int32_t AddClamped(std::int32_t a, std::int64_t b) {
    const std::int64_t r = static_cast<std::int64_t>(a) + b;
    if (r > INT32_MAX) return INT32_MAX;
    if (r < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

} // namespace hs
