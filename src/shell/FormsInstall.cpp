/*
 * Prepares an engine for the game's forms and sounds. Each service is added only when the engine
 * lacks it, so one installed beforehand is kept as it stands, without the groups set up here. The
 * Escape handler is tied to adding the form manager, so a repeated call does not install it twice.
 */
#include "shell/FormsInstall.h"

#include "platform/services/sound_manager.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "shell/DialogForm.h"
#include "shell/Localization.h"
#include "shell/UIExtension.h"

namespace hs {

void InstallForms(EngineServices& engine, bool openAudio) {
    if (!engine.Get<UiSystem>()) InstallUI(engine);
    if (!engine.Get<Localization>()) engine.Add<Localization>();
    engine.world.Registry().Register<DialogForm>("DialogForm");

    if (!engine.Get<UIFormManager>()) {
        auto* ui = engine.Add<UIFormManager>(engine);
        GameObject* root = ui->Root();
        if (!root->GetComponent<Canvas>()) root->AddComponent<Canvas>();
        // Each group sorts on its own at depth x 10000; its forms sort above it.
        ui->SetGroupHelper([](GameObject& group, int depth) {
            Canvas* c = group.GetComponent<Canvas>();
            if (!c) c = group.AddComponent<Canvas>();
            c->overrideSorting = true;
            // Dialog, at depth 2, gets 20000 and Popup 10000, which leaves each group a span of
            // 10000 orders before it reaches the next.
            c->sortingOrder = depth * 10000;
            RectTransform* r = group.GetComponent<RectTransform>();
            if (!r) r = group.AddComponent<RectTransform>();
            r->Stretch();
        });
        // The helper is set before the groups are added, so that it is in place for all of them.
        for (const auto& g : kUIGroups) ui->AddUIGroup(g.name, g.depth);
        // Escape closes the panel on top, or asks to leave, as its close button does.
        engine.AddPhase(FramePhase::Forms, [&engine, ui](float, float) {
            // Looked up again every frame, unlike ui, which is captured once and must live as long
            // as the phase.
            const UiSystem* input = engine.Get<UiSystem>();
            if (!input) return;
            for (int key : input->KeysDown())
                if (key == Keys::Escape) UIExtension::PressCancel(ui);
        });
    }
    if (!engine.Get<SoundManager>()) {
        auto* sound = engine.Add<SoundManager>(engine, openAudio);
        sound->AddSoundGroup("Music", 1);
        sound->AddSoundGroup("UISound", kUISoundAgents);
    }
}

} // namespace hs
