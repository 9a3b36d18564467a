#pragma once
// Shared by the row fuzzers: the first input byte picks one of the fourteen row types,
// the rest is the table file. Whatever loads must survive a trip through the binary
// form unchanged and come out as valid UTF-8.
//
//   cmake -S . -B build-fuzz -DHS_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ && cmake --build build-fuzz --target fuzz_text_rows
//   mkdir -p /tmp/corpus && build-fuzz/bin/fuzz_text_rows /tmp/corpus fuzz/corpus/fuzz_text_rows -max_total_time=60
// (new inputs go to the first folder: keep the committed seeds second)
#include "data/DataTables.h"
#include "platform/core/log.h"
#include "platform/services/resource_loader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace hs::fuzz {

inline void Check(bool ok) {
    if (!ok) std::abort();
}

inline void ParseAndCheck(const std::uint8_t* data, std::size_t size, DataForm form) {
    static const bool quiet = [] { Log::SetConsole(false); return true; }();
    (void)quiet;
    if (size == 0) return;
    const DataRowTypeInfo& info = DataRowTypes()[data[0] % DataRowTypes().size()];
    // An exact-size copy, so the sanitizer sees any read past the end.
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    ResourceLoader loader(".");
    EventBus bus;
    DataTableStore store(loader, bus);
    RegisterDataRowTypes(store);
    DataTableBase* table = store.CreateDataTable(info.TypeName, "a");
    std::string error;
    const bool ok = table->ParseData(bytes, form, "fuzz", error);
    if (!ok) {
        Check(table->Count() == 0 && !error.empty() && IsValidUtf8(error));
        return;
    }
    std::vector<nlohmann::ordered_json> rows;
    std::string binary;
    for (const DataRowBase* row : table->GetAllDataRowBases()) {
        Check(table->GetDataRowBase(row->Id()) == row);
        rows.push_back(info.ToJson(*row));
        (void)rows.back().dump();  // throws on invalid UTF-8, which the fuzzer reports
        const std::string body = info.ToBytes(*row);
        Write7BitEncodedInt(binary, static_cast<std::int32_t>(body.size()));
        binary += body;
    }
    DataTableBase* again = store.CreateDataTable(info.TypeName, "b");
    Check(again->ParseData(binary, DataForm::Binary, "again", error));
    const auto back = again->GetAllDataRowBases();
    Check(back.size() == rows.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        nlohmann::ordered_json j = info.ToJson(*back[i]);
        // NaN never equals itself; compare the dumps instead.
        Check(j.dump() == rows[i].dump());
    }
}

} // namespace hs::fuzz
