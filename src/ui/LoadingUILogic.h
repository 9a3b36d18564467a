#pragma once
// The loading form (LoadingUI, id 102). The game shows its loading screen as a plain
// object (LoadingUI.h) and never opens this form; opened, it only empties its bar and
// counts the time it is open, and hears LoadingCompleteEvent while open without acting.
//
// Layout: {"type": "LoadingUILogic", "progressImg": "Bar/Fill"}
#include "platform/core/event_bus.h"
#include "shell/UGuiForm.h"

#include <string>

namespace hs {

class Image;

class LoadingUILogic : public UGuiForm {
public:
    Image* ProgressImage() const { return m_progressImg; }
    float OpenSeconds() const { return m_time; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "LoadingUILogic"; }

private:
    std::string m_progressPath = "Bar/Fill";
    Image* m_progressImg = nullptr;
    float m_time = 0;
    Subscriptions m_subs;
};

} // namespace hs
