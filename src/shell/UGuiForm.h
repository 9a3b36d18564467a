#pragma once
// The base of the game's form logics.
//
// A screen's layout (Assets/Res/UI/UIForms/<Name>.json) names its logic class as a
// component of the root node, {"type": "MainUILogic", ...}; the class derives from
// UGuiForm (or UGuiFormNoFade) and is registered with the world's registry under that
// name. Set-up gives the form its own sorting canvas, a canvas group whose alpha
// fades, a full-screen rectangle and the main font; opening fades in (not the very
// first time), closing can fade out, and the canvases inside keep their drawing order
// as the form moves in its group: group depth x 10000 + place x DepthFactor + offset.
#include "platform/core/routine.h"
#include "platform/services/ui_form_manager.h"

#include <memory>
#include <string>
#include <vector>

namespace hs {

class Canvas;
class CanvasGroup;

// A loaded font asset: the file the labels draw with.
struct FontAsset {
    std::string Name;       // "MainFont"
    std::string AssetName;  // "Assets/Res/Fonts/MainFont.ttf"
    std::string Path;       // where it was read from
};

// The main fonts of the two form bases, kept by the engine (added on the first set), so
// one run's font never reaches the next engine made in the same process.
struct MainFonts : Service {
    std::shared_ptr<const FontAsset> fade;    // UGuiForm's
    std::shared_ptr<const FontAsset> noFade;  // UGuiFormNoFade's
    // The engine's holder, or null when it has none yet.
    static MainFonts* Find(const EngineServices* engine) { return engine ? engine->Get<MainFonts>() : nullptr; }
    // The engine's holder, added when missing.
    static MainFonts& Of(EngineServices& engine);
};

// What both bases share. Not used by screens directly.
class GuiFormBase : public UIFormLogic {
public:
    static constexpr int DepthFactor = 100;
    static constexpr float FadeTime = 0.5f;

    int OriginalDepth() const { return m_OriginalDepth; }
    // The drawing order of the form's own canvas now.
    int Depth() const;
    CanvasGroup* GetCanvasGroup() const { return m_CanvasGroup; }
    Canvas* GetCanvas() const { return m_CachedCanvas; }

    virtual void Close(bool ignoreFade);
    void PlayUISound(int uiSoundId);

    void OnInit(const UserData& userData) override;
    void OnResume() override;
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

protected:
    // Closes through the manager now, if this opening is still the open one.
    void CloseNow(int serialId);
    void StartFade(float alpha, float duration);
    virtual const std::shared_ptr<const FontAsset>& ClassFont() const = 0;

    Canvas* m_CachedCanvas = nullptr;
    CanvasGroup* m_CanvasGroup = nullptr;
    std::vector<Canvas*> m_CachedCanvasContainer;
    int m_OriginalDepth = 0;
    RoutineId m_fade = 0;  // the one alpha fade running; a new one replaces it
};

class UGuiForm : public GuiFormBase {
public:
    // Game screens close at once unless they ask for the fade.
    void Close() { Close(true); }
    void Close(bool ignoreFade) override { GuiFormBase::Close(ignoreFade); }

    // The font of every UGuiForm set up from now on, in the current engine; none logs
    // "Main font is invalid." and keeps the old one.
    static void SetMainFont(std::shared_ptr<const FontAsset> font);
    static const std::shared_ptr<const FontAsset>& MainFont();

    void OnOpen(const UserData& userData) override;

protected:
    const std::shared_ptr<const FontAsset>& ClassFont() const override;
    bool m_firstOpen = true;
};

class UGuiFormNoFade : public GuiFormBase {
public:
    void Close() { Close(false); }
    // Stops every routine of the form first.
    void Close(bool ignoreFade) override;

    static void SetMainFont(std::shared_ptr<const FontAsset> font);
    static const std::shared_ptr<const FontAsset>& MainFont();

    void OnOpen(const UserData& userData) override;
    void OnResume() override;

protected:
    const std::shared_ptr<const FontAsset>& ClassFont() const override;
};

} // namespace hs
