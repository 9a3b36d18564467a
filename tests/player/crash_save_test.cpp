// Saves that cannot be lost: a child process keeps growing its model and its slot list,
// saving after every step, and is killed at random moments; after every kill both
// files must read cleanly and each must be exactly one of the versions written.
#include "player_fixture.h"

#include "player/JsonForm.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace hs::test {
namespace {

constexpr const char* kSlot = "进度";

// Version v of the model is the new player with steps 1..v applied, so any version can
// be rebuilt by the checker from its number alone (kept in Fire's experience).
void Step(PlayerInfo& p, int v) {
    p.FightData.Element(FightElementType::Fire)->CurValue = v;
    p.MiniGameData.AllCompleteCount = v / 2;
    if (v % 10 == 0) {
        p.RoleModels.emplace_back(2, v);
        p.TotalLovePoint += 5;
    }
}

std::string SlotName(std::size_t i) { return "槽" + std::to_string(i); }

// Runs until killed. Never returns.
[[noreturn]] void WriterLoop(ArchiveComponent& archive) {
    archive.LoadArchiveInfo();
    archive.LoadPlayerInfo(kSlot);
    PlayerInfo& p = *archive.m_player_model;
    int v = p.FightData.Element(FightElementType::Fire)->CurValue;
    for (;;) {
        Step(p, ++v);
        if (!archive.SavePlayerInfo()) _exit(3);
        // The list holds kSlot first, then the slots added here.
        if (v % 3 == 0 && !archive.m_archiveInfo.AddNewArchive(SlotName(archive.m_archiveInfo.Datas.Count() - 1))) _exit(4);
    }
}

using CrashSave = PlayerTest;

// Guards against a save torn by a crash at any moment of writing, or a kill leaving the
// game unable to read its saves, or a save going back to an older version.
TEST_F(CrashSave, KilledWritersLeaveOnlyWholeVersions) {
    // Kill moments spread over a few saves' time, as long as a save takes on this machine.
    Archive().LoadPlayerInfo("timing");
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) Archive().SavePlayerInfo();
    const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / 5;
    std::filesystem::remove(DataFile("timing.json"));
    Archive().LoadArchiveInfo();
    ASSERT_TRUE(Archive().m_archiveInfo.AddNewArchive(kSlot));
    int span = std::clamp(static_cast<int>(perSave.count()) * 6, 1000, 150000);  // microseconds
    std::mt19937 rng(20261223u);
    int stalled = 0;  // rounds in a row in which neither file grew
    int lastVersion = 0;
    std::size_t lastSlots = 1;
    PlayerInfo expected;  // version lastVersion, grown as the saves grow
    int expectedVersion = 0;
    int kills = 0;
    // On a busy machine a writer may be killed before its first save for many rounds: then
    // the kill window widens (at most 0.4 s), and rounds go on until both files have grown.
    for (int round = 0; round < 240 || ((lastVersion <= 10 || lastSlots <= 1) && round < 1200); ++round) {
        if (stalled >= 5 && (lastVersion <= 10 || lastSlots <= 1)) {
            span = std::min(span * 2, 400000);
            stalled = 0;
        }
        std::uniform_int_distribution<int> wait(0, span);
        const int versionBefore = lastVersion;
        const std::size_t slotsBefore = lastSlots;
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) WriterLoop(Archive());
        ::usleep(static_cast<useconds_t>(wait(rng)));
        int status = 0;
        const bool killed = ::kill(pid, SIGKILL) == 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        kills += killed;

        for (const std::string& f : DataFiles())
            ASSERT_EQ(f.find(".corrupt-"), std::string::npos) << "a read found a damaged file: " << f;

        if (std::filesystem::exists(DataFile(std::string(kSlot) + ".json"))) {
            const std::string bytes = ReadFile(DataFile(std::string(kSlot) + ".json"));
            bool lossy = true;
            auto model = ToObject<PlayerInfo>(bytes, &lossy);
            ASSERT_NE(model, nullptr) << "round " << round << ": slot file torn, " << bytes.size() << " bytes";
            ASSERT_FALSE(lossy);
            const int v = model->FightData.Element(FightElementType::Fire)->CurValue;
            ASSERT_GE(v, lastVersion) << "a save went back in time";
            while (expectedVersion < v) Step(expected, ++expectedVersion);
            ASSERT_EQ(bytes, ToJson(expected)) << "round " << round << ": not a version that was written";
            lastVersion = v;
        }
        if (std::filesystem::exists(DataFile("ArchiveInfo.json"))) {
            auto list = ToObject<ArchiveInfo>(ReadFile(DataFile("ArchiveInfo.json")));
            ASSERT_NE(list, nullptr) << "round " << round << ": slot list torn";
            ASSERT_GE(list->Datas.Count(), lastSlots);
            std::size_t i = 0;
            for (const auto& [key, header] : list->Datas) {
                ASSERT_EQ(key, i == 0 ? std::string(kSlot) : SlotName(i - 1)) << "slot list is not a version that was written";
                ASSERT_EQ(header.Name, key);
                ++i;
            }
            lastSlots = list->Datas.Count();
        }
        stalled = (lastVersion == versionBefore && lastSlots == slotsBefore) ? stalled + 1 : 0;
    }
    EXPECT_GE(kills, 200);
    // Progress depends on how busy the machine is; both files must have been written.
    EXPECT_GT(lastVersion, 10) << "the writer made progress between kills";
    EXPECT_GT(lastSlots, 1u);

    // And the game itself reads both after the last kill.
    Archive().LoadArchiveInfo();
    EXPECT_EQ(Archive().m_archiveInfo.Datas.Count(), lastSlots);
    Archive().LoadPlayerInfo(kSlot);
    EXPECT_EQ(Player(), expected);
}

} // namespace
} // namespace hs::test
