#pragma once
// Parses a table from bytes held in the test, the way the store does it.
#include "platform/services/data_table_store.h"

#include <memory>
#include <string>
#include <string_view>

namespace hs::test {

template <class T>
struct Parsed {
    std::unique_ptr<DataTable<T>> table;
    bool ok = false;
    std::string error;
    const T* Row(int id) const { return table->GetDataRow(id); }
};

template <class T>
Parsed<T> ParseTable(std::string_view data, DataForm form = DataForm::Text, std::string_view source = "Test.txt") {
    Parsed<T> p;
    p.table = std::make_unique<DataTable<T>>(std::string(T::kTypeName), std::string());
    p.ok = p.table->ParseData(data, form, source, p.error);
    return p;
}

// A binary file: each body gets its 7-bit length in front.
inline std::string Records(std::initializer_list<std::string> bodies) {
    std::string out;
    for (const std::string& b : bodies) {
        Write7BitEncodedInt(out, static_cast<std::int32_t>(b.size()));
        out += b;
    }
    return out;
}

} // namespace hs::test
