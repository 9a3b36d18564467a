/*
 * Maps table names to row types and starts table loads. One static list holds a record of plain
 * function pointers for each row type; registration and lookup by class name both walk it.
 * RegisterDataRowTypes has to run on a store before LoadDataTable, which otherwise finds no row
 * type and gives up. Names of the form Type_instance are split the same way for loads and for file
 * names.
 */
#include "data/DataTables.h"

#include "data/DREntity.h"
#include "data/DRGirl.h"
#include "data/DRLevelExp.h"
#include "data/DRLoveTitle.h"
#include "data/DRMusic.h"
#include "data/DRScene.h"
#include "data/DRSound.h"
#include "data/DRStory.h"
#include "data/DRStoryChapter.h"
#include "data/DRStoryDialog.h"
#include "data/DRStorySegment.h"
#include "data/DRStoryVolume.h"
#include "data/DRUIForm.h"
#include "data/DRUISound.h"
#include "data/DataRowJson.h"
#include "platform/core/log.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace hs {
namespace {

// The lambdas capture nothing, so they convert to the plain function pointers of DataRowTypeInfo.
// Their casts are unchecked: ToJson and ToBytes must be given a row that really is a T.
template <class T>
DataRowTypeInfo InfoOf() {
    return DataRowTypeInfo{
        T::kTypeName,
        T::kTypeName.substr(2),
        [](DataTableStore& store) { store.RegisterRowType<T>(std::string(T::kTypeName)); },
        [](const DataRowBase& row) { return static_cast<const T&>(row).ToJson(); },
        [](const DataRowBase& row) { return static_cast<const T&>(row).ToBytes(); },
    };
}

// Counts separators plus one, so "Girl" gives 1, "Girl_extra" 2 and "Girl_a_b" 3, which the
// callers refuse.
std::size_t Pieces(std::string_view s, char sep) { return 1 + static_cast<std::size_t>(std::count(s.begin(), s.end(), sep)); }

} // namespace

std::string DataTableAssetName(std::string_view tableName, bool binary) {
    return fmt::format("Assets/Res/DataTables/{0}.{1}", tableName, binary ? "bytes" : "txt");
}

const std::array<DataRowTypeInfo, 14>& DataRowTypes() {
    static const std::array<DataRowTypeInfo, 14> types = {
        InfoOf<DREntity>(),         InfoOf<DRMusic>(),
        InfoOf<DRScene>(),           InfoOf<DRSound>(),
        InfoOf<DRUIForm>(),         InfoOf<DRUISound>(),
        InfoOf<DRStory>(),           InfoOf<DRStoryVolume>(),
        InfoOf<DRStoryChapter>(), InfoOf<DRStorySegment>(),
        InfoOf<DRStoryDialog>(), InfoOf<DRGirl>(),
        InfoOf<DRLoveTitle>(),   InfoOf<DRLevelExp>(),
    };
    return types;
}

// The pointer refers to the static list, so it stays valid and must not be freed; an unknown name
// gives null.
const DataRowTypeInfo* FindDataRowType(std::string_view typeName) {
    for (const DataRowTypeInfo& t : DataRowTypes())
        if (t.TypeName == typeName) return &t;
    return nullptr;
}

void RegisterDataRowTypes(DataTableStore& store) {
    for (const DataRowTypeInfo& t : DataRowTypes()) t.Register(store);
}

bool LoadDataTable(DataTableStore& store, std::string_view dataTableName, std::string_view dataTableAssetName,
                   const void* userData) {
    if (dataTableName.empty()) {
        Log::Warning("Data table name is invalid.");
        return false;
    }
    if (Pieces(dataTableName, '_') >= 3) {
        Log::Warning("Data table name is invalid.");
        return false;
    }
    const std::size_t bar = dataTableName.find('_');
    const std::string typeName = "DR" + std::string(dataTableName.substr(0, bar));
    // "Girl_extra" becomes type "DRGirl" and instance "extra". Without a "_", substr(0, npos)
    // above takes the whole name and the instance is empty.
    const std::string_view instance = bar == std::string_view::npos ? std::string_view{} : dataTableName.substr(bar + 1);
    if (!store.HasRowType(typeName)) {
        Log::Warning("Can not get data row type with class name '{0}'.", typeName);
        return false;
    }
    DataTableBase* table = store.CreateDataTable(typeName, instance);
    if (!table) return false;  // already there; the store said so
    // The table is created first because the read needs it as its target. True means only that the
    // read was requested, not that rows are present.
    store.ReadData(*table, std::string(dataTableAssetName), DataTableAssetPriority, userData);
    return true;
}

bool ParseTableFileName(std::string_view path, TableFileName& out) {
    std::string_view file = path;
    if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    // Taken while the name still has its extension, which the next step cuts off.
    out.Binary = DataFormOf(file) == DataForm::Binary;
    if (const std::size_t dot = file.rfind('.'); dot != std::string_view::npos) file = file.substr(0, dot);
    if (file.empty() || Pieces(file, '_') >= 3) return false;
    const std::size_t bar = file.find('_');
    out.TypeName = "DR" + std::string(file.substr(0, bar));
    out.InstanceName = bar == std::string_view::npos ? std::string() : std::string(file.substr(bar + 1));
    // A name such as "_extra.txt" has no type part and is refused here, after out has been filled,
    // so callers must not use out when the answer is false.
    return bar != 0;
}

} // namespace hs
