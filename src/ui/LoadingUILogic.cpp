/*
 * Runs a loading form that empties its progress image on each open and adds up the elapsed seconds
 * in m_time until the next open resets them. Event subscriptions last from OnOpen to OnClose.
 */
#include "ui/LoadingUILogic.h"

#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/json_fields.h"
#include "shell/GameEvents.h"

namespace hs {

void LoadingUILogic::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "progressImg", m_progressPath, "LoadingUILogic");
}

void LoadingUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    m_progressImg = FindPart<Image>(gameObject(), m_progressPath);
}

void LoadingUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    if (m_progressImg) m_progressImg->fillAmount = 0;
    m_time = 0;
    m_subs.Bind(&engine().events);
    // Starting from an empty set keeps a repeated open from subscribing twice.
    m_subs.Clear();
    m_subs.On<LoadingCompleteEvent>([](const void*, const LoadingCompleteEvent&) {});
}

void LoadingUILogic::OnClose(bool isShutdown, const UserData& userData) {
    // Subscriptions are dropped before the base class closes the form.
    m_subs.Clear();
    UGuiForm::OnClose(isShutdown, userData);
}

void LoadingUILogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    m_time += elapseSeconds;
}

} // namespace hs
