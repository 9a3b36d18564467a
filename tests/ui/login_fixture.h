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
#include "ui/InstallScreensMeta.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace hs::test::meta {

namespace fs = std::filesystem;

// Heroines 1 and 2 (four and three photos), love title 0.
inline constexpr const char* kScreenGirls =
    "\t1\t\t蓝汐\t7月7日\t烘焙点心\thead_lanxi\tphoto_lanxi_1,photo_lanxi_2,photo_lanxi_3,photo_lanxi_4\n"
    "\t2\t\t白诗音\t12月22日\t读书\thead_shiyin\tphoto_shiyin_1,photo_shiyin_2,photo_shiyin_3\n";
inline constexpr const char* kScreenLoveTitles = "\t0\t\t初识\n\t1\t\t朋友\n\t2\t\t好友\n\t3\t\t知己\n";

struct MetaScreensTest : ::testing::Test {
    fs::path root;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessApp> app;
    UIFormManager* ui = nullptr;
    ArchiveComponent* archive = nullptr;
    LogCapture log;

    static fs::path Shipped() { return fs::path(HS_ASSETS_DIR); }

    void SetUp() override {
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() / fmt::format("hs_screens_{0}_{1}", ::getpid(), counter++);
        fs::remove_all(root);
        fs::create_directories(root / "Assets/Res/DataTables");
        fs::create_directories(root / "Assets/Res/UI/UIForms");
        fs::create_directories(root / "Assets/Res/Fonts");
        fs::create_directories(root / "data");
        for (const char* form : {"LoginUI", "ArchiveUI", "ArchiveCreateUI", "SettingUI", "LoadingUI", "RolesUI", "DiaryUI", "DialogForm"})
            fs::copy_file(Shipped() / "Res/UI/UIForms" / (std::string(form) + ".json"),
                          root / "Assets/Res/UI/UIForms" / (std::string(form) + ".json"));
        fs::copy_file(Shipped() / "Res/UI/LoadingUI.json", root / "Assets/Res/UI/LoadingUI.json");
        fs::create_directory_symlink(Shipped() / "Res/Img", root / "Assets/Res/Img");
        fs::create_directory_symlink(Shipped() / "Res/UI/UISounds", root / "Assets/Res/UI/UISounds");
        fs::create_symlink(Shipped() / "Res/Fonts/MainFont.ttf", root / "Assets/Res/Fonts/MainFont.ttf");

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
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    template <typename Row>
    void ReadShipped(const std::string& name) {
        auto* t = engine->dataTables->CreateDataTable<Row>();
        std::string error;
        ASSERT_TRUE(t->ParseData(ReadText(Shipped() / "Res/DataTables" / (name + ".txt")), DataForm::Text, name, error)) << error;
    }
    template <typename Row>
    void Parse(const std::string& text, const char* source) {
        auto* t = engine->dataTables->CreateDataTable<Row>();
        ASSERT_NE(t, nullptr);
        std::string error;
        ASSERT_TRUE(t->ParseData(text, DataForm::Text, source, error)) << error;
    }
    static std::string ReadText(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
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

    // A press and release at a canvas point (y down), one frame each.
    void ClickAt(Vec2 screen) {
        InputQueue* in = engine->Get<InputQueue>();
        in->Push(InputEvent(InputEvent::Kind::PointerDown, screen));
        app->Step();
        in->Push(InputEvent(InputEvent::Kind::PointerUp, screen));
        app->Step();
    }
    static Vec2 CentreOf(const GameObject* obj) {
        auto* rt = obj->GetComponent<RectTransform>();
        const Rect r = rt ? rt->CanvasRect() : Rect{};
        return UiToScreen({r.x + r.w / 2, r.y + r.h / 2});
    }
    void Click(const GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        ClickAt(CentreOf(obj));
    }
    void Click(const Component* c) {
        ASSERT_NE(c, nullptr);
        Click(&c->gameObject());
    }
    // A drag from one point to another over a few frames, then the release.
    void Drag(Vec2 from, Vec2 to, int frames = 8) {
        InputQueue* in = engine->Get<InputQueue>();
        in->Push(InputEvent(InputEvent::Kind::PointerDown, from));
        app->Step();
        for (int i = 1; i <= frames; ++i) {
            in->Push(InputEvent(InputEvent::Kind::PointerMove, from + (to - from) * (static_cast<float>(i) / frames)));
            app->Step();
        }
        in->Push(InputEvent(InputEvent::Kind::PointerUp, to));
        app->Step();
    }
    // Text committed by the keyboard or the IME into the focused field.
    void Type(const std::string& text) {
        InputEvent e(InputEvent::Kind::TextInput);
        e.text = text;
        engine->Get<InputQueue>()->Push(e);
        app->Step();
    }
    // UI sounds played so far, by UISound asset name ("ui_click" …).
    int Played(const std::string& asset) {
        int n = 0;
        for (const auto& s : engine->Get<SoundManager>()->PlayedLog())
            if (s.assetName.find(asset) != std::string::npos) ++n;
        return n;
    }
    // The open dialog's button of a mode row ("ConfirmButton" / "CancelButton").
    GameObject* DialogButton(int mode, const char* button) {
        DialogForm* d = Form<DialogForm>(UIFormId::DialogForm);
        return d ? d->gameObject().Find(fmt::format("Panel/Mode{0}/{1}", mode, button)) : nullptr;
    }
};

} // namespace hs::test::meta
