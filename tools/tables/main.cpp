// heartspell-tables: look into and check the game's data tables.
//
//   heartspell-tables dump FILE            one JSON object per row, in file order
//   heartspell-tables encode FILE.txt OUT.bytes   the text form written as binary records
//   heartspell-tables check DIR            every rule between the tables of DIR
//
// The row type comes from the file name (UISound.txt -> DRUISound, "_x" names an
// instance), the form from the extension (.bytes is binary, anything else text).
#include "data/ContentCheck.h"
#include "data/DataTables.h"
#include "platform/core/log.h"
#include "platform/services/resource_loader.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

int Usage() {
    std::cerr << "usage: heartspell-tables dump FILE\n"
                 "       heartspell-tables encode FILE.txt OUT.bytes\n"
                 "       heartspell-tables check DIR\n";
    return 2;
}

// Parses one table file; prints the error and answers nullptr when it does not load.
const hs::DataTableBase* Load(hs::DataTableStore& store, const fs::path& file, const hs::DataRowTypeInfo*& info) {
    hs::TableFileName name;
    if (!hs::ParseTableFileName(file.filename().string(), name)) {
        std::cerr << file.string() << ": not a table file name (Type.txt, Type_instance.txt, Type.bytes)\n";
        return nullptr;
    }
    info = hs::FindDataRowType(name.TypeName);
    if (!info) {
        std::cerr << file.string() << ": there is no row type '" << name.TypeName << "'\n";
        return nullptr;
    }
    hs::RegisterDataRowTypes(store);
    hs::DataTableBase* table = store.CreateDataTable(name.TypeName, name.InstanceName);
    std::string error;
    if (!table || !store.ReadDataNow(*table, file.filename().string(), error)) {
        std::cerr << error << "\n";
        return nullptr;
    }
    return table;
}

int Dump(const fs::path& file) {
    hs::ResourceLoader loader(file.parent_path().empty() ? "." : file.parent_path().string());
    hs::EventBus bus;
    hs::DataTableStore store(loader, bus);
    const hs::DataRowTypeInfo* info = nullptr;
    const hs::DataTableBase* table = Load(store, file, info);
    if (!table) return 1;
    for (const hs::DataRowBase* row : table->GetAllDataRowBases())
        std::cout << info->ToJson(*row).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return 0;
}

int Encode(const fs::path& in, const fs::path& out) {
    if (hs::DataFormOf(in.string()) == hs::DataForm::Binary) {
        std::cerr << in.string() << ": encode reads the text form\n";
        return 2;
    }
    hs::ResourceLoader loader(in.parent_path().empty() ? "." : in.parent_path().string());
    hs::EventBus bus;
    hs::DataTableStore store(loader, bus);
    const hs::DataRowTypeInfo* info = nullptr;
    const hs::DataTableBase* table = Load(store, in, info);
    if (!table) return 1;
    std::string bytes;
    for (const hs::DataRowBase* row : table->GetAllDataRowBases()) {
        const std::string body = info->ToBytes(*row);
        hs::Write7BitEncodedInt(bytes, static_cast<std::int32_t>(body.size()));
        bytes += body;
    }
    std::ofstream f(out, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) {
        std::cerr << out.string() << ": can not write\n";
        return 1;
    }
    return 0;
}

int Check(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::cerr << dir.string() << ": not a folder\n";
        return 2;
    }
    // Problems say everything the log would; keep the output to them.
    hs::Log::SetConsole(false);
    const std::vector<hs::ContentProblem> problems = hs::CheckContent(dir.string());
    for (const hs::ContentProblem& p : problems) std::cout << p.ToString() << '\n';
    if (!problems.empty()) {
        std::cout << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
        return 1;
    }
    std::cout << "tables in " << dir.string() << ": no problems\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "dump" && argc == 3) return Dump(argv[2]);
    if (command == "encode" && argc == 4) return Encode(argv[2], argv[3]);
    if (command == "check" && argc == 3) return Check(argv[2]);
    return Usage();
}
