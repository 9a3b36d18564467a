#pragma once
// A small main scene for the main-menu, mini-game menu, robot tips and status tests: its
// own content folder with the shipped layouts of those screens and of the dialog, plain
// stand-ins for the other screens they open, small heroine and level tables, one save
// slot, and the player, forms, story and screens installed on a headless engine.
#include "data/DRGirl.h"
#include "data/DRLevelExp.h"
#include "data/DRLoveTitle.h"
#include "data/DRStoryChapter.h"
#include "data/DRStoryDialog.h"
#include "data/DRStorySegment.h"
#include "data/DRStoryVolume.h"
#include "data/DRUIForm.h"
#include "data/DRUISound.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/app/input.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/sound_manager.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "player/ArchiveComponent.h"
#include "player/Install.h"
#include "shell/DialogForm.h"
#include "shell/FormsInstall.h"
#include "shell/GameEntry.h"
#include "shell/UGuiForm.h"
#include "shell/UIExtension.h"
#include "story/Install.h"
#include "story/ProcedureMainScene.h"
#include "support/content.h"
#include "support/pointer.h"
#include "support/sandbox.h"
#include "support/tables.h"
#include "ui/InstallScreensMain.h"

#include <gtest/gtest.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace hs::test::screens_main {

namespace fs = std::filesystem;

// The screens the menu opens that are not under test here.
class PlainForm : public UGuiForm {
public:
    const char* TypeName() const override { return "PlainForm"; }
};

// Tab-separated rows with an empty first field, so the id is the second one. Tests rely on row 1
// being 蓝汐.
inline constexpr const char* kGirls =
    "\t1\t\t蓝汐\t7月7日\t看星星\thead_lanxi\tphoto_lanxi_1\n"
    "\t2\t\t白诗音\t12月22日\t读书\thead_shiyin\tphoto_shiyin_1\n"
    "\t3\t\t唐小葵\t8月15日\t种花\thead_xiaokui\tphoto_xiaokui_1\n";
inline constexpr const char* kLoveTitles = "\t0\t\t初识\n\t1\t\t朋友\n";
inline constexpr const char* kLevels = "\t1\t\t10\n\t2\t\t100\n\t3\t\t300\n";

struct MainScreensTest : ::testing::Test {
    Sandbox box{"screens-main"};
    fs::path root = box.Path();
    Content content{root};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessApp> app;
    UIFormManager* ui = nullptr;
    ArchiveComponent* archive = nullptr;

    void SetUp() override {
        fs::create_directories(root / "data");
        content.CopyForms({"MainUI", "MiniGameUI", "RobotUI", "MyStatusUI", "DialogForm"});
        for (const char* form : {"DiaryUI", "StoryChoiceUI", "SettingUI", "RolesUI", "StoryUI"})
            Layout(form, fmt::format(R"({{"name":"{0}","components":[{{"type":"PlainForm"}}]}})", form));
        content.LinkArtAndSounds();

        EngineOptions o;
        o.contentRoot = root.string();
        o.dataPath = (root / "data").string();
        engine = std::make_unique<Engine>(o);
        engine->world.Registry().Register<PlainForm>("PlainForm");
        InstallPlayer(*engine);
        InstallForms(*engine, false);
        InstallStory(*engine);
        InstallScreensMain(*engine);
        ui = engine->Get<UIFormManager>();
        archive = engine->Get<ArchiveComponent>();
        ReadShipped<DRUIForm>("UIForm");
        ReadShipped<DRUISound>("UISound");
        Parse<DRGirl>(kGirls, "Girl.txt");
        Parse<DRLoveTitle>(kLoveTitles, "LoveTitle.txt");
        Parse<DRLevelExp>(kLevels, "LevelExp.txt");
        Parse<DRStoryVolume>("\t1\t\t第一卷\t10001\t10001\t\t\t\t\t\n", "StoryVolume.txt");
        Parse<DRStoryChapter>("\t10001\t\t第一章\t10001001\t10001001\t\t\t\t\n", "StoryChapter.txt");
        Parse<DRStorySegment>("", "StorySegment.txt");
        Parse<DRStoryDialog>("", "StoryDialog.txt");
        app = std::make_unique<HeadlessApp>(*engine);
    }
    void TearDown() override {
        app.reset();
        engine.reset();
    }

    void Layout(const std::string& name, const std::string& json) { content.Layout(name, json); }
    template <typename Row>
    void ReadShipped(const std::string& name) { test::ReadShipped<Row>(*engine->dataTables, name); }
    template <typename Row>
    void Parse(const std::string& text, const char* source) { ParseInto<Row>(*engine->dataTables, text, source); }
    // More rows for a table made at set-up.
    template <typename Row>
    void AddRows(const std::string& text, const char* source) { test::AddRows<Row>(*engine->dataTables, text, source); }

    // A save just past its opening story.
    PlayerInfo& NewSlot(const std::string& name = "小星") {
        archive->LoadPlayerInfo(name);
        archive->SetNew();
        return *archive->m_player_model;
    }
    PlayerInfo& Player() { return *archive->m_player_model; }
    // The slot's file as written.
    nlohmann::json SavedSlot(const std::string& name = "小星") {
        return nlohmann::json::parse(ReadFile(root / "data" / (ArchiveComponent::PlayerSettingName(name) + ".json")), nullptr, false);
    }

    ProcedureMainScene* MainProcedure() { return engine->procedures.Get<ProcedureMainScene>(); }

    // Opens a form by id and steps until it is up; its logic, or null.
    template <typename T>
    T* OpenAndWait(UIFormId id, UserData userData = {}) {
        // Waits on this opening's serial, not the id, so another form with the same id can't
        // satisfy it. The result is null if the opening gave no serial, the form is not up after
        // the wait, or its logic is not a T.
        auto serial = UIExtension::OpenUIForm(ui, id, std::move(userData));
        if (!serial) return nullptr;
        app->UpdateUntil(20, [&] { return ui->HasUIForm(*serial); });
        UIForm* f = ui->GetUIForm(*serial);
        return f ? dynamic_cast<T*>(f->Logic()) : nullptr;
    }
    bool HasForm(UIFormId id) { return UIExtension::HasUIForm(ui, id); }
    template <typename T = UGuiForm>
    T* Form(UIFormId id) { return dynamic_cast<T*>(UIExtension::GetUIForm(ui, id)); }

    // Steps until the form is up (its open was asked for already).
    bool WaitForForm(UIFormId id, int frames = 20) {
        return app->UpdateUntil(frames, [&] { return HasForm(id); });
    }

    // Pointer input through the real routing, one frame for each event.
    Pointer Input() { return Pointer(*engine, *app); }
    void PointerAt(InputEvent::Kind kind, Vec2 screen) { Input().At(kind, screen); }
    void ClickAt(Vec2 screen) { Input().ClickAt(screen); }
    void Click(const GameObject* obj) { Input().Click(obj); }
    void Click(const Component* c) { Input().Click(c); }
    void HoverOver(const Component* c) { Input().Hover(&c->gameObject()); }

    // How many times a UI sound asset ("ui_open") was played since the start.
    int Played(const std::string& asset) { return test::Played(*engine, asset); }
    // Waits for the sounds asked for this frame to reach the played log.
    void SettleSounds() { app->Step(2); }

    static const std::string& TextOf(const Label* l) {
        // Static because the function returns a reference. The marker text tells a missing label
        // from one whose text is empty.
        static const std::string none = "<no label>";
        return l ? l->Text() : none;
    }
};

} // namespace hs::test::screens_main
