// Engine::Current() while engines come and go: it must always be a live engine (the
// newest one left), whatever order they die in, or nullptr when none is left.
#include "platform/app/engine.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace hs;

namespace {

struct DeathOrder {
    const char* name;
    std::vector<int> deaths;  // indices of the three engines, in the order they are destroyed
};
void PrintTo(const DeathOrder& c, std::ostream* os) { *os << c.name; }

class EngineLifetime : public ::testing::TestWithParam<DeathOrder> {};

// Guards against Current() pointing at a destroyed engine when engines die in the order
// they were made (the "no engine" guards of the game would then follow freed memory).
TEST_P(EngineLifetime, CurrentIsAlwaysTheNewestLiveEngine) {
    ASSERT_EQ(Engine::Current(), nullptr);
    std::vector<std::unique_ptr<Engine>> engines;
    const test::Sandbox dir("engine-lifetime");
    for (int i = 0; i < 3; ++i) {
        EngineOptions o;
        o.dataPath = dir.Str();
        o.seed = static_cast<std::uint32_t>(i);
        engines.push_back(std::make_unique<Engine>(o));
        EXPECT_EQ(Engine::Current(), engines.back().get());
    }
    for (int dying : GetParam().deaths) {
        engines[dying].reset();
        Engine* newest = nullptr;
        for (auto& e : engines)
            if (e) newest = e.get();
        EXPECT_EQ(Engine::Current(), newest) << "after engine " << dying << " died";
        // Reading through it is what the guards do; under ASan a dead one is caught here.
        if (Engine* current = Engine::Current()) {
            EXPECT_FALSE(current->PersistentDataPath().empty());
        }
    }
    EXPECT_EQ(Engine::Current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Orders, EngineLifetime,
    ::testing::Values(DeathOrder{"OrderMade", {0, 1, 2}},
                      DeathOrder{"ReverseOrder", {2, 1, 0}},
                      DeathOrder{"MiddleFirst", {1, 0, 2}},
                      DeathOrder{"OldestFirstThenNewest", {0, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
