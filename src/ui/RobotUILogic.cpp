/*
 * Puts the caller's text into a single label each time the panel opens, and closes the panel from
 * its button. Load may replace the two paths, OnInit resolves them, and OnOpen fills the label
 * from the user data; a missing button or label is tolerated.
 */
#include "ui/RobotUILogic.h"
#include "platform/ui/json_fields.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/label.h"
#include "shell/RobotUIParams.h"
#include "shell/UISoundId.h"

#include <nlohmann/json.hpp>

namespace hs {
namespace {


} // namespace

void RobotUILogic::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "m_closeBtn", m_closePath, "RobotUILogic");
    fields::ReadString(fields, "m_tipsText", m_textPath, "RobotUILogic");
}

void RobotUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    m_closeBtn = FindPart<Button>(gameObject(), m_closePath);
    m_tipsText = FindPart<Label>(gameObject(), m_textPath);
    if (m_closeBtn)
        m_closeBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Close);
            Close();
        });
}

void RobotUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    if (!m_tipsText) return;
    // As gives null when the user data holds no RobotUIParams; the label then gets DefaultTips, so
    // it is written on both paths.
    if (const RobotUIParams* params = userData.As<RobotUIParams>()) {
        m_tipsText->SetText(params->m_Context);
        return;
    }
    // The text of an earlier opening would answer the wrong question.
    Log::Warning("RobotUIParams is invalid when open RobotUI.");
    m_tipsText->SetText(DefaultTips);
}

} // namespace hs
