// The two mini-games are one trial to the player: their pause and result panels look
// and read the same.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using nlohmann::json;

json Form(const char* name) {
    std::ifstream in(std::filesystem::path(HS_ASSETS_DIR) / "Res/UI/UIForms" / name);
    return json::parse(in, nullptr, false);
}

// The panel's node with the games' own component names left out.
json Panel(const json& form, const char* name) {
    for (const json& child : form.value("children", json::array()))
        if (child.value("name", "") == name) {
            json p = child;
            for (json& c : p["components"]) c.erase("type");
            return p;
        }
    return nullptr;
}

std::string RewardText(const json& panel) {
    for (const json& part : panel["children"])
        if (part.value("name", "") == "Card")
            for (const json& c : part["children"])
                if (c.value("name", "") == "Reward") return c["components"][0].value("text", "");
    return {};
}

// Guards against the two games' panels drifting apart in layout, style or wording, and
// against the reward line losing its words.
TEST(MiniGamePanels, BothGamesShareTheirPauseAndResultPanels) {
    const json bubble = Form("BubbleGameUI.json"), match3 = Form("LinkGameUI.json");
    ASSERT_TRUE(bubble.is_object());
    ASSERT_TRUE(match3.is_object());
    for (const char* name : {"PausePanel", "GameOverPanel"}) {
        const json a = Panel(bubble, name), b = Panel(match3, name);
        ASSERT_FALSE(a.is_null()) << name;
        EXPECT_EQ(a, b) << name << " differs:\n" << json::diff(a, b).dump(1);
    }
    EXPECT_EQ(RewardText(Panel(bubble, "GameOverPanel")), "得分将化作火系魔法经验");
    EXPECT_EQ(RewardText(Panel(match3, "GameOverPanel")), "得分将化作火系魔法经验");
}

} // namespace
