// heartspell-shot FORM OUT.png [--bg PICTURE] [--data DIR]: opens one form (a UIFormId
// number or a layout name) over a plain backdrop with the tables loaded, lets it settle,
// and writes the screen as a PNG, for looking at layouts.
#include "data/DataTables.h"
#include "game/Game.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/services/data_table_store.h"
#include "platform/services/resource_loader.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shell/AssetUtility.h"
#include "shell/DialogParams.h"
#include "shell/UGuiForm.h"
#include "shell/UIExtension.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace hs;

namespace {

// Digits only, so an empty string or "-3" counts as a layout name, while "12" goes down the id
// path in main.
bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// A sample dialog, so the dialog layout shows with real texts.
DialogParams SampleDialog() {
    DialogParams p;
    p.Mode = 2;
    p.Title = "提示";
    p.Message = "确定要回到存档列表吗？未保存的进度不会丢失，存档会在每次变化后立即写入。";
    return p;
}

} // namespace

// Exits 2 for a bad command line, 1 when the form does not open or the picture is not saved, and 0
// once the PNG is written. A table that fails to load does not change the exit code.
int main(int argc, char** argv) {
    std::string form, out, bg = "bg_classroom", data;
    int mode = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The ++i consumes the option's value, so it is not read again as FORM or OUT. An empty
        // value for --bg leaves the backdrop out altogether.
        if (a == "--bg" && i + 1 < argc) bg = argv[++i];
        else if (a == "--data" && i + 1 < argc) data = argv[++i];
        else if (a == "--mode" && i + 1 < argc) mode = std::atoi(argv[++i]);
        else if (form.empty()) form = a;
        else if (out.empty()) out = a;
        else {
            std::fprintf(stderr, "unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (form.empty() || out.empty()) {
        std::fprintf(stderr, "usage: heartspell-shot FORM OUT.png [--bg PICTURE] [--mode N] [--data DIR]\n");
        return 2;
    }
    if (data.empty()) data = (std::filesystem::temp_directory_path() / "heartspell-shot").string();

    GameOptions options;
    options.dataPath = data;
    options.headless = true;
    options.audio = false;
    options.start = false;  // no procedures: just the form over a backdrop
    auto engine = CreateGame(options);
    Engine& e = *engine;

    // Row types are registered before the loop, which asks for each table by its row type name:
    // "DR" in front of the table name.
    RegisterDataRowTypes(*e.dataTables);
    for (auto name : DataTableNames) {
        DataTableBase* t = e.dataTables->CreateDataTable("DR" + std::string(name), "");
        std::string error;
        // A failed table is only logged and the loop goes on, so a form that does not need it can
        // still be drawn. If creation itself fails, the read is skipped and the logged error text
        // is empty.
        if (!t || !e.dataTables->ReadDataNow(*t, DataTableAssetName(name), error))
            Log::Error("Can not load data table '{0}': {1}", name, error);
    }
    // With no procedures running, the font is set up by hand here, before a form opens. UGuiForm
    // and UGuiFormNoFade each take it through their own setter.
    auto font = std::make_shared<FontAsset>();
    font->Name = "MainFont";
    font->AssetName = AssetUtility::GetFontAsset("MainFont");
    font->Path = e.resources->PathOf(font->AssetName);
    UGuiForm::SetMainFont(font);
    UGuiFormNoFade::SetMainFont(font);

    if (!bg.empty()) {
        GameObject* back = e.world.CreateObject("Backdrop", nullptr, &e.world.Persistent());
        // The low sorting order keeps the picture behind canvases with a higher one, such as the
        // default 0.
        back->AddComponent<Canvas>()->sortingOrder = -100;
        GameObject* pic = e.world.CreateObject("Picture", back);
        pic->AddComponent<RectTransform>()->Stretch();
        pic->AddComponent<Image>()->sprite = bg;
    }

    auto* ui = e.Get<UIFormManager>();
    UserData userData;
    std::string asset;
    if (IsNumber(form)) {
        const int id = std::atoi(form.c_str());
        if (id == static_cast<int>(UIFormId::DialogForm)) {
            DialogParams p = SampleDialog();
            // Mode 0 means no override: it is the default, and atoi also gives 0 for text that is
            // not a number. So "--mode 1" shows mode 1, and "--mode x" keeps the sample's 2.
            if (mode > 0) p.Mode = mode;
            userData = p;
        }
        if (!UIExtension::OpenUIForm(ui, id, userData)) return 1;
    } else {
        if (form == "DialogForm") {
            DialogParams p = SampleDialog();
            if (mode > 0) p.Mode = mode;
            userData = p;
        }
        asset = AssetUtility::GetUIFormAsset(form);
        // A result of zero or less means the open request was refused; a positive one does not yet
        // prove that the form loaded, which is checked after stepping.
        if (ui->OpenUIForm(asset, "Default", 50, false, userData) <= 0) return 1;
    }
    HeadlessApp app(e);
    // This must come before both the loaded-forms check and the screenshot, as either would
    // otherwise see the form half opened.
    app.StepSeconds(1.0f);  // loaded, faded in, laid out
    if (ui->GetAllLoadedUIForms().empty()) {
        std::fprintf(stderr, "the form '%s' did not open (see the log)\n", form.c_str());
        return 1;
    }
    auto* r = e.Get<Renderer>();
    if (!r || !r->SaveScreenshot(out)) return 1;
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
