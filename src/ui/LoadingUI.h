#pragma once
// The loading screen shown during a scene switch: a plain object (made by
// BuiltinDataComponent from Assets/Res/UI/LoadingUI.json), not a form. It shows the
// progress of LoadingUpdateEvent as a bar and a percentage; on LoadingCompleteEvent it
// shows 100%, stays half a second, fades out (bar 0.3 s, background 0.5 s) and removes
// its object. It listens only while its object is enabled.
//
// Template: {"type": "LoadingUI", "contentText": "Bar/Percent", "bgImage": "Bg",
//            "progressImg": "Bar/Fill"} (paths of the label and the two images; the bar
//            is an Image with imageType "filled"). Optional "barParts" and "bgParts" list
//            further graphics (the bar's track, a title) that fade with the bar or with
//            the background.
#include "platform/core/event_bus.h"
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace hs {

class Graphic;
class Image;
class Label;

class LoadingUI : public Component {
public:
    static constexpr float HoldSeconds = 0.5f;
    static constexpr float BarFadeSeconds = 0.3f;
    static constexpr float BgFadeSeconds = 0.5f;

    Label* contentText = nullptr;
    Image* bgImage = nullptr;
    Image* progressImg = nullptr;
    float l_time = 0;

    // Shows the fraction on the bar and its truncated percentage; timeLimit is not used.
    void updateProgress(float fill, float timeLimit = 0);
    // The percentage text of a fraction: the integer part of fill x 100, then "%".
    static std::string PercentText(float fill);

    bool Completing() const { return m_completing; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "LoadingUI"; }

private:
    void OnComplete();
    static Routine FadeOutAndRemove(LoadingUI* self);

    std::string m_contentTextPath = "Bar/Percent", m_bgImagePath = "Bg", m_progressImgPath = "Bar/Fill";
    std::vector<std::string> m_barPartPaths, m_bgPartPaths;
    std::vector<Graphic*> m_barParts, m_bgParts;
    Subscriptions m_subs;
    bool m_completing = false;
};

} // namespace hs
