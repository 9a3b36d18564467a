#pragma once
// The game's fourteen tables: their names in preload order, loading one by name, the
// row types by class name, and the asset path of a table.
#include "platform/services/data_table_store.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <string_view>

namespace hs {

// Preload order.
inline constexpr std::array<std::string_view, 14> DataTableNames = {
    "Entity", "Music", "Scene", "Sound", "UIForm", "UISound", "Story",
    "StoryVolume", "StoryChapter", "StorySegment", "StoryDialog", "Girl", "LoveTitle", "LevelExp",
};

// Load priority of table assets.
inline constexpr int DataTableAssetPriority = 100;

// "Assets/Res/DataTables/{0}.{1}" with {1} = "txt", or "bytes" when binary.
std::string DataTableAssetName(std::string_view tableName, bool binary = false);

// Makes all fourteen row types known to the store by class name ("DRMusic", ...).
void RegisterDataRowTypes(DataTableStore& store);

// Starts loading one table: the name may carry an instance as "Type_instance". The
// result comes later as the store's success or failure event carrying userData.
// Answers false (after a warning) when no load was started.
bool LoadDataTable(DataTableStore& store, std::string_view dataTableName, std::string_view dataTableAssetName,
                   const void* userData);

// What tools need to handle a row type without knowing it at compile time.
struct DataRowTypeInfo {
    std::string_view TypeName;  // "DRMusic"
    std::string_view TableName; // "Music"
    void (*Register)(DataTableStore& store);
    nlohmann::ordered_json (*ToJson)(const DataRowBase& row);
    std::string (*ToBytes)(const DataRowBase& row);  // the binary record body
};
// The fourteen, in preload order.
const std::array<DataRowTypeInfo, 14>& DataRowTypes();
const DataRowTypeInfo* FindDataRowType(std::string_view typeName);

// A table file name ("UISound.txt", "Girl_extra.bytes", a path) split into row type
// and instance name; false when the name has more than one "_" or is empty.
struct TableFileName {
    std::string TypeName;      // "DRUISound"
    std::string InstanceName;  // "" or "extra"
    bool Binary = false;
};
bool ParseTableFileName(std::string_view path, TableFileName& out);

} // namespace hs
