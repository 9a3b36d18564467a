#pragma once
// One entry of the save-slot list: the slot's name and creation time. Tapping it picks
// that slot (ArchiveChoiceEvent with the name shown), which the login procedure answers.
//
// Template: the entry's root carries a Button and {"type": "ArchiveSlot",
// "m_name": "Name", "m_saveTime": "SaveTime"} (paths of the two labels).
#include "platform/core/object.h"

#include <string>

namespace hs {

class Button;
class Label;

class ArchiveSlot : public Component {
public:
    void SetArchiveInfo(const std::string& name, const std::string& time);
    // The entry's click: the Open sound, then ArchiveChoiceEvent with the name label's text.
    void OnClick();

    Label* NameText() const { return m_name; }
    Label* SaveTimeText() const { return m_saveTime; }

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "ArchiveSlot"; }

private:
    std::string m_namePath = "Name", m_saveTimePath = "SaveTime";
    Label* m_name = nullptr;
    Label* m_saveTime = nullptr;
};

} // namespace hs
