#include "data/DRMusic.h"
#include "data/DRScene.h"
#include "data/DataTables.h"
#include "data/StoryTables.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/resource_loader.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <ostream>
#include <string>
#include <vector>

using namespace hs;
namespace fs = std::filesystem;

namespace {

// A content root in a temp folder, a store over it and a record of what the bus delivered.
struct Store : ::testing::Test {
    test::Sandbox box{"store"};
    fs::path root = box.Path();
    ResourceLoader loader{root.string()};
    EventBus bus;
    std::unique_ptr<DataTableStore> store = std::make_unique<DataTableStore>(loader, bus);
    std::vector<std::string> seen;  // "ok <asset>" or "fail <asset>: <error>"
    std::vector<const void*> userData;

    void SetUp() override {
        fs::create_directories(root / "Assets/Res/DataTables");
        RegisterDataRowTypes(*store);
        bus.On<LoadDataTableSuccessEventArgs>([this](const void*, const LoadDataTableSuccessEventArgs& e) {
            seen.push_back("ok " + e.DataTableAssetName);
            userData.push_back(e.UserData);
        });
        bus.On<LoadDataTableFailureEventArgs>([this](const void*, const LoadDataTableFailureEventArgs& e) {
            seen.push_back("fail " + e.DataTableAssetName + ": " + e.ErrorMessage);
            userData.push_back(e.UserData);
        });
    }

    void Write(const std::string& table, const std::string& text) {
        std::ofstream(root / DataTableAssetName(table), std::ios::binary) << text;
    }
    void Frame() {
        loader.Update();
        bus.Dispatch();
    }
};

const int kOwner = 0;

} // namespace

// Guards against results reported before the loader completes, without the caller's
// user data, or rows not reachable through the typed lookups.
TEST_F(Store, LoadReportsSuccessOnTheBusWithUserData) {
    Write("Music", "#\tId\n\t1\t\tbgm_title\n\t2\t\tbgm_main\n");
    EXPECT_EQ(store->GetDataTable<DRMusic>(), nullptr);
    ASSERT_TRUE(LoadDataTable(*store, "Music", DataTableAssetName("Music"), &kOwner));
    bus.Dispatch();
    EXPECT_TRUE(seen.empty());  // nothing before the loader has run
    Frame();
    EXPECT_EQ(seen, std::vector<std::string>{"ok Assets/Res/DataTables/Music.txt"});
    EXPECT_EQ(userData, std::vector<const void*>{&kOwner});
    const DataTable<DRMusic>* t = store->GetDataTable<DRMusic>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Count(), 2);
    EXPECT_EQ(t->GetDataRow(2)->AssetName(), "bgm_main");
    EXPECT_EQ(t->GetDataRow(3), nullptr);
    EXPECT_FALSE(t->HasDataRow(3));
}

// Guards against a parse error or a missing file reported as success, or without the
// logged warning that tells the author where the fault is.
TEST_F(Store, ParseErrorLogsWarningAndFiresFailure) {
    Write("Scene", "# scenes\n\t1\t\tMainScene\t2\n\t2\t\tBattleScene\tnone\n");
    LogCapture log;
    LoadDataTable(*store, "Scene", DataTableAssetName("Scene"), &kOwner);
    LoadDataTable(*store, "Music", DataTableAssetName("Music"), &kOwner);  // no file
    Frame();
    const std::string where = "Assets/Res/DataTables/Scene.txt:3: Column 4 (BackgroundMusicId): 'none' is not a 32-bit integer.";
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Can not parse data table string with exception '" + where + "'."));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "fail Assets/Res/DataTables/Scene.txt: " + where);
    EXPECT_EQ(seen[1].rfind("fail Assets/Res/DataTables/Music.txt: ", 0), 0u) << seen[1];
    EXPECT_EQ(userData, (std::vector<const void*>{&kOwner, &kOwner}));
    ASSERT_NE(store->GetDataTable<DRScene>(), nullptr);
    EXPECT_EQ(store->GetDataTable<DRScene>()->Count(), 0);  // the good first row is not kept
}

// Guards against a duplicate id passing, and against its message losing the exact text.
TEST_F(Store, DuplicateIdFailsTheTable) {
    Write("Music", "\t1\t\ta\n\t1\t\tb\n");
    LogCapture log;
    LoadDataTable(*store, "Music", DataTableAssetName("Music"), &kOwner);
    Frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("Already exist '1' in data table 'DRMusic'."), std::string::npos) << seen[0];
    EXPECT_TRUE(log.Contains("Already exist '1' in data table 'DRMusic'."));
}

struct NameCase {
    const char* name;
    const char* tableName;
    const char* warning;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }


// Guards against bad table names creating tables (or crashing) instead of the warnings.
class BadTableNames : public Store, public ::testing::WithParamInterface<NameCase> {};
TEST_P(BadTableNames, WarnAndCreateNothing) {
    LogCapture log;
    EXPECT_FALSE(LoadDataTable(*store, GetParam().tableName, "Assets/Res/DataTables/x.txt", &kOwner));
    EXPECT_TRUE(log.Has(LogLevel::Warning, GetParam().warning)) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    EXPECT_EQ(store->Count(), 0);
    Frame();
    EXPECT_TRUE(seen.empty());
}
INSTANTIATE_TEST_SUITE_P(Names, BadTableNames, ::testing::Values(
    NameCase{"Empty", "", "Data table name is invalid."},
    NameCase{"TwoUnderscores", "Music_a_b", "Data table name is invalid."},
    NameCase{"UnknownRowType", "Nope", "Can not get data row type with class name 'DRNope'."},
    NameCase{"UnknownRowTypeWithInstance", "Nope_x", "Can not get data row type with class name 'DRNope'."}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against an instance name being ignored, so two tables of one type collide.
TEST_F(Store, InstanceNameMakesASecondTable) {
    Write("Music", "\t1\t\tbgm_title\n");
    std::ofstream(root / "Assets/Res/DataTables/Music_extra.txt") << "\t1\t\tbgm_other\n";
    ASSERT_TRUE(LoadDataTable(*store, "Music", DataTableAssetName("Music"), &kOwner));
    ASSERT_TRUE(LoadDataTable(*store, "Music_extra", "Assets/Res/DataTables/Music_extra.txt", &kOwner));
    Frame();
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_NE(store->GetDataTable<DRMusic>("extra"), nullptr);
    EXPECT_EQ(store->GetDataTable<DRMusic>("extra")->Name(), "extra");
    EXPECT_EQ(store->GetDataTable<DRMusic>("extra")->GetDataRow(1)->AssetName(), "bgm_other");
    EXPECT_EQ(store->GetDataTable<DRMusic>()->GetDataRow(1)->AssetName(), "bgm_title");
    // Loading the same name again is refused, not a second read into the table.
    LogCapture log;
    EXPECT_FALSE(LoadDataTable(*store, "Music", DataTableAssetName("Music"), &kOwner));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Already exist data table 'DRMusic'."));
}

// Guards against the binary form not being picked by the ".bytes" suffix.
TEST_F(Store, BytesSuffixReadsBinary) {
    std::string bytes;
    std::string body;
    Write7BitEncodedInt(body, 5);
    Write7BitEncodedInt(body, 10);
    body += "LoginScene";
    Write7BitEncodedInt(body, 1);
    Write7BitEncodedInt(bytes, static_cast<std::int32_t>(body.size()));
    bytes += body;
    std::ofstream(root / DataTableAssetName("Scene", true), std::ios::binary) << bytes;
    LoadDataTable(*store, "Scene", DataTableAssetName("Scene", true), &kOwner);
    Frame();
    ASSERT_EQ(seen, std::vector<std::string>{"ok Assets/Res/DataTables/Scene.bytes"});
    EXPECT_EQ(store->GetDataTable<DRScene>()->GetDataRow(5)->AssetName(), "LoginScene");
}

// Guards against tables asking the loader with another priority than 100 (the loader
// completes higher priorities first, so a wrong one reorders start-up).
TEST_F(Store, TablesLoadAtPriorityHundred) {
    Write("Music", "\t1\t\ta\n");
    std::vector<int> rowsSeenBy;  // the table's row count when each neighbour completed
    auto rows = [&] { const auto* t = store->GetDataTable<DRMusic>(); return t ? t->Count() : -1; };
    loader.LoadBytes(DataTableAssetName("Music"), 99, [&](bool, std::string, std::string) { rowsSeenBy.push_back(rows()); });
    ASSERT_TRUE(LoadDataTable(*store, "Music", DataTableAssetName("Music"), &kOwner));
    loader.LoadBytes(DataTableAssetName("Music"), 101, [&](bool, std::string, std::string) { rowsSeenBy.push_back(rows()); });
    Frame();
    EXPECT_EQ(rowsSeenBy, (std::vector<int>{0, 1}));  // 101 ran before the table, 99 after it
}

// Guards against a load finishing after its store is gone touching freed memory.
TEST_F(Store, LoadCompletingAfterTheStoreIsGoneIsDropped) {
    Write("Music", "\t1\t\ta\n");
    LoadDataTable(*store, "Music", DataTableAssetName("Music"), &kOwner);
    store.reset();
    Frame();
    EXPECT_TRUE(seen.empty());
}

// Guards against lookups crashing when a table was never loaded.
TEST_F(Store, StoryLookupsAnswerAbsentWithoutTables) {
    EXPECT_EQ(GetStoryVolume(*store, 0), nullptr);
    EXPECT_EQ(GetStoryDialog(*store, 1), nullptr);
    EXPECT_EQ(GetGirl(*store, 1), nullptr);
    EXPECT_TRUE(GetAllStoryVolumes(*store).empty());
}

// Guards against the row index losing or inventing rows when ids collide or rows are
// taken out again (a failed read removes what it added), checked against std::map.
TEST(DataRowIndexTest, AgreesWithAMapUnderCollidingIdsAndRemovals) {
    struct Row : DataRowBase {
        int Id() const override { return 0; }
        bool ParseDataRow(std::string_view) override { return true; }
        bool ParseDataRow(const std::uint8_t*, std::size_t, std::size_t) override { return true; }
    };
    std::vector<Row> rows(4096);
    std::mt19937 rng(20261223u);
    DataRowIndex index;
    std::map<std::int32_t, const DataRowBase*> model;
    for (int step = 0; step < 40000; ++step) {
        // Ids that share their low bits, dense runs, and anything at all.
        const std::uint32_t pick = rng();
        std::int32_t id = 0;
        switch (pick % 3) {
        case 0: id = static_cast<std::int32_t>((pick >> 8) % 64) << 16; break;
        case 1: id = 1000000000 + static_cast<std::int32_t>((pick >> 8) % 512); break;
        default: id = static_cast<std::int32_t>(rng()); break;
        }
        const DataRowBase* row = &rows[static_cast<std::size_t>(step) % rows.size()];
        if (rng() % 3 == 0) {
            index.Erase(id);
            model.erase(id);
        } else {
            EXPECT_EQ(index.Insert(id, row), model.emplace(id, row).second);
        }
        const std::int32_t probe = static_cast<std::int32_t>((rng() >> 8) % 64) << 16;
        const auto it = model.find(probe);
        ASSERT_EQ(index.Find(probe), it == model.end() ? nullptr : it->second) << "step " << step;
        ASSERT_EQ(index.Size(), model.size());
    }
    for (const auto& [id, row] : model) EXPECT_EQ(index.Find(id), row);
}
