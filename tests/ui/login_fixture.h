#pragma once
// A small game for the login, save-slot, settings, loading, roles and diary screens:
// its own content folder with the shipped layouts of these forms and the dialog, the
// shipped UIForm and UISound tables, small story and heroine tables written per test,
// a temporary data folder, and the player, forms, procedures and screens installed on
// a headless engine. Input goes through the real pointer routing.
#include "data/DRGirl.h"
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
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "player/ArchiveComponent.h"
#include "player/Install.h"
#include "shell/DialogForm.h"
#include "shell/FormsInstall.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"
#include "shell/UGuiForm.h"
#include "shell/UIExtension.h"
#include "support/content.h"
#include "support/pointer.h"
#include "support/sandbox.h"
#include "support/tables.h"
#include "ui/InstallScreensMeta.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hs::test::meta {

namespace fs = std::filesystem;

// Heroines 1 and 2 (four and three photos), love title 0.
inline constexpr const char* kScreenGirls =
    "\t1\t\t蓝汐\t7月7日\t烘焙点心\thead_lanxi\tphoto_lanxi_1,photo_lanxi_2,photo_lanxi_3,photo_lanxi_4\n"
    "\t2\t\t白诗音\t12月22日\t读书\thead_shiyin\tphoto_shiyin_1,photo_shiyin_2,photo_shiyin_3\n";
inline constexpr const char* kScreenLoveTitles = "\t0\t\t初识\n\t1\t\t朋友\n\t2\t\t好友\n\t3\t\t知己\n";

struct MetaScreensTest : ::testing::Test {
    Sandbox box{"screens-meta"};
    fs::path root = box.Path();
    Content content{root};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessApp> app;
    UIFormManager* ui = nullptr;
    ArchiveComponent* archive = nullptr;
    LogCapture log;

    void SetUp() override {
        fs::create_directories(root / "data");
        content.CopyForms({"LoginUI", "ArchiveUI", "ArchiveCreateUI", "SettingUI", "LoadingUI", "RolesUI", "DiaryUI", "DialogForm"});
        content.Copy("Res/UI/LoadingUI.json");
        content.LinkArtAndSounds();

        EngineOptions o;
        o.contentRoot = root.string();
        o.dataPath = (root / "data").string();
        engine = std::make_unique<Engine>(o);
        InstallForms(*engine, false);
        InstallPlayer(*engine);
        InstallShellProcedures(engine->procedures);
        InstallScreensMeta(*engine);
        ui = engine->Get<UIFormManager>();
        archive = engine->Get<ArchiveComponent>();
        ReadShipped<DRUIForm>("UIForm");
        ReadShipped<DRUISound>("UISound");
        Parse<DRGirl>(kScreenGirls, "Girl.txt");
        Parse<DRLoveTitle>(kScreenLoveTitles, "LoveTitle.txt");
        app = std::make_unique<HeadlessApp>(*engine);
    }
    void TearDown() override {
        app.reset();
        engine.reset();
    }

    template <typename Row>
    void ReadShipped(const std::string& name) { test::ReadShipped<Row>(*engine->dataTables, name); }
    template <typename Row>
    void Parse(const std::string& text, const char* source) { ParseInto<Row>(*engine->dataTables, text, source); }
    fs::path DataFile(const std::string& name) const { return root / "data" / name; }

    bool HasForm(UIFormId id) { return UIExtension::HasUIForm(ui, id); }
    template <typename T = UGuiForm>
    T* Form(UIFormId id) { return dynamic_cast<T*>(UIExtension::GetUIForm(ui, id)); }
    // Opens by id and steps until the form is up.
    template <typename T = UGuiForm>
    T* Open(UIFormId id, UserData u = {}) {
        auto serial = UIExtension::OpenUIForm(ui, id, std::move(u));
        if (!serial) return nullptr;
        app->UpdateUntil(30, [&] { return ui->HasUIForm(*serial); });
        app->Step();  // laid out
        return Form<T>(id);
    }
    bool WaitFor(UIFormId id, int frames = 30) {
        return app->UpdateUntil(frames, [&] { return HasForm(id); });
    }

    // Input through the real pointer routing, one frame for each event.
    Pointer Input() { return Pointer(*engine, *app); }
    void ClickAt(Vec2 screen) { Input().ClickAt(screen); }
    Vec2 CentreOf(const GameObject* obj) { return Input().CentreOf(*obj); }
    void Click(const GameObject* obj) { Input().Click(obj); }
    void Click(const Component* c) { Input().Click(c); }
    void Drag(Vec2 from, Vec2 to, int frames = 8) { Input().Drag(from, to, frames); }
    void Type(const std::string& text) { Input().Type(text); }
    // UI sounds played so far, by UISound asset name ("ui_click" …).
    int Played(const std::string& asset) { return test::Played(*engine, asset); }
    // The open dialog's button of a mode row ("ConfirmButton" / "CancelButton").
    GameObject* DialogButton(int mode, const char* button) {
        DialogForm* d = Form<DialogForm>(UIFormId::DialogForm);
        return d ? d->gameObject().Find(fmt::format("Panel/Mode{0}/{1}", mode, button)) : nullptr;
    }
};

} // namespace hs::test::meta
