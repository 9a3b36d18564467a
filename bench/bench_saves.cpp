// Saves: turning a grown player model into its JSON text (and back), one whole durable
// save of it, and beside them the floor any durable save stands on — one write and one
// flush of the same bytes to a fresh file — so the ratio reads in one run.
#include "platform/app/engine.h"
#include "platform/services/settings.h"
#include "player/ArchiveComponent.h"
#include "player/Install.h"
#include "player/JsonForm.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace hs;

// A player some weeks in: the story well along, every element levelled, a dozen
// heroines met (texts as the tables give them), mini-games played.
PlayerInfo GrownPlayer() {
    PlayerInfo p;
    p.RoleModels.clear();
    for (int i = 1; i <= 12; ++i) {
        RoleData r;
        r.Id = i;
        r.LoveLevel = i % 4;
        r.LoveValue = 37 * i;
        r.LoveMaxValue = 100;
        r.Name = "兰溪" + std::to_string(i);
        r.LoveTitle = "点头之交";
        r.Birthday = "7月" + std::to_string(i) + "日";
        r.Hobby = "烘焙、看星星、在雨天读一本很厚的书";
        r.HeadPath = "head_role_" + std::to_string(i);
        r.LovePhotoBgs = std::vector<std::string>{"photo_a", "photo_b", "photo_c", "photo_d"};
        p.RoleModels.push_back(std::move(r));
    }
    int level = 2;
    for (auto& [name, e] : p.FightData.FightElements) {
        e.Level = level++;
        e.CurValue = 1234 * level;
        e.MaxValue = 3000;
        e.Unlocked = 1;
    }
    p.StoryData.StoryUnlocked = StoryBase(2, 10006, 10006001);
    p.StoryData.StoryComplete = StoryBase(2, 10005, 10005009);
    p.StoryData.StoryGoing = StoryBase(2, 10006, 10006003);
    p.MiniGameData.AllCompleteCount = 57;
    p.GuideData = GuideData{true, true, true, true};
    p.TotalLovePoint = 40;
    return p;
}

struct BenchFolder {
    std::filesystem::path path;
    BenchFolder() {
        path = std::filesystem::temp_directory_path() / ("hs-bench-saves-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void BM_SerialisePlayer(benchmark::State& state) {
    const PlayerInfo p = GrownPlayer();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = ToJson(p);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerialisePlayer);

void BM_ReadPlayer(benchmark::State& state) {
    const std::string text = ToJson(GrownPlayer());
    for (auto _ : state) {
        auto p = ToObject<PlayerInfo>(text);
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadPlayer);

// What the game does after every change: ArchiveComponent::SavePlayerInfo.
void BM_DurableSave(benchmark::State& state) {
    BenchFolder folder;
    EngineOptions options;
    options.dataPath = folder.path.string();
    options.contentRoot = folder.path.string();
    Engine engine(options);
    InstallPlayer(engine);
    ArchiveComponent& archive = *engine.Get<ArchiveComponent>();
    archive.LoadPlayerInfo("小明");
    *archive.m_player_model = GrownPlayer();
    for (auto _ : state) {
        archive.m_player_model->TotalLovePoint += 1;  // a change, as in play
        if (!archive.SavePlayerInfo()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_DurableSave)->UseRealTime();

// The floor: the same bytes written once and flushed once, to a fresh file.
void BM_FloorWriteAndFlush(benchmark::State& state) {
    BenchFolder folder;
    const std::string text = ToJson(GrownPlayer());
    int n = 0;
    for (auto _ : state) {
        const std::string path = (folder.path / ("fresh" + std::to_string(n++) + ".json")).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorWriteAndFlush)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
