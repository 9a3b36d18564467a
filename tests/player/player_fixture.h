#pragma once
// A fresh game per test: an engine over a temporary data folder (and an empty content
// folder, so no shipped asset leaks in), the player components installed, and small
// tables of heroines, love titles, levels, chapters and volumes loaded into the store.
#include "data/DRGirl.h"
#include "data/DRLevelExp.h"
#include "data/DRLoveTitle.h"
#include "data/DRStoryChapter.h"
#include "data/DRStoryVolume.h"
#include "platform/app/engine_services.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/settings.h"
#include "player/ArchiveComponent.h"
#include "player/Install.h"
#include "player/JsonFileSettingHelper.h"
#include "shell/GameEntry.h"
#include "support/engine_owner.h"
#include "support/sandbox.h"
#include "support/tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hs::test {

// Heroine 1 with four photos (one name empty), heroine 2, no heroine 3.
inline constexpr const char* kGirlTable =
    "#\tId\t#\tRoleName\tBirthday\tHobby\tHeadImg\tLovePhotoBg\n"
    "\t1\t\t兰溪\t7月7日\t烘焙\"星星\"和海\thead_lanxi\tphoto_1,photo_2,,photo_4\n"
    "\t2\t\t诗音\t12月22日\t读书\thead_shiyin\tphoto_s1\n";
inline constexpr const char* kLoveTitleTable = "\t0\t\t陌生人\n\t1\t\t点头之交\n";
// Level 2 needs 100, level 3 needs 300; no row past level 3.
inline constexpr const char* kLevelExpTable = "\t1\t\t10\n\t2\t\t100\n\t3\t\t300\n";
// Volume 1: chapters 10001..10002; volume 2: chapter 10003 only.
inline constexpr const char* kChapterTable =
    "\t10000\t\t序章\t10000001\t10000001\t\t\t\t\n"
    "\t10001\t\t第一章\t10001001\t10001003\t\t\t\t\n"
    "\t10002\t\t第二章\t10002001\t10002002\t\t\t\t\n"
    "\t10003\t\t第三章\t10003001\t10003004\t\t\t\t\n";
inline constexpr const char* kVolumeTable =
    "\t0\t\t序\t10000\t10000\t\t\t\t\t\n"
    "\t1\t\t第一卷\t10001\t10002\t\t\t\t\t\n"
    "\t2\t\t第二卷\t10003\t10003\t\t\t\t\t\n";

inline void LoadFixtureTables(EngineServices& engine) {
    DataTableStore& store = *engine.dataTables;
    ParseInto<DRGirl>(store, kGirlTable, "Girl.txt");
    ParseInto<DRLoveTitle>(store, kLoveTitleTable, "LoveTitle.txt");
    ParseInto<DRLevelExp>(store, kLevelExpTable, "LevelExp.txt");
    ParseInto<DRStoryChapter>(store, kChapterTable, "StoryChapter.txt");
    ParseInto<DRStoryVolume>(store, kVolumeTable, "StoryVolume.txt");
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override { MakeGame(); }

    // Builds a game over the same data folder (a restart keeps the saves).
    void MakeGame(bool withTables = true) {
        app_.reset();
        EngineOptions options;
        options.contentRoot = content_.Str();
        options.dataPath = data_.Str();
        engine_.Make(options);
        InstallPlayer(*engine_);
        if (withTables) LoadFixtureTables(*engine_);
        app_ = std::make_unique<HeadlessApp>(engine_.Full());
    }

    ArchiveComponent& Archive() { return *engine_->Get<ArchiveComponent>(); }
    SettingStore& Settings() { return *engine_->Get<SettingStore>(); }
    PlayerInfo& Player() { return *Archive().m_player_model; }
    std::string DataFile(const std::string& name) const { return data_.File(name); }
    std::vector<std::string> DataFiles() const { return FileNames(data_.Path()); }

    Sandbox data_{"player-data"};
    Sandbox content_{"player-content"};
    EngineOwner engine_;
    std::unique_ptr<HeadlessApp> app_;
};

} // namespace hs::test
