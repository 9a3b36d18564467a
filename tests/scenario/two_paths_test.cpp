// The shipped story played twice by pointer from a new save, once leaning to 蓝汐 and once
// to 白诗音, through every chapter written so far (with the one mini-game round the story
// asks for). The two saves must end apart: different affection for both heroines, each
// path's heroine at level 2 or more with photos 1 and 2 open in her album, and a diary
// that retells the options that run took. Screenshots go to $HS_SHOT_DIR when it is set.
#include "data/StoryTables.h"
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "platform/core/log.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "match3/LinkGameManager.h"
#include "match3/ProcedureLinkGameScene.h"
#include "player/ArchiveComponent.h"
#include "player/BuiltinDataComponent.h"
#include "scenario/game_run.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"
#include "shell/UIExtension.h"
#include "story/ProcedureMainScene.h"
#include "story/StoryChoiceUILogic.h"
#include "story/StoryUILogic.h"
#include "ui/DiaryUILogic.h"
#include "ui/RolesUILogic.h"
#include "ui/RolesUIPhotoAlbum.h"
#include "support/pointer.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace hs::test {
namespace {

namespace fs = std::filesystem;

constexpr int kLastChapter = 10008;  // the story as shipped in chapters 0–8

// Line id -> option (1-based) of the run that leans to 蓝汐; the other run takes the other one.
const std::map<int, int> kForLanxi = {
    {1000000111, 1}, {1000000120, 2}, {1000100306, 1}, {1000200210, 1}, {1000300308, 1},
    {1000400109, 2}, {1000500113, 2}, {1000500207, 2}, {1000600205, 1}, {1000600309, 1},
    {1000700105, 2}, {1000700206, 1}, {1000800109, 1},
};

struct TwoPaths : GameRunTest<> {
    TwoPaths() : GameRunTest("two-paths") {}
    LogCapture log;
    bool leanToLanxi = true;
    int choicesMade = 0;


    ArchiveComponent& Archive() { return *GameEntry::Archive(); }
    void Shot(const std::string& name) {
        const char* d = std::getenv("HS_SHOT_DIR");
        if (!d) return;
        std::string error;
        EXPECT_TRUE(run->Screenshot((fs::path(d) / name).string(), error)) << error;
    }
    StoryUILogic* Dialogue() { return dynamic_cast<StoryUILogic*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::StoryUI)); }
    ProcedureMainScene* Main() { return engine->procedures.Get<ProcedureMainScene>(); }

    // Plays the open dialogue to its end by pointer, choosing by the run's leaning.
    void PlayDialogue() {
        for (int guard = 0; guard < 40000 && Dialogue(); ++guard) {
            StoryUILogic* d = Dialogue();
            const bool revealed = d->RevealedCharacters() > static_cast<float>(Utf16Length(d->Content()));
            const std::vector<GameObject*> buttons = d->ChoiceButtons();
            if (!buttons.empty()) {
                App().Step(3);
                auto it = kForLanxi.find(d->CurrentDialogId());
                int option = it == kForLanxi.end() ? 1 : (leanToLanxi ? it->second : 3 - it->second);
                if (option > static_cast<int>(buttons.size())) option = 1;
                ++choicesMade;
                ClickObject(buttons[static_cast<std::size_t>(option - 1)]);
            } else if (revealed && d->NextIndicator()->ActiveSelf()) {
                run->ClickAt({540, 1700});
            } else {
                App().Step();
            }
        }
        ASSERT_EQ(Dialogue(), nullptr) << "the dialogue never ended";
    }
    // `typed` goes after whatever the new-slot field still holds; `name` is the slot made.
    void CreateAndPickSlot(const std::string& typed, const std::string& name) {
        Step("click ArchiveUI/Panel/AddBtn");
        Step("until-visible ArchiveCreateUI/Panel/Nick 2");
        Step("click ArchiveCreateUI/Panel/Nick");
        Step("type " + typed);
        Step("frames 2");
        Step("click ArchiveCreateUI/Panel/Enter");
        Step("frames 3");
        GameObject* content = run->Find("ArchiveUI/Panel/List/Content");
        ASSERT_NE(content, nullptr);
        GameObject* cell = ListedCell(*content, name);
        ASSERT_NE(cell, nullptr) << "no slot named " << name;
        ClickObject(cell);
    }
    void BackToTheMenu() {
        ASSERT_TRUE(Until(10, [&] {
            return engine->procedures.IsCurrent<ProcedureMainScene>() && Main()->MainMenu() &&
                   engine->Get<BuiltinDataComponent>()->LoadingUI() == nullptr;
        }));
        Step("wait 0.5");
    }
    // Starts the open chapter from the chapter selection, as a player does.
    void StartNextChapter() {
        Step("click MainUI/Bottom/MainPlotBtn");
        ASSERT_TRUE(Until(3, [&] { return Has(UIFormId::StoryChoiceUI); }));
        App().StepSeconds(0.7f);
        auto* choice = dynamic_cast<StoryChoiceUILogic*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::StoryChoiceUI));
        ASSERT_NE(choice, nullptr);
        GameObject* open = nullptr;
        for (int i : choice->ChapterList()->VisibleIndices())
            if (GameObject* cell = choice->ChapterList()->CellAt(i))
                if (auto* c = cell->GetComponent<StoryChoiceChapterCell>(); c && c->Status() == ChapterStatus::Uncomplate) open = cell;
        ASSERT_NE(open, nullptr) << "no open chapter in the list";
        ClickObject(open);
        ASSERT_TRUE(run->UntilVisible("DialogForm/Panel/Mode2/ConfirmButton", 3));
        App().StepSeconds(0.6f);
        Step("click DialogForm/Panel/Mode2/ConfirmButton");
        App().StepSeconds(0.6f);
    }
    // One round of match-3, left alone until its clock runs out, then back to the menu.
    void PlayOneMiniGame() {
        Step("click MainUI/Bottom/Tiles/MiniGameBtn");
        Step("until-visible MiniGameUI/Panel/FireGame/Enter 3");
        Step("click MiniGameUI/Panel/FireGame/Enter");
        auto* p = engine->procedures.Get<ProcedureLinkGameScene>();
        ASSERT_TRUE(Until(80, [&] { return p->m_LinkGameManeger && p->m_LinkGameManeger->gameOver; }));
        Step("until-visible LinkGameUI/GameOverPanel/Card/Exit 3");
        Step("click LinkGameUI/GameOverPanel/Card/Exit");
        BackToTheMenu();
    }
    // Plays the chapter now in progress until it completes, or until the story stops at
    // the end of what is written.
    void PlayChapter(int chapterId) {
        const DRStoryChapter* chapter = GetStoryChapter(GameEntry::DataTable(), chapterId);
        ASSERT_NE(chapter, nullptr);
        const StoryData& story = *Archive().m_story_model;
        for (int guard = 0; guard < 3000 && story.StoryComplete.Chapter < chapterId; ++guard) {
            if (Dialogue()) PlayDialogue();
            if (Has(UIFormId::RobotUI)) {
                App().StepSeconds(0.4f);
                Step("click RobotUI/Panel/CloseBtn");
            }
            const DRStorySegment* seg = GetStorySegment(GameEntry::DataTable(), story.StoryGoing.Segment);
            if (seg && Main()->HasSegmentTrigger() && !Main()->IsInStory()) {
                if (seg->CompleteConditionType() == "GameCompleteOnce" && Archive().GetMiniGameComplateCount() == 0)
                    PlayOneMiniGame();
                else if (seg->CompleteConditionType() == "Tips" && story.StoryGoing.Segment == chapter->SegmentEndId())
                    return;  // the end of the story written so far
            }
            App().Step();
        }
        ASSERT_GE(story.StoryComplete.Chapter, chapterId) << "chapter " << chapterId << " did not complete";
        App().StepSeconds(0.5f);
    }

    struct Result {
        nlohmann::json save;
        std::vector<std::string> lanxiAlbum, shiyinAlbum;
        std::vector<std::string> diaryOfChapter5;
    };
    std::vector<std::string> AlbumOf(int id, const std::string& shot) {
        Step("click MainUI/Bottom/Tiles/RolesBtn");
        EXPECT_TRUE(Until(3, [&] { return Has(UIFormId::RolesUI); }));
        auto* roles = dynamic_cast<RolesUILogic*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::RolesUI));
        std::vector<std::string> pictures;
        if (!roles) return pictures;
        App().StepSeconds(0.5f);
        ClickObject(&roles->Slot(id)->gameObject());
        App().StepSeconds(1.0f);
        for (const PhotoItemData& p : roles->Album()->items) pictures.push_back(p.m_ImagePath);
        // Through the album by its arrows: photo 2, then the first locked one with its hint.
        for (int i = 0; i < 3; ++i) {
            if (i == 2) Shot(shot + "_photo2.png");
            Step("click RolesUI/Panel/Album/NextBtn");
            App().StepSeconds(0.6f);
        }
        Shot(shot + "_photo3.png");
        Step("click RolesUI/Panel/Top/CloseBtn");
        App().StepSeconds(0.5f);
        return pictures;
    }

    Result PlayThrough(const std::string& typed, const std::string& slot, bool lanxi) {
        leanToLanxi = lanxi;
        Result r;
        CreateAndPickSlot(typed, slot);
        EXPECT_TRUE(Until(10, [&] { return Dialogue() != nullptr; })) << "the opening did not start";
        PlayDialogue();
        BackToTheMenu();
        if (lanxi) {
            // The opening already brings her to her first level; the menu says so.
            std::string tip;
            EXPECT_TRUE(Until(6, [&] { return run->TextOf("MainUI/TipsImage/Text", tip) && tip == "蓝汐对你的好感提升了：点头之交"; }))
                << "no news of her first level, the banner shows '" << tip << "'";
            App().StepSeconds(0.8f);
            Shot("menu_love_tip.png");
        }
        for (int chapter = 10001; chapter <= kLastChapter; ++chapter) {
            StartNextChapter();
            PlayChapter(chapter);
            if (HasFailure()) return r;
        }
        App().StepSeconds(8);  // the tips queued at the end have their turn
        std::ifstream in(dir / (ArchiveComponent::PlayerSettingName(slot) + ".json"), std::ios::binary);
        r.save = nlohmann::json::parse(in, nullptr, false);
        Shot(std::string("menu_") + (lanxi ? "lanxi" : "shiyin") + ".png");
        Step("click MainUI/Bottom/Tiles/MyStatusBtn");
        Step("until-visible MyStatusUI/Panel/CloseBtn 3");
        App().StepSeconds(0.5f);
        Shot(std::string("status_") + (lanxi ? "lanxi" : "shiyin") + ".png");
        Step("click MyStatusUI/Panel/CloseBtn");
        App().StepSeconds(0.5f);
        r.lanxiAlbum = AlbumOf(1, std::string("album_lanxi_") + (lanxi ? "lanxi" : "shiyin") + "_path");
        r.shiyinAlbum = AlbumOf(2, std::string("album_shiyin_") + (lanxi ? "lanxi" : "shiyin") + "_path");
        r.diaryOfChapter5 = DiaryUILogic::ChapterText(10005);
        // The diary screen shows the same: volume 1, chapter 5.
        Step("click MainUI/Bottom/Tiles/DiaryBtn");
        EXPECT_TRUE(Until(3, [&] { return Has(UIFormId::DiaryUI); }));
        if (auto* diary = dynamic_cast<DiaryUILogic*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::DiaryUI))) {
            App().StepSeconds(0.5f);
            diary->VolumeDropdown()->SetValue(1);
            App().StepSeconds(0.5f);
            run->Drag({540, 860}, {540, 520}, 0.4f);  // chapter 5 lies below the fold
            App().StepSeconds(1.0f);
            GameObject* fifth = nullptr;
            for (int i : diary->ChapterList()->VisibleIndices())
                if (GameObject* cell = diary->ChapterList()->CellAt(i))
                    if (auto* c = cell->GetComponent<DiaryChapterCell>(); c && c->ChapterId() == 10005) fifth = cell;
            ClickObject(fifth);
            App().StepSeconds(0.8f);
            std::vector<std::string> shown;
            for (const auto& item : diary->TextList()->items) shown.push_back(item.Message);
            EXPECT_EQ(shown, r.diaryOfChapter5);
            Shot(std::string("diary_") + (lanxi ? "lanxi" : "shiyin") + ".png");
            Step("click DiaryUI/Panel/Close");
            App().StepSeconds(0.5f);
        }
        return r;
    }
    void BackToTheSlotList() {
        Step("click MainUI/Top/SettingBtn");
        Step("until-visible SettingUI/Panel/ReturnBtn 2");
        Step("click SettingUI/Panel/ReturnBtn");
        Step("until-visible DialogForm/Panel/Mode2/ConfirmButton 2");
        Step("click DialogForm/Panel/Mode2/ConfirmButton");
        ASSERT_TRUE(Until(10, [&] { return engine->procedures.IsCurrent<ProcedureLogin>() && Has(UIFormId::ArchiveUI); }));
        Step("wait 0.5");
    }
};

int Total(const nlohmann::json& role) {
    const int level = role["LoveLevel"].get<int>();
    return 5 * level * (level + 1) + role["LoveValue"].get<int>();
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l == text) return true;
    return false;
}

// Guards the whole loop of choices and hearts on the shipped story: that choices are heard,
// kept and told, that affection rises to levels a player sees, and that two players who
// choose differently end with different saves.
TEST_F(TwoPaths, TwoPlayersWhoChooseDifferentlyEndApart) {
    Step("until-visible LoginUI/Enter 10");
    Step("click LoginUI/Enter");
    Step("until-visible ArchiveUI/Panel/AddBtn 2");
    const Result lanxi = PlayThrough("星辉", "星辉", true);
    ASSERT_FALSE(HasFailure());
    const int choicesOnOnePath = choicesMade;
    BackToTheSlotList();
    const Result shiyin = PlayThrough("二", "星辉二", false);  // the form keeps its last text
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(choicesMade, 2 * choicesOnOnePath);
    EXPECT_GE(choicesOnOnePath, 13) << "every shipped choice was offered";

    const auto& a = lanxi.save["RoleModels"];
    const auto& b = shiyin.save["RoleModels"];
    ASSERT_EQ(a.size(), 3u);  // 唐小葵 joins in chapter 8
    ASSERT_EQ(b.size(), 3u);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(Total(a[i]), Total(b[i])) << "heroine " << a[i]["Id"] << " ended alike on both paths";
    EXPECT_GT(Total(a[0]), Total(b[0])) << "the path leaning to 蓝汐 gave her less";
    EXPECT_GT(Total(b[1]), Total(a[1])) << "the path leaning to 诗音 gave her less";
    EXPECT_GE(a[0]["LoveLevel"].get<int>(), 2);
    EXPECT_GE(b[1]["LoveLevel"].get<int>(), 2);
    EXPECT_EQ(lanxi.save["StoryChoices"]["1000500113"], 2);
    EXPECT_EQ(shiyin.save["StoryChoices"]["1000500113"], 1);

    // Each path's heroine shows photos 1 and 2 in her album; the other's stay locked.
    ASSERT_GE(lanxi.lanxiAlbum.size(), 3u);
    EXPECT_EQ(lanxi.lanxiAlbum[1], "photo_lanxi_2");
    EXPECT_EQ(lanxi.lanxiAlbum[2], "photo_lanxi_3");
    ASSERT_GE(shiyin.shiyinAlbum.size(), 3u);
    EXPECT_EQ(shiyin.shiyinAlbum[1], "photo_shiyin_2");
    EXPECT_EQ(shiyin.shiyinAlbum[2], "photo_shiyin_3");
    ASSERT_GE(lanxi.shiyinAlbum.size(), 3u);
    EXPECT_EQ(lanxi.shiyinAlbum[2], "black");

    // The diary retells each path's own answer at lunch, and what followed from it.
    EXPECT_TRUE(Contains(lanxi.diaryOfChapter5, "\u3000\u3000——我选择了“让我想一想”"));
    EXPECT_TRUE(Contains(shiyin.diaryOfChapter5, "\u3000\u3000——我选择了“谢谢诗音，就拜托你了”"));
    EXPECT_TRUE(Contains(lanxi.diaryOfChapter5, "\u3000\u3000蓝汐：还有，中午的事——去答应诗音吧。你们两个，一定是最强的一组。"));
    EXPECT_FALSE(Contains(shiyin.diaryOfChapter5, "\u3000\u3000蓝汐：还有，中午的事——去答应诗音吧。你们两个，一定是最强的一组。"));

    // Two robot texts in a row (a heroine joins, then a new magic wakes) still meet an open
    // robot panel: the queue for them is being built beside this work, not here.
    for (const auto& e : log.Entries())
        if (e.message.find("not AllowMultiInstance, ui exist. id:114") == std::string::npos) {
            EXPECT_NE(e.level, LogLevel::Error) << e.message;
        }
}

} // namespace
} // namespace hs::test
