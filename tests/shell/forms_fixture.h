#pragma once
// A small game run for form and sound tests: its own content folder with a UIForm table
// of test rows, the shipped dialog layout, sound tables and sound files, and the forms
// installed on a headless engine.
#include "data/DRMusic.h"
#include "data/DRUIForm.h"
#include "data/DRUISound.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/sound_manager.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/canvas.h"
#include "shell/FormsInstall.h"
#include "shell/AssetUtility.h"
#include "shell/UGuiForm.h"
#include "shell/UIExtension.h"
#include "support/content.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hs::test {

namespace fs = std::filesystem;

// A plain game screen used by the tests.
class TestGuiForm : public UGuiForm {
public:
    const char* TypeName() const override { return "TestGuiForm"; }
    // A pooled form that opens again is not initialised again, so a count still at 1 shows that
    // the instance was reused.
    void OnInit(const UserData& u) override { UGuiForm::OnInit(u); ++inits; }
    int inits = 0;
};

class TestNoFadeForm : public UGuiFormNoFade {
public:
    const char* TypeName() const override { return "TestNoFadeForm"; }
};

// Ids of the test UIForm table.
enum TestForm : int {
    // These must match the rows SetUp writes; 201 and 202 share one asset, so a lookup by asset
    // finds either.
    kFiller = 200,      // Default group, single instance
    kDepth5 = 201,      // canvas order 5 with a nested canvas at 6, Default group
    kDepth5Popup = 202, // the same layout in the Popup group (depth 1)
    kNoFade = 203,
};

struct FormsTest : ::testing::Test {
    Sandbox box{"forms"};
    fs::path root = box.Path();
    Content content{root};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessApp> app;
    UIFormManager* ui = nullptr;
    SoundManager* sound = nullptr;
    bool openAudio = false;

    void SetUp() override {
        content.Write("Res/DataTables/UIForm.txt",
            "#\tId\t#\tAssetName\tUIGroupName\tAllowMultiInstance\tPauseCoveredUIForm\n"
               "\t1\t\tDialogForm\tDialog\tTrue\tFalse\n"
               "\t200\t\tFiller\tDefault\tFalse\tFalse\n"
               "\t201\t\tDepth5\tDefault\tFalse\tFalse\n"
               "\t202\t\tDepth5\tPopup\tTrue\tFalse\n"
               "\t203\t\tNoFade\tDefault\tFalse\tFalse\n");
        for (const char* rel : {"Res/DataTables/UISound.txt", "Res/DataTables/Music.txt", "Res/UI/UIForms/DialogForm.json"})
            content.Copy(rel);
        for (const char* rel : {"Res/Music", "Res/UI/UISounds", "Res/Fonts/MainFont.ttf"}) content.Link(rel);
        Layout("Filler", R"({"name":"Filler","components":[{"type":"TestGuiForm"}]})");
        Layout("Depth5", R"({"name":"Depth5","components":[{"type":"Canvas","sortingOrder":5},{"type":"TestGuiForm"}],
            "children":[{"name":"Inner","active":false,"components":[{"type":"Canvas","sortingOrder":6,"overrideSorting":true}]}]})");
        Layout("NoFade", R"({"name":"NoFade","components":[{"type":"TestNoFadeForm"}]})");

        EngineOptions o;
        o.contentRoot = root.string();
        o.dataPath = (root / "data").string();
        engine = std::make_unique<Engine>(o);
        engine->world.Registry().Register<TestGuiForm>("TestGuiForm");
        engine->world.Registry().Register<TestNoFadeForm>("TestNoFadeForm");
        InstallForms(*engine, openAudio);
        ui = engine->Get<UIFormManager>();
        sound = engine->Get<SoundManager>();
        LoadTable<DRUIForm>("UIForm");
        LoadTable<DRUISound>("UISound");
        LoadTable<DRMusic>("Music");
        app = std::make_unique<HeadlessApp>(*engine);
    }
    void TearDown() override {
        app.reset();
        engine.reset();
    }
    template <typename Row>
    void LoadTable(const std::string& name) {
        auto* t = engine->dataTables->CreateDataTable<Row>();
        std::string error;
        ASSERT_TRUE(engine->dataTables->ReadDataNow(*t, "Assets/Res/DataTables/" + name + ".txt", error)) << error;
    }
    void Layout(const std::string& name, const std::string& json) { content.Layout(name, json); }
    // Opens by id and steps until the form is up.
    template <typename T = UGuiForm>
    T* OpenAndWait(int id, UserData u = {}) {
        auto serial = UIExtension::OpenUIForm(ui, id, std::move(u));
        if (!serial) return nullptr;
        app->UpdateUntil(10, [&] { return ui->HasUIForm(*serial); });
        UIForm* f = ui->GetUIForm(*serial);
        return f ? dynamic_cast<T*>(f->Logic()) : nullptr;
    }
};

} // namespace hs::test
