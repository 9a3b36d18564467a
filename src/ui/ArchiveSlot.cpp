/*
 * Shows one save slot and reports a tap on it as an event. The name label is also the only storage
 * for the slot's name: SetArchiveInfo writes it and OnClick reads it back, so whatever the label
 * holds is the name sent.
 */
#include "ui/ArchiveSlot.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/SoundExtension.h"
#include "shell/UISoundId.h"

namespace hs {

void ArchiveSlot::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "m_name", m_namePath, "ArchiveSlot");
    fields::ReadString(fields, "m_saveTime", m_saveTimePath, "ArchiveSlot");
}

// Looks the labels up once, with the paths as they stand at this moment. SetArchiveInfo called
// before this finds null labels and drops its texts. An entry without a Button still shows its
// texts but cannot be tapped.
void ArchiveSlot::Awake() {
    GameObject& root = gameObject();
    m_name = FindPart<Label>(root, m_namePath);
    m_saveTime = FindPart<Label>(root, m_saveTimePath);
    Button* button = root.GetComponent<Button>();
    if (!button) {
        Log::Error("ArchiveSlot '{0}' has no Button.", root.Path());
        return;
    }
    button->onClick.AddListener([this] { OnClick(); });
}

void ArchiveSlot::SetArchiveInfo(const std::string& name, const std::string& time) {
    if (m_name) m_name->SetText(name);
    if (m_saveTime) m_saveTime->SetText(time);
}

void ArchiveSlot::OnClick() {
    SoundExtension::PlayUISound(GameEntry::Sound(), UISoundId::Open);
    // Without its label the entry has no name to send, and an empty one would make a slot.
    if (!m_name) {
        Log::Error("ArchiveSlot '{0}' has no name label.", gameObject().Path());
        return;
    }
    GameEntry::Event().Fire<ArchiveChoiceEvent>(this, m_name->Text());
}

} // namespace hs
