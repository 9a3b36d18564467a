#pragma once
// Tables from text held in the test, or from the shipped files, parsed the way the store
// does it.
#include "platform/services/data_table_store.h"
#include "support/content.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace hs::test {

// A table made in the store from rows written in the test.
template <class Row>
void ParseInto(DataTableStore& store, std::string_view text, std::string_view source) {
    DataTable<Row>* table = store.CreateDataTable<Row>();
    ASSERT_NE(table, nullptr) << source;
    std::string error;
    ASSERT_TRUE(table->ParseData(text, DataForm::Text, source, error)) << error;
}

// More rows for a table made before.
template <class Row>
void AddRows(DataTableStore& store, std::string_view text, std::string_view source) {
    auto* table = const_cast<DataTable<Row>*>(store.GetDataTable<Row>());
    ASSERT_NE(table, nullptr) << source;
    std::string error;
    ASSERT_TRUE(table->ParseData(text, DataForm::Text, source, error)) << error;
}

// The shipped table of that name ("UIForm" reads Res/DataTables/UIForm.txt).
template <class Row>
void ReadShipped(DataTableStore& store, const std::string& name) {
    ParseInto<Row>(store, ReadFile(Shipped() / "Res/DataTables" / (name + ".txt")), name);
}

// A table on its own, outside any store.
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
